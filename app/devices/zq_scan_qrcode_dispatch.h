#pragma once
// What a scanned QR text means, by the scanner's kind and the text's shape:
// a share code, a device or registration code, or a device-password
// recovery code in one of its three forms. The scanner screen applies the
// action it is given; nothing here touches a screen, a setting or the
// network. The recovery request's replies are turned into actions here
// too. The scanned text and the recovery data are never logged.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/zq_screen_inputs_devices.h"

struct ZQReFindDevicePwdBean;

namespace zqdevices {

// The recovery addresses' web hosts (settings; these are their defaults).
inline constexpr const char *kZQRecoveryHostModel1Key = "QRCODE_RECOVERY_HOST_MODEL1";
inline constexpr const char *kZQRecoveryHostOtherKey = "QRCODE_RECOVERY_HOST_OTHER";
inline constexpr const char *kZQRecoveryHostModel1Default = "app.talvex.cn";
inline constexpr const char *kZQRecoveryHostOtherDefault = "app.talvex.com";
// The hand-over slot the add-device and quick-add screens read.
inline constexpr const char *kZQQRCodeDataKey = "qrCodeData";
inline constexpr const char *kZQBadQRCode = "二维码格式不正确";

struct ZQScanContext {
  ZQScanQRCodeKind qrType = ZQScanQRCodeKind::AddDevice;
  int64_t appModel = 3;
  std::string recoveryHostModel1 = kZQRecoveryHostModel1Default;
  std::string recoveryHostOther = kZQRecoveryHostOtherDefault;
  // The registration codes of the quick-add devices of the list, in order.
  std::vector<std::string> quickAddRegCodes;
};

struct ZQScanAction {
  enum class Kind {
    Ignore,         // nothing; the latch stays set
    Rescan,         // toast, the latch cleared, the scanner stays
    Pop,            // toast (when set), the scanner closed
    PopToRoot,      // toast (when set), back to the stack's root
    SharePassword,  // push the share-password screen with `value` as its share id
    AddDevice,      // push the add-device screen, its "P2P" form
    QuickAdd,       // push the quick-add screen
    RegisterCode,   // hand `value` to the registration-code receiver, then pop
    FindPassword,   // the recovery request with `value` as its data
    LoginFirst,     // pop to root; the root keeps data and date, asks for a login
    ShowPassword,   // the password page in the scanner's place
    ShowContact,    // the phone or mailbox page in the scanner's place
  };
  Kind kind = Kind::Ignore;
  std::string toast;
  std::string value;
  // Written under "qrCodeData" before the action is carried out.
  std::optional<std::string> qrCodeData;
  // LoginFirst, ShowContact: the recovery data and the date text.
  std::string dataString;
  std::string currentString;
  // ShowPassword: the password, and the headline key.
  std::string passwdString;
  std::string resultString;
  // ShowContact: `value` is the phone number (true) or mail address.
  bool isPhone = false;

  bool operator==(const ZQScanAction &) const = default;
};

// The dispatcher's decision for one decoded text.
ZQScanAction zqScanDispatch(const std::string &text, const ZQScanContext &context);

// The request the recovery data asks for, or the action that takes its
// place (no request).
struct ZQScanRecoveryPlan {
  std::optional<ZQScanAction> instead;
  std::string dateText;
  std::string payload;
  std::string backType;  // "oldPWD" or "Phone"
};

struct ZQCalendarDay {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// `networkStatus` 0: no network. The date text is the calendar day's eight
// digits (never the week-based year).
ZQScanRecoveryPlan zqScanRecoveryPlan(const std::string &data, int64_t appModel, bool isLogin,
                                      int networkStatus, const ZQCalendarDay &today);

// What a reply to a plan's request does.
ZQScanAction zqScanRecoveryError(const std::string &backType, int32_t apiErrorCode);
ZQScanAction zqScanRecoverySuccess(const ZQScanRecoveryPlan &plan,
                                   const ZQReFindDevicePwdBean *reply);

// Sends the plan's request through the recovery screens' cloud request and
// answers with the reply's action on the main queue.
void zqSendScanRecovery(const ZQScanRecoveryPlan &plan,
                        std::function<void(const ZQScanAction &)> done);

}  // namespace zqdevices
