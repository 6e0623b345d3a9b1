#include "app/kit/zq_toast_place.h"

#include <gtest/gtest.h>

// A toast 40 rows high, centred at 280 of a 600-row view, 12 rows clear of
// the controls: where it goes, as a table.
TEST(ZQToastPlace, TheToastGoesToTheNearestBandClearOfTheControls) {
  struct Case {
    const char *what;
    std::vector<ZQRowSpan> taken;
    int top;
  } cases[] = {
      {"nothing under it", {}, 280},
      {"controls above and below, clear of it", {{0, 64}, {400, 444}}, 280},
      {"a button under it: moved below", {{260, 304}}, 316},
      {"a button under its top half: moved down", {{240, 290}}, 302},
      {"a button under its bottom half: moved up", {{300, 350}}, 248},
      {"a form down to just below it: under the form", {{64, 110}, {110, 300}, {300, 344}}, 356},
      {"no band high enough: where it was", {{0, 200}, {230, 600}}, 280},
      {"the only band that holds it far below: there", {{0, 250}, {270, 540}}, 552},
      {"unsorted spans", {{500, 540}, {260, 304}, {0, 64}}, 316},
  };
  for (const Case &c : cases)
    EXPECT_EQ(zqToastTopClearOf(280, 40, 600, c.taken, 12), c.top) << c.what;
}
