// The events screen's panels, each made with the screen and given a host
// that answers what the panel asks of the screen.
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"

namespace {

class RemindHost : public ZQAlarmEventsRemindPanel::Host {
 public:
  explicit RemindHost(ZQAlarmEventsManagerViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  bool notificationsAllowed() override { return screen_.screenServices().notificationsAllowed(); }
  void openSettings() override { screen_.screenServices().openSettings(); }
  void remindShownChanged() override { screen_.layoutContent(); }

 private:
  ZQAlarmEventsManagerViewController &screen_;
};

class NoticeHost : public ZQAlarmEventsNoticePanel::Host {
 public:
  explicit NoticeHost(ZQAlarmEventsManagerViewController &screen) : screen_(screen) {}
  bool isEditing() override { return screen_.isEdit(); }
  void noticeTapped() override {
    screen_.loadAlarmEventsFormLastAlarmEvents();
    screen_.refresh().beginRefreshing();
  }
  void noticeShownChanged() override { screen_.layoutContent(); }

 private:
  ZQAlarmEventsManagerViewController &screen_;
};

class RefreshHost : public ZQAlarmEventsRefreshPanel::Host {
 public:
  explicit RefreshHost(ZQAlarmEventsManagerViewController &screen) : screen_(screen) {}
  QWidget *panelParent() override { return &screen_; }
  platform::ui::TableView *listView() override { return screen_.tableView; }
  const ZQAlarmEventsScreenServices &services() override { return screen_.screenServices(); }
  void refreshStarting() override { screen_.noticePanel().hiddenHasNewEventNotice(); }
  void headerShownChanged() override { screen_.layoutContent(); }

 private:
  ZQAlarmEventsManagerViewController &screen_;
};

}  // namespace

void ZQAlarmEventsManagerViewController::makePanels() {
  remind_ = std::make_unique<ZQAlarmEventsRemindPanel>(std::make_unique<RemindHost>(*this));
  notice_ = std::make_unique<ZQAlarmEventsNoticePanel>(std::make_unique<NoticeHost>(*this));
  refresh_ = std::make_unique<ZQAlarmEventsRefreshPanel>(std::make_unique<RefreshHost>(*this));
}
