#pragma once
// How both set-up flows end: back to the screen the add-device menu was
// opened from, or on to the daylight-saving page of the new camera.

#include <memory>

class ZQDeviceInfoBean;
namespace platform::ui {
class NavigationController;
}

// Pops to the screen below the first add-device menu from the bottom (the
// menu itself when it is the root); to the root when there is none.
void zqWiFiPopToBeforeAddMenu(platform::ui::NavigationController *nav);

// Pushes "ZQDaylightSavingTimeViewController" for `device`, marked as
// opened by a Wi-Fi add.
void zqWiFiPushDaylightSavingPage(platform::ui::NavigationController *nav,
                                  const std::shared_ptr<ZQDeviceInfoBean> &device);
