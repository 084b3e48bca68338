// The file that keeps the changes of a session whose input ended at the save
// question: beside the drawing's, never over a file that is there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "acad/save_question.h"

namespace {

TEST(UnsavedFileName, BesideTheFileBeforeItsExtensionAndFree) {
  char name[] = "/tmp/unsaved_name_XXXXXX";
  const std::string folder = mkdtemp(name);
  for (const char* taken : {"/plan-unsaved.json", "/.rc-unsaved"}) {
    std::FILE* file = std::fopen((folder + taken).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  struct Case {
    std::string file, kept;
  } cases[] = {
      {"/plan.json", "/plan-unsaved-2.json"},  // the first name is taken
      {"/notes", "/notes-unsaved"},
      // A dot of the folder's name is no extension, nor one that starts the name.
      {"/dir.v2/plan", "/dir.v2/plan-unsaved"},
      {"/dir.v2/plan.json", "/dir.v2/plan-unsaved.json"},
      {"/.rc", "/.rc-unsaved-2"},
      {"/plan.json.bak", "/plan.json-unsaved.bak"},  // the last dot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(hostacad::unsavedFileName(folder + c.file), folder + c.kept);
  }
  std::remove((folder + "/plan-unsaved.json").c_str());
  std::remove((folder + "/.rc-unsaved").c_str());
  std::remove(folder.c_str());
}

}  // namespace
