#pragma once
// Getting a forgotten device password back through the cloud device
// service. The manual entry sends an older device's serial number and a
// date and is answered with the password itself; the phone screen asks the
// service to send a newer device's password to the phone or mailbox bound
// to it. Here: the manual entry's checks and date text, both requests, and
// what each screen does with an answer. Neither the password nor the
// payload (serial number or QR code text) is ever logged.

#include <cstdint>
#include <functional>
#include <string>

#include "app/cloud/zq_cloud_service_api.h"

struct ZQReFindDevicePwdBean;

namespace zqdevices {

constexpr size_t kZQRecoverySerialLength = 20;

// Letters and digits of ASCII only; the empty text answers true.
bool zqCheckIsHaveNumAndLetter(const std::string &text);

// The toast the manual entry answers a tap on send with, checked in this
// order: no network (`networkStatus` 0), an empty serial number, a serial
// number that is not 20 ASCII letters or digits. Empty: it may be sent.
std::string zqRecoverySendProblem(int networkStatus, const std::string &serial);

// The date the service expects: eight digits, the day's own calendar year
// (never the week-based one), month and day.
std::string zqRecoveryDateText(int year, int month, int day);

// What a recovery screen does once the service has answered.
struct ZQRecoveryStep {
  enum class Next { Stay, Pop, PopToRoot, ShowPassword, ShowResult };
  Next next = Next::Stay;
  // A localisation key, or the code table's text of a service error; empty:
  // no toast.
  std::string toast;
  // ShowPassword: the password screen's inputs.
  std::string passwdString;
  // ShowPassword and ShowResult: the headline's key.
  std::string resultString;
  // ShowResult.
  bool isSuccess = false;

  bool operator==(const ZQRecoveryStep &o) const {
    return next == o.next && toast == o.toast && passwdString == o.passwdString &&
           resultString == o.resultString && isSuccess == o.isSuccess;
  }
};

// The manual entry's answers: a service error shows its text (code 0
// "未知错误") and goes back to the root; a reply with the password opens the
// password screen in its place; one without stays with "未知错误".
ZQRecoveryStep zqManualEntryErrorStep(int32_t apiErrorCode);
ZQRecoveryStep zqManualEntrySuccessStep(const ZQReFindDevicePwdBean *reply);

// The phone screen's answers: 78 (asked too often) stays with its toast; 17
// (sending failed) and a reply naming the phone or mailbox open the result
// page in its place; any other error pops it, a reply naming neither goes
// back to the root, both with "未知错误".
ZQRecoveryStep zqPhoneErrorStep(int32_t apiErrorCode, bool isPhone);
ZQRecoveryStep zqPhoneSuccessStep(const ZQReFindDevicePwdBean *reply, bool isPhone);

using ZQRecoveryDone = std::function<void(const ZQRecoveryStep &)>;

// The manual entry's request ("oldPWD"), its answer on the main queue.
void zqRequestPasswordBySerial(const std::string &serial, const std::string &dateText,
                               ZQRecoveryDone done);
// The phone screen's request ("newPWD"; the date text is not sent).
void zqRequestPasswordSent(const std::string &payload, const std::string &dateText, bool isPhone,
                           ZQRecoveryDone done);

// One recovery request of `backType` ("oldPWD", "newPWD"), through the
// replaceable send below.
void zqSendRecoveryRequest(const std::string &dateText, const std::string &payload,
                           const std::string &backType, zqcloud::ZQHttpApi::Handler onError,
                           zqcloud::ZQHttpApi::Handler onSuccess);

// The request every recovery call goes through; tests replace it (nullptr:
// the cloud client).
using ZQRecoverySend = std::function<void(
    const std::string &dateText, const std::string &payload, const std::string &backType,
    zqcloud::ZQHttpApi::Handler errorHandler, zqcloud::ZQHttpApi::Handler successHandler)>;
void zqUseRecoverySend(ZQRecoverySend send);

// The record a recovery reply carries (null when it has none).
const ZQReFindDevicePwdBean *zqRecoveryReplyOf(const QMTKHttpResponse &response);

}  // namespace zqdevices
