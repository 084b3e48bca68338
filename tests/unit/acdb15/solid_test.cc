// Solids, bodies and regions: their classes, their edges in the drawing file, the
// wires subentPtr makes of them, and how they move.
#include <gtest/gtest.h>

#include <functional>

#include "acdb15/entity_types.h"
#include "acdb15/object_state.h"
#include "acdb15/solid_edges.h"
#include "db_test_support.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsubeid.h"
#include "dbsymtb.h"
#include "unit/json_text.h"

namespace {

// The strict host's test, with its ids open to the tables of cases below.
class SolidTest : public dbtest::StrictTest {
 public:
  AcDbObjectId id(const char* handle) { return idOf(handle); }
};

// A solid with one edge of each kind, on a layer of its own, a body, an empty
// region, a line, and a reference to a block that holds another solid.
const char* const kDrawing = R"({
  "layers": [ { "name": "0" }, { "name": "WALLS", "handle": "21" } ],
  "linetypes": [ { "name": "DASHED", "handle": "22" } ],
  "blocks": [
    { "name": "*Model_Space", "handle": "40", "entities": [
      { "type": "solid3d", "handle": "41", "layer": "WALLS", "color": 3, "linetype": "DASHED",
        "visible": false, "edges": [
          { "type": "line", "start": [0, 0, 0], "end": [4, 0, 0] },
          { "type": "arc", "center": [1, 2, 3], "radius": 2, "startAngle": 0.5, "endAngle": 2,
            "normal": [0, 0, -1] },
          { "type": "circle", "center": [5, 5, 5], "radius": 1.5, "normal": [1, 0, 0] } ] },
      { "type": "body", "handle": "42", "color": 5, "edges": [
          { "type": "line", "start": [1, 1, 1], "end": [2, 2, 2] } ] },
      { "type": "region", "handle": "43", "edges": [] },
      { "type": "line", "handle": "44" },
      { "type": "blockReference", "handle": "45", "block": "PART", "position": [10, 0, 0] } ] },
    { "name": "*Paper_Space" },
    { "name": "PART", "entities": [
      { "type": "solid3d", "handle": "46", "layer": "WALLS", "color": 1, "edges": [
          { "type": "circle", "center": [0, 0, 0], "radius": 1 },
          { "type": "line", "start": [0, 0, 0], "end": [0, 3, 0] } ] } ] }
  ]
})";

// A parse error is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The caller then gets whatever root holds.
hjson::Value parsed(const std::string& text) {
  hjson::Value root;
  std::string error;
  EXPECT_TRUE(testjson::parse(text, &root, &error)) << error;
  return root;
}

// The saved entry of the entity with this handle, searched in every block.
hjson::Value savedEntity(const std::string& text, const std::string& handle) {
  // The match is returned by value, so it stays usable after root is gone. The handle of each
  // entity passed on the way is read without a check, so saved entities need one.
  hjson::Value root = parsed(text);
  for (const hjson::Value& block : root.find("blocks")->items())
    for (const hjson::Value& e : block.find("entities")->items())
      if (e.find("handle")->asString() == handle) return e;
  ADD_FAILURE() << "no entity " << handle;
  return hjson::Value();
}

// The caller must close what it gets. A failed open is recorded as a test failure but does not
// stop the test.
AcDbEntity* openEntity(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead) {
  AcDbEntity* e = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(e, id, mode), Acad::eOk);
  return e;
}

TEST_F(SolidTest, EachClassDerivesFromTheEntityAloneAndHasItsFileType) {
  struct Row {
    AcRxClass* cls;
    const char* name;
    const char* type;
  } rows[] = {{AcDb3dSolid::desc(), "AcDb3dSolid", "solid3d"},
              {AcDbBody::desc(), "AcDbBody", "body"},
              {AcDbRegion::desc(), "AcDbRegion", "region"}};
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at("ClassDictionary"));
  ASSERT_NE(classes, nullptr);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(r.cls->name(), r.name);
    EXPECT_EQ(r.cls->myParent(), AcDbEntity::desc());
    EXPECT_EQ(classes->at(r.name), r.cls) << "registered under its name";
    // The three classes are siblings: each is compared with the other two and must not derive from
    // them. A class is not compared with itself.
    for (const Row& other : rows)
      if (&other != &r) {
        EXPECT_FALSE(r.cls->isDerivedFrom(other.cls)) << other.name;
      }
    // Checks the file type in both directions: the type finds the maker, and the entity it makes
    // gives the same type back.
    hostdb::EntityMaker make = hostdb::entityMaker(r.type);
    ASSERT_NE(make, nullptr);
    AcDbEntity* e = make();
    EXPECT_EQ(e->isA(), r.cls);
    EXPECT_STREQ(hostdb::entityTypeName(e), r.type);
    // A new solid has no edges and so gives 0, which is distinct from the -1 that entities of
    // other kinds give.
    EXPECT_EQ(hostdb::solidEdgeCount(e), 0);
    delete e;
  }
}

