// The 48 Hz tick that draws the panes' latest pictures and keeps their
// covers and labels current, the frame health and the bit rate, and what
// the program reads back of the drawing.
#include "app/live/screens/zq_live_pane_render_panel.h"

#include "app/live/screens/zq_live_screen_views.h"

#include <QPointer>
#include <cmath>

#include "app/codes/zq_code_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/files/zq_hard_decode_util.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/zq_yuv_flat_gl.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_remind_panel.h"
#include "app/live/screens/zq_live_view_controller_play_support.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_plain_basic.h"
#include "app/kit/screens/zq_plain_basic_question.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/live/zq_live_screen_play.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/application.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"

namespace {

using zq_live::ZQLivePaneCover;
using zq_live_play::isCdnDemo;
using zq_live_play::isSelected;
using zq_live_play::localized;
using zq_live_play::onMain;
using zq_live_play::qtext;

// A stream start whose password the device refused (a refused login's
// code; the SDK's refused device request is turned into it).
constexpr int32_t kPasswordRefusedCode = 11201;

// What a pane's plane buffers hold: the CPU view may scale a picture
// straight from them, while the pane's lock is held, rather than copy it.
constexpr ZQPanePlaneRoom kPanePlaneRoom{ZQPanePicture::kPlaneYBytes, ZQPanePicture::kPlaneUVBytes,
                                         ZQPanePicture::kPlaneUVBytes};

int64_t renderNowSeconds() {
  return static_cast<int64_t>(std::floor(platform::Clock::current()->wallNow()));
}

// The selected pane's view as the fisheye panel sees it.
class RenderFishEyePane : public zq_live::ZQFishEyePane {
 public:
  QPointer<ZQLiveCollectionViewCell> view;
  ZQPanePicture *liveCellBean() override {
    return view && view->liveCellBean() ? view->liveCellBean().get() : nullptr;
  }
  void resumeZoom() override {
    if (view) view->resumeZoom();
  }
};

}  // namespace

