// Runtime classes: registration by name, parent links, derivation and deletion.
#include <string>
#include <vector>

#include "acrx15/class_events.h"
#include "rxclass.h"
#include "rxkernel.h"
#include "rxregsvc.h"
#include "unit/acrx15/strict_fixture.h"

namespace {

// Exercises the registry of runtime classes: newAcRxClass registers a descriptor by name,
// acrxBuildClassHierarchy links it to its parent, and deleteAcRxClass removes it. The registry is
// shared by the whole process, so the tests use names of their own and delete the descriptors they
// register. The dictionary is fetched anew on each call here, and the result is null if the entry
// isn't a dictionary. Probe objects carry a descriptor into the isKindOf checks, while the globals
// record what the factory and the deletion listener were called for.
AcRxDictionary* classDictionary() {
  return AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
}

// An object whose class is whatever descriptor the test gives it.
class Probe : public AcRxObject {
 public:
  explicit Probe(AcRxClass* cls) : mClass(cls) {}
  // isKindOf finds an object's class through this override, so the descriptor passed in decides
  // the answer.
  AcRxClass* isA() const override { return mClass; }

 private:
  // Borrowed, not owned. Null is allowed and makes an object that is of no class at all.
  AcRxClass* mClass;
};

int g_made = 0;
// Factory handed to newAcRxClass; the count shows whether create() really called it. The object
// needs no class because the test only deletes it.
AcRxObject* makeProbe() {
  ++g_made;
  return new Probe(nullptr);
}

// Holds copies of the names, because the descriptors are gone by the time the list is compared.
std::vector<std::string> g_deleted;
// Overwritten by each deletion, so it speaks only for the latest one.
bool g_stillRegisteredWhenTold = false;
// Looks the class up during the callback, which shows whether listeners are told before the
// dictionary entry is removed.
void onClassDeleted(const AcRxClass* cls) {
  g_deleted.push_back(cls->name());
  g_stillRegisteredWhenTold = classDictionary()->at(cls->name()) == cls;
}

// Registered while the program starts, as other libraries register theirs.
AcRxClass* const g_startupClass = newAcRxClass("TestStartup", "AcRxObject");

using ClassRegistry = StrictTest;

// Registration works before main runs, but the parent link is checked only after the hierarchy has
// been built.
TEST_F(ClassRegistry, ClassesRegisterFromStaticInitialisers) {
  ASSERT_NE(g_startupClass, nullptr);
  EXPECT_EQ(classDictionary()->at("TestStartup"), g_startupClass);
  acrxBuildClassHierarchy();
  EXPECT_EQ(g_startupClass->myParent(), AcRxObject::desc());
}

TEST_F(ClassRegistry, SystemRegistryHoldsBuiltInClassesAndKernel) {
  AcRxDictionary* reg = acrxSysRegistry();
  ASSERT_NE(reg, nullptr);
  AcRxDictionary* classes = classDictionary();
  ASSERT_NE(classes, nullptr);
  struct Row { const char* name; AcRxClass* desc; };
  for (const Row& row : {Row{"AcRxObject", AcRxObject::desc()}, Row{"AcRxClass", AcRxClass::desc()},
                         Row{"AcRxDictionary", AcRxDictionary::desc()},
                         Row{"AcRxKernel", AcRxKernel::desc()}}) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.desc, nullptr);
    EXPECT_EQ(classes->at(row.name), row.desc);
    EXPECT_STREQ(row.desc->name(), row.name);
    EXPECT_TRUE(row.desc->isDerivedFrom(AcRxObject::desc()));
  }
  AcRxDictionary* services = AcRxDictionary::cast(reg->at("ServiceDictionary"));
  ASSERT_NE(services, nullptr);
  AcRxKernel* kernel = AcRxKernel::cast(services->at("KernelServices"));
  ASSERT_NE(kernel, nullptr);
  EXPECT_TRUE(kernel->isKindOf(AcRxKernel::desc()));
  EXPECT_TRUE(reg->isKindOf(AcRxDictionary::desc()));
  // A descriptor is an object too, and its own class is AcRxClass.
  EXPECT_TRUE(AcRxObject::desc()->isKindOf(AcRxClass::desc()));
  // The kernel is no dictionary, and casting says so.
  EXPECT_EQ(AcRxDictionary::cast(kernel), nullptr);
  EXPECT_EQ(AcRxKernel::cast(classes), nullptr);
  EXPECT_EQ(AcRxDictionary::cast(nullptr), nullptr);
}

