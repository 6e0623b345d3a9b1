// The user-defined stream panel's checks, lists and write.
#include "app/live/screens/zq_live_stream_define_panel.h"

#include "app/live/screens/zq_live_screen_views.h"

#include <algorithm>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/live/screens/zq_stream_define_lists.h"
#include "app/live/screens/zq_stream_define_views.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_stream_define.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

using platform::Localizer;

namespace {

// A share that does not grant permission `place` keeps the tool from a
// shared device.
constexpr std::size_t kDefineSharePermissionStream = 5;

// A device that is not shared is refused nothing. A shared one passes only if it is a function
// share, its share record is present and that record grants `place`; a missing record counts as a
// refusal.
bool defineShareRefuses(const ZQDeviceInfoBean &device, std::size_t place) {
  if (!device.isShareDevice()) return false;
  if (!device.isFuncShareDevice()) return true;
  auto share = device.shareDeviceInfo();
  return !share || !share->shareInfoHasPermissType(place);
}

// The device's last error as the user reads it, for the capability read.
std::string defineReadErrorText(const ZQDeviceInfoBean &device) {
  // The code is read once, so the text chosen and the number printed belong to the same error.
  const int32_t code = device.lastErrorCode();
  std::string text;
  if (device.sdkKind() == ZQDeviceKind::SDK3) {
    text = app::ZQCodeManager::errorStringByCode(code, 1);
  } else if (code == 8) {
    // Outside SDK3, code 8 gets its own wording with the number appended, so the user reads the
    // text followed by "(8)".
    text = platform::stringWithFormat("%@(%i)", Localizer::localizedString("设备不支持"), code);
  } else {
    text = app::ZQCodeManager::errorStringByCode(code, 0);
  }
  // Both branches can yield the generic unknown-error text. It is found by its localized wording
  // and replaced with one that carries the code, so that the user has a number to report.
  if (text.find(Localizer::localizedString("未知错误")) != std::string::npos)
    text = platform::stringWithFormat("%@(%d)", Localizer::localizedString("操作失败，原因未知"),
                                      code);
  return text;
}

}  // namespace

// `markView` is a reference bound here to the views record's pointer, so `links.views` must
// already be set. Assigning to `markView` later changes what other readers of that record see.
ZQLiveStreamDefinePanel::ZQLiveStreamDefinePanel(std::unique_ptr<Host> host,
                                                 zq_live::ZQLiveScreenState &state,
                                                 const ZQLivePanelLinks &links)
    : markView(links.views->markView), host_(std::move(host)), state_(state), links_(links) {
  // The position in this list is the section number of the sheet: 0 is the stream type, 1 to 3 are
  // the lists a user can choose from.
  headTitleList = {Localizer::localizedString("码流类型"), Localizer::localizedString("分辨率"),
                   Localizer::localizedString("帧率"), Localizer::localizedString("码率")};
  resolutionList = {"352*288", "704*288", "720*576"};
  allFrameRateList = {"1", "3", "5", "6", "8", "10", "12", "15", "20", "25", "30", "50", "60"};
  frameRateList = allFrameRateList;
  allBitRateList = {"128K", "160K", "192K", "224K",  "256K",  "320K",  "384K",  "448K", "512K",
                    "640K", "768K", "896K", "1024K", "1280K", "1536K", "1792K", "2048K"};
  bitRateList = allBitRateList;
  // The map keeps the addresses of these members. Assigning new contents to a list is fine, but
  // the lists must stay members of this object, or the table would read through dangling pointers.
  streamDefineDic = {{headTitleList[1], &resolutionList},
                     {headTitleList[2], &frameRateList},
                     {headTitleList[3], &bitRateList}};
}

ZQLiveStreamDefinePanel::~ZQLiveStreamDefinePanel() {
  // The token goes first: callbacks still queued on the main thread hold weak references to it and
  // drop out once it has expired.
  life_.reset();
  // The sheet's table may outlive the panel by a moment as the screen's
  // children go; it asks nothing of a panel that is gone.
  if (defineTableView) {
    defineTableView->setDataSource(nullptr);
    defineTableView->setDelegate(nullptr);
  }
}

