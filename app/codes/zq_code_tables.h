// Constant code tables of ZQCodeManager. Each text is the Chinese original,
// which is also its key in the app's string tables; nothing here is
// localised, the manager does that when a text is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace app::codes {

struct CodeText {
  std::int64_t code;
  const char *text;
};

struct CodeTable {
  const CodeText *rows;
  std::size_t count;
};

// The one lookup every table goes through.
std::optional<const char *> findText(const CodeTable &table, std::int64_t code);

struct CategoryRange {
  std::int32_t first;
  std::int32_t last;
  int category;
};

struct AlarmTables {
  CodeTable names;
  const CategoryRange *categories;
  std::size_t categoryCount;
};

extern const CodeTable kSet0SmallTable;
extern const CodeTable kSet0LargeTable;
extern const CodeTable kSet1Group0Table;
extern const CodeTable kSet1Group1Table;
extern const CodeTable kSet1Group2Table;
extern const CodeTable kSet1Group3Table;
extern const CodeTable kSet1Group4Table;
extern const CodeTable kSet1MediaTable;
extern const CodeTable kSet1LiveTalkSnapTable;
extern const CodeTable kSet1PtzUserDeviceFileTable;
extern const CodeTable kSet1StreamTable;
extern const CodeTable kSet1OfflineUserTable;
// Indexed by alarm event type 0-5.
extern const AlarmTables kAlarmTypes[6];
extern const CodeTable kPlatformSubTypesTable;
extern const CodeTable kCloudResultsTable;
extern const CodeTable kQuickAddResultsTable;
extern const CodeTable kUpgradeStatesTable;
extern const CodeTable kImportResultsTable;
extern const CodeTable kLiveStreamsTable;
extern const CodeTable kPlaybackStreamsTable;

}  // namespace app::codes
