// Channel numbers from the long channel IDs of recorders and platforms.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

// Replaces the first 14 characters of `strID` by "0"s (a shorter text
// becomes 14 "0"s) and reads the hexadecimal digits that then lead the text;
// a value beyond the largest signed 64-bit number saturates to it. An empty
// or non-hexadecimal remainder gives 0. Callers keep the low 32 bits as the
// channel number.
int64_t convertChnIDToNum(std::string &strID);

}  // namespace ns_RirIRE