TEST_F(SolidTest, EdgesSurviveSavingAndReadingBack) {
  load(kDrawing);
  std::string first = save();
  load(first);
  EXPECT_EQ(save(), first);
  // The edges are written as they were read, in their order.
  hjson::Value solid = savedEntity(first, "41");
  // Both sides pass through the same writer, so spacing in the expected text does not matter,
  // while the order and the values of the edges do.
  EXPECT_EQ(hjson::write(*solid.find("edges")),
            hjson::write(parsed(R"([
      { "type": "line", "start": [0, 0, 0], "end": [4, 0, 0] },
      { "type": "arc", "center": [1, 2, 3], "radius": 2, "startAngle": 0.5, "endAngle": 2,
        "normal": [0, 0, -1] },
      { "type": "circle", "center": [5, 5, 5], "radius": 1.5, "normal": [1, 0, 0] } ])")));
  EXPECT_EQ(solid.find("layer")->asString(), "WALLS");
  EXPECT_EQ(savedEntity(first, "42").find("type")->asString(), "body");
  EXPECT_EQ(savedEntity(first, "43").find("type")->asString(), "region");
  EXPECT_EQ(savedEntity(first, "43").find("edges")->items().size(), 0u);

  struct Count {
    const char* handle;
    int edges;
  } counts[] = {{"41", 3}, {"42", 1}, {"43", 0}, {"46", 2}, {"44", -1}, {"45", -1}};
  for (const Count& c : counts) {
    AcDbEntity* e = openEntity(idOf(c.handle));
    EXPECT_EQ(hostdb::solidEdgeCount(e), c.edges) << c.handle;
    e->close();
  }
}

TEST_F(SolidTest, EachEdgeBecomesANewCurveWithTheOwnersLooks) {
  load(kDrawing);
  const AcDbEntity* solid = openEntity(idOf("41"));  // for read: subentPtr is const
  // Edge indexes start at 1 and follow the order in the file: for solid 41, 1 is the line, 2 the
  // arc and 3 the circle.
  for (int index = 1; index <= 3; ++index) {
    SCOPED_TRACE(index);
    AcDbEntity* wire =
        solid->subentPtr(AcDbFullSubentPath(idOf("41"), AcDb::kEdgeSubentType, index));
    ASSERT_NE(wire, nullptr);
    EXPECT_TRUE(wire->isNewObject());
    // The wire takes the solid's layer, color and linetype, found here by the handles 21 and 22
    // that the drawing gives those records. Visibility is the exception and is not copied.
    EXPECT_EQ(wire->layerId(), idOf("21"));
    EXPECT_EQ(wire->colorIndex(), 3);
    EXPECT_EQ(wire->linetypeId(), idOf("22"));
    EXPECT_EQ(wire->visibility(), AcDb::kVisible);  // the owner is invisible
    if (index == 1) {
      AcDbLine* line = AcDbLine::cast(wire);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->startPoint(), AcGePoint3d(0, 0, 0));
      EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 0, 0));
    } else if (index == 2) {
      AcDbArc* arc = AcDbArc::cast(wire);
      ASSERT_NE(arc, nullptr);
      EXPECT_EQ(arc->center(), AcGePoint3d(1, 2, 3));
      // Exact comparison of doubles works here because 2, 0.5 and 1.5 have exact binary forms, as
      // long as the edge's numbers are passed on unchanged.
      EXPECT_EQ(arc->radius(), 2);
      EXPECT_EQ(arc->startAngle(), 0.5);
      EXPECT_EQ(arc->endAngle(), 2);
      EXPECT_EQ(arc->normal(), AcGeVector3d(0, 0, -1));
    } else {
      AcDbCircle* circle = AcDbCircle::cast(wire);
      ASSERT_NE(circle, nullptr);
      EXPECT_EQ(circle->center(), AcGePoint3d(5, 5, 5));
      EXPECT_EQ(circle->radius(), 1.5);
      EXPECT_EQ(circle->normal(), AcGeVector3d(1, 0, 0));
    }
    // A wire is the caller's to change before it enters the drawing.
    EXPECT_EQ(wire->setColorIndex(7), Acad::eOk);
    delete wire;
  }
  // close() is not const, so the pointer that was kept const for subentPtr has to be cast back.
  const_cast<AcDbEntity*>(solid)->close();
  EXPECT_EQ(taken(), std::vector<std::string>{});
}