// The second call returns the existing descriptor and ignores its other arguments: the flags stay
// 1, not 7. Both pointers are the same object, so it is deleted once.
TEST_F(ClassRegistry, RegisterTwiceGivesTheSameDescriptorAndKeepsTheFirstRecord) {
  AcRxClass* first = newAcRxClass("TestTwice", "AcRxObject", 1, nullptr, "TWICE", "APP");
  AcRxClass* second = newAcRxClass("TestTwice", "AcRxDictionary", 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->proxyFlags(), 1);
  EXPECT_STREQ(first->dxfName(), "TWICE");
  EXPECT_STREQ(first->appName(), "APP");
  EXPECT_EQ(classDictionary()->at("TestTwice"), first);
  deleteAcRxClass(first);
}

TEST_F(ClassRegistry, RecordOfBothOverloads) {
  AcRxClass* plain = newAcRxClass("TestPlain", "AcRxObject");
  EXPECT_EQ(plain->appName(), nullptr);
  EXPECT_EQ(plain->dxfName(), nullptr);
  EXPECT_EQ(plain->proxyFlags(), 0);
  // No factory was registered, so there is nothing to create an object with.
  EXPECT_EQ(plain->create(), nullptr);
  // In this overload the numbers are the drawing version 27, the maintenance version 3 and the
  // proxy flags 1, in that order.
  AcRxClass* versioned = newAcRxClass("TestVersioned", "AcRxObject", 27, 3, 1, makeProbe, "", "UTILS");
  EXPECT_EQ(versioned->dwgVersion(), 27);
  EXPECT_EQ(versioned->maintenanceVersion(), 3);
  EXPECT_EQ(versioned->proxyFlags(), 1);
  EXPECT_STREQ(versioned->dxfName(), "");  // empty is not absent
  EXPECT_STREQ(versioned->appName(), "UTILS");
  g_made = 0;
  AcRxObject* made = versioned->create();
  EXPECT_EQ(g_made, 1);
  // What create() returns belongs to the caller.
  delete made;
  // A class can't be registered without a name; null and empty are both refused.
  EXPECT_EQ(newAcRxClass(nullptr, "AcRxObject"), nullptr);
  EXPECT_EQ(newAcRxClass("", "AcRxObject"), nullptr);
  deleteAcRxClass(plain);
  deleteAcRxClass(versioned);
}

TEST_F(ClassRegistry, ParentsLinkWhenTheHierarchyIsBuiltInAnyOrderOfRegistration) {
  // The grandchild comes before its parent: linking is by name, at build time.
  AcRxClass* leaf = newAcRxClass("TestLeaf", "TestMiddle");
  AcRxClass* middle = newAcRxClass("TestMiddle", "AcRxObject");
  // Derivation follows the parent links, so before the build the leaf isn't even derived from
  // AcRxObject.
  EXPECT_EQ(leaf->myParent(), nullptr);
  EXPECT_FALSE(leaf->isDerivedFrom(AcRxObject::desc()));
  acrxBuildClassHierarchy();
  EXPECT_EQ(leaf->myParent(), middle);
  EXPECT_EQ(middle->myParent(), AcRxObject::desc());

  // A class counts as derived from itself, never from its own child, and not from null.
  struct Row { AcRxClass* cls; AcRxClass* other; bool derived; };
  for (const Row& row : {Row{leaf, leaf, true}, Row{leaf, middle, true},
                         Row{leaf, AcRxObject::desc(), true}, Row{middle, leaf, false},
                         Row{leaf, AcRxDictionary::desc(), false}, Row{leaf, nullptr, false}}) {
    // The null check is needed because appending a null char pointer to a std::string is
    // undefined.
    SCOPED_TRACE(std::string(row.cls->name()) + " from " + (row.other ? row.other->name() : "null"));
    EXPECT_EQ(row.cls->isDerivedFrom(row.other), row.derived);
  }
  Probe probe(leaf);
  EXPECT_TRUE(probe.isKindOf(middle));
  EXPECT_TRUE(probe.isKindOf(AcRxObject::desc()));
  EXPECT_FALSE(probe.isKindOf(AcRxKernel::desc()));
  Probe classless(nullptr);
  EXPECT_FALSE(classless.isKindOf(AcRxObject::desc()));
  deleteAcRxClass(leaf);
  deleteAcRxClass(middle);
}

// The build leaves an unknown parent name as a null link. The class can still be used and derives
// from itself.
TEST_F(ClassRegistry, ParentNamedButNeverRegisteredStaysUnlinked) {
  AcRxClass* orphan = newAcRxClass("TestOrphan", "TestNoSuchParent");
  acrxBuildClassHierarchy();
  EXPECT_EQ(orphan->myParent(), nullptr);
  EXPECT_TRUE(orphan->isDerivedFrom(orphan));
  deleteAcRxClass(orphan);
}

