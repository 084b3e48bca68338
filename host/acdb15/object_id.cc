// Handles, object ids and how objects are named in messages.
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "acdb15/object_state.h"
#include "acdb15/object_tracking.h"
#include "acdb15/stub_array.h"
#include "dbid.h"

// Turns handles into text, answers questions about an object id through its stub, and words how an
// object is named in messages. A null stub gives a null handle and no database.
const AcDbObjectId AcDbObjectId::kNull;

void AcDbHandle::getIntoAsciiBuffer(char* buffer, size_t size) const {
  if (!buffer || size == 0) return;
  // Upper-case hexadecimal, cut to the buffer as snprintf would (without its cost:
  // every handle of a saved drawing passes here).
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, mValue, 16).ptr;
  // One byte is kept for the NUL: handle 1A2B in a buffer of 3 gives "1A". Zero gives "0".
  size_t length = std::min(static_cast<size_t>(end - digits), size - 1);
  for (size_t i = 0; i < length; ++i)
    buffer[i] = digits[i] >= 'a' ? static_cast<char>(digits[i] - 'a' + 'A') : digits[i];
  buffer[length] = '\0';
}

bool AcDbObjectId::isErased() const {
  AcDbObject* o = hostdb::objectOf(*this);
  // An id whose stub has no object counts as erased, a null id does not.
  return o ? hostdb::isErasedFlag(o) : mStub != nullptr;
}

AcDbHandle AcDbObjectId::handle() const { return mStub ? mStub->handle : AcDbHandle(); }

AcDbDatabase* AcDbObjectId::database() const { return mStub ? mStub->database() : nullptr; }

AcDbDatabase* AcDbStub::database() const { return hostdb::StubArray::databaseOf(this); }

namespace hostdb {

std::string handleText(AcDbHandle h) {
  // Sixteen hexadecimal digits for 64 bits, and the NUL.
  char buffer[17];
  h.getIntoAsciiBuffer(buffer, sizeof buffer);
  return buffer;
}

std::string handleText(const AcDbObject* o) {
  AcDbStub* s = stubOf(o);
  return s ? handleText(s->handle) : std::string();
}

std::string describe(const AcDbObject* o) {
  AcDbStub* s = stubOf(o);
  // Asked first because isA is virtual and must not be called on a destroyed object; the stub's
  // class name serves instead.
  if (isDead(o)) {
    std::string text = s && s->className ? s->className : "object";
    return s ? "deleted " + text + " " + handleText(s->handle) : "deleted " + text;
  }
  std::string name = o->isA() ? o->isA()->name() : "AcDbObject";
  if (s && s->object == o) return name + " " + handleText(s->handle);
  // handOverTo cleared the stub, so the handle comes from the one noted then.
  if (AcDbObjectState::has(o, kHandedOut)) {
    AcDbHandle former = formerHandle(o);
    return !former.isNull() ? name + " " + handleText(former) + " (handed out)"
                            : name + " (handed out)";
  }
  return "new " + name;
}

}  // namespace hostdb
