#pragma once
// "ZQDeviceSharePasswordViewController": the scanner opens it with a
// scanned share code's identifier; the user types the share password and
// the device becomes one of the user's shared devices. OK is off while its
// request runs; the typed password goes when the screen goes.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/share/zq_share_password_model.h"

class ZQDeviceSharePasswordViewController : public ZQBaseViewController,
                                            public ZQOpensWith<ZQDeviceSharePasswordInput> {
  Q_OBJECT

 public:
  explicit ZQDeviceSharePasswordViewController(QWidget *parent = nullptr);
  ~ZQDeviceSharePasswordViewController() override;

  // Tests replace the cloud request of the screens made after the call
  // (nullptr: the cloud client's again).
  static void setSendForTests(ZQSharePasswordModel::Send send);

  QString sendQrid() const { return QString::fromStdString(model_.sendQrid); }
  void setSendQrid(const QString &qrid) { model_.sendQrid = qrid.toStdString(); }
  void openWith(const ZQDeviceSharePasswordInput &input) override { model_.sendQrid = input.qrid; }

  ZQBaseNavigationItemView *headView = nullptr;
  QPushButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr;
  QWidget *passwordView = nullptr;
  QLabel *imageView = nullptr;
  QLineEdit *passwordField = nullptr;
  QPushButton *showButton = nullptr;
  QPushButton *okButton = nullptr;

  void onLeftBarButtonClick();
  void showPasswordAction();
  void shareAction();

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;
  void viewDidDisappear(bool animated) override;

 private:
  void updateShowButton();
  void updateOkButton();
  ZQSharePasswordModel model_;
};

void registerSharePasswordScreens();
