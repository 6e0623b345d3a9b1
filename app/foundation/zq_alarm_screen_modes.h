#pragma once
// The modes the alarm screens are opened in: shared by their typed inputs
// (app/kit/zq_screen_inputs_alarm.h) and the screens' state in app/alarm,
// two layers that do not see each other, so they sit here below both.
// Nothing stores them; the numbers are only what the older integers were.

#include <cstdint>

// What the chosen channels of an alarm's linkage start.
enum class ZQAlarmChannelsStart { Live = 0, Playback = 1 };
