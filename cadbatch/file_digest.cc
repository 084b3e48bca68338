/*
 * Streams a file through OpenSSL's SHA-256 in blocks of 64 KiB and writes the digest as hex, so
 * memory use does not grow with the file's size; the two smart pointers release the file and the
 * digest context on every return.
 */
#include "cadbatch/file_digest.h"

#include <openssl/evp.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace cadbatch {

bool sha256OfFile(const std::string& path, std::string* hex, std::string* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    *error = "cannot digest " + path + ": no SHA-256";
    return false;
  }
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    EVP_DigestUpdate(context.get(), buffer, n);
  // fread returns 0 at the end of the file and on an error alike; this tells them apart, before
  // hex is touched.
  if (std::ferror(file.get())) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_DigestFinal_ex(context.get(), digest, &size);
  static const char kDigits[] = "0123456789abcdef";
  hex->clear();
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0xa7 becomes "a7".
    hex->push_back(kDigits[digest[i] >> 4]);
    hex->push_back(kDigits[digest[i] & 15]);
  }
  return true;
}

}  // namespace cadbatch