ZQLivePaneRenderPanel::ZQLivePaneRenderPanel(std::unique_ptr<Host> host,
                                             zq_live::ZQLiveScreenState &state,
                                             const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

ZQLivePaneRenderPanel::~ZQLivePaneRenderPanel() = default;

zq_live::ZQLiveModel *ZQLivePaneRenderPanel::model_() const { return host_->liveModel().get(); }

ZQLivePaneGrid *ZQLivePaneRenderPanel::grid_() const { return links_.views->collectionView; }

void ZQLivePaneRenderPanel::pageStarted() {
  if (playStartedAt_ < 0) playStartedAt_ = platform::Clock::current()->uptime();
}

// ----------------------------------------------------------- the render tick

void ZQLivePaneRenderPanel::updatePlayer() {
  // A tick that ends early keeps the cadence, as it always did.
  lastTick_ = {0, true};
  if (!links_.page->pageIsPlaying() || !model_() || !grid_()) return;
  const int64_t page = model_()->getCurrentPageNum();
  const zq_live::ZQLiveModel::Cells panes = model_()->getCachePageCellList();
  if (panes.size() != state_.paneCount()) {
    APP_LOG_INFO("Page Cache Not Refreshed");
    return;
  }
  const Cell selected = model_()->getSelectLiveCell();
  const int network = QMTKNetworkUtil::currentNetworkStatus();
  const int64_t now = renderNowSeconds();
  int64_t channelPanes = 0, errorPanes = 0, busyPanes = 0;
  // Whether a pane needs the tick whether or not a picture comes: its
  // covers count ticks or move, or its pictures come another way.
  bool needsCadence = state_.fishEye();

  for (size_t i = 0; i < panes.size(); ++i) {
    const Cell &pane = panes[i];
    const Channel channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
    const auto preview = channel ? channel->previewInfoBean() : nullptr;
    int32_t ticks = 0;
    if (preview) {
      ticks = preview->loadingTimeOutCnt();
      preview->setLoadingTimeOutCnt(ticks + 1);
    }
    ZQLiveCollectionViewCell *view =
        grid_()->cellForItem(static_cast<int64_t>(i) + page * state_.paneCount());
    if (!view || !pane) {
      APP_LOG_INFO("Play Live=> CellView Not Found");
      return;
    }
    view->setOffLineLabelSize(state_.paneCount());

    // The status covers.
    const bool errorCoverWas = !view->coverView3->isHidden();
    const QString errorTextWas = view->errorLabel->text();
    const Device device = channel ? pane->deviceInfo() : nullptr;
    zq_live::ZQLivePaneCoverInput in;
    in.hasChannel = channel != nullptr;
    in.longTimeNoTouch = pane->isLongTimeNoTouch.load();
    in.reconnecting =
        zq_live::ZQLiveModel::isReconnecting(pane) || pane->restartAwaitsPicture.load();
    in.deviceLoggedIn = device && device->isDeviceSDKLoggedIn();
    in.cdnDemo = isCdnDemo(device);
    in.ticks = ticks;
    in.lastErrorCode = preview ? preview->lastErrorCode() : 0;
    const ZQLivePaneCover cover = zq_live::zqLivePaneCover(in);
    if (channel && (ticks < zq_live::kLiveCoverTicks || cover != ZQLivePaneCover::Loading ||
                    pane->dwDataType.load() == 2))
      needsCadence = true;
    bool refused = false;  // the device's account refused its login
    if (cover == ZQLivePaneCover::Loading) {
      if (view->coverView3->isHidden()) {
        if (preview) {
          preview->setLiveCurrentPercentage(
              zq_live::zqLivePercentageStep(preview->liveCurrentPercentage()));
          view->percentageLable->setText(qtext(updateLiveCellLivingPercentageWithLiveCell(pane)));
        }
      } else {
        view->coverView3->hide();
        view->errorLabel->clear();
      }
    } else {
      std::string text;
      if (cover == ZQLivePaneCover::Paused)
        text = localized("长时间未操作，播放已暂停");
      else if (cover == ZQLivePaneCover::Reconnecting)
        text = localized("重新连接中");
      else if (cover == ZQLivePaneCover::Offline) {
        // A device whose account refused its password, or is locked, is
        // not logged in for that reason: the pane says it, not "offline".
        if (device) text = ZQDeviceInfoManager::sharedInstance().loginRefusalTextOf(device);
        refused = !text.empty();
        if (text.empty())
          text = app::ZQCodeManager::errorStringByCode(zq_live::kLiveOfflineCode, 1);
      } else if (in.lastErrorCode == kPasswordRefusedCode) {
        // What the person can do, as the device list and a refused login say.
        text = localized("密码错误，请编辑设备修改密码");
      } else {
        text = app::ZQCodeManager::errorStringByCode(
            in.lastErrorCode,
            device ? zq_live::zqLiveErrorCodeType(device->sdkKind(), device->DVRType()) : 0);
      }
      view->coverView3->show();
      view->errorLabel->setText(qtext(text));
      // A Basic-only stream server: trying again meets the same refusal;
      // the button leads to the owner's question instead.
      const bool asks = cover != ZQLivePaneCover::Offline &&
                        zq_live::zqLivePaneAsksPlainBasic(in.lastErrorCode, device);
      const QString action = asks ? zqSendPlainBasicAction() : qtext(localized("重试"));
      view->setRefreshAction(action);
      pane->isPlaying.store(false);
      ++errorPanes;
      // A pane that says why it does not play has no bit rate: the last
      // one would read as a stream still coming.
      zq_live::ZQPaneTitleParts title = view->infoLabel->titleParts();
      if (!title.rate.empty()) {
        title.rate.clear();
        view->infoLabel->setTitle(title);
      }
    }

    // The offline label, from the channel's stored record (none stored:
    // not online): an offline channel shows it rather than a message.
    bool offline = true;
    if (channel) {
      const int32_t index = channel->channelDetailInfo()->channelIndex();
      const Channel live =
          ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(channel->deviceId(), index);
      // No network read is the internet's: a device added by its address
      // (a recorder's LAN without a gateway) is as its own login says.
      const int reach = device ? static_cast<int>(device->reachabilityFor(network)) : network;
      // A device that refused its password (changed on the device) is
      // there, not away: the pane keeps saying why it does not play.
      offline =
          !refused && (!live || (!live->isOnline(reach) && !live->channelDetailInfo()->isDemo()));
      view->deviceOffLineLabel->setVisible(offline);
    } else {
      view->deviceOffLineLabel->hide();
    }
    if (offline) view->errorLabel->clear();
    // An offline pane says so alone: a spinner and "连接中0%" under "离线"
    // read as two states at once.
    // They come back as they were once it is online.
    const bool offlineShown = channel && offline;
    const bool loadingMarksHidden = view->offlineHidLoading;
    if (offlineShown != loadingMarksHidden) {
      view->offlineHidLoading = offlineShown;
      view->percentageLable->setVisible(!offlineShown);
      view->indicatorView->setVisible(!offlineShown && view->spinnerRunning());
    }
    errorLabel(view->errorLabel, pane);
    // The offline mark and the link move with the cover and its text: the
    // mark placed over the loading cover would sit on the refresh button.
    if (errorCoverWas == view->coverView3->isHidden() || view->errorLabel->text() != errorTextWas ||
        loadingMarksHidden != offlineShown)
      view->placeCoverMarks();

    updateFishEyeButtonStatusWithLiveCell(pane, view);

    if (!channel) continue;
    ++channelPanes;
    if (!ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(pane.get())) continue;
    const PaneTick_ step = drawPaneOfTick_(pane, view, selected, now);
    if (step == PaneTick_::End) return;
    if (step == PaneTick_::Busy) ++busyPanes;
    // A pane not yet playing shows its loading or its reason; a bowl turns.
    if (step == PaneTick_::Busy || !pane->isPlaying.load() || pane->isFishEyeBowl.load())
      needsCadence = true;
  }
  lastTick_.needsCadence = needsCadence;

  // Nothing plays: no play time is counted.
  if (busyPanes == 0 && errorPanes == channelPanes)
    ZQPlayTimeAlertTool::shareInstance().stopCountPlayTime();
}

ZQLivePaneRenderPanel::PaneTick_ ZQLivePaneRenderPanel::drawPaneOfTick_(
    const Cell &pane, ZQLiveCollectionViewCell *view, const Cell &selected, int64_t now) {
  if (!view->playerView) {
    APP_LOG_INFO("Play Live=> No Playable View Found");
    return PaneTick_::End;
  }
  view->playerView->bowl().autoRotateBowl();
  const Views v = host_->views();
  const Channel channel = pane->channelInfo;
  const auto preview = channel->previewInfoBean();

  if (!pane->hasVideoData.load()) {
    if (preview->liveCurrentPercentage() == 95) {
      const zq_live::ZQLiveOverdue o =
          zq_live::zqLiveOverdueStep(channel->isPlayingLiveTimeOut(), preview->channelLiveTimeOut(),
                                     preview->lastErrorCode(), now);
      channel->setIsPlayingLiveTimeOut(o.timingOut);
      preview->setChannelLiveTimeOut(o.since);
      preview->setLastErrorCode(o.lastErrorCode);
      if (o.expired) {
        channel->setStreamState(4);
        pane->isPlaying.store(false);
      }
    }
    return PaneTick_::Next;
  }

  // A new picture: a stream that reconnected shows it from now on.
  pane->restartAwaitsPicture.store(false);
  channel->setIsPlayingLiveTimeOut(false);
  bool coverStays = false;
  if (!state_.fishEye()) {
    view->coverView->hide();
  } else if (model_()->isFishEyeBowlModel() == "true" && !pane->isFishEyeBowl.load()) {
    view->coverView->show();  // the bowl pictures are still to come
    coverStays = true;
  } else if (!pane->hasFrameData.load() && !view->coverView->isHidden()) {
    coverStays = true;
  } else {
    view->coverView->hide();
  }
  if (!coverStays) preview->setLiveCurrentPercentage(0);

  const bool bothHidden = view->coverView->isHidden() && view->coverView3->isHidden();
  ZQAppStorage &store = ZQPublicUtil::storage();
  if (bothHidden && store.imageSetAlertShow) {
    if (v.imageSettingAlert) v.imageSettingAlert->hide();
    store.imageSetAlertShow = false;
  }
  pane->isPlaying.store(bothHidden);

  if (pane != selected) {
    const std::string name = streamName_(pane);
    if (!name.empty())
      view->infoLabel->setTitle(
          {channel->channelDetailInfo()->channelName(), "(" + name + ")", {}});
  }

  std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
  if (!lock.owns_lock()) {
    APP_LOG_DEBUG("Play Live=> pane %s busy, skipped", pane->description().c_str());
    return PaneTick_::Busy;
  }
  if (pane->fishEyeDataCount.load() != 0) {
    view->coverView->show();  // pictures of the old fisheye mode are still coming
    return PaneTick_::End;
  }
  platform::ui::YuvPlanes planes;
  if (!panePlanes_(pane, planes)) {
    pane->hasVideoData.store(false);
    return PaneTick_::Next;
  }
  const int64_t width = planes.width, height = planes.height;
  const Device device = pane->deviceInfo();
  const bool hnvr = device && device->isHNVRDevice();
  const ZQSampleAspect sar = zqPaneSampleAspect(width, height, hnvr);
  // The pane's next pictures may go into the window from the thread that
  // stores them, once the view has drawn one and planned where they go.
  pane->setDirectSink(view->playerView->directSinkFor(pane.get()));
  if (view->playerView->presentsDirectly() &&
      pane->directPresentedSerial() == pane->pictureSerial()) {
    // Already on the screen: the view's paint finds it there.
  } else if (pane->planesHoldPicture())
    view->playerView->displayPlanes(planes, pane->isFishEyeBowl.load(), sar, kPanePlaneRoom);
  else
    // Kept only scaled: a view that wants another size now (resized,
    // zoomed) shows its last picture until the next comes as it asks.
    view->playerView->displayScaled(pane->scaledPicture(), pane->isFishEyeBowl.load(), sar);
  // The pane's next pictures scaled straight to the size the view draws
  // them at, where it would scale them; whole for the selected pane, whose
  // planes snapshots and the fisheye panel read, and in fisheye mode.
  const QSize ask = pane == selected || state_.fishEye()
                        ? QSize()
                        : view->playerView->scaledSizeFor(width, height);
  pane->askScaledSize(ask.width(), ask.height());
  // A picture the view refused (hidden) counts as drawn all the same, and
  // so does every one put into the window straight.
  countPictureDrawn(pane.get(), pane->directPresented());
  ++lastTick_.drawn;

  fitPlayerView_(view, width, height, hnvr);

  // Full screen for a portrait picture at one pane.
  if (v.fullScreenButton) v.fullScreenButton->hide();
  view->fullScreenButton->hide();
  zq_live::ZQLiveFullScreenInput offer;
  offer.width = width;
  offer.height = height;
  offer.panes = state_.paneCount();
  offer.fishEyeMode = state_.fishEye();
  offer.hnvrDevice = hnvr;
  offer.landscape = state_.landscape();
  offer.fullScreen = state_.fullScreen();
  offer.ptzSelected = isSelected(v.ptzButton);
  offer.imageSettingSelected = isSelected(v.imageSettingButton);
  const zq_live::ZQLiveFullScreenOffer offered = zq_live::zqLiveFullScreenOffer(offer);
  if (offered.headButton && v.fullScreenButton) v.fullScreenButton->show();
  if (offered.cellButton) view->fullScreenButton->show();

  // The channel's thumbnail, every 300 s.
  switch (zq_live::zqLiveThumbStep(channel->isStartCameraThumCap(), preview->channelThumbTimeCnt(),
                                   now)) {
    case zq_live::ZQLiveThumbStep::Open:
      preview->setChannelThumbTimeCnt(now);
      channel->setIsStartCameraThumCap(true);
      channel->setIsStartCameraThumCaping(true);
      break;
    case zq_live::ZQLiveThumbStep::Close: channel->setIsStartCameraThumCap(false); break;
    case zq_live::ZQLiveThumbStep::None: break;
  }
  if (pane->dwDataType.load() == 2) {
    // The thumbnail writers read one buffer, and only when a thumbnail is
    // due: the planes are copied into it for that picture alone.
    uint8_t *buffer = links_.pictureBuffers->pictureBuffer();
    if (buffer && ZQHardDecodeUtil::cameraThumPictureWanted(channel)) {
      ZQYuv420pLayout::of(width, height).copy(planes, buffer);
      ZQHardDecodeUtil::cameraThumPictureData(buffer, channel, static_cast<int32_t>(width),
                                              static_cast<int32_t>(height));
    }
  }
  pane->hasVideoData.store(false);
  return PaneTick_::Next;
}

// The pane's planes, when its size is one the buffer and the pane's planes
// can hold: the size comes from the decoder.
bool ZQLivePaneRenderPanel::panePlanes_(const Cell &pane, platform::ui::YuvPlanes &planes) {
  const int64_t width = pane->picWith, height = pane->picHeight;
  const auto layout =
      zq_live::zqLivePictureFits(width, height, ZQAppStorage::kSnapBufferBytes,
                                 ZQPanePicture::kPlaneYBytes, ZQPanePicture::kPlaneUVBytes);
  const ZQYuv420pLayout frame = ZQYuv420pLayout::of(width, height);
  if (!layout || !frame.valid()) {
    const double now = platform::Clock::current()->uptime();
    if (now - refusedPictureLoggedAt_ >= 5) {
      refusedPictureLoggedAt_ = now;
      APP_LOG_INFO("Play Live=> picture %lldx%lld of pane %s refused",
                   static_cast<long long>(width), static_cast<long long>(height),
                   pane->description().c_str());
    }
    return false;
  }
  planes = frame.planes(pane->pucDataY(), pane->pucDataU(), pane->pucDataV());
  return true;
}

bool ZQLivePaneRenderPanel::picturesWaiting() const {
  if (!model_()) return false;
  for (const Cell &pane : model_()->getCachePageCellList())
    if (pane && pane->hasVideoData.load()) return true;
  return false;
}

void ZQLivePaneRenderPanel::updateLiveScreenYUVData() {
  if (!model_() || !grid_()) return;
  const int64_t page = model_()->getCurrentPageNum();
  const zq_live::ZQLiveModel::Cells panes = model_()->getCachePageCellList();
  if (panes.size() != state_.paneCount()) return;
  for (size_t i = 0; i < panes.size(); ++i) {
    const Cell &pane = panes[i];
    ZQLiveCollectionViewCell *view =
        grid_()->cellForItem(static_cast<int64_t>(i) + page * state_.paneCount());
    if (!view || !view->playerView) {
      APP_LOG_INFO("Playback Live=>No Playable View Found");
      return;
    }
    if (!pane || !ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(pane.get())) continue;
    std::unique_lock<std::mutex> lock(pane->lock, std::try_to_lock);
    if (!lock.owns_lock() || pane->picWith <= 0 || pane->picHeight <= 0) continue;
    platform::ui::YuvPlanes planes;
    // Planes that hold an older picture than the one kept scaled: the
    // pane's next picture comes whole once the view asks for it so.
    if (!pane->planesHoldPicture() || !panePlanes_(pane, planes)) continue;
    const Device device = pane->deviceInfo();
    view->playerView->displayPlanes(
        planes, pane->isFishEyeBowl.load(),
        zqPaneSampleAspect(planes.width, planes.height, device && device->isHNVRDevice()),
        kPanePlaneRoom);
  }
}

// ------------------------------------------------------------ per pane

std::string ZQLivePaneRenderPanel::updateLiveCellLivingPercentageWithLiveCell(const Cell &cell) {
  if (!cell || !cell->channelInfo) return titleLableString;
  const auto preview = cell->channelInfo->previewInfoBean();
  const zq_live::ZQLiveLoadingText t = zq_live::zqLiveLoadingText(preview->liveCurrentPercentage());
  preview->setLiveCurrentPercentage(t.percentage);
  titleLableString = localized(t.key) + std::to_string(t.percentage) + "%";
  return titleLableString;
}

void ZQLivePaneRenderPanel::errorLabel(QLabel *label, const Cell &cell) {
  if (!label || !cell || !model_() || cell != model_()->getSelectLiveCell()) return;
  if (cell->cellStatus.load() == 0 || !cell->channelInfo) return;
  // The tools act only on a pane that shows no error.
  cell->isEnable.store(label->text().isEmpty());
}

void ZQLivePaneRenderPanel::updatePlayerViewWithLiveCell(const Cell &cell,
                                                         ZQLiveCollectionViewCell *cellView) {
  if (!cell || !cellView) return;
  int64_t width = 0, height = 0;
  {
    std::unique_lock<std::mutex> lock(cell->lock, std::try_to_lock);
    if (!lock.owns_lock()) return;
    width = cell->picWith;
    height = cell->picHeight;
  }
  const Device device = cell->deviceInfo();
  fitPlayerView_(cellView, width, height, device && device->isHNVRDevice());
}

void ZQLivePaneRenderPanel::fitPlayerView_(ZQLiveCollectionViewCell *view, int64_t width,
                                           int64_t height, bool hnvr) {
  const QSize size = view->size();
  const auto insets = zq_live::zqLivePlayerInsets(size.width(), size.height(), width, height, hnvr,
                                                  state_.fullScreen());
  if (!insets || !view->playerView) return;
  // Half a point rounds up to a pixel, as the pane's own border does.
  const int left = static_cast<int>(std::ceil(insets->left));
  const int right = static_cast<int>(std::ceil(insets->right));
  const int top = static_cast<int>(std::ceil(insets->top));
  const int bottom = static_cast<int>(std::ceil(insets->bottom));
  const QRect wanted(left, top, std::max(0, size.width() - left - right),
                     std::max(0, size.height() - top - bottom));
  if (view->playerView->geometry() != wanted) view->playerView->setGeometry(wanted);
}

void ZQLivePaneRenderPanel::updateFishEyeButtonStatusWithLiveCell(
    const Cell &cell, ZQLiveCollectionViewCell *cellView) {
  if (!cell || !cellView || !model_()) return;
  const Views v = host_->views();
  const bool selected = cell == model_()->getSelectLiveCell();
  const Channel channel = cell->cellStatus.load() != 0 ? cell->channelInfo : nullptr;
  const bool offered = zq_live::zqLiveOffersFishEye(
      state_.fullScreen(), isSelected(v.ptzButton), isSelected(v.imageSettingButton),
      state_.fishEye(), channel && channel->isSupportFishEye(), state_.paneCount());
  if (offered) {
    if (state_.landscape()) {
      if (selected && v.fishEyeModelButton) v.fishEyeModelButton->setVisible(cell->isEnable.load());
      cellView->fishEyeModelButton->hide();
    } else {
      if (v.fishEyeModelButton) v.fishEyeModelButton->hide();
      cellView->fishEyeModelButton->show();
    }
    if (zq_live::ZQFishEyeView *panel = links_.fishEye->fishEyeView()) {
      panel->setContollerType(3);
      panel->checkGuideViewIsFirstStep(true);
    }
    return;
  }
  if (state_.fishEye() && selected) {
    zq_live::ZQFishEyeView *panel = links_.fishEye->fishEyeView();
    if (panel) {
      if (!fishEyePane_) fishEyePane_ = std::make_unique<RenderFishEyePane>();
      static_cast<RenderFishEyePane *>(fishEyePane_.get())->view = cellView;
      panel->updateStreamHandleWithChannelInfo(channel);
      panel->setLiveCell(fishEyePane_.get());
    }
    if (channel && channel->isNotFishEyeStream()) {
      channel->setIsNotFishEyeStream(false);
      if (panel) panel->resumeFisheyeCallBack();
      links_.fishEye->hideFishEyeView();
      links_.fishEye->onExitFishEyeModeButtonClick();
    }
  }
  cellView->fishEyeModelButton->hide();
  if (selected && v.fishEyeModelButton) v.fishEyeModelButton->hide();
}

std::string ZQLivePaneRenderPanel::streamName_(const Cell &pane) const {
  const Channel channel = pane ? pane->channelInfo : nullptr;
  if (!channel) return "";
  const Device device = pane->deviceInfo();
  const auto row = device ? device->localDeviceInfo() : nullptr;
  const bool demo4 = row && row->isDemo && channel->channelDetailInfo()->channelIndex() == 4;
  const std::string key =
      zq_live::zqLiveStreamNameKey(channel->previewInfoBean()->liveStreamTypePlaying(), demo4);
  return key.empty() ? key : localized(key);
}

// -------------------------------------------------------- once a second

void ZQLivePaneRenderPanel::checkFrameData() {
  if (!model_()) return;
  const zq_live::ZQLiveModel::Cells panes = model_()->getCachePageCellList();
  if (panes.size() != state_.paneCount()) return;
  for (const Cell &pane : panes) {
    if (!pane) continue;
    const bool playing =
        pane->cellStatus.load() != 0 && pane->channelInfo && pane->isPlaying.load();
    const zq_live::ZQLiveFrameHealth h =
        zq_live::zqLiveFrameHealth(playing, pane->hasFrameData.load(), pane->frameCount.load());
    pane->frameCount.store(h.frameCount);
    pane->hasFrameData.store(false);
    if (h.remind) {
      ++stallRemindersAsked;
      links_.remind->showRemindView();
    }
  }
}

void ZQLivePaneRenderPanel::updateRate() {
  if (!model_()) return;
  const Cell pane = model_()->getSelectLiveCell();
  if (!pane || pane->cellStatus.load() == 0 || !pane->channelInfo) return;
  if (!zq_live::zqLiveTryBeginQuery(rateQueriesInFlight_, zq_live::kLiveRateQueriesMax)) return;

  std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, pane, query = streamDiagnosisForTests, life] {
    std::string text;
    const Channel channel = pane->channelInfo;
    if (query) {
      text = query(pane);
    } else if (channel) {
      const Device device =
          ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
      const auto preview = channel->previewInfoBean();
      if (device)
        switch (
            zq_live::zqLiveDiagnosisPath(device->DVRType(), isCdnDemo(device), device->sdkKind())) {
          case zq_live::ZQLiveDiagnosisPath::Platform:
            text = ZQTalvexSDK::queryStreamDiagnosisWithChannelInfo(ZQTalvexSDK::Login::Platform,
                                                                    channel);
            break;
          case zq_live::ZQLiveDiagnosisPath::Sdk3:
            text = ZQTalvexSDK::queryStreamDiagnosisWithDeviceSDK3(preview->streamHandle1());
            break;
          case zq_live::ZQLiveDiagnosisPath::Sdk2:
            text = ZQSDK::queryStreamDiagnosisWithDevice(preview->streamHandle());
            break;
        }
    }
    onMain(life, [this, pane, text] {
      --rateQueriesInFlight_;
      const std::string name = streamName_(pane);
      if (text.empty() || name.empty() || !model_() || !grid_()) return;
      ZQLiveCollectionViewCell *view = grid_()->cellForItem(model_()->getSelectIndex());
      // The rate goes after the name: the selected pane is still told by
      // its camera. Only over a picture: an answer that comes back while
      // the pane connects again or says why it does not play would read as
      // a stream still coming.
      const Channel channel = pane->channelInfo;
      if (view && view->liveCellBean() == pane && channel && view->coverView->isHidden() &&
          view->coverView3->isHidden())
        view->infoLabel->setTitle(
            {channel->channelDetailInfo()->channelName(), "(" + name + ")", text});
    });
  });
}

