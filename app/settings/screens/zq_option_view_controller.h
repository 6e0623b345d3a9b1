#pragma once
// The settings screen, root of "OptionNavigationController". Each concern
// is a panel of its own: the rows whose value is picked on another screen
// (ZQOptionChoicesPanel: the three choice lists and the temperature unit),
// the app lock's status and gate (ZQOptionLockPanel), the switches and the
// launch search's notice (ZQOptionSwitchesPanel) and the device password
// recovery through the scanner with its two login alerts
// (ZQOptionRecoveryPanel). The screen stays the delegate the choice list
// and the lock checks report to and the scanner's way in, and keeps the
// bar with the side menu's button, the no-disturb note, the Wi-Fi
// configuration row, the traffic and about rows and the layout of the
// list its panels add rows to. Every shown value is read again on each
// appearance.

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <memory>

#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/settings/screens/zq_option_choices_panel.h"
#include "app/settings/screens/zq_option_lock_panel.h"
#include "app/settings/screens/zq_option_recovery_panel.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/settings/screens/zq_option_switches_panel.h"
#include "app/shell/screens/zq_pwd_check_delegates.h"

class QMessageBox;

class ZQOptionViewController : public ZQBaseHomeViewController,
                               public ZQBaseSelectViewDelegate,
                               public ZQTextPWDCheckDelegate,
                               public ZQGeustruePWDCheckDelegate,
                               public ZQOpensWith<ZQScanRecoveryReturnInput> {
  Q_OBJECT

 public:
  explicit ZQOptionViewController(QWidget *parent = nullptr);
  ~ZQOptionViewController() override;

  ZQOptionChoicesPanel &choicesPanel() const { return *choicesPanel_; }
  ZQOptionLockPanel &lockPanel() const { return *lockPanel_; }
  ZQOptionSwitchesPanel &switchesPanel() const { return *switchesPanel_; }
  ZQOptionRecoveryPanel &recoveryPanel() const { return *recoveryPanel_; }

  QString dataString;
  QString currentString;
  QPointer<QMessageBox> noDisturbAlert;

  QLabel *WiFiConfigurationLabel = nullptr;
  ZQOptionRow *wifiConfigSupportView = nullptr;
  ZQOptionRow *messagesNoDisturbView = nullptr;
  QScrollArea *scrollView = nullptr;
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 11;
  int rightSpace = 11;
  // The bar's menu button and title.
  QPushButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;

  // --- the choice list and the lock checks, handed to their panels
  void didSelectRow(long row) override;
  void onTextPWDCheckResult(bool passed, platform::ui::ViewController *vc) override;
  void onGeustruePWDCheckResult(bool passed, platform::ui::ViewController *vc) override;

  // --- the scanner's hand-over after it popped back here: the alert it
  // asks for, with an older device's code the code's two parts
  void openWith(const ZQScanRecoveryReturnInput &input) override;
  void showEditAlert();
  void showOldPWDAlert();
  void setDataString(const QString &s) { dataString = s; }
  void setCurrentString(const QString &s) { currentString = s; }

  // --- the screen's own rows
  void onMessagesNoDisturbClick();
  void onWiFiConfigurationClick();
  void onLeftBarButtonClick();
  // The traffic statistics and about rows: the screen opened for the row,
  // pushed.
  void openByTransition(const char *identifier, platform::ui::ViewController *screen);

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  class PanelsHost;
  ZQOptionRow *addRow(const char *titleKey);

  QWidget *content_ = nullptr;
  QList<ZQOptionRow *> rows_;
  std::unique_ptr<ZQOptionChoicesPanel> choicesPanel_;
  std::unique_ptr<ZQOptionLockPanel> lockPanel_;
  std::unique_ptr<ZQOptionSwitchesPanel> switchesPanel_;
  std::unique_ptr<ZQOptionRecoveryPanel> recoveryPanel_;
};
