#pragma once
// The region picker: every region with its flag and calling code in
// sections by initial, with an index bar, a search field in the head bar
// and, when country detection found one, a strip for the region of the
// current network. The cloud login, sign-up and password-recovery screens
// present it full screen and hear the choice through the selection block;
// for them the picker first asks the account service whether the region
// takes phone numbers, and offers the flow's switch to e-mail when it does
// not. The face-library import presents it as a plain picker.
//
// An opener makes it, sets its flow marks, loads its view, sets
// defaultCountryCode, adds the block, and presents it; the block's owner
// dismisses it (the picker never closes itself after a choice):
//
//   auto *list = new ZQCountryListViewController;
//   list->isLoginType = true;
//   list->isEmailType = storage.readLoginType() == 0;
//   list->loadViewIfNeeded();
//   list->setDefaultCountryCode(defaultCode);
//   list->addDidSelectCountryBlock([this](const ZQCountryChoice &c) { ...;
//     dismissViewControllerAnimated(true); });
//   presentViewController(list, true);
//
// The marks are also QObject properties, for openers that make it by
// identifier ("ZQCountryListViewController"). Main thread only.
//
// The screen lays out four panels: the list (zq_country_list_sections_panel.h),
// the search (zq_country_list_search_panel.h), the current region's strip
// (zq_country_list_region_panel.h) and the choice with its phone-support
// request (zq_country_list_choice_panel.h).

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/zq_country_list.h"
#include "app/account/zq_country_list_rules.h"
#include "app/account/screens/zq_country_list_choice_panel.h"
#include "app/account/screens/zq_country_list_region_panel.h"
#include "app/account/screens/zq_country_list_search_panel.h"
#include "app/account/screens/zq_country_list_sections_panel.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/ui/table_view.h"

// What the selection block is handed.
struct ZQCountryChoice {
  std::string countryName;  // display name
  std::string countryCode;  // two-letter code
  std::string phoneCode;    // calling code with its "+"
  // Phone-number accounts work there. NO too when the user chose to
  // switch to e-mail, and always in the face-import picker.
  bool isSupportForeignPhone = false;
};

class ZQCountryListViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  using SelectBlock = std::function<void(const ZQCountryChoice &)>;

  explicit ZQCountryListViewController(QWidget *parent = nullptr);
  ~ZQCountryListViewController() override;

  // ------------------------------------------------------------ flow marks
  bool isLoginType = false;
  bool isSignUpType = false;
  bool isBackPwdType = false;
  bool isFaceimportType = false;
  bool isEmailType = false;

  // The region country detection stored. Shows the current region's strip
  // when the code names a region; applied when the view loads if set before.
  void setDefaultCountryCode(const std::string &code);
  const std::string &defaultCountryCode() const { return defaultCountryCode_; }
  void addDidSelectCountryBlock(SelectBlock block) { countrySelectedBlock = std::move(block); }
  SelectBlock countrySelectedBlock;

  // ------------------------------------------------------------ lookups
  // The loaded tables (after loadData): none when absent.
  std::optional<std::string> codeForCountry(const std::string &name) const;
  std::optional<std::string> countryForCode(const std::string &code) const;
  std::optional<std::string> phoneCodeForCountry(const std::string &name) const;
  // The shipped tables, read afresh on each call: "" when absent.
  static std::string getPhoneCodeWithCountryCode(const std::string &countryCode);
  static std::string getCountryNameWithCountryCode(const std::string &countryCode);
  static std::string getCountryCodeWithCountryName(const std::string &countryName);
  // The account service's phone-support answer, NO when the request fails;
  // no indicator, no alert.
  void isSupportPhoneWithCountryCode(const std::string &countryCode,
                                     std::function<void(bool)> resultBlock);

  // ------------------------------------------------------------ state
  // The sections shown (the full list or the search result) and their
  // titles in order.
  const ZQCountrySections &currentDic() const;
  const std::vector<std::string> &indexArray() const;
  bool isSearching() const;
  // The list with its index bar and no-results label; null until the view
  // is built.
  ZQCountryListSectionsPanel *sectionsPanel() const { return sections_.get(); }
  // The head bar's search field and the list's cover; null until the view
  // is built.
  ZQCountryListSearchPanel *searchPanel() const { return search_.get(); }
  // The phone-support question and the flow's switch question.
  ZQCountryListChoicePanel &choicePanel() { return choice_; }
  // The current region's strip; null until the view is built.
  ZQCountryListRegionPanel *regionPanel() const { return region_.get(); }

  // ------------------------------------------------------------ views
  QPushButton *closeButton() const;

  // ------------------------------------------------------------ actions
  void onCloseButtonClick();

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  friend class ZQCountryListSectionsHost;
  friend class ZQCountryListSearchHost;
  friend class ZQCountryListChoiceHost;
  friend class ZQCountryListRegionHost;
  ZQCountryListMarks marks_() const;
  bool showsPhoneCode_() const;
  void showListMode_();
  void applyDefaultCountry_();
  void endEditing_();

  ZQCountryList list_;
  std::unique_ptr<ZQCountryListSectionsPanel> sections_;
  std::unique_ptr<ZQCountryListRegionPanel> region_;
  std::unique_ptr<ZQCountryListSearchPanel> search_;
  ZQCountryListChoicePanel choice_;
  std::string defaultCountryCode_;
  bool signUpNoticeShown_ = false;
};
