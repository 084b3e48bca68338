/*
 * Turns the end of a cadhost process into the one-line reason shown in a drawing's row.
 * failureMessageFromFiles reads bounded parts of the run's files and hands them to failureMessage,
 * which picks its source by outcome: the transcript's end, the wait status, the timeout or
 * standard error. The functions keep no state between calls, and a file that cannot be opened
 * counts as empty text.
 */
#include "cadbatch/failure_message.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace cadbatch {
namespace {

const char kPrefix[] = "cadhost: ";
// Enough of a transcript's end to hold its last line; a longer line is cut.
constexpr long kTranscriptTail = 16384;
// Standard error read no further than this while looking for the first error.
constexpr long kErrorsHead = 1 << 20;

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool isBlank(const std::string& line) {
  return line.find_first_not_of(" \t\r") == std::string::npos;
}

std::string withoutCr(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// Both spellings are tested because firstErrorLine calls this before it removes the prefix.
bool isWarning(const std::string& line) {
  return startsWith(line, "cadhost: warning:") || startsWith(line, "warning:");
}

// At most `limit` bytes of the file from `from` (from < 0: the last -from bytes).
std::string readPart(const std::string& path, long from, long limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  in.seekg(0, std::ios::end);
  long size = static_cast<long>(in.tellg());
  // A negative from is clamped to the file's beginning: with -16384, a file of 20000 bytes is read
  // from 3616 and one of 500 bytes from 0.
  long start = from >= 0 ? from : std::max(0L, size + from);
  if (start >= size) return "";
  long count = std::min(limit, size - start);
  std::string text(static_cast<size_t>(count), '\0');
  in.seekg(start);
  in.read(&text[0], count);
  // Keeps what was really read, should the file have shrunk since its size was taken.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

std::string signalName(int waitStatus) {
  if (!WIFSIGNALED(waitStatus)) return "";
  int signal = WTERMSIG(waitStatus);
  const char* abbrev = sigabbrev_np(signal);
  // sigabbrev_np gives the name without SIG, and null for a number it has no name for, which then
  // reads like "signal 40".
  return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

std::string firstErrorLine(const std::string& errors) {
  size_t start = 0;
  while (start < errors.size()) {
    size_t end = errors.find('\n', start);
    if (end == std::string::npos) end = errors.size();
    std::string line = withoutCr(errors.substr(start, end - start));
    // Without a final newline end is the size, so start passes it and the loop stops.
    start = end + 1;
    if (isBlank(line) || isWarning(line)) continue;
    return startsWith(line, kPrefix) ? line.substr(std::strlen(kPrefix)) : line;
  }
  return "";
}

std::string lastNonEmptyLine(const std::string& text) {
  size_t end = text.size();
  while (end > 0) {
    // Walks back line by line: in "a\nb\n\n" the first two steps give empty lines and the third
    // finds "b".
    size_t start = text.rfind('\n', end - 1);
    size_t from = start == std::string::npos ? 0 : start + 1;
    std::string line = withoutCr(text.substr(from, end - from));
    if (!isBlank(line)) return line;
    if (start == std::string::npos) break;
    end = start;
  }
  return "";
}

std::string failureMessage(Outcome outcome, int waitStatus, double timeoutSeconds,
                           const std::string& errors, const std::string& transcript) {
  switch (outcome) {
    case Outcome::kDone:
      return "";
    case Outcome::kAborted: {
      // Memory that ran out says so on standard error; an abort, on the transcript.
      std::string error = firstErrorLine(errors);
      if (error.find(": out of memory ") != std::string::npos) return error;
      std::string line = lastNonEmptyLine(transcript);
      // A blank or unread transcript falls back to the error line, which may itself be empty.
      return line.empty() ? error : line;
    }
    case Outcome::kCrashed: {
      std::string name = signalName(waitStatus);
      // A signal wins over anything written; the -1 below stands for a status that is neither an
      // exit nor a signal.
      if (!name.empty()) return name;
      std::string line = firstErrorLine(errors);
      if (!line.empty()) return line;
      return "exit status " + std::to_string(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1);
    }
    case Outcome::kTimedOut: {
      char text[64];
      std::snprintf(text, sizeof text, "timed out after %g s", timeoutSeconds);
      return text;
    }
    case Outcome::kRefused:
    case Outcome::kRuleBroken:
      break;
  }
  return firstErrorLine(errors);
}

std::string failureMessageFromFiles(Outcome outcome, int waitStatus, double timeoutSeconds,
                                    const std::string& errorsPath, long errorsFrom,
                                    const std::string& transcriptPath) {
  if (outcome == Outcome::kDone) return "";
  std::string transcript;
  if (outcome == Outcome::kAborted) transcript = readPart(transcriptPath, -kTranscriptTail, kTranscriptTail);
  return failureMessage(outcome, waitStatus, timeoutSeconds,
                        readPart(errorsPath, errorsFrom, kErrorsHead), transcript);
}

}  // namespace cadbatch
