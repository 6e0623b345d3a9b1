#pragma once
// The reset step's body: hold the reset key, where the key is, that the
// real place may differ, and the button confirming the reset, which is
// reported to a weakly held delegate. The elements sit in the scrolling
// content beside the content view, their offsets from its edges.

#include <QLabel>
#include <QPushButton>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_step_support.h"

class ZQWiFiAddDevRecoverViewDelegate {
 public:
  virtual ~ZQWiFiAddDevRecoverViewDelegate() = default;
  virtual void onWiFiRecoverViewRecoveredButtonClicked(QPushButton *button) = 0;
};

class ZQWiFiAddDevRecoverView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevRecoverView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  static ZQWiFiAddDevRecoverView *wifiRecoverViewWithDelegate(
      ZQWiFiAddDevRecoverViewDelegate *delegate, ZQWiFiAddDevModelRef model);

  QLabel *mainRemindLab() const { return mainRemindLab_; }
  QLabel *remindImg() const { return remindImg_; }
  QLabel *subRemindLab() const { return subRemindLab_; }
  QPushButton *recoveredBtn() const { return recoveredBtn_; }
  static QString remindImgName() { return QStringLiteral("wifi_recover_base"); }
  ZQWiFiAddDevRecoverViewDelegate *wifiRecoverViewDelegate() const { return delegate_.get(); }
  void setWifiRecoverViewDelegate(ZQWiFiAddDevRecoverViewDelegate *d) { delegate_.set(d); }

  void onRecoveredButtonClicked(QPushButton *button);

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  ZQWiFiRecoverLayout layoutNow() const;

  QLabel *mainRemindLab_;
  QLabel *remindImg_;
  QLabel *subRemindLab_;
  QPushButton *recoveredBtn_;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevRecoverViewDelegate> delegate_;
};
