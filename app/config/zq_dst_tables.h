#pragma once
// The daylight-saving page's tables and rules: the picker columns of a
// boundary (month, week of the month, weekday, hour) and their texts, the
// offset choices, the default rule and the checks of a confirmed choice and
// of a stored rule.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_time_beans.h"

using ZQDSTRows = std::vector<int64_t>;

// The four columns of a boundary picker, in order: "Jan".."Dec",
// "1st".."last", "Sun".."Sat", "00:00".."23:00".
const std::vector<std::vector<std::string>> &zqDSTPickerColumns();
// The offset choices in minutes: 30, 60, 90, 120.
const std::vector<int64_t> &zqDSTOffsetChoices();

// Whether every value of the boundary has its row in the columns.
bool zqDSTBoundaryInTables(const ZQDSTTimeConfigBean &boundary);
// The boundary's row in each column (month - 1, week - 1, weekday, hour).
ZQDSTRows zqDSTRowsOfBoundary(const ZQDSTTimeConfigBean &boundary);
// The boundary the rows pick; nothing when a row is not in its column.
std::shared_ptr<ZQDSTTimeConfigBean> zqDSTBoundaryOfRows(const ZQDSTRows &rows);
// The four row texts joined by single spaces ("Mar last Sun 01:00"); empty
// for a boundary outside the tables.
std::string zqDSTBoundaryText(const ZQDSTTimeConfigBean &boundary);

// Used while nothing usable is stored: DST on in `zone`, from the last
// Sunday of March 01:00 to the last Sunday of October 02:00, 60 minutes.
std::shared_ptr<ZQSystemTimeBean> zqDSTDefaultRule(int64_t zone);
// The stored rule when both its boundaries lie in the tables, else the
// default rule: the page indexes the tables with the stored values.
std::shared_ptr<ZQSystemTimeBean> zqDSTShownRule(std::shared_ptr<ZQSystemTimeBean> stored,
                                                 int64_t zone);

enum class ZQDSTChoice { Accepted, SameMonth, OutOfTables };
// Applies the boundary picker's rows to the rule; equal months (or rows
// outside the columns) leave it untouched.
ZQDSTChoice zqDSTApplyBoundaries(ZQSystemTimeBean &rule, const ZQDSTRows &start,
                                 const ZQDSTRows &end);
// Applies the offset picker's row; false (rule untouched) outside the choices.
bool zqDSTApplyOffsetRow(ZQSystemTimeBean &rule, int64_t row);
