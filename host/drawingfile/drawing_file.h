// Reading and saving the drawing file. Every object is filed through its class's
// dwgInFields and dwgOutFields. Stand-in only.
#pragma once
#include <functional>
#include <string>

class AcDbDatabase;
namespace hjson {
class Value;
}

namespace hostdb {

struct ReadOptions {
  ReadOptions();  // warnings go to standard error
  // A field that nothing reads is refused instead of warned about.
  bool strictFields = false;
  // The text is parsed on a thread of its own, ahead of the reading into the
  // database; false parses and reads on the caller's thread, turn by turn.
  bool parseThread = true;
  // With the parse on its own thread, a large file's block entities are parsed in
  // parts ahead of it, on one more thread, each part about this many bytes: 0
  // chooses by the file's size (and a small file is not split); a text read from
  // memory never is.
  uint64_t partBytes = 0;
  // The second parse makes its parts' proxy graphics ahead of the reader, where
  // it can; false (tests) leaves every list to the reader. Set, premadeTaken
  // counts the lists the reader was offered made.
  bool premadeGraphics = true;
  size_t* premadeTaken = nullptr;
  // Tests: the main parse waits for each guess of where a part begins, so that
  // parts are taken however the threads run; set, partsTaken counts them.
  bool partsInTurn = false;
  size_t* partsTaken = nullptr;
  // Tests: set, counts the threads the read started (the parse's, the parts').
  size_t* threadsStarted = nullptr;
  // Takes one line per warning ("FILE: line L, column C: unknown field \"F\""),
  // once the whole file is read: a refused file gives none, only its refusal.
  std::function<void(const std::string&)> warn;
};

// A new database read from the file; null with one line in *error that names the
// file and the place ("FILE: line L, column C: ..." or "FILE: handle 2A: ..."), or
// the system's reason ("FILE: cannot be read: is a folder").
AcDbDatabase* readDrawingFile(const std::string& path, std::string* error);
AcDbDatabase* readDrawingFile(const std::string& path, const ReadOptions& options,
                              std::string* error);
AcDbDatabase* readDrawingText(const std::string& text, const std::string& name,
                              std::string* error);
AcDbDatabase* readDrawingText(const std::string& text, const std::string& name,
                              const ReadOptions& options, std::string* error);
// Writes the drawing beside path and renames it into place; false with a message.
// Saved, but with its folder not synced: true, and *warning (when given) says so,
// starting with the path (else it is cleared).
bool writeDrawingFile(AcDbDatabase* db, const std::string& path, std::string* error,
                      std::string* warning = nullptr);
bool writeDrawingText(AcDbDatabase* db, std::string* text, std::string* error);

// The file's "assembly" as read, for the assembly module; null when the drawing
// has none.
const hjson::Value* drawingAssembly(const AcDbDatabase* db);

}  // namespace hostdb
