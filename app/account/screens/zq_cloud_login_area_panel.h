#pragma once
// The cloud login's service area and account kind: the bar's area button
// and its question (China or international), the international service's
// e-mail and phone tabs, and the phone's region row opening the country
// list. A change of area or kind keeps the user name typed for each, puts
// the rows of the new layout in place and empties the password in use. A
// country chosen after the screen is gone finds the panel gone. Main
// thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/account/zq_cloud_login_rules.h"

class ZQCloudLoginAreaPanel {
 public:
  // Name, region code, calling code, and whether phone accounts are
  // supported there.
  using CountrySelect = std::function<void(const std::string &name, const std::string &code,
                                           const std::string &phoneCode, bool supportsPhone)>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual QLineEdit *accountField() = 0;
    virtual QLineEdit *phoneField() = 0;
    // The remembered accounts closed; `deselect` also turns their button off.
    virtual void closeAccounts(bool deselect) = 0;
    virtual void emptyPasswordInUse() = 0;
    // The rows placed as `layout` has them.
    virtual void applyLayout(ZQCloudLoginLayout layout) = 0;
    // The country list opened for the phone or e-mail kind, on the region
    // given; `select` gets the choice.
    virtual void presentCountryList(bool isEmailType, const std::string &defaultCountryCode,
                                    CountrySelect select) = 0;
    // The country list put away.
    virtual void dismissCountryList() = 0;
    // The widget the area question is shown over.
    virtual QWidget *alertParent() = 0;
  };

  // The area button goes on `bar`, the tabs and the region row in `form`.
  ZQCloudLoginAreaPanel(std::unique_ptr<Host> host, QWidget *bar, QWidget *form);
  ~ZQCloudLoginAreaPanel();
  ZQCloudLoginAreaPanel(const ZQCloudLoginAreaPanel &) = delete;
  ZQCloudLoginAreaPanel &operator=(const ZQCloudLoginAreaPanel &) = delete;

  // The stored area's hint, button and layout; the region detected when
  // none is shown.
  void updateArea();
  void onRightBarButtonClick();
  void chooseServiceArea(bool china);
  void onEmailButtonClick();
  void onPhoneButtonClick();
  // The region row back to the detected region, or to none.
  void getCurrentCountryArea();
  void onSelectCountryClick();
  // The country-list's selection, as its callback delivers it.
  void didSelectCountry(const std::string &name, const std::string &code,
                        const std::string &phoneCode, bool supportsPhone);
  void showRegion(const std::string &countryName, const std::string &phoneCode);

  QPushButton *areaButton = nullptr;
  QWidget *chooseTypeView = nullptr;
  QPushButton *emailButton = nullptr, *phoneButton = nullptr;
  QWidget *emailLineView = nullptr, *phoneLineView = nullptr;
  QWidget *areaView = nullptr;
  QLabel *countryNameLabel = nullptr, *phoneCodeLabel = nullptr;
  QPushButton *countryButton = nullptr;

 private:
  std::unique_ptr<Host> host_;
  // The user name typed for each area, kept across a change of area.
  std::map<std::string, std::string> saveUserName_{{"domestic", ""}, {"internal", ""}};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
