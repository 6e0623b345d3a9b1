#pragma once
// Quick add without an account: the screen that takes a device's
// registration code, account and password and its service region, and the
// naming screen that completes the add once the device has logged in. Their
// decisions and the add itself are in app/devices/zq_quick_add_flow.h and
// zq_quick_add_device_model.h.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <string>

#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

namespace zqdevices {
struct ZQQuickAddOutcome;
}
struct QMTKHttpResponse;
class QMenu;
class QVBoxLayout;

// A screen of the two: the custom bar with the notched-screen rule, over a
// column of rows.
class ZQQuickAddColumnScreen : public ZQBaseViewController {
  Q_OBJECT

 public:
  using ZQBaseViewController::ZQBaseViewController;

 protected:
  void installQuickAddColumn(const char *titleKey);
  QLineEdit *addField(const char *objectName, const char *placeholderKey, const char *labelKey);
  QPushButton *addMainButton(const char *objectName, const char *titleKey);
  void viewDidLayoutSubviews() override;

  QWidget *content = nullptr;
  QVBoxLayout *column = nullptr;
};

class ZQQuickAddDeviceViewController : public ZQQuickAddColumnScreen {
  Q_OBJECT

 public:
  // The user-defaults key under which the scanner leaves a scanned code.
  static constexpr const char *kQrCodeDataKey = "qrCodeData";

  explicit ZQQuickAddDeviceViewController(QWidget *parent = nullptr);

  QLineEdit *snNumberTextField = nullptr;
  QLineEdit *acountTextField = nullptr;
  QLineEdit *passwdTextField = nullptr;
  QPushButton *eyeButton = nullptr;
  QPushButton *areaButton = nullptr;
  QPushButton *loginButton = nullptr;
  QPushButton *scanButton = nullptr;
  std::string serverString;
  QPointer<QMenu> serverAction;

  void loginCloudDeviceClick();
  void changeServerArea();
  void showTextButtonClick();
  void scanQrCodeButtonClick();
  void backVievController();
  void updateArea();
  void showErrorWithTextWithQuickAddDevice(const QMTKHttpResponse &reply);
  void deviceLoginAndSaveDeviceInfo(const zqdevices::ZQQuickAddOutcome &outcome);
  QMessageBox *loginErrorAlertController();
  // The clear button of the code or password field.
  void textFieldShouldClear(QLineEdit *field);

 protected:
  void initViews() override;
  void loadData() override;

 private:
  void onFieldEdited(QLineEdit *field);
  QPointer<QMessageBox> loginErrorAlert_;
};

class ZQDeviceNameInputViewController : public ZQQuickAddColumnScreen,
                                        public ZQOpensWith<ZQDeviceNameInputInput> {
  Q_OBJECT

 public:
  explicit ZQDeviceNameInputViewController(QWidget *parent = nullptr);

  void setFastAddDeviceInfo(std::shared_ptr<ZQDeviceInfoBean> device);
  void openWith(const ZQDeviceNameInputInput &input) override {
    setFastAddDeviceInfo(input.device);
  }
  const std::shared_ptr<ZQDeviceInfoBean> &fastAddDeviceInfo() const { return device_; }

  QLineEdit *deviceNameTextField = nullptr;
  QPushButton *addDeviceButton = nullptr;

  void addDeviceClick();
  void backTolastNavController();
  void showErrorWithText(const QMTKHttpResponse &reply);
  void textFieldShouldClear();

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;

 private:
  void showDevicesManager();
  std::shared_ptr<ZQDeviceInfoBean> device_;
};

void registerQuickAddScreens();
