// Faults on demand for the eight calls: a failing status is returned with no other
// effect, a succeeding one is returned after the call has been done; TARGET names
// the component and #N picks one call.
#include <functional>

#include "acrx15/fault.h"
#include "assembly_fixture.h"
#include "brentity.h"

namespace {


// Adds one fault written as operation, optional :TARGET, optional #N, then = and a status or null.
// Faults add up until hostfault::clear. A refused text ends only this helper, not the test that
// called it.
void arm(const std::string& text) {
  std::string error;
  ASSERT_TRUE(hostfault::add(text, &error)) << error;
}

// One call on Bolt (or on the master for amiGetMasterCompDef): runs it and tells
// whether its out-argument changed; the call gives back what it handed out.
struct CallCase {
  // Spelled exactly as in the fault text, because the tests build that text from it.
  const char* operation;
  std::function<AmiStatus(AmiCompKey* bolt, bool* changed)> call;
};

// Each entry starts its out-arguments at values the successful call would not leave there, so a
// difference afterwards means the call wrote them. Calls that hand something out also give it back
// here, which lets the tests compare allocation counts.
const CallCase kCalls[] = {
    {"amiGetMasterCompDef",
     [](AmiCompKey*, bool* changed) {
       AmiCompDefKey* key = nullptr;
       AmiStatus s = amiGetMasterCompDef(key, nullptr, "Designer_Assemblies");
       *changed = key != nullptr;
       if (key) key->release();
       return s;
     }},
    {"amiGetCompDefChildren",
     [](AmiCompKey* bolt, bool* changed) {
       AmiCompDefKey* def = nullptr;
       // Only the operation under test is armed in the loops over this table, so this preparing
       // call goes through and def can be used without a check.
       amiGetMasterCompDef(def, nullptr, "Designer_Assemblies");
       long count = -1;
       AmiCompKey** keys = nullptr;
       AmiStatus s = amiGetCompDefChildren(def, count, keys);
       def->release();
       *changed = keys != nullptr || count != -1;
       // After a failure keys is still null and count still -1, so nothing is released and
       // delete[] gets a null pointer, which is harmless.
       for (long i = 0; keys && i < count; ++i) keys[i]->release();
       delete[] keys;
       return s;
     }},
    {"amiGetCompDef",
     [](AmiCompKey* bolt, bool* changed) {
       AmiCompDefKey* def = nullptr;
       AmiStatus s = amiGetCompDef(bolt, def);
       *changed = def != nullptr;
       if (def) def->release();
       return s;
     }},
    {"amiIsCompDefLeafNode",
     [](AmiCompKey* bolt, bool* changed) {
       AmiCompDefKey* def = nullptr;
       amiGetCompDef(bolt, def);
       // Bolt is a leaf, so a call that is really done must replace the 7.
       int isLeaf = 7;
       AmiStatus s = amiIsCompDefLeafNode(def, isLeaf);
       def->release();
       *changed = isLeaf != 7;
       return s;
     }},
    {"amiGetBrepFromKey",
     [](AmiCompKey* bolt, bool* changed) {
       AcBrEntity* entity = nullptr;
       AmiStatus s = amiGetBrepFromKey(bolt, entity);
       *changed = entity != nullptr;
       delete entity;
       return s;
     }},
    {"amiGetCompPosition",
     [](AmiCompKey* bolt, bool* changed) {
       // Starts as the identity. Bolt suits this check because its composed position is (5, 0, 0)
       // with a turn; Plate's is the identity itself and would look unchanged.
       AcGeMatrix3d position;
       AmiStatus s = amiGetCompPosition(bolt, position);
       *changed = !position.isEqualTo(AcGeMatrix3d::kIdentity);
       return s;
     }},
    {"amiGetCompChildren",
     [](AmiCompKey* frame, bool* changed) {
       // Given Frame's key: Bolt is a leaf (keyFor below).
       long count = -1;
       AmiCompKey** keys = nullptr;
       AmiStatus s = amiGetCompChildren(frame, count, keys);
       *changed = keys != nullptr || count != -1;
       for (long i = 0; keys && i < count; ++i) keys[i]->release();
       delete[] keys;
       return s;
     }},
    {"amiGetCompName",
     [](AmiCompKey* bolt, bool* changed) {
       char* name = nullptr;
       AmiStatus s = amiGetCompName(bolt, name);
       *changed = name != nullptr;
       // The name is a C allocation, so it goes back with free; a null pointer is accepted.
       free(name);
       return s;
     }},
};

// The component each call is tried on: a sub-assembly for the children query.
std::string targetOf(const CallCase& c) {
  std::string op = c.operation;
  // For these two calls the fault's target is the master definition's name. keyFor then falls back
  // to Bolt's key, which both entries ignore.
  if (op == "amiGetMasterCompDef" || op == "amiGetCompDefChildren") return "Designer_Assemblies";
  return op == "amiGetCompChildren" ? "Frame" : "Bolt";
}

// Fetches the keys before a test arms its faults, so the set-up calls are neither failed nor
// counted by #N.
class AssemblyFaults : public AssemblyTest {
 protected:
  void SetUp() override {
    AssemblyTest::SetUp();
    openDrawing(assemblyDrawing());
    mTop = topComponents();
    mFrame = childrenOf(mTop.keys[0]);
  }
  void TearDown() override {
    // Keys go back before the base class closes the drawing and deletes the database.
    giveBack(mFrame);
    giveBack(mTop);
    AssemblyTest::TearDown();
  }
  AmiCompKey* keyFor(const CallCase& c) {
    return targetOf(c) == "Frame" ? mTop.keys[0] : mFrame.keys[0];
  }
  Children mTop, mFrame;
};

TEST_F(AssemblyFaults, FailingStatusIsReturnedAndChangesNothing) {
  for (const CallCase& c : kCalls) {
    // Drops the fault of the round before, which would otherwise stay armed beside the new one.
    hostfault::clear();
    arm(std::string(c.operation) + "=0x80FC0000");
    // Taken after arming, so only the call lies between the two counts and a failed call must
    // leave nothing allocated.
    size_t before = hoststrict::outstandingAllocations();
    // Starts at the wrong answer, so the check below passes only if the entry really reported no
    // change.
    bool changed = true;
    EXPECT_EQ(c.call(keyFor(c), &changed), 0x80FC0000u) << c.operation;
    EXPECT_FALSE(changed) << c.operation;
    EXPECT_EQ(hoststrict::outstandingAllocations(), before) << c.operation;
  }
}

TEST_F(AssemblyFaults, SucceedingStatusIsReturnedAfterTheCall) {
  // Bit 31 without a code, and a plain positive value: both count as success.
  for (const char* status : {"0x80000001", "5"}) {
    for (const CallCase& c : kCalls) {
      hostfault::clear();
      arm(std::string(c.operation) + "=" + status);
      bool changed = false;
      // Base 0 lets the prefix decide: "0x80000001" is read as hexadecimal and "5" as decimal.
      EXPECT_EQ(c.call(keyFor(c), &changed), std::stoul(status, nullptr, 0)) << c.operation;
      EXPECT_TRUE(changed) << c.operation << " " << status;
    }
  }
}

TEST_F(AssemblyFaults, TargetPicksTheComponentByNameInAnyCase) {
  for (const CallCase& c : kCalls) {
    hostfault::clear();
    std::string target = targetOf(c);
    // The cast to unsigned char keeps toupper defined for characters whose char value is negative.
    for (char& ch : target) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Uses a different status from the next fault, so the value returned tells which of the two
    // was applied.
    arm(std::string(c.operation) + ":Plate=0x80FC0000");  // another component
    arm(std::string(c.operation) + ":" + target + "=0x80FA0000");
    bool changed = true;
    EXPECT_EQ(c.call(keyFor(c), &changed), 0x80FA0000u) << c.operation;
    EXPECT_FALSE(changed);
  }
}

TEST_F(AssemblyFaults, NthCallOnlyFails) {
  arm("amiGetCompPosition:Bolt#2=0x80FC0000");
  AcGeMatrix3d position;
  EXPECT_EQ(amiGetCompPosition(mTop.keys[0], position), 0u);  // Frame: not counted
  EXPECT_EQ(amiGetCompPosition(mFrame.keys[0], position), 0u);
  // The second call on Bolt but the third of this operation. Had Frame been counted, the call
  // before this one would have failed instead.
  EXPECT_EQ(amiGetCompPosition(mFrame.keys[0], position), 0x80FC0000u);
  EXPECT_EQ(amiGetCompPosition(mFrame.keys[0], position), 0u);
}

// A succeeding status replaces the result only when the call itself succeeds; otherwise the call's
// own code comes back and the out-arguments stay as they were.
TEST_F(AssemblyFaults, SucceedingStatusDoesNotHideTheCallsOwnFailure) {
  arm("amiGetBrepFromKey=0x80000001");
  arm("amiGetCompChildren=0x80000001");
  AcBrEntity* entity = nullptr;
  EXPECT_EQ(amiGetBrepFromKey(mTop.keys[2], entity), amiFailure(kAmiNoBrepCode));  // Ghost
  EXPECT_EQ(entity, nullptr);
  long count = -1;
  AmiCompKey** keys = nullptr;
  EXPECT_EQ(amiGetCompChildren(mFrame.keys[0], count, keys), amiFailure(kAmiNotLeafCode));  // Bolt
  EXPECT_EQ(keys, nullptr);
  EXPECT_EQ(count, -1);
}

TEST_F(AssemblyFaults, NullGivesNoPointerAndSuccess) {
  arm("amiGetCompName=null");
  arm("amiGetBrepFromKey=null");
  arm("amiGetCompChildren=null");
  // Starts as a non-null address, so the null seen afterwards must have been written. This is the
  // difference from a failing status, which leaves out-arguments alone.
  char* name = reinterpret_cast<char*>(this);
  EXPECT_EQ(amiGetCompName(mFrame.keys[0], name), 0u);
  EXPECT_EQ(name, nullptr);
  AcBrEntity* entity = reinterpret_cast<AcBrEntity*>(this);
  EXPECT_EQ(amiGetBrepFromKey(mFrame.keys[0], entity), 0u);
  EXPECT_EQ(entity, nullptr);
  long count = 9;
  AmiCompKey** keys = reinterpret_cast<AmiCompKey**>(this);
  EXPECT_EQ(amiGetCompChildren(mTop.keys[0], count, keys), 0u);
  EXPECT_EQ(keys, nullptr);
  // The count is set along with the pointer, from 9 to 0, so a caller's loop over the children
  // does not run.
  EXPECT_EQ(count, 0);

  // The calls that give keys and the definition's children query.
  AmiCompDefKey* def = master();
  arm("amiGetMasterCompDef=null");
  arm("amiGetCompDef=null");
  arm("amiGetCompDefChildren=null");
  AmiCompDefKey* key = reinterpret_cast<AmiCompDefKey*>(this);
  EXPECT_EQ(amiGetMasterCompDef(key, nullptr, "Designer_Assemblies"), 0u);
  EXPECT_EQ(key, nullptr);
  // Set to a non-null address again, since the call above left it null and would hide a missing
  // write.
  key = reinterpret_cast<AmiCompDefKey*>(this);
  EXPECT_EQ(amiGetCompDef(mFrame.keys[0], key), 0u);
  EXPECT_EQ(key, nullptr);
  count = 9;
  keys = reinterpret_cast<AmiCompKey**>(this);
  EXPECT_EQ(amiGetCompDefChildren(def, count, keys), 0u);
  EXPECT_EQ(keys, nullptr);
  EXPECT_EQ(count, 0);
  def->release();
}

}  // namespace
