// Writing a small file of the program's own (a picture, a census) so that a failure
// never leaves a half-written one: the text goes beside the target first and is
// renamed into place.
#pragma once
#include <string>

namespace cadhost {

// False with a message naming what (e.g. "picture"), the path and the system's
// reason ("picture P cannot be written: No such file or directory"). Written, but
// with its folder not synced: true, and a warning on standard error.
bool replaceFile(const std::string& path, const std::string& text, const char* what,
                 std::string* error);

}  // namespace cadhost
