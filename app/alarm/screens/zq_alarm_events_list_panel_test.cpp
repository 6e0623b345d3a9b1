// The events list against a host of its own: a row per shown event with
// the empty state told to the host, the row heights, a tap that reads only
// its row, and the row's delete and actions handed on with their row.
#include "app/alarm/screens/zq_alarm_events_list_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace zq_alarm_events_list_panel_test {

// Records what the panel reports instead of acting on it. `model` must be set before the panel
// first asks for its list, because `listModel` dereferences it unconditionally.
struct FakeHost : ZQAlarmEventsListPanel::Host {
  ZQAlarmEventsListModel *model = nullptr;
  std::vector<bool> empties;
  // One string for each action handed over, in call order, so a single comparison checks the kind
  // of action, its row and the sequence.
  std::vector<std::string> handed;
  int read = 0, checks = 0;
  ZQAlarmEventsListModel &listModel() override { return *model; }
  void setEmptyShown(bool empty) override { empties.push_back(empty); }
  void rowRead() override { ++read; }
  void checksChanged() override { ++checks; }
  void deleteRow(int row) override { handed.push_back("delete " + std::to_string(row)); }
  void startLinkage(int row, bool live) override {
    handed.push_back((live ? "live " : "playback ") + std::to_string(row));
  }
  void checkAccessControlDetail(int row) override {
    handed.push_back("detail " + std::to_string(row));
  }
  void showPictures(int row) override { handed.push_back("pictures " + std::to_string(row)); }
};

class AlarmEventsListPanel : public AlarmEventsPanelTest {
 protected:
  // The panel takes ownership of the fake, while `host_` keeps a plain pointer for reading the
  // records; it is valid as long as `panel_` holds that panel. `makeViews` has to come before the
  // resize, as `tableView` is null until then.
  ZQAlarmEventsListPanel &make(ZQAlarmEventsListModel &m) {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    host_->model = &m;
    panel_ = std::make_unique<ZQAlarmEventsListPanel>(std::move(host));
    panel_->makeViews(&content_);
    panel_->tableView->resize(390, 600);
    return *panel_;
  }

  // Declared before `panel_` and therefore destroyed after it, so the parent widget outlives the
  // panel that built its list inside it.
  QWidget content_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsListPanel> panel_;
};

TEST_F(AlarmEventsListPanel, RowsFollowTheShownListAndATapReadsOnlyItsRow) {
  ZQAlarmEventsListModel &m = makeModel({panelEvent(false), panelEvent(false)});
  ZQAlarmEventsListPanel &panel = make(m);
  panel.reloadData();
  EXPECT_EQ(panel.tableView->numberOfRowsInSection(0), 2);
  // An assertion that stops the test, since `back()` on an empty vector is undefined.
  ASSERT_FALSE(host_->empties.empty());
  EXPECT_FALSE(host_->empties.back());
  EXPECT_EQ(panel.heightForRowAtIndexPath(panel.tableView, {0, 0}), 135);

  panel.didSelectRowAtIndexPath(panel.tableView, {0, 1});
  EXPECT_FALSE(engine[0]->read);
  EXPECT_TRUE(engine[1]->read);
  EXPECT_EQ(host_->read, 1);
  // The count of 1 covers the tap above as well: had the tap reported a changed check, the total
  // would be 2.
  panel.selectedCellWithIndexPath({0, 0}, true);
  EXPECT_TRUE(m.controlList()[0].isChecked);
  EXPECT_EQ(host_->checks, 1);

  // Live and playback reach the host through one call with a flag, so the expected words check the
  // flag as well as the row.
  panel.deleteCellWithIndexPath({0, 1});
  panel.startLiveWithIndexPath({0, 0});
  panel.playbackWithIndexPath({0, 1});
  panel.checkACSAlarmDetailWithIndexPath({0, 0});
  panel.alarmImageWithIndexPath({0, 1});
  EXPECT_EQ(host_->handed, (std::vector<std::string>{"delete 1", "live 0", "playback 1", "detail 0",
                                                     "pictures 1"}));

  engine.clear();
  m.loadAlarmEventsFormLastAlarmEvents();
  panel.reloadData();
  EXPECT_EQ(panel.tableView->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(host_->empties.back());
}

}  // namespace zq_alarm_events_list_panel_test
