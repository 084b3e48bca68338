// RapidJSON, as the project includes it. Its internal stack (1.1.0) adds an offset
// to its null pointer on the first push, which clang's pointer-overflow check
// reports; the check is off for RapidJSON's own functions only.
#pragma once
#include <cstdlib>
#include <new>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/error/error.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

namespace drawingfile {

// RapidJSON's allocator with its failure thrown as std::bad_alloc: RapidJSON does
// not check what Malloc and Realloc give, and would write through a null pointer.
// A Realloc that fails leaves the block with its owner, which frees it.
class CheckedAllocator {
 public:
  static const bool kNeedFree = true;
  void* Malloc(size_t size) {
    if (!size) return nullptr;
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  void* Realloc(void* original, size_t, size_t newSize) {
    if (!newSize) {
      std::free(original);
      return nullptr;
    }
    void* p = std::realloc(original, newSize);
    if (!p) throw std::bad_alloc();
    return p;
  }
  static void Free(void* p) { std::free(p); }
};

using JsonReader = rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, CheckedAllocator>;
using JsonDocument = rapidjson::GenericDocument<rapidjson::UTF8<>,
                                                rapidjson::MemoryPoolAllocator<CheckedAllocator>,
                                                CheckedAllocator>;

}  // namespace drawingfile
