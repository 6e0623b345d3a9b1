/*
 * Checks the look-up with hits, misses and wrong case, then the table's size and uniqueness.
 */
#include "app/kit/zq_storyboard_routes.h"

#include <gtest/gtest.h>

#include <set>

TEST(ZQStoryboardRoutes, IdentifiersFindTheirStoryboardAndOthersAreMain) {
  const std::pair<const char *, const char *> cases[] = {
      {"ZQLiveViewController", "Live"},
      {"BaseSelectViewController", "Option"},
      {"ZQBaseWebViewController", "Help"},
      {"ZQalarmImageViewController", "Alarm"},
      {"ZQAlarmImageController", "alarmImage"},
      {"ZQFindNewDeviceViewController", "Emboitement"},
      {"MenuViewController", "Root"},
      {"ZQDeviceAccountViewController", "Account"},
      {"zqliveviewcontroller", "Main"},  // case matters
      {"SomeMainScene", "Main"},
      {"", "Main"},
  };
  // The identifier is added to the message because one loop runs the whole list.
  for (const auto &[id, storyboard] : cases) {
    EXPECT_EQ(ZQStoryboardRoutes::storyboardForIdentifier(id), storyboard) << id;
  }
}

TEST(ZQStoryboardRoutes, TableHoldsEachOf93IdentifiersOnce) {
  auto ids = ZQStoryboardRoutes::identifiers();
  // Adding or removing a row means changing this number.
  EXPECT_EQ(ids.size(), 93u);
  // A set drops repeats, so one doubled row leaves it one smaller than the list.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}
