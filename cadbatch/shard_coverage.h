// Whether the rows of a merge cover every shard of the sets they were run as.
#pragma once
#include <string>
#include <vector>

#include "cadbatch/report_row.h"

namespace cadbatch {

// "I/N" with 0 <= I < N into its two numbers; false for any other text.
bool parseShard(const std::string& text, int* index, int* count);

// The shards ("1/3") of which no row is there, though rows of other shards of the
// same count are; ordered by count, then index. Rows of a whole run have no shard.
std::vector<std::string> missingShards(const std::vector<ReportRow>& rows);

}  // namespace cadbatch
