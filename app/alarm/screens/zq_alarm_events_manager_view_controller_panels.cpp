// The events screen's panels, each made with the screen and given a host
// that answers what the panel asks of the screen by reaching the screen's
// model, services and other panels.
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "platform/ui/screen_metrics.h"

namespace zq_alarm_events_hosts {

using Screen = ZQAlarmEventsManagerViewController;

// The screen owns each panel and the panel owns its host, so the plain reference to the screen
// that the hosts below keep stays good for as long as the host is there.
class RemindHost : public ZQAlarmEventsRemindPanel::Host {
 public:
  explicit RemindHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  bool notificationsAllowed() override { return screen_.screenServices().notificationsAllowed(); }
  void openSettings() override { screen_.screenServices().openSettings(); }
  // The whole layout pass is run, because layoutContent() starts contenView at contentTop() plus
  // this bar's alarmFilterViewTop(), so a change of the bar moves the filter bar, the notice and
  // the list together.
  void remindShownChanged() override { screen_.layoutContent(); }

 private:
  Screen &screen_;
};

class FilterBarHost : public ZQAlarmEventsFilterBarPanel::Host {
 public:
  explicit FilterBarHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  void filterFound(const ZQAlarmEventsFilterBarPanel::Events &shown) override {
    // Not before the list is made.
    if (!screen_.list().tableView) return;
    // The model takes the new rows before the table is reloaded, because the list panel reads its
    // rows through ListHost::listModel(); the other way round the table would show the previous
    // rows.
    screen_.model().setShownList(shown);
    screen_.list().reloadData();
    screen_.updateAlarmStatus();
  }
  // Unlike filterFound(), this brings no events and leaves the model's list alone; it only redraws
  // the edit bar's button, the status and the rows.
  void filterApplied() override {
    screen_.edit().setBottomButtonImage();
    screen_.updateAlarmStatus();
    screen_.list().reloadData();
  }

 private:
  Screen &screen_;
};

class NoticeHost : public ZQAlarmEventsNoticePanel::Host {
 public:
  explicit NoticeHost(Screen &screen) : screen_(screen) {}
  bool isEditing() override { return screen_.isEdit(); }
  // The stored events are put in the list first, then a refresh is begun. Nothing is hidden here:
  // the notice goes when the refresh panel reports its start through
  // RefreshHost::refreshStarting().
  void noticeTapped() override {
    screen_.loadAlarmEventsFormLastAlarmEvents();
    screen_.refresh().beginRefreshing();
  }
  // The layout pass calls the notice's layout(), which only reads the height already stored and
  // does not report back, so this cannot loop.
  void noticeShownChanged() override { screen_.layoutContent(); }

 private:
  Screen &screen_;
};

class RefreshHost : public ZQAlarmEventsRefreshPanel::Host {
 public:
  explicit RefreshHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  // Looked up at each call and not kept, since the refresh panel is made before the list panel,
  // and tableView can still be null, as the check in filterFound() shows.
  platform::ui::TableView *listView() override { return screen_.list().tableView; }
  const ZQAlarmEventsScreenServices &services() override { return screen_.screenServices(); }
  void refreshStarting() override { screen_.noticePanel().hiddenHasNewEventNotice(); }
  void headerShownChanged() override { screen_.layoutContent(); }

 private:
  Screen &screen_;
};

class ListHost : public ZQAlarmEventsListPanel::Host {
 public:
  explicit ListHost(Screen &screen) : screen_(screen) {}
  ZQAlarmEventsListModel &listModel() override { return screen_.model(); }
  void setEmptyShown(bool empty) override {
    screen_.noContentImage()->setVisible(empty);
    screen_.noContentLabel()->setVisible(empty);
  }
  // Only the status is renewed here, while the answer of the same name in RowActionsHost reloads
  // the table as well.
  void rowRead() override { screen_.updateAlarmStatus(); }
  // Runs when row checks change; the table is not reloaded, only what depends on the checks: the
  // status, the bottom button's picture and whatever the edit panel derives in followChecks().
  void checksChanged() override {
    screen_.updateAlarmStatus();
    screen_.edit().setBottomButtonImage();
    screen_.edit().followChecks();
  }
  void deleteRow(int row) override { screen_.deletes().deleteRow(row); }
  void startLinkage(int row, bool live) override { screen_.rowActions().startLinkage(row, live); }
  void checkAccessControlDetail(int row) override { screen_.rowActions().checkACSAlarmDetail(row); }
  void showPictures(int row) override { screen_.rowActions().alarmImage(row); }

