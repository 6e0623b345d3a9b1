/*
 * Computes the wait between code requests, words the refusal and drives a countdown that hands a
 * face to its callback on each tick.
 */
#include "app/account/zq_code_wait.h"

#include "platform/foundation/localizer.h"
#include "platform/foundation/timer.h"

int64_t zqCodeWait(std::optional<int64_t> lastRequest, int64_t now) {
  return lastRequest ? *lastRequest + 59 - now : -1;
}

std::string zqCodeSecondsText(int64_t n) { return std::to_string(n) + "s"; }

std::string zqCodeRetryText(int64_t wait) {
  std::string text = platform::Localizer::localizedString("验证码已发送，请%秒后重试");
  const std::string seconds = zqCodeSecondsText(wait + 1);
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
    text.replace(at, 1, seconds), at += seconds.size();
  return text;
}

ZQCodeCountdown::ZQCodeCountdown(Show show) : show_(std::move(show)) {}

ZQCodeCountdown::~ZQCodeCountdown() {
  // The timer's callback holds a bare `this`, so it must stop before the object goes.
  if (timer_) timer_->invalidate();
}

void ZQCodeCountdown::start() {
  if (timer_) timer_->invalidate();
  tick();
  timer_ = platform::Timer::scheduled(1.0, true, [this](platform::Timer &) { tick(); });
}

void ZQCodeCountdown::tick() {
  Face face;
  // timeNumber is one less than the seconds shown: 59 reads "60s", 0 reads "1s" and leaves -1, and
  // the next tick shows the button.
  if (timeNumber >= 0) {
    face.buttonShown = false;
    face.label = zqCodeSecondsText(timeNumber + 1);
    --timeNumber;
  }
  if (show_) show_(face);
}
