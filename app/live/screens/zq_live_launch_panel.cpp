// The launch prompts as the live screen raises them, the no-device prompt
// and the alerts held back behind a cloud notice or the privacy page.
#include "app/live/screens/zq_live_launch_panel.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_notice_check_util.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/zq_live_screen_play.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"

namespace {

// Once per run of the app.
struct LiveLaunchOnce {
  // Spent by the first popUpVersionUpgrade that no cloud notice blocks, even when no new version
  // is known yet.
  bool versionPrompt = false;
  bool launchSearchQuestion = false;
};
LiveLaunchOnce &liveLaunchOnce() {
  // Allocated once and never deleted, so the flags stay valid through the app's shutdown and are
  // shared by every panel of the run.
  static LiveLaunchOnce *once = new LiveLaunchOnce;
  return *once;
}

// The new-device prompt, when the search still owes it and nothing else is up.
void liveLaunchShowNewDevicePrompt() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  // Returning here leaves the search's need flag set, so the prompt is still owed and a later call
  // can show it.
  if (ZQNoticeCheckUtil::sharedInstance()->isNoticeOccurring() || search->isAlertViewShowed())
    return;
  search->showAlertView();
  search->setNeedShowLaunchSearchAlertView(false);
}

// Puts `alert` over the whole screen view, on top.
void putAlertOnScreen(QWidget *alert, QWidget *screen) {
  // Qt hides a widget when its parent changes, so reparenting is skipped when not needed and
  // show() follows below. A square screen, such as 800 by 800, counts as portrait.
  if (alert->parentWidget() != screen) alert->setParent(screen);
  alert->setGeometry(screen->rect());
  if (auto *custom = qobject_cast<ZQCustomAlertView *>(alert))
    custom->refreshFrameWithIsPortrait(screen->height() >= screen->width());
  alert->show();
  alert->raise();
}

}  // namespace

ZQLiveLaunchPanel::ZQLiveLaunchPanel(ZQLiveScreenPanels &screen) : s_(screen) {}

// Sets both flags back to false, so one process can go through the first-launch path again.
void ZQLiveLaunchPanel::resetOncePerRunForTests() { liveLaunchOnce() = LiveLaunchOnce(); }

void ZQLiveLaunchPanel::showCloudNotice() {
  const auto user = ZQPublicUtil::storage().readUserInfo();
  // With no stored user the notice is asked for with an empty uid. The result may be null, and
  // callers test for that.
  alert = zqAlertNewNoticeDetailWithAccountUid(user ? user->uid : std::string());
  // Over the version prompt the notice does not darken the screen twice.
  if (alert && ZQVersionCheckUtil::sharedInstance()->isShowing) {
    alert->backgroundColor = Qt::transparent;
    alert->update();
  }
}

void ZQLiveLaunchPanel::popUpJQCloudNotice() {
  // Raised before the notice is shown; popUpVersionUpgrade does nothing while it is set, and
  // presentUpgradeView clears it.
  isNoticeCheck = true;
  showCloudNotice();
  // Marking a search alert as shown makes both the new-device and the no-device prompt stand back,
  // so no third prompt joins the two already up.
  if (ZQVersionCheckUtil::sharedInstance()->isShowing)
    ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(true);
}

void ZQLiveLaunchPanel::popUpVersionUpgrade() {
  if (isNoticeCheck) return;
  ZQVersionCheckUtil *version = ZQVersionCheckUtil::sharedInstance();
  // If the first call comes before any version is known, the once-only prompt is used up without
  // showing. Later calls can then prompt only for a compulsory version, once getVersionSuccess is
  // set.
  if (!liveLaunchOnce().versionPrompt) {
    liveLaunchOnce().versionPrompt = true;
    if (version->hasNewVersion() || version->hasMustUpgradeVersion()) {
      isVersionCheck = true;
      version->alertNewVersionDetail();
    }
  }
  // A compulsory version learnt later is prompted on every call.
  if (isVersionCheck || !version->getVersionSuccess) return;
  version->checkMustUpgradeVersion();
  if (version->hasMustUpgradeVersion()) version->alertNewVersionDetail();
}

void ZQLiveLaunchPanel::presentUpgradeView() {
  // Cleared first, or popUpVersionUpgrade would return at once.
  isNoticeCheck = false;
  popUpVersionUpgrade();
}

QWidget *ZQLiveLaunchPanel::pendingNotice() const {
  // A notice put up by showCloudNotice alone does not count as pending; it must have come through
  // popUpJQCloudNotice.
  return isNoticeCheck && alert ? alert.data() : nullptr;
}

void ZQLiveLaunchPanel::refreshDeviceAlertFrameWithIsPortrait(bool portrait) {
  if (deviceAlertView) deviceAlertView->refreshFrameWithIsPortrait(portrait);
}

void ZQLiveLaunchPanel::reloadRotationLaunchAlert() {
  if (!alert) return;
  alert->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
  if (alert->panel) {
    QRect r = alert->panel->geometry();
    // The panel keeps its size and only its centre moves: a 300 by 200 panel in an 800 by 400
    // alert lands with its corner at (250, 100).
    r.moveCenter(alert->rect().center());
    alert->panel->setGeometry(r);
  }
}

