#pragma once
// Whether the address sanitizer's heap stands in for the C library's: it
// gives nothing back on request and keeps freed blocks in a quarantine of
// its own (256 MB unless ASAN_OPTIONS says otherwise), so figures of a
// process's memory mean something else under it.

namespace qel::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerHeap = true;
#else
inline constexpr bool kSanitizerHeap = false;
#endif
#else
inline constexpr bool kSanitizerHeap = false;
#endif

// Whether a sanitizer's shadow memory (the address, thread or memory
// sanitizer's) takes so much address space that the calculation helper
// sets no limit on it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerShadowMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kSanitizerShadowMemory = true;
#else
inline constexpr bool kSanitizerShadowMemory = false;
#endif
#else
inline constexpr bool kSanitizerShadowMemory = false;
#endif

// The sanitizer's default quarantine of freed blocks, in KiB.
inline constexpr long kSanitizerQuarantineKiB = 256L * 1024;

}  // namespace qel::test
