#pragma once
// The cloud login's account entry and its remembered accounts: the user
// name or e-mail row, the phone number row, and the drop-down beneath them
// of the accounts logged in before. Typing filters the list and an exact
// match brings its digest in; a choice fills the entry, its region and its
// digest; a deletion forgets the account and empties an entry that showed
// it. Main thread only.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/account/zq_cloud_login_rules.h"

class ZQAccountModel;
class ZQCloudLoginPasswordPanel;

class ZQCloudLoginAccountsPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // Which row the list hangs under.
    virtual ZQCloudLoginLayout layout() = 0;
    virtual ZQCloudLoginPasswordPanel &password() = 0;
    // The region row: the calling code shown, a remembered account's
    // region shown, and the detected region back (or none).
    virtual std::string phoneCode() = 0;
    virtual void showRegion(const std::string &countryName, const std::string &phoneCode) = 0;
    virtual void resetRegion() = 0;
    // The widget the deletion question is shown over.
    virtual QWidget *alertParent() = 0;
  };

  // The rows and the list are built as children of `parent`.
  ZQCloudLoginAccountsPanel(std::unique_ptr<Host> host, QWidget *parent);
  ~ZQCloudLoginAccountsPanel();
  ZQCloudLoginAccountsPanel(const ZQCloudLoginAccountsPanel &) = delete;
  ZQCloudLoginAccountsPanel &operator=(const ZQCloudLoginAccountsPanel &) = delete;

  // Opens the remembered accounts of the documents folder.
  void loadAccounts();
  ZQAccountModel &model() { return *model_; }
  // The account or phone number typed, as the mode has it.
  std::string currentEntry() const;

  void onShowAccountButtonClick();
  void selectAccountRow(int row);
  void deleteAccountRow(int row);  // after the confirmation
  // The list closed, both its buttons off.
  void closeAccountList();
  // The list closed with the account button off.
  void hideList();
  // The list closed, reread and laid out; no field keeps the focus.
  void dismissTableView();
  void updateTableViewFrame();

  QWidget *accountView = nullptr;
  QLineEdit *accountTextField = nullptr;
  QPushButton *showButton = nullptr;
  QWidget *phoneView = nullptr;
  QLineEdit *phoneTextField = nullptr;
  QPushButton *dropDownButton = nullptr;
  QListWidget *accountListTable = nullptr;
  // The accounts the list shows.
  std::vector<std::string> showArray;

 private:
  void reloadList();
  void readAccounts();
  void entryEdited();
  void entryCleared(QLineEdit *field);

  std::unique_ptr<Host> host_;
  std::shared_ptr<ZQAccountModel> model_;
  std::map<QLineEdit *, QString> lastText_;
};
