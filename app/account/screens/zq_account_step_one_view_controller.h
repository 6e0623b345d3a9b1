#pragma once
// The first step both code flows share (sign-up and password recovery):
// the country row, the phone row with its calling code, the e-mail row, the
// switch between phone and e-mail, the Next button that asks for a code,
// and the once-a-second wait that refuses a second code to the same account
// too soon.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <string>

#include "app/account/screens/zq_country_list_seam.h"
#include "app/account/zq_account_kind.h"
#include "app/kit/screens/zq_base_view_controller.h"

namespace platform {
class Timer;
}

class ZQAccountStepOneViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQAccountStepOneViewController(QWidget *parent = nullptr);
  ~ZQAccountStepOneViewController() override;

  bool isEmailType = false;
  QString phoneCodeStr;
  // Seconds before the same account may ask again; -1 when no wait applies.
  qint64 sendCheckCodeWaitTime = -1;

  QPushButton *areaView = nullptr;  // the country row
  QLabel *countryNameLabel = nullptr;
  QWidget *phoneView = nullptr;
  QLabel *phoneCodeLabel = nullptr;
  QLineEdit *phoneTextField = nullptr;
  QLineEdit *emailTextField = nullptr;
  QPushButton *typeButton = nullptr;  // phone / e-mail switch
  QPushButton *getbutton = nullptr;

  ZQAccountKind kind() const;
  // The account the fields name, as compared with the last code account and
  // sent.
  ZQAccountSent accountFromFields() const;
  QLineEdit *currentField() const;
  void checkCanSendCheckCode();
  void onBackButtonClicked();

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Rows from the top of the content, in order; hidden rows are skipped.
  virtual std::vector<QWidget *> rowsInOrder() const = 0;
  virtual QString screenTitle() const = 0;

  // Shows the phone or the e-mail row (and keyboard) for the kind.
  void showPhoneRow(bool phone);
  void showCountry(const QString &name, const QString &phoneCode);
  // The repeat check and the field checks; a refusal is toasted.
  bool refusedAsRepeat(const std::string &account) const;
  bool verifyAccount(const ZQAccountSent &sent) const;
  // What a successful code request stores.
  void codeRequested(const std::string &account);
  // Presents the country list; `chosen` runs with the selection, then the
  // list is dismissed.
  void openCountryList(ZQCountryListRequest request,
                       ZQCountryListSelecting::DidSelectCountry chosen);
  std::string defaultCountryCode() const;
  virtual void textFieldDidChange() = 0;

 private:
  std::shared_ptr<platform::Timer> waitTimer_;
};
