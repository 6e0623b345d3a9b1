// The shots of the older flow's add-type, Wi-Fi settings and
// troubleshooting pages ("wifi.pages.*"): each page in its states, portrait
// and landscape on a notched phone (1125 x 2436) and, where the scaled
// lengths reach their cap, on a large tablet (2048 x 2732).
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/wifi/screens/zq_wifi_choose_add_type_view_controller.h"
#include "app/wifi/screens/zq_wifi_question_view_controller.h"
#include "app/wifi/screens/zq_wifi_setting_view_controller.h"
#include "app/wifi/shots/wifi_pages_shot_support.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using namespace zq_wifi_pages_shots;

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;
using platform::ui::Shot;
using platform::ui::ShotRegistry;

// Only the add mode is set; the other fields keep their defaults.
ZQWiFiAddInfo pagesShotRecord(int64_t mode) {
  auto info = std::make_shared<ZQWiFiAddInfoBean>();
  info->wifiDevAddMode = mode;
  return info;
}

enum class AddTypeShot { Unchecked, Checked, LoginAlert };

// The steps add up: Checked presses the check button, and LoginAlert presses it and then the cloud
// button, with the login test answering no so that the alert comes up.
QWidget *addTypeShot(AddTypeShot what, const PagesShotScreen &screen, bool land) {
  auto *page = new ZQWiFiChooseAddTypeViewController;
  // Unchecked starts from mode 1, the other two from mode 0 before their press of the check
  // button.
  page->wifiAddInfo = pagesShotRecord(what == AddTypeShot::Unchecked ? 1 : 0);
  // A copy, not a reference, so the override on the next line leaves it untouched. It is put back
  // only after the last press, since the presses need the override.
  auto saved = ZQWiFiChooseAddTypeViewController::services();
  ZQWiFiChooseAddTypeViewController::services().isLogin = [] { return false; };
  QWidget *shot = pagesShotStack(page, screen, land);
  if (what != AddTypeShot::Unchecked) page->checkButtonClick();
  if (what == AddTypeShot::LoginAlert) page->cloudDeviceButtonClick();
  // Does nothing when the page holds no message box, so it can run for each state.
  pagesShotInlineAlert(shot);
  platform::ui::pumpFor(0.05);
  ZQWiFiChooseAddTypeViewController::services() = saved;
  return shot;
}

enum class SettingShot { Remembered, Revealed, NotOnWiFi };

// The services are replaced before the page is made and restored after the last event is handled,
// so the page sees the scripted network and password throughout.
QWidget *settingShot(SettingShot what, const PagesShotScreen &screen, bool land) {
  auto saved = ZQWifiSettingViewController::services();
  auto &s = ZQWifiSettingViewController::services();
  // Only NotOnWiFi reports 1; the other states report 2.
  s.networkStatus = [what] { return what == SettingShot::NotOnWiFi ? 1 : 2; };
  s.wifiName = [] { return std::optional<std::string>("Home-WiFi-2.4G"); };
  s.rememberedPassword = [](const std::string &) {
    return std::optional<std::string>("remembered-pass");
  };
  // Keeps nothing, so no password from a shot is stored.
  s.rememberPassword = [](const std::string &, const std::string &) {};
  auto *page = new ZQWifiSettingViewController;
  page->wifiAddInfo = pagesShotRecord(1);
  QWidget *shot = pagesShotStack(page, screen, land);
  if (what == SettingShot::Revealed) {
    // Typed, as the user types: the remembered text goes at the first key.
    page->wifiPasswordTextField->setFocus();
    for (QChar c : QString("new-password")) {
      // The key code is 0 because a line edit inserts the event's text. Sending key events, unlike
      // setText, takes the page through its handling of typed input.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(page->wifiPasswordTextField, &press);
    }
    // Pressed after the typing, so it is the new password that is revealed and not the remembered
    // one.
    page->onSecuryEntryButtonClick();
  }
  pagesShotInlineAlert(shot);
  platform::ui::pumpFor(0.05);
  ZQWifiSettingViewController::services() = saved;
  return shot;
}

// The type is cast to the question unchecked, so callers keep to the values the page knows; the
// registration below uses 0 to 3. The question is set before the stack loads the view.
QWidget *questionShot(uint64_t type, const PagesShotScreen &screen, bool land) {
  auto *page = new ZQWifiQuestionViewController;
  page->openWith(ZQWifiQuestionInput{static_cast<ZQWifiQuestion>(type)});
  return pagesShotStack(page, screen, land);
}

// Builds the full name from its parts, such as "wifi.pages.question-0-landscape-tablet". The size
// is turned as in pagesShotStack, so that one gets 1366 x 1024.
void addPagesShot(const std::string &name, const PagesShotScreen &screen, bool land,
                  std::function<QWidget *()> make) {
  const QSize size = land ? screen.points.transposed() : screen.points;
  ShotRegistry::add(
      Shot{"wifi.pages." + name + "-" + (land ? "landscape" : "portrait") + "-" + screen.name,
           std::move(make), size});
}

}  // namespace

void zqRegisterWifiPagesShots() {
  const struct {
    const char *name;
    AddTypeShot what;
  } addTypes[] = {{"add-type-unchecked", AddTypeShot::Unchecked},
                  {"add-type-checked", AddTypeShot::Checked},
                  {"add-type-login-alert", AddTypeShot::LoginAlert}};
  const struct {
    const char *name;
    SettingShot what;
  } settings[] = {{"settings-remembered", SettingShot::Remembered},
                  {"settings-revealed", SettingShot::Revealed},
                  {"settings-not-on-wifi", SettingShot::NotOnWiFi}};
  // Each orientation gets 12 shots, 10 on the phone (3 add-type, 3 settings, 4 questions) and 2 on
  // the tablet, 24 in all.
  for (bool land : {false, true}) {
    for (const auto &a : addTypes) {
      // Copied out so that the closure keeps just the state and not the whole table row, which
      // ends with this function.
      const AddTypeShot what = a.what;
      addPagesShot(a.name, kPagesPhone, land, [=] { return addTypeShot(what, kPagesPhone, land); });
    }
    addPagesShot("add-type-checked", kPagesTablet, land,
                 [=] { return addTypeShot(AddTypeShot::Checked, kPagesTablet, land); });
    for (const auto &s : settings) {
      const SettingShot what = s.what;
      addPagesShot(s.name, kPagesPhone, land, [=] { return settingShot(what, kPagesPhone, land); });
    }
    for (uint64_t type : {0u, 1u, 2u, 3u}) {
      addPagesShot("question-" + std::to_string(type), kPagesPhone, land,
                   [=] { return questionShot(type, kPagesPhone, land); });
    }
    addPagesShot("question-0", kPagesTablet, land,
                 [=] { return questionShot(0, kPagesTablet, land); });
  }
}
