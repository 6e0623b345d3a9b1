#pragma once
// One row of the settings step's table: a title, the editable value and, by
// the row's number, a button on the right (row 1 goes to the system
// settings, row 2 shows the password, row 3 scans the registration code).
// Typing is limited per row; the password's show button appears only after
// the user has typed, so a password the app filled in cannot be revealed.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/wifi/screens/zq_wifi_step_support.h"
#include "platform/ui/table_view.h"

class ZQWiFiAddDevSettingTableCellDelegate {
 public:
  virtual ~ZQWiFiAddDevSettingTableCellDelegate() = default;
  // The user changed the value by typing.
  virtual void onWiFiSettingTableCellTextFieldEdited(QLineEdit *field,
                                                     platform::ui::IndexPath indexPath) = 0;
  // The value was set from outside the keyboard.
  virtual void onWiFiSettingTableCellTextFieldChanged() = 0;
  // Row 3's scan button; the caller puts the scanned code into `field`.
  virtual void onWiFiSettingTableCellScanButtonClicked(QLineEdit *field) = 0;
  // Row 1's arrow button.
  virtual void onWiFiSettingTableCellGoSettingButtonClicked() = 0;
};

class ZQWiFiAddDevSettingTableCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevSettingTableCell(QWidget *parent = nullptr);

  void setCellWithWithDelegate(ZQWiFiAddDevSettingTableCellDelegate *delegate,
                               platform::ui::IndexPath indexPath, const QString &mainTitle,
                               const QString &subPlaceholder, const QString &subTitle);
  // A new value from the app; row 2's show button hides again.
  void updateSubTitle(const QString &text);

  QLabel *mainLab() const { return mainLab_; }
  QLineEdit *subLab() const { return subLab_; }
  QPushButton *rightBtn() const { return rightBtn_; }
  QWidget *sepLine() const { return sepLine_; }
  // The row it was configured for (decides its behaviour).
  platform::ui::IndexPath indexPath() const { return indexPath_; }
  ZQWiFiAddDevSettingTableCellDelegate *wifiSettingTableCellDelegate() const {
    return delegate_.get();
  }
  void setWifiSettingTableCellDelegate(ZQWiFiAddDevSettingTableCellDelegate *d) {
    delegate_.set(d);
  }

  void makeSubsViewsConstraints();
  void setRightBtnImage();
  void onRightBtnClicked(QPushButton *button);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // The clear button shows while the value is being edited.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void textFieldTextDidChanged(QLineEdit *field);
  void textObserved();
  void installLimit();

  QLabel *mainLab_;
  QLineEdit *subLab_;
  QPushButton *rightBtn_;
  QWidget *sepLine_;
  platform::ui::IndexPath indexPath_{0, -1};
  zq_wifi_steps::WeakDelegate<ZQWiFiAddDevSettingTableCellDelegate> delegate_;
};
