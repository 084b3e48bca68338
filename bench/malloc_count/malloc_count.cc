// A counting allocator for the benchmarks, preloaded into cadhost
// (LD_PRELOAD=libmalloc_count.so): every call that allocates (malloc, calloc,
// realloc, the aligned forms; operator new reaches malloc) is counted and handed to
// the C library's own allocator. cadhost's phase times read the count through
// cadhost_malloc_calls.
#include <stddef.h>  // size_t only: the C library's declarations of these would clash
extern "C" {

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static long long g_calls;

long long cadhost_malloc_calls(void) { return __atomic_load_n(&g_calls, __ATOMIC_RELAXED); }

// A command runs on one thread (the read's parse thread has ended before it): a
// plain load and store, no locked add, keeps the count cheap. While the read's two
// threads run it is only approximate, and the figures count no malloc of the read.
static void count(void) {
  __atomic_store_n(&g_calls, __atomic_load_n(&g_calls, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
}

void* malloc(size_t size) {
  count();
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  count();
  return __libc_calloc(n, size);
}

void* realloc(void* block, size_t size) {
  count();
  return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  count();
  void* block = __libc_memalign(alignment, size);
  if (!block) return 12;  // ENOMEM
  *out = block;
  return 0;
}

}  // extern "C"
