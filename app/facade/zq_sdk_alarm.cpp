#include "app/facade/zq_sdk_alarm.h"

// Not built yet: nothing is subscribed.
void ZQSDK::bindAlarmEventWithDevice(const Device &) {}

void ZQSDK::unbindAlarmEventWithDevice(const Device &) {}
