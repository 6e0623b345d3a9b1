#pragma once
// What the alarm outputs screen's simulator tests share: a switch tapped and
// the screen's write waited for (the loading indicator hidden again), and
// the toasts shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/ui/main_queue_driver.h"

namespace alarm_out_sim_test {

inline int hiddenHuds(const QMTKRecordingPresenter &presenter) {
  int n = 0;
  for (const auto &call : presenter.calls())
    if (call.what == "hud" && call.kind == static_cast<int>(QMTKHudState::Hidden)) ++n;
  return n;
}

// Taps the row's switch; true once the write it started has answered.
inline bool tapAndWait(ZQAlarmOutTableViewCell &cell, const QMTKRecordingPresenter &presenter) {
  const int before = hiddenHuds(presenter);
  cell.alarmOutSwitch->click();
  return platform::ui::pumpUntil([&] { return hiddenHuds(presenter) > before; }, 15);
}

inline std::vector<std::string> toasts(const QMTKRecordingPresenter &presenter) {
  std::vector<std::string> out;
  for (const auto &call : presenter.calls())
    if (call.what == "toast") out.push_back(call.text);
  return out;
}

}  // namespace alarm_out_sim_test
