// HOST_SANITIZED is 1 in a build with AddressSanitizer or LeakSanitizer: the host then
// leaves memory to the sanitizers' own allocator (no pooling, every object freed),
// so that their checks see each object. Stand-in only.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HOST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HOST_SANITIZED 1
#endif
#endif
#ifndef HOST_SANITIZED
#define HOST_SANITIZED 0
#endif
