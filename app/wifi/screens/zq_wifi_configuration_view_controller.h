#pragma once
// The multicast configuration screen ("ZQWiFiConfigurationViewController",
// opened from the settings screen): the Wi-Fi network's name, encryption
// type and password, and the start / stop button that hands them to the
// multicast sender. While the burst goes out an animation plays and the
// inputs are locked; leaving while it runs asks first. The decisions are in
// app/wifi/zq_wifi_configuration_model.h; the screen copies the model's
// look onto its widgets after every action.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/wifi/zq_wifi_configuration_model.h"

class ZQWiFiPasswordCache;

class ZQWiFiConfigurationViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  // What a new screen is made with; tests replace them.
  struct Services {
    ZQWiFiPasswordCache *cache = nullptr;  // null: the shared one
    UlinkSinkFactory sinkFactory;          // null: UDP through the Wi-Fi interface
  };
  static Services &services();

  static constexpr int kAnimationFrames = 25;
  static constexpr int kAnimationMilliseconds = 1650;

  explicit ZQWiFiConfigurationViewController(QWidget *parent = nullptr);
  ~ZQWiFiConfigurationViewController() override;

  ZQWiFiConfigurationModel &model() { return *model_; }

  QWidget *stopStateView = nullptr;
  QWidget *startStateView = nullptr;
  QLineEdit *WFNameTextField = nullptr;
  QLineEdit *WFPasswordTextField = nullptr;
  QLabel *passwordTypeLabel = nullptr;
  QPushButton *typeButton = nullptr;
  QPushButton *showButton = nullptr;
  QPushButton *startOrStopButton = nullptr;
  QLabel *wiFiAnimationImageView = nullptr;
  QTimer *animationTimer = nullptr;
  std::vector<QPixmap> imageArray;
  // While shown.
  QPointer<QMenu> passwordTypeSheet;
  QPointer<QMessageBox> checkAlertView;

  void onSwitchStartOrStopButtonClick();
  void onSwitchPasswordTypeButtonClick();
  // The type sheet's answer: 0 "WPA/WPA2", 1 "无", other: cancel.
  void choosePasswordType(int index);
  void onShowPasswordButtonClick();
  void onNavigationBackButtonClick();
  // "是" of the stop question: the burst stops and the screen leaves.
  void confirmStop();
  void popToOptionViewController();
  // The frame the animation shows now (0-based).
  int animationFrame() const { return frame_; }

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  QWidget *addRow(const char *objectName, const char *titleKey);
  void textEdited(QLineEdit *field);
  // The model's look onto the widgets.
  void refresh();
  void loadWifiImageAnimation();
  void stopWifiImageAnimation();

  std::unique_ptr<ZQWiFiConfigurationModel> model_;
  std::optional<ZQWiFiConfigurationInsets> insets_;
  QWidget *nameRow_ = nullptr;
  QWidget *typeRow_ = nullptr;
  QWidget *passwordRow_ = nullptr;
  QLabel *stopTipLabel_ = nullptr;
  QLabel *startTipLabel_ = nullptr;
  bool land_ = false;
  bool refreshing_ = false;
  int frame_ = 0;
};