void ZQLiveLaunchPanel::loadAlertViewForLaunch() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  if (!search->isOnLaunchSearch()) return;
  // A search that owes its prompt and found devices leads to the new-device prompt, and everything
  // else to the no-device prompt. The two paths exclude each other within one call.
  if (search->needShowLaunchSearchAlertView() && search->deviceListCount() > 0) {
    // Set before the work is queued, so the current screen is already in place when the search
    // runs.
    zqLaunchSearchCurrentViewController() = &s_.screenView();
    platform::DispatchQueue::global()->async([] {
      ZQLaunchSearchUtils::sharedInstance()->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(
          false, [] { platform::mainQueue()->async(liveLaunchShowNewDevicePrompt); });
    });
    return;
  }
  platform::mainQueue()->async([this, alive = std::weak_ptr<int>(life_)] {
    if (!alive.lock()) return;
    // Tested when the queued task runs, not when it was queued, so a prompt raised in between is
    // respected.
    if (!checkDeviceAlertViewShow() || ZQLaunchSearchUtils::sharedInstance()->isAlertViewShowed())
      return;
    showDeviceAlertView();
    // checkDeviceAlertViewShow feeds this flag into its decision, so it is set as soon as the
    // prompt is handed over, even if a notice holds it back.
    ZQPublicUtil::storage().hasShowDeviceAlertViewForAccount = true;
  });
}

void ZQLiveLaunchPanel::startLaunchSearch() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  // The question is put once per run, but the discovery below starts on every call.
  if (!liveLaunchOnce().launchSearchQuestion) {
    liveLaunchOnce().launchSearchQuestion = true;
    search->isNeedShowAlertViewWithBlock([](bool need) {
      ZQLaunchSearchUtils::sharedInstance()->setNeedShowLaunchSearchAlertView(need);
    });
  }
  const std::weak_ptr<int> life = life_;
  // Discovery runs on the global queue and its answer returns to the main queue, where the panel's
  // life is tested before any view is touched.
  platform::DispatchQueue::global()->async([this, life] {
    ZQLaunchSearchUtils::sharedInstance()->discoveryDevice([this, life] {
      platform::mainQueue()->async([this, life] {
        if (life.lock()) loadAlertViewForLaunch();
      });
    });
  });
}

// ------------------------------------------------------ the no-device prompt

bool ZQLiveLaunchPanel::checkDeviceAlertViewShow() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  // Only gathers the stored facts; zqLiveShowsNoDevicePrompt makes the decision, so a new
  // condition belongs there with a field here.
  zq_live::ZQLiveNoDeviceInput in;
  in.dontRemind = store.readAddDeviceAlertFlag();
  in.hasOwnDevice = ZQDeviceInfoManager::sharedInstance().checkUserDevice();
  in.shownForAccount = store.hasShowDeviceAlertViewForAccount;
  in.cloudLogin = store.isLogin();
  in.cloudListReceived = store.getCloudDeviceListSucess;
  return zq_live::zqLiveShowsNoDevicePrompt(in);
}

void ZQLiveLaunchPanel::showDeviceAlertView() {
  // An earlier prompt is replaced, so the panel holds one at most.
  if (deviceAlertView) deviceAlertView->deleteLater();
  deviceAlertView = ZQCustomAlertView::alertView();
  // Held by the screen until it is put on show.
  deviceAlertView->setParent(&s_.screenView());
  deviceAlertView->hide();
  const std::weak_ptr<int> life = life_;
  // The "don't remind" choice is saved before the life test, so it is kept even if the panel has
  // gone. deleteLater is used because this runs from the alert's own button block.
  const auto answered = [this, life](bool dontRemind) {
    if (dontRemind) ZQPublicUtil::storage().writeAddDeviceAlertFlag(true);
    if (!life.lock() || !deviceAlertView) return;
    deviceAlertView->hide();
    deviceAlertView->deleteLater();
    deviceAlertView = nullptr;
  };
  deviceAlertView->leftButtonClickedBlock = answered;
  // The right button first does all the left one does, then opens the device type chooser. Life is
  // tested again because answered() returns normally when the panel is gone.
  deviceAlertView->rightButtonClickedBlock = [this, life, answered](bool dontRemind) {
    answered(dontRemind);
    if (!life.lock()) return;
    platform::ui::ViewController *chooser = ZQOpen(ZQAddDeviceTypeChooseInput{});
    if (!chooser) return;
    if (platform::ui::NavigationController *nav = s_.screenView().navigationController())
      nav->pushViewController(chooser, true);
    else
      delete chooser;
  };
  // Shown only after both blocks are set, so no click can find a button without its action.
  showAlertView(deviceAlertView);
}

// ------------------------------------------------------ alerts held back

void ZQLiveLaunchPanel::showAlertView(QWidget *alertView) {
  if (!alertView) return;
  ZQNoticeCheckUtil *notice = ZQNoticeCheckUtil::sharedInstance();
  ZQAppStorage &store = ZQPublicUtil::storage();
  // With no notice and no privacy page up, the alert goes on at once and neither block is touched.
  if (!notice->isNoticeOccurring() && !store.isShowPrivacyPolicy) {
    putAlertOnScreen(alertView, &s_.screenView());
    return;
  }
  // Both the notice's close and the privacy page's close run it: the first
  // puts the alert on, the second only brings it to the front.
  QPointer<ZQBaseHomeViewController> self(&s_.screenView());
  // The wait may outlast both the alert and the screen; these guarded pointers turn null when
  // either is destroyed, and the block then does nothing.
  QPointer<QWidget> alert(alertView);
  // The closure is copied into two places, so the flag is shared by pointer. A plain bool would be
  // separate in each copy, and the second close would place the alert again.
  auto added = std::make_shared<bool>(false);
  const auto put = [self, alert, added] {
    if (!self || !alert) return;
    if (*added) {
      alert->raise();
      return;
    }
    *added = true;
    putAlertOnScreen(alert, self);
  };
  notice->noticeAlertBlock = put;
  store.isShowPrivacyPolicyBlock = put;
}