 private:
  Screen &screen_;
};

class RowActionsHost : public ZQAlarmEventsRowActionsPanel::Host {
 public:
  explicit RowActionsHost(Screen &screen) : screen_(screen) {}
  ZQAlarmEventsListModel &listModel() override { return screen_.model(); }
  const ZQAlarmEventsScreenServices &services() override { return screen_.screenServices(); }
  platform::ui::NavigationController *navigation() override {
    return screen_.navigationController();
  }
  QSize windowSize() override {
    return screen_.window() ? screen_.window()->size() : platform::ui::kDefaultWindowSize;
  }
  void rowRead() override {
    screen_.list().reloadData();
    screen_.updateAlarmStatus();
  }

 private:
  Screen &screen_;
};

class EditHost : public ZQAlarmEventsEditPanel::Host {
 public:
  explicit EditHost(Screen &screen) : screen_(screen) {}
  ZQAlarmEventsListModel &listModel() override { return screen_.model(); }
  const ZQAlarmEventsScreenServices &services() override { return screen_.screenServices(); }
  void rowsChanged() override {
    screen_.list().reloadData();
    screen_.updateAlarmStatus();
  }
  // The push settings entry and edit mode's bottom bar are given the same strip under the list, so
  // the entry must be hidden while editing. The header is added or removed before the layout pass,
  // which counts its height into the list's top. The notice is told last; if that changes its
  // visibility, its own report runs a further pass. For edit true: entry hidden, header gone, list
  // moved up, notice told.
  void editModeChanged(bool edit) override {
    screen_.alarmSetting->setVisible(!edit);
    screen_.refresh().setHeaderPresent(!edit);
    screen_.layoutContent();
    screen_.noticePanel().notice().editModeChanged(edit);
  }
  void confirmDeleteChecked() override { screen_.deletes().deleteCheckedRows(); }

 private:
  Screen &screen_;
};

class DeleteHost : public ZQAlarmEventsDeletePanel::Host {
 public:
  explicit DeleteHost(Screen &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  ZQAlarmEventsListModel &listModel() override { return screen_.model(); }
  // The filter bar gets both of the model's lists first, then the edit bar, the table and the
  // status are brought in line with the rows that remain. A new view that depends on the rows
  // needs its update here too.
  void rowsDeleted() override {
    screen_.filterBar().listDeleted(screen_.model().dataList(), screen_.model().alarmFilterList());
    screen_.edit().setBottomButtonImage();
    screen_.edit().followChecks();
    screen_.list().reloadData();
    screen_.updateAlarmStatus();
  }
  // Asked of the edit panel and not set on the model, because the edit panel's host is what
  // carries a mode change to the settings entry, the header, the layout and the notice.
  void leaveEditMode() override { screen_.edit().leaveEditMode(); }

 private:
  Screen &screen_;
};

}  // namespace zq_alarm_events_hosts

// While this runs, the panels further down are still null, and hosts reach them by dereferencing
// those pointers. A panel's constructor must therefore not ask its host for anything that leads to
// a later panel: the refresh panel asking for listView() in its constructor would reach list_
// before it is set. The model is reached in the same way, so it has to exist before a panel asks
// for it.
void ZQAlarmEventsManagerViewController::makePanels() {
  namespace hosts = zq_alarm_events_hosts;
  remind_ = std::make_unique<ZQAlarmEventsRemindPanel>(std::make_unique<hosts::RemindHost>(*this));
  filterBar_ =
      std::make_unique<ZQAlarmEventsFilterBarPanel>(std::make_unique<hosts::FilterBarHost>(*this));
  notice_ = std::make_unique<ZQAlarmEventsNoticePanel>(std::make_unique<hosts::NoticeHost>(*this));
  refresh_ =
      std::make_unique<ZQAlarmEventsRefreshPanel>(std::make_unique<hosts::RefreshHost>(*this));
  list_ = std::make_unique<ZQAlarmEventsListPanel>(std::make_unique<hosts::ListHost>(*this));
  rowActions_ = std::make_unique<ZQAlarmEventsRowActionsPanel>(
      std::make_unique<hosts::RowActionsHost>(*this));
  edit_ = std::make_unique<ZQAlarmEventsEditPanel>(std::make_unique<hosts::EditHost>(*this));
  deletes_ = std::make_unique<ZQAlarmEventsDeletePanel>(std::make_unique<hosts::DeleteHost>(*this));
}
