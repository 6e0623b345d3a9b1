// Deleting against a host of its own: a row's confirmed delete removes its
// event and tells the host; one the table refuses toasts and changes
// nothing; the checked rows go together, and none left ends edit mode.
#include "app/alarm/screens/zq_alarm_events_delete_panel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QWidget>

#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"

namespace zq_alarm_events_delete_panel_test {

// Counts the calls back, so a test can tell a refused delete (0) from one that went through (1).
struct FakeHost : ZQAlarmEventsDeletePanel::Host {
  QWidget *parent = nullptr;
  ZQAlarmEventsListModel *model = nullptr;
  int deleted = 0, left = 0;
  QWidget *panelParent() override { return parent; }
  ZQAlarmEventsListModel &listModel() override { return *model; }
  void rowsDeleted() override { ++deleted; }
  void leaveEditMode() override { ++left; }
};

class AlarmEventsDeletePanel : public AlarmEventsPanelTest {
 protected:
  ZQAlarmEventsDeletePanel &make(ZQAlarmEventsListModel &m) {
    auto host = std::make_unique<FakeHost>();
    // The panel takes ownership of the host below, so the raw pointer is kept first and is valid
    // only while panel_ lives.
    host_ = host.get();
    host_->parent = &screen_;
    host_->model = &m;
    panel_ = std::make_unique<ZQAlarmEventsDeletePanel>(std::move(host));
    return *panel_;
  }
  static void answerDelete(QMessageBox *box) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the null box
    // from being used.
    ASSERT_TRUE(box);
    box->findChild<QAbstractButton *>("deleteButton")->click();
  }

  // Declared before panel_, so the panel is destroyed first and the screen, with the boxes
  // parented to it, afterwards.
  QWidget screen_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsDeletePanel> panel_;
};

TEST_F(AlarmEventsDeletePanel, ARowsDeleteRemovesItsEventAndARefusedOneChangesNothing) {
  ZQAlarmEventsListModel &m = makeModel({panelEvent(false), panelEvent(false), panelEvent(true)});
  // Kept before the delete so the engine can be searched for this very event afterwards.
  const Event second = engine[1];
  ZQAlarmEventsDeletePanel &panel = make(m);

  tableTakes = false;
  panel.deleteRow(1);
  answerDelete(panel.deleteAlert);
  EXPECT_EQ(toasts(), std::vector<std::string>{"删除数据失败"});
  EXPECT_EQ(m.alarmFilterList().size(), 3u);
  EXPECT_EQ(host_->deleted, 0);

  tableTakes = true;
  // Row 1 is still the same event, as the refusal left all three rows in place.
  panel.deleteRow(1);
  answerDelete(panel.deleteAlert);
  EXPECT_EQ(m.alarmFilterList().size(), 2u);
  EXPECT_EQ(std::find(engine.begin(), engine.end(), second), engine.end());
  EXPECT_EQ(host_->deleted, 1);
  EXPECT_EQ(host_->left, 0);  // rows are left
}

TEST_F(AlarmEventsDeletePanel, DeletingEveryCheckedRowEndsEditMode) {
  ZQAlarmEventsListModel &m = makeModel({panelEvent(false), panelEvent(false)});
  // Edit mode comes first, then the checks, so the panel starts with both rows checked.
  m.onEditButtonClick(true);
  m.setAllControlCheckedWithStatus(true);
  ZQAlarmEventsDeletePanel &panel = make(m);
  panel.deleteCheckedRows();
  ASSERT_TRUE(panel.deleteAllAlert);
  EXPECT_EQ(panel.deleteAllAlert->parentWidget(), &screen_);
  answerDelete(panel.deleteAllAlert);
  EXPECT_TRUE(m.alarmFilterList().empty());
  EXPECT_TRUE(engine.empty());
  EXPECT_EQ(host_->deleted, 1);
  // Two rows were checked and none stays, so the host is told to leave edit mode exactly once.
  EXPECT_EQ(host_->left, 1);
}

}  // namespace zq_alarm_events_delete_panel_test
