// --files-from: names a line (a Windows list's CR dropped) or NUL-separated (kept
// as they are), empty ones passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadbatch/input_list.h"
#include "scratch_dir.h"

namespace {

// Two line breaks in a row, or two NULs, enclose an empty name, which is dropped. The separator
// chosen decides what else is special: between NULs, a CR or a line break belongs to the name.
TEST(InputList, LinesOrNulSeparatedNames) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    // The NUL-separated text is built with its length, 8 bytes, because a plain literal would end
    // at its first NUL and leave just "a\r".
    std::string text;
    bool nul;
    Names names;
  } cases[] = {
      {"lines", "set/a.json\n\nset/b\n", false, {"set/a.json", "set/b"}},
      {"a Windows list", "set/a.json\r\nset/b\r\n", false, {"set/a.json", "set/b"}},
      {"no line break at the end", "set/a.json", false, {"set/a.json"}},
      {"NUL-separated: CR and line break kept", std::string("a\r\0b\nc\0\0", 8), true,
       {"a\r", "b\nc"}},
  };
  cadbatch_test::ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Names names;
    std::string error;
    ASSERT_TRUE(cadbatch::readInputList(dir.write("list", c.text), c.nul, &names, &error))
        << error;
    EXPECT_EQ(names, c.names);
  }
  Names names;
  std::string error;
  // A list that cannot be read is an error that names it, not an empty list.
  EXPECT_FALSE(cadbatch::readInputList(dir / "none", false, &names, &error));
  EXPECT_NE(error.find("cannot read the list " + dir / "none"), std::string::npos) << error;
}

}  // namespace
