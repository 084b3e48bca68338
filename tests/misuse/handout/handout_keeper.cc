// A module class that keeps the text readString hands it, and the mistakes made
// with that text: freed and still written at the save, freed twice, given back
// with delete[], or never freed.
#include <cstdlib>
#include <cstring>

#include "dbfiler.h"
#include "handout_common.h"

namespace handout {
namespace {

const char* const kEntry = "MU_KEEPER";

class MuKeeper : public AcDbObject {
 public:
  static AcRxClass* gDesc;
  static bool gLeaks;  // when set, a keeper forgets to free its text
  static AcRxObject* make() { return new MuKeeper; }
  ~MuKeeper() override {
    if (!gLeaks) free(mText);
  }
  AcRxClass* isA() const override { return gDesc; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override {
    assertWriteEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgInFields(filer);
    if (es != Acad::eOk) return es;
    free(mText);
    mText = nullptr;
    filer->readString(&mText);
    return filer->filerStatus();
  }
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeString(mText ? mText : "");
    return filer->filerStatus();
  }
  void setText(const char* text) {
    assertWriteEnabled();
    free(mText);
    mText = strdup(text);
  }
  char*& text() { return mText; }

 private:
  char* mText = nullptr;
};

AcRxClass* MuKeeper::gDesc = nullptr;
bool MuKeeper::gLeaks = false;

// The keeper under the drawing's named objects, open for write, or null.
MuKeeper* openKeeper() {
  AcDbDictionary* dict = nullptr;
  if (drawing()->getNamedObjectsDictionary(dict, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = dict->getAt(kEntry, id);
  dict->close();
  AcDbObject* object = nullptr;
  if (es != Acad::eOk || acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return nullptr;
  if (object->isA() != MuKeeper::gDesc) {
    object->close();
    return nullptr;
  }
  return static_cast<MuKeeper*>(object);
}

void makeCommand() {
  AcDbDictionary* dict = nullptr;
  if (drawing()->getNamedObjectsDictionary(dict, AcDb::kForWrite) != Acad::eOk) return;
  MuKeeper* keeper = new MuKeeper;
  keeper->setText("kept text");
  AcDbObjectId id;
  if (dict->setAt(kEntry, keeper, id) == Acad::eOk)
    keeper->close();
  else
    delete keeper;
  dict->close();
}

// Frees the text and keeps the pointer: the save would write freed bytes.
void freeKeptCommand() {
  MuKeeper* keeper = openKeeper();
  if (!keeper) return;
  free(keeper->text());
  keeper->close();
}

void freeKeptTwiceCommand() {
  MuKeeper* keeper = openKeeper();
  if (!keeper) return;
  free(keeper->text());
  free(keeper->text());
  keeper->text() = nullptr;
  keeper->close();
}

void deleteKeptCommand() {
  MuKeeper* keeper = openKeeper();
  if (!keeper) return;
  delete[] keeper->text();
  keeper->text() = nullptr;
  keeper->close();
}

void leakKeptCommand() { MuKeeper::gLeaks = true; }

}  // namespace

void addKeeperClass() {
  MuKeeper::gDesc = newAcRxClass("MuKeeper", "AcDbObject", 23, 6, 0, &MuKeeper::make, "MUKEEPER",
                                 "MISUSE");
  acrxBuildClassHierarchy();
}

void removeKeeperClass() {
  if (MuKeeper::gDesc) deleteAcRxClass(MuKeeper::gDesc);
  MuKeeper::gDesc = nullptr;
}

void addKeeperCommands(AcEdCommandStack* stack) {
  add(stack, "MUKEEPMAKE", makeCommand);
  add(stack, "MUKEEPFREE", freeKeptCommand);
  add(stack, "MUKEEPFREETWICE", freeKeptTwiceCommand);
  add(stack, "MUKEEPDELETE", deleteKeptCommand);
  add(stack, "MUKEEPLEAK", leakKeptCommand);
}

}  // namespace handout
