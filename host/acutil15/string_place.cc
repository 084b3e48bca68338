/*
 * Rules out, from the address alone, pointers that cannot be heap blocks, and gives the reason as
 * text. The tests go from texts the host has lent, through page mapping, the calling thread's
 * stack and the loaded images, to alignment; the first that matches decides.
 */
#include "acutil15/string_place.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "acrx15/strict.h"

namespace hostutil {
namespace {

struct StackBounds {
  uintptr_t low = 0, high = 0;
};

// The calling thread's stack, found once per thread.
const StackBounds& stackBounds() {
  thread_local StackBounds bounds;
  thread_local bool known = false;
  if (!known) {
    // Set before the lookup, so a failure is not retried; the bounds then stay 0 and 0, and no
    // address counts as on the stack.
    known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* base = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        bounds.low = reinterpret_cast<uintptr_t>(base);
        bounds.high = bounds.low + size;
      }
      pthread_attr_destroy(&attr);
    }
  }
  return bounds;
}

bool mapped(const void* p) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // mincore takes only a page-aligned address: with 4096-byte pages, 0x12345 becomes 0x12000. Its
  // success shows the page is mapped; the residency byte is ignored.
  uintptr_t start = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  unsigned char resident;
  return mincore(reinterpret_cast<void*>(start), 1, &resident) == 0;
}

}  // namespace

const char* whyNotFreeable(const void* text) {
  if (hoststrict::lentAs(text)) return "text lent by the host";
  uintptr_t at = reinterpret_cast<uintptr_t>(text);
  if (!mapped(text)) return "not the address of an allocation";
  const StackBounds& stack = stackBounds();
  if (at >= stack.low && at < stack.high) return "on the stack";
  Dl_info info;
  if (dladdr(text, &info) && info.dli_fname) return "in the image of a library (a literal or a static buffer)";
  // Heap blocks are aligned; a number's bits put in the place of a string rarely are.
  if (at % alignof(void*) != 0) return "not the address of an allocation";
  return nullptr;
}

}  // namespace hostutil
