#pragma once
// What a media file says of itself without being played: its duration as
// the container states it (no precise timing, nothing decoded).

#include <string>

namespace platform::media {

// Seconds; 0 when the file cannot be read or states no duration.
double mediaFileDuration(const std::string &pathOrUrl);

}  // namespace platform::media
