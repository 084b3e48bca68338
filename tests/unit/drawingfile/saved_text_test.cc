// The saved text of a drawing that holds every kind of entry the file knows is
// exactly the text kept beside it, and reads back to the same text.
// DRAWINGFILE_UPDATE=1 writes the kept text anew (read it before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dbmain.h"
#include "rxregsvc.h"
#include "unit/acdb15/db_test_support.h"

namespace {

const std::string kFolder = std::string(HOST_SOURCE_DIR) + "/tests/unit/drawingfile/every_kind/";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A module's class that files one item of every kind the filer takes. Its first
// item says which: 0 only plain items (they are written on one line), 1 also a
// point and an owned id (one item a line).
class WriterProbe : public AcDbObject {
 public:
  static AcRxClass* gClass;
  static AcRxObject* make() { return new WriterProbe; }
  AcRxClass* isA() const override { return gClass; }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeInt16(mMode);
    filer->writeBool(mYes);
    filer->writeBool(mNo);
    filer->writeInt16(mShort);
    filer->writeInt32(mLong);
    filer->writeDouble(mReal);
    filer->writeString(mText.c_str());
    filer->writeString(mEmpty.c_str());
    filer->writeSoftPointerId(mPointer);
    if (mMode == 1) {
      filer->writePoint3d(mPoint);
      filer->writeHardOwnershipId(mOwned);
    }
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    filer->readInt16(&mMode);
    filer->readBool(&mYes);
    filer->readBool(&mNo);
    filer->readInt16(&mShort);
    filer->readInt32(&mLong);
    filer->readDouble(&mReal);
    readText(filer, &mText);
    readText(filer, &mEmpty);
    filer->readSoftPointerId(&mPointer);
    if (mMode == 1) {
      filer->readPoint3d(&mPoint);
      filer->readHardOwnershipId(&mOwned);
    }
    return filer->filerStatus();
  }

 private:
  static void readText(AcDbDwgFiler* filer, std::string* out) {
    char* text = nullptr;
    filer->readString(&text);
    if (text) *out = text;
    std::free(text);
  }
  Adesk::Int16 mMode = 0, mShort = 0;
  bool mYes = false, mNo = false;
  Adesk::Int32 mLong = 0;
  double mReal = 0;
  std::string mText, mEmpty;
  AcDbObjectId mPointer, mOwned;
  AcGePoint3d mPoint;
};
AcRxClass* WriterProbe::gClass = nullptr;

class SavedText : public dbtest::StrictTest {
 protected:
  void SetUp() override {
    dbtest::StrictTest::SetUp();
    WriterProbe::gClass =
        newAcRxClass("WriterProbe", "AcDbObject", 0, &WriterProbe::make, "PROBE", "PROBEAPP");
    acrxBuildClassHierarchy();
  }
  void TearDown() override {
    dbtest::StrictTest::TearDown();  // the drawing goes while its class is there
    deleteAcRxClass(WriterProbe::gClass);
    WriterProbe::gClass = nullptr;
  }
};

TEST_F(SavedText, EveryKindOfEntrySavesToTheKeptText) {
  ASSERT_NE(load(contents(kFolder + "drawing.json")), nullptr);
  std::string saved = save();
  if (std::getenv("DRAWINGFILE_UPDATE")) std::ofstream(kFolder + "saved.txt", std::ios::binary) << saved;
  EXPECT_EQ(saved, contents(kFolder + "saved.txt"));

  std::string error, again;
  AcDbDatabase* read = hostdb::readDrawingText(saved, "saved.json", &error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_TRUE(hostdb::writeDrawingText(read, &again, &error)) << error;
  delete read;
  EXPECT_EQ(again, saved);
}

}  // namespace
