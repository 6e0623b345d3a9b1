#include "app/playback/screens/zq_record_talk_to_sound.h"

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "platform/foundation/localizer.h"

namespace zq_record_talk {

namespace {

// The alert kind whose never-ask box stores the flag read below
// (readRecordVoiceIntercomToSoundFlag).
constexpr int kTalkToSoundAlert = 3;

}  // namespace

void soundOverTalk(bool talkOpen, QPointer<ZQCustomAlertView> &alert, std::weak_ptr<int> life,
                   const std::function<void()> &closeTalk, const std::function<void()> &sound) {
  if (talkOpen) {
    if (!ZQPublicUtil::storage().readRecordVoiceIntercomToSoundFlag()) {
      if (alert) alert->deleteLater();
      ZQCustomAlertView *question = ZQCustomAlertView::question();
      // The kind whose box stores the flag read above, so that "不再提示"
      // is kept.
      question->alertFlag = kTalkToSoundAlert;
      alert = question;
      question->showAlertViewWithContentStr(
          QString::fromStdString(
              platform::Localizer::localizedString("开启扬声器将关闭语音对讲，是否继续?")),
          [life = std::move(life), closeTalk, sound] {
            if (!life.lock()) return;
            closeTalk();
            sound();
          });
      question->showQuestion();
      return;
    }
    closeTalk();
  }
  sound();
}

}  // namespace zq_record_talk
