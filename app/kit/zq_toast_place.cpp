#include "app/kit/zq_toast_place.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

int zqToastTopClearOf(int preferredTop, int height, int viewHeight, std::vector<ZQRowSpan> taken,
                      int gap) {
  std::sort(taken.begin(), taken.end(),
            [](const ZQRowSpan &a, const ZQRowSpan &b) { return a.top < b.top; });
  // The bands left between the spans, each span widened by the gap.
  std::vector<ZQRowSpan> free;
  int from = 0;
  for (const ZQRowSpan &span : taken) {
    if (span.bottom <= span.top) continue;
    const int top = span.top - gap;
    if (top > from) free.push_back({from, top});
    from = std::max(from, span.bottom + gap);
  }
  if (viewHeight > from) free.push_back({from, viewHeight});
  int best = preferredTop;
  int bestDistance = INT_MAX;
  for (const ZQRowSpan &band : free) {
    if (band.bottom - band.top < height) continue;
    const int top = std::clamp(preferredTop, band.top, band.bottom - height);
    const int distance = std::abs(top - preferredTop);
    if (distance < bestDistance) {
      best = top;
      bestDistance = distance;
    }
  }
  return best;
}
