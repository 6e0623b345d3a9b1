// Where the live screen leads: the remember button, the device's remote
// configuration page, the recordings screen one hour back, and the head
// bar's menu, back and channel picker.
#include "app/live/screens/zq_live_jumps_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <ctime>
#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_playback.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_pickers.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/shell/zq_h5_runtime.h"
#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/side_menu_container.h"

namespace {

constexpr double kRemoteConfigTimeout = 10;
constexpr int32_t kPlaybackPermission = 2;

// Toasts take a std::string while localizedText returns a QString, so the panel's toast keys are
// converted here.
std::string jumpsText(const char *key) { return localizedText(key).toStdString(); }

// The static is built on the first call, so an installer may run before any panel exists. It
// starts as an empty function that tests false, and the reference returned lets the setter replace
// it in place.
ZQLiveJumpsPanel::RemoteConfigPageFactory &remoteConfigPageFactory() {
  static ZQLiveJumpsPanel::RemoteConfigPageFactory factory;
  return factory;
}

ZQLiveJumpsPanel::NativeRemoteConfigOpener &nativeRemoteConfigOpener() {
  static ZQLiveJumpsPanel::NativeRemoteConfigOpener opener;
  return opener;
}

// The start of playback one hour back: in the device's zone when the
// record-time sync is on and the device has a zone, else the phone's.
std::string jumpsPlaybackStart(const ZQLiveJumpsPanel::Device &device) {
  // wallNow counts seconds, so 3600 is the one hour back. The same instant feeds both branches
  // below; only the zone it is written in differs.
  const int64_t then = static_cast<int64_t>(platform::Clock::current()->wallNow()) - 3600;
  if (device && ZQPublicUtil::storage().readRecodTimeSynFlag()) {
    const auto zone = device->localZoneAndDstTimeBean();
    // A device without a zone falls through to the phone's local time, so a start text is still
    // produced.
    if (zone && !zone->deviceTimeZone.empty())
      return ZQPublicUtil::getDateStringWithTimeStruct(
          ZQPublicUtil::deviceGetTimeStructWithTimeZone(zone->deviceTimeZone, then));
  }
  const std::time_t t = static_cast<std::time_t>(then);
  std::tm local{};
  localtime_r(&t, &local);
  char text[128];
  // Fields are not zero-padded, and tm counts years from 1900 and months from 0: tm_year 124,
  // tm_mon 0, day 5 at 09:03:07 gives "2024-1-5 9:3:7".
  std::snprintf(text, sizeof text, "%ld-%ld-%ld %ld:%ld:%ld", long(local.tm_year + 1900),
                long(local.tm_mon + 1), long(local.tm_mday), long(local.tm_hour),
                long(local.tm_min), long(local.tm_sec));
  return text;
}

// The section's stack becomes the side menu's content; with no container
// it is dropped.
void jumpsShowSection(platform::ui::ViewController &screen, platform::ui::ViewController *section) {
  // The app's own navigation controller is preferred, and the side menu container is asked only
  // when the screen is not inside one. One of the two at most receives the section.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(screen.navigationController())) {
    nav->jumpToNextViewController(section);
    return;
  }
  if (platform::ui::SideMenuContainer *container = platform::ui::SideMenuContainer::of(&screen)) {
    container->setContentViewController(section);
    return;
  }
  // Reached only when nobody took the section, so it is still owned here and would leak otherwise.
  delete section;
}

}  // namespace

// The host is owned, but state and links are kept as references and must outlive the panel. Links
// are read at the moment of each click, not copied here.
ZQLiveJumpsPanel::ZQLiveJumpsPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                   const ZQLivePanelLinks &links)
    : host_(std::move(host)), state_(state), links_(links) {}

// Shared by every panel and read on each click, so a factory installed later takes effect from the
// next click.
void ZQLiveJumpsPanel::setRemoteConfigPageFactory(RemoteConfigPageFactory factory) {
  remoteConfigPageFactory() = std::move(factory);
}

void ZQLiveJumpsPanel::setNativeRemoteConfigOpener(NativeRemoteConfigOpener opener) {
  nativeRemoteConfigOpener() = std::move(opener);
}

// ------------------------------------------------- remote configuration