TEST_F(SolidTest, APathThroughABlockReferenceReachesTheInnermostSolid) {
  load(kDrawing);
  // The ids run from the outside in: first the block reference, then the solid inside its block.
  // subentPtr is called on the last one.
  AcDbObjectIdArray ids;
  ids.append(idOf("45"));
  ids.append(idOf("46"));
  AcDbFullSubentPath path(ids, AcDbSubentId(AcDb::kEdgeSubentType, 2));
  AcDbEntity* solid = openEntity(idOf("46"));
  AcDbEntity* wire = solid->subentPtr(path);
  solid->close();
  ASSERT_NE(wire, nullptr);
  AcDbLine* line = AcDbLine::cast(wire);
  ASSERT_NE(line, nullptr);
  // The reference stands at [10, 0, 0]. Applying its placement would give (10, 3, 0), so this
  // result shows that the wire is left for the caller to place.
  EXPECT_EQ(line->endPoint(), AcGePoint3d(0, 3, 0)) << "in the solid's own coordinates";
  delete wire;
}

TEST_F(SolidTest, PathsAreEqualWhenTheirIdsAndSubentityAgree) {
  load(kDrawing);
  AcDbFullSubentPath empty;
  EXPECT_TRUE(empty.objectIds().isEmpty());
  EXPECT_EQ(empty.objectIds().physicalLength(), 0) << "no storage until an id comes";
  EXPECT_EQ(empty.objectIds().growLength(), 8);
  EXPECT_EQ(empty.subentId(), AcDbSubentId());

  AcDbFullSubentPath edge(id("41"), AcDb::kEdgeSubentType, 2);
  AcDbObjectIdArray ids;
  ids.append(id("41"));
  // The three ways to build a path, from an id with type and index, from an id list, and from an
  // id with a subentity id, must give equal paths.
  EXPECT_EQ(edge, AcDbFullSubentPath(ids, AcDbSubentId(AcDb::kEdgeSubentType, 2)));
  EXPECT_EQ(edge, AcDbFullSubentPath(id("41"), AcDbSubentId(AcDb::kEdgeSubentType, 2)));
  EXPECT_NE(edge, AcDbFullSubentPath(id("41"), AcDb::kEdgeSubentType, 3));
  EXPECT_NE(edge, AcDbFullSubentPath(id("41"), AcDb::kFaceSubentType, 2));
  EXPECT_NE(edge, AcDbFullSubentPath(id("42"), AcDb::kEdgeSubentType, 2));
  // This path ends in the same solid and names the same edge, but its id list is longer, so it is
  // a different path.
  AcDbObjectIdArray nested;
  nested.append(id("45"));
  nested.append(id("41"));
  EXPECT_NE(edge, AcDbFullSubentPath(nested, AcDbSubentId(AcDb::kEdgeSubentType, 2)));
  // The empty path holds no ids, while this one holds a single null id. The subentity parts agree,
  // so the difference comes from the lists alone.
  EXPECT_NE(empty, AcDbFullSubentPath(AcDbObjectId::kNull, AcDb::kNullSubentType, 0))
      << "a null id is still an id";
}

// The path is a function rather than a value because the table is built before any test has loaded
// a drawing, when the handles have no ids yet. The test calls it after load().
struct BadPath {
  const char* name;
  std::function<AcDbFullSubentPath(SolidTest*)> path;
};

