#include "app/devices/zq_scan_qrcode_dispatch.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/cloud/zq_cloud_records.h"
#include "app/devices/zq_device_pwd_recovery.h"

namespace zqdevices {

namespace {

constexpr const char *kZQShareMark = "\"type\":\"share\"";
constexpr size_t kZQShareIdStart = 8;
constexpr size_t kZQShareIdLength = 8;
constexpr size_t kZQOldFormSerial = 20;
constexpr size_t kZQOldFormDate = 8;
constexpr int32_t kZQBadArguments = 25;
constexpr int32_t kZQNoContact = 119;

// Every part between separators, empty ones included.
std::vector<std::string> splitScanText(const std::string &text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool isOldRecoveryForm(const std::string &data) {
  const auto parts = splitScanText(data, ',');
  return parts.size() == 2 && parts[0].size() == kZQOldFormSerial &&
         parts[1].size() == kZQOldFormDate;
}

ZQScanAction scanAction(ZQScanAction::Kind kind, std::string value = {}, std::string toast = {}) {
  ZQScanAction action;
  action.kind = kind;
  action.value = std::move(value);
  action.toast = std::move(toast);
  return action;
}

ZQScanAction recoveryCheck(const std::string &text, const std::string &code,
                           const ZQScanContext &context) {
  using Kind = ZQScanAction::Kind;
  if (isOldRecoveryForm(code)) return scanAction(Kind::FindPassword, code);
  const auto halves = splitScanText(text, '?');
  if (halves.size() == 2) {
    const std::string expected = context.appModel == 1
                                     ? "https://" + context.recoveryHostModel1 + "/"
                                     : "http://" + context.recoveryHostOther + "/QRcode.html";
    if (halves[0] == expected) return scanAction(Kind::FindPassword, code);
    return scanAction(Kind::PopToRoot, {}, kZQBadQRCode);
  }
  if (code.find("https://") != std::string::npos && context.appModel != 1)
    return scanAction(Kind::FindPassword, code.substr(8));
  return scanAction(Kind::PopToRoot, {}, kZQBadQRCode);
}

}  // namespace

ZQScanAction zqScanDispatch(const std::string &text, const ZQScanContext &context) {
  using Kind = ZQScanAction::Kind;
  const ZQScanQRCodeKind type = context.qrType;
  if (text.find(kZQShareMark) != std::string::npos && type != ZQScanQRCodeKind::Recovery &&
      type != ZQScanQRCodeKind::QuickAdd) {
    const auto parts = splitScanText(text, ',');
    if (parts.size() != 2) return scanAction(Kind::Ignore);
    // Too short to hold the share id: a damaged code, worth another scan.
    if (parts[1].size() < kZQShareIdStart + kZQShareIdLength)
      return scanAction(Kind::Rescan, {}, kZQBadQRCode);
    return scanAction(Kind::SharePassword, parts[1].substr(kZQShareIdStart, kZQShareIdLength));
  }

  const size_t mark = text.rfind('?');
  const std::string code = mark == std::string::npos ? text : text.substr(mark + 1);
  ZQScanAction action;
  switch (type) {
    case ZQScanQRCodeKind::AddDevice: action = scanAction(Kind::AddDevice); break;
    case ZQScanQRCodeKind::Recovery: action = recoveryCheck(text, code, context); break;
    case ZQScanQRCodeKind::QuickAdd: {
      const auto &codes = context.quickAddRegCodes;
      action = std::find(codes.begin(), codes.end(), code) != codes.end()
                   ? scanAction(Kind::Pop, {}, "设备已存在")
                   : scanAction(Kind::QuickAdd);
      break;
    }
    case ZQScanQRCodeKind::RegisterCode: action = scanAction(Kind::RegisterCode, code); break;
    default: action = scanAction(Kind::Ignore); break;
  }
  action.qrCodeData = code;
  return action;
}

ZQScanRecoveryPlan zqScanRecoveryPlan(const std::string &data, int64_t appModel, bool isLogin,
                                      int networkStatus, const ZQCalendarDay &today) {
  using Kind = ZQScanAction::Kind;
  ZQScanRecoveryPlan plan;
  const bool oldForm = isOldRecoveryForm(data);
  std::string payload = data;
  if (!oldForm && appModel == 1 && !payload.empty()) payload.erase(0, 1);
  // The cloud client sends nothing for empty data and answers neither
  // handler: refuse it here, before the loading indicator.
  if (!oldForm && payload.empty()) {
    plan.instead = scanAction(Kind::Rescan, {}, kZQBadQRCode);
    return plan;
  }
  if (networkStatus == 0) {
    plan.instead = scanAction(Kind::PopToRoot, {}, "网络不可用，请检查网络设置");
    return plan;
  }
  if (oldForm) {
    const auto parts = splitScanText(data, ',');
    if (!isLogin) {
      ZQScanAction login = scanAction(Kind::LoginFirst);
      login.dataString = parts[0];
      login.currentString = parts[1];
      plan.instead = login;
      return plan;
    }
    plan.dateText = parts[1];
    plan.payload = parts[0];
    plan.backType = "oldPWD";
    return plan;
  }
  plan.dateText = zqRecoveryDateText(today.year, today.month, today.day);
  plan.payload = payload;
  plan.backType = "Phone";
  return plan;
}

ZQScanAction zqScanRecoveryError(const std::string &backType, int32_t apiErrorCode) {
  using Kind = ZQScanAction::Kind;
  if (backType == "oldPWD")
    return scanAction(Kind::PopToRoot, {}, zqManualEntryErrorStep(apiErrorCode).toast);
  const char *toast = apiErrorCode == kZQBadArguments ? "输入参数非法"
                      : apiErrorCode == kZQNoContact ? "未填写手机号码或邮箱，请联系售后技术支持"
                                                     : "未知错误";
  return scanAction(Kind::PopToRoot, {}, toast);
}

ZQScanAction zqScanRecoverySuccess(const ZQScanRecoveryPlan &plan,
                                   const ZQReFindDevicePwdBean *reply) {
  using Kind = ZQScanAction::Kind;
  if (plan.backType == "oldPWD") {
    if (!reply || reply->devicePwd.empty()) return scanAction(Kind::PopToRoot, {}, "未知错误");
    ZQScanAction show = scanAction(Kind::ShowPassword);
    show.passwdString = reply->devicePwd;
    show.resultString = "找回成功！";
    return show;
  }
  if (!reply || (reply->mobileNumber.empty() && reply->emailAddress.empty()))
    return scanAction(Kind::PopToRoot, {}, "未知错误");
  ZQScanAction show = scanAction(Kind::ShowContact);
  show.isPhone = !reply->mobileNumber.empty();
  show.value = show.isPhone ? reply->mobileNumber : reply->emailAddress;
  show.dataString = plan.payload;
  show.currentString = plan.dateText;
  return show;
}

void zqSendScanRecovery(const ZQScanRecoveryPlan &plan,
                        std::function<void(const ZQScanAction &)> done) {
  auto shared = std::make_shared<std::function<void(const ZQScanAction &)>>(std::move(done));
  zqSendRecoveryRequest(
      plan.dateText, plan.payload, plan.backType,
      [shared, backType = plan.backType](const QMTKHttpResponse &r) {
        (*shared)(zqScanRecoveryError(backType, r.apiErrorCode));
      },
      [shared, plan](const QMTKHttpResponse &r) {
        (*shared)(zqScanRecoverySuccess(plan, zqRecoveryReplyOf(r)));
      });
}

}  // namespace zqdevices
