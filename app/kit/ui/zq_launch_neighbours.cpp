#include "app/kit/ui/zq_launch_neighbours.h"

namespace {

QPointer<ZQADView> g_launchADView;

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
