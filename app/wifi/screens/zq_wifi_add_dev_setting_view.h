#pragma once
// The settings step's view: two reminders, the table of the four rows
// (camera name, network, password, registration code), the find-code button
// and, in its superview's bottom, the area with the two connect buttons and
// the notice between them. The rows write into the set-up model as the user
// types (ZQWiFiAddDevSettingForm); the buttons go to the delegate only
// once the password and the code passed their checks, and the password is
// remembered for the network after that.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_table_cell.h"
#include "app/wifi/screens/zq_wifi_step_support.h"
#include "app/wifi/zq_wifi_add_dev_setting_form.h"
#include "platform/ui/table_view.h"

class ZQWiFiAddDevSettingViewDelegate {
 public:
  virtual ~ZQWiFiAddDevSettingViewDelegate() = default;
  virtual void onWiFiSettingViewFindRegCodeButtonClicked(QPushButton *button) = 0;
  virtual void onWiFiSettingViewAutoConnectButtonClicked(QPushButton *button,
                                                         const ZQWiFiAddDevModelRef &model) = 0;
  virtual void onWiFiSettingViewManuaConnectButtonClicked(QPushButton *button,
                                                          const ZQWiFiAddDevModelRef &model) = 0;
  // The registration-code row's field, for the scanned code.
  virtual void onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) = 0;
  virtual void onWiFiSettingTableCellGoSettingButtonClicked() = 0;
};

class ZQWiFiAddDevSettingView : public ZQWiFiAddDevBaseView,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public ZQWiFiAddDevSettingTableCellDelegate {
  Q_OBJECT
 public:
  // initWithModel: the model's four inputs start afresh.
  explicit ZQWiFiAddDevSettingView(ZQWiFiAddDevModelRef model, QWidget *parent = nullptr);
  static ZQWiFiAddDevSettingView *wifiSettingViewWithDelegate(
      ZQWiFiAddDevSettingViewDelegate *delegate, ZQWiFiAddDevModelRef model);
  // The network state, the joined network and the remembered passwords:
  // the app's (reachability, WiFiInfoTool, the keychain cache); tests
  // replace them.
  static ZQWifiSettingServices &services();

  ZQWiFiAddDevSettingViewDelegate *wifiSettingViewDelegate() const { return delegate_.get(); }
  void setWifiSettingViewDelegate(ZQWiFiAddDevSettingViewDelegate *d) { delegate_.set(d); }
  const ZQWiFiAddDevSettingForm &form() const { return form_; }

  QLabel *mainRemindLab() const { return mainRemindLab_; }
  QLabel *subRemindLab() const { return subRemindLab_; }
  QWidget *settingTableBgView() const { return settingTableBgView_; }
  platform::ui::TableView *settingTable() const { return settingTable_; }
  QPushButton *findRegCodeBtn() const { return findRegCodeBtn_; }
  QWidget *bottomViewsBgView() const { return bottomViewsBgView_; }
  QPushButton *autoConnectButton() const { return autoConnectButton_; }
  QLabel *autoConnectNoticeLab() const { return autoConnectNoticeLab_; }
  QPushButton *manuaConnectButton() const { return manuaConnectButton_; }
  double bottomViewsFilledH() const { return bottomViewsFilledH_; }
  ZQWiFiAddDevSettingTableCell *wifiPwdCell() const { return wifiPwdCell_; }
  // The cell of a row in view, else null.
  ZQWiFiAddDevSettingTableCell *cellForRow(int row) const;

  // Back in the foreground: the joined network and its password again.
  void updateCurrentSSID();
  void updateCellSubTitle(const QString &text, platform::ui::IndexPath indexPath);
  void updateConnectBtnState();

  void onfindRegCodeButtonClicked(QPushButton *button);
  void onConnectButtonClicked(QPushButton *button);

  // The table.
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *table,
                              platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int) override { return 0; }

  // The rows.
  void onWiFiSettingTableCellTextFieldEdited(QLineEdit *field,
                                             platform::ui::IndexPath indexPath) override;
  void onWiFiSettingTableCellTextFieldChanged() override;
  void onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) override;
  void onWiFiSettingTableCellGoSettingButtonClicked() override;

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  ZQWiFiSettingViewLayout layoutNow() const;
  QWidget *layoutParent() const;

  ZQWiFiAddDevSettingForm form_;
  QLabel *mainRemindLab_;
  QLabel *subRemindLab_;
  QWidget *settingTableBgView_;
  platform::ui::TableView *settingTable_;
  QPushButton *findRegCodeBtn_;
  QWidget *bottomViewsBgView_;
  QPushButton *autoConnectButton_;
  QLabel *autoConnectNoticeLab_;
  QPushButton *manuaConnectButton_;
  QString manualSheet_;
  double bottomViewsFilledH_ = 0;
  int measuredRowHeight_ = -1;
  ZQWiFiAddDevSettingTableCell *wifiPwdCell_ = nullptr;
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevSettingViewDelegate> delegate_;
};
