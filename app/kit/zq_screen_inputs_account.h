#pragma once
// The typed inputs of the account screens (app/account/screens) opened with
// ZQOpen (app/kit/screens/zq_open.h): the cloud login, opened by the shell,
// the settings, the device screens, the Wi-Fi set-up and the account's own
// chains, and the login's section.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;
class ZQWiFiAddDevModel;
struct ZQWiFiAddInfoBean;

// A password handed on in plain to the login, which takes it once and keeps
// only its digest: every copy of the input shares the one text, so none of
// them holds the password after the take.
class ZQHandedPassword {
 public:
  ZQHandedPassword() = default;
  explicit ZQHandedPassword(std::string plain)
      : plain_(std::make_shared<std::string>(std::move(plain))) {}
  // The password, and from then on nothing, for every copy.
  std::string take() const {
    if (!plain_) return {};
    std::string taken = std::move(*plain_);
    plain_->clear();
    return taken;
  }
  // What a take would give, without taking it.
  std::string plain() const { return plain_ ? *plain_ : std::string(); }

 private:
  std::shared_ptr<std::string> plain_;
};

// Where the login was opened from, when that decides where it leads; the
// numbers are those the login keeps and compares.
enum class ZQCloudLoginOrigin : uint64_t {
  Other = 0,
  WiFiCloud = 10,  // the Wi-Fi camera set-up's cloud path: on to its settings step
};

// What the device password recovery of a scanned code asks of the login.
enum class ZQCloudLoginDevicePassword {
  None,
  Retrieve,  // the old device password of `dataString` / `currentString`
  Reset,     // on to the device password reset
};

// A login at once with an account just made, recovered or changed.
struct ZQCloudLoginAtOnce {
  std::string account;
  ZQHandedPassword password;
  bool signedUp = false;  // after a sign-up
};

// The cloud login, and where it leads once the account is in (by default
// back, or into the section the user was in).
struct ZQCloudLoginInput {
  static constexpr const char *kIdentifier = "CloudLoginViewController";
  std::optional<ZQCloudLoginAtOnce> atOnce;
  // Opened by the device search's add (or the cloud unbinding): back to the
  // add, on to the daylight-saving screen, then `bindToCloud`.
  bool findNewDevice = false;
  bool jumpToDaylight = false;
  std::function<void()> bindToCloud;
  ZQCloudLoginOrigin origin = ZQCloudLoginOrigin::Other;
  // The Wi-Fi set-up's path: its model, or the older set-up's record.
  std::shared_ptr<ZQWiFiAddDevModel> addDevModel;
  std::shared_ptr<ZQWiFiAddInfoBean> wifiAddInfo;
  ZQCloudLoginDevicePassword devicePassword = ZQCloudLoginDevicePassword::None;
  std::string dataString;     // the scanned code's data
  std::string currentString;  // the scanned code's time
  // The add menu's: the screen the login hands on through the sign-up, which
  // the opener makes the login's hidden child.
  QObject *nextViewController = nullptr;
};

// The login's section (its navigation stack), its root the login with
// `login`.
struct ZQCloudLoginSectionInput {
  static constexpr const char *kIdentifier = "CloudLoginNavigationController";
  ZQCloudLoginInput login;
};

// The password change's second step (the new password): no input.
struct ZQModifyCloudPasswordInput {
  static constexpr const char *kIdentifier = "ZQModifyCloudPasswordViewController";
};

// The user name's change: no input.
struct ZQModifyUserNameInput {
  static constexpr const char *kIdentifier = "ZQModifyUserNameViewController";
};

// Which contact of the account an account step is about.
enum class ZQAccountContact {
  Phone,
  Email,
};

// The steps of the bound phone number's or e-mail's change.
enum class ZQContactStep {
  Current,       // a code to the current contact
  CheckCurrent,  // its check
  New,           // a code to the new contact
  Bind,          // the bind with the new contact's code
};

// A step of the contact change.
struct ZQContactStepInput {
  ZQContactStep step = ZQContactStep::Current;
  ZQAccountContact contact = ZQAccountContact::Phone;
  // The contact handed on: the number without its calling code, or the
  // address.
  std::string account;
  // Where the re-send countdown starts, in seconds.
  std::optional<int64_t> timeNumber;
  std::string identifier() const {
    switch (step) {
      case ZQContactStep::Current: return "ZQModifyPhonenumberOrEmailViewController";
      case ZQContactStep::CheckCurrent: return "ZQModifyPhonenumberOrEmailStepTwoViewController";
      case ZQContactStep::New: return "ZQModifyPhonenumberOrEmailStepThreeViewController";
      case ZQContactStep::Bind: return "ZQAddNewPhonenumberOrEmailViewController";
    }
    return "ZQModifyPhonenumberOrEmailViewController";
  }
};

// The sign-up's first step: the new account's contact kind, and its country
// when the login was on a phone account.
struct ZQSignUpStepOneInput {
  static constexpr const char *kIdentifier = "ZQcloudSignUpDomesticStepOneViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  std::string countryCode;  // the country's two-letter code
  std::string phoneCode;    // its calling code, "+44"
  // Kept through the sign-up (the screen the add menu opens after it).
  QObject *nextViewController = nullptr;
};

// The sign-up's code step.
struct ZQSignUpCodeInput {
  static constexpr const char *kIdentifier = "ZQcloudSignUpDomesticStepTwoViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  // The number without calling code, or the address.
  std::string account;
  std::string phoneCode;    // for a phone of the international service
  std::string countryCode;  // the country's two-letter code
  // Where the re-send countdown starts, in seconds; -1 for none.
  int64_t timeNumber = -1;
  QObject *nextViewController = nullptr;
};

// The sign-up's password step.
struct ZQSignUpPasswordInput {
  static constexpr const char *kIdentifier = "ZQcloudSignUpDomesticStepThreeViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  std::string account;
  std::string phoneCode;
  std::string countryCode;
  std::string token;  // the code check's proof
};

// The password recovery's first step, with what the login had typed.
struct ZQForgotPasswordStepOneInput {
  static constexpr const char *kIdentifier = "ZQCloudForgotPasswordStepOneViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  std::string phoneText;
  std::string emailText;
  std::string phoneCode;
  std::string countryName;
};

// The password recovery's code step.
struct ZQForgotPasswordCodeInput {
  static constexpr const char *kIdentifier = "ZQCloudForgotPasswordViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  std::string account;
  std::string phoneCode;
  int64_t timeNumber = -1;
};

// The password recovery's new password.
struct ZQForgotPasswordSetInput {
  static constexpr const char *kIdentifier = "ZQCloudForgetPasswdHSetPsdViewController";
  ZQAccountContact contact = ZQAccountContact::Phone;
  std::string account;
  std::string phoneCode;
  std::string token;  // the code check's proof
};

// The account page's section (its navigation stack): no input.
struct ZQCloudAccountSectionInput {
  static constexpr const char *kIdentifier = "CloudAccountNavigationController";
};
