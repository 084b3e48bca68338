/*
 * Records an object's items in a byte buffer, each as a tag and its raw bytes, and reads them back
 * in the same order. Writes go through put; most reads go through take, which demands the expected
 * tag, and takeBytes, which copies the payload and moves on. The first failed read sets mStatus,
 * and later reads return it without advancing until the status is reset. Numbers are copied in
 * memory form and ids as stub pointers, so a tape is of use only within the running process, while
 * those stubs live.
 */
#include "acdb15/entity_tape.h"

#include <new>
#include <cstdlib>
#include <cstring>

#include "dbid.h"
#include "gepnt3d.h"

namespace hostdb {
namespace {

// Tags start at 1. The two booleans and the null id are complete in the tag itself; an Int16 takes
// three bytes, its tag and two more.
enum Tag : char {
  kFalse = 1,
  kTrue,
  kInt16,
  kInt32,
  kDouble,
  kString,  // a 32-bit length, the bytes
  kPoint,
  kNullId,
  kId,
};

}  // namespace

bool TapeFiler::take(char tag) {
  if (mStatus != Acad::eOk) return false;
  if (mAt < mEnd && *mAt == tag) {
    ++mAt;
    return true;
  }
  mStatus = Acad::eFilerError;
  return false;
}

bool TapeFiler::takeBytes(void* to, size_t n) {
  // Compares with the bytes left, so no pointer past the end is ever formed.
  if (static_cast<size_t>(mEnd - mAt) < n) {
    mStatus = Acad::eFilerError;
    return false;
  }
  std::memcpy(to, mAt, n);
  mAt += n;
  return true;
}

Acad::ErrorStatus TapeFiler::readBool(bool* value) {
  // Either of two tags is right here, so take, which fails on a mismatch, cannot be used.
  if (mStatus == Acad::eOk && mAt < mEnd && (*mAt == kFalse || *mAt == kTrue)) {
    *value = *mAt++ == kTrue;
    return Acad::eOk;
  }
  if (mStatus == Acad::eOk) mStatus = Acad::eFilerError;
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readInt16(Adesk::Int16* value) {
  if (take(kInt16)) takeBytes(value, sizeof *value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readInt32(Adesk::Int32* value) {
  if (take(kInt32)) takeBytes(value, sizeof *value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readDouble(double* value) {
  if (take(kDouble)) takeBytes(value, sizeof *value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readString(char** value) {
  uint32_t n = 0;
  if (!take(kString) || !takeBytes(&n, sizeof n)) return mStatus;
  // The length is checked against the bytes left before it is used to allocate.
  if (static_cast<size_t>(mEnd - mAt) < n) return mStatus = Acad::eFilerError;
  // The caller frees it, as the text of every filer's readString.
  char* text = static_cast<char*>(std::malloc(n + 1));
  if (!text) throw std::bad_alloc();
  std::memcpy(text, mAt, n);
  text[n] = '\0';
  mAt += n;
  *value = text;
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readPoint3d(AcGePoint3d* value) {
  double xyz[3];
  if (take(kPoint) && takeBytes(xyz, sizeof xyz)) *value = AcGePoint3d(xyz[0], xyz[1], xyz[2]);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readId(AcDbObjectId* id) {
  // Looked at before take(kId), which would record an error on meeting the null tag.
  if (mStatus == Acad::eOk && mAt < mEnd && *mAt == kNullId) {
    ++mAt;
    id->setNull();
    return mStatus;
  }
  AcDbStub* stub = nullptr;
  if (take(kId) && takeBytes(&stub, sizeof stub)) *id = AcDbObjectId(stub);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::readHardOwnershipId(AcDbObjectId* id) { return readId(id); }
Acad::ErrorStatus TapeFiler::readSoftPointerId(AcDbObjectId* id) { return readId(id); }

Acad::ErrorStatus TapeFiler::writeBool(bool value) {
  put(value ? kTrue : kFalse, nullptr, 0);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeInt16(Adesk::Int16 value) {
  put(kInt16, &value, sizeof value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeInt32(Adesk::Int32 value) {
  put(kInt32, &value, sizeof value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeDouble(double value) {
  put(kDouble, &value, sizeof value);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeString(const char* value) {
  // A null text is filed with length 0 and so reads back as an empty string. "AB" takes seven
  // bytes: the tag, four of length, two of text and no terminator.
  uint32_t n = value ? static_cast<uint32_t>(std::strlen(value)) : 0;
  put(kString, &n, sizeof n);
  if (mOut && n) mOut->append(value, n);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writePoint3d(const AcGePoint3d& value) {
  double xyz[3] = {value.x, value.y, value.z};
  put(kPoint, xyz, sizeof xyz);
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeId(const AcDbObjectId& id) {
  if (id.isNull()) {
    put(kNullId, nullptr, 0);
  } else {
    AcDbStub* stub = id.stub();
    // Noted before put makes the tape longer; the 1 skips the tag. With 10 bytes on the tape, the
    // tag lands at 10 and the recorded place is 11.
    if (mIdPlaces && mOut) mIdPlaces->push_back(static_cast<uint32_t>(mOut->size() + 1));
    put(kId, &stub, sizeof stub);
  }
  return mStatus;
}

Acad::ErrorStatus TapeFiler::writeHardOwnershipId(const AcDbObjectId& id) { return writeId(id); }
Acad::ErrorStatus TapeFiler::writeSoftPointerId(const AcDbObjectId& id) { return writeId(id); }

}  // namespace hostdb
