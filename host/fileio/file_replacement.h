// Replacing a file whole: the new text goes into a temporary file beside the
// target, which is synced and renamed over it, so that the target is always the
// old file or the new one, never a part. A symlink is followed to its target; an
// existing file keeps its mode; temporaries that an ended run left are removed.
#pragma once
#include <string>

namespace fileio {

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // removes the temporary unless committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Opens the temporary for path; false with a message ("cannot be written: ...").
  bool begin(const std::string& path, std::string* error);
  // Writes all of the bytes; false with a message.
  bool write(const char* data, size_t size, std::string* error);
  // Syncs the temporary, renames it over the target and syncs the folder. False
  // with a message when the target was not replaced (it is then as it was). A
  // folder sync that fails after the rename is still a success, the new file being
  // in place: *warning (when given) then says so, in one line without the path
  // ("written, but its folder could not be synced (REASON): ..."), else it is
  // cleared.
  bool commit(std::string* error, std::string* warning = nullptr);

  // The file that is written: path itself, or where its symlinks lead.
  const std::string& target() const { return mTarget; }
  const std::string& temporary() const { return mTemporary; }

 private:
  bool fail(const std::string& what, std::string* error);

  std::string mTarget, mTemporary;
  int mFd = -1;
};

// The temporary name of a save of target by the process pid.
std::string temporaryName(const std::string& target, long pid);

}  // namespace fileio
