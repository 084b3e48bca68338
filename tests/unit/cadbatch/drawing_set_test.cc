// Where each input's results lie under --out (the path inside the folder given, a
// file named alone at the top), what the set refuses before anything runs, and the
// shards of the sorted set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cadbatch/drawing_set.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

using cadbatch::Drawing;

// The endings added to a result's path for the files written beside it; the empty one is the
// result itself. The set needs them to find clashes between one input's side files and another's
// result.
const std::vector<std::string> kSuffixes = {"", ".transcript", ".stderr", ".census"};

// A folder is searched for drawings and the part of the path below it is kept, so
// set/a/deep/c.json lands at out/a/deep/c.json. A file named by itself keeps just its name, so
// loose/d.dwg lands at out/d.dwg. The text file in the folder is not picked up.
TEST(DrawingSet, ResultsMirrorTheInputsUnderOut) {
  cadbatch_test::ScratchDir dir;
  dir.write("set/b.json", "{}");
  dir.write("set/a/deep/c.json", "{}");
  dir.write("set/notes.txt", "");
  dir.write("set/out/old.json", "{}");  // a result of an earlier run: never an input
  dir.write("loose/d.dwg", "{}");
  // A link to nothing stays in the set, marked as dangling, so that the input is accounted for and
  // not silently dropped.
  ASSERT_EQ(symlink("nowhere.json", (dir / "set/gone.json").c_str()), 0);
  // The results' folder lies inside the folder searched, which is why old.json must be left out.
  const std::string out = dir / "set/out";
  std::vector<Drawing> drawings;
  std::string error;
  // The folder relative to the working folder, the file named by its absolute path.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(cadbatch::findDrawings({"set", dir / "loose/d.dwg"}, out, kSuffixes,
                                     {out + "/cadbatch.jsonl"}, &drawings, &error))
      << error;
  // In the order expected back: the absolute path comes first, as '/' sorts before the 's' of
  // "set".
  struct Want {
    std::string input, relative, result;
    bool dangling;
  } want[] = {
      {dir / "loose/d.dwg", "d.dwg", out + "/d.dwg", false},
      {"set/a/deep/c.json", "a/deep/c.json", out + "/a/deep/c.json", false},
      {"set/b.json", "b.json", out + "/b.json", false},
      {"set/gone.json", "gone.json", out + "/gone.json", true},
  };
  ASSERT_EQ(drawings.size(), std::size(want));
  for (size_t i = 0; i < drawings.size(); ++i) {
    SCOPED_TRACE(want[i].input);
    EXPECT_EQ(drawings[i].input, want[i].input);
    EXPECT_EQ(drawings[i].relative, want[i].relative);
    // Paths are normalized before comparing, so a "./" or a doubled slash in the spelling does not
    // matter.
    EXPECT_EQ(fs::path(drawings[i].result).lexically_normal().string(), want[i].result);
    EXPECT_EQ(drawings[i].dangling, want[i].dangling);
    // The input may be relative and the result absolute. Both are made absolute first, or a result
    // that would overwrite its own input could look like another file.
    EXPECT_NE(fs::path(drawings[i].result).lexically_normal(),
              fs::absolute(drawings[i].input).lexically_normal());
  }
}

// The link's folder comes first in one round and last in another, so the path kept cannot depend
// on which name was met first. The third round names a file and then the folder that holds it.
TEST(DrawingSet, TheSameFileTwiceIsTakenOnceUnderItsPathWithoutALink) {
  cadbatch_test::ScratchDir dir;
  dir.write("real/a.json", "{}");
  fs::create_directories(dir / "links");
  ASSERT_EQ(symlink("../real/a.json", (dir / "links/a.json").c_str()), 0);
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{dir / "links", dir / "real"},
        std::vector<std::string>{dir / "real", dir / "links"},
        std::vector<std::string>{dir / "real/a.json", dir / "real"}}) {
    SCOPED_TRACE(names[0]);
    std::vector<Drawing> drawings;
    std::string error;
    ASSERT_TRUE(cadbatch::findDrawings(names, dir / "out", kSuffixes, {}, &drawings, &error))
        << error;
    ASSERT_EQ(drawings.size(), 1u);
    EXPECT_EQ(fs::path(drawings[0].input).lexically_normal().string(), dir / "real/a.json");
  }
}

