// The diagnosis export's and a recorder's channel choice's shots.
#include <QVariant>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/settings/shots/settings_shots.h"
#include "app/settings/screens/zq_device_list_view_controller.h"
#include "app/settings/screens/zq_diagnosis_export_view_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

// dvrType picks the whole device: 0 gives the camera, anything else the recorder. The type is set
// on both the local row and the device, so code reading either one sees the same kind.
std::shared_ptr<ZQDeviceInfoBean> diagnosisShotDevice(int32_t dvrType) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  // Gives the camera row 1 and the recorder row 2, so the two differ and neither has row 0.
  row->rowid = dvrType + 1;
  row->deviceName = dvrType == 0 ? "门口摄像机 IPC" : "仓库录像机 NVR-16";
  row->ip = "192.168.1.64";
  row->port = 80;
  row->DVRType = dvrType;
  device->setLocalDeviceInfo(row);
  device->setDVRType(dvrType);
  return device;
}

// The screen in a navigation controller at the shot's size.
QWidget *diagnosisShotWindow(platform::ui::ViewController *screen, QSize size) {
  auto *nav = new ZQBaseNavigationController;
  nav->pushViewController(screen, false);
  nav->resize(size);
  // The navigation controller is the key window only while it is being shown, for code that looks
  // the key window up during show(). It is cleared straight after, so no global pointer is left to
  // a widget the caller may delete.
  zqkit::setKeyWindow(nav);
  nav->show();
  zqkit::setKeyWindow(nullptr);
  return nav;
}

// card: -2 no card, else the card state shown. Offline, a recorder's page
// keeps its first empty-list text; online, the shot's device (never logged
// in) answers the history request with a failure.
QWidget *exportShot(int32_t dvrType, int64_t card, bool history, QSize size, bool online = false) {
  // The hooks and the device are put on the view model before the window exists, because pushing
  // and showing the screen may already read them. The history and the card come afterwards, on a
  // page that is up.
  auto *screen = new ZQDiagnosisExportViewController;
  auto &vm = screen->viewModel();
  vm->isConnected = [online] { return online; };
  vm->showToast = nullptr;
  vm->diagnosisModel().deviceInfo = diagnosisShotDevice(dvrType);
  QWidget *window = diagnosisShotWindow(screen, size);
  if (history) {
    // Called after the page is shown, so these rows replace whatever loading left in the list.
    // They mix sizes in KB and MB, and only the first row has its flag set.
    vm->showHistoryList({{"Diag_20261230_0102.tar.gz", "1024KB", 1, true},
                         {"Diag_20261229_2350.tar.gz", "1.0MB", 2, false},
                         {"Diag_20261228_0800.tar.gz", "2KB", 3, false}});
  }
  if (card != -2) {
    // The card is brought up first and its state chosen second; loadingView is reached through the
    // page that showLoadingView has just prepared.
    screen->diagnosisPageView()->showLoadingView();
    screen->diagnosisPageView()->loadingView->showState(card);
  }
  return window;
}

QWidget *channelListShot(QSize size) {
  // Like the export page, this one gets its device, network status and channel source before
  // diagnosisShotWindow shows it, so the first load already uses them.
  auto *screen = new ZQDeviceListViewController;
  screen->deviceInfo = diagnosisShotDevice(1);
  // The shot's channels stand in for the store's.
  screen->networkStatus = [] { return int64_t{1}; };
  // The argument is ignored: whichever device is asked for, the same four channels come back,
  // built afresh on each call.
  screen->channelStore = [](const std::string &) {
    ZQDiagnosisChannels channels;
    const char *names[] = {"大门", "停车场 东侧入口", "Warehouse aisle 3", "离线通道"};
    int index = 1;
    for (const char *name : names) {
      auto channel = std::make_shared<ZQChannelInfoBean>();
      auto detail = std::make_shared<ZQChannelDetailInfoBean>();
      detail->setChannelIndex(index);
      detail->setChannelName(name);
      // The index is compared before it is raised. Channels 1 to 3 pass the test and get status 1;
      // for the fourth, 4 < 4 is false, so it gets 0 and shows the offline look its name
      // announces.
      detail->setStatusCode(index++ < 4 ? 1 : 0);
      channel->setChannelDetailInfo(detail);
      channels.push_back(channel);
    }
    return channels;
  };
  return diagnosisShotWindow(screen, size);
}

// Each shot on a 750 x 1334 phone and on a notched 1125 x 2436 one.
void addDiagnosisShot(const std::string &name, std::function<QWidget *(QSize)> make) {
  // The suffix is appended to the shot's name as it stands, so the second phone's shots end in
  // ".notched", with a dot, where the other areas write "-notched".
  struct Phone {
    const char *suffix;
    QSize window, mode;
  };
  for (const Phone &p : {Phone{"", QSize(375, 667), QSize(750, 1334)},
                         Phone{".notched", QSize(375, 812), QSize(1125, 2436)}}) {
    // Copied out of the loop's temporary list, since the closure below is kept by the registry and
    // runs after this function has returned.
    const QSize window = p.window, mode = p.mode;
    ShotRegistry::add(Shot{name + p.suffix,
                           [make, window, mode] {
                             // The metrics are set when the shot is made and not when it is
                             // registered. Both phones are registered in one pass, so setting them
                             // outside the closure would leave every shot with the last phone's
                             // mode.
                             platform::ui::ScreenMetrics::setModePixelSize(mode);
                             platform::ui::ScreenMetrics::setStatusBarOrientation(
                                 platform::ui::Orientation::Portrait);
                             return make(window);
                           },
                           window});
  }
}

}  // namespace

void registerDiagnosisShots() {
  // The arguments are the device type (0 camera, 1 recorder), the card's state, whether the
  // history rows are filled in, and the size. Leaving out the last argument keeps the page
  // offline.
  addDiagnosisShot("diagnosis.camera", [](QSize s) { return exportShot(0, -2, false, s); });
  addDiagnosisShot("diagnosis.camera-downloading",
                   [](QSize s) { return exportShot(0, kDiagnosisCardDownloading, false, s); });
  addDiagnosisShot("diagnosis.camera-success",
                   [](QSize s) { return exportShot(0, kDiagnosisCardSuccess, false, s); });
  addDiagnosisShot("diagnosis.camera-busy",
                   [](QSize s) { return exportShot(0, kDiagnosisCardBusy, false, s); });
  addDiagnosisShot("diagnosis.recorder-history",
                   [](QSize s) { return exportShot(1, -2, true, s); });
  addDiagnosisShot("diagnosis.recorder-empty", [](QSize s) { return exportShot(1, -2, false, s); });
  // The one shot made online. It differs from recorder-empty in that flag alone, which sends the
  // page through the history request and its failure.
  addDiagnosisShot("diagnosis.recorder-list-error",
                   [](QSize s) { return exportShot(1, -2, false, s, true); });
  // Needs both the history and a card, so that the failure card appears with a filled list behind
  // it.
  addDiagnosisShot("diagnosis.recorder-failed",
                   [](QSize s) { return exportShot(1, kDiagnosisCardFailure, true, s); });
  addDiagnosisShot("diagnosis.channels", [](QSize s) { return channelListShot(s); });
}
