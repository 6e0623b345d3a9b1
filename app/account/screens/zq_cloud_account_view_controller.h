#pragma once
// The home screen of a logged-in cloud user: user name, bound phone number
// or e-mail and, on distributed international servers, the server address
// and user area; from here the user-name, contact and password changes,
// the share QR codes, the devices manager, the account cancellation on the
// HTML5 runtime and the logout. At the root of its stack (the side menu's
// content) back returns to the previous section and the logout makes the
// login stack the content; pushed onto another stack, back pops and the
// logout puts the login screen in the page's place.

#include <QLabel>
#include <QPushButton>
#include <vector>

#include "app/account/screens/zq_account_form_screen.h"
#include "platform/foundation/notification_center.h"

class ZQModifyUserNameViewControllerDelegate {
 public:
  virtual ~ZQModifyUserNameViewControllerDelegate() = default;
  virtual void updateUsername(const QString &name) = 0;
};

class ZQCloudAccountViewController : public ZQAccountColumnScreen<ZQBaseHomeViewController>,
                                     public ZQModifyUserNameViewControllerDelegate {
  Q_OBJECT

 public:
  explicit ZQCloudAccountViewController(QWidget *parent = nullptr);
  ~ZQCloudAccountViewController() override;

  QLabel *usernameLabel = nullptr;
  QLabel *mobileTitleLabel = nullptr;
  QLabel *mobileLabel = nullptr;
  QLabel *serverAdressLabel = nullptr;
  QLabel *userAreaLabel = nullptr;
  QPushButton *changeAccountButton = nullptr;
  bool isEmailType = false;

  void updateUsername(const QString &name) override;
  // The country name of a code, from the "CountryByCode" table; empty when
  // it has none.
  static std::string countryByCode(const std::string &code);

  void onLeftBarButtonClick();
  void onLogoutButtonClick();
  void onMyQRCodeRecordButtonClick();
  void onMyDeviceButtonClick();
  void onModifyUserNameButtonClick();
  void onModifyPhonenumberOrEmailButtonClick();
  void onModifyPasswordButtonClick();
  void onAccountCancelButtonClicked();
  void handleAccountCancellationResult(int64_t result);

  // The rows' buttons, by what they open.
  QPushButton *userNameRow = nullptr;
  QPushButton *contactRow = nullptr;
  QPushButton *passwordRow = nullptr;
  QPushButton *qrCodeRow = nullptr;
  QPushButton *devicesRow = nullptr;
  QPushButton *cancellationRow = nullptr;
  QWidget *serverRow = nullptr;
  QWidget *userAreaRow = nullptr;

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;

 private:
  bool atRoot() const;
  QPushButton *addRow(const char *objectName, const char *titleKey, QLabel **value,
                      QLabel **title = nullptr);
  std::vector<platform::ObserverToken> pageObservers_;
};
