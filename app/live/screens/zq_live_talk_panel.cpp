// Voice intercom from the live screen: the talk button's channel talk, the
// chooser's device talk, the one-talk-at-a-time rules with their question,
// and the open, close and switch operations. Decisions are made on the
// main queue; the manager's blocking start and close run on the global
// queue, and every change of views comes back to the main queue.
#include "app/live/screens/zq_live_talk_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QPointer>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_call_deadline.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/zq_live_talk_manager.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/live/zq_live_model.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

// The talk button's selected state, as the tool-bar state shows it.
void talkButtonSelect(QPushButton *button, bool selected) {
  if (!button) return;
  // Qt ignores setChecked on a button that is not checkable, so this comes first. setChecked does
  // not emit clicked, so showing a state here never starts another talk request.
  button->setCheckable(true);
  button->setChecked(selected);
}

// The share record's permission of talk.
constexpr std::size_t kTalkSharePermission = 2;

void talkToast(const char *key) { QMTKToast::showWithText(localizedText(key).toStdString()); }

// Both conditions must hold: the device is shared by function, and its share record lists the talk
// permission. A missing record counts as no permission.
bool talkShareGrants(const ZQDeviceInfoBean &device) {
  if (!device.isFuncShareDevice()) return false;
  const auto share = device.shareDeviceInfo();
  return share && share->shareInfoHasPermissType(kTalkSharePermission);
}

// `work` runs off the main thread, so it must not touch views or panel state; results go back
// through talkOnMain.
void talkOnWorker(std::function<void()> work) {
  platform::DispatchQueue::global()->async(std::move(work));
}

// Back from the worker: only while the screen is still there.
void talkOnMain(const std::weak_ptr<int> &life, std::function<void()> work) {
  // The test for the panel is made inside the main-queue block, not when it is posted, since the
  // screen can close between the two.
  platform::mainQueue()->async([life, work = std::move(work)] {
    if (life.lock()) work();
  });
}

}  // namespace

ZQLiveTalkPanel::ZQLiveTalkPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                 const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

// Once the members go, life_ goes with them, and blocks still waiting on the main queue find
// nothing to lock and do nothing.
ZQLiveTalkPanel::~ZQLiveTalkPanel() {
  // The chooser's table may outlive the panel by a moment as the screen's
  // children go; it asks nothing of a panel that is gone.
  for (platform::ui::TableView *table : {voiceIntercomTableView.data(), leavingTable_.data()}) {
    if (!table) continue;
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
  }
}

// ------------------------------------------------------------- requests

void ZQLiveTalkPanel::onIntercomButtonClickWithSelected(bool) {
  APP_LOG_INFO("onIntercomButtonClickWithSelected");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_voiceIntercomClick");
  // 0 marks a request from the talk button, 1 one from the chooser's rows.
  // hasAnotherDeviceInVoiceIntercom and the methods after it read this to choose their way, so it
  // has to be set before the request starts.
  isCollectionCellOrTableviewCell = 0;
  updateDeviceVoiceintercomInCollectionView();
}

// Handles a tap on the talk button: find the selected pane's device, check that it may talk, get
// the microphone, then open, close or ask, depending on the talk already running.
void ZQLiveTalkPanel::updateDeviceVoiceintercomInCollectionView() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const Cell cell = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  const Device device = cell && cell->channelInfo
                            ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(
                                  cell->channelInfo->deviceId())
                            : nullptr;
  QPushButton *button = links_.views->voiceIntercomButton;
  // A talk left running on a pane that has since emptied is closed.
  if (cell && cell->cellStatus.load() == 0 && button && button->isChecked()) {
    closeCollectionCellVoiceIntercomState([] {});
    return;
  }
  if (!isCollectionViewSupportVoiceIntercom(device)) return;
  // The device and pane are captured as they were at the tap. The running talk is looked up only
  // once the microphone is granted, as it may have begun or ended while the person was answering.
  requestTalkMicrophone_([this, device, cell] {
    // 0 means no talk, so one is opened. 3 means the selected pane itself is talking, so the tap
    // ends it. 2 and 5 mean a talk elsewhere, which has to be closed first. 6 is given only for
    // requests from the chooser.
    switch (const int code = hasAnotherDeviceInVoiceIntercom()) {
      case 0: checkSoundAlertViewShowOrNoWithDeviceInfo(device, cell); break;
      case 3: closeDeviceVoiceintercomInCollectionViewWithDeviceInfo(device, cell); break;
      case 2:
      case 5: checkVoiceintercomAlertViewShowOrNoWithDeviceInfo(device, cell, code); break;
      default: break;
    }
  });
}

