#include "app/account/screens/zq_cloud_login_accounts_panel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMessageBox>
#include <algorithm>

#include "app/account/screens/zq_cloud_login_looks.h"
#include "app/account/screens/zq_cloud_login_password_panel.h"
#include "app/cloud/zq_login_accounts.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

namespace {

constexpr int kListWidth = 210;
constexpr int kListRowHeight = 44;

QString accountsText(const char *key) { return localizedText(key); }
std::string textOf(const QLineEdit *field) { return field->text().toStdString(); }
bool phoneMode() {
  ZQAppStorage &storage = ZQPublicUtil::storage();
  return zqCloudLoginMode(storage.readAppModel(), storage.readLoginType()) ==
         ZQCloudLoginMode::Phone;
}

}  // namespace

ZQCloudLoginAccountsPanel::ZQCloudLoginAccountsPanel(std::unique_ptr<Host> host, QWidget *parent)
    : host_(std::move(host)) {
  accountView = ZQCloudLoginLooks::row(parent, "accountView");
  accountTextField = ZQCloudLoginLooks::field(accountView, "accountTextField", {});
  accountTextField->setMaxLength(64);
  showButton = ZQCloudLoginLooks::rowToggle(accountView, QString::fromUtf8("▾"), "showButton", 16);
  showButton->setFixedWidth(30);
  accountView->layout()->addWidget(accountTextField);
  accountView->layout()->addWidget(showButton);

  phoneView = ZQCloudLoginLooks::row(parent, "phoneView");
  phoneTextField = ZQCloudLoginLooks::field(phoneView, "phoneTextField", accountsText("手机号码"));
  phoneTextField->setMaxLength(14);
  phoneTextField->setInputMethodHints(Qt::ImhDigitsOnly);
  dropDownButton =
      ZQCloudLoginLooks::rowToggle(phoneView, QString::fromUtf8("▾"), "dropDownButton", 16);
  dropDownButton->setFixedWidth(30);
  phoneView->layout()->addWidget(phoneTextField);
  phoneView->layout()->addWidget(dropDownButton);

  accountListTable = new QListWidget(parent);
  accountListTable->setObjectName("accountListTable");
  accountListTable->hide();
  accountListTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  accountListTable->setFrameShape(QFrame::NoFrame);
  accountListTable->setStyleSheet(ZQKitStyle::sheet(
      "QListWidget { background: $background; border: 0.5px solid $toolbarLine; }"));

  QObject::connect(showButton, &QPushButton::clicked, showButton, [this] {
    showButton->setChecked(!showButton->isChecked());  // the action decides
    onShowAccountButtonClick();
  });
  QObject::connect(dropDownButton, &QPushButton::clicked, dropDownButton, [this] {
    dropDownButton->setChecked(false);
    onShowAccountButtonClick();
  });
  for (QLineEdit *edit : {accountTextField, phoneTextField}) {
    lastText_[edit] = edit->text();
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit] {
      entryEdited();
      lastText_[edit] = edit->text();
    });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] {
      if (!edit->isModified()) lastText_[edit] = edit->text();
    });
    if (auto *clear = edit->findChild<QAction *>("_q_qlineeditclearaction"))
      QObject::connect(clear, &QAction::triggered, edit, [this, edit] { entryCleared(edit); });
  }
}

ZQCloudLoginAccountsPanel::~ZQCloudLoginAccountsPanel() = default;

void ZQCloudLoginAccountsPanel::loadAccounts() {
  model_ = std::make_shared<ZQAccountModel>();
  readAccounts();
}

void ZQCloudLoginAccountsPanel::readAccounts() {
  showArray = model_->readAccounts().value_or(std::vector<std::string>{});
}

std::string ZQCloudLoginAccountsPanel::currentEntry() const {
  return textOf(phoneMode() ? phoneTextField : accountTextField);
}

void ZQCloudLoginAccountsPanel::reloadList() {
  accountListTable->clear();
  for (size_t i = 0; i < showArray.size(); ++i) {
    auto *item = new QListWidgetItem(accountListTable);
    item->setSizeHint(QSize(kListWidth, kListRowHeight));
    auto *cell = new QWidget;
    cell->setObjectName("userInfoViewCell");
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 6, 0);
    auto *select = ZQCloudLoginLooks::flatButton(cell, {}, "accountLabel");
    select->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { background: transparent; border: none; color: $text; font-size: $detailSize;"
        " text-align: left; }"));
    select->setToolTip(QString::fromStdString(showArray[i]));
    select->setText(select->fontMetrics().elidedText(QString::fromStdString(showArray[i]),
                                                     Qt::ElideMiddle, kListWidth - 80));
    auto *remove = ZQCloudLoginLooks::flatButton(cell, QString::fromUtf8("✕"), "deleteButton");
    remove->setFixedWidth(28);
    remove->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { background: transparent; border: none; color: $hint; }"));
    layout->addWidget(select, 1);
    layout->addWidget(remove);
    const int row = int(i);
    QObject::connect(select, &QPushButton::clicked, select, [this, row] { selectAccountRow(row); });
    QObject::connect(remove, &QPushButton::clicked, remove, [this, row] {
      QWidget *parent = host_->alertParent();
      auto *box = new ZQAlertController(QMessageBox::NoIcon, {}, accountsText("确定要删除账号？"),
                                        QMessageBox::NoButton, parent);
      box->addButton(accountsText("取消"), QMessageBox::RejectRole);
      QPushButton *del = box->addButton(accountsText("删除"), QMessageBox::DestructiveRole);
      box->setAttribute(Qt::WA_DeleteOnClose);
      // The answer reaches the panel only while its list is there.
      QObject::connect(box, &QMessageBox::buttonClicked, accountListTable,
                       [this, del, row](QAbstractButton *b) {
                         if (b == del) deleteAccountRow(row);
                       });
      box->open();
    });
    accountListTable->setItemWidget(item, cell);
  }
}