void ZQLiveJumpsPanel::onRemoteConfigButtonClick() {
  // The checks run from general to specific: network, selection, device and channel state, then
  // the choice between native and HTML5 page. Nothing on the screen changes until all of them have
  // passed.
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  APP_LOG_INFO("remote configuration button");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_ptzbutton");
  const Cell chosen = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  // Only a pane whose status is 1 yields a device. With any other status the reachability test
  // below gets an empty id, and the click ends quietly at the later device check.
  const Device device = chosen && chosen->cellStatus.load() == 1 ? chosen->deviceInfo() : nullptr;
  // The network, or for a device added by its address the LAN it answers on.
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  if (!devices.canReach(device ? device->deviceId() : std::string())) {
    QMTKToast::showErrorWithText(jumpsText("当前网络不可用"));
    return;
  }
  // This must come before the next line, which uses the selected pane without testing it for null.
  if (!liveModel || links_.selection->checkSelectCellEmpty()) return;
  const Cell pane = liveModel->getSelectLiveCell();
  const Channel channel = pane->channelInfo;
  if (!channel || !device) return;
  // The stored record, found by device id and channel index, decides whether the channel is online
  // and goes to the native opener. The HTML5 page factory is given the pane's own channel instead.
  const Channel stored = ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(
      device->deviceId(), channel->channelDetailInfo()->channelIndex());
  const int32_t type = device->DVRType();
  // The first matching reason wins, so a demo device that is also logged out is reported as
  // unsupported, not offline. Types 0 and 1 get through, and type 1 is what later sets
  // isNVRChannel.
  const char *refusal = nullptr;
  if (device->isDemoDevice())
    refusal = "设备不支持";
  else if (!device->isDeviceSDKLoggedIn())
    refusal = "设备离线，无法操作";
  else if (!stored || !stored->isOnline(devices.reachabilityOf(
                          device->deviceId(), ZQPublicUtil::storage().networkStatus)))
    refusal = "通道离线，无法操作";
  else if (type != 0 && type != 1)
    refusal = "设备不支持";
  if (refusal) {
    QMTKToast::showWithText(jumpsText(refusal));
    return;
  }
  // Without a runtime for the HTML5 page no page would ever load: the
  // native one opens instead.
  const auto runtime = zqH5Runtime();
  const NativeRemoteConfigOpener &native = nativeRemoteConfigOpener();
  // Both conditions are needed: with no opener installed the click goes on to the HTML5 path, even
  // without a runtime, and ends in its time-out.
  if ((!runtime || !runtime->isAvailable()) && native) {
    native(&host_->screen(), device, stored, type == 1);
    return;
  }
  // Each attempt waits for its own page: one loaded before does not stand
  // for this one.
  isRemoteReady = false;
  // The number ties a time-out to its click. If a second click makes the count 2 while the first
  // timer is pending, that timer still carries 1, sees the mismatch and leaves the newer page
  // alone.
  const int64_t attempt = ++remoteAttempt_;
  QMTKProgressHUD::showLoading();
  const RemoteConfigPageFactory &factory = remoteConfigPageFactory();
  // reset destroys the page of an earlier attempt. The new one stays owned by h5VC, off screen,
  // until remoteConfigPageLoaded pushes it or the time-out drops it. An empty factory leaves null,
  // and the time-out then reports the failure.
  h5VC.reset(factory ? factory(device, channel, type == 1) : nullptr);
  const std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(kRemoteConfigTimeout, [this, life, attempt] {
    // The life test has to stay first, because the other two read members of a panel that may be
    // gone.
    if (!life.lock() || attempt != remoteAttempt_ || isRemoteReady) return;
    QMTKProgressHUD::dismiss();
    h5VC.reset();
    QMTKToast::showWithText(jumpsText("加载失败，请稍后再试"));
  });
}

// ---------------------------------------------------------- playback

