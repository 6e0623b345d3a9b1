/*
 * Checks form fields and limits or regroups text as it is typed. A field check that fails shows a
 * localized message and returns false; the number and letter checks near the end return their
 * result without one. Messages go to a single presenter shared by the whole process and guarded by
 * a mutex; while none is set, warnings are logged instead. The limiting functions change the
 * ZQTextInput they are given, with positions counted in UTF-16 units.
 */
#include "app/text/zq_verify_input_util.h"

#include <climits>
#include <memory>
#include <mutex>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

// A local static is built on first use, so a presenter can be set even while other globals are
// still being initialised.
std::mutex &presenterMutex() {
  static std::mutex m;
  return m;
}

ZQVerifyInputUtil::ToastPresenter &presenter() {
  static ZQVerifyInputUtil::ToastPresenter p;
  return p;
}

std::string L(const std::string &key) { return platform::Localizer::localizedString(key); }

void show(const std::string &text, ZQVerifyInputUtil::ToastKind kind) {
  ZQVerifyInputUtil::ToastPresenter p;
  {
    // Only the copy is made under the lock. The presenter runs after it is released, so it may
    // itself call setToastPresenter without a deadlock.
    std::lock_guard<std::mutex> lock(presenterMutex());
    p = presenter();
  }
  if (p) {
    p(text, kind);
    return;
  }
  // Without a presenter a Plain message leaves no trace.
  if (kind == ZQVerifyInputUtil::ToastKind::Warning) APP_LOG_INFO("%@", text);
}

// Returns false so that a check can end in `condition || failWith(key)`; the message is shown only
// when the condition fails.
bool failWith(const std::string &key) {
  show(L(key), ZQVerifyInputUtil::ToastKind::Warning);
  return false;
}

bool notEmpty(const std::string &text, const char *key) {
  return !ZQStringExt::isEmpty(text) || failWith(key);
}

icu::UnicodeString u16(const std::string &text) { return icu::UnicodeString::fromUTF8(text); }

std::string utf8(const icu::UnicodeString &text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The leading integer of a text as the platform's intValue reads it: blanks
// skipped, an optional sign, digits; 0 when there are none; saturated.
int64_t leadingInteger(const std::string &text) {
  size_t i = text.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return 0;
  bool negative = false;
  // The sign is read before `i` moves on, so "-5" sets `negative` and leaves `i` at the 5.
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so `value` stays far below the int64_t range however long the text
    // is. "-2147483648" also leaves here, with the right value INT32_MIN.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return negative ? -value : value;
}

}  // namespace

void ZQVerifyInputUtil::setToastPresenter(ToastPresenter p) {
  std::lock_guard<std::mutex> lock(presenterMutex());
  presenter() = std::move(p);
}

bool ZQVerifyInputUtil::verifyAccount(const std::string &account) {
  return notEmpty(account, "账号不能为空");
}

bool ZQVerifyInputUtil::verifyUsername(const std::string &name) {
  return notEmpty(name, "用户名不能为空");
}

bool ZQVerifyInputUtil::verifyOldPassword(const std::string &password,
                                          const std::string &fieldName) {
  if (!ZQStringExt::isEmpty(password)) return true;
  // Only a truly empty name is replaced by the default; the message is the field name joined to
  // the localized ending.
  std::string field = fieldName.empty() ? L("密码") : fieldName;
  show(field + L("不能为空"), ToastKind::Warning);
  return false;
}

// A blank password fails isPassword as well, so it gets the same message as a malformed one. The
// second parameter is not used.
bool ZQVerifyInputUtil::verifyNewPassword(const std::string &password, const std::string &) {
  return ZQStringExt::isPassword(password) || failWith("密码校验");
}

bool ZQVerifyInputUtil::verifyisQuickAddPasswordNewPassword(const std::string &password,
                                                            const std::string &) {
  if (!notEmpty(password, "不能为空")) return false;
  return ZQStringExt::isQuickAddPassword(password) ||
         failWith("请输入强密码（9-20个字符，包含字母、数字和特殊字符）");
}

