// The notification-permission bar against a host of its own: shown after
// an appearance and in the foreground exactly while notifications are off,
// pushing the filter bar down, and its tap opening the settings.
#include "app/alarm/screens/zq_alarm_events_remind_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace zq_alarm_events_remind_panel_test {

struct FakeHost : ZQAlarmEventsRemindPanel::Host {
  QWidget *parent = nullptr;
  bool allowed = true;
  int settings = 0, moved = 0;
  QWidget *panelParent() override { return parent; }
  bool notificationsAllowed() override { return allowed; }
  void openSettings() override { ++settings; }
  void remindShownChanged() override { ++moved; }
};

TEST(AlarmEventsRemindPanel, TheBarShowsWhileNotificationsAreOffAndItsTapOpensTheSettings) {
  QWidget screen;
  screen.resize(390, 844);
  auto owned = std::make_unique<FakeHost>();
  FakeHost &host = *owned;
  host.parent = &screen;
  ZQAlarmEventsRemindPanel panel(std::move(owned));
  EXPECT_FALSE(panel.shown());  // built hidden

  for (const bool allowed : {true, false}) {
    host.allowed = allowed;
    panel.hideForAppearance();
    panel.showWhenNotAllowed();
    EXPECT_EQ(panel.shown(), !allowed) << allowed;
    EXPECT_EQ(panel.alarmFilterViewTop(), allowed ? 0 : 36) << allowed;
  }
  panel.layout(88, 390, 0, 0);
  EXPECT_EQ(panel.remindView()->geometry(), QRect(0, 88, 390, 36));
  EXPECT_EQ(panel.remindView()->parentWidget(), &screen);
  panel.remindView()->click();
  EXPECT_EQ(host.settings, 1);

  // Allowed in the settings meanwhile: back in the foreground the bar goes.
  host.allowed = true;
  panel.enterForegroundSubMethod();
  EXPECT_FALSE(panel.shown());
  EXPECT_EQ(panel.alarmFilterViewTop(), 0);
  EXPECT_EQ(host.moved, 1);
}

}  // namespace zq_alarm_events_remind_panel_test
