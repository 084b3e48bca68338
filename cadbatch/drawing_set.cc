/*
 * Turns the names given for a run into a sorted list of drawings without duplicates, and cuts that
 * list into shards. findDrawings() gathers files, keeps one entry for each canonical path, then
 * checks that no two paths to be written are the same; *drawings is set only when all of that
 * holds. shardOf() relies on the sorted order, so that separate runs over the same set take
 * separate parts.
 */
#include "cadbatch/drawing_set.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace cadbatch {
namespace {

// True when path is base or lies below it (both canonical).
bool isWithin(const fs::path& path, const fs::path& base) {
  // Compared part by part, not as text: /a/outer is not within /a/out, while /a/out is within
  // itself.
  auto p = path.begin(), b = base.begin();
  for (; b != base.end(); ++b, ++p) {
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

fs::path canonicalOrSelf(const fs::path& path) {
  std::error_code ec;
  // The weak form also takes a path whose last parts do not exist yet.
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : canonical;
}

}  // namespace

bool findDrawings(const std::vector<std::string>& names, const std::string& out,
                  const std::vector<std::string>& resultSuffixes,
                  const std::vector<std::string>& reserved, std::vector<Drawing>* drawings,
                  std::string* error) {
  const fs::path outDir = canonicalOrSelf(out);
  std::vector<Drawing> found;
  std::vector<bool> direct;                      // of each found: no link on its path
  std::unordered_map<std::string, size_t> seen;  // canonical input -> its place in found
  // Adds a file unless its canonical path is already there. A path free of links replaces one that
  // came through a link, in the same place: link.json, then the a.json it leads to, leaves only
  // a.json. Otherwise the first one found stays.
  auto take = [&](const fs::path& file, const std::string& input, const std::string& relative,
                  bool dangling) {
    Drawing drawing{input, relative, (fs::path(out) / relative).string(), dangling};
    // A dangling link goes by its own path, so two links to the same absent target stay two
    // drawings.
    std::string key =
        dangling ? fs::absolute(file).lexically_normal().string() : canonicalOrSelf(file).string();
    bool isDirect = !dangling && fs::absolute(file).lexically_normal().string() == key;
    auto placed = seen.emplace(key, found.size());
    if (placed.second) {
      found.push_back(std::move(drawing));
      direct.push_back(isDirect);
    } else if (isDirect && !direct[placed.first->second]) {
      found[placed.first->second] = std::move(drawing);
      direct[placed.first->second] = true;
    }
  };

  for (const std::string& name : names) {
    std::error_code ec;
    fs::file_status status = fs::status(name, ec);
    fs::path canonical = canonicalOrSelf(name);
    if (fs::is_directory(status)) {
      if (isWithin(canonical, outDir)) {
        *error = name + " is under --out " + out + ": results are never taken as inputs";
        return false;
      }
      fs::recursive_directory_iterator it(name, fs::directory_options::skip_permission_denied, ec);
      if (ec) {
        *error = "cannot search " + name + ": " + ec.message();
        return false;
      }
      for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
          *error = "cannot search " + name + ": " + ec.message();
          return false;
        }
        const fs::directory_entry& entry = *it;
        if (entry.is_directory(ec)) {
          // When --out lies inside an input folder, earlier results are passed over. A link to a
          // folder also ends in this branch, and the iterator does not follow it.
          if (isWithin(canonicalOrSelf(entry.path()), outDir)) it.disable_recursion_pending();
          continue;
        }
        if (entry.path().extension() != ".json") continue;
        bool dangling = entry.is_symlink(ec) && !fs::exists(entry.status(ec));
        if (!dangling && !entry.is_regular_file(ec)) continue;
        // For the folder set, set/a/b.json gives a/b.json and so the result a/b.json under --out.
        fs::path relative = entry.path().lexically_relative(name);
        take(entry.path(), (fs::path(name) / relative).string(), relative.string(), dangling);
      }
    } else if (fs::exists(status)) {
      if (isWithin(canonical, outDir)) {
        *error = name + " is under --out " + out + ": results are never taken as inputs";
        return false;
      }
      // A file named directly keeps only its file name, whatever its extension: x/a.json and
      // y/a.json would both write a.json under --out and are refused below.
      take(name, name, fs::path(name).filename().string(), false);
    } else {
      *error = "no such drawing or folder: " + name;
      return false;
    }
  }

  // Every path the run writes under --out, with the input it belongs to.
  std::map<std::string, const Drawing*> written;
  // A null owner marks a path of the run itself and selects the second message below.
  for (const std::string& path : reserved) written.emplace(path, nullptr);
  for (const Drawing& drawing : found) {
    for (const std::string& suffix : resultSuffixes) {
      std::string path = fs::path(drawing.result + suffix).lexically_normal().string();
      auto placed = written.emplace(path, &drawing);
      if (placed.second) continue;
      const Drawing* other = placed.first->second;
      *error = other ? drawing.input + " and " + other->input + " would both write " + path
                     : drawing.input + " would write " + path + ", which the run keeps for itself";
      return false;
    }
  }
  // The map's pointers into found no longer match their drawings after this, so it must not be
  // read past here.
  std::sort(found.begin(), found.end(),
            [](const Drawing& a, const Drawing& b) { return a.input < b.input; });
  *drawings = std::move(found);
  return true;
}

// Deals the drawings out in turn, with index counted from 0: of 7 drawings, shard 1 of 3 gets
// those at 1 and 4. count must be at least 1, or the loop would not advance.
std::vector<Drawing> shardOf(const std::vector<Drawing>& drawings, int index, int count) {
  std::vector<Drawing> shard;
  for (size_t i = static_cast<size_t>(index); i < drawings.size(); i += static_cast<size_t>(count))
    shard.push_back(drawings[i]);
  return shard;
}

}  // namespace cadbatch
