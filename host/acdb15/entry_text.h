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
#include <memory>
#include <string>
#include <vector>

namespace hostdb {

class EntryText {
 public:
  EntryText();
  ~EntryText();
  EntryText(const EntryText&) = delete;
  EntryText& operator=(const EntryText&) = delete;

  // Opens an entry nested in the one open (if any), its braces at level.
  void open(int level);
  // The level of the innermost entry's member values.
  int valueLevel() const { return mTop->level + 1; }

  // Filing. Starts a member of the innermost entry (its separator, key and ": ")
  // and gives the text its value goes into, at valueLevel(). The text stays
  // valid until the entry is written out.
  std::string& member(const char* key, size_t size);
  std::string& member(const std::string& key) { return member(key.data(), key.size()); }
  // Starts an item of the innermost entry's "fields" list and gives the text it
  // goes into; plain is false for a list (a point), which puts the list's items
  // one a line.
  std::string& item(bool plain);
  // Puts the "fields" member from the items started, if there are any.
  void putFields();

  // Writing out, in this order: the opening brace and the members that rank
  // before an extension dictionary; the members after it; the closing brace.
  // streamMember starts a member whose value the caller writes to *out itself:
  // the extension dictionary between head and tail, the entries after the tail.
  void writeHead(std::string* out);
  void writeTail(std::string* out);
  void streamMember(const char* key, size_t size, std::string* out);
  void close(std::string* out);

  // Text pieces in the file's form.
  static void indent(int level, std::string* out) {
    out->append(static_cast<size_t>(level) * 2, ' ');
  }
  static void number(double d, std::string* out);
  static void quoted(const char* s, size_t size, std::string* out);
  static void quoted(const std::string& s, std::string* out) { quoted(s.data(), s.size(), out); }
  // The separator before an item of a list written one item a line at level.
  static void lineItem(bool first, int level, std::string* out) {
    out->append(first ? "\n" : ",\n", first ? 1 : 2);
    indent(level, out);
  }
  // A list or object's closing line at level.
  static void closeLine(char bracket, int level, std::string* out) {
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
    std::string ranks[kRanks];
    std::string fields;                // the items of "fields", one after another
    std::vector<uint32_t> itemStarts;  // where each item begins in fields
    bool fieldsInline = true;
    void clear();
  };
  void writeRanks(int from, int to, std::string* out);

  std::vector<std::unique_ptr<Frame>> mFrames;  // by depth; deeper ones kept for reuse
  size_t mDepth = 0;                            // entries open
  Frame* mTop = nullptr;
};

}  // namespace hostdb
