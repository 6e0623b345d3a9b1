#include "app/kit/ui/zq_launch_neighbours.h"

#include "platform/foundation/logger.h"

namespace {

QPointer<ZQADView> g_launchADView;

std::function<void()> &installedExitApplication() {
  static std::function<void()> exit;
  return exit;
}

}  // namespace

ZQLaunchSearchUtils *ZQLaunchSearchUtils::sharedInstance() {
  static ZQLaunchSearchUtils *const instance = new ZQLaunchSearchUtils;
  return instance;
}

ZQUpgradeAutoSearchUtil *ZQUpgradeAutoSearchUtil::sharedInstance() {
  static ZQUpgradeAutoSearchUtil *const instance = new ZQUpgradeAutoSearchUtil;
  return instance;
}

ZQNoticeCheckUtil *ZQNoticeCheckUtil::sharedInstance() {
  static ZQNoticeCheckUtil *const instance = new ZQNoticeCheckUtil;
  return instance;
}

ZQVersionCheckUtil *ZQVersionCheckUtil::sharedInstance() {
  static ZQVersionCheckUtil *const instance = new ZQVersionCheckUtil;
  return instance;
}

void ZQVersionCheckUtil::exitApplication() {
  if (const std::function<void()> exit = installedExitApplication()) {
    exit();
    return;
  }
  APP_LOG_INFO("no exit installed: the app keeps running");
}

void ZQVersionCheckUtil::setExitApplication(std::function<void()> exit) {
  installedExitApplication() = std::move(exit);
}

ZQADView *ZQADView::launchADView() { return g_launchADView; }

void ZQADView::setLaunchADView(ZQADView *view) { g_launchADView = view; }

void ZQADView::finish() {
  auto block = std::move(noticeAlertBlock);
  noticeAlertBlock = nullptr;
  if (block) block();
}

void resetZQLaunchNeighbours() {
  *ZQLaunchSearchUtils::sharedInstance() = ZQLaunchSearchUtils();
  *ZQUpgradeAutoSearchUtil::sharedInstance() = ZQUpgradeAutoSearchUtil();
  *ZQNoticeCheckUtil::sharedInstance() = ZQNoticeCheckUtil();
  *ZQVersionCheckUtil::sharedInstance() = ZQVersionCheckUtil();
  g_launchADView = nullptr;
}
