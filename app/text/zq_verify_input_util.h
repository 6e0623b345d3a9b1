#pragma once
// The app's input checks with a message for the user, and the limits
// applied while typing. A failed check shows its message (a key of the
// app's string table, shown as it stands when untranslated) through the toast
// presenter; the warning toast also writes the message to the app log.

#include <cstdint>
#include <functional>
#include <string>

// What the limits need of a text field or text view: its text, whether an
// input-method composition is in progress, and the selection (UTF-16 units).
struct ZQTextInput {
  std::string text;
  bool hasMarkedText = false;
  int64_t selectionLocation = 0;
  int64_t selectionLength = 0;
};

struct ZQTextRange {
  int64_t location = 0;
  int64_t length = 0;
};

class ZQVerifyInputUtil {
 public:
  enum class ToastKind { Warning, Plain };
  using ToastPresenter = std::function<void(const std::string &text, ToastKind kind)>;
  // Where the messages go until the view layer sets its own; empty goes back
  // to the default, which writes warnings to the app log and shows nothing.
  static void setToastPresenter(ToastPresenter presenter);

  static bool verifyAccount(const std::string &account);
  static bool verifyUsername(const std::string &name);
  // `fieldName` empty: the localised "密码" names the field.
  static bool verifyOldPassword(const std::string &password, const std::string &fieldName);
  static bool verifyNewPassword(const std::string &password, const std::string &name);
  static bool verifyisQuickAddPasswordNewPassword(const std::string &password,
                                                  const std::string &name);
  static bool verifyMobile(const std::string &mobile);
  static bool verifyEmail(const std::string &email);
  static bool verifyForeignPhone(const std::string &phone);
  static bool verifyCode(const std::string &code);
  static bool verifyDeviceName(const std::string &name);
  static bool verifyIpAddress(const std::string &address);
  static bool verifyPort(const std::string &port);
  static bool verifyDeviceUserName(const std::string &name);
  static bool verifySerialNumber(const std::string &serial);
  static bool verifyWiFiPassWord(const std::string &password);
  static bool verifyNumberWithString(const std::string &text);
  static bool verifyCharacterWithString(const std::string &text);
  static bool verifyNumberAndCharacterWithString(const std::string &text);

  // Whether the platform may replace `range` of the field's (else the
  // view's) text with `string` under a limit of `limitLength` UTF-16 units.
  // A paste that does not fit is cut and applied here, and the answer is NO.
  static bool limitInputTextField(ZQTextInput *textField, ZQTextInput *textView, ZQTextRange range,
                                  const std::string &string, int64_t limitLength);
  // Trims the field to at most `limitLength` UTF-8 bytes, never inside a
  // character.
  static void limitInputWithByteTextField(ZQTextInput &textField, int64_t limitLength);
  // Regroups a mobile number as 3-4-4 after each change; `content` is the
  // field's text before the change.
  static void LimitPhoneNumberForMatWithTextFieldContent(const std::string &content,
                                                         ZQTextRange previousSelection,
                                                         ZQTextInput &textField);
};
