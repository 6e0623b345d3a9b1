#pragma once
// The Wi-Fi settings page of the older set-up flow: the camera's name, the
// joined network's name (read again at each appearance and on return to the
// foreground) and its password, filled in from the keychain cache as dots
// that cannot be revealed. Next writes the three into the flow's record,
// remembers the password and opens the QR page or the access-point page
// with the same record. The field rules are ZQWifiSettingForm's; the page
// mirrors the form into its widgets after each change.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_setting_form.h"
#include "platform/foundation/notification_center.h"

class ZQWifiSettingViewController : public ZQWiFiOlderFlowPage,
                                    public ZQOpensWith<ZQWifiSetUpPageInput> {
  Q_OBJECT

 public:
  // The form's reach; tests install their own before the page is made.
  static ZQWifiSettingServices &services();

  explicit ZQWifiSettingViewController(QWidget *parent = nullptr);
  ~ZQWifiSettingViewController() override;

  ZQWiFiAddInfo wifiAddInfo;
  void openWith(const ZQWifiSetUpPageInput &input) override { wifiAddInfo = input.wifiAddInfo; }
  bool isLandSpace = false;

  QLineEdit *deviceNameTextField = nullptr;
  QLineEdit *wifiNameTextField = nullptr;
  QLineEdit *wifiPasswordTextField = nullptr;
  QPushButton *securityButton = nullptr;
  QPushButton *gotoSettingButton = nullptr;
  QPushButton *nextButton = nullptr;
  QWidget *wifiNameView = nullptr;
  QWidget *bottomView = nullptr;

  // The seven constants the orientation sets.
  ZQWifiSettingConstants constants;

  void onBackVCButtonClick();
  void onCloseButtonClick();
  void onGotoSettingButtonClick();
  void onSecuryEntryButtonClick();
  void onNextButtonClick();
  void updateWifiName();
  void setFrame();
  void setLandFrame();

  const ZQWifiSettingForm &form() const { return form_; }

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void onBack() override { onBackVCButtonClick(); }
  void onClose() override { onCloseButtonClick(); }

 private:
  using Field = ZQWifiSettingForm::Field;
  QLineEdit *fieldOf(Field field) const;
  std::string &valueOf(Field field);
  void watchField(QLineEdit *edit, Field field);
  void showForm();
  void layoutPage();
  void jumpTo(ZQWifiSetUpPage page);

  ZQWifiSettingForm form_;
  bool showing_ = false;
  std::vector<platform::ObserverToken> observers_;
  QWidget *rows_[3] = {};
};
