#pragma once
// The network test's view: the device's name, the start gauge with the
// state text under it, the delay and upload values and the tip, over its
// ground picture. A sheet at the bottom of the dimmed overlay; its bottom
// area (tip) is 140 points high in portrait.

#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "app/devices/screens/zq_network_test_button.h"
#include "app/devices/zq_device_network_tester.h"

class ZQTestSpeedView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPortraitHeight = 470;
  static constexpr int kLandscapeHeight = 330;
  static constexpr int kBottomViewHeight = 140;

  explicit ZQTestSpeedView(QWidget *parent = nullptr);
  // The view as the app makes it.
  static ZQTestSpeedView *loadFromNib(QWidget *parent = nullptr);

  QLabel *bgImageView = nullptr;
  QLabel *titleLabel = nullptr;
  ZQNetworkTestButton *startTestButton = nullptr;
  QLabel *startTestLabel = nullptr;
  QLabel *delayIndiLabel = nullptr;
  QLabel *uploadIndiLabel = nullptr;
  QLabel *delayLabel = nullptr;
  QLabel *uploadLabel = nullptr;
  QLabel *tipLabel = nullptr;
  QPushButton *backButton = nullptr;
  int bottomViewHeight = kBottomViewHeight;

  // The fixed texts.
  void setUpViews();
  // The state the test reports.
  void showState(const ZQDeviceNetworkTest::View &view);
  void setLandscape(bool landscape);
  bool isLandscape() const { return landscape_; }
  // The back button: the overlay closes.
  std::function<void()> onDismiss;
  void dimiss();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void layoutViews();
  void drawGround();
  bool landscape_ = false;
  QVariantAnimation *loading_ = nullptr;
};
