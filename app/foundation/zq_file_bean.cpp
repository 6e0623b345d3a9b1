/*
 * Joins a file record's path, video flag, timestamp, date and size into one line of text for
 * reading.
 */
#include "app/foundation/zq_file_bean.h"

#include <cstdio>

std::string ZQFileBean::description() const {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, " | isVideo=>%d | creationTimestamp=>%lf", isVideo ? 1 : 0,
                creationTimestamp);
  return "path=>" + path + numbers + " | creationDate=>" + creationDate + " | size=>" +
         std::to_string(size);
}
