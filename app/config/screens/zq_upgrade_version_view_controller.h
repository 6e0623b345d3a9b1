#pragma once
// The firmware version page of one device or one channel camera: its
// current version, the new one when there is one, a start button behind a
// confirmation, and while an upgrade runs its status and progress, followed
// through the upgrade manager's 2 s ticks. The page is the manager's
// delegate from loading until back. Its rows and states are app/config's
// rules (zq_firmware_version_page.h); the page only draws them.
//
// The opener sets the record before the view loads: setDeviceInfo() or
// setChannelInfo() and setUpgradeDeviceType(), or opens the page with
// ZQOpen(ZQUpgradeVersionInput) (Presented: closes by dismissing; otherwise
// pushed, closes by popping; Camera also refuses a channel's start while its
// recorder upgrades).

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/config/zq_firmware_version_page.h"
#include "app/config/zq_upgrade_manager.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "platform/foundation/notification_center.h"

// The header follows the display: 88 points in portrait on a phone with a
// sensor housing, 64 otherwise, content 44 points in when such a phone is
// turned. Both version screens call it in their layout passes.
void zqFollowNavigationBarMetrics(ZQBaseViewController *screen);

class ZQUpgradeVersionViewController : public ZQBaseViewController,
                                       public ZQOpensWith<ZQUpgradeVersionInput> {
  Q_OBJECT

 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  // Shows the start confirmation over the page; the handler starts.
  using StartAlert =
      std::function<void(const QString &title, const QString &message,
                         platform::ui::ViewController *target, std::function<void()> handler)>;

  explicit ZQUpgradeVersionViewController(QWidget *parent = nullptr);
  ~ZQUpgradeVersionViewController() override;

  void setDeviceInfo(Device device) { deviceInfo = std::move(device); }
  void setChannelInfo(Channel channel) { channelInfo = std::move(channel); }
  void setUpgradeDeviceType(ZQUpgradeOpening type) { upgradeDeviceType = type; }
  void openWith(const ZQUpgradeVersionInput &input) override;
  // The manager the page follows; the shared one unless set before loading.
  void setUpgradeManager(ZQUpGardeManager *manager) { upgradeManager = manager; }
  // Tests replace the confirmation (the app's is zqShowStarAlretWithTitle).
  static void installStartAlert(StartAlert alert);

  Device deviceInfo;
  Channel channelInfo;
  ZQUpgradeOpening upgradeDeviceType = ZQUpgradeOpening::Presented;
  ZQUpGardeManager *upgradeManager = nullptr;

  QLabel *deviceNameLabel = nullptr;
  QLabel *firstLabel = nullptr, *firstVersionLabel = nullptr;
  QWidget *secondView = nullptr;
  QLabel *secondLabel = nullptr, *secondVersionLabel = nullptr;
  QLabel *isNewestLabel = nullptr;
  QProgressBar *upgradeProgress = nullptr;
  QLabel *upgradestatusLabel = nullptr;
  QWidget *startUpgradeBtn = nullptr;
  QPushButton *startUpgrade = nullptr;

  // The state the last refresh drew.
  ZQVersionPageState pageState() const { return pageState_; }

  void loadViewWithDeviceInfo(const Device &device);
  void loadViewWithChannelInfo(const Channel &channel);
  void onStartUpgradeBtnClick();
  void onNavgationBackBtnClick();
  void qureyUpgradeStatusWithUpgradingList(const std::vector<Device> &upgrading);
  void onUpgradeStartNotification();
  void updateDeviceProgressstatus();
  void setProgressHide(bool progressHide, bool statusLabelHide, bool upgradeButtonHide);

 protected:
  void initViews() override;
  void loadTheme() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  class Delegate;
  void initNotiListener();
  void setFrame();
  void showLabels(const ZQVersionPageLabels &labels);
  std::shared_ptr<ZQUpgradeInfoBean> record() const;
  ZQUpGardeManager &manager();
  void runInBackground(std::function<void()> task);
  void runOnMain(std::function<void()> task);

  std::shared_ptr<Delegate> delegate_;
  platform::ObserverToken startObserver_;
  ZQVersionPageState pageState_ = ZQVersionPageState::kIdle;
  int bottomBarHeight_ = 45;
};
