#pragma once
// The tool bar's taps the other panels own: the speed selector opened, or
// closed before a pause (the speed panel answers), the sound switched (the sound panel), the
// segments screen opened (the segment panel), a snapshot taken and the local recording switched
// (the pictures panel), the calendar opened (the calendar panel) and the record types opened (the
// record-type panel). The tool buttons ask them; each is wired by the screen once.

class ZQRecordingsSpeedSelectorTap {
 public:
  virtual void onSpeedSelectButtonClick() = 0;
  // An open selector closed, if it is open.
  virtual void closeSpeedSelector() = 0;

 protected:
  ~ZQRecordingsSpeedSelectorTap() = default;
};

class ZQRecordingsSoundTap {
 public:
  virtual void onSoundButtonClick() = 0;

 protected:
  ~ZQRecordingsSoundTap() = default;
};

class ZQRecordingsSegmentsTap {
 public:
  virtual void onSectionRecordButtonClick() = 0;

 protected:
  ~ZQRecordingsSegmentsTap() = default;
};

class ZQRecordingsPictureTaps {
 public:
  virtual void onCameraButtonClick() = 0;
  virtual void onVideoButtonClick() = 0;

 protected:
  ~ZQRecordingsPictureTaps() = default;
};

class ZQRecordingsCalendarTap {
 public:
  virtual void onSearchButtonClick() = 0;

 protected:
  ~ZQRecordingsCalendarTap() = default;
};

class ZQRecordingsRecordTypesTap {
 public:
  virtual void onAlarmEventButtonClick() = 0;

 protected:
  ~ZQRecordingsRecordTypesTap() = default;
};
