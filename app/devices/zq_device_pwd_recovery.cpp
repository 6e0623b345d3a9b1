#include "app/devices/zq_device_pwd_recovery.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/cloud/zq_cloud_records.h"
#include "app/codes/zq_code_manager.h"

namespace zqdevices {

namespace {

constexpr int32_t kZQTooOften = 78;
constexpr int32_t kZQSendingFailed = 17;

ZQRecoverySend &recoverySend() {
  static ZQRecoverySend send;
  return send;
}

void send(const std::string &dateText, const std::string &payload, const std::string &backType,
          zqcloud::ZQHttpApi::Handler onError, zqcloud::ZQHttpApi::Handler onSuccess) {
  if (recoverySend()) {
    recoverySend()(dateText, payload, backType, std::move(onError), std::move(onSuccess));
  } else {
    zqcloud::ZQHttpApi::reFindDevicePwdReQquestWithDateString(
        dateText, payload, backType, std::move(onError), std::move(onSuccess));
  }
}

const ZQReFindDevicePwdBean *replyOf(const QMTKHttpResponse &r) {
  if (!r.data) return nullptr;
  const auto *record = std::get_if<YYRecordPtr>(&*r.data);
  return record ? dynamic_cast<const ZQReFindDevicePwdBean *>(record->get()) : nullptr;
}

ZQRecoveryStep toastAnd(ZQRecoveryStep::Next next, std::string toast) {
  ZQRecoveryStep step;
  step.next = next;
  step.toast = std::move(toast);
  return step;
}

ZQRecoveryStep result(const char *phone, const char *mail, bool isPhone, bool isSuccess) {
  ZQRecoveryStep step;
  step.next = ZQRecoveryStep::Next::ShowResult;
  step.resultString = isPhone ? phone : mail;
  step.isSuccess = isSuccess;
  return step;
}

}  // namespace

bool zqCheckIsHaveNumAndLetter(const std::string &text) {
  for (unsigned char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string zqRecoverySendProblem(int networkStatus, const std::string &serial) {
  if (networkStatus == 0) return "网络不可用，请检查网络设置";
  if (serial.empty()) return "输入项不能为空";
  if (serial.size() != kZQRecoverySerialLength || !zqCheckIsHaveNumAndLetter(serial))
    return "序列号格式不正确";
  return {};
}

std::string zqRecoveryDateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

ZQRecoveryStep zqManualEntryErrorStep(int32_t apiErrorCode) {
  return toastAnd(
      ZQRecoveryStep::Next::PopToRoot,
      apiErrorCode != 0 ? app::ZQCodeManager::httpApiErrorByCode(apiErrorCode) : "未知错误");
}

ZQRecoveryStep zqManualEntrySuccessStep(const ZQReFindDevicePwdBean *reply) {
  if (!reply || reply->devicePwd.empty()) return toastAnd(ZQRecoveryStep::Next::Stay, "未知错误");
  ZQRecoveryStep step;
  step.next = ZQRecoveryStep::Next::ShowPassword;
  step.passwdString = reply->devicePwd;
  step.resultString = "找回成功！";
  return step;
}

ZQRecoveryStep zqPhoneErrorStep(int32_t apiErrorCode, bool isPhone) {
  if (apiErrorCode == kZQTooOften)
    return toastAnd(ZQRecoveryStep::Next::Stay, "获取密码过于频繁，请两分钟后重试");
  if (apiErrorCode == kZQSendingFailed)
    return result("短信发送失败", "邮件发送失败", isPhone, false);
  return toastAnd(ZQRecoveryStep::Next::Pop, "未知错误");
}

ZQRecoveryStep zqPhoneSuccessStep(const ZQReFindDevicePwdBean *reply, bool isPhone) {
  if (!reply || (reply->mobileNumber.empty() && reply->emailAddress.empty()))
    return toastAnd(ZQRecoveryStep::Next::PopToRoot, "未知错误");
  return result("短信发送成功", "邮件发送成功", isPhone, true);
}

void zqRequestPasswordBySerial(const std::string &serial, const std::string &dateText,
                               ZQRecoveryDone done) {
  auto shared = std::make_shared<ZQRecoveryDone>(std::move(done));
  send(
      dateText, serial, "oldPWD",
      [shared](const QMTKHttpResponse &r) { (*shared)(zqManualEntryErrorStep(r.apiErrorCode)); },
      [shared](const QMTKHttpResponse &r) { (*shared)(zqManualEntrySuccessStep(replyOf(r))); });
}

void zqRequestPasswordSent(const std::string &payload, const std::string &dateText, bool isPhone,
                           ZQRecoveryDone done) {
  auto shared = std::make_shared<ZQRecoveryDone>(std::move(done));
  send(
      dateText, payload, "newPWD",
      [shared, isPhone](const QMTKHttpResponse &r) {
        (*shared)(zqPhoneErrorStep(r.apiErrorCode, isPhone));
      },
      [shared, isPhone](const QMTKHttpResponse &r) {
        (*shared)(zqPhoneSuccessStep(replyOf(r), isPhone));
      });
}

void zqSendRecoveryRequest(const std::string &dateText, const std::string &payload,
                           const std::string &backType, zqcloud::ZQHttpApi::Handler onError,
                           zqcloud::ZQHttpApi::Handler onSuccess) {
  send(dateText, payload, backType, std::move(onError), std::move(onSuccess));
}

void zqUseRecoverySend(ZQRecoverySend s) { recoverySend() = std::move(s); }

const ZQReFindDevicePwdBean *zqRecoveryReplyOf(const QMTKHttpResponse &response) {
  return replyOf(response);
}

}  // namespace zqdevices
