#pragma once
// What the tests allow for in the sanitizer build (-DKP_SANITIZE=ON), whose game executable and tests are
// built with the same flags: the address sanitizer's checks make the game several times slower, and its
// quarantine keeps freed memory resident on purpose, so time limits and memory growth get its measure.

#if defined(__SANITIZE_ADDRESS__)
#define KP_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KP_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KP_UNDER_ADDRESS_SANITIZER
#define KP_UNDER_ADDRESS_SANITIZER 0
#endif

// Whether this build runs under the address sanitizer.
inline constexpr bool KpUnderAddressSanitizer = KP_UNDER_ADDRESS_SANITIZER != 0;

// How many times as long the game takes under the address sanitizer (its start-up, frames and saves),
// measured with room to spare on a busy machine.
inline constexpr double KpSanitizerSlowdown = KpUnderAddressSanitizer ? 4.0 : 1.0;

// A time limit (seconds) of a plain build, in this build's measure.
inline constexpr double KpTimeLimit(double Seconds) { return Seconds * KpSanitizerSlowdown; }

// The address sanitizer holds freed memory back (its quarantine, 256 MB by default) to catch a use after
// free, so it stays resident. A test that measures a game's resident growth starts it with a small
// quarantine (KpQuarantineEnvironment, a word for FLaunchedGame::Environment) and allows for that much.
inline constexpr long KpMeasuredQuarantineKB = KpUnderAddressSanitizer ? 16 * 1024 : 0;
inline const char* KpQuarantineEnvironment() { return "ASAN_OPTIONS=quarantine_size_mb=16"; }
