#pragma once
// ZQSDK: a recorder's alarm subscription, the alarm lists of recorders and
// cameras, and the pictures of one alarm.

#include "app/facade/zq_sdk.h"

namespace ZQSDK {

void bindAlarmEventWithDevice(const Device &device);
void unbindAlarmEventWithDevice(const Device &device);

}  // namespace ZQSDK
