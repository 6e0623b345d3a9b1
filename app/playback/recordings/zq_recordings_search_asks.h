#pragma once
// What the search asks of the record-type panel: its alarm-event alert
// dismissed as a new search starts. The record-type panel answers, wired by
// the screen once; the search's other asks go through the grid's items,
// the speed selector, the saved recording and the line's interfaces.

class ZQRecordingsRecordTypesAlert {
 public:
  virtual void dismissAlarmEventAlertView() = 0;

 protected:
  ~ZQRecordingsRecordTypesAlert() = default;
};
