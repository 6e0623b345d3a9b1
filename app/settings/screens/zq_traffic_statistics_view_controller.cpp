/*
 * Shows six received-traffic figures and keeps them in step with the traffic store. initViews
 * builds the labels once; loadData then writes to them unchecked, so it must run after initViews.
 * A change notification and a confirmed clear both end in loadData, which rereads every figure and
 * lays the page out again. The store is looked up at each use through one process-wide override
 * shared by all instances. Layout first works out the insets for the current screen and
 * orientation, then places the rows from the top and the button from the bottom.
 */
#include "app/settings/screens/zq_traffic_statistics_view_controller.h"

#include <QFont>
#include <QPalette>

#include "app/foundation/zq_notification_names.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"

namespace {

// One override for the whole process, created empty on first use. It is returned by reference so
// that useStore can assign through it; an empty pointer means no override.
std::shared_ptr<zqsettings::ZQNetworkTrafficDao> &trafficScreenStore() {
  static std::shared_ptr<zqsettings::ZQNetworkTrafficDao> store;
  return store;
}

// Compares width and height in portrait order, so 1668 x 2388 matches but 2388 x 1668 does not.
bool isTrafficTabletMode(const QSize &mode) {
  return mode == QSize(1668, 2388) || mode == QSize(2048, 2732);
}

// Points of the screen's rows.
constexpr int kTrafficHeadingHeight = 36;
constexpr int kTrafficRowHeight = 44;
constexpr int kTrafficMargin = 15;
constexpr int kTrafficButtonHeight = 50;

QLabel *trafficLabel(QWidget *parent, const QString &name, const QString &text, int pixels,
                     std::uint32_t color) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(systemFontOfSize(pixels));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ZQKitStyle::colour(color));
  label->setPalette(palette);
  return label;
}

}  // namespace

// An unknown mode counts as neither notched nor tablet, which leaves the plain 64 bar and no other
// insets. Where a screen could be both, notched wins. For example 1125 x 2436 gives bar 88 and
// bottom 34 in orientation 1, but bar 64, sides 44 and bottom 21 in orientation 3.
std::optional<ZQTrafficStatisticsInsets> ZQTrafficStatisticsInsets::forScreen(
    std::optional<QSize> mode, int orientation) {
  const bool notched =
      mode && ZQNavigationBarMetrics::isNotchedScreen(std::pair{mode->width(), mode->height()});
  const bool tablet = mode && isTrafficTabletMode(*mode);
  ZQTrafficStatisticsInsets out;
  switch (orientation) {
    case 1:
    case 2:
      out.navigationHeight = notched ? 88 : 64;
      out.bottom = notched ? 34 : tablet ? 20 : 0;
      return out;
    case 3:
    case 4:
      out.navigationHeight = 64;
      out.left = out.right = notched ? 44 : 0;
      out.bottom = notched ? 21 : tablet ? 20 : 0;
      return out;
    default: return std::nullopt;
  }
}

ZQTrafficStatisticsViewController::ZQTrafficStatisticsViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setObjectName("ZQTrafficStatisticsViewController");
}

// The observer's callback holds a bare this, so its token is dropped first, while the labels it
// would write to still exist.
ZQTrafficStatisticsViewController::~ZQTrafficStatisticsViewController() {
  trafficObservers_.clear();
  APP_LOG_INFO("dealloc");
}

// Screens already open are not refreshed; they pick up the new store at their next load or clear.
void ZQTrafficStatisticsViewController::useStore(
    std::shared_ptr<zqsettings::ZQNetworkTrafficDao> store) {
  trafficScreenStore() = std::move(store);
}

std::shared_ptr<zqsettings::ZQNetworkTrafficDao> ZQTrafficStatisticsViewController::store() const {
  if (auto s = trafficScreenStore()) return s;
  return zqsettings::ZQNetworkTrafficDao::sharedInstance();
}

// The prefix goes into the object names: "Mobile" gives "MobileHeading", "todayMobileCaption" and
// "todayMobileTrafficLabel". The labels are children of the screen, so Section holds plain
// pointers and deletes nothing.
ZQTrafficStatisticsViewController::Section ZQTrafficStatisticsViewController::makeSection(
    const char *heading, const char *objectPrefix) {
  Section s;
  s.heading = trafficLabel(this, QString(objectPrefix) + "Heading", localizedText(heading), 13,
                           ZQKitPalette::kHint);
  s.heading->setAutoFillBackground(true);
  // Starts from the label's current palette so that the text colour set by trafficLabel is kept.
  QPalette palette = s.heading->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  s.heading->setPalette(palette);
  s.heading->setIndent(kTrafficMargin);
  const char *captions[] = {"今日", "本月", "总计"};
  const char *names[] = {"today", "month", "all"};
  // Captions and figures are pushed in step: index i in both lists is the same row, in the order
  // today, month, all. initViews and the layout rely on this.
  for (int i = 0; i < 3; ++i) {
    s.captions.push_back(trafficLabel(this, QString(names[i]) + objectPrefix + "Caption",
                                      localizedText(captions[i]), 15, ZQKitPalette::kListText));
    QLabel *figure = trafficLabel(this, QString(names[i]) + objectPrefix + "TrafficLabel", "0.00 B",
                                  15, ZQKitPalette::kListText);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s.figures.push_back(figure);
  }
  return s;
}

void ZQTrafficStatisticsViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("流量统计"));
  // The rows on white, the section headings on grey.
  setAutoFillBackground(true);
  QPalette background = palette();
  background.setColor(QPalette::Window, Qt::white);
  setPalette(background);
  mobile_ = makeSection("移动数据流量", "Mobile");
  wifi_ = makeSection("WiFi流量", "Wifi");
  // The public pointers name the same labels the sections hold, so loadData writes through one and
  // the layout moves the other.
  todayMobileTrafficLabel = mobile_.figures[0];
  monthMobileTrafficLabel = mobile_.figures[1];
  allMobileTrafficLabel = mobile_.figures[2];
  todayWifiTrafficLabel = wifi_.figures[0];
  monthWifiTrafficLabel = wifi_.figures[1];
  allWifiTrafficLabel = wifi_.figures[2];
  tipLabel = trafficLabel(this, "tipLabel", QString(), 12, ZQKitPalette::kHint);
  tipLabel->setWordWrap(true);
  tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  clearDataButton = new QPushButton(localizedText("清空数据"), this);
  clearDataButton->setObjectName("clearDataButton");
  clearDataButton->setFont(systemFontOfSize(16));
  connect(clearDataButton, &QPushButton::clicked, this, [this] { onClearDataButtonClick(); });
}

void ZQTrafficStatisticsViewController::initListener() {
  ZQBaseViewController::initListener();
  // The token is kept in a member because the callback must not outlive the screen.
  trafficObservers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
      zqnotice::kNotificationZQNetworkTrafficChanged,
      [this](const platform::Notification &n) { onTrafficChanged(n); }));
}

void ZQTrafficStatisticsViewController::onTrafficChanged(const platform::Notification &) {
  loadData();
}

void ZQTrafficStatisticsViewController::loadData() {
  ZQBaseViewController::loadData();
  // Holding a shared pointer for the whole load means all six figures come from one store, even if
  // the override is replaced meanwhile.
  auto s = store();
  auto show = [](QLabel *label, const std::string &text) {
    label->setText(QString::fromStdString(text));
  };
  show(todayWifiTrafficLabel, s->dayWifiByteSizeString());
  show(monthWifiTrafficLabel, s->mouthWifiByteSizeString());
  show(allWifiTrafficLabel, s->allWifiByteSizeString());
  show(todayMobileTrafficLabel, s->dayMobileByteSizeString());
  show(monthMobileTrafficLabel, s->mouthMobileByteSizeString());
  show(allMobileTrafficLabel, s->allMobileByteSizeString());
  tipLabel->setText(localizedText("流量统计提示"));
  // The tip's height depends on its wrapped text, which has just been set, so the layout is run
  // again here.
  viewDidLayoutSubviews();
}

void ZQTrafficStatisticsViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  clearDataButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { background-color: $groundPale; color: $listText; border: none; }"
      " QPushButton:pressed { color: $pressedBlue; }"));
}

void ZQTrafficStatisticsViewController::onClearDataButtonClick() {
  // The handlers hold a QPointer, so an answer given after the screen is gone does nothing. Cancel
  // passes 0 and delete passes 1.
  clearAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      localizedText("系统提示"), localizedText("确定清空流量统计数据吗？"), 1, this,
      localizedText("取消"),
      [self = QPointer(this)] {
        if (self) self->alertViewClickedButtonAtIndex(0);
      },
      localizedText("删除"),
      [self = QPointer(this)] {
        if (self) self->alertViewClickedButtonAtIndex(1);
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQTrafficStatisticsViewController::alertViewClickedButtonAtIndex(int index) {
  if (index != 1) return;
  store()->clearRecordByteSize();
  // Reloads directly, so the zeroed figures show without waiting for a change notification.
  loadData();
}

// For an orientation forScreen does not know, the insets of the last layout stay in force.
void ZQTrafficStatisticsViewController::viewDidLayoutSubviews() {
  const auto orientation = platform::ui::ScreenMetrics::statusBarOrientation(this);
  if (auto next = ZQTrafficStatisticsInsets::forScreen(platform::ui::ScreenMetrics::modePixelSize(),
                                                       static_cast<int>(orientation)))
    insets = *next;
  if (navigationBar())
    navigationBar()->setMetrics(insets.navigationHeight, insets.left, insets.right);
  ZQBaseViewController::viewDidLayoutSubviews();
  // Layout can come before initViews. The button is the last widget made there, so once it exists
  // the labels do too.
  if (!clearDataButton) return;
  const int left = insets.left, w = width() - insets.left - insets.right;
  int y = insets.navigationHeight;
  for (Section *s : {&mobile_, &wifi_}) {
    s->heading->setGeometry(left, y, w, kTrafficHeadingHeight);
    y += kTrafficHeadingHeight;
    for (size_t i = 0; i < s->captions.size(); ++i) {
      // Three margins are taken off: left, middle and right. At width 375 each half is (375 - 45)
      // / 2 = 165, so the caption spans 15 to 180 and the figure 195 to 360.
      const int half = (w - 3 * kTrafficMargin) / 2;
      s->captions[i]->setGeometry(left + kTrafficMargin, y, half, kTrafficRowHeight);
      s->figures[i]->setGeometry(left + 2 * kTrafficMargin + half, y, half, kTrafficRowHeight);
      y += kTrafficRowHeight;
    }
  }
  const int buttonTop = height() - insets.bottom - kTrafficButtonHeight;
  clearDataButton->setGeometry(left, buttonTop, w, kTrafficButtonHeight);
  const int tipWidth = w - 2 * kTrafficMargin;
  const int tipHeight = tipLabel->heightForWidth(tipWidth);
  // The tip gets the room between rows and button, less 12 above and 12 below, and is never given
  // a negative height. On a 375 x 667 screen without side or bottom insets the rows end at 64 + 2
  // * (36 + 3 * 44) = 400 and the button starts at 617, so the tip has at most 193.
  tipLabel->setGeometry(left + kTrafficMargin, y + 12, tipWidth,
                        std::min(std::max(tipHeight, 0), std::max(buttonTop - y - 24, 0)));
}
