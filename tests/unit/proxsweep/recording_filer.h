// A drawing filer for tests: keeps every item written, in order, and reads them back.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "dbfiler.h"

// Items form one queue: writes append at the end and reads consume from readPos, so the filer an
// object was written to can be handed straight to its dwgInFields. Reads must ask for the same
// kinds in the order they were written.
class RecordingFiler : public AcDbDwgFiler {
 public:
  struct Item {
    // Not explicit, because the write methods pass braces such as {'b', 1.0} to put.
    Item(char k, double n = 0) : kind(k), number(n) {}
    char kind;  // b i l d s p h o: bool, int16, int32, double, string, point, hard id, soft id
    // A double holds every 16-bit and 32-bit integer exactly, so casting back on reading loses
    // nothing.
    double number = 0;
    std::string text;
    AcGePoint3d point;
    AcDbObjectId id;
    // Fields a kind does not use keep their defaults and so compare equal.
    bool operator==(const Item& o) const {
      return kind == o.kind && number == o.number && text == o.text && id == o.id &&
             point.x == o.point.x && point.y == o.point.y && point.z == o.point.z;
    }
  };

  std::vector<Item> items;
  size_t readPos = 0;
  // A test may set this to make filerStatus report a failure; reads and writes do not consult it
  // and go on working.
  Acad::ErrorStatus status = Acad::eOk;

  Acad::ErrorStatus filerStatus() const override { return status; }
  AcDb::FilerType filerType() const override { return AcDb::kFileFiler; }
  void setFilerStatus(Acad::ErrorStatus s) override { status = s; }
  // Clears the status only; the items and the read position stay.
  void resetFilerStatus() override { status = Acad::eOk; }

  Acad::ErrorStatus readBool(bool* v) override {
    const Item* it = next('b');
    if (it) *v = it->number != 0;
    return result(it);
  }
  Acad::ErrorStatus readInt16(Adesk::Int16* v) override {
    const Item* it = next('i');
    if (it) *v = static_cast<Adesk::Int16>(it->number);
    return result(it);
  }
  Acad::ErrorStatus readInt32(Adesk::Int32* v) override {
    const Item* it = next('l');
    if (it) *v = static_cast<Adesk::Int32>(it->number);
    return result(it);
  }
  Acad::ErrorStatus readDouble(double* v) override {
    const Item* it = next('d');
    if (it) *v = it->number;
    return result(it);
  }
  Acad::ErrorStatus readString(char** v) override {
    const Item* it = next('s');
    // The caller gets its own copy and must give it back with free.
    if (it) *v = strdup(it->text.c_str());
    return result(it);
  }
  Acad::ErrorStatus readPoint3d(AcGePoint3d* v) override {
    const Item* it = next('p');
    if (it) *v = it->point;
    return result(it);
  }
  Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* v) override {
    const Item* it = next('h');
    if (it) *v = it->id;
    return result(it);
  }
  Acad::ErrorStatus readSoftPointerId(AcDbObjectId* v) override {
    const Item* it = next('o');
    if (it) *v = it->id;
    return result(it);
  }

  Acad::ErrorStatus writeBool(bool v) override { return put({'b', v ? 1.0 : 0.0}); }
  Acad::ErrorStatus writeInt16(Adesk::Int16 v) override { return put({'i', double(v)}); }
  Acad::ErrorStatus writeInt32(Adesk::Int32 v) override { return put({'l', double(v)}); }
  Acad::ErrorStatus writeDouble(double v) override { return put({'d', v}); }
  Acad::ErrorStatus writeString(const char* v) override {
    Item it{'s'};
    // Null is stored as empty text, so it reads back as "" and not as null.
    it.text = v ? v : "";
    return put(it);
  }
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& v) override {
    Item it{'p'};
    it.point = v;
    return put(it);
  }
  Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& v) override {
    Item it{'h'};
    it.id = v;
    return put(it);
  }
  Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& v) override {
    Item it{'o'};
    it.id = v;
    return put(it);
  }

 private:
  // A wrong kind or an exhausted list sets the status and leaves readPos alone. With items i, d, a
  // readDouble first fails at 0, and a following readInt16 still succeeds and moves to 1, though
  // the status stays eFilerError. The pointer is good only until the next put, which may move the
  // items.
  const Item* next(char kind) {
    if (readPos >= items.size() || items[readPos].kind != kind) {
      status = Acad::eFilerError;
      return nullptr;
    }
    return &items[readPos++];
  }
  // Judges this read alone; an earlier failure shows only in status.
  Acad::ErrorStatus result(const Item* it) const { return it ? Acad::eOk : Acad::eFilerError; }
  Acad::ErrorStatus put(const Item& it) {
    items.push_back(it);
    return Acad::eOk;
  }
};