bool ZQVerifyInputUtil::verifyMobile(const std::string &mobile) {
  // The blank test comes first and returns, so an empty field gets its own message and never a
  // second one about the format.
  if (!notEmpty(mobile, "手机号码不能为空")) return false;
  return ZQStringExt::isMobileNumber(mobile) || failWith("手机号码不正确");
}

bool ZQVerifyInputUtil::verifyEmail(const std::string &email) {
  if (!notEmpty(email, "邮箱不能为空")) return false;
  return ZQStringExt::isEmail(email) || failWith("邮箱格式不正确");
}

bool ZQVerifyInputUtil::verifyForeignPhone(const std::string &phone) {
  if (!notEmpty(phone, "手机号码不能为空")) return false;
  return ZQStringExt::isForeignPhone(phone) || failWith("手机号码不正确");
}

bool ZQVerifyInputUtil::verifyCode(const std::string &code) {
  return notEmpty(code, "验证码不能为空");
}

bool ZQVerifyInputUtil::verifyDeviceName(const std::string &name) {
  return notEmpty(name, "设备名不能为空");
}

bool ZQVerifyInputUtil::verifyIpAddress(const std::string &address) {
  return notEmpty(address, "地址不能为空");
}

bool ZQVerifyInputUtil::verifyPort(const std::string &port) {
  if (!notEmpty(port, "端口不能为空")) return false;
  int64_t value = leadingInteger(port);
  // A text without leading digits reads as 0 and an overlong number as INT32_MAX, so both fall
  // outside the range.
  return (value >= 1 && value <= 65535) || failWith("端口不正确");
}

bool ZQVerifyInputUtil::verifyDeviceUserName(const std::string &name) {
  return notEmpty(name, "用户名不能为空");
}

bool ZQVerifyInputUtil::verifySerialNumber(const std::string &serial) {
  return ZQStringExt::isSerialNumber(serial) || failWith("请输入有效的注册码");
}

bool ZQVerifyInputUtil::verifyWiFiPassWord(const std::string &password) {
  if (ZQStringExt::isWifiPassword(password)) return true;
  // Shown as Plain, unlike the other checks, whose messages are warnings.
  show(L("密码不能少于8位字符"), ToastKind::Plain);
  return false;
}

// Stricter than leadingInteger: the whole text must be a number that fits 32 bits, with blanks
// allowed only in front.
bool ZQVerifyInputUtil::verifyNumberWithString(const std::string &text) {
  size_t i = text.find_first_not_of(" \t\n\r\f\v");
  if (i == std::string::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const size_t start = i;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
  const int64_t limit = negative ? int64_t(INT32_MAX) + 1 : INT32_MAX;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) return false;
  }
  // `start` rules out a lone sign, the second test anything left after the digits, a trailing
  // blank included.
  return i != start && i == text.size();
}

bool ZQVerifyInputUtil::verifyCharacterWithString(const std::string &text) {
  return ZQStringExt::matchesPattern(text, "^[A-Za-z]{1,20}$");
}

bool ZQVerifyInputUtil::verifyNumberAndCharacterWithString(const std::string &text) {
  return ZQStringExt::matchesPattern(text, "^[A-Za-z0-9]{6,20}$");
}

// True means the edit fits and the inputs are untouched. False means it is refused, or that a
// shortened form has already been written here, so the caller must not apply it again.
bool ZQVerifyInputUtil::limitInputTextField(ZQTextInput *textField, ZQTextInput *textView,
                                            ZQTextRange range, const std::string &string,
                                            int64_t limitLength) {
  // A deletion can't exceed the limit.
  if (string.empty()) return true;
  ZQTextInput *source = textField != nullptr ? textField : textView;
  if (source == nullptr) return false;
  icu::UnicodeString text = u16(source->text);
  icu::UnicodeString insert = u16(string);
  const int64_t length = text.length();
  // Written as a subtraction so that a huge range.length can't overflow a sum.
  if (range.location < 0 || range.length < 0 || range.location > length ||
      range.length > length - range.location)
    return false;
  const int64_t after = length - range.location - range.length;
  // The furthest position the inserted text may reach while the part behind the range still fits.
  const int64_t reach = limitLength - after;
  const int64_t end = range.location + insert.length();
  // There is room, but not for everything. With limit 10, eight units, the caret at the end and
  // "xyz" inserted, reach is 10 and end 11, so two units are kept.
  if (range.location < reach && end > reach) {
    int32_t keep = static_cast<int32_t>(reach - range.location);
    // A character outside the basic plane is two units; never keep half.
    if (keep > 0 && U16_IS_LEAD(insert.charAt(keep - 1))) --keep;
    icu::UnicodeString edited(text);
    edited.replace(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length),
                   insert.tempSubString(0, keep));
    std::string result = utf8(edited);
    // Both inputs, where given, get the same text and a caret just behind the inserted part.
    for (ZQTextInput *target : {textView, textField}) {
      if (target == nullptr) continue;
      target->text = result;
      target->selectionLocation = range.location + keep;
      target->selectionLength = 0;
    }
    return false;
  }
  return range.location < reach && end <= reach;
}

