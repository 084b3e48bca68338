// The command stack as modules find it in the registry and as the host uses it.
#include <gtest/gtest.h>

#include "acad/command_stack.h"
#include "rxclass.h"
#include "rxregsvc.h"

namespace {

// The tests register commands through the stack object that modules get from the registry, then
// look them up with the host's own findCommand and commandCount, so both sides must agree on one
// table. These two empty functions are told apart by address alone, which shows whose command a
// name leads to. The table outlives a single test, so the fixture clears both test groups
// afterwards.
void first() {}
void second() {}

AcEdCommandStack* stack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"));
}

class CommandStackTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so leftover names cannot make a later test fail with
  // eDuplicateKey. The results are ignored because a test may not have made both groups.
  void TearDown() override {
    stack()->removeGroup("T_ONE");
    stack()->removeGroup("T_TWO");
  }
};

TEST_F(CommandStackTest, FoundInRegistryAsItsClass) {
  AcRxObject* entry = acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS");
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isKindOf(AcEdCommandStack::desc()));
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  ASSERT_NE(classes, nullptr);
  // The dictionary must hold the very descriptor that desc() returns, not an equal one; the cast
  // brings both pointers to one type for the comparison.
  EXPECT_EQ(classes->at("AcEdCommandStack"), static_cast<AcRxObject*>(AcEdCommandStack::desc()));
  EXPECT_TRUE(AcEdCommandStack::desc()->isDerivedFrom(AcRxObject::desc()));
}

TEST_F(CommandStackTest, NamesIgnoreCaseAndUnderscoreTakesGlobalNamesOnly) {
  ASSERT_EQ(stack()->addCommand("T_ONE", "TGLOBAL", "TLOCAL", 2, first), Acad::eOk);
  ASSERT_EQ(stack()->addCommand("T_ONE", "TSAME", "TSAME", 0, second), Acad::eOk);
  const hostacad::Command* byLocal = hostacad::findCommand("tlocal", false);
  ASSERT_NE(byLocal, nullptr);
  EXPECT_EQ(byLocal->globalName, "TGLOBAL");
  EXPECT_EQ(byLocal->localName, "TLOCAL");
  EXPECT_EQ(byLocal->group, "T_ONE");
  EXPECT_EQ(byLocal->flags, 2);
  EXPECT_EQ(byLocal->function, &first);
  // Pointers are compared: the local and the global name lead to one and the same record.
  EXPECT_EQ(hostacad::findCommand("TGlobal", false), byLocal);
  EXPECT_EQ(hostacad::findCommand("TGLOBAL", true), byLocal);
  EXPECT_EQ(hostacad::findCommand("TLOCAL", true), nullptr);  // a local name only
  // A command whose two names are equal is still found when only global names count.
  ASSERT_NE(hostacad::findCommand("tsame", true), nullptr);
  EXPECT_EQ(hostacad::findCommand("tsame", true)->function, &second);
}

TEST_F(CommandStackTest, TakenNamesAreRefusedAndNothingIsAdded) {
  ASSERT_EQ(stack()->addCommand("T_ONE", "TA", "TALOCAL", 0, first), Acad::eOk);
  // Taken after the one valid registration; every refused attempt must leave the count here.
  size_t before = hostacad::commandCount();
  // A name of either kind, in any case, taken by a command of any group.
  struct Case {
    const char* global;
    const char* local;
  } cases[] = {{"TA", "TFRESH1"},      {"ta", "TFRESH2"},    {"TFRESH3", "TALOCAL"},
               {"TFRESH4", "taLocal"}, {"TALOCAL", "TFRESH5"}, {"TFRESH6", "Ta"}};
  // Each row pairs one taken name with one fresh name, so a single clash must be enough for
  // refusal, also when a global name meets a local one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.global) + "/" + c.local);
    EXPECT_EQ(stack()->addCommand("T_TWO", c.global, c.local, 0, second), Acad::eDuplicateKey);
    EXPECT_EQ(hostacad::commandCount(), before);
  }
  // The fresh half of each refused pair must not have been registered on its own.
  for (const char* fresh : {"TFRESH1", "TFRESH2", "TFRESH3", "TFRESH4", "TFRESH5", "TFRESH6"})
    EXPECT_EQ(hostacad::findCommand(fresh, false), nullptr) << fresh;
  // The refused commands carried second, so finding first proves that the holder was not replaced.
  EXPECT_EQ(hostacad::findCommand("TALOCAL", false)->function, &first);
  EXPECT_EQ(stack()->removeGroup("T_TWO"), Acad::eKeyNotFound);  // no group was made
}

TEST_F(CommandStackTest, RemoveGroupTakesAllItsCommandsAndNoOthers) {
  stack()->addCommand("T_ONE", "TA", "TA", 0, first);
  stack()->addCommand("T_ONE", "TB", "TBLOCAL", 0, first);
  stack()->addCommand("T_TWO", "TC", "TC", 0, second);
  // The group was added as T_ONE: group names ignore case as well.
  EXPECT_EQ(stack()->removeGroup("t_one"), Acad::eOk);
  EXPECT_EQ(hostacad::findCommand("TA", false), nullptr);
  EXPECT_EQ(hostacad::findCommand("TBLOCAL", false), nullptr);
  EXPECT_EQ(hostacad::findCommand("TB", true), nullptr);
  EXPECT_NE(hostacad::findCommand("TC", false), nullptr);
  EXPECT_EQ(stack()->removeGroup("T_ONE"), Acad::eKeyNotFound);
  // The names are free again.
  EXPECT_EQ(stack()->addCommand("T_ONE", "TA", "TBLOCAL", 0, second), Acad::eOk);
}

TEST_F(CommandStackTest, RemoveCmdTakesOneCommand) {
  stack()->addCommand("T_ONE", "TA", "TALOCAL", 0, first);
  stack()->addCommand("T_ONE", "TB", "TB", 0, first);
  // Named by its global name in lower case, the command goes with its local name too, as the next
  // check shows.
  EXPECT_EQ(stack()->removeCmd("T_ONE", "ta"), Acad::eOk);
  EXPECT_EQ(hostacad::findCommand("TALOCAL", false), nullptr);
  EXPECT_NE(hostacad::findCommand("TB", false), nullptr);
  EXPECT_EQ(stack()->removeCmd("T_ONE", "TA"), Acad::eKeyNotFound);
  // TB still exists, but in T_ONE: the group must match as well as the name.
  EXPECT_EQ(stack()->removeCmd("T_TWO", "TB"), Acad::eKeyNotFound);
}

}  // namespace
