// The HTML5 configuration screen's shots: the screen over its (empty) web
// app container with each of the page's pickers open on a preset; the
// daylight-saving picker in landscape, where its eight columns have room.
#include "app/foundation/zq_device_info_bean.h"
#include "app/shell/shots/shell_shots.h"
#include "app/shell/screens/zq_h5_view_controller.h"
#include "app/shell/zq_plugin.h"
#include "platform/ui/registry.h"

namespace {

QWidget *h5ScreenWithPicker(const char *type, const char *value, bool landscape = false) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->deviceName = "Front Door";
  row->ip = "192.168.1.20";
  row->port = 80;
  device->setLocalDeviceInfo(row);
  auto *screen = new ZQH5ViewController(device, nullptr, false);
  // A window wider than high reads as landscape.
  screen->resize(landscape ? platform::ui::kDefaultWindowSize.transposed()
                           : platform::ui::kDefaultWindowSize);
  // The page's request, as the bridge hands it over.
  ZQPlugin::make(nullptr)->perform({"showDate", {"shot", type, value}});
  return screen;
}

}  // namespace

void registerH5Shots() {
  using platform::ui::ShotRegistry;
  ShotRegistry::add(
      {"shell.h5.date", [] { return h5ScreenWithPicker("date", "2026-03-07 14:05:09"); }});
  ShotRegistry::add({"shell.h5.sdate",
                     [] {
                       return h5ScreenWithPicker(
                           "sdate",
                           "{\"startMonth\":3,\"startWeekInMonth\":5,\"startDayInWeek\":0,"
                           "\"startHourInDay\":2,\"endMonth\":10,\"endWeekInMonth\":5,"
                           "\"endDayInWeek\":0,\"endHourInDay\":3}",
                           true);
                     },
                     platform::ui::kDefaultWindowSize.transposed()});
  ShotRegistry::add({"shell.h5.hdate", [] {
                       return h5ScreenWithPicker("hdate",
                                                 "{\"startHour\":8,\"startMin\":30,\"startSec\":0,"
                                                 "\"endHour\":17,\"endMin\":45,\"endSec\":30}");
                     }});
}