class SubentPtrBadPath : public SolidTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(SubentPtrBadPath, GivesNoEntity) {
  load(kDrawing);
  AcDbEntity* solid = openEntity(idOf("41"));
  // Solid 41 is open and has three good edges, so a null here comes from the path and not from the
  // solid.
  EXPECT_EQ(solid->subentPtr(GetParam().path(this)), nullptr);
  solid->close();
}

AcDbObjectId byHandle(SolidTest* t, const char* h) { return t->id(h); }

// The index must reach the path at its full width. In the row IndexBeyond32Bits it is (1LL << 32)
// + 1 = 4294967297, whose low 32 bits are 1; cut to 32 bits it would name the first edge and give
// a wire.
AcDbFullSubentPath edgePath(SolidTest* t, const char* h, Adesk::GsMarker index) {
  return AcDbFullSubentPath(byHandle(t, h), AcDb::kEdgeSubentType, index);
}

// The rows spoil one part of a path at a time: the ids, the kind of subentity or the index. With
// three edges, 0, -1 and 4 lie just outside the range or below it. AnotherEntity names an edge
// that does exist, on body 42, but asks solid 41 for it.
INSTANTIATE_TEST_SUITE_P(
    Table, SubentPtrBadPath,
    ::testing::Values(
        BadPath{"Empty", [](SolidTest*) { return AcDbFullSubentPath(); }},
        BadPath{"EmptyIdsWithAnEdge",
                [](SolidTest*) {
                  // The subentity names a valid edge, but with no id in the list there is nothing
                  // that it belongs to.
                  return AcDbFullSubentPath(AcDbObjectIdArray(),
                                            AcDbSubentId(AcDb::kEdgeSubentType, 1));
                }},
        BadPath{"WholeEntity",
                [](SolidTest* t) {
                  return AcDbFullSubentPath(byHandle(t, "41"), AcDb::kNullSubentType, 0);
                }},
        BadPath{"Face",
                [](SolidTest* t) {
                  return AcDbFullSubentPath(byHandle(t, "41"), AcDb::kFaceSubentType, 1);
                }},
        BadPath{"Vertex",
                [](SolidTest* t) {
                  return AcDbFullSubentPath(byHandle(t, "41"), AcDb::kVertexSubentType, 1);
                }},
        BadPath{"IndexZero", [](SolidTest* t) { return edgePath(t, "41", 0); }},
        BadPath{"IndexNegative", [](SolidTest* t) { return edgePath(t, "41", -1); }},
        BadPath{"IndexPastTheLast", [](SolidTest* t) { return edgePath(t, "41", 4); }},
        BadPath{"IndexBeyond32Bits",
                [](SolidTest* t) { return edgePath(t, "41", (1LL << 32) + 1); }},
        BadPath{"AnotherEntity", [](SolidTest* t) { return edgePath(t, "42", 1); }},
        BadPath{"NullId",
                [](SolidTest*) {
                  return AcDbFullSubentPath(AcDbObjectId::kNull, AcDb::kEdgeSubentType, 1);
                }},
        BadPath{"OwnerNotLast",
                [](SolidTest* t) {
                  // Both ids are valid and 41 is among them, but 42 stands last. The entity asked
                  // must be the last id, not merely one of them.
                  AcDbObjectIdArray ids;
                  ids.append(byHandle(t, "41"));
                  ids.append(byHandle(t, "42"));
                  return AcDbFullSubentPath(ids, AcDbSubentId(AcDb::kEdgeSubentType, 1));
                }}),
    [](const ::testing::TestParamInfo<BadPath>& info) { return std::string(info.param.name); });

TEST_F(SolidTest, ASolidNotInADatabaseGivesNoWire) {
  load(kDrawing);
  hjson::Value entry = parsed(R"({ "type": "solid3d", "edges": [
      { "type": "line", "start": [0, 0, 0], "end": [1, 0, 0] } ] })");
  hjson::NodeTree nodes;
  // makeEntity works on a node tree, so the parsed value is turned into one first. The solid it
  // makes is never appended to a block and so stays outside the database.
  hjson::NodeTree::fromValue(entry, &nodes);
  std::string error;
  AcDbEntity* loose = hostdb::makeEntity(db, nodes.root(), &error);
  ASSERT_NE(loose, nullptr) << error;
  EXPECT_EQ(hostdb::solidEdgeCount(loose), 1);
  // A solid outside the database has a null id, so this path does match the solid's own id, and
  // edge 1 exists. The wire is refused all the same.
  EXPECT_EQ(loose->subentPtr(AcDbFullSubentPath(AcDbObjectId::kNull, AcDb::kEdgeSubentType, 1)),
            nullptr);
  delete loose;
}

