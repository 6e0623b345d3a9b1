/*
 * Counts down the seconds of play left without a touch, warns near the end and pauses play at
 * zero. The state lies in limitTime: above countSeconds the count runs quietly, at or below it a
 * warning is up, 0 means paused and kNoLimit means no count. A one-second timer drives tick, which
 * calls the blocks the screen has installed and hands them the two alerts. The alerts' buttons
 * lead back through the confirm, resume and cancel blocks.
 */
#include "app/panes/zq_play_time_alert_tool.h"

#include <cstdlib>
#include <optional>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_config_records.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"

namespace {

// The leading decimal number of a text; nothing when it has none.
std::optional<int32_t> playTimeNumber(const std::string &text) {
  // Text after the digits is ignored, so "120s" gives 120, while "never" gives nothing because
  // strtol does not move the end pointer.
  const char *begin = text.c_str();
  char *end = nullptr;
  const long n = std::strtol(begin, &end, 10);
  if (end == begin) return std::nullopt;
  return static_cast<int32_t>(n);
}

}  // namespace

// The first action with the title wins, and a match counts as true even when it has no handler.
bool ZQPlayTimeAlert::tap(const std::string &actionTitle) const {
  for (const Action &a : actions) {
    if (a.title != actionTitle) continue;
    if (a.handler) a.handler();
    return true;
  }
  return false;
}

ZQPlayTimeAlertTool &ZQPlayTimeAlertTool::shareInstance() {
  // Never deleted, so the tool stays usable while other static objects are destroyed at exit.
  static ZQPlayTimeAlertTool *tool = new ZQPlayTimeAlertTool;
  return *tool;
}

ZQPlayTimeAlertTool::ZQPlayTimeAlertTool() { resetTime(); }

void ZQPlayTimeAlertTool::resetTime() {
  auto info = ZQPublicUtil::storage().readPlayTimeLimitInfo();
  if (!info) {
    limitTime = 600;
    countSeconds = 30;
    return;
  }
  const auto allowance = playTimeNumber(info->LimitTime);
  // A stored 0 must become kNoLimit and not stay 0, because a limitTime of 0 means that play is
  // paused.
  limitTime = allowance && *allowance > 0 ? *allowance : kNoLimit;
  countSeconds = playTimeNumber(info->CountDownTIme).value_or(0);
}

void ZQPlayTimeAlertTool::startCountPlayTime() {
  if (!ZQPublicUtil::storage().readTimeLimitFlag()) {
    // A pause left from before the switch went off no longer holds play.
    if (limitTime == 0) resetTime();
    return;
  }
  // Has to come before resetTime, which would overwrite the 0 and so lift the pause.
  if (limitTime == 0) return;                             // paused
  if (isCounting() && limitTime <= countSeconds) return;  // warning
  resetTime();
  invalidateTimer();
  // No limit, or an allowance not above the warning lead: nothing counts.
  if (limitTime == kNoLimit || limitTime <= countSeconds) return;
  countTimer_ = platform::Timer::scheduled(1.0, true, [this](platform::Timer &) { tick(); });
}

bool ZQPlayTimeAlertTool::isPlayPaused() const {
  return limitTime.load() == 0 && ZQPublicUtil::storage().readTimeLimitFlag();
}

void ZQPlayTimeAlertTool::stopCountPlayTime() {
  // With a resume block set, a count in its warning goes on to zero although the streams were
  // stopped.
  if (limitTime <= countSeconds && resumeBlock) return;
  invalidateTimer();
}

void ZQPlayTimeAlertTool::clearAllBlock() {
  // Only the blocks go; a running count continues, and tick tests each block before calling it.
  showAlert = nullptr;
  closeBlock = nullptr;
  confirmBlock = nullptr;
  resumeBlock = nullptr;
  cancelBlock = nullptr;
}

void ZQPlayTimeAlertTool::dismissAlertController() {
  // The getters create an alert that does not exist yet. Its dismiss is then empty and is skipped.
  for (const auto &alert : {closeAlertController(), resumeAlertController()})
    if (alert->dismiss) alert->dismiss();
}

std::string ZQPlayTimeAlertTool::warningMessage(int32_t seconds) const {
  std::string format = platform::Localizer::localizedString("长时间未操作，播放将暂停（%s）");
  std::string text;
  // Every "%" of the text stands for the seconds' number ("%s" leaves "30s").
  for (char c : format) {
    if (c == '%')
      text += std::to_string(seconds);
    else
      text += c;
  }
  return text;
}

std::shared_ptr<ZQPlayTimeAlert> ZQPlayTimeAlertTool::closeAlertController() {
  // Built once and kept, so the dismiss and messageChanged functions a screen sets stay on it
  // until they are replaced.
  if (!closeAlert_) {
    closeAlert_ = std::make_shared<ZQPlayTimeAlert>();
    closeAlert_->message = warningMessage(countSeconds);
    closeAlert_->actions.push_back(
        {platform::Localizer::localizedString("我知道了"), ZQPlayTimeAlert::Style::Cancel, [this] {
           // The timer is left running, so the count goes on from the fresh allowance without a
           // new start.
           resetTime();
           if (confirmBlock) confirmBlock();
         }});
  }
  return closeAlert_;
}

std::shared_ptr<ZQPlayTimeAlert> ZQPlayTimeAlertTool::resumeAlertController() {
  if (!resumeAlert_) {
    resumeAlert_ = std::make_shared<ZQPlayTimeAlert>();
    resumeAlert_->message = platform::Localizer::localizedString("长时间未操作，播放已暂停");
    resumeAlert_->actions.push_back(
        {platform::Localizer::localizedString("取消"), ZQPlayTimeAlert::Style::Cancel, [this] {
           // limitTime stays 0, so play remains paused after the cancel.
           invalidateTimer();
           if (cancelBlock) cancelBlock();
         }});
    resumeAlert_->actions.push_back(
        {platform::Localizer::localizedString("继续播放"), ZQPlayTimeAlert::Style::Default, [this] {
           // The block itself has to renew the allowance with resetTime, since startCountPlayTime
           // does nothing while limitTime is 0.
           if (resumeBlock) resumeBlock();
         }});
  }
  return resumeAlert_;
}

void ZQPlayTimeAlertTool::tick() {
  limitTime -= 1;
  // Equality makes the warning appear once per allowance: with 600 and 30 at the 570th tick. The
  // ticks after it only rewrite the message.
  if (limitTime == countSeconds && showAlert) showAlert(closeAlertController());
  if (limitTime > countSeconds) return;
  const auto warning = closeAlertController();
  warning->message = warningMessage(limitTime);
  if (warning->messageChanged) warning->messageChanged();
  if (limitTime <= 0) {
    // Set before closeBlock runs, so the screen already finds play paused when it is called.
    limitTime = 0;
    if (closeBlock) closeBlock(resumeAlertController());
    invalidateTimer();
  }
}

void ZQPlayTimeAlertTool::invalidateTimer() {
  if (countTimer_) countTimer_->invalidate();
  countTimer_.reset();
}
