#pragma once
// The user-defined stream's lists without widgets: the standard names of
// "width*height" resolutions, and the frame and bit rates a channel can
// take, cut from the full lists.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ZQStreamResolution {
  std::string label;
  int64_t width = 0, height = 0;
};
// A known size by containment, tried in order; any other text is its own
// label, its width the number before "*", its height the one after it.
ZQStreamResolution zqStreamResolution(const std::string &text);

// The entries of `all` up to and including the last one whose number is
// not above `maximum` and that `fits` (when given); `fallback` alone when
// none is.
std::vector<std::string> zqStreamRatesUpTo(const std::vector<std::string> &all, int64_t maximum,
                                           const std::string &fallback,
                                           const std::function<bool(int64_t)> &fits = {});

// The leading integer of a rate text ("25", "1024K"); 0 when none.
int64_t zqStreamRateNumber(const std::string &text);
