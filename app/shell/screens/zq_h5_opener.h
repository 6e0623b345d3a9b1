#pragma once
// How a screen opens the configuration screen (the device list, the live
// view and the cloud account do it alike): a progress indicator, the screen
// made (its web app starts), on the page's "0" the start page asked for with
// pageTo, on that page's identifier the indicator hidden and the screen
// pushed; 10 s after creation without it the indicator goes, the screen is
// dropped and the toast "加载失败，请稍后再试" shows.

#include <functional>
#include <string>

namespace platform::ui {
class NavigationController;
}
class ZQH5ViewController;

namespace zqh5 {

constexpr double kOpenTimeout = 10;
constexpr const char *kDeviceConfigurationPage = "1";
constexpr const char *kAccountCancellationPage = "3";

// `make` creates the screen once the page's reports are observed; `page` is
// the start page to ask for. The push goes onto `nav`.
void openH5Screen(platform::ui::NavigationController *nav,
                  const std::function<ZQH5ViewController *()> &make, const std::string &page);

}  // namespace zqh5
