#include "app/alarm/zq_alarm_engine_calls.h"

#include <gtest/gtest.h>

#include "app/net/zq_afnet_work_manager.h"

namespace {

// A failed cloud request never reads as code 0: a transport failure carries
// no service code, and the settings fetch once logged it as "error:0".
TEST(AlarmCloudErrorCode, AFailureIsNeverZero) {
  struct Case {
    int64_t status;
    int32_t apiErrorCode;
    int64_t code;
  };
  for (const Case &c : {Case{1, 34, 34}, Case{2, 0, 2}, Case{1, 0, 1}, Case{0, 0, -1}}) {
    QMTKHttpResponse reply;
    reply.status = c.status;
    reply.apiErrorCode = c.apiErrorCode;
    EXPECT_EQ(zqAlarmCloudErrorCode(reply), c.code) << c.status << "/" << c.apiErrorCode;
  }
}

}  // namespace
