// Shared set-up of the boundary representation tests: a drawing with edge owners
// of each kind, entities that own no edges, and helpers to name paths in it.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "brbetrav.h"
#include "unit/acdb15/db_test_support.h"

// Paths print as their handles and subentity, for failure messages.
inline void PrintTo(const AcDbFullSubentPath& p, std::ostream* os) {
  for (int i = 0; i < p.objectIds().length(); ++i) {
    char buffer[17] = "null";
    if (!p.objectIds()[i].isNull()) p.objectIds()[i].handle().getIntoAsciiBuffer(buffer, sizeof buffer);
    *os << (i ? "/" : "") << buffer;
  }
  *os << " (" << static_cast<int>(p.subentId().type()) << ", " << p.subentId().index() << ")";
}

namespace brtest {

// A1: solid with a line, an arc and a circle; A2: body with one line; A3: region
// without edges; A4: a line; A5: an erased solid; A6: a reference to block B,
// whose solid B1 has two lines; C1: an object that is no entity.
const char* const kDrawing = R"({
  "layers": [ { "name": "EDGES", "handle": "20" } ],
  "blocks": [
    { "name": "*Model_Space", "entities": [
      { "type": "solid3d", "handle": "A1", "layer": "EDGES", "edges": [
        { "type": "line", "start": [0, 0, 0], "end": [1, 0, 0] },
        { "type": "arc", "center": [0, 0, 0], "radius": 1, "startAngle": 0, "endAngle": 1.5 },
        { "type": "circle", "center": [0, 0, 2], "radius": 0.5 } ] },
      { "type": "body", "handle": "A2", "edges": [
        { "type": "line", "start": [0, 0, 0], "end": [0, 1, 0] } ] },
      { "type": "region", "handle": "A3", "edges": [] },
      { "type": "line", "handle": "A4", "start": [0, 0, 0], "end": [0, 0, 1] },
      { "type": "solid3d", "handle": "A5", "erased": true, "edges": [
        { "type": "line", "start": [0, 0, 0], "end": [2, 0, 0] } ] },
      { "type": "blockReference", "handle": "A6", "block": "B", "position": [5, 0, 0] } ] },
    { "name": "*Paper_Space" },
    { "name": "B", "entities": [
      { "type": "solid3d", "handle": "B1", "edges": [
        { "type": "line", "start": [0, 0, 0], "end": [3, 0, 0] },
        { "type": "line", "start": [3, 0, 0], "end": [3, 3, 0] } ] } ] } ],
  "namedObjects": { "entries": { "K": { "type": "xrecord", "handle": "C1" } } }
})";

class BrepTest : public dbtest::StrictTest {
 protected:
  void SetUp() override {
    dbtest::StrictTest::SetUp();
    load(kDrawing);
  }
  // The path of the handles given, outermost first ("0": the null id).
  AcDbFullSubentPath path(std::initializer_list<const char*> handles,
                          AcDb::SubentType type = AcDb::kNullSubentType,
                          Adesk::GsMarker index = 0) {
    AcDbObjectIdArray ids;
    for (const char* h : handles) ids.append(std::string(h) == "0" ? AcDbObjectId::kNull : idOf(h));
    return AcDbFullSubentPath(ids, AcDbSubentId(type, index));
  }
  AcDbFullSubentPath pathOf(const AcBrEntity& e) {
    AcDbFullSubentPath p;
    EXPECT_EQ(e.getSubentPath(p), AcBr::eOk);
    return p;
  }
  // A representation of the whole entity behind the path.
  AcBrBrep brepOf(std::initializer_list<const char*> handles) {
    AcBrBrep brep;
    EXPECT_EQ(brep.setSubentPath(path(handles)), AcBr::eOk);
    return brep;
  }
};

}  // namespace brtest
