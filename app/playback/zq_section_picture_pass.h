#pragma once
// The segment overview's picture pass: the pane's running stream is moved
// to the start of each segment in turn, in time order, and the player's
// frame callback copies the next settled picture into the segment at the
// pane's `sectionCopyIndex` and clears the pane's `hasSectionCopyYUV`
// (set before the move, so that the pane's own picture stays one of the
// old position, which the player tells the new position's from). The
// pass polls that flag every 0.1 s on Clock::current() (a test moves a
// manual clock) and gives a segment up when its picture has not come 10 s
// after it was asked for. A complete pass moves the stream on to the end
// of the last segment and hands the screen the level's segments; a stopped
// one stores nothing and leaves the pictures already taken as they are.
//
// One pass at a time per pane: starting one stops the running one and
// waits for it. The pass never waits for the main queue, so the main
// thread may stop it. Stop and start are not for the callbacks' own use
// from within Finished (the pass would wait for itself).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "app/foundation/vextal_time.h"
#include "platform/foundation/dispatch.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "app/playback/zq_section_cut.h"

namespace zq_playback {

class ZQSectionPicturePass {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  // Moves the pane's running stream to `time`; true on success. Blocks
  // while the device answers.
  using MoveStream = std::function<bool(const tagVEXTALTime &time)>;
  // The error code the last move left in the channel's stream state (0
  // after success).
  using LastErrorCode = std::function<int32_t()>;
  // Main queue, after each segment settled (the pane shows its picture or
  // its no-picture state).
  using Reload = std::function<void()>;
  // The pass's queue, a complete pass only: a copy of the segment list.
  using Finished = std::function<void(const ZQSectionSegments &segments)>;
  // Main queue, after Finished.
  using Done = std::function<void()>;

  static constexpr double kPollSeconds = 0.1;
  static constexpr double kGiveUpSeconds = 10;
  // The code of a segment without recordings or whose picture never came.
  static constexpr int32_t kNoPictureCode = -1;

  ZQSectionPicturePass(Pane pane, MoveStream move, LastErrorCode lastError);
  ~ZQSectionPicturePass();  // stops and waits
  ZQSectionPicturePass(const ZQSectionPicturePass &) = delete;
  ZQSectionPicturePass &operator=(const ZQSectionPicturePass &) = delete;

  // Starts a pass over the pane's current segment list (n = 4 or 9, in the
  // grid order of zqSectionGridOrder) on a queue of its own and returns at
  // once; a running pass is stopped and waited for first. Its own queue: a
  // pass waits on its pictures for seconds, which would hold up whoever
  // waits for the shared global queue to empty.
  void start(uint32_t n, Reload reload, Finished finished, Done done);
  // Asks a running pass to stop at its next check and waits until it has
  // ended; Finished is not called.
  void stop();
  bool isRunning() const;

 private:
  // One pass's stop request and end, shared with its task so that the task
  // never touches the owner once it has said it ended.
  struct Run {
    std::mutex lock;
    std::condition_variable changed;
    bool stopRequested = false;
    bool ended = false;
    // Waits until the clock reads `uptime`; false when stopped first.
    bool sleepUntil(double uptime);
    bool stopped();
    void end();
  };
  struct Job;
  static void runPass(const Job &job);
  // Asks for the segment's picture: moves the stream (a segment without
  // recordings is marked at once).
  static void request(const Job &job, ZQPlayDataBean &segment, int32_t position);
  // Polls until the picture has settled or is given up; false when stopped.
  static bool awaitPicture(const Job &job, ZQPlayDataBean &segment, double askedAt);
  void stopLocked();

  const Pane pane_;
  const MoveStream move_;
  const LastErrorCode lastError_;
  std::mutex control_;  // one start or stop at a time
  mutable std::mutex runLock_;
  std::shared_ptr<Run> run_;
  const std::shared_ptr<platform::DispatchQueue> queue_;
};

}  // namespace zq_playback
