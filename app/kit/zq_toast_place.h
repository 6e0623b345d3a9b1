#pragma once
// Where a passing message (a toast) stands so that it covers no control:
// a person reads it and can still press what it would have lain over. The
// caller hands over the rows the controls under the message's width take;
// the message keeps its place when it covers none of them, else goes to the
// nearest band between them that holds it.

#include <vector>

// Rows [top, bottom) of a view.
struct ZQRowSpan {
  int top = 0;
  int bottom = 0;
};

// The top of a box `height` rows high in a view `viewHeight` high: as near
// `preferredTop` as a band `gap` clear of every span of `taken` allows;
// `preferredTop` when no band holds the box.
int zqToastTopClearOf(int preferredTop, int height, int viewHeight, std::vector<ZQRowSpan> taken,
                      int gap);