// gtest's ASSERT returns only from this helper, so after a bad fault text the calling test records
// the failure and carries on.
void arm(const char* text) {
  std::string error;
  ASSERT_TRUE(hostfault::add(text, &error)) << error;
}

TEST_F(SolidTest, SubentPtrFaultGivesNoEntityForItsTargetOnly) {
  load(kDrawing);
  // The expected results follow the order of the calls: 41, 42, 41. A handle limits the fault to
  // that entity; without one it strikes all three calls. With #2 only the second call fails, and
  // that is the one on 42. A number such as 5 gives null just as "null" does, since subentPtr
  // returns no status, and 0 means no failure.
  struct Case {
    const char* fault;
    bool solid41, body42, second41;  // a wire for 41, for 42, for 41 again
  } cases[] = {
      {"subentPtr:41=null", false, true, false},
      {"subentPtr=null", false, false, false},
      {"subentPtr:41=5", false, true, false},
      {"subentPtr#2=null", true, false, true},
      {"subentPtr:41=0", true, true, true},
  };
  AcDbEntity* solid = openEntity(idOf("41"));
  AcDbEntity* body = openEntity(idOf("42"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Clears the last row's fault before arming the next, or the two would act together. It also
    // lets #2 mean the second call of this row, though earlier rows have already made calls.
    hostfault::clear();
    arm(c.fault);
    bool made[3];
    const AcDbEntity* from[3] = {solid, body, solid};
    const char* handle[3] = {"41", "42", "41"};
    for (int i = 0; i < 3; ++i) {
      AcDbEntity* wire = from[i]->subentPtr(edgePath(this, handle[i], 1));
      made[i] = wire != nullptr;
      // Deleting null does nothing, so refused calls need no branch.
      delete wire;
    }
    EXPECT_EQ(made[0], c.solid41);
    EXPECT_EQ(made[1], c.body42);
    EXPECT_EQ(made[2], c.second41);
  }
  solid->close();
  body->close();
}

// The wire of a solid inside a block, added to model space, is saved with the
// drawing like any other entity.
TEST_F(SolidTest, AWireOfANestedSolidIsSavedInModelSpace) {
  // Goes the way a command would: from the reference to its block, through the iterator to the
  // solid inside, and then to a wire added to model space.
  load(kDrawing);
  AcDbBlockReference* ref = AcDbBlockReference::cast(openEntity(idOf("45")));
  ASSERT_NE(ref, nullptr);
  AcDbBlockTableRecord* part = nullptr;
  ASSERT_EQ(acdbOpenObject(part, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ASSERT_EQ(part->newIterator(it), Acad::eOk);
  AcDbEntity* solid = nullptr;
  ASSERT_EQ(it->getEntity(solid, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray ids;
  // The reference and the solid supply their own ids, so the path fits whatever the iterator
  // found. Here that is solid 46, the only entity in PART.
  ids.append(ref->objectId());
  ids.append(solid->objectId());
  AcDbEntity* wire = solid->subentPtr(AcDbFullSubentPath(ids, AcDbSubentId(AcDb::kEdgeSubentType, 2)));
  solid->close();
  // The iterator belongs to the caller and is deleted before the command could end, while the
  // solid, the block and the reference are each closed.
  delete it;
  part->close();
  ref->close();
  ASSERT_NE(wire, nullptr);

  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(table->getAt("*Model_Space", model, AcDb::kForWrite), Acad::eOk);
  table->close();
  AcDbObjectId wireId;
  EXPECT_EQ(model->appendAcDbEntity(wireId, wire), Acad::eOk);
  model->close();
  // Once appended, the wire belongs to the database and is still open, so it is closed here and
  // not deleted.
  wire->close();

  hjson::Value saved = parsed(save());
  // Points into saved, which therefore has to live until the last check.
  const hjson::Value* modelSpace = nullptr;
  for (const hjson::Value& block : saved.find("blocks")->items())
    if (block.find("name")->asString() == "*Model_Space") modelSpace = &block;
  ASSERT_NE(modelSpace, nullptr);
  // An appended entity goes to the end of its block, so the wire is the last entry.
  const hjson::Value& last = modelSpace->find("entities")->items().back();
  EXPECT_EQ(last.find("type")->asString(), "line");
  // hjson::write puts a space after each comma and ends with a line break, so the expected texts
  // need both.
  EXPECT_EQ(hjson::write(*last.find("start")), "[0, 0, 0]\n");
  EXPECT_EQ(hjson::write(*last.find("end")), "[0, 3, 0]\n");
  EXPECT_EQ(last.find("layer")->asString(), "WALLS");
  EXPECT_EQ(last.find("color")->asNumber(), 1);
  EXPECT_EQ(last.find("handle")->asString(), hostdb::handleText(wireId.handle()));
}

TEST_F(SolidTest, TransformMovesEveryEdgeOrNone) {
  load(kDrawing);
  AcDbEntity* solid = openEntity(idOf("41"), AcDb::kForWrite);
  std::string before = save();
  // A non-uniform scale cannot take the arc and circle: the line stays put too.
  AcGeMatrix3d stretch;
  stretch.setToScaling(AcGeScale3d(2, 1, 1));
  // The line is the first edge and could take the stretch by itself: its end would go from [4, 0,
  // 0] to [8, 0, 0]. The unchanged save shows that nothing moves when a later edge refuses.
  EXPECT_EQ(solid->transformBy(stretch), Acad::eCannotScaleNonUniformly);
  EXPECT_EQ(save(), before);
  EXPECT_EQ(solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 10))), Acad::eOk);
  solid->close();
  hjson::Value edges = *savedEntity(save(), "41").find("edges");
  EXPECT_EQ(hjson::write(*edges.items()[0].find("end")), "[4, 0, 10]\n");
  EXPECT_EQ(hjson::write(*edges.items()[1].find("center")), "[1, 2, 13]\n");
  EXPECT_EQ(hjson::write(*edges.items()[2].find("center")), "[5, 5, 15]\n");

  // Lines alone take any finite transform.
  AcDbEntity* body = openEntity(idOf("42"), AcDb::kForWrite);
  // The scale doubles x only, so the body's end point goes from [2, 2, 2] to [4, 2, 2].
  EXPECT_EQ(body->transformBy(stretch), Acad::eOk);
  body->close();
  EXPECT_EQ(hjson::write(*savedEntity(save(), "42").find("edges")->items()[0].find("end")),
            "[4, 2, 2]\n");
}

TEST_F(SolidTest, TransformFaultNamesTheHandleOrTheType) {
  load(kDrawing);
  AcGeMatrix3d up = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 1));
  std::string before = save();
  // The first fault picks the solid by its handle, the second by its type name in the file. Either
  // must make the transform return the given number as its status and leave every edge in place.
  for (const char* fault : {"transformBy:41=5", "transformBy:solid3d=5"}) {
    SCOPED_TRACE(fault);
    hostfault::clear();
    arm(fault);
    AcDbEntity* solid = openEntity(idOf("41"), AcDb::kForWrite);
    EXPECT_EQ(solid->transformBy(up), 5);
    solid->close();
    EXPECT_EQ(save(), before);
  }
  // Neither names the body; its own edges, lines, are not reached through theirs.
  AcDbEntity* body = openEntity(idOf("42"), AcDb::kForWrite);
  EXPECT_EQ(body->transformBy(up), Acad::eOk);
  body->close();
  hostfault::clear();
  // The body's only edge is a line, so this fault would strike if moving an edge counted as a
  // transform of a line entity. It must apply to entities in the drawing, not to the curves a body
  // holds.
  arm("transformBy:line=5");
  body = openEntity(idOf("42"), AcDb::kForWrite);
  EXPECT_EQ(body->transformBy(up), Acad::eOk) << "the host's own curves carry no fault";
  body->close();
}

TEST_F(SolidTest, TransformOfASolidOpenForReadIsAViolation) {
  load(kDrawing);
  // Region 43 has no edges, so there is nothing to move. The violation must come from the call
  // itself, whether or not it would change anything.
  AcDbEntity* solid = openEntity(idOf("43"));
  solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 0, 0)));
  solid->close();
  std::vector<std::string> violations = taken();
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("transformBy"), std::string::npos) << violations[0];
}

}  // namespace
