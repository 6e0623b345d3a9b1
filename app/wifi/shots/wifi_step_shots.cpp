// The newer flow's step views as the user meets them, each under its step
// header: the QR step (normal and enlarged), the reset step and the
// settings rows, on a notched phone in both orientations and on a tablet.
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/wifi/shots/wifi_shots.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "app/wifi/screens/zq_wifi_add_dev_nav_header_base_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_qr_code_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_recover_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_table_cell.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using StepsBody = std::function<void(QWidget *content)>;

ZQWiFiAddDevModelRef stepsShotModel() {
  auto model = std::make_shared<ZQWiFiAddDevModel>();
  model->wifiSSID = "Home-5G 家";
  model->wifiPwd = "p@ssw0rd-2026";
  model->wifiDevName = "Front door";
  model->wifiDevActCode = "A1B2C3D4E5F6G7H8J9K0LMNPQ";
  return model;
}

// The step page: the header on top, the body in the area under it, both
// laid out for the window's screen as a step controller does.
QWidget *stepsShotPage(QSize window, QSize mode, bool land, const char *title, StepsBody body) {
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                              : Orientation::Portrait);
  auto *page = new QWidget;
  page->resize(land ? window.transposed() : window);
  zqkit::setKeyWindow(page);
  QObject::connect(page, &QObject::destroyed, [] {
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    zqkit::setKeyWindow(nullptr);
  });
  page->setAutoFillBackground(true);
  QPalette pal = page->palette();
  pal.setColor(QPalette::Window, Qt::white);
  page->setPalette(pal);
  auto *header = new ZQWiFiAddDevNavHeaderBaseView(page);
  header->wifiNavTitle()->setText(localizedText(title));
  header->updateSubviewsFrame();
  auto *content = new QWidget(page);
  content->setGeometry(0, header->height(), page->width(), page->height() - header->height());
  body(content);
  return page;
}

enum class StepsQR { Normal, Big, ScrolledToTheEnd };

void stepsQRBody(QWidget *content, StepsQR kind) {
  auto *view = new ZQWiFiAddDevQRCodeView(stepsShotModel(), content);
  view->updateSubviewsFrame();
  if (kind == StepsQR::Big) view->onQRCodeBtnClick(view->QRBtn());
  // A landscape phone shows the step's end once the user scrolls.
  if (kind == StepsQR::ScrolledToTheEnd) {
    // The range comes with the first showing; the shot sets it first.
    const int end = view->contentView()->height() - content->height();
    view->verticalScrollBar()->setRange(0, std::max(0, end));
    view->verticalScrollBar()->setValue(std::max(0, end));
  }
  // The picture comes from a global queue: wait for it.
  platform::mainQueue()->runUntil([view] { return !view->qrImage().isNull(); }, 10);
}

void stepsResetBody(QWidget *content) {
  auto *view = new ZQWiFiAddDevRecoverView(stepsShotModel(), content);
  view->updateSubviewsFrame();
}

// `typed`: the user has typed into the password and shown it.
void stepsRowsBody(QWidget *content, bool typed) {
  const auto m = zqWiFiScreenMetrics(content);
  const int rowH = static_cast<int>(std::lround(zqWiFiSettingRowHeight(m)));
  struct Row {
    const char *title, *placeholder;
    QString value;
  } rows[] = {
      {"设备名称", "请输入设备名称", "Front door"},
      {"Wi-Fi", "请输入Wi-Fi名称", "Home-5G 家"},
      {"Wi-Fi密码", "请输入Wi-Fi密码", "p@ssw0rd-2026"},
      {"注册码", "扫一扫或手动输入", ""},
  };
  int y = static_cast<int>(std::lround(m.v(10)));
  for (int i = 0; i < 4; ++i) {
    auto *cell = new ZQWiFiAddDevSettingTableCell(content);
    cell->setGeometry(0, y, content->width(), rowH);
    cell->setCellWithWithDelegate(nullptr, {0, i}, localizedText(rows[i].title),
                                  localizedText(rows[i].placeholder), rows[i].value);
    y += rowH;
    if (typed && i == 2) {
      cell->subLab()->setCursorPosition(cell->subLab()->text().size());
      cell->subLab()->insert("!");
      cell->rightBtn()->show();
      cell->onRightBtnClicked(cell->rightBtn());
    }
  }
}

enum StepsShapes { kStepsPortrait = 1, kStepsLandscape = 2, kStepsTablet = 4, kStepsAll = 7 };

void stepsAdd(const std::string &name, const char *title, StepsBody body, int shapes = kStepsAll) {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  const QSize phone(375, 812), phoneMode(1125, 2436);
  const QSize tablet(1024, 1366), tabletMode(2048, 2732);
  if (shapes & kStepsPortrait)
    ShotRegistry::add(
        Shot{name, [=] { return stepsShotPage(phone, phoneMode, false, title, body); }, phone});
  if (shapes & kStepsLandscape)
    ShotRegistry::add(Shot{name + "-landscape",
                           [=] { return stepsShotPage(phone, phoneMode, true, title, body); },
                           phone.transposed()});
  if (shapes & kStepsTablet)
    ShotRegistry::add(Shot{name + "-tablet",
                           [=] { return stepsShotPage(tablet, tabletMode, false, title, body); },
                           tablet});
}

}  // namespace

void registerWifiStepShots() {
  stepsAdd("wifi.steps.qr", "扫码配网", [](QWidget *c) { stepsQRBody(c, StepsQR::Normal); });
  // Landscape ignores the zoom: the big code is a portrait shot.
  stepsAdd(
      "wifi.steps.qr-big", "扫码配网", [](QWidget *c) { stepsQRBody(c, StepsQR::Big); },
      kStepsPortrait | kStepsTablet);
  stepsAdd(
      "wifi.steps.qr-end", "扫码配网",
      [](QWidget *c) { stepsQRBody(c, StepsQR::ScrolledToTheEnd); }, kStepsLandscape);
  stepsAdd("wifi.steps.reset", "恢复出厂设置", stepsResetBody);
  stepsAdd("wifi.steps.settings", "设置", [](QWidget *c) { stepsRowsBody(c, false); });
  stepsAdd(
      "wifi.steps.settings-typed", "设置", [](QWidget *c) { stepsRowsBody(c, true); },
      kStepsPortrait);
}
