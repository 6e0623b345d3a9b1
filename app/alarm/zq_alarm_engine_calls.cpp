// Placeholder until the engine's pieces are wired.
#include "app/alarm/zq_alarm_engine_calls.h"

ZQAlarmEngineCalls zqAlarmEngineDefaultCalls() { return {}; }