// Each refusal comes from comparing the paths to be written. For instance a/x.json has its
// transcript at out/x.json.transcript, which is also where the result of c/x.json.transcript would
// go.
TEST(DrawingSet, WhatWouldBeWrittenTwiceIsRefused) {
  cadbatch_test::ScratchDir dir;
  dir.write("a/x.json", "{}");
  dir.write("b/x.json", "{}");
  dir.write("c/x.json.transcript", "{}");
  dir.write("c/cadbatch.jsonl", "{}");
  dir.write("out/old/y.json", "{}");
  // Inputs, --out and the log's path are all relative below, so they resolve against the scratch
  // folder.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    std::string out;
    std::string error;
  } cases[] = {
      {"two named files of one name", {"a/x.json", "b/x.json"}, "out", "would both write"},
      {"a result over another's transcript", {"a/x.json", "c/x.json.transcript"}, "out",
       "would both write"},
      {"a result over the log", {"c/cadbatch.jsonl"}, "out", "which the run keeps for itself"},
      {"a result over the log, --out spelled ./out", {"c/cadbatch.jsonl"}, "./out",
       "which the run keeps for itself"},
      {"a result over the log, --out spelled out/", {"c/cadbatch.jsonl"}, "out/",
       "which the run keeps for itself"},
      {"a folder under --out", {"out/old"}, "out", "is under --out"},
      {"a file under --out", {"out/old/y.json"}, "./out", "is under --out"},
      {"nothing there", {"nowhere"}, "out", "no such drawing or folder: nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Drawing> drawings;
    std::string error;
    // The log is passed as out/cadbatch.jsonl each time while --out is also spelled ./out and
    // out/, so the clash must be found whatever the spelling.
    EXPECT_FALSE(cadbatch::findDrawings(c.inputs, c.out, kSuffixes, {"out/cadbatch.jsonl"},
                                        &drawings, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // After a refusal the caller gets no partial set that it might run by mistake.
    EXPECT_TRUE(drawings.empty());
  }
  // A folder that holds --out is searched without it.
  std::vector<Drawing> drawings;
  std::string error;
  // The two x.json clash when named alone, but not here: searched from ".", they keep a/ and b/ in
  // their results' paths. The files in c do not end in .json and are not taken.
  ASSERT_TRUE(cadbatch::findDrawings({"."}, "out", kSuffixes, {}, &drawings, &error)) << error;
  std::vector<std::string> inputs;
  for (const Drawing& d : drawings) inputs.push_back(fs::path(d.input).lexically_normal().string());
  EXPECT_EQ(inputs, (std::vector<std::string>{"a/x.json", "b/x.json"}));
}

// A drawing's place in the set modulo the count gives its shard. With 3 shards of 7 drawings,
// shard 0 gets 0, 3 and 6, shard 1 gets 1 and 4, shard 2 gets 2 and 5. With 9 shards the last two
// are empty.
TEST(DrawingSet, ShardsCoverTheSetOnceInOrder) {
  std::vector<Drawing> drawings(7);
  // Each input is its own index in one digit, so comparing the strings gives the order of the
  // numbers.
  for (size_t i = 0; i < drawings.size(); ++i) drawings[i].input = std::to_string(i);
  for (int count : {1, 2, 3, 7, 9}) {
    std::string all;
    for (int index = 0; index < count; ++index) {
      // The empty string sorts before every digit, so the first drawing of a shard passes the
      // order check.
      std::string last;
      for (const Drawing& d : cadbatch::shardOf(drawings, index, count)) {
        EXPECT_LT(last, d.input);
        EXPECT_EQ(std::stoi(d.input) % count, index);
        last = d.input;
        all += d.input;
      }
    }
    // Shards interleave the set: 3 of them join up as "0361425". Once sorted, a drawing left out
    // or given twice still shows as a missing or doubled digit.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, "0123456") << count << " shards";
  }
}

}  // namespace
