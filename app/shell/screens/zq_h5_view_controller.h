#pragma once
// The screen that hosts the device configuration web app: it hands the app
// its launch arguments at creation, forwards its device's status changes,
// and serves the page's requests that the bridge posts: back to the app,
// rotation, the audio import and the native pickers (zq_h5_pickers.cpp).
// One container for the runtime to draw into exists for the whole process;
// each new screen moves it into its own view.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_time_picker_view.h"
#include "app/shell/zq_h5_runtime.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

class ZQChannelInfoBean;
class ZQDeviceInfoBean;
class ZQPlugin;

namespace zqh5 {
// The application delegate's flag that keeps the window in landscape while
// the page draws there (zq_h5_draw_area.cpp: the delegate's header and the
// kit's start-up helpers cannot meet in one file).
void setDrawArea(bool on);
bool isDrawArea();
}  // namespace zqh5

// The view the runtime draws into.
class ZQH5ContainerView : public QWidget, public ZQH5Container {
 public:
  using QWidget::QWidget;
};

// Opens the audio import: a recorder's channel (given) with its device,
// found by id; a camera or a recorder (DVR type 0 or 1) alone; anything else
// logs "Abnormal assignment" and opens nothing.
void zqOpenAudioImport(
    platform::ui::NavigationController *nav, const std::shared_ptr<ZQChannelInfoBean> &channel,
    const std::shared_ptr<ZQDeviceInfoBean> &device,
    const std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> &deviceById);

class ZQH5ViewController : public ZQBaseViewController, public ZQCustomPickerViewDelegate {
  Q_OBJECT

 public:
  static constexpr const char *kAppFolder = "JQAPP/www";
  static constexpr const char *kEntryPage = "index.html";

  // Device mode: one device, or one channel of a recorder. Starts the web app.
  ZQH5ViewController(std::shared_ptr<ZQDeviceInfoBean> deviceInfo,
                     std::shared_ptr<ZQChannelInfoBean> channelInfo, bool isNVRChannel);
  // Account-cancellation mode.
  static ZQH5ViewController *initForAccountCancellation();
  ~ZQH5ViewController() override;

  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQChannelInfoBean> channelInfoBean;
  bool isNVRChannel = false;
  uint64_t feature = 0;  // 0 device mode, 2 account cancellation
  std::string rotation;
  std::shared_ptr<ZQPlugin> object;
  std::map<std::string, std::string> callBackIDDictionary;

  // The pickers and their overlay, made on first use.
  QPointer<QWidget> datePickerBgView;
  QPointer<ZQCustomPickerView> datePickerView;
  QPointer<ZQTimePickerView> timePickerView;
  QPointer<ZQDoubleTimePickerView> doublePickerView;
  QPointer<ZQDoubleTimePickerView> alarmPickerView;

  // The process's container (none before the first screen).
  static ZQH5ContainerView *sharedContainer();

  // --- the bridge's requests
  void showAudioImportControllerWithNoti(const platform::Notification &n);
  void backToApp(const platform::Notification &n);
  void updateDeviceStatus(const platform::Notification &n);
  void rotationScreen(const platform::Notification &n);
  void showTimerPickerControllerWithNoti(const platform::Notification &n);
  // A rotation has finished: the pending rotation request is answered.
  void didRotateFromInterfaceOrientation();

  // --- the date picker's delegate and the pickers' rules
  void cancelDatePicker() override;
  void tureDatePickerWithTime(const std::string &time) override;
  void setDoublePickerViewFrame(ZQDoubleTimePickerView *picker);
  static bool isFirstArray(const std::vector<int64_t> &first,
                           const std::vector<int64_t> &second);  // ...laterThanSecondArray
  // Presets; a value the picker cannot show leaves its selection.
  void datePickerViewSetTime(const std::string &value);
  void setDaylightSelectedString(const std::string &json);
  void setAlarmSelectedString(const std::string &json);
  void setOffsetSelectedString(const std::string &value);

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }
  bool takesEverySwipe() const override { return true; }

  // How the screen turns the device; tests and the desktop set the status
  // bar's orientation. The completion arrives through the main queue.
  static void forceDeviceOrientation(platform::ui::Orientation orientation);

 protected:
  void initData() override;
  void initListener() override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  ZQH5ViewController();
  void startWebApp();
  void placeContainerFirst();
  void layoutContainer(platform::ui::Orientation orientation);
  void answerPending(const std::string &key, const std::string &text);
  void answerPicker(const platform::Value &answer);
  void hidePickers();
  QWidget *pickerOverlay();
  ZQCustomPickerView *makeDatePicker();
  ZQDoubleTimePickerView *makeDaylightPicker();
  ZQTimePickerView *makeOffsetPicker();
  ZQDoubleTimePickerView *makeAlarmPicker();
  void relayPickers();

  std::vector<platform::ObserverToken> observers_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};
