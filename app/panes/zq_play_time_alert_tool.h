#pragma once
// The play-time limit: after an allowance of seconds without a touch a
// warning counts the last seconds down, and at zero the owning screen stops
// its streams and offers to resume. One tool for the process; the screen on
// show installs what happens through five blocks, renews the allowance on
// every touch (`resetTime`) and starts the count when its streams start.
// The alerts are descriptions (title, message, buttons) that the screen
// presents. All of it runs on the main queue; the count is a 1-second timer
// on the app's clock.
//
// The allowance ("T") and the warning lead ("D") come from the stored
// `ZQPlayTimeLimitInfo` (600 and 30 without one); an allowance of 0, or one
// that reads as no number, means no limit. The settings switch
// "STORAGE_TIME_LIMIT_FLAG" turns the limit off.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/zq_kit_palette.h"
#include "platform/foundation/timer.h"

// An alert as the screen is to present it.
struct ZQPlayTimeAlert {
  enum class Style { Default, Cancel };
  struct Action {
    std::string title;
    Style style = Style::Default;
    std::function<void()> handler;
  };
  std::string title;  // none
  std::string message;
  std::vector<Action> actions;
  // Called by `dismissAlertController` when the screen set it.
  std::function<void()> dismiss;
  // Called, when the screen set it, each time the count writes a new message.
  std::function<void()> messageChanged;

  // Runs the handler of the action with this title; false when there is none.
  bool tap(const std::string &actionTitle) const;
};

// The alerts' message attributes: the system font at 14 points, black.
struct ZQPlayTimeMessageAttributes {
  double fontSize = 14;
  std::uint32_t color = ZQKitPalette::kBlack;
};

class ZQPlayTimeAlertTool {
 public:
  using AlertBlock = std::function<void(const std::shared_ptr<ZQPlayTimeAlert> &)>;
  using Block = std::function<void()>;
  // `limitTime` while no limit applies.
  static constexpr int32_t kNoLimit = -1;

  static ZQPlayTimeAlertTool &shareInstance();

  // A fresh allowance and warning lead from the stored record.
  void resetTime();
  // Starts the count anew, except while a warning runs or play is paused
  // (the switch on); with the switch off or no limit nothing counts.
  void startCountPlayTime();
  // Stops the count, except during a warning or pause with a resume block.
  void stopCountPlayTime();
  void clearAllBlock();
  void dismissAlertController();

  std::shared_ptr<ZQPlayTimeAlert> closeAlertController();   // the warning
  std::shared_ptr<ZQPlayTimeAlert> resumeAlertController();  // play paused
  const ZQPlayTimeMessageAttributes &messageAttrDic() const { return messageAttrDic_; }

  // Seconds left before the pause; 0 paused; kNoLimit none. Read off the
  // main queue by the live starts, hence atomic.
  std::atomic<int32_t> limitTime{600};
  // Play is held: the limit is switched on and the allowance ran out. Live
  // starts wait for the resume; any thread.
  bool isPlayPaused() const;
  int32_t countSeconds = 30;
  bool isCounting() const { return countTimer_ && countTimer_->isValid(); }

  AlertBlock showAlert;
  AlertBlock closeBlock;
  Block confirmBlock;
  Block resumeBlock;
  Block cancelBlock;

 private:
  ZQPlayTimeAlertTool();
  void tick();
  void invalidateTimer();
  std::string warningMessage(int32_t seconds) const;

  std::shared_ptr<platform::Timer> countTimer_;
  std::shared_ptr<ZQPlayTimeAlert> closeAlert_, resumeAlert_;
  ZQPlayTimeMessageAttributes messageAttrDic_;
};
