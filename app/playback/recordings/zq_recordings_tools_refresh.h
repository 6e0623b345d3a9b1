#pragma once
// The tool buttons and the date chooser brought up to date with the
// selected pane. The grid, the search, the notices and the speed ask it;
// the views panel answers, wired by the screen once.
class ZQRecordingsToolsRefresh {
 public:
  virtual void updateButtons() = 0;
  virtual void setChoseDateView() = 0;

 protected:
  ~ZQRecordingsToolsRefresh() = default;
};
