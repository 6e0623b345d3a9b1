#pragma once
// The alarm events screen's reach into the platform and the engine, apart
// from the screen so that its panels see it without seeing the screen.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/alarm/zq_alarm_events_list_model.h"

// What the screen reaches of the platform and the engine beyond the list;
// tests replace entries (unset entries fall back to the app's).
struct ZQAlarmEventsScreenServices {
  ZQAlarmEventsListServices list;
  // Whether the platform lets the app show some kind of notification; the
  // desktop always does, so the remind bar stays hidden there.
  std::function<bool()> notificationsAllowed;
  // Opens the app's page of the system settings (recorded on the desktop).
  std::function<void()> openSettings;
  // The manual query of every device; its end posts
  // "DEVICE_MANUAL_QUERY_HAS_NEW_ALARMEVENT".
  std::function<void()> manualQuery;
  // The cloud alarm settings fetch (logged in only); answers whether a
  // reply came.
  std::function<void(std::function<void(bool replied)>)> querySettings;
  std::function<bool()> isLogin;
  std::function<int()> networkStatus;
  // Shares one text (the system share sheet, anchored at `anchor`); the
  // desktop has none yet and records it.
  std::function<void(const std::string &text, QWidget *anchor)> share;
  // The device an event belongs to (null when it is gone).
  std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &deviceId)> deviceByDeviceId;
  // A cloud event's device snapshots: looked up through the engine, then
  // downloaded; `done` on the main queue.
  std::function<void(const std::shared_ptr<ZQAlarmEventBean> &, std::function<void()> done)>
      prepareDevicePictures;

  static ZQAlarmEventsScreenServices app();
};
