#include "app/playback/zq_section_picture_pass.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace zq_playback {

struct ZQSectionPicturePass::Job {
  Pane pane;
  MoveStream move;
  LastErrorCode lastError;
  uint32_t n = 0;
  ZQSectionSegments segments;
  Reload reload;
  Finished finished;
  Done done;
  std::shared_ptr<Run> run;
};

namespace {

// Grid position of each segment in time order: the inverse of the grid
// order, so that the pictures come in time order.
std::vector<int32_t> positionsInTimeOrder(uint32_t n) {
  const std::vector<int32_t> order = zqSectionGridOrder(n);
  std::vector<int32_t> positions(n, -1);
  for (size_t p = 0; p < order.size(); ++p)
    if (order[p] >= 0 && static_cast<uint32_t>(order[p]) < n)
      positions[static_cast<size_t>(order[p])] = static_cast<int32_t>(p);
  return positions;
}

}  // namespace

bool ZQSectionPicturePass::Run::sleepUntil(double uptime) {
  std::unique_lock<std::mutex> hold(lock);
  for (;;) {
    if (stopRequested) return false;
    const auto clock = platform::Clock::current();
    const double left = uptime - clock->uptime();
    if (left <= 0) return true;
    // A manual clock is moved without telling us: look again soon.
    const double slice = clock->isManual() ? 0.001 : std::min(left, 0.01);
    changed.wait_for(hold, std::chrono::duration<double>(slice));
  }
}

bool ZQSectionPicturePass::Run::stopped() {
  std::lock_guard<std::mutex> hold(lock);
  return stopRequested;
}

void ZQSectionPicturePass::Run::end() {
  std::lock_guard<std::mutex> hold(lock);
  ended = true;
  changed.notify_all();
}

ZQSectionPicturePass::ZQSectionPicturePass(Pane pane, MoveStream move, LastErrorCode lastError)
    : pane_(std::move(pane)),
      move_(std::move(move)),
      lastError_(std::move(lastError)),
      queue_(platform::DispatchQueue::serial("segment pictures")) {}

ZQSectionPicturePass::~ZQSectionPicturePass() { stop(); }

void ZQSectionPicturePass::start(uint32_t n, Reload reload, Finished finished, Done done) {
  std::lock_guard<std::mutex> one(control_);
  stopLocked();
  if (!pane_) return;
  Job job{pane_,
          move_,
          lastError_,
          n,
          pane_->sectionRecordFrameImageList.snapshot(),
          std::move(reload),
          std::move(finished),
          std::move(done),
          std::make_shared<Run>()};
  // A flag the stopped pass left set would hold up the first segment.
  pane_->hasSectionCopyYUV = false;
  {
    std::lock_guard<std::mutex> hold(runLock_);
    run_ = job.run;
  }
  queue_->async([job = std::move(job)] {
    runPass(job);
    job.run->end();
  });
}

void ZQSectionPicturePass::stop() {
  std::lock_guard<std::mutex> one(control_);
  stopLocked();
}

void ZQSectionPicturePass::stopLocked() {
  std::shared_ptr<Run> run;
  {
    std::lock_guard<std::mutex> hold(runLock_);
    run = run_;
  }
  if (!run) return;
  std::unique_lock<std::mutex> hold(run->lock);
  run->stopRequested = true;
  run->changed.notify_all();
  run->changed.wait(hold, [&run] { return run->ended; });
}

bool ZQSectionPicturePass::isRunning() const {
  std::shared_ptr<Run> run;
  {
    std::lock_guard<std::mutex> hold(runLock_);
    run = run_;
  }
  if (!run) return false;
  std::lock_guard<std::mutex> hold(run->lock);
  return !run->ended;
}

void ZQSectionPicturePass::request(const Job &job, ZQPlayDataBean &segment, int32_t position) {
  ZQRecordingViewDataBean &pane = *job.pane;
  // The player picks the segment by the index once it sees the flag: the
  // index goes first.
  pane.sectionCopyIndex = position;
  if (segment.videoRecordList.count() == 0) {
    segment.lastSectionErrorCode = kNoPictureCode;
    return;
  }
  // The pane's picture is held from before the move: a server may send the
  // new position's first pictures before it answers, and a pane that showed
  // them would have no picture left to tell the new position from.
  pane.hasSectionCopyYUV = true;
  const bool moved = job.move && job.move(segment.sectionStartTime);
  segment.hasGetProgressSuccess = moved;
  segment.lastSectionErrorCode = job.lastError ? job.lastError() : (moved ? 0 : kNoPictureCode);
  pane.hasSectionCopyYUV = moved;
}

bool ZQSectionPicturePass::awaitPicture(const Job &job, ZQPlayDataBean &segment, double askedAt) {
  ZQRecordingViewDataBean &pane = *job.pane;
  const double giveUpAt = askedAt + kGiveUpSeconds;
  while (pane.hasSectionCopyYUV) {
    if (job.run->stopped()) break;
    const double now = platform::Clock::current()->uptime();
    if (now >= giveUpAt) {
      // A stream that never delivers a settled frame: no picture, and the
      // next segment gets its turn.
      pane.hasSectionCopyYUV = false;
      segment.hasGetProgressSuccess = false;
      segment.lastSectionErrorCode = kNoPictureCode;
      return true;
    }
    if (!job.run->sleepUntil(std::min(now + kPollSeconds, giveUpAt))) break;
  }
  if (!job.run->stopped()) return true;
  // Nobody wants the picture any more; the pane shows its stream again.
  pane.hasSectionCopyYUV = false;
  return false;
}

void ZQSectionPicturePass::runPass(const Job &job) {
  for (const int32_t position : positionsInTimeOrder(job.n)) {
    if (job.run->stopped()) return;
    if (position < 0 || static_cast<size_t>(position) >= job.segments.size()) continue;
    const auto &segment = job.segments[static_cast<size_t>(position)];
    if (!segment) continue;
    const double askedAt = platform::Clock::current()->uptime();
    request(job, *segment, position);
    if (!awaitPicture(job, *segment, askedAt)) return;
    if (job.reload) platform::mainQueue()->async(job.reload);
  }
  if (job.run->stopped()) return;
  if (!job.segments.empty() && job.segments.back() && job.move)
    job.move(job.segments.back()->sectionEndTime);
  // The move can take long; a stop asked meanwhile still stores nothing.
  if (job.run->stopped()) return;
  if (job.finished) job.finished(ZQSectionSegments(job.segments));
  if (job.done) platform::mainQueue()->async(job.done);
}

}  // namespace zq_playback
