/*
 * Turns resolution and rate texts into labels, numbers and shortened lists. Both kinds of text go
 * through one integer parser, which yields 0 rather than an error.
 */
#include "app/live/screens/zq_stream_define_lists.h"

#include <array>
#include <cerrno>
#include <cstdlib>

namespace {

struct KnownResolution {
  const char *key, *label;
  int64_t width, height;
};
// The first key contained in the text wins, so a new entry whose key contains another's must stand
// before it.
constexpr std::array<KnownResolution, 12> kKnownResolutions{{
    {"176*144", "176*144(QCIF)", 176, 144},
    {"352*288", "352*288(CIF)", 352, 288},
    {"704*288", "704*288(2CIF)", 704, 288},
    {"704*576", "704*576(4CIF)", 704, 576},
    {"720*288", "720*288(HalfD1)", 720, 288},
    {"720*576", "720*576(D1)", 720, 576},
    {"960*576", "960*576(960H)", 960, 576},
    {"1024*768", "1024*768(XGA)", 1024, 768},
    {"1280*720", "1280*720(720P)", 1280, 720},
    {"1280*960", "1280*960(960P)", 1280, 960},
    {"1280*1024", "1280*1024(SXGA)", 1280, 1024},
    {"1920*1080", "1920*1080(1080P)", 1920, 1080},
}};

// The leading integer of `text` (after blanks), 0 when it has none or it
// does not fit.
int64_t leadingInteger(const std::string &text) {
  errno = 0;
  char *end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE) return 0;
  return value;
}

}  // namespace

ZQStreamResolution zqStreamResolution(const std::string &text) {
  for (const KnownResolution &known : kKnownResolutions)
    if (text.find(known.key) != std::string::npos) return {known.label, known.width, known.height};
  // "800*600" is in no table entry and gives 800 and 600; a text without a star keeps height 0.
  ZQStreamResolution r{text, leadingInteger(text), 0};
  const std::size_t star = text.find('*');
  if (star != std::string::npos) r.height = leadingInteger(text.substr(star + 1));
  return r;
}

int64_t zqStreamRateNumber(const std::string &text) { return leadingInteger(text); }

std::vector<std::string> zqStreamRatesUpTo(const std::vector<std::string> &all, int64_t maximum,
                                           const std::string &fallback,
                                           const std::function<bool(int64_t)> &fits) {
  // The list's size stands for "nothing found", so an empty list also ends in the fallback.
  std::size_t cut = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const int64_t rate = zqStreamRateNumber(all[i]);
    // The scan runs on after a match, and the last match sets the cut. With "5", "30", "10" and a
    // maximum of 15 the cut is 2, so "30" stays in the result.
    if (rate <= maximum && (!fits || fits(rate))) cut = i;
  }
  if (cut == all.size()) return {fallback};
  return std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut) + 1);
}
