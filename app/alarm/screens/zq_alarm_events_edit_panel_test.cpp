// Edit mode against a host of its own: entering it with rows shows the
// bottom bar with nothing checked and its buttons off, an empty list is
// refused with a warning only from the edit button, and share and delete
// with nothing checked toast instead of going on.
#include "app/alarm/screens/zq_alarm_events_edit_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_panel_test_support.h"

namespace zq_alarm_events_edit_panel_test {

// Stands in for the screen and records what the panel reports.
struct FakeHost : ZQAlarmEventsEditPanel::Host {
  ZQAlarmEventsListModel *model = nullptr;
  ZQAlarmEventsScreenServices s;
  // Keeps the order of the mode changes, not just their number.
  std::vector<bool> modes;
  int changed = 0, confirms = 0;
  ZQAlarmEventsListModel &listModel() override { return *model; }
  const ZQAlarmEventsScreenServices &services() override { return s; }
  void rowsChanged() override { ++changed; }
  void editModeChanged(bool edit) override { modes.push_back(edit); }
  void confirmDeleteChecked() override { ++confirms; }
};

class AlarmEventsEditPanel : public AlarmEventsPanelTest {
 protected:
  ZQAlarmEventsEditPanel &make(ZQAlarmEventsListModel &m) {
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    host_->model = &m;
    // Any status but 0 keeps the network toast out of the toasts the tests compare.
    host_->s.networkStatus = [] { return 1; };
    host_->s.share = [this](const std::string &text, QWidget *) { shared.push_back(text); };
    panel_ = std::make_unique<ZQAlarmEventsEditPanel>(std::move(host));
    // Made before makeViews, which keeps the pointer; bar_ owns the button.
    menu_ = new QPushButton(&bar_);
    panel_->makeViews(&bar_, menu_, &content_);
    // The panel asks menuButton->isVisible(), which is false until the bar is shown, so a click on
    // the edit button would otherwise not count as a request from it.
    bar_.show();
    content_.show();
    return *panel_;
  }

  // Outlive panel_, being declared before it, and take the buttons with them when they go.
  QWidget bar_, content_;
  QPushButton *menu_ = nullptr;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQAlarmEventsEditPanel> panel_;
  std::vector<std::string> shared;
};

TEST_F(AlarmEventsEditPanel, EditModeStartsWithNothingCheckedAndSharesTheCheckedRows) {
  ZQAlarmEventsListModel &m = makeModel({panelEvent(true), panelEvent(false)});
  for (auto &e : engine) e->sdkType = "SDK3";
  ZQAlarmEventsEditPanel &panel = make(m);
  panel.editButton->click();
  ASSERT_TRUE(m.isEdit());
  EXPECT_EQ(host_->modes, std::vector<bool>{true});
  EXPECT_TRUE(panel.bottomView->isVisibleTo(&content_));
  EXPECT_FALSE(menu_->isVisibleTo(&bar_));
  EXPECT_TRUE(panel.shutDownButton->isVisibleTo(&bar_));
  // Rows exist but none is checked, so the three actions are off while select all stays usable.
  for (QPushButton *b : {panel.readButton, panel.exportButton, panel.deleteButton})
    EXPECT_FALSE(b->isEnabled());

  // Nothing checked: share and delete only toast.
  panel.onExportButtonClick();
  // The handlers are called directly because click() does nothing on a disabled button.
  panel.onDeleteButtonClick();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"您未选择任何项目！", "您未选择任何项目！"}));
  EXPECT_TRUE(shared.empty());
  EXPECT_EQ(host_->confirms, 0);

  // The click checks the button first, then its handler passes that state to the rows and enables
  // the actions.
  panel.selectedAllButton->click();
  EXPECT_TRUE(panel.deleteButton->isEnabled());
  panel.exportButton->click();
  // Both checked rows go out as one text, so there is one share and not two.
  EXPECT_EQ(shared.size(), 1u);
  panel.deleteButton->click();
  EXPECT_EQ(host_->confirms, 1);

  panel.shutDownButton->click();
  EXPECT_FALSE(m.isEdit());
  // One report for entering and one for leaving, in that order.
  EXPECT_EQ(host_->modes, (std::vector<bool>{true, false}));
  EXPECT_TRUE(menu_->isVisibleTo(&bar_));
}

TEST_F(AlarmEventsEditPanel, AnEmptyListIsRefusedWithAWarningOnlyFromTheEditButton) {
  ZQAlarmEventsListModel &m = makeModel({});
  ZQAlarmEventsEditPanel &panel = make(m);
  // Goes through the close button's path, which stays silent on an empty list.
  panel.leaveEditMode();
  EXPECT_TRUE(toasts().empty());
  panel.editButton->click();
  EXPECT_EQ(toasts(), std::vector<std::string>{"暂无事件信息可编辑"});
  EXPECT_FALSE(m.isEdit());
  // The refusal still refreshes the looks, which must keep the bottom bar hidden.
  EXPECT_FALSE(panel.bottomView->isVisibleTo(&content_));
}

}  // namespace zq_alarm_events_edit_panel_test
