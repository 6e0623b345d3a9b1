#pragma once
// Names a device gives (its own, its channels') are shown, never obeyed: a
// direction control inside one (U+202E and its kin) would otherwise turn
// round whatever the app draws after it on the same line, a pane's title,
// a list row or a window title, and could make one camera read as another.

#include <string>
#include <string_view>

namespace zqtext {

// The mark a direction control of a device's name is shown as: U+FFFD, one
// glyph every font draws, so the name's length stays what it was to the eye.
inline constexpr std::string_view kShownDirectionMark = "\xEF\xBF\xBD";

// `name` (UTF-8, as the device sent it) with every direction control
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) replaced by
// the mark; every other byte, broken sequences included, stays as it came.
std::string zqShownDeviceName(std::string_view name);

}  // namespace zqtext
