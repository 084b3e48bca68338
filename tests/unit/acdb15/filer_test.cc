// The common data of every object goes through any filer and comes back the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acutads.h"
#include "db_test_support.h"
#include "acdb15/solid_edges.h"
#include "dbents.h"
#include "dbsol3d.h"
#include "dbsubeid.h"

namespace {

using FilerTest = dbtest::StrictTest;

// A filer that keeps the items in order, as text, and gives them back.
class ListFiler : public AcDbDwgFiler {
 public:
  // Each item is "kind:value", such as "i16:4", so a read of another kind than was written fails
  // instead of passing off one value as another.
  std::vector<std::string> items;
  // Reading position, apart from the writes: once dwgOutFields has filled the list, the same filer
  // goes straight to dwgInFields without a rewind.
  size_t next = 0;

  // The status stays eOk and setFilerStatus drops what it is given, so an error found while
  // reading reaches a test only through the result of dwgInFields.
  Acad::ErrorStatus filerStatus() const override { return Acad::eOk; }
  AcDb::FilerType filerType() const override { return AcDb::kCopyFiler; }
  void setFilerStatus(Acad::ErrorStatus) override {}
  void resetFilerStatus() override {}

  Acad::ErrorStatus put(const std::string& kind, const std::string& v) {
    items.push_back(kind + ":" + v);
    return Acad::eOk;
  }
  // The compared prefix includes the colon: for kind "i16", the item "i16:4" gives "4" and moves
  // next on. A wrong kind or the end of the list adds a test failure and leaves next where it was.
  std::string take(const std::string& kind) {
    if (next >= items.size() || items[next].compare(0, kind.size() + 1, kind + ":") != 0) {
      ADD_FAILURE() << "expected a " << kind << " at " << next;
      return "";
    }
    return items[next++].substr(kind.size() + 1);
  }

  Acad::ErrorStatus writeBool(bool v) override { return put("bool", v ? "1" : "0"); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 v) override { return put("i16", std::to_string(v)); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 v) override { return put("i32", std::to_string(v)); }
  // std::to_string keeps six decimals: 1.5 is kept as "1.500000", but 0.1234567 would come back as
  // 0.123457. Reals and coordinates in these drawings must fit in that.
  Acad::ErrorStatus writeDouble(double v) override { return put("real", std::to_string(v)); }
  Acad::ErrorStatus writeString(const char* v) override { return put("str", v); }
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override {
    return put("pt", std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z));
  }
  // Ids are kept as handle numbers. Owned and pointed-to ids share the kind "id", so readId serves
  // both.
  Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) override {
    return put("id", std::to_string(id.handle().value()));
  }
  Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) override {
    return put("id", std::to_string(id.handle().value()));
  }

  Acad::ErrorStatus readBool(bool* v) override { *v = take("bool") == "1"; return Acad::eOk; }
  Acad::ErrorStatus readInt16(Adesk::Int16* v) override {
    *v = static_cast<Adesk::Int16>(std::stoi(take("i16")));
    return Acad::eOk;
  }
  Acad::ErrorStatus readInt32(Adesk::Int32* v) override { *v = std::stoi(take("i32")); return Acad::eOk; }
  Acad::ErrorStatus readDouble(double* v) override { *v = std::stod(take("real")); return Acad::eOk; }
  // The copy comes from strdup; whoever reads the string has to free it.
  Acad::ErrorStatus readString(char** v) override { *v = strdup(take("str").c_str()); return Acad::eOk; }
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override {
    std::string t = take("pt");
    std::sscanf(t.c_str(), "%lf,%lf,%lf", &p->x, &p->y, &p->z);
    return Acad::eOk;
  }
  Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) override { return readId(id); }
  Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) override { return readId(id); }
  // Handle 0 stands for the null id, so the id is set null first and looked up only for another
  // value. The lookup uses the working database and passes false, so it does not make an id for an
  // unknown handle.
  Acad::ErrorStatus readId(AcDbObjectId* id) {
    unsigned long long h = std::stoull(take("id"));
    id->setNull();
    if (h) s_pServices->workingDatabase()->getAcDbObjectId(*id, false, AcDbHandle(h));
    return Acad::eOk;
  }
};

