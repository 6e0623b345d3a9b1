// The talk's closes the rest of the app asks for (a phone call, a network
// change, a device that dropped out, screens about to change a device or
// to play sound), the sound switch's way out of a talk, the talk bar's
// close notice, and the panel's place as the shell's close-voice delegate.
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/screens/zq_live_talk_delegates.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_talk_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/zq_live_model.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

// The talk button's selected state, as the tool-bar state shows it.
void talkCloseButtonSelect(QPushButton *button, bool selected) {
  if (!button) return;
  // Qt ignores setChecked on a button that is not checkable, so this has to come first.
  button->setCheckable(true);
  button->setChecked(selected);
}

// Brings the end of a close back from the worker to the main queue. The token is tested when the
// work runs, not when it is queued, so a panel destroyed in between is not touched. This counts on
// the panel being destroyed on the main thread as well.
void talkCloseOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

}  // namespace

// ------------------------------------------------------------ delegates

std::shared_ptr<ZQLiveTalkDelegates_> ZQLiveTalkDelegates_::of(ZQLiveTalkPanel &panel) {
  // Made on first use and then kept, so the shell and all the chooser's rows share one delegate.
  // It is given the panel's life token along with the plain pointer.
  if (!panel.talkDelegates_)
    panel.talkDelegates_ = std::make_shared<ZQLiveTalkDelegates_>(&panel, panel.life_);
  return panel.talkDelegates_;
}

// Runs the work at once when already on the main thread, otherwise queues it there. A caller on
// the main thread thus sees its effects on return, while one on another thread must not count on
// them yet.
void ZQLiveTalkDelegates_::onPanel_(std::function<void(ZQLiveTalkPanel &)> work) {
  auto queue = platform::mainQueue();
  if (queue->isMainThread()) {
    if (life_.lock()) work(*panel_);
    return;
  }
  queue->async([panel = panel_, life = life_, work = std::move(work)] {
    if (life.lock()) work(*panel);
  });
}

void ZQLiveTalkDelegates_::closeCollectionCellVoiceIntercomState(std::function<void()> completion) {
  onPanel_([completion = std::move(completion)](ZQLiveTalkPanel &s) {
    s.closeCollectionCellVoiceIntercomState(completion);
  });
}

// Reported on the SDK's thread: nothing is closed there, where the SDK
// still holds its own locks; the panel closes on the worker queue.
void ZQLiveTalkDelegates_::closeVoiceIntercomStateByDeviceInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  // The lambda holds the device by shared pointer, which keeps it alive until the main queue gets
  // to it.
  onPanel_([device](ZQLiveTalkPanel &s) { s.closeVoiceIntercomStateByDeviceInfo(device); });
}

void ZQLiveTalkDelegates_::selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) {
  onPanel_([indexPath](ZQLiveTalkPanel &s) { s.selectButtonChangeWithIndexPath(indexPath); });
}

void ZQLiveTalkPanel::setCloseVoiceDelegate() {
  // The shell is given the delegate rather than the panel, so its calls pass through onPanel_ and
  // reach the panel on the main thread.
  ZQAppDelegate::sharedAppDelegate().setCellWithDelegate(ZQLiveTalkDelegates_::of(*this));
}

// ---------------------------------------------------------------- closes