// Tells the person why a talk is refused, except for an empty pane, which returns without a
// message of its own. The order matters: a demo device is turned away before its sharing or kind
// is looked at.
bool ZQLiveTalkPanel::isCollectionViewSupportVoiceIntercom(const Device &device) {
  if (links_.selection->checkSelectCellEmpty()) return false;
  if (!device || device->isDemoDevice()) {
    talkToast("用户无权限");
    return false;
  }
  // For a shared device the permission alone decides and the kind is not looked at. A shared
  // device of kind 5 with the permission passes, while an unshared one of kind 5 is refused as
  // unsupported.
  if (device->isShareDevice()) {
    if (talkShareGrants(*device)) return true;
    talkToast("用户无权限");
    return false;
  }
  const int32_t kind = device->DVRType();
  if (kind == 0 || kind == 1 || kind == 2) return true;
  talkToast("设备不支持");
  return false;
}

// A desktop grants the microphone whenever it has one: a refusal means
// there is none, said as such, with no settings page to send anyone to. The
// answer may come on any thread.
void ZQLiveTalkPanel::requestTalkMicrophone_(std::function<void()> granted) {
  const std::weak_ptr<int> life = life_;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypeMicrophone, host_->presenter(), false,
      [life, granted = std::move(granted)](bool ok) {
        // The whole answer moves to the main queue, because the toast and `granted` work on views.
        // The panel also goes away on that thread, so it cannot vanish between the test and the
        // call.
        platform::mainQueue()->async([life, granted, ok] {
          if (!life.lock()) return;
          if (ok)
            granted();
          else
            talkToast("未检测到麦克风，无法语音对讲");
        });
      });
}

// Sorts the running talk against the request. With a channel talk on pane A, the button gives 3
// while A is selected and 2 while B is; a chooser row gives 2 in both cases. With a device talk,
// the button gives 5, and a row gives 6 for the talking device or 5 for another.
int ZQLiveTalkPanel::hasAnotherDeviceInVoiceIntercom() {
  auto &talk = zqLiveTalkManager();
  if (!talk.hasOpenVoiceIntercome()) return 0;
  const bool fromButton = isCollectionCellOrTableviewCell == 0;
  if (talk.isChannel()) {
    if (!fromButton) return 2;
    const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
    const Cell selected = liveModel ? liveModel->getSelectLiveCell() : nullptr;
    const auto talking = talk.intercomingChannelInfo();
    // If either side is missing, the talk counts as another pane's and the answer is 2.
    const bool same =
        selected && selected->channelInfo && talking && talking->isSame(*selected->channelInfo);
    return same ? 3 : 2;
  }
  if (fromButton) return 5;
  const Device talking = talk.intercomingDeviceInfo();
  // The size is cast to a signed type so that an index of -1 compares as negative. An index
  // outside the list leaves the row null, which leads to 5.
  const bool inList = voiceTableviewIndex >= 0 &&
                      voiceTableviewIndex < static_cast<int64_t>(voiceIntercomDevList.size());
  const Device row =
      inList ? voiceIntercomDevList[static_cast<size_t>(voiceTableviewIndex)] : nullptr;
  return talking && row && talking->deviceId() == row->deviceId() ? 6 : 5;
}