// Runs the checks from cheapest to dearest: a device must be found, its type must allow the stream
// and a share must permit it. Only then does the blocking read start. Each early return takes the
// loading indicator down again.
void ZQLiveStreamDefinePanel::onstreamButton4Click() {
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  host_->dismissPresented();
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "um_jqview_live_customStream");
  QMTKProgressHUD::showLoading();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto cell = liveModel ? liveModel->selectLiveCell() : nullptr;
  const auto channel = cell ? cell->channelInfo : nullptr;
  const auto device =
      channel ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId())
              : nullptr;
  if (!device) {
    QMTKProgressHUD::dismiss();
    return;
  }
  if (device->DVRType() == 2) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText("设备不支持");
    return;
  }
  if (defineShareRefuses(*device, kDefineSharePermissionStream)) {
    QMTKProgressHUD::dismiss();
    QMTKToast::showWithText("用户无权限");
    return;
  }
  // The read blocks the main thread (at most the client's 10 s): the
  // indicator is drawn first.
  zqLetMainLoopDraw();
  // One object serves the read here and the write in `okAction`. One that is already set is kept.
  if (!streamDefine_) streamDefine_ = std::make_shared<ZQLiveStreamDefine>();
  std::vector<std::string> read;
  streamDefine_->getAllstreamInfoWithDevice(device, channel, read);
  // The member is assigned in place, so the pointer to it in `streamDefineDic` stays valid. These
  // are still the texts as read; `updateResolutionListHead` turns them into labels below.
  resolutionList = std::move(read);
  QMTKProgressHUD::dismiss();
  // The read's success is judged by the channel's three capability flags, and all of them must
  // hold before the sheet opens.
  if (channel->isNvrStreamCapSupport() && channel->isIpcStreamCapSupport() &&
      channel->isThirdStreamSupport()) {
    // The order matters: the size must be copied in before the rates are narrowed by it, and the
    // resolutions must be labelled before the current one is looked up among them.
    getUserDefineDataFromModel();
    refreshUserDefineFrameRate();
    updateResolutionListHead(false, nullptr);
    if (updateUserDefineStreamData()) {
      links_.grid->showView(links_.views->streamView, false, false);
      userDefineStreamView();
    } else {
      QMTKToast::showWithText("无效参数");
    }
  } else if (!channel->isIpcStreamCapSupport()) {
    // When several capabilities are missing, the IPC one is reported first, then the NVR one, and
    // the third stream only when both others are present.
    QMTKToast::showWithText("获取配置失败，请升级IPC版本");
  } else if (!channel->isNvrStreamCapSupport()) {
    QMTKToast::showWithText(defineReadErrorText(*device));
  } else {
    QMTKToast::showWithText("请确认设备侧已开启多路码流");
  }
}

void ZQLiveStreamDefinePanel::getUserDefineDataFromModel() {
  if (!streamDefine_) return;
  userDefinedWidth = streamDefine_->userDefinedWidth;
  userDefinedHeight = streamDefine_->userDefinedHeight;
  userDefinedFrameRate = streamDefine_->userDefinedFrameRate;
  userDefinedBitRate = streamDefine_->userDefinedBitRate;
}

void ZQLiveStreamDefinePanel::setUserDefineDataFromModel() {
  if (!streamDefine_) return;
  streamDefine_->userDefinedWidth = userDefinedWidth;
  streamDefine_->userDefinedHeight = userDefinedHeight;
  streamDefine_->userDefinedFrameRate = userDefinedFrameRate;
  streamDefine_->userDefinedBitRate = userDefinedBitRate;
}

// Rebuilds both rate lists from the full ones each time, so going back to a smaller resolution can
// bring back rates that a larger one had removed. The chosen rates themselves are left alone;
// `okAction` lowers them if need be.
void ZQLiveStreamDefinePanel::refreshUserDefineFrameRate() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  const auto cell = liveModel ? liveModel->selectLiveCell() : nullptr;
  const auto channel = cell ? cell->channelInfo : nullptr;
  const auto device =
      channel ? ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId())
              : nullptr;
  if (!device || !streamDefine_) return;
  // Stays empty for SDK3 devices, whose frame rates are then limited by the maximum alone.
  std::function<bool(int64_t)> fits;
  if (device->sdkKind() != ZQDeviceKind::SDK3) {
    // What the main and sub streams leave of the encoder, in 16 x 16
    // blocks a second.
    const int64_t remain = channel->remainStreamCap();
    const int64_t w = userDefinedWidth, h = userDefinedHeight;
    // Counted in such blocks, 704 x 576 is 44 x 36 = 1584 a picture, so 25 pictures a second need
    // 39600. With 30000 left that rate does not fit, while 15 (23760) does.
    fits = [remain, w, h](int64_t rate) {
      return remain >= ZQLiveStreamDefine::calculatorEncodeAbilityWithWidth(w, h, rate);
    };
  }
  frameRateList =
      zqStreamRatesUpTo(allFrameRateList, streamDefine_->userDefinedMaxFrameRate, "1", fits);
  // The bit rate is bounded only by its maximum; the encoder's remaining capacity plays no part in
  // it.
  bitRateList = zqStreamRatesUpTo(allBitRateList, streamDefine_->userDefinedMaxBitRate, "128K");
}

