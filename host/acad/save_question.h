// Leaving a session at a terminal whose drawing has changes that no SAVE wrote
// (HostSession::hasUnsavedChanges: the drawing as it would be saved differs from
// the one read or last saved): as a CAD command line does, the session asks
// "Save changes? [Yes/No] <Yes>: " and then for the file's name, the drawing's own
// file by default. The questions and what they answer are on the screen only: the
// transcript stays the one a script of the same lines gives. Stand-in only.
//
// - Ctrl-C at either question goes back to "Command: ".
// - A save that fails says why and asks for the file's name again.
// - Ctrl-D at either question (the input ended) loses nothing: the drawing is saved
//   to a new file beside the default one, NAME-unsaved.json (-unsaved-2, ... when
//   taken), which no file is overwritten by. When that too cannot be written, the
//   screen says why and the session goes back to "Command: "; an input that ends
//   there again without a line typed ends the session with the changes unsaved,
//   said on standard error by the caller.
#pragma once
#include <string>

namespace hostacad {

class HostSession;
class TerminalInput;

// How a session at a terminal was left.
struct Leaving {
  bool discarded = false;     // the user answered No
  std::string savedTo;        // the file the question saved to
  bool keptAfterEnd = false;  // savedTo is the new file of an input that ended
  // The input ended at the question and the changes could be saved nowhere: why.
  std::string lostReason;
};

// Runs the session's commands from the terminal until the user leaves it (Ctrl-D,
// QUIT or EXIT at "Command: "), asking first when the drawing has unsaved changes.
// drawingFile: the file the drawing was read from; empty for a new drawing, whose
// default name is the first free drawingN.json of the current folder.
Leaving runTerminalSession(HostSession& session, TerminalInput& input,
                           const std::string& drawingFile);

// The first name of the form STEM-unsaved.EXT, STEM-unsaved-2.EXT, ... beside file
// that names no file.
std::string unsavedFileName(const std::string& file);

}  // namespace hostacad
