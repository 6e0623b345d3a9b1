#pragma once
// The add-device menu: scan a QR code, enter an address or domain, search
// the LAN, set up a Wi-Fi camera, and the cloud account. Signed out, the
// scan adds without registration (with its explanation) and a sign-in area
// shows; signed in, the scan adds to the account and an account button
// shows. The face is chosen each time the menu appears.
//
// ZQChooseAddDeviceTypeView is the small three-button overlay a list screen
// can show over itself; it only forwards the tapped button.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "app/kit/screens/zq_base_view_controller.h"

class ZQAddDeviceTypeChooseViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQAddDeviceTypeChooseViewController(QWidget *parent = nullptr);

  void quickAddCloudDevice();
  void ipTypeAddDevice();
  void autoSearch();
  void addWifiDeviceButtonClick();
  void loginOrUserInfo();
  void loginOrScan();
  void backVC();

  // The header's height for the face shown (points).
  int headerHeight() const;
  // Where the usage events go besides the analytics hook (tests read them).
  using UsageEventSink = std::function<void(const std::string &eventId)>;
  static void setUsageEventSink(UsageEventSink sink);

  QWidget *navigationView = nullptr;
  QLabel *addDeviceNavigImage = nullptr;
  QLabel *addDeviceLable = nullptr;
  QLabel *addDeviceImageView = nullptr;
  QPushButton *loginViewView = nullptr;
  QLabel *loginOrSignLabel = nullptr;
  QPushButton *loginIconButton = nullptr;
  QWidget *lineView = nullptr;
  QPushButton *quickAddDeviceView = nullptr;
  QLabel *qcanLable = nullptr;
  QLabel *quickAddTiplable = nullptr;
  QPushButton *ipDomainView = nullptr;
  QLabel *iPLabel = nullptr;
  QPushButton *autoSearchView = nullptr;
  QLabel *autoSearchLabel = nullptr;
  QPushButton *addWifiDeviceView = nullptr;
  QLabel *addWifiLabel = nullptr;

 protected:
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void pushAnimated(platform::ui::ViewController *screen);
  QWidget *entries_ = nullptr;
};

class ZQChooseAddDeviceTypeViewDelegate {
 public:
  virtual ~ZQChooseAddDeviceTypeViewDelegate() = default;
  virtual void onClick(QPushButton *button) = 0;
};

class ZQChooseAddDeviceTypeView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQChooseAddDeviceTypeView(QWidget *parent = nullptr);
  static ZQChooseAddDeviceTypeView *instanceView(QWidget *parent = nullptr);

  ZQChooseAddDeviceTypeViewDelegate *delegate = nullptr;  // not owned
  QPushButton *autoAdd = nullptr;
  QPushButton *manualAdd = nullptr;
  QPushButton *scanAdd = nullptr;

  void onClickAll(QPushButton *button);
  void tap();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
};
