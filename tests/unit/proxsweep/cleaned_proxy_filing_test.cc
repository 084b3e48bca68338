// Filing a TzCleanedProxy: it writes and reads exactly the data of AcDbObject,
// and passes on the first failure, of the base data or else of the filer.
#include <gtest/gtest.h>

#include <string>

#include "acrx15/fault.h"
#include "acrx15/strict.h"
#include "acutads.h"
#include "cleaned_proxy.h"
#include "recording_filer.h"

namespace {

class CleanedProxyFilingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hoststrict::resetViolations();
    TzCleanedProxy::rxInit();
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    hostfault::clear();
    hoststrict::commandEnded("filing test");
    EXPECT_TRUE(hoststrict::takeViolations().empty());
    TzCleanedProxy::rxUninit();
  }
  static TzCleanedProxy* make() {
    return static_cast<TzCleanedProxy*>(TzCleanedProxy::pseudoConstructor());
  }
  // An object with some base data worth filing: its extended data.
  static TzCleanedProxy* makeWithData() {
    TzCleanedProxy* object = make();
    char appName[] = "ACME";
    char text[] = "kept";
    resbuf* app = acutNewRb(1001);
    app->resval.rstring = appName;
    app->rbnext = acutNewRb(1000);
    app->rbnext->resval.rstring = text;
    app->rbnext->rbnext = acutNewRb(1070);
    app->rbnext->rbnext->resval.rint = 7;
    EXPECT_EQ(object->setXData(app), Acad::eOk);
    // The texts are this function's own: take them out before the chain goes back.
    app->resval.rstring = nullptr;
    app->rbnext->resval.rstring = nullptr;
    acutRelRb(app);
    return object;
  }
};

TEST_F(CleanedProxyFilingTest, WritesAndReadsOnlyTheObjectData) {
  TzCleanedProxy* original = makeWithData();
  RecordingFiler own, base;
  EXPECT_EQ(original->dwgOutFields(&own), Acad::eOk);
  EXPECT_EQ(original->AcDbObject::dwgOutFields(&base), Acad::eOk);
  ASSERT_FALSE(base.items.empty());
  EXPECT_EQ(own.items, base.items);

  // Read back, the items are used up exactly, and the base data is restored.
  TzCleanedProxy* copy = make();
  EXPECT_EQ(copy->dwgInFields(&own), Acad::eOk);
  EXPECT_EQ(own.readPos, own.items.size());
  RecordingFiler again;
  EXPECT_EQ(copy->dwgOutFields(&again), Acad::eOk);
  EXPECT_EQ(again.items, base.items);
  delete copy;
  delete original;
}

TEST_F(CleanedProxyFilingTest, PassesOnTheFirstFailure) {
  struct Case {
    const char* baseFault;         // fault on the base data, or none
    Acad::ErrorStatus filerStatus;  // the filer's own status
    Acad::ErrorStatus expected;
  };
  const Case cases[] = {
      {nullptr, Acad::eOk, Acad::eOk},
      {nullptr, Acad::eFilerError, Acad::eFilerError},    // base fine: the filer's status
      {"=5", Acad::eOk, Acad::eKeyNotFound},               // the base's failure
      {"=5", Acad::eFilerError, Acad::eKeyNotFound},       // the base's failure comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.baseFault ? c.baseFault : "no fault") + ", filer " +
                 std::to_string(c.filerStatus));
    TzCleanedProxy* object = make();
    for (const char* op : {"dwgOutFields", "dwgInFields"}) {
      hostfault::clear();
      if (c.baseFault) {
        std::string error;
        ASSERT_TRUE(hostfault::add(std::string(op) + c.baseFault, &error)) << error;
      }
      RecordingFiler filer;
      if (std::string(op) == "dwgOutFields") {
        filer.status = c.filerStatus;
        EXPECT_EQ(object->dwgOutFields(&filer), c.expected) << op;
      } else {
        RecordingFiler source;
        object->AcDbObject::dwgOutFields(&source);
        source.status = c.filerStatus;
        EXPECT_EQ(object->dwgInFields(&source), c.expected) << op;
      }
    }
    hostfault::clear();
    delete object;
  }
}

}  // namespace
