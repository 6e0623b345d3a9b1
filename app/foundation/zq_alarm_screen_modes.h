#pragma once
// The modes the alarm screens are opened in: shared by their typed inputs
// (app/kit/zq_screen_inputs_alarm.h) and the screens' state in app/alarm,
// two layers that do not see each other, so they sit here below both.
// Nothing stores them; the numbers are only what the older integers were.

#include <cstdint>

// What the chosen channels of an alarm's linkage start.
enum class ZQAlarmChannelsStart { Live = 0, Playback = 1 };

// How the alarm picture pager shows its pages, and which kind of page one
// of its cells is.
enum class ZQPagerMode : uint32_t {
  Snapshots = 0,    // the snapshot items of one event (from its gallery)
  Events = 1,       // one event a page
  TwoPictures = 2,  // as Events, for an event with exactly two cloud pictures
  FaceMatch = 3,    // as Events, for a face match
  FacePicture = 4,  // one face picture
};