TEST_F(ClassRegistry, DeleteTellsListenersFirstThenRemovesAndAllowsANewRegistration) {
  static bool added = false;
  // The listener stays on after the test. Adding it again when the test repeats in the same
  // process would record each deletion twice.
  if (!added) {
    hostrx::addClassDeletedListener(onClassDeleted);
    added = true;
  }
  // Other tests' deletions reach the same listener once it is on, so the list starts empty here.
  g_deleted.clear();
  AcRxClass* parent = newAcRxClass("TestDoomed", "AcRxObject");
  AcRxClass* child = newAcRxClass("TestDoomedChild", "TestDoomed");
  acrxBuildClassHierarchy();
  ASSERT_EQ(child->myParent(), parent);

  deleteAcRxClass(parent);
  EXPECT_EQ(g_deleted, std::vector<std::string>{"TestDoomed"});
  EXPECT_TRUE(g_stillRegisteredWhenTold);
  EXPECT_FALSE(classDictionary()->has("TestDoomed"));
  EXPECT_EQ(child->myParent(), nullptr);  // no link to a deleted descriptor

  // Registered again: a descriptor of its own, and the child links to it.
  AcRxClass* again = newAcRxClass("TestDoomed", "AcRxObject", 5);
  EXPECT_EQ(again->proxyFlags(), 5);
  EXPECT_EQ(classDictionary()->at("TestDoomed"), again);
  // The surviving child is linked by its parent's name, so a new build finds the new descriptor.
  acrxBuildClassHierarchy();
  EXPECT_EQ(child->myParent(), again);
  EXPECT_TRUE(child->isDerivedFrom(again));

  deleteAcRxClass(child);
  deleteAcRxClass(again);
  // The child was deleted before the second TestDoomed, and the list keeps that order.
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"TestDoomed", "TestDoomedChild", "TestDoomed"}));
  deleteAcRxClass(nullptr);  // nothing to do
}

TEST_F(ClassRegistry, DeletingADescriptorTwiceIsAViolation) {
  AcRxClass* cls = newAcRxClass("TestTwiceDeleted", "AcRxObject");
  deleteAcRxClass(cls);
  deleteAcRxClass(cls);  // the registry knows it is gone and does not touch it
  // Exactly one report is expected, so the first deletion raised none.
  EXPECT_EQ(takeViolations(),
            std::vector<std::string>{"contract violation: deleteAcRxClass: class descriptor: "
                                     "not a registered class, or already deleted"});
}

// A descriptor's texts stay lent (a module's free of them is refused) however often
// they are asked for, each under its own description, and are forgotten with it.
TEST_F(ClassRegistry, TextsStayLentAcrossCallsAndAreForgottenWithTheDescriptor) {
  AcRxClass* cls = newAcRxClass("TestLentTexts", "AcRxObject", 0, nullptr, "TESTLENT", "TestApp");
  struct Text {
    const char* (AcRxClass::*get)() const;
    const char* what;
  };
  const Text texts[] = {
      {&AcRxClass::name, "the name of a runtime class"},
      {&AcRxClass::dxfName, "the DXF name of a runtime class"},
      {&AcRxClass::appName, "the application name of a runtime class"},
  };
  // Kept as bare addresses: after the deletion they are only looked up, not read.
  std::vector<const void*> lent;
  for (const Text& t : texts) {
    SCOPED_TRACE(t.what);
    // Repeated calls must neither end the loan nor change its description.
    for (int call = 0; call < 3; ++call) {
      const char* text = (cls->*t.get)();
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(hoststrict::lentAs(text), t.what);
    }
    lent.push_back((cls->*t.get)());
  }
  deleteAcRxClass(cls);
  for (const void* p : lent) EXPECT_EQ(hoststrict::lentAs(p), nullptr);
}

TEST_F(ClassRegistry, RegistrationFaultGivesNoDescriptor) {
  std::string error;
  // The rule spells the class name in lower case and still hits TestFaulted. It applies to that
  // name only, so the other registration goes through.
  ASSERT_TRUE(hostfault::add("newAcRxClass:testfaulted=null", &error)) << error;
  EXPECT_EQ(newAcRxClass("TestFaulted", "AcRxObject"), nullptr);
  EXPECT_FALSE(classDictionary()->has("TestFaulted"));
  AcRxClass* other = newAcRxClass("TestNotFaulted", "AcRxObject");
  EXPECT_NE(other, nullptr);
  deleteAcRxClass(other);
}

}  // namespace
