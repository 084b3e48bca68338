// Names kept side by side in a few large blocks instead of one allocation each:
// a name added stays at its address until the arena goes, and nothing is freed
// before that. Blocks grow with what the arena holds, so that a handful of names
// takes little and a million take few allocations. Stand-in only.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace hostdb {

class NameArena {
 public:
  // A copy of the name, with a terminating NUL, that lives as long as the arena.
  const char* add(std::string_view name) {
    size_t need = name.size() + 1;
    if (need > mLeft) {
      size_t block = mHeld < kFirst ? kFirst : (mHeld < kLargest ? mHeld : kLargest);
      if (block < need) block = need;
      mBlocks.emplace_back(new char[block]);
      mNext = mBlocks.back().get();
      mLeft = block;
      mHeld += block;
    }
    char* copy = mNext;
    if (!name.empty()) std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    mNext += need;
    mLeft -= need;
    return copy;
  }

 private:
  static constexpr size_t kFirst = 64;
  static constexpr size_t kLargest = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> mBlocks;
  char* mNext = nullptr;
  size_t mLeft = 0;
  size_t mHeld = 0;  // bytes of all blocks
};

}  // namespace hostdb
