// The drawing file's filer: named items into named fields, the rest into "fields".
#include "acdb15/drawing_filer.h"

#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <typeinfo>

#include "acdb15/database_data.h"
#include "acdb15/fault_hooks.h"
#include "acdb15/object_state.h"
#include "acdb15/symbol_tables.h"

namespace hostdb {

namespace {
// Null means no file is being read on this thread. FileReadScope alone changes it, and since each
// thread has its own pointer, reads on different threads don't see each other's hooks.
thread_local FileReadHooks* tReadHooks = nullptr;
}  // namespace

// Scopes nest: the constructor keeps the hooks it replaces and the destructor puts them back, so
// scopes must end in reverse order, on the thread that began them.
FileReadScope::FileReadScope(FileReadHooks* hooks) : mPrevious(tReadHooks) { tReadHooks = hooks; }
FileReadScope::~FileReadScope() { tReadHooks = mPrevious; }
FileReadHooks* FileReadScope::current() { return tReadHooks; }

std::string placeText(const hjson::Node* v) {
  if (!v || !v->hasPlace() || !tReadHooks) return "";
  return tReadHooks->placeOf(v->place()) + ": ";
}

AcGeVector3d normalAsRead(const AcGeVector3d& v) {
  // Normalising again a vector of unit length may change its last digit.
  if (std::fabs(v.length() - 1.0) <= 1e-12) return v;
  return v.normal();
}

// Any kind other than kLayer and kLinetype comes out as "block", so ask only about the three
// record kinds.
std::string recordKindName(Field kind) {
  return kind == Field::kLayer ? "layer" : kind == Field::kLinetype ? "linetype" : "block";
}

std::string quotedText(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  // A long text is shown in part: what is shown, escapes and all, stays within
  // kShown bytes, cut between characters, never inside an escape.
  constexpr size_t kShown = 200;
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    char piece[8];
    size_t size = 0, taken = 1;
    if (c == '"' || c == '\\') {
      piece[0] = '\\', piece[1] = static_cast<char>(c), size = 2;
    } else if (c < 0x20 || c == 0x7f) {
      std::memcpy(piece, "\\u00", 4);
      piece[4] = kHex[c >> 4], piece[5] = kHex[c & 15], size = 6;
    } else {
      // A character whole, with its continuation bytes (the reader refuses text
      // that is not UTF-8).
      while (i + taken < text.size() && taken < 4 &&
             (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
        ++taken;
      std::memcpy(piece, text.data() + i, taken), size = taken;
    }
    if (out.size() - 1 + size > kShown) break;
    out.append(piece, size);
    i += taken;
  }
  out.push_back('"');
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string zeroFault(std::string_view text) {
  if (text.find('\0') == std::string_view::npos) return "";
  return quotedText(text) + " holds U+0000, which no text of a drawing may hold";
}

bool parseHandle(std::string_view text, unsigned long long* value) {
  // Sixteen hexadecimal digits fill 64 bits exactly, so the loop below cannot overflow.
  if (text.empty() || text.size() > 16) return false;
  unsigned long long v = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Setting bit 0x20 turns a capital letter into a small one. "1F" gives 1, then 1 * 16 + 15 =
    // 31.
    v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  *value = v;
  // A zero is still stored in *value, but counts as a failure.
  return v != 0;
}

DrawingFiler::DrawingFiler(AcDbDatabase* db, const hjson::Node* entry, const AcDbObject* subject)
    : mDb(db), mIn(entry), mSubject(subject) {
  // Whether "fields" is a list is checked in nextField, when an unnamed item is first asked for.
  mInFields = entry ? entry->find("fields") : nullptr;
  if (mInFields) mNextField = mInFields->items().begin();
}

DrawingFiler::DrawingFiler(const hjson::Node* entry, const AcDbObject* subject,
                           std::vector<DetachedName>* names)
    : DrawingFiler(nullptr, entry, subject) {
  mDetached = names;
}

Acad::ErrorStatus DrawingFiler::filerStatus() const {
  Acad::ErrorStatus es;
  // A status from statusFault is handed out in place of the filer's own, which stays unchanged.
  if (statusFault("filerStatus", mSubject, &es)) return es;
  return mStatus;
}

// The first message wins, and a status that is already an error is kept. The place is that of the
// value if known, else the subject's handle, else none. The result is false, so that a caller can
// return it directly.
bool DrawingFiler::fail(const hjson::Node* where, const std::string& what) {
  if (mStatus == Acad::eOk) mStatus = Acad::eFilerError;
  if (!mError.empty()) return false;
  std::string place = placeText(where);
  if (!place.empty()) {
    mError = place + what;
  } else if (mSubject && stubOf(mSubject)) {
    mError = "handle " + handleText(mSubject) + ": " + what;
  } else {
    mError = what;
  }
  return false;
}

void DrawingFiler::failWith(const std::string& message) {
  if (mStatus == Acad::eOk) mStatus = Acad::eFilerError;
  if (mError.empty()) mError = message;
}

std::string DrawingFiler::itemName(const Pending& p) const {
  if (p.name) return std::string("\"") + p.name + "\"";
  return "field " + std::to_string(mIn ? mFieldIndex : mWritten - 1);
}

}  // namespace hostdb