std::string ZQLiveStreamDefinePanel::updateResolutionListHead(bool flag,
                                                              const std::string *selectResolution) {
  // A given text wins over `flag`. It sets the width and height only, so the caller must narrow
  // the rates again afterwards.
  if (selectResolution) {
    const ZQStreamResolution r = zqStreamResolution(*selectResolution);
    userDefinedWidth = r.width;
    userDefinedHeight = r.height;
    return r.label;
  }
  if (flag) {
    const std::string current = platform::stringWithFormat(
        "%ld*%ld", static_cast<long>(userDefinedWidth), static_cast<long>(userDefinedHeight));
    // The size goes through the same labelling as the offered entries, so the comparison holds
    // only once the list has been relabelled by the last branch.
    const std::string label = zqStreamResolution(current).label;
    for (const std::string &offered : resolutionList)
      if (offered == label) return label;
    return "";
  }
  for (std::string &offered : resolutionList) offered = zqStreamResolution(offered).label;
  return "";
}

// Checks that the current settings are all on offer, by comparing texts: a bit rate of 1024 must
// appear as "1024K" and a frame rate of 25 as "25". On failure `headDisplayList` keeps its former
// content.
bool ZQLiveStreamDefinePanel::updateUserDefineStreamData() {
  const std::string resolution = updateResolutionListHead(true, nullptr);
  const std::string frameRate = std::to_string(userDefinedFrameRate);
  const std::string bitRate = std::to_string(userDefinedBitRate) + "K";
  auto has = [](const std::vector<std::string> &list, const std::string &text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  };
  if (resolution.empty() || !has(frameRateList, frameRate) || !has(bitRateList, bitRate))
    return false;
  // The order follows sections 1 to 3, as the sheet reads entry `section - 1` for its headers and
  // check marks.
  headDisplayList = {resolution, frameRate, bitRate};
  return true;
}

void ZQLiveStreamDefinePanel::okAction() {
  // The cover comes down before any check, so a failure below is told on the bare screen. Deletion
  // is deferred, and the pointers are cleared at once so that nothing uses the dying views.
  if (markView) {
    markView->hide();
    markView->deleteLater();
    markView = nullptr;
    defineTableView = nullptr;  // they go with the cover
    selectSheetView = nullptr;
  }
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  const auto cell = model ? model->selectLiveCell() : nullptr;
  if (!cell) {
    QMTKToast::showWithText("请选择通道");
    return;
  }
  const auto channel = cell->channelInfo;
  if (!channel) {
    QMTKToast::showWithText("暂无视频信息");
    return;
  }
  const auto device =
      ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
  if (!device || !streamDefine_) {
    QMTKToast::showWithText("未知错误");
    return;
  }
  // A rate the narrowed lists no longer offer (a smaller resolution was
  // chosen after it) would be refused by the device: the largest offered
  // is written instead.
  auto lowered = [](int64_t value, const std::vector<std::string> &offered) {
    // With 15 as the largest offered, a value of 25 becomes 15. A value of 7 that is not in the
    // list stays 7, as it is not above the largest, and an empty list leaves the value unchanged.
    int64_t best = 0;
    for (const std::string &text : offered) {
      const int64_t rate = zqStreamRateNumber(text);
      if (rate == value) return value;
      best = std::max(best, rate);
    }
    return best > 0 && value > best ? best : value;
  };
  userDefinedFrameRate = lowered(userDefinedFrameRate, frameRateList);
  userDefinedBitRate = lowered(userDefinedBitRate, bitRateList);
  // The lowered values must reach the shared object before the work is queued, because the write
  // is made from that object.
  setUserDefineDataFromModel();
  QMTKProgressHUD::showLoading();
  // The panel may be destroyed during the write. The weak token tells, while the shared pointers
  // to the stream object, the device and the channel keep those alive until the write is over.
  const std::weak_ptr<int> life = life_;
  const std::shared_ptr<ZQLiveStreamDefine> define = streamDefine_;
  const bool sdk3Codes = device->DVRType() == 2 || device->sdkKind() == ZQDeviceKind::SDK3;
  platform::DispatchQueue::global()->async([this, life, define, device, channel, sdk3Codes] {
    const bool written = define->setAllstreamInfoWithDevice(device, channel);
    // Toasts, the indicator and the panel's members belong to the main thread, so the answer is
    // handled there. `this` is not touched before the token is checked.
    platform::mainQueue()->async([this, life, written, device, sdk3Codes] {
      if (written)
        QMTKToast::showWithText("成功");
      else
        QMTKToast::showWithText(
            app::ZQCodeManager::errorStringByCode(device->lastErrorCode(), sdk3Codes ? 1 : 0));
      // Comes before the check of the token, so the indicator disappears even if the panel has
      // gone meanwhile.
      QMTKProgressHUD::dismiss();
      if (life.expired()) return;
      const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
      if (!liveModel) return;
      // The selection is read afresh, since the user may have moved to another pane during the
      // write. Playback restarts only if the pane now selected plays stream type 3.
      const auto selected = liveModel->selectLiveCell();
      if (selected && selected->channelInfo &&
          selected->channelInfo->previewInfoBean()->liveStreamTypePlaying() == 3)
        liveModel->restartLiveWithSuccess([this, life] {
          if (!life.expired()) state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
        });
    });
  });
}
