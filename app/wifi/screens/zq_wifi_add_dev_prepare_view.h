#pragma once
// The prepare step's body: where to put the camera and how long to wait,
// the picture with its Wi-Fi signal, the check box confirming the camera
// waits for a connection, the abnormal-state link and the two ways on
// (cloud or local device) with their help buttons. The ways on are enabled
// exactly while the box is ticked; every other tap goes to a weakly held
// delegate, which decides the flow.

#include <QLabel>
#include <QPushButton>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "app/wifi/zq_wifi_setup_step_layouts.h"

class ZQWiFiAddDevPrepareViewDelegate {
 public:
  virtual ~ZQWiFiAddDevPrepareViewDelegate() = default;
  virtual void onWiFiPrepareViewExceptionButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiPrepareViewAddLocalNextButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiPrepareViewAddCloudNextButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiPrepareViewLocalDescriptionButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiPrepareViewCloudDescriptionButtonClicked(QPushButton *button) = 0;
  // The link to the set-up by the camera scanning a code or by its hotspot.
  virtual void onWiFiPrepareViewOtherModesButtonClicked(QPushButton *) {}
};

class ZQWiFiAddDevPrepareView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  // initWithModel:
  explicit ZQWiFiAddDevPrepareView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  static ZQWiFiAddDevPrepareView *wifiPrepareViewWithDelegate(
      ZQWiFiAddDevPrepareViewDelegate *delegate, ZQWiFiAddDevModelRef model);

  QLabel *mainRemindLab() const { return mainRemindLab_; }
  QLabel *subRemindLab() const { return subRemindLab_; }
  QLabel *mainRemindImg() const { return mainRemindImg_; }
  QLabel *subRemindImg() const { return subRemindImg_; }
  QLabel *checkDevRemindLab() const { return checkDevRemindLab_; }
  QPushButton *checkDevBtn() const { return checkDevBtn_; }
  QPushButton *exceptionBtn() const { return exceptionBtn_; }
  QPushButton *addCloudNextBtn() const { return addCloudNextBtn_; }
  QPushButton *cloudDeviceDescription() const { return cloudDeviceDescription_; }
  QPushButton *addLocalNextBtn() const { return addLocalNextBtn_; }
  QPushButton *localDeviceDescription() const { return localDeviceDescription_; }
  QPushButton *otherModesBtn() const { return otherModesBtn_; }
  static QString mainRemindImgName() { return QStringLiteral("wifi_prepare_base"); }
  // The check box's selected flag (its picture follows it).
  bool isCheckDevSelected() const { return checkDevSelected_; }
  ZQWiFiAddDevPrepareViewDelegate *wifiPrepareViewDelegate() const { return delegate_.get(); }
  void setWifiPrepareViewDelegate(ZQWiFiAddDevPrepareViewDelegate *d) { delegate_.set(d); }

  void onCheckDevButtonClicked(QPushButton *button);
  void onExceptionButtonClicked(QPushButton *button);
  void onNextButtonClicked(QPushButton *button);
  void onDescriptionClick(QPushButton *button);

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  ZQWiFiPrepareLayout layoutNow() const;
  ZQWiFiRect otherModesFrame(const ZQWiFiPrepareLayout &l) const;
  QPushButton *pictureButton(const char *name, const QString &picture,
                             void (ZQWiFiAddDevPrepareView::*action)(QPushButton *));
  void showCheckDevState();

  QLabel *mainRemindLab_;
  QLabel *subRemindLab_;
  QLabel *mainRemindImg_;
  QLabel *subRemindImg_;
  QPushButton *checkDevBtn_;
  QLabel *checkDevRemindLab_;
  QPushButton *exceptionBtn_;
  QPushButton *addLocalNextBtn_;
  QPushButton *addCloudNextBtn_;
  QPushButton *localDeviceDescription_;
  QPushButton *cloudDeviceDescription_;
  QPushButton *otherModesBtn_;
  bool checkDevSelected_ = false;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevPrepareViewDelegate> delegate_;
};