// ---------------------------------------------------------- what drew

std::vector<ZQLivePaneRenderPanel::PaneReport> ZQLivePaneRenderPanel::paneReports() const {
  std::vector<PaneReport> out;
  if (!model_()) return out;
  const int64_t page = model_()->getCurrentPageNum();
  const zq_live::ZQLiveModel::Cells panes = model_()->getCurrentPageCellList();
  for (size_t i = 0; i < panes.size(); ++i) {
    const Cell &pane = panes[i];
    PaneReport r;
    if (pane && pane->cellStatus.load() != 0 && pane->channelInfo)
      r.channel = pane->channelInfo->channelDetailInfo()->channelName();
    for (const PaneDraws &d : paneDraws_)
      if (d.cell == pane.get()) {
        r.firstPictureSeconds = d.firstPictureSeconds;
        // With the pictures put into the window since the last tick that
        // counted them: the tick hears of those once a second, and a
        // count read between would fall a second's worth short.
        const uint64_t presented = pane ? pane->directPresented() : 0;
        r.picturesDrawn =
            d.drawn + (presented > d.presented ? static_cast<int64_t>(presented - d.presented) : 0);
      }
    const int64_t item = static_cast<int64_t>(i) + page * static_cast<int64_t>(state_.paneCount());
    if (ZQLiveCollectionViewCell *view = grid_() ? grid_()->cellForItem(item) : nullptr) {
      r.rect = QRect(view->mapTo(host_->panelParent(), QPoint(0, 0)), view->size());
      if (!view->coverView3->isHidden()) r.errorText = view->errorLabel->text().toStdString();
    }
    out.push_back(std::move(r));
  }
  return out;
}

void ZQLivePaneRenderPanel::countPictureDrawn(const ZQLiveCellBean *cell, uint64_t presented) {
  for (PaneDraws &d : paneDraws_)
    if (d.cell == cell) {
      // The last one put straight is the one this tick found.
      const uint64_t straight = presented > d.presented ? presented - d.presented : 0;
      d.drawn += straight > 0 ? static_cast<int64_t>(straight) : 1;
      d.presented = presented;
      return;
    }
  const double since =
      playStartedAt_ < 0 ? 0 : platform::Clock::current()->uptime() - playStartedAt_;
  paneDraws_.push_back({cell, since, 1, presented});
}
