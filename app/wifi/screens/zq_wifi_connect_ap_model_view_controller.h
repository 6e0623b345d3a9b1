#pragma once
// The access-point page of the older set-up flow: the instructions to join
// the camera's set-up network, the working view while a step runs, and the
// failure view with its reason and a retry or end button. Its steps are the
// model of app/wifi/zq_wifi_connect_ap_model.h; the page shows what the
// model publishes. Input: the flow's record (ZQWifiSetUpPageInput).

#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <memory>
#include <optional>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/wifi/zq_wifi_add_info_bean.h"
#include "app/wifi/zq_wifi_connect_ap_model.h"

class ZQWifiConnectApModelViewController : public ZQBaseViewController,
                                           public ZQOpensWith<ZQWifiSetUpPageInput> {
  Q_OBJECT

 public:
  explicit ZQWifiConnectApModelViewController(QWidget *parent = nullptr);
  ~ZQWifiConnectApModelViewController() override;

  // The services the next pages made get; none: the app's.
  static void setServices(std::optional<ZQWiFiSetupServices> services);

  ZQWiFiAddInfo wifiAddInfo;
  void openWith(const ZQWifiSetUpPageInput &input) override { wifiAddInfo = input.wifiAddInfo; }

  QPushButton *leftBarButton = nullptr;
  QPushButton *rightBarButton = nullptr;
  QWidget *connectApLoadingBgView = nullptr;
  QLabel *connectApLoadingImage = nullptr;
  QWidget *connectApFailedBgView = nullptr;
  QLabel *connectApFailedImageView = nullptr;
  QLabel *connectApFailedTitleLabel = nullptr;
  QTextEdit *connectApFailedMainReasonView = nullptr;
  QPushButton *connectApFailedNextBtn = nullptr;
  QWidget *connectApNoticeBgView = nullptr;
  QTextEdit *connectApNoticeTextView = nullptr;
  QLabel *connectApNoticeUnfindLab = nullptr;
  QPushButton *connectApNoticeGoSettingBtn = nullptr;
  QPushButton *connectApNoticeNextBtn = nullptr;

  int navigationHeight = 64;
  int leftBarButtonLeft = 0;
  int rightBarButtonRight = 0;
  int connectApFailedMainReasonViewHeight = 0;
  bool isLandSpace = false;

  ZQWifiConnectApModel *model() const { return model_.get(); }
  // The alert asking whether another account's camera is added locally.
  QMessageBox *localAddAlert() const { return localAddAlert_; }

  void setConnectResult(int64_t state);
  void onLeftBarButtonClick();
  void onRightBarButtonClick();
  void onConnectApNoticeGoSettingBtnClick();
  void onConnectApNoticeNextBtnClick();
  void onConnectApFailedNextBtnClick();
  void onUnfindLabClicked();
  void stopAddDevice();
  void setFrameWithIsLand(bool isLand);
  void updateConnectApFailedMainReasonView(const QString &text);
  // The smallest height of the reason, from the screen's longer side.
  static int minimumReasonHeight(double longerSide);

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *gesture) override;
  void viewDidLayoutSubviews() override;

 protected:
  void initData() override;
  void initViews() override;
  void viewWillAppear(bool animated) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void initMainView();
  void show(const ZQWifiConnectApUpdate &update);
  void showWorking();
  void showUserState(int64_t state, const QString &reason);
  void askLocalAdd(const QString &reason);
  void finish(const ZQWifiConnectApUpdate &update);
  void layoutNotice(const QRect &area);
  void layoutFailure(const QRect &area);

  std::unique_ptr<ZQWifiConnectApModel> model_;
  QMovie *loadingMovie_ = nullptr;
  QPointer<QMessageBox> localAddAlert_;
};

void registerWifiConnectApScreen();
