// Walking the edges of a representation: every edge once, in traversal order,
// each named so that its owner's subentPtr copies it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brep_test_support.h"
#include "dbents.h"

namespace {

using brtest::BrepTest;

// The class of each curve the owner makes for the walked edges, and their paths.
struct Walk {
  std::vector<std::string> curves;
  std::vector<AcDbFullSubentPath> paths;
};

Walk walk(AcBrBrepEdgeTraverser& traverser, AcDbObjectId owner) {
  Walk w;
  AcDbEntity* source = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(source, owner, AcDb::kForRead), Acad::eOk);
  AcBrEdge edge;
  for (int guard = 0; !traverser.done() && guard < 100; ++guard) {
    EXPECT_EQ(traverser.getEdge(edge), AcBr::eOk);
    AcDbFullSubentPath p;
    EXPECT_EQ(edge.getSubentPath(p), AcBr::eOk);
    w.paths.push_back(p);
    AcDbEntity* curve = source ? source->subentPtr(p) : nullptr;
    w.curves.push_back(curve ? curve->isA()->name() : "none");
    delete curve;
    EXPECT_EQ(traverser.next(), AcBr::eOk);
  }
  if (source) {
    EXPECT_EQ(source->close(), Acad::eOk);
  }
  return w;
}

TEST_F(BrepTest, EveryEdgeOfEachOwnerKindInOrder) {
  struct Owner {
    std::vector<const char*> handles;
    std::vector<std::string> curves;
  };
  const Owner owners[] = {
      {{"A1"}, {"AcDbLine", "AcDbArc", "AcDbCircle"}},
      {{"A2"}, {"AcDbLine"}},
      {{"A3"}, {}},
      {{"A6", "B1"}, {"AcDbLine", "AcDbLine"}},
  };
  for (const Owner& o : owners) {
    SCOPED_TRACE(o.handles.back());
    AcDbObjectIdArray ids;
    for (const char* h : o.handles) ids.append(idOf(h));
    AcBrBrep brep;
    ASSERT_EQ(brep.setSubentPath(AcDbFullSubentPath(ids, AcDbSubentId())), AcBr::eOk);
    AcBrBrepEdgeTraverser traverser;
    ASSERT_EQ(traverser.setBrep(brep), AcBr::eOk);
    Walk w = walk(traverser, ids.last());
    EXPECT_EQ(w.curves, o.curves);
    ASSERT_EQ(w.paths.size(), o.curves.size());
    for (size_t i = 0; i < w.paths.size(); ++i)
      EXPECT_EQ(w.paths[i],
                AcDbFullSubentPath(ids, AcDbSubentId(AcDb::kEdgeSubentType, Adesk::GsMarker(i + 1))));
  }
}

TEST_F(BrepTest, PastTheLastEdgeNothingMoves) {
  AcBrBrepEdgeTraverser traverser;
  ASSERT_EQ(traverser.setBrep(brepOf({"A2"})), AcBr::eOk);
  AcBrEdge edge;
  ASSERT_EQ(traverser.getEdge(edge), AcBr::eOk);
  EXPECT_EQ(traverser.next(), AcBr::eOk);
  EXPECT_TRUE(traverser.done());
  EXPECT_EQ(traverser.next(), AcBr::eTraversalDone);
  EXPECT_EQ(traverser.getEdge(edge), AcBr::eTraversalDone);
  EXPECT_EQ(pathOf(edge), path({"A2"}, AcDb::kEdgeSubentType, 1)) << "the edge is left alone";
}

TEST_F(BrepTest, ATraverserWithoutRepresentationIsDone) {
  AcBrBrepEdgeTraverser traverser;
  EXPECT_TRUE(traverser.done());
  EXPECT_EQ(traverser.next(), AcBr::eUninitialisedObject);
  AcBrEdge edge;
  EXPECT_EQ(traverser.getEdge(edge), AcBr::eUninitialisedObject);
  EXPECT_TRUE(edge.isNull());
  AcBrBrep none;
  EXPECT_EQ(traverser.setBrep(none), AcBr::eUninitialisedObject);
  EXPECT_TRUE(traverser.done());
}

// The owner is looked at again when a walk starts: a solid erased or handed a
// representation that names another kind is refused, and the walk under way stays.
TEST_F(BrepTest, AStartRefusedKeepsTheWalkUnderWay) {
  AcBrBrepEdgeTraverser traverser;
  ASSERT_EQ(traverser.setBrep(brepOf({"A1"})), AcBr::eOk);
  ASSERT_EQ(traverser.next(), AcBr::eOk);

  AcBrBrep gone = brepOf({"A2"});
  AcDbEntity* body = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(body, idOf("A2"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(body->erase(), Acad::eOk);
  ASSERT_EQ(body->close(), Acad::eOk);
  EXPECT_EQ(traverser.setBrep(gone), AcBr::eWasErased);

  AcBrEdge edge;
  ASSERT_EQ(traverser.getEdge(edge), AcBr::eOk);
  EXPECT_EQ(pathOf(edge), path({"A1"}, AcDb::kEdgeSubentType, 2));
}

TEST_F(BrepTest, StartingAgainBeginsAtTheFirstEdge) {
  AcBrBrepEdgeTraverser traverser;
  AcBrBrep brep = brepOf({"A1"});
  ASSERT_EQ(traverser.setBrep(brep), AcBr::eOk);
  while (!traverser.done()) traverser.next();
  ASSERT_EQ(traverser.setBrep(brep), AcBr::eOk);
  EXPECT_EQ(walk(traverser, idOf("A1")).paths.size(), 3u);
}

// The module reuses one edge and one path for every edge it copies: each fill
// names exactly the current edge, however long the path before it was.
TEST_F(BrepTest, OneEdgeServesWalksOfDifferentDepths) {
  AcBrEdge edge;
  AcBrBrepEdgeTraverser nested, top;
  ASSERT_EQ(nested.setBrep(brepOf({"A6", "B1"})), AcBr::eOk);
  ASSERT_EQ(top.setBrep(brepOf({"A2"})), AcBr::eOk);
  ASSERT_EQ(nested.getEdge(edge), AcBr::eOk);
  ASSERT_EQ(top.getEdge(edge), AcBr::eOk);
  EXPECT_EQ(pathOf(edge), path({"A2"}, AcDb::kEdgeSubentType, 1));
  ASSERT_EQ(nested.next(), AcBr::eOk);
  ASSERT_EQ(nested.getEdge(edge), AcBr::eOk);
  EXPECT_EQ(pathOf(edge), path({"A6", "B1"}, AcDb::kEdgeSubentType, 2));
  AcBrBrep brep;
  ASSERT_EQ(edge.getBrep(brep), AcBr::eOk);
  EXPECT_EQ(pathOf(brep), path({"A6", "B1"}));
}

}  // namespace
