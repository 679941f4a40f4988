// platform/tests/Sanitizers.h: the sanitizers the tests are built with, for the tests whose
// bounds of memory, address space or time a sanitizer moves.
#pragma once

#if defined(__has_feature)
#define ULVO_TEST_HAS_FEATURE(feature) __has_feature(feature)
#else
#define ULVO_TEST_HAS_FEATURE(feature) 0
#endif

namespace Platform::Testing {

#if defined(__SANITIZE_ADDRESS__) || ULVO_TEST_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__) || ULVO_TEST_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

#if ULVO_TEST_HAS_FEATURE(memory_sanitizer)
inline constexpr bool kMemorySanitizer = true;
#else
inline constexpr bool kMemorySanitizer = false;
#endif

}  // namespace Platform::Testing

#undef ULVO_TEST_HAS_FEATURE
