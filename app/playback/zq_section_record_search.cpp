/*
 * Runs one pane's record searches on a private serial queue, where the searched window and the
 * strip's records are written, and hands results back through the main queue. A strip search
 * passes through three stages: a timer on the main queue, a question to the screen for the shown
 * span, then a queued task that searches the uncovered parts. Queued tasks hold a weak pointer and
 * the generation they were sent under, and end without calling `done` when either no longer holds.
 */
#include "app/playback/zq_section_record_search.h"

#include <algorithm>

#include "app/foundation/zq_public_util.h"
#include "app/playback/zq_section_cut.h"
#include "app/playback/zq_section_playing_search.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

std::shared_ptr<ZQSectionRecordSearch> ZQSectionRecordSearch::create(Pane pane, Search search,
                                                                     DeviceNow now) {
  // The constructor is private, so std::make_shared could not reach it. A shared_ptr must own the
  // object, as the searches rely on weak_from_this().
  return std::shared_ptr<ZQSectionRecordSearch>(
      new ZQSectionRecordSearch(std::move(pane), std::move(search), std::move(now)));
}

ZQSectionRecordSearch::ZQSectionRecordSearch(Pane pane, Search search, DeviceNow now)
    : pane_(std::move(pane)),
      search_(std::move(search)),
      now_(std::move(now)),
      queue_(platform::DispatchQueue::serial("segment overview records")) {}

ZQSectionRecordSearch::Search ZQSectionRecordSearch::modelSearch(
    std::shared_ptr<ZQPlaybackModel> model) {
  return [model = std::move(model)](const Pane &pane, Date start, Date end) {
    return model ? model->queryRecordListWithPlaybackCell(pane, start, end) : ZQFindData::List{};
  };
}

void ZQSectionRecordSearch::searchRange(const tagVEXTALTime &start, const tagVEXTALTime &end,
                                        RangeDone done) {
  // From generation 0, cancel() moves the count to 1 and the step below moves it to 2, so queued
  // tasks holding 0 no longer match.
  cancel();
  const uint64_t generation = ++generation_;
  std::weak_ptr<ZQSectionRecordSearch> weak = weak_from_this();
  queue_->async([weak, start, end, generation, done = std::move(done)] {
    const auto self = weak.lock();
    // Checked only before the search: one already waiting for the device finishes, stores its
    // result and calls back.
    if (!self || self->generation_ != generation) return;
    const auto from = ZQPublicUtil::getDateWithTime(start), to = ZQPublicUtil::getDateWithTime(end);
    ZQFindData::List found;
    if (from && to && self->pane_ && self->search_)
      found = self->search_(self->pane_, *from, *to + kSectionSearchOverreach);
    found.erase(std::remove(found.begin(), found.end(), nullptr), found.end());
    if (self->pane_) {
      self->pane_->sectionRecordStartTime = start;
      self->pane_->sectionRecordEndTime = zqSectionSearchedEnd(end, found, self->now_());
    }
    self->autoSearch_.resetObjectsFromArray(found);
    if (done) platform::mainQueue()->async([done, found] { done(found); });
  });
}

void ZQSectionRecordSearch::scheduleStripSearch(Window window, std::function<void()> done) {
  scheduled_ = true;
  std::weak_ptr<ZQSectionRecordSearch> weak = weak_from_this();
  const double due = platform::Clock::current()->uptime() + kStripSearchDelay;
  std::lock_guard<std::mutex> hold(pendingLock_);
  // Replaces a timer that has not fired; a strip search already handed to the queue is left to
  // run.
  if (pending_) platform::mainQueue()->cancel(pending_);
  pending_ = platform::mainQueue()->scheduleAt(
      due, [weak, window = std::move(window), done = std::move(done)] {
        if (const auto self = weak.lock()) self->stripSearchDue(window, done);
      });
}

void ZQSectionRecordSearch::stripSearchDue(const Window &window, std::function<void()> done) {
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    pending_ = 0;
  }
  // Asked after the lock is released, so a callback that schedules again does not lock
  // `pendingLock_` twice on one thread.
  const std::optional<ZQSectionDateSpan> shown = window ? window() : std::nullopt;
  const uint64_t generation = generation_;
  std::weak_ptr<ZQSectionRecordSearch> weak = weak_from_this();
  queue_->async([weak, shown, generation, done = std::move(done)] {
    const auto self = weak.lock();
    if (!self || self->generation_ != generation) return;
    // Without a shown span the search is skipped, yet `done` still runs.
    if (shown) self->searchOutside(*shown);
    if (done) platform::mainQueue()->async(done);
  });
}

void ZQSectionRecordSearch::searchOutside(ZQSectionDateSpan window) {
  if (!pane_ || !search_) return;
  const auto searchedStart = ZQPublicUtil::getDateWithTime(pane_->sectionRecordStartTime);
  const auto searchedEnd = ZQPublicUtil::getDateWithTime(pane_->sectionRecordEndTime);
  // Without a searched window (no range searched yet) there is nothing to
  // widen.
  if (!searchedStart || !searchedEnd) return;
  if (window.from < *searchedStart) {
    // Searches right up to the old start, so the window stays one unbroken stretch: with
    // 10:00–12:00 searched, a view of 06:00–08:00 asks for 06:00–10:00.
    merge(search_(pane_, window.from, *searchedStart));
    pane_->sectionRecordStartTime = ZQPublicUtil::getGregorianTimeStructWithDate(window.from);
  }
  const double until = std::min(window.to, now_ ? now_() : window.to);
  if (until > *searchedEnd) {
    ZQFindData::List found = search_(pane_, *searchedEnd, until);
    found.erase(std::remove(found.begin(), found.end(), nullptr), found.end());
    // An empty answer leaves the end alone, so the same stretch is asked for again next time.
    if (!found.empty()) {
      merge(found);
      const auto lastStop = ZQPublicUtil::getDateWithTime(found.back()->stopTime());
      if (lastStop && *lastStop > *searchedEnd)
        pane_->sectionRecordEndTime = found.back()->stopTime();
    }
  }
}

void ZQSectionRecordSearch::merge(const ZQFindData::List &found) {
  if (found.empty()) return;
  // Reading the list and writing it back are two steps; no change slips between them because the
  // queue is the only writer.
  autoSearch_.resetObjectsFromArray(zqSectionMergedRecordList(autoSearch_.snapshot(), found));
}

void ZQSectionRecordSearch::cancel() {
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    if (pending_) platform::mainQueue()->cancel(pending_);
    pending_ = 0;
  }
  ++generation_;
}

void ZQSectionRecordSearch::waitUntilIdle() { queue_->waitUntilEmpty(); }

}  // namespace zq_playback
