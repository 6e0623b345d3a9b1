#pragma once
// Whom a share goes to, on the share tab: the "共享给" row with its prompt or
// the committed accounts, its "+" and "最近" buttons, and the entry panel in
// which the accounts are typed (a return ends the typing and is not
// inserted). It reads ZQShareTargetsModel, and the mode's controls for
// whether the row takes taps. Main thread only.

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>

#include "app/share/zq_share_device_model.h"

class ZQTextView;

class ZQShareTargetsPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A tap changed the model: the screen shows it again on every panel.
    virtual void modelChanged() = 0;
  };

  // `screen` parents the entry panel, and what is laid out is what shows in
  // it.
  ZQShareTargetsPanel(QWidget *screen, ZQShareTargetsModel &targets,
                      const ZQShareDeviceModel::Controls &controls, std::unique_ptr<Host> host);

  // Built in two steps so that the entry panel lies over the tabs: the row
  // first among the share tab's rows, the panel with the screen's pop-ups.
  void buildRow(QWidget *rows);
  void buildEntryPanel();

  void refresh();
  // The row across `width` at the top of its parent.
  void layoutRow(int width, int accountLeft, int addRight);
  // The entry panel over `screen`, its box `top` from the top.
  void layoutEntryPanel(const QRect &screen, int top);

  void onAddSharedUsersButtonClick();
  void onShareCancelButtonClick();
  void onTureButtonClick();
  void onSelectSharedUsersButtonClick();

  QLabel *inputCloudAccountTitleLabel = nullptr;
  QLabel *inputCloudAccountsLabel = nullptr;
  QPushButton *inputCloudAccountsCoverBtn = nullptr;
  QPushButton *inputCloudAccountRightBtn = nullptr;
  QPushButton *selectSharedUsersBtn = nullptr;
  QWidget *inputCloudAccountsCoverView = nullptr;
  QWidget *inputCloudAccountsTextContentView = nullptr;
  ZQTextView *inputCloudAccountsTextView = nullptr;
  QPushButton *inputCloudAccountsCancelBtn = nullptr;
  QPushButton *inputCloudAccountsSubmitButton = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QWidget *screen_;
  ZQShareTargetsModel &targets_;
  const ZQShareDeviceModel::Controls &controls_;
  std::unique_ptr<Host> host_;
  // Set while refresh fills the text view, so that its own change is not
  // taken for typing.
  bool refreshing_ = false;
};
