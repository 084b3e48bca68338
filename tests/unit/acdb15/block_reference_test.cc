// Block references: defaults and the block transform.
#include <gtest/gtest.h>

#include <cmath>

#include "db_test_support.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

using BlockReferenceTest = dbtest::StrictTest;

TEST_F(BlockReferenceTest, NewReferenceHasTheHostsDefaults) {
  AcDbBlockReference ref;
  EXPECT_TRUE(ref.blockTableRecord().isNull());
  EXPECT_EQ(ref.position(), AcGePoint3d(0, 0, 0));
  EXPECT_EQ(ref.scaleFactors().sx, 1);
  EXPECT_EQ(ref.scaleFactors().sy, 1);
  EXPECT_EQ(ref.scaleFactors().sz, 1);
  EXPECT_EQ(ref.rotation(), 0);
  EXPECT_EQ(ref.normal(), AcGeVector3d(0, 0, 1));
  EXPECT_TRUE(ref.blockTransform().isEqualTo(AcGeMatrix3d::kIdentity));
}

struct TransformCase {
  const char* name;
  const char* reference;  // fields of the reference
  AcGePoint3d in, out;    // a point of the block and where it lands
};

class BlockTransform : public dbtest::StrictTest,
                       public ::testing::WithParamInterface<TransformCase> {};

TEST_P(BlockTransform, PlacesTheBlocksPoints) {
  std::string text = std::string(R"({ "blocks": [
    { "name": "*Model_Space", "entities": [ { "type": "blockReference", "handle": "99",
      "block": "B", )") + GetParam().reference + R"( } ] },
    { "name": "B", "origin": [1, 0, 0] } ] })";
  load(text);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, idOf("99"), AcDb::kForRead), Acad::eOk);
  AcGePoint3d p = AcDbBlockReference::cast(e)->blockTransform() * GetParam().in;
  e->close();
  EXPECT_TRUE(p.isEqualTo(GetParam().out, AcGeTol()))
      << p.x << " " << p.y << " " << p.z;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlockTransform,
    ::testing::Values(
        // origin is taken off first
        TransformCase{"OriginOnly", R"("position": [0, 0, 0])", {1, 0, 0}, {0, 0, 0}},
        // T(10,0,0) * Rz(90) * S(2): (2,0,0) -> (1,0,0) -> (2,0,0) -> (0,2,0) -> (10,2,0)
        TransformCase{"RotateScaleMove",
                      R"("position": [10, 0, 0], "rotation": 1.5707963267948966, "scale": [2, 2, 2])",
                      {2, 0, 0}, {10, 2, 0}},
        // normal -Z: the plane's X axis is world Y x N = (-1, 0, 0)
        TransformCase{"NormalDown", R"("normal": [0, 0, -1])", {2, 1, 1}, {-1, 1, -1}},
        // normal +X: Z x N = (0, 1, 0) is X, N x X = (0, 0, 1) is Y
        TransformCase{"NormalAlongX", R"("normal": [1, 0, 0])", {2, 1, 1}, {1, 1, 1}},
        TransformCase{"MirrorScale", R"("scale": [-1, 1, 1])", {3, 2, 0}, {-2, 2, 0}}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

}  // namespace
