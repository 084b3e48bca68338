// An object's data as its class files it to a filer other than the drawing
// file's: the items in order on a byte tape, each behind a tag that says its
// kind, so that filing the tape back in (the same class's dwgInFields) makes the
// same object. Generic over every class, and a fraction of the size of the entry
// it was read from. Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "acdb15/text_buffer.h"
#include "dbfiler.h"

namespace hostdb {

class TapeFiler : public AcDbDwgFiler {
 public:
  // Writes: appends to *out; with idPlaces, also where the bytes of each id that is
  // not null begin on it.
  explicit TapeFiler(TextBuffer* out, std::vector<uint32_t>* idPlaces = nullptr)
      : mOut(out), mIdPlaces(idPlaces) {}
  // Reads from [data, data + size).
  TapeFiler(const char* data, size_t size) : mAt(data), mEnd(data + size) {}

  Acad::ErrorStatus filerStatus() const override { return mStatus; }
  AcDb::FilerType filerType() const override { return AcDb::kCopyFiler; }
  void setFilerStatus(Acad::ErrorStatus status) override { mStatus = status; }
  void resetFilerStatus() override { mStatus = Acad::eOk; }

  Acad::ErrorStatus readBool(bool* value) override;
  Acad::ErrorStatus readInt16(Adesk::Int16* value) override;
  Acad::ErrorStatus readInt32(Adesk::Int32* value) override;
  Acad::ErrorStatus readDouble(double* value) override;
  Acad::ErrorStatus readString(char** value) override;
  Acad::ErrorStatus readPoint3d(AcGePoint3d* value) override;
  Acad::ErrorStatus readHardOwnershipId(AcDbObjectId* id) override;
  Acad::ErrorStatus readSoftPointerId(AcDbObjectId* id) override;

  Acad::ErrorStatus writeBool(bool value) override;
  Acad::ErrorStatus writeInt16(Adesk::Int16 value) override;
  Acad::ErrorStatus writeInt32(Adesk::Int32 value) override;
  Acad::ErrorStatus writeDouble(double value) override;
  Acad::ErrorStatus writeString(const char* value) override;
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& value) override;
  Acad::ErrorStatus writeHardOwnershipId(const AcDbObjectId& id) override;
  Acad::ErrorStatus writeSoftPointerId(const AcDbObjectId& id) override;

  // Reading: where the next item begins.
  const char* position() const { return mAt; }

 private:
  // Takes the next item's tag when it is the one expected (or, for ids, the
  // null id's); false with the status set otherwise.
  bool take(char tag);
  bool takeBytes(void* to, size_t n);
  Acad::ErrorStatus readId(AcDbObjectId* id);
  Acad::ErrorStatus writeId(const AcDbObjectId& id);
  void put(char tag, const void* bytes, size_t n) {
    if (!mOut) return;
    char* to = mOut->extend(1 + n);
    to[0] = tag;
    if (n) std::memcpy(to + 1, bytes, n);
  }

  TextBuffer* mOut = nullptr;
  std::vector<uint32_t>* mIdPlaces = nullptr;
  const char* mAt = nullptr;
  const char* mEnd = nullptr;
  Acad::ErrorStatus mStatus = Acad::eOk;
};

}  // namespace hostdb