void ZQLiveJumpsPanel::onPlayBackButtonClick() {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_jumpPlayback");
  const Cell pane = liveModel ? liveModel->getSelectLiveCell() : nullptr;
  // Any non-zero status counts here, a wider test than the remote configuration's, which wants
  // exactly 1. With no channel the recordings section still opens, only without a camera or start
  // time.
  const Channel channel = pane && pane->cellStatus.load() != 0 ? pane->channelInfo : nullptr;
  // The recordings screen gets a new bean, not the pane's own. Only the device id, channel detail,
  // both stream handles and the isVmsUnderIPC flag are set on it, so anything else that screen
  // needs has to be added below.
  Channel bean = std::make_shared<ZQChannelInfoBean>();
  Device device;
  if (channel) {
    // A channel the store does not know has no rights to read: its
    // recordings are not opened.
    const Channel stored = ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(
        channel->deviceId(), channel->channelDetailInfo()->channelIndex());
    if (!stored || !stored->hasPermissonType(kPlaybackPermission)) {
      QMTKToast::showWithText(jumpsText("您没有权限查看该摄像机的录像。"));
      return;
    }
    bean->setDeviceId(channel->deviceId());
    bean->setChannelDetailInfo(channel->channelDetailInfo());
    const auto from = channel->previewInfoBean();
    bean->previewInfoBean()->setStreamHandle(from->streamHandle());
    bean->previewInfoBean()->setStreamHandle2(from->streamHandle2());
    bean->setIsVmsUnderIPC(channel->isVmsUnderIPC());
    device = pane->deviceInfo();
  }
  // Observing stops only after the permission check, so a refused click leaves the live screen
  // receiving its notices as before.
  host_->stopObserving();
  ZQPublicUtil::storage().currentIdentifier = ZQRecordingsSectionInput::kIdentifier;
  if (!channel) {
    jumpsShowSection(host_->screen(), ZQOpen(ZQRecordingsSectionInput{}));
    return;
  }
  const std::string start = jumpsPlaybackStart(device);
  QMTKProgressHUD::showLoading();
  platform::ui::ViewController *section =
      ZQOpen(ZQRecordingsSectionInput{ZQRecordingsInput{ZQRecordingsOrigin::Live, bean, start}});
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  // The section is normally looked at as a navigation stack: its first screen is taken, or the
  // section itself when it is no stack or an empty one. A null section gives null here.
  platform::ui::ViewController *first =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  if (first) {
    // The view is built and given the live layout's size before it is shown; resizing follows
    // loading so that there is a view to size.
    first->loadViewIfNeeded();
    const zq_live::ZQLiveScreenProfile bounds = zq_live_layout::profile();
    first->resize(static_cast<int>(bounds.width), static_cast<int>(bounds.height));
  }
  // Dismissed before the null test below, so a section that could not be opened does not leave the
  // loading sign up.
  QMTKProgressHUD::dismiss();
  if (section) jumpsShowSection(host_->screen(), section);
}

// ----------------------------------------------------------- head bar

void ZQLiveJumpsPanel::onLeftBarButtonClick() {
  APP_LOG_INFO("menu button");
  platform::ui::ViewController &screen = host_->screen();
  // The navigation controller's menu is tried first and the side menu container second; with
  // neither, the click does nothing.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(screen.navigationController()))
    nav->showMenu();
  else if (platform::ui::SideMenuContainer *container = screen.sideMenuContainer())
    container->presentLeftMenuViewController();
}

