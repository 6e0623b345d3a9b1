// The two small XML fragments of the video-wall (decoder) operations: the
// replay-time fragment put into a receiver configuration, and the reading of
// a video output's capability fragment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ns_RirIRE {

// Layout of the video-output capability record.
constexpr int kVideoOutCapWords = 68;
constexpr int kVideoOutDefaultPane = 0;
constexpr int kVideoOutSupportMaxPane = 1;
constexpr int kVideoOutSupportPane = 2;  // 32 values
constexpr int kVideoOutDefaultStandard = 34;
constexpr int kVideoOutStandardCount = 35;
constexpr int kVideoOutSupportStandard = 36;  // 32 values
constexpr int kVideoOutMaxValues = 32;

// Writes "<tt:ReplayConfig><tt:BeginTime>b</tt:BeginTime><tt:EndTime>e
// </tt:EndTime></tt:ReplayConfig>" and a line feed into `buffer`, cut to
// `size` - 1 characters and terminated. Returns 0.
int32_t buildReplayConfigXml(int64_t begin, int64_t end, size_t size, char *buffer);

// Reads a tt:VideoOutCapabilities fragment (element names with their "tt:"
// prefix) into `caps`. 0; 101 for a null text; -1 when the text is no XML,
// is too large, or lacks a required element (values stored before that stay).
int32_t parseVideoOutCapabilities(const char *text, int32_t caps[kVideoOutCapWords]);

}  // namespace ns_RirIRE