void ZQVerifyInputUtil::limitInputWithByteTextField(ZQTextInput &textField, int64_t limitLength) {
  // Marked text is still being composed by the input method; cutting it would disturb the
  // composition.
  if (textField.hasMarkedText) return;
  if (static_cast<int64_t>(textField.text.size()) <= limitLength) return;
  icu::UnicodeString text = u16(textField.text);
  UErrorCode status = U_ZERO_ERROR;
  // Steps over characters as a person sees them, so a letter with its combining marks or a joined
  // emoji is kept or dropped whole.
  std::unique_ptr<icu::BreakIterator> characters(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !characters) return;
  characters->setText(text);
  int64_t bytes = 0;
  int32_t start = characters->first();
  for (int32_t next = characters->next(); next != icu::BreakIterator::DONE;
       start = next, next = characters->next()) {
    bytes += static_cast<int64_t>(utf8(text.tempSubString(start, next - start)).size());
    if (bytes > limitLength) {
      // `start` is the end of the last character that fitted. With limit 7, "摄像机" counts 3, 6,
      // then 9 bytes and is cut to "摄像".
      textField.text = utf8(text.tempSubString(0, start));
      return;
    }
  }
}

void ZQVerifyInputUtil::LimitPhoneNumberForMatWithTextFieldContent(const std::string &content,
                                                                   ZQTextRange,
                                                                   ZQTextInput &textField) {
  icu::UnicodeString text = u16(textField.text);
  // Eleven digits grouped 3-4-4 take 13 units with their two spaces.
  if (text.length() >= 14) text.truncate(13);
  int64_t offset = textField.selectionLocation;
  icu::UnicodeString digits(text), previous = u16(content);
  digits.findAndReplace(" ", "");
  previous.findAndReplace(" ", "");
  const int32_t n = digits.length();
  icu::UnicodeString grouped;
  if (n <= 2) {
    grouped = digits;
  } else if (n == 3) {
    // The space is added as soon as a group is full, here and at seven digits.
    grouped = digits + " ";
  } else if (n <= 6) {
    grouped = digits.tempSubString(0, 3) + " " + digits.tempSubString(3);
  } else if (n == 7) {
    grouped = digits.tempSubString(0, 3) + " " + digits.tempSubString(3, 4) + " ";
  } else if (n <= 11) {
    grouped = digits.tempSubString(0, 3) + " " + digits.tempSubString(3, 4) + " " +
              digits.tempSubString(7);
  }
  textField.text = utf8(grouped);
  if (n > previous.length()) {
    // The new digit opens a group and now stands behind a space, so the caret moves past it:
    // "1380" with the caret at 4 becomes "138 0" with the caret at 5.
    if (n == 4 || n == 8) ++offset;
  } else if (offset == 4 || offset == 9) {
    // After a deletion the caret steps back over the space, so the next one removes a digit.
    // Otherwise the space would be deleted and put back again.
    --offset;
  }
  if (offset < 0) offset = 0;
  // Regrouping can shorten the text, so the caret is kept inside it.
  if (offset > grouped.length()) offset = grouped.length();
  textField.selectionLocation = offset;
  textField.selectionLength = 0;
}
