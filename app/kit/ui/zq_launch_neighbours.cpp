/*
 * Keeps the start-up prompts' shared state in process-wide objects, which resetZQLaunchNeighbours
 * sets back to their defaults in place, so pointers to them stay valid.
 */
#include "app/kit/ui/zq_launch_neighbours.h"

#include "platform/foundation/logger.h"

namespace {

// QPointer turns null by itself when the view is deleted, so launchADView never hands out a
// dangling pointer.
QPointer<ZQADView> g_launchADView;

}  // namespace

QPointer<QWidget> &zqLaunchSearchCurrentViewController() {
  static auto *screen = new QPointer<QWidget>;
  return *screen;
}

ZQUpgradeAutoSearchUtil *ZQUpgradeAutoSearchUtil::sharedInstance() {
  static ZQUpgradeAutoSearchUtil *const instance = new ZQUpgradeAutoSearchUtil;
  return instance;
}

ZQNoticeParkedPrompts &zqNoticeParkedPrompts() {
  static auto *parked = new ZQNoticeParkedPrompts;
  return *parked;
}

ZQADView *ZQADView::launchADView() { return g_launchADView; }

void ZQADView::setLaunchADView(ZQADView *view) { g_launchADView = view; }

void ZQADView::finish() {
  // The block is taken out before it runs, so a second finish runs nothing and the block may set a
  // new one.
  auto block = std::move(noticeAlertBlock);
  noticeAlertBlock = nullptr;
  if (block) block();
}

void resetZQLaunchNeighbours() {
  ZQLaunchSearchUtils::reset();
  zqLaunchSearchCurrentViewController() = nullptr;
  *ZQUpgradeAutoSearchUtil::sharedInstance() = ZQUpgradeAutoSearchUtil();
  ZQNoticeCheckUtil::reset();
  zqNoticeParkedPrompts() = ZQNoticeParkedPrompts();
  ZQVersionCheckUtil::reset();
  g_launchADView = nullptr;
}
