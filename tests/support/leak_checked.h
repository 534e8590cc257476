#pragma once
// Set where the leak checker runs: Mesa keeps allocations it reports, so
// tests that load the GL driver skip themselves there.
#if defined(__SANITIZE_ADDRESS__)
#define RT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RT_LEAK_CHECKED 1
#endif
#endif
