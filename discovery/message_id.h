// The MessageID every probe carries; replies are accepted only when their
// RelatesTo names the current one.
#pragma once

#include <stdint.h>

#include <string>

namespace discovery {

// Mode words carried as the MessageID's second number.
inline constexpr unsigned kModeAuto = 6;
inline constexpr unsigned kModeRange = 1;

// "urn:uuid:<n>-<mode>-d68a-1dd2-11b2-a105-010203040506" with n from 8888 to
// 17887. n comes from the kernel's random source, so that a reply cannot be
// forged by guessing it from the clock.
std::string NewMessageID(unsigned uMode);

// The same text for a given n (exposed for tests).
std::string FormatMessageID(unsigned uNumber, unsigned uMode);

}  // namespace discovery
