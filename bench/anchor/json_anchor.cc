// The anchors of the drawing-file benchmarks: what RapidJSON itself does with the
// same file, measured in the same run as cadhost.
//
//   json_anchor parse FILE      SAX parse of FILE, read through a buffer, events dropped
//   json_anchor write FILE OUT  FILE parsed into a document (not timed), then written to
//                               OUT as indented text (two blanks, number arrays on one line)
//
// Each prints "BYTES SECONDS" (the bytes read or written) on standard output. The
// parse takes the flags the drawing reader needs: full-precision numbers and
// validated UTF-8. The reader also takes each number as its text and converts it
// itself (RapidJSON 1.1's conversion is wrong for some texts, such as 0e308); the
// anchor keeps RapidJSON's own conversion, a little faster.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>

namespace {

constexpr unsigned kParseFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

double wallSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

long fileSize(std::FILE* file) {
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  return size;
}

int parse(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    std::perror(path);
    return 1;
  }
  long size = fileSize(file);
  double start = wallSeconds();
  std::vector<char> buffer(1 << 16);
  rapidjson::FileReadStream stream(file, buffer.data(), buffer.size());
  rapidjson::BaseReaderHandler<> handler;
  rapidjson::Reader reader;
  rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
  double seconds = wallSeconds() - start;
  std::fclose(file);
  if (!result) {
    std::fprintf(stderr, "%s: parse error at byte %zu\n", path, result.Offset());
    return 1;
  }
  std::printf("%ld %.6f\n", size, seconds);
  return 0;
}

int write(const char* path, const char* outPath) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    std::perror(path);
    return 1;
  }
  std::vector<char> buffer(1 << 16);
  rapidjson::Document document;
  {
    rapidjson::FileReadStream stream(file, buffer.data(), buffer.size());
    document.ParseStream<kParseFlags>(stream);
  }
  std::fclose(file);
  if (document.HasParseError()) {
    std::fprintf(stderr, "%s: parse error at byte %zu\n", path, document.GetErrorOffset());
    return 1;
  }
  double start = wallSeconds();
  std::FILE* out = std::fopen(outPath, "wb");
  if (!out) {
    std::perror(outPath);
    return 1;
  }
  rapidjson::FileWriteStream stream(out, buffer.data(), buffer.size());
  rapidjson::PrettyWriter<rapidjson::FileWriteStream> writer(stream);
  writer.SetIndent(' ', 2);
  writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  document.Accept(writer);
  stream.Put('\n');
  stream.Flush();
  long size = std::ftell(out);
  std::fclose(out);
  double seconds = wallSeconds() - start;
  std::printf("%ld %.6f\n", size, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "parse") == 0) return parse(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return write(argv[2], argv[3]);
  std::fprintf(stderr, "usage: json_anchor parse FILE | json_anchor write FILE OUT\n");
  return 1;
}