// Talk and sound exclude each other: every pane's sound goes off first.
void ZQLiveTalkPanel::checkSoundAlertViewShowOrNoWithDeviceInfo(const Device &device,
                                                                const Cell &cell) {
  if (const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel()) {
    // Goes through all the model's panes, not just the selected one, and leaves silent ones
    // untouched. The flag is cleared before the icon update, which is given only the pane to draw
    // from.
    for (const Cell &pane : liveModel->getAllStuffCell()) {
      if (!pane->isPlayAudio.load()) continue;
      pane->isPlayAudio = false;
      links_.grid->updateVoiceIntercomIconWithCellBean(pane);
      liveModel->stopAudio();
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    }
  }
  if (isCollectionCellOrTableviewCell == 1)
    openDeviceVoiceintercomInTableViewWithDeviceInfo(device);
  else
    openDeviceVoiceintercomInCollectionViewWithDeviceInfo(device, cell);
}

// `place` is the code from hasAnotherDeviceInVoiceIntercom, 2 for a channel talk and 5 for a
// device talk. With the request's origin it picks one of four switches: for example, a chooser row
// with place 2 closes the pane's talk and opens the row's device. Another code does nothing.
void ZQLiveTalkPanel::checkVoiceintercomAlertViewShowOrNoWithDeviceInfo(const Device &device,
                                                                        const Cell &cell,
                                                                        int place) {
  const auto switchTalk = [this, device, cell, place] {
    const bool fromButton = isCollectionCellOrTableviewCell == 0;
    if (fromButton && place == 2)
      closeCollectionViewDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(device, cell);
    else if (fromButton && place == 5)
      closeDeviceListAndNOOpenCollectionViewDeviceVoiceintercomWithDeviceInfo(device, cell);
    else if (!fromButton && place == 2)
      closeCollectionViewAndOpenDeviceListDeviceVoiceintercomWithDeviceInfo(device);
    else if (!fromButton && place == 5)
      closeDeviceListDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(device);
  };
  // A stored flag lets the switch go ahead without the question.
  if (ZQPublicUtil::storage().readVoiceIntercomToVoiceIntercomFlag()) {
    switchTalk();
  } else {
    ZQCustomAlertView *question = ZQCustomAlertView::question();
    question->alertFlag = 0;
    if (QWidget *window = zqkit::keyWindow()) question->setParent(window);
    voiceIntercomAlertView = question;
    // The question may be answered after the screen has closed, so the answer tests for the panel
    // before switching.
    const std::weak_ptr<int> life = life_;
    question->showAlertViewWithContentStr(
        localizedText("只支持一路语音对讲。关闭正在进行的语音对讲？"), [life, switchTalk] {
          if (life.lock()) switchTalk();
        });
    question->showQuestion();
  }
  // This runs without waiting for the answer or for the worker, so it redraws the talk state as it
  // is now. The switches notify again when their own work is done.
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  reloadVoiceIntercomTable_();
}

// ------------------------------------------------- open, close and switch

void ZQLiveTalkPanel::showTalkOpenMessage_(const Device &device, bool opened) {
  if (opened)
    talkToast("开启语音对讲成功");
  else if (device && device->lastErrorCode() == zqfacade::kCallTimedOut)
    talkToast("网络连接超时");
  else
    talkToast("开启语音对讲失败");
}

// Shared by the switches when the old talk will not close. The new talk is not started then, and
// the old talk's marks stay because it is still running. `reloadChooser` is true where a chooser
// row is part of the switch.
void ZQLiveTalkPanel::failedTalkClose_(bool reloadChooser) {
  QMTKProgressHUD::dismiss();
  talkToast("关闭失败");
  state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
  if (reloadChooser) reloadVoiceIntercomTable_();
}

