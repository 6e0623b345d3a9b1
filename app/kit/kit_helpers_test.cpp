/*
 * Checks two list helpers: removal of records by a text property, over values and shared pointers,
 * and the prompts handed to a pull-to-refresh list. The removal tests compare what is left by
 * serial; the prompt test fills the process-wide string tables and clears them at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/kit/qmtk_table_view_refresh.h"
#include "app/kit/zq_remove_special.h"
#include "platform/foundation/localizer.h"

namespace {

struct Device {
  std::string serial;
  std::optional<std::string> name;
  int channels = 0;
  // Leaves out `channels`, so that records can differ there and still be equal; the test of equal
  // elements depends on it.
  bool operator==(const Device &o) const { return serial == o.serial && name == o.name; }
};

std::vector<std::string> serials(const std::vector<Device> &v) {
  std::vector<std::string> out;
  for (const auto &d : v) out.push_back(d.serial);
  return out;
}

TEST(RemoveSpecial, RemovesTheRecordsWhoseTextPropertyMatches) {
  // Both "A" records must go, first and last, whatever their names.
  std::vector<Device> devices{{"A", "x"}, {"B", "y"}, {"A", std::nullopt}};
  removeObjectsByKey(
      devices, [](const Device &d) { return d.serial; }, "A");
  EXPECT_EQ(serials(devices), (std::vector<std::string>{"B"}));

  // A property that is absent, or not a text, never matches.
  std::vector<Device> named{{"A", "x"}, {"B", std::nullopt}, {"C", "x"}};
  removeObjectsByKey(
      named, [](const Device &d) { return d.name; }, "x");
  EXPECT_EQ(serials(named), (std::vector<std::string>{"B"}));
  // The number 1 is not converted to the text "1", so the record stays.
  std::vector<Device> counted{{"A", "x", 1}};
  removeObjectsByKey(
      counted, [](const Device &d) { return d.channels; }, "1");
  EXPECT_EQ(counted.size(), 1u);

  std::vector<Device> none{{"A", "x"}};
  removeObjectsByKey(
      none, [](const Device &d) { return d.serial; }, "Z");
  EXPECT_EQ(none.size(), 1u);
}

TEST(RemoveSpecial, ElementsEqualToAFoundOneGoToo) {
  // Equality here ignores `channels`; the third is equal to the first found.
  std::vector<Device> devices{{"A", "x", 1}, {"B", "y", 2}, {"A", "x", 3}};
  // Only the first record yields "A"; the other two yield an empty text. The third goes because it
  // equals the first, while "B" differs and stays.
  removeObjectsByKey(
      devices, [](const Device &d) { return d.channels == 1 ? d.serial : ""; }, "A");
  EXPECT_EQ(serials(devices), (std::vector<std::string>{"B"}));
}

// Shared pointers compare by address, not by the device they hold, so only the pointer whose own
// property matches is removed.
TEST(RemoveSpecial, RecordsWithoutEqualityAreRemovedByTheirMatch) {
  std::vector<std::shared_ptr<Device>> devices{std::make_shared<Device>(Device{"A", {}}),
                                               std::make_shared<Device>(Device{"B", {}})};
  removeObjectsByKey(
      devices, [](const auto &d) { return d->serial; }, "B");
  // Stops the test here on a wrong size, before the first element is read.
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]->serial, "A");
}

// Stands in for a real list and keeps the last prompts it was given.
struct PromptList : QMTKRefreshPromptTarget {
  QMTKRefreshPrompts shown;
  void setRefreshPrompts(const QMTKRefreshPrompts &p) override { shown = p; }
};

TEST(QMTKTableViewRefresh, TheSixPromptsAreLocalisedKeys) {
  platform::Localizer::setPreferredLanguages({"en"});
  // Only one of the six keys is translated, so the checks cover both a lookup that succeeds and
  // the fallback to the key.
  platform::Localizer::setStringTable("en", {{"下拉可以刷新", "Pull down to refresh"}});
  PromptList table, collection;
  QMTKTableViewRefresh::initPrompt(table);
  QMTKTableViewRefresh::initPromptCollectionView(collection);
  EXPECT_EQ(table.shown.headerIdle, "Pull down to refresh");
  EXPECT_EQ(table.shown.headerPulling, "松开立即刷新");  // untranslated: the key
  EXPECT_EQ(table.shown.headerRefreshing, "正在刷新...");
  EXPECT_EQ(table.shown.footerIdle, "上拉可以加载更多数据");
  EXPECT_EQ(table.shown.footerPulling, "松开立即加载更多数据");
  EXPECT_EQ(table.shown.footerRefreshing, "正在加载数据...");
  EXPECT_EQ(collection.shown.headerIdle, table.shown.headerIdle);
  EXPECT_EQ(collection.shown.footerRefreshing, table.shown.footerRefreshing);
  platform::Localizer::clearStringTables();
}

}  // namespace