void ZQCloudLoginAccountsPanel::updateTableViewFrame() {
  QWidget *anchor = host_->layout() == ZQCloudLoginLayout::PhoneTab ? phoneView : accountView;
  const int rows = int(std::min<size_t>(showArray.size(), 5));
  accountListTable->setVerticalScrollBarPolicy(showArray.size() > 5 ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
  accountListTable->setGeometry(
      (accountListTable->parentWidget()->width() - anchor->width()) / 2 + 34,
      anchor->geometry().bottom() + 1, kListWidth, rows * kListRowHeight);
  accountListTable->raise();
}

void ZQCloudLoginAccountsPanel::onShowAccountButtonClick() {
  APP_LOG_INFO("onShowAccountButtonClick");
  readAccounts();
  if (!showArray.empty()) {
    showButton->setChecked(!showButton->isChecked());
    accountListTable->setVisible(showButton->isChecked());
  }
  updateTableViewFrame();
  reloadList();
}

void ZQCloudLoginAccountsPanel::entryEdited() {
  readAccounts();
  accountListTable->show();
  showButton->setChecked(true);
  const std::string entry = currentEntry();
  std::vector<std::string> matches;
  for (const std::string &account : showArray)
    if (account.find(entry) != std::string::npos) matches.push_back(account);
  showArray = matches;
  ZQCloudLoginPasswordPanel &password = host_->password();
  password.notDigest();
  if (showArray.size() == 1 && showArray[0] == entry) {
    std::vector<std::string> record =
        model_->readPasswordWithAccount(entry).value_or(std::vector<std::string>(3));
    record.resize(3);
    if (phoneMode()) host_->showRegion(record[1], record[2]);
    password.useRemembered(record[0], false);
  }
  if (entry.empty() || showArray.empty()) {
    showButton->setChecked(false);
    accountListTable->hide();
  }
  updateTableViewFrame();
  reloadList();
}

void ZQCloudLoginAccountsPanel::entryCleared(QLineEdit *edit) {
  edit->clear();
  host_->password().dropPassword();
}

void ZQCloudLoginAccountsPanel::selectAccountRow(int row) {
  if (row < 0 || row >= int(showArray.size())) return;
  const std::string account = showArray[size_t(row)];
  std::vector<std::string> record =
      model_->readPasswordWithAccount(account).value_or(std::vector<std::string>(3));
  record.resize(3);
  if (phoneMode()) {
    host_->showRegion(record[1], record[2]);
    phoneTextField->setText(
        QString::fromStdString(zqCloudLoginNumberOfAccount(account, host_->phoneCode())));
  } else {
    accountTextField->setText(QString::fromStdString(account));
  }
  ZQCloudLoginPasswordPanel &password = host_->password();
  password.setTyped(textOf(accountTextField), false);
  password.useRemembered(record[0], true);
  hideList();
}

void ZQCloudLoginAccountsPanel::deleteAccountRow(int row) {
  if (row < 0 || row >= int(showArray.size())) return;
  const std::string account = showArray[size_t(row)];
  ZQCloudLoginPasswordPanel &password = host_->password();
  // The digest of the account going away goes with it, shown or not.
  if (textOf(accountTextField) == account) {
    accountTextField->clear();
    password.emptyPasswordInUse();
  }
  showArray.erase(showArray.begin() + row);
  model_->deleteAccount(account);
  updateTableViewFrame();
  const bool phone = phoneMode();
  auto emptyEntry = [&] {
    if (phone) {
      phoneTextField->clear();
      host_->resetRegion();
    } else {
      accountTextField->clear();
    }
    password.emptyPasswordInUse();
  };
  const std::string entry =
      phone ? zqCloudLoginPhoneAccount(host_->phoneCode(), textOf(phoneTextField))
            : textOf(accountTextField);
  if (entry == account) {
    emptyEntry();
    password.forgetTyped(textOf(accountTextField));
  }
  if (showArray.empty()) {
    emptyEntry();
    hideList();
  }
  reloadList();
}

void ZQCloudLoginAccountsPanel::hideList() {
  accountListTable->hide();
  showButton->setChecked(false);
}

void ZQCloudLoginAccountsPanel::closeAccountList() {
  showButton->setChecked(false);
  dropDownButton->setChecked(false);
  accountListTable->hide();
}

void ZQCloudLoginAccountsPanel::dismissTableView() {
  readAccounts();
  closeAccountList();
  updateTableViewFrame();
  reloadList();
  for (QLineEdit *edit : {host_->password().passwordTextField, phoneTextField, accountTextField})
    edit->clearFocus();
}
