// Switching one alarm (relay) output by hand.
#pragma once

#include <cstdint>

typedef struct tagTALVEXTriggerAlarmOutput {
  char szName[64];  // the output's token
  int32_t dwState;  // 0 active, 1 inactive
} tagTALVEXTriggerAlarmOutput;

static_assert(sizeof(tagTALVEXTriggerAlarmOutput) == 68, "trigger alarm output record size");
