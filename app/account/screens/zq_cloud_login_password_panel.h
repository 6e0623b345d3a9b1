#pragma once
// The cloud login's password row and the password in use: what is typed
// stays plain only until the screen is covered, a remembered or handed
// password is held only as its digest and shown masked, and a digest is
// never shown: asking to see it empties the field for typing. Main thread
// only.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZQCloudLoginPasswordPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The account the password is for, as the account field shows it.
    virtual std::string accountText() = 0;
    // That account's remembered record: digest, country name, calling code.
    virtual std::optional<std::vector<std::string>> rememberedRecord(
        const std::string &account) = 0;
    // The password was typed into.
    virtual void passwordTyped() = 0;
  };

  // The row is built as a child of `parent`.
  ZQCloudLoginPasswordPanel(std::unique_ptr<Host> host, QWidget *parent);
  ~ZQCloudLoginPasswordPanel();
  ZQCloudLoginPasswordPanel(const ZQCloudLoginPasswordPanel &) = delete;
  ZQCloudLoginPasswordPanel &operator=(const ZQCloudLoginPasswordPanel &) = delete;

  const std::string &usingPassword() const { return usingPassword_; }
  bool isMD5() const { return isMD5_; }
  // The eye button: shows or hides the typed text.
  void onShowPasswordButtonClicked();
  // A plain password handed over (then wiped) or typed becomes its digest.
  void forgetPlainPassword(QString &handed);
  // A remembered digest in use, shown masked; `covered` also hides the text.
  void useRemembered(const std::string &digest, bool covered);
  // The field emptied and nothing in use, the text hidden again.
  void emptyPasswordInUse();
  // The field emptied and nothing in use (an entry's clear button).
  void dropPassword();
  // What follows is typed, not the remembered digest.
  void notDigest() { isMD5_ = false; }
  // From now on, which accounts' passwords were typed here is kept.
  void keepTypedAccounts() { typedAccounts_.emplace(); }
  void setTyped(const std::string &account, bool typed);
  void forgetTyped(const std::string &account);
  // After a sign-up the password shows masked unless a digest is in use.
  void maskAfterSignUp();

  QWidget *passwordView = nullptr;
  QLineEdit *passwordTextField = nullptr;
  QPushButton *plainTextButton = nullptr;

 private:
  void passwordEdited(const QString &previous);

  std::unique_ptr<Host> host_;
  std::string usingPassword_;
  bool isMD5_ = false;
  // Per account: whether the password in the field was typed.
  std::optional<std::map<std::string, bool>> typedAccounts_;
  QString lastText_;
};
