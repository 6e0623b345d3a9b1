// The talk's closes the rest of the app asks for (a phone call, a network
// change, a device that dropped out, screens about to change a device or
// to play sound), the sound switch's way out of a talk, the panes' talk
// marks, and the screen's place as the shell's close-voice delegate.
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_talk_delegates.h"
#include "app/live/screens/zq_live_talk_manager.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/zq_live_model.h"
#include "app/shell/zq_app_delegate.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

// The talk button's selected state, as the tool-bar state shows it.
void talkCloseButtonSelect(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

void talkCloseOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

}  // namespace

// ------------------------------------------------------------ delegates

std::shared_ptr<ZQLiveTalkDelegates_> ZQLiveTalkDelegates_::of(ZQLiveViewController &screen) {
  if (!screen.talkDelegates_)
    screen.talkDelegates_ = std::make_shared<ZQLiveTalkDelegates_>(&screen, screen.life_);
  return screen.talkDelegates_;
}

void ZQLiveTalkDelegates_::onScreen_(std::function<void(ZQLiveViewController &)> work) {
  auto queue = platform::mainQueue();
  if (queue->isMainThread()) {
    if (life_.lock()) work(*screen_);
    return;
  }
  queue->async([screen = screen_, life = life_, work = std::move(work)] {
    if (life.lock()) work(*screen);
  });
}

void ZQLiveTalkDelegates_::closeCollectionCellVoiceIntercomState(std::function<void()> completion) {
  onScreen_([completion = std::move(completion)](ZQLiveViewController &s) {
    s.closeCollectionCellVoiceIntercomState(completion);
  });
}

// Reported on the SDK's thread: nothing is closed there, where the SDK
// still holds its own locks; the screen closes on the worker queue.
void ZQLiveTalkDelegates_::closeVoiceIntercomStateByDeviceInfo(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  onScreen_([device](ZQLiveViewController &s) { s.closeVoiceIntercomStateByDeviceInfo(device); });
}

void ZQLiveTalkDelegates_::selectButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) {
  onScreen_([indexPath](ZQLiveViewController &s) { s.selectButtonChangeWithIndexPath(indexPath); });
}

void ZQLiveViewController::setCloseVoiceDelegate() {
  ZQAppDelegate::sharedAppDelegate().setCellWithDelegate(ZQLiveTalkDelegates_::of(*this));
}

// ---------------------------------------------------------------- closes

void ZQLiveViewController::closeCollectionCellVoiceIntercomState(std::function<void()> completion) {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return;
  const bool channelTalk = talk.isChannel();
  if (channelTalk) QMTKProgressHUD::showLoading();
  platform::DispatchQueue::global()->async(
      [this, life = std::weak_ptr<int>(life_), channelTalk, completion] {
        zqLiveTalkManager().closeCurrentVoiceIntercom();
        talkCloseOnMain(life, [this, channelTalk, completion] {
          if (channelTalk) {
            const Cell cell = zqLiveTalkManager().selectLiveCell();
            if (cell) cell->isMicro = false;
            talkCloseButtonSelect(voiceIntercomButton, false);
            updateVoiceIntercomIconWithCellBean(cell);
            QMTKProgressHUD::dismiss();
          } else {
            reloadVoiceIntercomTable_();
          }
          updateBarStatus();
          if (completion) completion();
        });
      });
}

void ZQLiveViewController::closeVoiceIntercomStateByDeviceInfo(const Device &) {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return;
  const bool channelTalk = talk.isChannel();
  platform::DispatchQueue::global()->async([this, life = std::weak_ptr<int>(life_), channelTalk] {
    zqLiveTalkManager().closeCurrentVoiceIntercom();
    talkCloseOnMain(life, [this, channelTalk] {
      if (channelTalk) {
        const Cell cell = zqLiveTalkManager().selectLiveCell();
        if (cell) cell->isMicro = false;
        updateVoiceIntercomIconWithCellBean(cell);
        if (collectionView) collectionView->reloadData();
      } else {
        reloadVoiceIntercomTable_();
      }
      updateBarStatus();
    });
  });
}

bool ZQLiveViewController::hasDeviceInVoiceIntercom() {
  return zqLiveTalkManager().hasOpenVoiceIntercome();
}

void ZQLiveViewController::dismissConflict() {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return;
  const Cell noted = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  const bool channelTalk = talk.isChannel();
  platform::DispatchQueue::global()->async(
      [this, life = std::weak_ptr<int>(life_), noted, channelTalk] {
        const bool closed = zqLiveTalkManager().closeCurrentVoiceIntercom();
        talkCloseOnMain(life, [this, noted, channelTalk, closed] {
          if (!closed) {
            QMTKToast::showWithText(localizedText("关闭失败").toStdString());
            return;
          }
          if (channelTalk)
            clearTalkingPaneMark_();
          else
            reloadVoiceIntercomTable_();
          if (liveModel) liveModel->startAudio();
          if (noted) noted->isPlayAudio = true;
          QMTKToast::showWithText(localizedText("开始扬声器").toStdString());
          updateBarStatus();
        });
      });
}

// ------------------------------------------------------------ pane marks

void ZQLiveViewController::updateVoiceIntercomIconWithCellBean(const Cell &cell) {
  if (!cell) return;
  onMainQueue_([this, cell] {
    if (ZQLiveCollectionViewCell *view = getCellForInfoBean(cell)) view->updateRightMarkStatus();
  });
}

// The pane showing that very record, among those on screen.
ZQLiveCollectionViewCell *ZQLiveViewController::getCellForInfoBean(const Cell &cell) {
  if (!collectionView) return nullptr;
  for (ZQLiveCollectionViewCell *view : collectionView->visibleCells())
    if (view->liveCellBean() == cell) return view;
  return nullptr;
}
