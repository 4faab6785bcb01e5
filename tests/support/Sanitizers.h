#pragma once
// Whether the test program runs under AddressSanitizer or ThreadSanitizer, for the few tests whose
// premise that changes: the runtime reserves terabytes of address space up front (an RLIMIT_AS below
// the current use fails every allocation, not the one under test), and the program runs several
// times slower.

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMORA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define LUMORA_TEST_SANITIZED 1
#endif
#endif
#ifndef LUMORA_TEST_SANITIZED
#define LUMORA_TEST_SANITIZED 0
#endif

#if LUMORA_TEST_SANITIZED
inline constexpr bool kSanitized = true;
// How much longer a timed step may take.
inline constexpr int kSanitizerSlowdown = 8;
#else
inline constexpr bool kSanitized = false;
inline constexpr int kSanitizerSlowdown = 1;
#endif

}  // namespace testsupport
