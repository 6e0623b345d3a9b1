#pragma once
// What the segment playing screen's other panels ask of the time line drive
// (its tick, proofread, drag play, speed steps, the picked time). The panel
// implements it; the screen hands it once, at its set-up, to the panels that
// need it (their Peers), so that no panel asks it through the screen or
// includes its header.

#include <memory>
#include <optional>
#include <string>

class ZQPlayDataBean;
class ZQTimeLineView;
class ZQTimeLineViewDelegate;

class ZQSectionDriveCalls {
 public:
  // The drive held paused (or not).
  virtual void setDragMargin(bool held) = 0;
  // The selected time of the last search.
  virtual void setLastQueryDate(std::optional<double> date) = 0;
  // The time a drag left paused at ("yyyy-MM-dd HH:mm:ss").
  virtual std::optional<std::string> pausedAt() const = 0;
  // The time a drag left paused at forgotten.
  virtual void clearPauseTime() = 0;
  // The line's tick and proofread stopped.
  virtual void stopTickAndProofread() = 0;
  // The time under the red centre line.
  virtual double dateUnderRedLine() const = 0;
  // The date picker's time searched.
  virtual void searchPickedTime(const std::string &time) = 0;
  // The pane's speed sent.
  virtual void setSpeed() = 0;
  // The proofread started.
  virtual void startProofread() = 0;
  // The line's tick started.
  virtual void startTimeLineTimer() = 0;
  // The line's step follows the graduation.
  virtual void stepLength() = 0;
  // The drive's timers stopped.
  virtual void stopTimers() = 0;
  // The segment drawn on the line.
  virtual void timeToSpaceWithPlayDataBean(const std::shared_ptr<ZQPlayDataBean> &segment) = 0;
  // The target of the last drag play.
  virtual std::optional<double> dragTarget() const = 0;
  // The line's spans redrawn.
  virtual void updateRecordBlockWithTimeline(ZQTimeLineView *line) = 0;
  // The line placed at the pane's time.
  virtual void updateTimeLineView() = 0;
  // The date shown under the red line.
  virtual std::string shownDate() const = 0;
  // The time shown under the red line.
  virtual std::string shownTime() const = 0;
  // The line's delegate (the drive).
  virtual ZQTimeLineViewDelegate *lineDelegate() = 0;

 protected:
  ~ZQSectionDriveCalls() = default;
};
