/*
 * Builds each entry's text in a Frame, one per nesting depth, with mTop as the innermost. The
 * caller opens an entry, files members into buffers picked by rank, calls putFields, then writes
 * head, streamed members, tail and close. An entry opened as filed puts its members in one buffer
 * and records where each starts, so they can be found by key and written in another order. Each
 * filed member begins with a comma, and the frame's any flag decides whether that comma is
 * written.
 */
#include "acdb15/entry_text.h"

#include <cassert>
#include <cstring>

#include "json/text_form.h"

namespace hostdb {
namespace {

// N counts the literal's closing null: "type" has N = 5, so the key must be 4 bytes long.
template <size_t N>
bool is(const char* key, size_t size, const char (&name)[N]) {
  return size == N - 1 && std::memcmp(key, name, N - 1) == 0;
}

// The rank of a member: identity first, structure last.
int rankOf(const char* key, size_t size) {
  // The first letter narrows the compares. An empty key, or one such as "thickness" that only
  // shares its first letter with a ranked name, gets the middle rank 5.
  switch (size ? key[0] : 0) {
    case 't': return is(key, size, "type") ? 0 : 5;
    case 'c': return is(key, size, "class") ? 1 : 5;
    case 'a': return is(key, size, "application") ? 2 : 5;
    case 'h': return is(key, size, "handle") ? 3 : 5;
    case 'n': return is(key, size, "name") ? 4 : 5;
    case 'x': return is(key, size, "xdata") ? 6 : 5;
    case 'e':
      if (is(key, size, "extensionDictionary")) return 7;
      if (is(key, size, "erased")) return 8;
      if (is(key, size, "edges")) return 9;
      if (is(key, size, "entries") || is(key, size, "entities")) return 10;
      return 5;
    case 'f': return is(key, size, "fields") ? 9 : 5;
    case 'g': return is(key, size, "graphics") ? 9 : 5;
    case 'd': return is(key, size, "data") ? 9 : 5;
    default: return 5;
  }
}

}  // namespace

EntryText::EntryText() = default;
EntryText::~EntryText() = default;

void EntryText::Frame::clear() {
  any = false;
  for (TextBuffer& r : ranks) r.clear();
  fields.clear();
  itemStarts.clear();
  fieldsInline = true;
  asFiled = false;
  filed.clear();
}

void EntryText::number(double d, TextBuffer* out) { hjson::numberInto(out, d); }

void EntryText::quoted(const char* s, size_t size, TextBuffer* out) {
  // Most texts need no escape: one copy between the quotes.
  if (hjson::escapeAt(s, 0, size) < size) return hjson::quoteInto(out, s, size);
  char* at = out->extend(size + 2);
  at[0] = '"';
  std::memcpy(at + 1, s, size);
  at[size + 1] = '"';
}

// Frames are held by pointer, so growing mFrames leaves an outer entry's buffers where they are
// while a nested one is open.
void EntryText::open(int level) {
  if (mDepth == mFrames.size()) mFrames.push_back(std::make_unique<Frame>());
  mTop = mFrames[mDepth++].get();
  mTop->clear();
  mTop->level = level;
}

TextBuffer& EntryText::member(const char* key, size_t size, bool escape) {
  assert(escape || hjson::escapeAt(key, 0, size) == size);
  TextBuffer& out = mTop->ranks[mTop->asFiled ? 0 : rankOf(key, size)];
  uint32_t start = static_cast<uint32_t>(out.size());
  // Every member starts with a comma; the first one written out leaves it. A
  // key that needs no escape goes in the same piece.
  size_t blanks = static_cast<size_t>(mTop->level + 1) * 2;
  // At level 0 the key "layer" takes 2 + 2 + 5 + 4 = 13 bytes: comma and newline, two blanks, the
  // key, then its quotes, colon and space.
  char* p = out.extend(2 + blanks + (escape ? 0 : size + 4));
  p[0] = ',';
  p[1] = '\n';
  std::memset(p + 2, ' ', blanks);
  uint32_t at = start + 2 + static_cast<uint32_t>(blanks);
  if (escape) {
    quoted(key, size, &out);
    out.append(": ", 2);
  } else {
    p += 2 + blanks;
    p[0] = '"';
    std::memcpy(p + 1, key, size);
    p[size + 1] = '"';
    p[size + 2] = ':';
    p[size + 3] = ' ';
  }
  // Offsets are kept because the buffer may move as it grows. The key size must be taken before
  // the value is added: for "layer" at level 0 it is 13 - 2 - 4 = 7, quotes included.
  if (mTop->asFiled) mTop->filed.push_back({start, at, static_cast<uint32_t>(out.size()) - 2 - at});
  return out;
}

void EntryText::openAsFiled(int level) {
  open(level);
  mTop->asFiled = true;
}

void EntryText::writeFiled(size_t i, TextBuffer* out) {
  const Frame& f = *mTop;
  // A member ends where the next one starts, so its value must be complete before another member
  // is begun.
  size_t from = f.filed[i].start, to = i + 1 < f.filed.size() ? f.filed[i + 1].start : f.ranks[0].size();
  if (!f.any) ++from;  // the first member written leaves its comma
  out->append(f.ranks[0].data() + from, to - from);
  mTop->any = true;
}

int EntryText::findFiled(const char* key, size_t size) {
  // Keys are stored quoted and escaped, so the key sought is put in the same form before the bytes
  // are compared.
  mKey.clear();
  quoted(key, size, &mKey);
  const Frame& f = *mTop;
  for (size_t i = 0; i < f.filed.size(); ++i)
    if (f.filed[i].keySize == mKey.size() &&
        std::memcmp(f.ranks[0].data() + f.filed[i].key, mKey.data(), mKey.size()) == 0)
      return static_cast<int>(i);
  return -1;
}

TextBuffer& EntryText::item(bool plain) {
  mTop->itemStarts.push_back(static_cast<uint32_t>(mTop->fields.size()));
  if (!plain) mTop->fieldsInline = false;
  return mTop->fields;
}

void EntryText::putFields() {
  Frame& f = *mTop;
  if (f.itemStarts.empty()) return;
  // "fields" has rank 9, so in a ranked entry this must run before writeTail.
  TextBuffer& out = namedMember("fields", 6);
  out.push_back('[');
  for (size_t i = 0; i < f.itemStarts.size(); ++i) {
    size_t from = f.itemStarts[i];
    size_t to = i + 1 < f.itemStarts.size() ? f.itemStarts[i + 1] : f.fields.size();
    if (f.fieldsInline) {
      if (i) out.append(", ", 2);
    } else {
      lineItem(i == 0, f.level + 2, &out);
    }
    out.append(f.fields.data() + from, to - from);
  }
  if (!f.fieldsInline) closeLine(']', f.level + 1, &out);
  else out.push_back(']');
}

void EntryText::writeRanks(int from, int to, TextBuffer* out) {
  for (int r = from; r < to; ++r) {
    const TextBuffer& text = mTop->ranks[r];
    if (text.empty()) continue;
    // Skipping one byte drops the comma of the first member written. The flag is shared with
    // streamMember, so commas stay right across head, streamed members and tail.
    out->append(text, mTop->any ? 0 : 1);
    mTop->any = true;
  }
}

void EntryText::writeHead(TextBuffer* out) {
  out->push_back('{');
  writeRanks(0, kExtensionRank + 1, out);
}

void EntryText::writeTail(TextBuffer* out) { writeRanks(kExtensionRank + 1, kRanks, out); }

void EntryText::streamMember(const char* key, size_t size, TextBuffer* out) {
  lineItem(!mTop->any, mTop->level + 1, out);
  mTop->any = true;
  quoted(key, size, out);
  out->append(": ", 2);
}

void EntryText::close(TextBuffer* out) {
  if (mTop->any) closeLine('}', mTop->level, out);
  else out->push_back('}');
  --mDepth;
  // The enclosing entry becomes the innermost again, with its own any flag and buffers as they
  // were.
  mTop = mDepth ? mFrames[mDepth - 1].get() : nullptr;
}

}  // namespace hostdb
