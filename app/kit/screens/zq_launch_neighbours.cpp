/*
 * Keeps the process-wide state that the start-up prompts share: the launch search's screen, the
 * upgrade search, the parked prompts, the advertisement and the notice presenter. Callers read and
 * write it through accessors that return the one live object. Widgets are held by QPointer, so a
 * destroyed screen reads as null.
 */
#include "app/kit/screens/zq_launch_neighbours.h"

#include "platform/foundation/logger.h"

namespace {

QPointer<ZQADView> g_launchADView;

ZQNoticeAlertPresenter &zqNoticeAlertPresenter() {
  // Allocated once and never deleted, so it stays usable while other statics are destroyed at
  // exit.
  static auto *presenter = new ZQNoticeAlertPresenter;
  return *presenter;
}

}  // namespace

QPointer<QWidget> &zqLaunchSearchCurrentViewController() {
  static auto *screen = new QPointer<QWidget>;
  return *screen;
}

// The reset assigns fresh members into this same object, so a pointer kept by a caller stays
// valid.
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
  // The block leaves the member before it runs, so a second finish() runs nothing and a block that
  // sets a new one does not lose it.
  auto block = std::move(noticeAlertBlock);
  noticeAlertBlock = nullptr;
  if (block) block();
}

void setZQNoticeAlertPresenter(ZQNoticeAlertPresenter presenter) {
  zqNoticeAlertPresenter() = std::move(presenter);
}

ZQNoticeAlertView *zqAlertNewNoticeDetailWithAccountUid(const std::string &uid) {
  const ZQNoticeAlertPresenter &presenter = zqNoticeAlertPresenter();
  return presenter ? presenter(uid) : nullptr;
}

void resetZQLaunchNeighbours() {
  ZQLaunchSearchUtils::reset();
  zqLaunchSearchCurrentViewController() = nullptr;
  *ZQUpgradeAutoSearchUtil::sharedInstance() = ZQUpgradeAutoSearchUtil();
  ZQNoticeCheckUtil::reset();
  zqNoticeParkedPrompts() = ZQNoticeParkedPrompts();
  ZQVersionCheckUtil::reset();
  g_launchADView = nullptr;
  zqNoticeAlertPresenter() = nullptr;
}
