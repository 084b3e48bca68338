/*
 * Small file helpers without an error result: a note that cannot be written is dropped, a size
 * becomes 0, a census comes back empty.
 */
#include "cadbatch/run_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace cadbatch {

void appendNote(const std::string& path, const std::string& message) {
  std::ofstream out(path, std::ios::app);
  out << "cadbatch: " << message << "\n";
}

long fileSize(const std::string& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<long>(size);
}

CensusFile readCensus(const std::string& path) {
  CensusFile counts;
  std::ifstream in(path, std::ios::binary);
  if (!in) return counts;
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  // Whatever the parser had filled in before it failed is dropped with counts.
  if (!parseCensusFile(text.str(), &counts.asRead, &counts.saved, &counts.asSaved, &error))
    return CensusFile();
  counts.read = true;
  return counts;
}

}  // namespace cadbatch
