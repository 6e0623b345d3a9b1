#include "app/devices/zq_show_result.h"

#include <memory>
#include <utility>

#include "app/cloud/zq_cloud_records.h"

namespace zqdevices {

namespace {

constexpr int32_t kZQResultTooOften = 78;
constexpr int32_t kZQResultSendingFailed = 17;

const ZQReFindDevicePwdBean *resendReplyOf(const QMTKHttpResponse &r) {
  if (!r.data) return nullptr;
  const auto *record = std::get_if<YYRecordPtr>(&*r.data);
  return record ? dynamic_cast<const ZQReFindDevicePwdBean *>(record->get()) : nullptr;
}

}  // namespace

ZQRecoveryStep zqResultResendErrorStep(int32_t apiErrorCode, bool isPhone) {
  ZQRecoveryStep step;
  if (apiErrorCode == kZQResultTooOften) {
    step.toast = "获取密码过于频繁，请两分钟后重试";
    return step;
  }
  if (apiErrorCode == kZQResultSendingFailed) {
    step.next = ZQRecoveryStep::Next::ShowResult;
    step.resultString = isPhone ? "短信发送失败" : "邮件发送失败";
    step.toast = "发送安全码失败";
    return step;
  }
  step.toast = "未知错误";
  return step;
}

ZQRecoveryStep zqResultResendSuccessStep(const ZQReFindDevicePwdBean *reply, bool isPhone) {
  return zqPhoneSuccessStep(reply, isPhone);
}

void zqResendPasswordRequest(const std::string &payload, const std::string &dateText, bool isPhone,
                             ZQRecoveryDone done) {
  auto shared = std::make_shared<ZQRecoveryDone>(std::move(done));
  zqSendRecoveryRequest(
      dateText, payload, "newPWD",
      [shared, isPhone](const QMTKHttpResponse &r) {
        (*shared)(zqResultResendErrorStep(r.apiErrorCode, isPhone));
      },
      [shared, isPhone](const QMTKHttpResponse &r) {
        (*shared)(zqResultResendSuccessStep(resendReplyOf(r), isPhone));
      });
}

}  // namespace zqdevices
