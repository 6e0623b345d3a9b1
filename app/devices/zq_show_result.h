#pragma once
// The result page of a password sent to a device's bound phone or mailbox:
// sending again from a failure page, and what each answer does. A failed
// sending (17) and a sent one put a new result page in place of this one;
// asking too often (78) and any other failure keep it; a reply naming
// neither phone nor mailbox leaves the flow.

#include <cstdint>
#include <string>

#include "app/devices/zq_device_pwd_recovery.h"

namespace zqdevices {

ZQRecoveryStep zqResultResendErrorStep(int32_t apiErrorCode, bool isPhone);
ZQRecoveryStep zqResultResendSuccessStep(const ZQReFindDevicePwdBean *reply, bool isPhone);

// The "newPWD" request again for `payload` (the date text is handed along
// but not sent); the answer on the main queue.
void zqResendPasswordRequest(const std::string &payload, const std::string &dateText, bool isPhone,
                             ZQRecoveryDone done);

}  // namespace zqdevices
