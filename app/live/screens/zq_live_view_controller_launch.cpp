// The launch prompts as the live screen raises them: the cloud notice first,
// the version prompt once the notice has closed, and the two device prompts
// of the launch LAN search (new devices found, no device at all) only while
// neither a notice nor another alert is up.
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/zq_launch_neighbours.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"

namespace {

// Once per run of the app.
struct LiveLaunchOnce {
  bool versionPrompt = false;
  bool launchSearchQuestion = false;
};
LiveLaunchOnce &liveLaunchOnce() {
  static LiveLaunchOnce *once = new LiveLaunchOnce;
  return *once;
}

// The new-device prompt, when the search still owes it and nothing else is up.
void liveLaunchShowNewDevicePrompt() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  if (ZQNoticeCheckUtil::sharedInstance()->isNoticeOccurring() || search->isAlertViewShowed())
    return;
  search->showAlertView();
  search->setNeedShowLaunchSearchAlertView(false);
}

}  // namespace

void zqLiveLaunchResetOncePerRun() { liveLaunchOnce() = LiveLaunchOnce(); }

void ZQLiveViewController::showCloudNotice_() {
  const auto user = ZQPublicUtil::storage().readUserInfo();
  alert = zqAlertNewNoticeDetailWithAccountUid(user ? user->uid : std::string());
  // Over the version prompt the notice does not darken the screen twice.
  if (alert && ZQVersionCheckUtil::sharedInstance()->isShowing) {
    alert->backgroundColor = Qt::transparent;
    alert->update();
  }
}

void ZQLiveViewController::popUpJQCloudNotice() {
  isNoticeCheck = true;
  showCloudNotice_();
  if (ZQVersionCheckUtil::sharedInstance()->isShowing)
    ZQLaunchSearchUtils::sharedInstance()->setIsAlertViewShowed(true);
}

void ZQLiveViewController::popUpVersionUpgrade() {
  if (isNoticeCheck) return;
  ZQVersionCheckUtil *version = ZQVersionCheckUtil::sharedInstance();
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

void ZQLiveViewController::presentUpgradeView() {
  isNoticeCheck = false;
  popUpVersionUpgrade();
}

void ZQLiveViewController::loadAlertViewForLaunch() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  if (!search->isOnLaunchSearch()) return;
  if (search->needShowLaunchSearchAlertView() && search->deviceListCount() > 0) {
    zqLaunchSearchCurrentViewController() = this;
    platform::DispatchQueue::global()->async([] {
      ZQLaunchSearchUtils::sharedInstance()->findNewDeviceAndAlertViewNeedLoadDiscoveryDeviceMethod(
          false, [] { platform::mainQueue()->async(liveLaunchShowNewDevicePrompt); });
    });
    return;
  }
  onMainQueue_([this] {
    if (!checkDeviceAlertViewShow() || ZQLaunchSearchUtils::sharedInstance()->isAlertViewShowed())
      return;
    showDeviceAlertView();
    ZQPublicUtil::storage().hasShowDeviceAlertViewForAccount = true;
  });
}

void ZQLiveViewController::startLaunchSearch_() {
  ZQLaunchSearchUtils *search = ZQLaunchSearchUtils::sharedInstance();
  if (!liveLaunchOnce().launchSearchQuestion) {
    liveLaunchOnce().launchSearchQuestion = true;
    search->isNeedShowAlertViewWithBlock([](bool need) {
      ZQLaunchSearchUtils::sharedInstance()->setNeedShowLaunchSearchAlertView(need);
    });
  }
  const std::weak_ptr<int> life = life_;
  platform::DispatchQueue::global()->async([this, life] {
    ZQLaunchSearchUtils::sharedInstance()->discoveryDevice([this, life] {
      platform::mainQueue()->async([this, life] {
        if (life.lock()) loadAlertViewForLaunch();
      });
    });
  });
}
