#pragma once
// The VexTal device SDK's time record, declared here as well so that the
// app's date utilities need not link the SDK; the layout is the SDK's.

#include <stdint.h>

#ifndef TALVEX_VEXTAL_TIME_DEFINED
#define TALVEX_VEXTAL_TIME_DEFINED
typedef struct tagVEXTALTime {
  uint32_t dwYear;
  uint32_t dwMonth;
  uint32_t dwDay;
  uint32_t dwHour;
  uint32_t dwMinute;
  uint32_t dwSecond;
} tagVEXTALTime;
#endif

static_assert(sizeof(tagVEXTALTime) == 24, "six 32-bit fields");
