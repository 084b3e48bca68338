// Faults on demand: the text of a fault, and which calls it makes fail.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit/acrx15/strict_fixture.h"

namespace {

// testOpen gives no shapes and so takes a plain status, while testGetId lists four shapes and
// refuses one. Between them the two rows let the tests below reach each kind of fault.
const hostfault::CatalogEntry kTestRows[] = {
    {"testOpen", "unit", "fails the test's open"},
    {"testGetId", "unit", "gives another id",
     hostfault::kShapeId | hostfault::kShapeNull | hostfault::kShapeChain | hostfault::kShapeCode},
};
// Registration happens during static initialization, so the rows are in the catalogue before a
// test body runs. The 2 is the length of kTestRows and has to grow with it.
const hostfault::OperationRegistrar kTestRegistrar(kTestRows, 2);

using Fault = StrictTest;

// Looks for presence, not for an exact list, so other libraries linked into the test can add rows
// of their own.
TEST_F(Fault, CatalogueHoldsEveryLibrarysRows) {
  std::vector<std::string> ops;
  for (const hostfault::CatalogEntry& row : hostfault::catalog()) ops.push_back(row.operation);
  for (const char* op : {"newAcRxClass", "newAcRxDictionary", "testOpen", "testGetId"}) {
    EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << op;
  }
  // A library loaded a second time registers its rows again: they are kept once,
  // and the texts stay readable after the registering rows are gone.
  {
    // These strings own the row's text and die at the end of this block. The loop below still
    // reads the row, which works only if registration copied the characters.
    std::string op = "testReloaded", library = "unit", effect = "once";
    const hostfault::CatalogEntry rows[] = {{op.c_str(), library.c_str(), effect.c_str()}};
    hostfault::registerOperations(rows, 1);
    hostfault::registerOperations(rows, 1);
  }
  size_t rows = 0;
  for (const hostfault::CatalogEntry& row : hostfault::catalog())
    if (std::string(row.operation) == "testReloaded") {
      ++rows;
      EXPECT_STREQ(row.effect, "once");
    }
  EXPECT_EQ(rows, 1u);
}

// Adds each text, makes calls until the fault fires, and compares its parts. For
// "testOpen:*Model_Space#2=5" these are the target "*Model_Space", call 2 and status 5.
TEST_F(Fault, GoodTextsParseIntoTheirParts) {
  struct Row {
    const char* text;
    const char* target;
    int nth;
    hostfault::Fault::Kind kind;
    // 64 bits wide, so that 0xFFFFFFFF stays 4294967295 and does not become the same value as -1.
    int64_t status;
    const char* handle;
    int number;
  };
  using K = hostfault::Fault;
  // An nth of 0 means that the text had no #N. In "testOpen:Bolt:1=2" the first colon ends the
  // operation, and the second belongs to the target "Bolt:1".
  const Row rows[] = {
      {"testOpen=3", "", 0, K::kStatus, 3, "", 0},
      {"testOpen=-5001", "", 0, K::kStatus, -5001, "", 0},
      {"testOpen=0", "", 0, K::kStatus, 0, "", 0},
      {"testOpen=0x90600000", "", 0, K::kStatus, 0x90600000LL, "", 0},
      {"testOpen=0xFFFFFFFF", "", 0, K::kStatus, 0xFFFFFFFFLL, "", 0},
      {"testOpen=4294967295", "", 0, K::kStatus, 4294967295LL, "", 0},
      {"testOpen=-2147483648", "", 0, K::kStatus, -2147483648LL, "", 0},
      {"testOpen:1F=87", "1F", 0, K::kStatus, 87, "", 0},
      {"testOpen:*Model_Space#2=5", "*Model_Space", 2, K::kStatus, 5, "", 0},
      {"testOpen#3=0x1", "", 3, K::kStatus, 1, "", 0},
      {"testOpen:Bolt:1=2", "Bolt:1", 0, K::kStatus, 2, "", 0},
      {"testGetId=@2a", "", 0, K::kId, 0, "2a", 0},
      {"testGetId:LayerTable=null", "LayerTable", 0, K::kNull, 0, "", 0},
      {"testGetId=chain:4", "", 0, K::kChain, 0, "", 4},
      {"testGetId=chain:0", "", 0, K::kChain, 0, "", 0},
      {"testGetId#1=code:-1", "", 1, K::kCode, 0, "", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // Faults stay until cleared, and the first one given wins. Without this, "testOpen=3" from the
    // first row would answer the calls of the later testOpen rows.
    hostfault::clear();
    std::string error;
    ASSERT_TRUE(hostfault::add(row.text, &error)) << error;
    // The operation ends at the first of the three separators: "testGetId#1=code:-1" gives
    // "testGetId".
    std::string op = std::string(row.text).substr(0, std::string(row.text).find_first_of(":#="));
    // The calls before the N-th must pass unchanged. For an nth of 3 two calls are made here and
    // the third is made below; for 0 or 1 the loop does not run.
    for (int call = 1; call < row.nth; ++call)
      EXPECT_EQ(hostfault::fire(op.c_str(), {row.target}), nullptr) << "call " << call;
    const hostfault::Fault* f = hostfault::fire(op.c_str(), {row.target});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->operation, op);
    EXPECT_EQ(f->target, row.target);
    EXPECT_EQ(f->nth, row.nth);
    EXPECT_EQ(f->kind, row.kind);
    EXPECT_EQ(f->status, row.status);
    EXPECT_EQ(f->handle, row.handle);
    EXPECT_EQ(f->number, row.number);
  }
}

// Each message must hold both the reason and the refused text, so that a user who gave several
// faults can tell which one was wrong.
TEST_F(Fault, BadTextsAreRefusedWithAReason) {
  struct Row {
    const char* text;
    const char* reason;  // a part of the message
  };
  // The range rows lie one step outside what the test above accepts: 4294967296, 0x100000000 and
  // -2147483649. The chain, code and handle rows use testOpen, which takes none of these shapes,
  // yet the message is about the value's form: the form is checked before the shape.
  const Row rows[] = {
      {"testOpen", "no '=STATUS'"},
      {"=3", "no operation"},
      {"noSuchCall=3", "unknown operation \"noSuchCall\""},
      {"testopen=3", "unknown operation"},  // operation names keep their case
      {"testOpen:=3", "no target"},
      {"testOpen#0=3", "#N"},
      {"testOpen#x=3", "#N"},
      {"testOpen#=3", "#N"},
      {"testOpen=", "no status"},
      {"testOpen=abc", "is not a status"},
      {"testOpen=3x", "is not a status"},
      {"testOpen=0x", "is not a status"},
      {"testOpen=0x100000000", "0xFFFFFFFF"},
      {"testOpen=0xG1", "hexadecimal"},
      {"testOpen=4294967296", "is not a status"},
      {"testOpen=-2147483649", "is not a status"},
      {"testOpen=@", "handle"},
      {"testOpen=@xyz", "handle"},
      {"testOpen=chain:", "chain:N"},
      {"testOpen=chain:-1", "chain:N"},
      {"testOpen=code:70000", "code:C"},
      {"testOpen=NULL", "is not a status"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    EXPECT_FALSE(hostfault::add(row.text, &error));
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    EXPECT_NE(error.find(row.text), std::string::npos) << error;
  }
  // A refused text must leave nothing behind, not even a fault without its status.
  EXPECT_FALSE(hostfault::armed("testOpen"));
}

// A shape the operation's calls cannot give would do nothing: it is refused, and
// the message says what the operation takes.
TEST_F(Fault, ShapesTheOperationCannotGiveAreRefused) {
  struct Row {
    const char* text;
    const char* reason;
  };
  // The message quotes the value from its '=' on, without target or call number:
  // "testOpen:WALLS#2=chain:3" is answered with "not =chain:3".
  const Row rows[] = {
      {"testOpen=null", "testOpen takes a status, not =null"},
      {"testOpen=@1F", "testOpen takes a status, not =@1F"},
      {"testOpen:WALLS#2=chain:3", "testOpen takes a status, not =chain:3"},
      {"testOpen=code:5005", "testOpen takes a status, not =code:5005"},
      {"testGetId=5", "testGetId takes =null, =@HANDLE, =chain:N or =code:C, not a status"},
      {"testGetId=0", "testGetId takes =null, =@HANDLE, =chain:N or =code:C, not a status"},
      // Rows of the runtime library itself.
      {"newAcRxClass=5", "newAcRxClass takes =null, not a status"},
      {"newAcRxClass=@20", "newAcRxClass takes =null, not =@20"},
      {"newAcRxDictionary#2=chain:1", "newAcRxDictionary takes =null, not =chain:1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    EXPECT_FALSE(hostfault::add(row.text, &error));
    // The whole message is compared here, since the list of what the operation takes is the part
    // that helps the user.
    EXPECT_EQ(error, std::string("bad fault \"") + row.text + "\": " + row.reason);
  }
  EXPECT_TRUE(hostfault::faults().empty());
  std::string error;
  // The same operations accept the shapes they do give, so the refusals above come from the shape
  // and not from the operation's name.
  for (const char* good :
       {"newAcRxDictionary=null", "newAcRxClass:X=null", "testOpen=0", "testGetId=null"})
    EXPECT_TRUE(hostfault::add(good, &error)) << good << ": " << error;
}

// Text that is not UTF-8 can name nothing in a drawing; it is refused, and the
// refusal shows every byte escaped, never raw.
TEST_F(Fault, RefusedTextIsShownEscaped) {
  struct Row {
    std::string text;
    std::string shown;  // as the message quotes it
    const char* reason;
  };
  const Row rows[] = {
      {"testOpen:\xff\xfe=5", "\"testOpen:\\xff\\xfe=5\"", "not UTF-8"},
      {"testOpen:\xc3=5", "\"testOpen:\\xc3=5\"", "not UTF-8"},                    // cut short
      {"testOpen:\xc0\xaf=5", "\"testOpen:\\xc0\\xaf=5\"", "not UTF-8"},           // overlong
      {"testOpen:\xed\xa0\x80=5", "\"testOpen:\\xed\\xa0\\x80=5\"", "not UTF-8"},  // surrogate
      {"testOpen:\x1b[2J", "\"testOpen:\\u001b[2J\"", "no '=STATUS'"},
      {"testOpen:a\"b\\c", "\"testOpen:a\\\"b\\\\c\"", "no '=STATUS'"},
      {"noSuch:Gr\xc3\xbc\xc3\x9f"
       "e=1",
       "\"noSuch:Gr\xc3\xbc\xc3\x9f"
       "e=1\"",
       "unknown operation"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    std::string error;
    EXPECT_FALSE(hostfault::add(row.text, &error));
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(error.rfind("bad fault " + row.shown + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
  }
  std::string error;
  // Covers valid sequences of two and of four bytes, which the check must let through.
  EXPECT_TRUE(
      hostfault::add("testOpen:Gr\xc3\xbc\xc3\x9f"
                     "e\xf0\x9f\x94\xa9=5",
                     &error))
      << error;
}

// The log tells a fault that fired from one whose calls were met but not the N-th,
// and from one never met; a status of success counts as fired, as the call returns it.
TEST_F(Fault, LogCountsTheCallsEachFaultMetAndChanged) {
  std::string error;
  for (const char* text : {"testOpen:WALLS#2=87", "testOpen#9=5", "testGetId=null",
                           "testOpen:nowhere=5", "testOpen#1=0"})
    ASSERT_TRUE(hostfault::add(text, &error)) << error;
  // The WALLS fault meets calls 1, 3 and 4, as case is ignored, and fires on call 3, its second
  // match. The fault with #1 fires on call 1, and the one with #9 counts four calls without
  // reaching its ninth.
  for (const char* layer : {"WALLS", "0", "walls", "WALLS"}) hostfault::fire("testOpen", {layer});
  hostfault::fire("testGetId", {});
  hostfault::fire("testGetId", {});
  {
    // Without the hold this call would raise the WALLS fault's count from 3 to 4 and those of the
    // two faults without a target from 4 to 5.
    hostfault::HoldOff hold;  // the host's own calls are not met
    hostfault::fire("testOpen", {"WALLS"});
  }
  // One JSON object per line, in the order the faults were added and with their text as given.
  EXPECT_EQ(hostfault::logText(),
            "{\"fault\":\"testOpen:WALLS#2=87\",\"met\":3,\"fired\":1}\n"
            "{\"fault\":\"testOpen#9=5\",\"met\":4,\"fired\":0}\n"
            "{\"fault\":\"testGetId=null\",\"met\":2,\"fired\":2}\n"
            "{\"fault\":\"testOpen:nowhere=5\",\"met\":0,\"fired\":0}\n"
            "{\"fault\":\"testOpen#1=0\",\"met\":4,\"fired\":1}\n");
  // A call that two faults would change is changed by the first given; the other
  // only counts it.
  hostfault::clear();
  ASSERT_TRUE(hostfault::add("testOpen=5", &error)) << error;
  ASSERT_TRUE(hostfault::add("testOpen#1=6", &error)) << error;
  // The second fault's first call is this one, and it goes to the first fault. Its number has then
  // passed, so the log shows it met once and never fired.
  EXPECT_EQ(hostfault::fire("testOpen", {})->status, 5);
  EXPECT_EQ(hostfault::logText(),
            "{\"fault\":\"testOpen=5\",\"met\":1,\"fired\":1}\n"
            "{\"fault\":\"testOpen#1=6\",\"met\":1,\"fired\":0}\n");
}

TEST_F(Fault, LogFileIsMadeAtOnceAndWrittenOnRequest) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/fault_log_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/faults.jsonl";
  // Opens the file anew on each call and so sees what is on disk at that moment. An empty file
  // gives "" and one that cannot be opened gives "(missing)", which keeps the two cases apart.
  auto read = [&] {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("(missing)");
  };
  std::string error;
  EXPECT_TRUE(hostfault::writeLog(&error));  // no log asked for: nothing to do
  ASSERT_TRUE(hostfault::add("testOpen:a\"b=5", &error)) << error;
  ASSERT_TRUE(hostfault::openLog(path, &error)) << error;
  // openLog has already made the file, though nothing has been logged. A path that cannot be
  // written thus shows up before the run and not after it.
  EXPECT_EQ(read(), "");
  hostfault::fire("testOpen", {"a\"b"});
  ASSERT_TRUE(hostfault::writeLog(&error)) << error;
  EXPECT_EQ(read(), "{\"fault\":\"testOpen:a\\\"b=5\",\"met\":1,\"fired\":1}\n");
  hostfault::fire("testOpen", {"a\"b"});
  ASSERT_TRUE(hostfault::writeLog(&error)) << error;  // written whole again
  // Still a single line, now with both counts at 2: the second write replaces the first and does
  // not append to it.
  EXPECT_EQ(read(), "{\"fault\":\"testOpen:a\\\"b=5\",\"met\":2,\"fired\":2}\n");

  EXPECT_FALSE(hostfault::openLog(std::string(dir) + "/no/such/folder/log", &error));
  EXPECT_EQ(error, "cannot write fault log " + std::string(dir) +
                       "/no/such/folder/log: No such file or directory");
  // The file has to go first, because rmdir removes only an empty directory.
  unlink(path.c_str());
  rmdir(dir);
}

TEST_F(Fault, NthCallFiresOnceAndCountsOnlyMatchingCalls) {
  std::string error;
  ASSERT_TRUE(hostfault::add("testOpen:WALLS#2=87", &error)) << error;
  EXPECT_TRUE(hostfault::armed("testOpen"));
  EXPECT_FALSE(hostfault::armed("testGetId"));
  std::vector<bool> fired;
  // WALLS in some spelling comes in calls 2, 4 and 5. Call 4 is the second match and fires; call 5
  // is the third and passes. The handle "21" and layer "0" do not advance the count.
  for (const char* layer : {"0", "walls", "0", "Walls", "WALLS"})
    fired.push_back(hostfault::fire("testOpen", {"21", layer}) != nullptr);
  EXPECT_EQ(fired, (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(Fault, TargetMatchesAnyNameIgnoringCaseAndNoTargetMatchesAll) {
  std::string error;
  ASSERT_TRUE(hostfault::add("testOpen:blocktable=5", &error)) << error;
  ASSERT_TRUE(hostfault::add("testGetId=@1F", &error)) << error;
  EXPECT_EQ(hostfault::fire("testOpen", {"1", "LayerTable"}), nullptr);
  // The target is compared with each name of the call, and here the second one matches.
  const hostfault::Fault* f = hostfault::fire("testOpen", {"1", "BlockTable"});
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->status, 5);
  // Getting the same pointer back shows that a fault without #N stays in place after it has fired.
  EXPECT_EQ(hostfault::fire("testOpen", std::vector<std::string>{"BLOCKTABLE"}), f);  // every time
  EXPECT_NE(hostfault::fire("testGetId", {}), nullptr);
  EXPECT_NE(hostfault::fire("testGetId", {"anything"}), nullptr);
  EXPECT_EQ(hostfault::fire("testNothing", {"1"}), nullptr);
}

TEST_F(Fault, SeveralFaultsOnOneOperationEachCountTheirOwnCalls) {
  std::string error;
  ASSERT_TRUE(hostfault::add("testOpen#2=5", &error)) << error;
  ASSERT_TRUE(hostfault::add("testOpen#3=6", &error)) << error;
  std::vector<int64_t> statuses;
  // The first fault fires on call 2 and the second on call 3. The second therefore also counted
  // call 2, which the first one changed. The -1 stands for a call that met no firing fault.
  for (int i = 0; i < 4; ++i) {
    const hostfault::Fault* f = hostfault::fire("testOpen", {});
    statuses.push_back(f ? f->status : -1);
  }
  EXPECT_EQ(statuses, (std::vector<int64_t>{-1, 5, 6, -1}));
  hostfault::clear();
  EXPECT_FALSE(hostfault::armed("testOpen"));
  EXPECT_EQ(hostfault::fire("testOpen", {}), nullptr);
}

TEST_F(Fault, HeldOffWorkNeitherFiresNorCounts) {
  std::string error;
  ASSERT_TRUE(hostfault::add("testOpen#2=5", &error)) << error;
  EXPECT_EQ(hostfault::fire("testOpen", {}), nullptr);  // call 1
  {
    // Holds nest: leaving the inner block must not end the outer hold, so faults come back only
    // when the last one is gone.
    hostfault::HoldOff outer;
    {
      hostfault::HoldOff inner;
      EXPECT_FALSE(hostfault::armed("testOpen"));
      EXPECT_EQ(hostfault::fire("testOpen", {}), nullptr);
    }
    EXPECT_FALSE(hostfault::armed("testOpen"));  // still held by the outer one
    EXPECT_EQ(hostfault::fire("testOpen", std::vector<std::string>{}), nullptr);
  }
  EXPECT_TRUE(hostfault::armed("testOpen"));
  EXPECT_NE(hostfault::fire("testOpen", {}), nullptr);  // call 2: the host's calls did not count
}

}  // namespace
