// The module's two runtime classes: their registration records, and that
// registering twice registers once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acrx15/strict.h"
#include "application_data.h"
#include "cleaned_proxy.h"
#include "rxdict.h"
#include "rxregsvc.h"

namespace {

AcRxDictionary* classDictionary() {
  return AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
}

struct ClassCase {
  const char* name;
  AcRxClass* (*desc)();
  void (*rxInit)();
  void (*rxUninit)();
};

const ClassCase kClasses[] = {
    {"ApplicationData", &ApplicationData::desc, &ApplicationData::rxInit,
     &ApplicationData::rxUninit},
    {"TzCleanedProxy", &TzCleanedProxy::desc, &TzCleanedProxy::rxInit,
     &TzCleanedProxy::rxUninit},
};

class ClassRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override { hoststrict::resetViolations(); }
  void TearDown() override {
    hoststrict::commandEnded("class registration test");
    EXPECT_TRUE(hoststrict::takeViolations().empty());
  }
};

TEST_F(ClassRegistrationTest, RegisteringTwiceRegistersOnce) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(classDictionary()->at(c.name), nullptr);
    c.rxInit();
    AcRxClass* first = c.desc();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(classDictionary()->at(c.name), first);

    // Take the class out of the dictionary behind the module's back: a second
    // registration that asked the host again would put a new one there.
    ASSERT_EQ(classDictionary()->remove(c.name), first);
    c.rxInit();
    EXPECT_EQ(c.desc(), first);
    EXPECT_EQ(classDictionary()->at(c.name), nullptr);

    classDictionary()->atPut(c.name, first);
    c.rxUninit();
    EXPECT_EQ(classDictionary()->at(c.name), nullptr);
  }
}

TEST_F(ClassRegistrationTest, UnregisteringForgetsTheDescriptor) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    c.rxInit();
    c.rxUninit();
    EXPECT_EQ(c.desc(), nullptr);  // nothing left to find, and nothing stale kept
    c.rxInit();                    // a registration afresh, as after loading again
    AcRxClass* again = c.desc();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(classDictionary()->at(c.name), again);
    c.rxUninit();
  }
}

TEST_F(ClassRegistrationTest, AccessorFindsAClassRegisteredElsewhere) {
  // Another load of the module registered it; this copy finds it by name.
  AcRxClass* registered = newAcRxClass("TzCleanedProxy", "AcDbObject");
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(TzCleanedProxy::desc(), registered);
  TzCleanedProxy::rxInit();  // already known: no second registration
  EXPECT_EQ(TzCleanedProxy::desc(), registered);
  TzCleanedProxy::rxUninit();
  EXPECT_EQ(classDictionary()->at("TzCleanedProxy"), nullptr);
}

TEST_F(ClassRegistrationTest, AccessorTakesOnlyAClassDescriptorUnderTheName) {
  // An entry of the name that is no class descriptor (here a dictionary) is not
  // taken for one: the accessor gives no descriptor.
  AcRxObject* notAClass = acrxSysRegistry()->at("ServiceDictionary");
  ASSERT_NE(notAClass, nullptr);
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(classDictionary()->at(c.name), nullptr);
    classDictionary()->atPut(c.name, notAClass);
    EXPECT_EQ(c.desc(), nullptr);
    EXPECT_EQ(classDictionary()->remove(c.name), notAClass);
  }
}

TEST_F(ClassRegistrationTest, RegistrationRecords) {
  ApplicationData::rxInit();
  TzCleanedProxy::rxInit();
  acrxBuildClassHierarchy();

  AcRxClass* data = ApplicationData::desc();
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data->name(), "ApplicationData");
  ASSERT_NE(data->myParent(), nullptr);
  EXPECT_STREQ(data->myParent()->name(), "AcRxObject");
  EXPECT_EQ(data->proxyFlags(), 0);
  EXPECT_EQ(data->dxfName(), nullptr);
  EXPECT_EQ(data->appName(), nullptr);
  EXPECT_EQ(data->create(), nullptr);  // the host cannot make one by name

  AcRxClass* cleaned = TzCleanedProxy::desc();
  ASSERT_NE(cleaned, nullptr);
  EXPECT_STREQ(cleaned->name(), "TzCleanedProxy");
  ASSERT_NE(cleaned->myParent(), nullptr);
  EXPECT_STREQ(cleaned->myParent()->name(), "AcDbObject");
  EXPECT_EQ(cleaned->dwgVersion(), 23);
  EXPECT_EQ(cleaned->maintenanceVersion(), 6);
  EXPECT_EQ(cleaned->proxyFlags(), 0);
  EXPECT_STREQ(cleaned->dxfName(), "CLEANPROXY");
  EXPECT_STREQ(cleaned->appName(), "UTILS");

  // The pseudo-constructor makes a new object of the class, and the census value
  // reports its own class.
  AcRxObject* made = cleaned->create();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isA(), cleaned);
  EXPECT_TRUE(made->isKindOf(AcDbObject::desc()));
  delete static_cast<TzCleanedProxy*>(made);
  ApplicationData value;
  EXPECT_EQ(value.isA(), data);
  EXPECT_EQ(value.objectCount, 0);
  EXPECT_EQ(value.entityCount, 0);

  ApplicationData::rxUninit();
  TzCleanedProxy::rxUninit();
}

}  // namespace
