// Placeholder until the cloud settings calls land.
#include "app/alarm/zq_alarm_engine_calls.h"

void zqAlarmEngineCloudSettingCalls(ZQAlarmEngineCalls &) {}
