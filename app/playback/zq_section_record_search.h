#pragma once
// The segment overview's record searches, one at a time on a serial queue
// of their own: the first search of a range, which covers half an hour
// past its end, and the strip's searches of the part of the day that comes
// into view, started 0.5 s after the last gesture (on Clock::current(), so
// a test moves a manual clock). Each search widens the pane's searched
// window (`sectionRecordStartTime`, `sectionRecordEndTime`) and merges what
// it found into the strip's records, in start order and each recording
// once. Only the queue writes the window and the records; the screen reads
// the records through `autoSearchFileList`. A new range drops a strip
// search not yet run.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "app/foundation/qmtk_save_mutable_array.h"
#include "app/foundation/vextal_time.h"
#include "app/foundation/zq_find_data.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_strip_scale.h"
#include "platform/foundation/dispatch.h"

namespace zq_playback {

class ZQSectionRecordSearch : public std::enable_shared_from_this<ZQSectionRecordSearch> {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Date = double;
  // The recordings of the pane's channel in [start, end] in time order;
  // blocks while the device answers.
  using Search = std::function<ZQFindData::List(const Pane &, Date start, Date end)>;
  // The present time as the device sees it.
  using DeviceNow = std::function<Date()>;
  using RangeDone = std::function<void(const ZQFindData::List &found)>;
  // The part of the day the strip shows, asked when a strip search is due.
  using Window = std::function<std::optional<ZQSectionDateSpan>()>;

  static constexpr double kStripSearchDelay = 0.5;

  static std::shared_ptr<ZQSectionRecordSearch> create(Pane pane, Search search, DeviceNow now);
  // The playback model's record-list query.
  static Search modelSearch(std::shared_ptr<ZQPlaybackModel> model);

  // The first search of [start, end], over [start, end + 1800 s]: the
  // searched window becomes [start, the end zqSectionSearchedEnd gives] and
  // the strip's records what was found; `done` then gets them on the main
  // queue. A strip search pending or queued is dropped.
  void searchRange(const tagVEXTALTime &start, const tagVEXTALTime &end, RangeDone done);
  // (Re)schedules the strip search 0.5 s from now, so a run of gestures
  // searches once. When due, `window` is asked on the main queue and the
  // parts of it outside the searched window are searched: before it from
  // the window's start (the searched start moves there even when nothing
  // was found), after it up to the window's end or the device's present
  // time, whichever is earlier (the searched end moves to the last record
  // found, never back). `done` then runs on the main queue.
  void scheduleStripSearch(Window window, std::function<void()> done);
  // A strip search has been scheduled at least once.
  bool isUpdateRecordFile() const { return scheduled_.load(); }
  // Drops the pending strip search and every search not yet run.
  void cancel();

  // The records the strip shows, in start order.
  ZQFindData::List autoSearchFileList() const { return autoSearch_.snapshot(); }
  // Waits until every search sent has run (their `done` may still wait for
  // the main queue).
  void waitUntilIdle();

 private:
  ZQSectionRecordSearch(Pane pane, Search search, DeviceNow now);
  void stripSearchDue(const Window &window, std::function<void()> done);
  void searchOutside(ZQSectionDateSpan window);
  void merge(const ZQFindData::List &found);

  const Pane pane_;
  const Search search_;
  const DeviceNow now_;
  const std::shared_ptr<platform::DispatchQueue> queue_;
  QMTKSaveMutableArray<ZQFindData> autoSearch_;
  std::atomic<uint64_t> generation_{0};
  std::atomic<bool> scheduled_{false};
  std::mutex pendingLock_;
  uint64_t pending_ = 0;  // the main queue's id of the delayed strip search
};

}  // namespace zq_playback
