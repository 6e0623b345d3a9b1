#pragma once
// The device password recovery screens: the manual entry of an older
// device's serial number and date, the screen that has the service send a
// newer device's password to its bound phone or mailbox, and the screen
// showing a retrieved password once (back goes to the navigation root).
// Their decisions are in app/devices/zq_device_pwd_recovery.h.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_date_picker.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"

namespace zqdevices {
struct ZQRecoveryStep;
}

// A recovery screen: the custom bar (the notched-screen rule on every
// layout pass) over a column of rows.
class ZQRecoveryColumnScreen : public ZQBaseViewController {
  Q_OBJECT

 public:
  using ZQBaseViewController::ZQBaseViewController;

 protected:
  void installColumn(const char *titleKey);
  // Back goes to the navigation root instead of one screen down.
  void backToRoot();
  QLabel *addLabel(const char *objectName, const QString &text);
  QPushButton *addButton(const char *objectName, const char *titleKey);
  void viewDidLayoutSubviews() override;
  // Carries out what the flow decided once the service answered; a result
  // page gets `result` with the step's text and outcome.
  void apply(const zqdevices::ZQRecoveryStep &step, ZQShowResultInput result = {});
  // The result page's input after a send to the contact: the texts to send
  // again with after a failure only.
  static ZQShowResultInput resultAfter(const zqdevices::ZQRecoveryStep &step, bool isPhone,
                                       const QString &dataString, const QString &currentString);

  QWidget *content = nullptr;
  QVBoxLayout *column = nullptr;
};

class ZQOtherReSetDevicePwdViewController : public ZQRecoveryColumnScreen,
                                            public ZQDatePickerDelegate {
  Q_OBJECT

 public:
  explicit ZQOtherReSetDevicePwdViewController(QWidget *parent = nullptr);

  QLineEdit *DiviceList = nullptr;
  QLabel *dateLable = nullptr;
  QPushButton *dateButton = nullptr;
  ZQdatePicker *datePicker = nullptr;  // owned by the view
  QLabel *guideView = nullptr;
  QLabel *titleLable = nullptr;
  QPushButton *sureButton = nullptr;

  void sureButtonClick();
  void datebutton();
  void datePickerView(ZQdatePicker *picker, const std::string &date) override;
  static bool checkIsHaveNumAndLetter(const QString &text);

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }

 protected:
  void initViews() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void updateSureButton();
};

class ZQShowPhoneViewController : public ZQRecoveryColumnScreen,
                                  public ZQOpensWith<ZQShowPhoneInput> {
  Q_OBJECT

 public:
  explicit ZQShowPhoneViewController(QWidget *parent = nullptr);
  void openWith(const ZQShowPhoneInput &input) override;

  QString phoneString;
  bool isPhone = true;
  QString dataString;
  QString currentString;

  QLabel *phoneLabel = nullptr;
  QLabel *sendPhoneLabel = nullptr;
  QLabel *descriptionLabel = nullptr;
  QPushButton *getPwdButton = nullptr;

  void getPwdButtonClick();

 protected:
  void initViews() override;
};

class ZQShowDevicePwdViewController : public ZQRecoveryColumnScreen,
                                      public ZQOpensWith<ZQShowDevicePwdInput> {
  Q_OBJECT

 public:
  explicit ZQShowDevicePwdViewController(QWidget *parent = nullptr);
  void openWith(const ZQShowDevicePwdInput &input) override {
    resultString = QString::fromStdString(input.resultString);
    passwdString = QString::fromStdString(input.passwdString);
  }

  QString resultString;
  QString passwdString;

  QLabel *titlepwd = nullptr;
  QLabel *passwd = nullptr;
  QLabel *titleLable = nullptr;

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }

 protected:
  void initViews() override;
};

void registerDevicePwdRecoveryScreens();