TEST_F(FilerTest, CommonDataGoesOutAndComesBackThroughAnyFiler) {
  load(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "line", "handle": "81", "erased": true, "color": 4, "start": [1, 2, 3],
      "xdata": [[1001, "APP"], [1000, "s"], [1070, 3], [1071, 100000], [1040, 1.5],
                [1010, [4, 5, 6]]],
      "extensionDictionary": { "type": "dictionary", "handle": "82" } },
    { "type": "line", "handle": "83" } ] } ] })");
  AcDbObject* from = nullptr;
  // The last argument lets an erased object be opened; without it the open of 81 would be refused.
  ASSERT_EQ(acdbOpenAcDbObject(from, idOf("81"), AcDb::kForRead, true), Acad::eOk);
  ListFiler filer;
  ASSERT_EQ(from->dwgOutFields(&filer), Acad::eOk);
  from->close();
  EXPECT_EQ(filer.items.front(), "bool:1") << "erased comes first";

  AcDbObject* to = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(to, idOf("83"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(to->dwgInFields(&filer), Acad::eOk);
  // An item left over would mean that the reading side skipped something the writing side put out.
  EXPECT_EQ(filer.next, filer.items.size()) << "everything written was read";
  EXPECT_TRUE(to->isErased());
  EXPECT_EQ(to->extensionDictionary(), idOf("82"));
  EXPECT_EQ(AcDbLine::cast(to)->startPoint(), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(AcDbEntity::cast(to)->colorIndex(), 4);
  to->close();
  // The copy saves with the same extended data.
  std::string text = save();
  size_t first = text.find("\"xdata\"");
  size_t second = text.find("\"xdata\"", first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  // The search for the closing bracket starts at the point, the last value. Started at "xdata", it
  // would stop at the first pair, [1001, "APP"], and compare almost nothing.
  size_t end1 = text.find(']', text.find("[4, 5, 6]", first));
  size_t end2 = text.find(']', text.find("[4, 5, 6]", second));
  EXPECT_EQ(text.substr(first, end1 - first), text.substr(second, end2 - second));
  // Both name the same extension dictionary; it is written once, under its owner,
  // so the file reads back.
  std::string error;
  AcDbDatabase* again = hostdb::readDrawingText(text, "copy.json", &error);
  EXPECT_NE(again, nullptr) << error;
  delete again;
}

// One edge of each kind goes from solid 91 to solid 92, which starts with no edges.
TEST_F(FilerTest, EdgesOfASolidGoThroughAnyFiler) {
  load(R"({ "blocks": [ { "name": "*Model_Space", "entities": [
    { "type": "solid3d", "handle": "91", "edges": [
      { "type": "line", "start": [1, 2, 3], "end": [4, 5, 6] },
      { "type": "arc", "center": [1, 1, 1], "radius": 2, "startAngle": 0.5, "endAngle": 1.5,
        "normal": [0, 1, 0] },
      { "type": "circle", "center": [7, 8, 9], "radius": 3 } ] },
    { "type": "solid3d", "handle": "92" } ] } ] })");
  AcDbObject* from = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(from, idOf("91"), AcDb::kForRead), Acad::eOk);
  ListFiler filer;
  ASSERT_EQ(from->dwgOutFields(&filer), Acad::eOk);
  from->close();
  AcDbObject* to = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(to, idOf("92"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(to->dwgInFields(&filer), Acad::eOk);
  EXPECT_EQ(filer.next, filer.items.size()) << "everything written was read";
  to->close();
  std::string text = save();
  size_t first = text.find("\"edges\"");
  size_t second = text.find("\"edges\"", first + 1);
  ASSERT_NE(second, std::string::npos) << text;
  // Each slice runs from its "edges" key to the first bracket closed after its "circle", so the
  // edges listed before the circle are compared in full.
  EXPECT_EQ(text.substr(first, text.find(']', text.find("\"circle\"", first)) - first),
            text.substr(second, text.find(']', text.find("\"circle\"", second)) - second));

  // A damaged third edge: the two before it are not taken either.
  ListFiler damaged;
  ASSERT_EQ(acdbOpenAcDbObject(from, idOf("91"), AcDb::kForRead), Acad::eOk);
  from->dwgOutFields(&damaged);
  from->close();
  // The circle is the last edge, and its kind is followed by three more items, which puts it
  // fourth from the end. The assertion below stops the test if that layout changes, before some
  // other item gets damaged.
  std::string& circleKind = damaged.items[damaged.items.size() - 4];
  ASSERT_EQ(circleKind, "i16:1");
  circleKind = "i16:9";
  // Solid 92 already holds the same edges as 91. Moved by 100 along z they differ, so edges taken
  // from the damaged list would show in the saved text.
  AcGeMatrix3d away = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 100));
  ASSERT_EQ(acdbOpenAcDbObject(to, idOf("92"), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(AcDbEntity::cast(to)->transformBy(away), Acad::eOk);
  std::string moved = save();
  // The filer's own reads return eOk, so this error comes from the solid refusing kind 9.
  EXPECT_EQ(to->dwgInFields(&damaged), Acad::eFilerError);
  to->close();
  EXPECT_EQ(save(), moved);
}

}  // namespace
