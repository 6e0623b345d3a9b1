/*
 * Lays a bar with one line of advice over the bottom of the panes and takes it away again by
 * itself. The first show builds the bar, hidden, and every show then picks the text anew from the
 * streams the page's panes are playing and sizes the bar to it. Showing also queues a delayed hide
 * on the main queue, and hiding stamps firstTime, which the next show is measured against. The
 * bar's pointer lives in the screen's views record, so other panels see it too, while the widget
 * itself belongs to the screen.
 */
#include "app/live/screens/zq_live_remind_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/panes/screens/zq_live_pane_grid.h"

#include <QFontMetrics>
#include <algorithm>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

constexpr double kRemindEverySeconds = 180;
constexpr double kRemindShownSeconds = 10;
constexpr int32_t kRemindFrameCountAfter = 8;
constexpr const char *kRemindFluentKey = "视频卡顿，建议切换为流畅模式。";
constexpr const char *kRemindNetworkKey = "视频卡顿，请检查网络。";

// The clock the bar's wait is counted in: seconds since 2001-01-01 UTC.
double remindAbsoluteNow() { return platform::Clock::current()->wallNow() - 978307200.0; }

// The height one remind text takes at font 12 within `width` (no bound when
// there is no width yet).
int remindTextHeight(const QString &text, int width) {
  // A width of zero or less means the bar has no usable size yet; the bound of 1 << 20 then leaves
  // the text on one line instead of wrapping it at every word.
  const QFontMetrics metrics(systemFontOfSize(12));
  const int bound = width > 0 ? width : 1 << 20;
  return metrics.boundingRect(QRect(0, 0, bound, 1 << 20), Qt::TextWordWrap, text).height();
}

}  // namespace

// remindView is a reference bound to the record's pointer, so links.views must be set before the
// panel is made.
ZQLiveRemindPanel::ZQLiveRemindPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                     const ZQLivePanelLinks &links)
    : remindView(links.views->remindView), host_(std::move(host)), state_(state), links_(links) {}

// The bar is not deleted here: it is a child of the panelParent() widget and goes with it.
ZQLiveRemindPanel::~ZQLiveRemindPanel() = default;

void ZQLiveRemindPanel::showRemindView() {
  if (!remindView) creatRemindView();
  // A fresh bar is hidden and passes. A call while the bar shows ends here, so it neither
  // lengthens the ten seconds nor queues a second hide.
  if (!remindView->isHidden()) return;
  // The wait runs from the last hide, not the last show: hidden at second 1000, the bar can return
  // from 1180. While firstTime is still 0 the difference is all the time since 2001, so the first
  // show passes.
  if (remindAbsoluteNow() - firstTime < kRemindEverySeconds) return;
  remindView->show();
  setRemindViewFrameWithIsPortrait(!state_.landscape());
  std::weak_ptr<int> life = life_;
  platform::mainQueue()->after(kRemindShownSeconds, [this, life] {
    if (!life.expired()) hideRemindView();
  });
}

// Each call restarts the wait once a bar exists, even if the bar was hidden already.
void ZQLiveRemindPanel::hideRemindView() {
  if (!remindView) return;
  remindView->hide();
  firstTime = remindAbsoluteNow();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return;
  for (const auto &pane : liveModel->getCachePageCellList())
    if (pane) pane->frameCount.store(kRemindFrameCountAfter);
}

void ZQLiveRemindPanel::creatRemindView() {
  QWidget *screen = host_->panelParent();
  remindView = new QWidget(screen);
  remindView->setObjectName("remindView");
  zq_live_layout::setViewColor(remindView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kMaskAlpha));
  remindLabel = new QLabel(remindView);
  remindLabel->setObjectName("remindLabel");
  remindLabel->setFont(systemFontOfSize(12));
  zqSetRole(remindLabel, "onDark");
  remindLabel->setAlignment(Qt::AlignCenter);
  remindLabel->setWordWrap(true);
  remindLabel->setText(localizedText(kRemindFluentKey));
  remindView->hide();
  QWidget *cover = links_.views->favoCoverView;
  // stackUnder() only works between siblings, hence the parent check before it.
  if (cover && cover->parentWidget() == screen && !cover->isHidden())
    remindView->stackUnder(cover);
  else
    remindView->raise();
  setRemindViewFrameWithIsPortrait(!state_.landscape());
}

// The fluent-stream advice is worth giving when some playing pane of the
// page runs a stream above the fluent one its device offers.
std::string ZQLiveRemindPanel::remindTextKey_() const {
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel) return kRemindNetworkKey;
  for (const auto &pane : liveModel->getCachePageCellList()) {
    const auto channel = pane ? pane->channelInfo : nullptr;
    // A null pane has left channel null, so it is skipped before isPlaying is read.
    if (!channel || !pane->isPlaying.load()) continue;
    const auto device =
        ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(channel->deviceId());
    const auto local = device ? device->localDeviceInfo() : nullptr;
    const int32_t playing = channel->previewInfoBean()->liveStreamTypePlaying();
    int32_t value = playing;
    // With playing at 1, this case compares as 2, and the CDN case below always compares as 3,
    // which neither test at the end of the loop accepts.
    if (local && local->isDemo && channel->channelDetailInfo()->channelIndex() == 4)
      value = playing + 1;
    else if (device && device->isDemoDevice() && local && local->isDemoSuppurtCdn)
      value = 3;
    const bool sdk3 = device && device->sdkKind() == ZQDeviceKind::SDK3;
    // SDK3 devices match below 2, others, an unknown device included, only at 1 or 2. So a value
    // of 2 gives the fluent advice except on SDK3. The first pane that matches decides.
    if (sdk3 ? value < 2 : (value == 1 || value == 2)) return kRemindFluentKey;
  }
  return kRemindNetworkKey;
}

void ZQLiveRemindPanel::setRemindViewFrameWithIsPortrait(bool portrait) {
  if (!remindView) return;
  const QString text = localizedText(remindTextKey_().c_str());
  remindLabel->setText(text);
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const int w = static_cast<int>(p.width), h = static_cast<int>(p.height);
  const int t = remindTextHeight(text, remindView->width() - 90);
  const int barHeight = t + 10;
  if (portrait) {
    const QRect panes = paneArea_();
    // y plus height is the edge just past the panes, where QRect::bottom() would be one less: 64 +
    // 300 gives 364, and a bar 30 high starts at 334.
    const int paneBottom = panes.isNull() ? h : panes.y() + panes.height();
    remindView->setGeometry(0, paneBottom - barHeight, w, barHeight);
  } else if (p.isNotched()) {
    // Keeps 44 free at each side, so a width of 844 leaves a bar of 756.
    remindView->setGeometry(44, h - barHeight, w - 88, barHeight);
  } else {
    remindView->setGeometry(0, h - barHeight, w, barHeight);
  }
  remindLabel->setGeometry(10, 5, remindView->width() - 20, t);
}

void ZQLiveRemindPanel::updateRemindViewFrameWithOriginY(double y) {
  if (!remindView) return;
  remindView->move(0, static_cast<int>(y));
}

QRect ZQLiveRemindPanel::paneArea_() const {
  return links_.selection->paneArea().value_or(QRect());
}
