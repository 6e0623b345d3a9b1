// Sound over an open two-way talk, on both recordings screens: the talk is
// closed first, after a question unless the owner ticked "不再提示" on it
// before.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

class ZQCustomAlertView;

namespace zq_record_talk {

// With no open talk `sound` runs at once. Otherwise the question (kept in
// `alert`, replacing an earlier one) runs `closeTalk` then `sound` on yes,
// while `life` lasts; with the question turned off both run at once.
void soundOverTalk(bool talkOpen, QPointer<ZQCustomAlertView> &alert, std::weak_ptr<int> life,
                   const std::function<void()> &closeTalk, const std::function<void()> &sound);

}  // namespace zq_record_talk
