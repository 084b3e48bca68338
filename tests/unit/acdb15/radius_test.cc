// A circle's and an arc's radius: above 0 through setRadius, and a radius the
// drawing file cannot hold refuses the save rather than a file that does not read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using RadiusTest = dbtest::StrictTest;

struct RadiusCase {
  const char* name;
  double radius;
  Acad::ErrorStatus status;
  bool violation;  // a number the file cannot hold at all is a module's misuse
};

class SetRadius : public dbtest::StrictTest, public ::testing::WithParamInterface<RadiusCase> {};

TEST_P(SetRadius, TakesOnlyARadiusAboveZero) {
  const RadiusCase& c = GetParam();
  std::unique_ptr<AcDbCircle> circle(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2));
  std::unique_ptr<AcDbArc> arc(new AcDbArc(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2, 0, 1));
  EXPECT_EQ(circle->setRadius(c.radius), c.status);
  EXPECT_EQ(arc->setRadius(c.radius), c.status);
  double kept = c.status == Acad::eOk ? c.radius : 2;
  EXPECT_EQ(circle->radius(), kept);
  EXPECT_EQ(arc->radius(), kept);
  EXPECT_EQ(taken().size(), c.violation ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetRadius,
    ::testing::Values(RadiusCase{"Zero", 0, Acad::eInvalidInput, false},
                      RadiusCase{"NegativeZero", -0.0, Acad::eInvalidInput, false},
                      RadiusCase{"Negative", -3, Acad::eInvalidInput, false},
                      RadiusCase{"NaN", std::numeric_limits<double>::quiet_NaN(),
                                 Acad::eInvalidInput, true},
                      RadiusCase{"Infinite", std::numeric_limits<double>::infinity(),
                                 Acad::eInvalidInput, true},
                      RadiusCase{"Smallest", std::numeric_limits<double>::denorm_min(), Acad::eOk,
                                 false},
                      RadiusCase{"Some", 0.5, Acad::eOk, false}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// What no setter saw: the default constructor's radius of 0, a constructor's
// negative one.
TEST_F(RadiusTest, ACurveOfNoRadiusRefusesTheSaveNamingItAndTheField) {
  struct Case {
    const char* what;
    AcDbEntity* (*make)();
    const char* message;
  } cases[] = {
      {"circle", [] { return static_cast<AcDbEntity*>(new AcDbCircle); },
       "\"radius\" cannot be saved: a radius of 0, which must be greater than 0"},
      {"arc",
       [] {
         return static_cast<AcDbEntity*>(
             new AcDbArc(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, -1.5, 0, 1));
       },
       "\"radius\" cannot be saved: a radius of -1.5, which must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(R"({ "blocks": [ { "name": "*Model_Space", "handle": "98", "entities": [] } ] })");
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(table->getAt("*Model_Space", space, AcDb::kForWrite), Acad::eOk);
    table->close();
    AcDbEntity* curve = c.make();
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, curve), Acad::eOk);
    curve->close();
    space->close();
    std::string text, error;
    EXPECT_FALSE(hostdb::writeDrawingText(db, &text, &error));
    char handle[17];
    id.handle().getIntoAsciiBuffer(handle, sizeof handle);
    EXPECT_EQ(error, std::string("handle ") + handle + ": " + c.message);
  }
}

}  // namespace
