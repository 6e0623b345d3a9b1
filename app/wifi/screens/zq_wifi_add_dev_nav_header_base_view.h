#pragma once
// The bar at the top of every step of the newer set-up flow: back on the
// left, close on the right, the step's title between them. It reports the
// two buttons to a weakly held delegate and decides nothing itself.

#include <QLabel>
#include <QWidget>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/wifi/screens/zq_wifi_step_support.h"

class ZQWiFiAddDevNavHeaderBaseViewDelegate {
 public:
  virtual ~ZQWiFiAddDevNavHeaderBaseViewDelegate() = default;
  virtual void onWiFiNavHeaderLeftBtnClicked(QPushButton *button) = 0;
  virtual void onWiFiNavHeaderRightBtnClicked(QPushButton *button) = 0;
};

class ZQWiFiAddDevNavHeaderBaseView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevNavHeaderBaseView(QWidget *parent = nullptr);
  static ZQWiFiAddDevNavHeaderBaseView *wifiNavHeaderWithDelegate(
      ZQWiFiAddDevNavHeaderBaseViewDelegate *delegate);

  ZQBaseNavigationMenuButton *wifiNavMenuBtnL() const { return left_; }
  ZQBaseNavigationMenuButton *wifiNavMenuBtnR() const { return right_; }
  QLabel *wifiNavTitle() const { return title_; }
  bool isLand() const { return isLand_; }
  ZQWiFiAddDevNavHeaderBaseViewDelegate *wifiNavHeaderDelegate() const { return delegate_.get(); }
  void setWifiNavHeaderDelegate(ZQWiFiAddDevNavHeaderBaseViewDelegate *d) { delegate_.set(d); }

  // Reads the orientation and sets the bar (at its superview's top left, as
  // wide as the screen) and its three elements again.
  void updateSubviewsFrame();

  void onWiFiNavMeanLeftButtonClicked(QPushButton *button);
  void onWiFiNavMeanRightButtonClicked(QPushButton *button);

 private:
  ZQBaseNavigationMenuButton *left_;
  ZQBaseNavigationMenuButton *right_;
  QLabel *title_;
  bool isLand_ = false;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevNavHeaderBaseViewDelegate> delegate_;
};