// The talking pane is the last pane with a talk mark, else the manager's.
void ZQLiveTalkPanel::clearTalkingPaneMark_() {
  // The manager's pane is only the fallback: a marked pane found in the loop replaces it, and the
  // loop runs on to the end, so a later mark wins over an earlier one.
  Cell talking = zqLiveTalkManager().selectLiveCell();
  if (const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel())
    for (const Cell &pane : liveModel->getAllStuffCell())
      if (pane->isMicro.load()) talking = pane;
  if (!talking) return;
  // Cleared before the update, which gets nothing but the pane and so has to find the new state on
  // it.
  talking->isMicro = false;
  links_.grid->updateVoiceIntercomIconWithCellBean(talking);
}

void ZQLiveTalkPanel::openDeviceVoiceintercomInCollectionViewWithDeviceInfo(const Device &device,
                                                                            const Cell &cell) {
  QMTKProgressHUD::showLoading();
  // The worker uses only the shared manager and its captured copies, so it can finish after the
  // panel has gone. `this` is used only inside talkOnMain, behind the life test. Holding `device`
  // and `cell` by value keeps both alive through the blocking start.
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device, cell] {
    // The device record holds the password: only its identifier is logged.
    const auto channel = cell ? cell->channelInfo : nullptr;
    APP_LOG_INFO("start startVoice:%s chlInfo:%d", device ? device->deviceId().c_str() : "",
                 channel ? channel->channelDetailInfo()->channelIndex() : -1);
    const bool opened = zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, cell);
    talkOnMain(life, [this, device, cell, opened] {
      QMTKProgressHUD::dismiss();
      // The pane's mark and the button both follow the result, so a failed start also clears a
      // button that the tap had left selected.
      if (cell) cell->isMicro = opened;
      talkButtonSelect(links_.views->voiceIntercomButton, opened);
      if (opened) links_.grid->updateVoiceIntercomIconWithCellBean(cell);
      showTalkOpenMessage_(device, opened);
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}

void ZQLiveTalkPanel::closeDeviceVoiceintercomInCollectionViewWithDeviceInfo(const Device &,
                                                                             const Cell &cell) {
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), cell] {
    const bool closed = zqLiveTalkManager().closeCurrentVoiceIntercom();
    talkOnMain(life, [this, cell, closed] {
      // A close that fails leaves the talk running, so the pane stays marked and the button stays
      // selected. The icon needs redrawing only when the close succeeded.
      if (cell) cell->isMicro = !closed;
      talkButtonSelect(links_.views->voiceIntercomButton, !closed);
      QMTKProgressHUD::dismiss();
      if (!closed) {
        talkToast("关闭失败");
        return;
      }
      links_.grid->updateVoiceIntercomIconWithCellBean(cell);
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}

void ZQLiveTalkPanel::openDeviceVoiceintercomInTableViewWithDeviceInfo(const Device &device) {
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device] {
    // No pane goes with a talk from the chooser, so no pane is marked; the result shows in the
    // reloaded table.
    const bool opened = zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, nullptr);
    talkOnMain(life, [this, device, opened] {
      QMTKProgressHUD::dismiss();
      showTalkOpenMessage_(device, opened);
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      reloadVoiceIntercomTable_();
    });
  });
}

// Unlike the pane's close, which reports only a failure, this one also confirms success.
void ZQLiveTalkPanel::closeDeviceVoiceintercomInTableViewWithDeviceInfo(const Device &) {
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_)] {
    const bool closed = zqLiveTalkManager().closeCurrentVoiceIntercom();
    talkOnMain(life, [this, closed] {
      QMTKProgressHUD::dismiss();
      talkToast(closed ? "关闭成功" : "关闭失败");
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      reloadVoiceIntercomTable_();
    });
  });
}

