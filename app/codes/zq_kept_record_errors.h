#pragma once
// The scrambled-stream errors a playing pane keeps on its record: later
// searches and speed changes leave them, so that the pane goes on saying
// why it shows nothing. One per device session kind.

#include <cstdint>

namespace app::codes {

inline constexpr std::int32_t kKeptRecordErrorSdk3 = 1544;
inline constexpr std::int32_t kKeptRecordErrorVexTal = 2287;

}  // namespace app::codes
