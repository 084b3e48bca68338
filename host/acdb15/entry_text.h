// The text of the drawing file's entries while they are written. The members an
// object files go straight into text, each into a buffer for its rank, and come
// out in rank order (identity first, structure last), whatever order they were
// filed in; within a rank they keep the order they were filed in. The members
// that hold other entries (an extension dictionary, a dictionary's entries, a
// block's entities) are streamed by the caller between the ranks, so that a
// nested entry is never held as text. Entries nest; the buffers of each depth are
// kept for the next entry, so that a save allocates nothing per entry once warm.
// Stand-in only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "acdb15/text_buffer.h"

namespace hostdb {

class EntryText {
 public:
  EntryText();
  ~EntryText();
  EntryText(const EntryText&) = delete;
  EntryText& operator=(const EntryText&) = delete;

  // Opens an entry nested in the one open (if any), its braces at level.
  void open(int level);
  // The same for an entry whose members keep the order they are filed in, for
  // the caller to write out in the order it picks (writeFiled) before close.
  void openAsFiled(int level);
  // The level of the innermost entry's member values.
  int valueLevel() const { return mTop->level + 1; }

  // Filing. Starts a member of the innermost entry (its separator, key and ": ")
  // and gives the text its value goes into, at valueLevel(). The text stays
  // valid until the entry is written out.
  TextBuffer& member(const char* key, size_t size) { return member(key, size, true); }
  TextBuffer& member(const std::string& key) { return member(key.data(), key.size(), true); }
  // The same for a key written in the program (a field's name), which never
  // needs an escape: it is copied as it is.
  TextBuffer& namedMember(const char* key, size_t size) { return member(key, size, false); }
  // Starts an item of the innermost entry's "fields" list and gives the text it
  // goes into; plain is false for a list (a point), which puts the list's items
  // one a line.
  TextBuffer& item(bool plain);
  // Puts the "fields" member from the items started, if there are any.
  void putFields();
  // A string to make a piece of text in before it goes into a member, kept
  // from use to use.
  std::string& scratch() { return mScratch; }

  // Writing out, in this order: the opening brace and the members that rank
  // before an extension dictionary; the members after it; the closing brace.
  // streamMember starts a member whose value the caller writes to *out itself:
  // the extension dictionary between head and tail, the entries after the tail.
  void writeHead(TextBuffer* out);
  void writeTail(TextBuffer* out);
  void streamMember(const char* key, size_t size, TextBuffer* out);
  void close(TextBuffer* out);
  // Writing out an entry opened as filed: its opening brace, then members by
  // their number in filing order; the number of the first member of a key, -1
  // when it has none.
  void writeOpening(TextBuffer* out) { out->push_back('{'); }
  size_t filedCount() const { return mTop->filed.size(); }
  void writeFiled(size_t i, TextBuffer* out);
  int findFiled(const char* key, size_t size);

  // Text pieces in the file's form.
  static void indent(int level, TextBuffer* out) { out->spaces(static_cast<size_t>(level) * 2); }
  static void number(double d, TextBuffer* out);
  static void quoted(const char* s, size_t size, TextBuffer* out);
  static void quoted(const std::string& s, TextBuffer* out) { quoted(s.data(), s.size(), out); }
  // The separator before an item of a list written one item a line at level.
  static void lineItem(bool first, int level, TextBuffer* out) {
    out->append(first ? "\n" : ",\n", first ? 1 : 2);
    indent(level, out);
  }
  // A list or object's closing line at level.
  static void closeLine(char bracket, int level, TextBuffer* out) {
    out->push_back('\n');
    indent(level, out);
    out->push_back(bracket);
  }

 private:
  static constexpr int kRanks = 11;
  static constexpr int kExtensionRank = 7;
  struct Frame {
    int level = 0;
    bool any = false;  // a member is written out
    TextBuffer ranks[kRanks];
    TextBuffer fields;                // the items of "fields", one after another
    std::vector<uint32_t> itemStarts;  // where each item begins in fields
    bool fieldsInline = true;
    // Opened as filed: every member in ranks[0], each where it begins and where
    // its quoted key is.
    struct Filed {
      uint32_t start, key, keySize;
    };
    bool asFiled = false;
    std::vector<Filed> filed;
    void clear();
  };
  void writeRanks(int from, int to, TextBuffer* out);
  TextBuffer& member(const char* key, size_t size, bool escape);

  std::vector<std::unique_ptr<Frame>> mFrames;  // by depth; deeper ones kept for reuse
  size_t mDepth = 0;                            // entries open
  Frame* mTop = nullptr;
  std::string mScratch;
  TextBuffer mKey;  // a key quoted, to find it
};

}  // namespace hostdb
