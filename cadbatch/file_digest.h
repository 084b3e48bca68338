// The SHA-256 digest of a file's bytes (libcrypto's), as 64 lowercase hex digits.
#pragma once
#include <string>

namespace cadbatch {

// False with a message naming the file when it cannot be read.
bool sha256OfFile(const std::string& path, std::string* hex, std::string* error);

}  // namespace cadbatch