void ZQLiveTalkPanel::closeCollectionViewDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(
    const Device &device, const Cell &cell) {
  // The talk may have ended by itself while the question was showing. Nothing is done in that
  // case, and the new talk is not opened either.
  if (!zqLiveTalkManager().hasOpenVoiceIntercome()) return;
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device, cell] {
    // Only one talk can run, so the old one must be closed before the new start. On failure the
    // worker leaves here and the start is never reached.
    if (!zqLiveTalkManager().closeCurrentVoiceIntercom()) {
      talkOnMain(life, [this] { failedTalkClose_(false); });
      return;
    }
    // Posted before the start, so that it runs ahead of the block below on the main queue. In the
    // other order it could find the new pane's mark and wipe it.
    talkOnMain(life, [this] { clearTalkingPaneMark_(); });
    zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, cell);
    talkOnMain(life, [this, device, cell] {
      QMTKProgressHUD::dismiss();
      // Success is read from the device's last error here: 0 means opened, and no device counts as
      // a failure.
      const bool opened = device && device->lastErrorCode() == 0;
      if (opened && cell) {
        cell->isMicro = true;
        links_.grid->updateVoiceIntercomIconWithCellBean(cell);
      }
      showTalkOpenMessage_(device, opened);
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}

// Despite its name, it does open the pane's talk once the chooser's device talk is closed.
void ZQLiveTalkPanel::closeDeviceListAndNOOpenCollectionViewDeviceVoiceintercomWithDeviceInfo(
    const Device &device, const Cell &cell) {
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device, cell] {
    if (!zqLiveTalkManager().closeCurrentVoiceIntercom()) {
      talkOnMain(life, [this] { failedTalkClose_(true); });
      return;
    }
    // The chooser and the panels are refreshed between the two blocking calls, so the closed talk
    // does not go on showing as active while the new one starts.
    talkOnMain(life, [this] {
      reloadVoiceIntercomTable_();
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
    const bool opened = zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, cell);
    talkOnMain(life, [this, device, cell, opened] {
      if (cell) cell->isMicro = opened;
      links_.grid->updateVoiceIntercomIconWithCellBean(cell);
      QMTKProgressHUD::dismiss();
      if (opened) {
        // The button is selected only on success. A failure shows its message and adds no further
        // notice, as the closed talk was announced above.
        talkButtonSelect(links_.views->voiceIntercomButton, true);
        talkToast("开启语音对讲成功");
        state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      } else {
        showTalkOpenMessage_(device, false);
      }
    });
  });
}

// Goes from a pane's talk to a chooser row's. Both sides change: the old pane loses its mark as
// soon as its talk is closed, and the table is reloaded when the start has returned.
void ZQLiveTalkPanel::closeCollectionViewAndOpenDeviceListDeviceVoiceintercomWithDeviceInfo(
    const Device &device) {
  if (!zqLiveTalkManager().hasOpenVoiceIntercome()) return;
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device] {
    if (!zqLiveTalkManager().closeCurrentVoiceIntercom()) {
      talkOnMain(life, [this] { failedTalkClose_(true); });
      return;
    }
    // Only the old pane needs clearing, since the talk that follows belongs to no pane.
    talkOnMain(life, [this] { clearTalkingPaneMark_(); });
    const bool opened = zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, nullptr);
    talkOnMain(life, [this, device, opened] {
      QMTKProgressHUD::dismiss();
      showTalkOpenMessage_(device, opened);
      reloadVoiceIntercomTable_();
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}

// Both talks belong to the chooser, so there is no pane mark to clear. One reload at the end shows
// the old row closed and the new one in its final state.
void ZQLiveTalkPanel::closeDeviceListDeviceAndOpenAnotherDeviceVoiceintercomWithDeviceInfo(
    const Device &device) {
  QMTKProgressHUD::showLoading();
  talkOnWorker([this, life = std::weak_ptr<int>(life_), device] {
    if (!zqLiveTalkManager().closeCurrentVoiceIntercom()) {
      talkOnMain(life, [this] { failedTalkClose_(true); });
      return;
    }
    const bool opened = zqLiveTalkManager().startVoiceIntercomWithDeviceInfo(device, nullptr);
    talkOnMain(life, [this, device, opened] {
      QMTKProgressHUD::dismiss();
      showTalkOpenMessage_(device, opened);
      reloadVoiceIntercomTable_();
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
    });
  });
}
