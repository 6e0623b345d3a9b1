#pragma once
// The settings screen, root of "OptionNavigationController": the choice
// rows (snapshot burst, instant playback time, PTZ speed) through the
// single-choice list, the temperature unit, the app lock's status and gate,
// the switches, the no-disturb note, the Wi-Fi configuration, the device
// password recovery through the scanner, and the two alerts that send the
// user to the cloud login first. Every shown value is read again on each
// appearance.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/shell/screens/zq_pwd_check_delegates.h"
#include "platform/foundation/notification_center.h"

class QMessageBox;
class ZQBaseSwitch;

class ZQOptionViewController : public ZQBaseHomeViewController,
                               public ZQBaseSelectViewDelegate,
                               public ZQTextPWDCheckDelegate,
                               public ZQGeustruePWDCheckDelegate {
  Q_OBJECT
  // The scanner sets the two parts of a scanned code before it asks for
  // the login alert.
  Q_PROPERTY(QString dataString MEMBER dataString)
  Q_PROPERTY(QString currentString MEMBER currentString)

 public:
  explicit ZQOptionViewController(QWidget *parent = nullptr);
  ~ZQOptionViewController() override;

  QStringList captureModeData;
  QStringList instantPlaybackTimeData;
  QStringList PTZRevolutionData;
  uint64_t currentSelectType = 0;
  QString dataString;
  QString currentString;
  QPointer<QMessageBox> EditAlert;
  QPointer<QMessageBox> oldPWDAlert;
  QPointer<QMessageBox> noDisturbAlert;

  QLabel *captureModeTitleLabel = nullptr;
  QLabel *captureModeLabel = nullptr;
  QLabel *instantPlaybackTimeTitleLabel = nullptr;
  QLabel *instantPlaybackTimeLabel = nullptr;
  QLabel *PTZRevolutionsTitleLabel = nullptr;
  QLabel *PTZRevolutions = nullptr;
  QLabel *temperatureTitleLabel = nullptr;
  QLabel *temperatureLabel = nullptr;
  QLabel *passwordLabel = nullptr;
  QLabel *WiFiConfigurationLabel = nullptr;
  ZQBaseSwitch *isOnTimeLimitSwitch = nullptr;
  ZQBaseSwitch *isOnLaunchSearchSwitch = nullptr;
  ZQBaseSwitch *isOnUpgradeDeviceAlertSwitch = nullptr;
  ZQBaseSwitch *recordTimeSyn = nullptr;
  ZQBaseSwitch *hardDecodeSwitch = nullptr;
  QWidget *launchSearchView = nullptr;
  QWidget *wifiConfigSupportView = nullptr;
  QWidget *reFindPasswdView = nullptr;
  QWidget *upgradeDeviceView = nullptr;
  QWidget *hardDecodeView = nullptr;
  QWidget *messagesNoDisturbView = nullptr;
  int autoSearchHeightConstraint = 0;
  int wifiConfigHeightConstraint = 0;
  int reFindPasswdHeightConStraint = 0;
  int upgradeDeviceHeightConstraint = 0;
  int hardDecodeViewHight = 0;
  QScrollArea *scrollView = nullptr;
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 11;
  int rightSpace = 11;
  // The bar's menu button and title.
  QPushButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;

  // --- the choice list and the lock checks
  void didSelectRow(long row) override;
  void onTextPWDCheckResult(bool passed, platform::ui::ViewController *vc) override;
  void onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *vc) override;

  // --- the scanner's calls after it popped back here
  Q_INVOKABLE void showEditAlert();
  Q_INVOKABLE void showOldPWDAlert();
  void setDataString(const QString &s) { dataString = s; }
  void setCurrentString(const QString &s) { currentString = s; }

  void reloadLaunchSearchSwitch();

  // --- row actions
  void onCaptureModeButtonClick();
  void onInstantPlaybackTimeButtonClick();
  void onPTZRevolutionsButtonClick();
  void onTemperatureUnitClick();
  void onPasswordProtectionClick();
  void onTimeLimitButtonClick();
  void onLaunchSearch();
  void onUpgradeDeviceAlertButtonClick();
  void recordTimeSynDeviceTime();
  void onMessagesNoDisturbClick();
  void onWiFiConfigurationClick();
  void reFindPasswdClick();
  void onLeftBarButtonClick();
  // The traffic statistics and about rows: screens opened by identifier.
  void openByTransition(const char *identifier);
  // `alert` is one of the kept alerts; index 1 is "去登录".
  void alertViewClickedButtonAtIndex(QMessageBox *alert, int index);

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void openChoices(uint64_t type, const QStringList &list, QLabel *title);
  QMessageBox *showLoginAlert();
  void pushChoiceScreen();
  QWidget *content_ = nullptr;
  QList<QWidget *> rows_;
  platform::ObserverToken launchSearchObserver_;
};

// The temperature row's text for a stored unit.
QString zqOptionTemperatureText(int64_t unit);