void ZQLiveJumpsPanel::onLeftBarBackButtonClick() {
  APP_LOG_INFO("back button");
  if (platform::ui::NavigationController *nav = host_->screen().navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQLiveJumpsPanel::onRightBarButtonClick() {
  APP_LOG_INFO("channel picker button");
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  // PTZ mode is handled first, through the same handler as its button, so the picker is not opened
  // over an active PTZ mode.
  if (state_.ptzStyle()) links_.ptzMode->onPTZButtonClick();
  QPushButton *collectionButton = links_.views->collectionButton;
  // The picker reports back to the screen as its delegate, and it is told both the channels in the
  // panes now and the current favorite. A missing collection button counts as unchecked.
  platform::ui::ViewController *picker = ZQOpen(ZQLiveCameraListInput{
      .count = ZQCameraPickCount::Several,
      .delegate = &host_->screen(),
      .isCollectionStatus = collectionButton && collectionButton->isChecked(),
      .livingChannelList =
          zq_live::ZQLiveModel::channelListFromCellList(liveModel->getAllStuffCell()),
      .existingChannelList = liveModel->channelFlagListFromLiveCellList(),
      .currentFavorite = liveModel->currentFavorites()});
  if (!picker) return;
  // Sound is closed only once a picker exists, so a failed open leaves the live sound untouched.
  // The picker is owned here until it is pushed, hence the delete when there is no navigation
  // controller.
  links_.sound->closeSoundApplicationWillEnterForeground();
  if (platform::ui::NavigationController *nav = host_->screen().navigationController())
    nav->pushViewController(picker, true);
  else
    delete picker;
}

// ------------------------------------------------------------- remember

void ZQLiveJumpsPanel::onRememberButtonClick() {
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  if (!model) return;
  // With no channel in any pane there is nothing to lose, so the remembered panes come back
  // without a question.
  if (model->getStuffCellNum() == 0) {
    closeOrRestorePanes_();
    return;
  }
  // Closing every pane at once is asked first, with 取消 what Enter
  // presses: the button sits beside the layout's.
  auto *ask =
      new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("确认关闭所有画面？"),
                            QMessageBox::NoButton, &host_->screen());
  // show() returns at once and no pointer to the box is kept, so it has to free itself when
  // closed.
  ask->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton *cancel = ask->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QAbstractButton *close = ask->addButton(localizedText("关闭"), QMessageBox::DestructiveRole);
  ask->setDefaultButton(cancel);
  const std::weak_ptr<int> life = life_;
  // The answer can arrive after the panel is gone, hence the life test. Any button other than the
  // close one changes nothing.
  QObject::connect(ask, &QMessageBox::buttonClicked, ask, [this, life, close](QAbstractButton *b) {
    if (b == close && life.lock()) closeOrRestorePanes_();
  });
  ask->show();
}

void ZQLiveJumpsPanel::closeOrRestorePanes_() {
  const std::shared_ptr<zq_live::ZQLiveModel> model = host_->liveModel();
  if (!model) return;
  // Counted once, before the work is queued, and captured by value. With 4 panes open, clearing
  // them leaves 0, yet the last main-queue step still sees 4 and finishes as a close, not as a
  // restore.
  const int64_t open = model->getStuffCellNum();
  APP_LOG_INFO("remember button, %@ panes with a channel", std::to_string(open));
  QMTKProgressHUD::showLoading();
  // The panel reaches back only while it is there.
  const std::weak_ptr<int> life = life_;
  // The life test runs on the main queue, the thread the panel lives on, so the panel cannot
  // vanish between the test and the work.
  const auto onMain = [life](std::function<void()> work) {
    platform::mainQueue()->async([life, work = std::move(work)] {
      if (life.lock()) work();
    });
  };
  platform::DispatchQueue::global()->async([this, model, open, onMain] {
    int32_t restored = 0;
    if (open > 0) {
      // The index is saved before the panes are cleared; the next restore reads it back to select
      // the same pane.
      selectedBeforeClose_.store(model->getSelectIndex());
      model->favorites().clearCellList();
      onMain([this, model] {
        QPushButton *fullScreenButton = links_.views->fullScreenButton;
        if (fullScreenButton && !fullScreenButton->isHidden()) fullScreenButton->hide();
        model->oldIndexPath.store(0);
      });
    } else {
      restored = model->favorites().reloadHistoryCellList();
      for (const Cell &pane : model->getCurrentPageCellList()) pane->isAutoChangeStream = true;
      // Each on the stream it played, the one selected selected again.
      model->favorites().keepStreamsPlayed();
      const int64_t selected = selectedBeforeClose_.load();
      // oldIndexPath follows only when the selection succeeded, so it does not point at a pane
      // that could not be selected.
      if (model->selectLiveCellWithIndex(selected)) model->oldIndexPath.store(selected);
      // Only a channel talk carries over to the panes it was stored with.
      if (!zq_live::ZQVoiceIntercomManager::sharedInstance().isChannel())
        for (const Cell &pane : model->getAllStuffCell()) pane->isMicro = false;
      onMain([this] { links_.page->playCurrentPage(); });
    }
    // Queued after the branch's own main-queue work, and shared by both branches so that the
    // loading sign is dismissed whichever one ran.
    onMain([this, model, open, restored] {
      QMTKProgressHUD::dismiss();
      if (open > 0) {
        hideRemindView_();
        host_->reloadAllView();
        state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneTools);
      } else {
        ZQAppStorage &store = ZQPublicUtil::storage();
        const int32_t remembered = model->favorites().tempFavoritesChannelNum();
        // The mobile data notice needs at least one remembered channel. Setting the flag with it
        // keeps later restores from repeating it while the flag stands.
        if (QMTKNetworkUtil::isShowAlertIfNotWifi() && !store.isAgreePlayIn3G && remembered > 0) {
          store.isAgreePlayIn3G = true;
          QMTKToast::showWithText(
              localizedText("您正在使用数据流量，可能产生额外费用。").toStdString());
        }
        // When nothing was restored the pane count is left alone, since a count of 0 would be no
        // layout.
        if (restored > 0) {
          state_.setPaneCount(static_cast<uint64_t>(restored));
          host_->reloadAllView();
        }
      }
      state_.tellPanesChanged(zq_live::ZQLiveStateChange::PaneFocus);
      ZQPublicUtil::storage().writeLiveFavorites(nullptr);
    });
  });
}

void ZQLiveJumpsPanel::remoteConfigPageLoaded() {
  // Set first, so the pending time-out finds the page ready and does nothing.
  isRemoteReady = true;
  QMTKProgressHUD::dismiss();
  links_.sound->closeSoundApplicationWillEnterForeground();
  // The page is moved out of h5VC, and a notice arriving after the time-out finds null and pushes
  // nothing. release() hands it to the navigation controller; without one, the page is destroyed
  // on return.
  std::unique_ptr<platform::ui::ViewController> page = std::move(h5VC);
  if (!page) return;
  if (platform::ui::NavigationController *nav = host_->screen().navigationController())
    nav->pushViewController(page.release(), true);
}

void ZQLiveJumpsPanel::hideRemindView_() {
  if (links_.remind->remindShown()) links_.remind->hideRemindView();
}
