#pragma once
// Which storyboard holds each screen opened from code. Callers never name a
// storyboard: the routing operation asks this table, and an identifier it
// does not hold belongs to "Main". Identifiers match exactly, case and all.

#include <string>
#include <vector>

class ZQStoryboardRoutes {
 public:
  static const char *const kMainStoryboard;
  static std::string storyboardForIdentifier(const std::string &identifier);
  // Every identifier of the table, in table order.
  static std::vector<std::string> identifiers();
};
