/*
 * Parses the creation date and prints its calendar fields with leading zeros, so 2024-03-05
 * becomes 2024/03/05; a text that does not parse returns early as empty.
 */
#include "app/alarm/zq_file_manger_cell_state.h"

#include <cstdio>

#include "app/foundation/zq_public_util.h"

std::string zqFileCellDateText(const std::string &creationDate) {
  const auto date = ZQPublicUtil::getShortDateWithCurCalendarDateString(creationDate);
  if (!date) return "";
  const tagVEXTALTime t = ZQPublicUtil::getGregorianTimeStructWithDate(*date);
  char text[32];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u", t.dwYear, t.dwMonth, t.dwDay);
  return text;
}
