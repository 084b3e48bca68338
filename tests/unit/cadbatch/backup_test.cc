// The backups of --in-place: the plain name first, then numbered one above the
// highest there, none made while the newest holds the input's bytes, none replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "cadbatch/in_place.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The steps run in order on one folder, so each one starts from the backups and strays the earlier
// ones left. After "third" is kept as a.json.orig.2, going back to "first" yields .3 although the
// plain a.json.orig still holds "first": the comparison is with the newest backup, not with all of
// them.
TEST(Backup, NumberedAboveTheHighestAndNeverReplaced) {
  cadbatch_test::ScratchDir dir;
  const std::string input = dir.write("a.json", "first");
  struct Step {
    const char* name;
    std::string bytes;   // the input's bytes before the backup
    // A stray's name shows whether it was counted: were a.json.orig.07 read as a number, the next
    // backup would be .8 and not the .4 expected.
    std::string stray;   // a file made beside it first ("" none), with its bytes
    std::string kept;    // the backup named
  } steps[] = {
      {"the first: the plain name", "first", "", "a.json.orig"},
      {"the same bytes: no new one", "first", "", "a.json.orig"},
      {"changed: numbered", "second", "", "a.json.orig.1"},
      {"changed again", "third", "", "a.json.orig.2"},
      {"back to what an older one holds: the newest differs", "first", "", "a.json.orig.3"},
      {"names that are not numbers are passed over", "fourth", "a.json.orig.07", "a.json.orig.4"},
      {"nor a temporary", "fifth", "a.json.orig.9.tmp42", "a.json.orig.5"},
      {"nor another suffix", "sixth", "a.json.orig2.9", "a.json.orig.6"},
      {"a gap: above the highest", "seventh", "a.json.orig.11", "a.json.orig.12"},
      {"the newest holds the bytes: none", "stray", "a.json.orig.20", "a.json.orig.20"},
  };
  // Strays are entered too, so a backup written over one of them fails the check as well.
  std::map<std::string, std::string> held;  // every backup and the bytes it must keep
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    dir.replace("a.json", step.bytes);
    if (!step.stray.empty()) {
      dir.write(step.stray, "stray");
      held[dir / step.stray] = "stray";
    }
    std::string kept, error;
    ASSERT_TRUE(cadbatch::keepBackup(input, ".orig", &kept, &error)) << error;
    EXPECT_EQ(kept, dir / step.kept);
    EXPECT_EQ(cadbatch_test::readFile(kept), step.bytes);
    // emplace leaves an existing entry alone. When a step makes no new backup, the bytes noted
    // first stay the ones to compare with.
    held.emplace(kept, step.bytes);
    for (const auto& backup : held) EXPECT_EQ(cadbatch_test::readFile(backup.first), backup.second);
  }
}

// The highest number is found whatever order the folder lists its names in.
TEST(Backup, TheHighestOfManyNumbers) {
  cadbatch_test::ScratchDir dir;
  const std::string input = dir.write("a.json", "new");
  // As text "9" sorts after "40", so a search that compared names and not numbers would pick the
  // wrong one. The highest is 40, hence .41 below.
  for (int n : {3, 17, 1, 40, 12, 9, 25, 2, 33, 8, 21, 5, 14, 38, 6, 27})
    dir.write("a.json.bak." + std::to_string(n), "old " + std::to_string(n));
  dir.write("a.json.bak", "old");
  std::string kept, error;
  ASSERT_TRUE(cadbatch::keepBackup(input, ".bak", &kept, &error)) << error;
  EXPECT_EQ(kept, dir / "a.json.bak.41");
  EXPECT_EQ(cadbatch_test::readFile(dir / "a.json.bak.40"), "old 40");
}

TEST(Backup, BesideTheFileALinkLeadsTo) {
  cadbatch_test::ScratchDir dir;
  const std::string target = dir.write("real/a.json", "bytes");
  fs::create_directories(dir / "links");
  // A relative link is resolved from the folder it lies in, hence the "../" from links to real.
  ASSERT_EQ(symlink("../real/a.json", (dir / "links/a.json").c_str()), 0);
  std::string kept, error;
  ASSERT_TRUE(cadbatch::keepBackup(dir / "links/a.json", "~", &kept, &error)) << error;
  // The suffix is appended as given, with no dot put in: a.json becomes a.json~ in the folder
  // real.
  EXPECT_EQ(kept, target + "~");
  EXPECT_FALSE(fs::exists(dir / "links/a.json~"));

  // An input that is not there gives false and an error naming it, not an empty backup.
  EXPECT_FALSE(cadbatch::keepBackup(dir / "none.json", "~", &kept, &error));
  EXPECT_NE(error.find("cannot keep a backup of " + dir / "none.json"), std::string::npos)
      << error;
}

TEST(Backup, SameBytes) {
  cadbatch_test::ScratchDir dir;
  std::string big(200000, 'x');
  std::string a = dir.write("a", big), b = dir.write("b", big);
  EXPECT_TRUE(cadbatch::sameBytes(a, b));
  // One byte far into a file of unchanged length: neither the sizes nor the first part of the
  // files can tell the two apart.
  big[150000] = 'y';
  dir.write("b", big);
  EXPECT_FALSE(cadbatch::sameBytes(a, b));
  // The short file is a prefix of the long one, so agreement up to the shorter end must not pass
  // for equality.
  dir.write("b", big.substr(0, 1000));
  EXPECT_FALSE(cadbatch::sameBytes(a, b));
  EXPECT_FALSE(cadbatch::sameBytes(a, dir / "none"));
  // A file that cannot be read equals nothing, not even itself.
  EXPECT_FALSE(cadbatch::sameBytes(dir / "none", dir / "none"));
}

}  // namespace
