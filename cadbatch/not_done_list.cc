/*
 * Groups the rows that were not done by outcome and message, sorts the groups by size and prints a
 * line for each up to a limit. The groups point into the caller's rows instead of copying them, so
 * the rows must stay in place until the text is built.
 */
#include "cadbatch/not_done_list.h"

#include <algorithm>
#include <map>
#include <utility>

namespace cadbatch {
namespace {

struct Group {
  Outcome outcome;
  const std::string* message;
  const std::string* firstPath;
  size_t first;  // the index of its first row
  size_t count;
};

}  // namespace

std::string notDoneList(const std::vector<ReportRow>& rows, size_t maxLines) {
  std::map<std::pair<int, std::string>, size_t> index;  // (outcome, message) -> group
  std::vector<Group> groups;
  size_t notDone = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReportRow& row = rows[i];
    if (row.outcome == Outcome::kDone) continue;
    ++notDone;
    // The size is the index a new group is about to get. For a pair seen before, emplace changes
    // nothing and gives back the entry with its group's index.
    auto placed = index.emplace(std::make_pair(static_cast<int>(row.outcome), row.message),
                                groups.size());
    if (placed.second)
      groups.push_back({row.outcome, &row.message, &row.path, i, 0});
    ++groups[placed.first->second].count;
  }
  if (groups.empty()) return "";
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.count != b.count ? a.count > b.count : a.first < b.first;
  });
  std::string out = "\nNot done:\n";
  size_t shown = 0, lines = 0;
  for (const Group& group : groups) {
    if (lines == maxLines) break;
    std::string who = group.count == 1 ? *group.firstPath
                                       : std::to_string(group.count) + " drawings";
    std::string outcome = outcomeName(group.outcome);
    // Pads to 12 columns; a longer name is kept whole.
    outcome.resize(std::max<size_t>(outcome.size(), 12), ' ');
    const std::string& message = *group.message;
    // cadhost's reasons for a drawing it cannot read start with its path already.
    if (group.count == 1 && message.compare(0, who.size() + 2, who + ": ") == 0)
      out += "  " + outcome + " " + message + "\n";
    else
      out += "  " + outcome + " " + who + ": " + (message.empty() ? "(no message)" : message) +
             "\n";
    shown += group.count;
    ++lines;
  }
  // Counts drawings, not groups: with maxLines 2 and groups of 5, 3, 1 and 1, shown is 8 of 10 and
  // the line says 2 more.
  if (shown < notDone)
    out += "  and " + std::to_string(notDone - shown) + " more, see the report\n";
  return out;
}

}  // namespace cadbatch