void ZQLiveTalkPanel::closeCollectionCellVoiceIntercomState(std::function<void()> completion) {
  auto &talk = zqLiveTalkManager();
  // With no talk running this returns straight away and completion is not called.
  if (!talk.hasOpenVoiceIntercome()) return;
  // The kind of talk is read before the close is queued, so the answer on the main queue tidies up
  // after the talk that was running when the close was asked for.
  const bool channelTalk = talk.isChannel();
  // The loading sign is shown for a channel talk alone, and the channel branch below takes it
  // down.
  if (channelTalk) QMTKProgressHUD::showLoading();
  platform::DispatchQueue::global()->async(
      [this, life = std::weak_ptr<int>(life_), channelTalk, completion] {
        // The blocking close runs on the worker, which keeps the main queue free to draw the
        // loading sign.
        zqLiveTalkManager().closeCurrentVoiceIntercom();
        talkCloseOnMain(life, [this, channelTalk, completion] {
          if (channelTalk) {
            const Cell cell = zqLiveTalkManager().selectLiveCell();
            if (cell) cell->isMicro = false;
            talkCloseButtonSelect(links_.views->voiceIntercomButton, false);
            links_.grid->updateVoiceIntercomIconWithCellBean(cell);
            QMTKProgressHUD::dismiss();
          } else {
            reloadVoiceIntercomTable_();
          }
          // Told after the pane's mark or the rows are updated, so observers that refresh the
          // tools read the new state.
          state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
          // Called last and on the main queue, when marks, button and observers are up to date. An
          // empty completion is allowed.
          if (completion) completion();
        });
      });
}

// The device is not looked at: whichever talk is running gets closed. Unlike the close above, this
// one shows no loading sign and leaves the talk button alone, but it reloads the panes after a
// channel talk.
void ZQLiveTalkPanel::closeVoiceIntercomStateByDeviceInfo(const Device &) {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return;
  const bool channelTalk = talk.isChannel();
  platform::DispatchQueue::global()->async([this, life = std::weak_ptr<int>(life_), channelTalk] {
    zqLiveTalkManager().closeCurrentVoiceIntercom();
    talkCloseOnMain(life, [this, channelTalk] {
      if (channelTalk) {
        const Cell cell = zqLiveTalkManager().selectLiveCell();
        if (cell) cell->isMicro = false;
        links_.grid->updateVoiceIntercomIconWithCellBean(cell);
        links_.grid->reloadPanes();
      } else {
        reloadVoiceIntercomTable_();
      }
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}

bool ZQLiveTalkPanel::hasDeviceInVoiceIntercom() {
  return zqLiveTalkManager().hasOpenVoiceIntercome();
}

void ZQLiveTalkPanel::dismissConflict() {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return;
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  // The selected pane is noted when the request is made, so the sound mark goes to that pane even
  // if the selection changes while the worker closes the talk.
  const Cell noted = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  const bool channelTalk = talk.isChannel();
  platform::DispatchQueue::global()->async(
      [this, life = std::weak_ptr<int>(life_), noted, channelTalk] {
        const bool closed = zqLiveTalkManager().closeCurrentVoiceIntercom();
        talkCloseOnMain(life, [this, noted, channelTalk, closed] {
          // After a failed close the talk's marks stay as they were and the sound is not started;
          // the user just gets the message.
          if (!closed) {
            QMTKToast::showWithText(localizedText("关闭失败").toStdString());
            return;
          }
          if (channelTalk)
            clearTalkingPaneMark_();
          else
            reloadVoiceIntercomTable_();
          // The model is asked for again here, since the screen's model may have changed or gone
          // during the close. Sound starts after the talk is closed, not alongside it.
          if (const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel())
            model->startAudio();
          if (noted) noted->isPlayAudio = true;
          QMTKToast::showWithText(localizedText("开始扬声器").toStdString());
          state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
        });
      });
}

// The talk bar's hang-up posts the close notice.
void ZQLiveTalkPanel::closeVoiceIntercomHandle(const platform::Notification &) {
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life] {
    zq_live::ZQVoiceIntercomManager &talk = zqLiveTalkManager();
    // The manager's answer travels to the main queue with the work: a pane's mark is cleared just
    // for a close that succeeded, while the state change is told either way.
    const bool closed = talk.closeCurrentVoiceIntercom();
    talkCloseOnMain(life, [this, closed] {
      zq_live::ZQVoiceIntercomManager &talk = zqLiveTalkManager();
      // A talk still running keeps its pane's mark.
      if (closed && talk.isChannel()) {
        if (const Cell cell = talk.selectLiveCell()) {
          cell->isMicro = false;
          links_.grid->updateVoiceIntercomIconWithCellBean(cell);
        }
      }
      // A device talk's list of devices comes with the talk panel.
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}
