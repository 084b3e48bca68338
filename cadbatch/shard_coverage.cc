#include "cadbatch/shard_coverage.h"

#include <cstdio>
#include <map>
#include <set>

namespace cadbatch {
namespace {

// A count beyond this in a row is a damaged report, not a set that was run.
constexpr int kMostShards = 1 << 16;

}  // namespace

bool parseShard(const std::string& text, int* index, int* count) {
  int i = 0, n = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d%c", &i, &n, &tail) != 2) return false;
  if (n < 1 || i < 0 || i >= n) return false;
  *index = i;
  *count = n;
  return true;
}

std::vector<std::string> missingShards(const std::vector<ReportRow>& rows) {
  std::map<int, std::set<int>> seen;  // count -> the indexes that have rows
  for (const ReportRow& row : rows) {
    int index = 0, count = 0;
    if (!parseShard(row.shard, &index, &count) || count > kMostShards) continue;
    seen[count].insert(index);
  }
  std::vector<std::string> missing;
  for (const auto& shards : seen)
    for (int i = 0; i < shards.first; ++i)
      if (!shards.second.count(i))
        missing.push_back(std::to_string(i) + "/" + std::to_string(shards.first));
  return missing;
}

}  // namespace cadbatch
