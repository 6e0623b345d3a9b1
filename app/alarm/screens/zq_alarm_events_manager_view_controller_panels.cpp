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

}  // namespace

void ZQAlarmEventsManagerViewController::makePanels() {
  remind_ = std::make_unique<ZQAlarmEventsRemindPanel>(std::make_unique<RemindHost>(*this));
}
