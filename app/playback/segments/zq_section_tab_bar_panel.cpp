// The segment overview's bottom bar: its three buttons, their looks and
// the landscape bars' countdown. The frames are the playback rules'
// (zq_section_overview_layout.h).
#include "app/playback/segments/zq_section_tab_bar_panel.h"

#include <string>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_section_overview_layout.h"

using SectionTabBar = ZQSectionTabBarPanel;

namespace {

constexpr double kTabBarHideSeconds = 5.0;

// The parent owns the button. Without a focus policy, a click or the Tab key leaves the keyboard
// focus where it was.
QPushButton *tabBarButton(QWidget *parent, const char *name) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFlat(true);
  return button;
}

}  // namespace

// Only the host is bound here. The button slots and the bar functions go through `peers_`, which
// must be filled in before any of them runs.
SectionTabBar::ZQSectionTabBarPanel(QObject *parent, ZQSectionTabBarHost &host)
    : QObject(parent), host_(host) {}

SectionTabBar::~ZQSectionTabBarPanel() {
  // Dropped before the timer is stopped, so a countdown callback that still arrives finds its
  // token expired and leaves the panel alone.
  life_.reset();
  stopHideBottomTabBarTimer();
}

// Must run before the frame, show and hide functions, which use these widgets unchecked. The
// buttons are children of the bar, so hiding the bar hides them too.
void SectionTabBar::makeViews(QWidget *parent) {
  bottomTabBar = new QWidget(parent);
  bottomTabBar->setObjectName("bottomTabBar");
  sectionAgainButton = tabBarButton(bottomTabBar, "sectionAgainButton");
  // `peers_` is read at the click, not at the connection, so the peers may be set after the views
  // are made.
  connect(sectionAgainButton, &QPushButton::clicked, this,
          [this] { peers_.levels->onSectionAgainButtonClick(sectionAgainButton); });
  sectionPlayButton = tabBarButton(bottomTabBar, "sectionPlayButton");
  connect(sectionPlayButton, &QPushButton::clicked, this,
          [this] { host_.onSectionPlayButtonClick(sectionPlayButton); });
  sectionSaveButton = tabBarButton(bottomTabBar, "sectionSaveButton");
  connect(sectionSaveButton, &QPushButton::clicked, this,
          [this] { host_.onSavePictureButtonClick(sectionSaveButton); });
}

// ------------------------------------------------------------- the looks

void SectionTabBar::setSegmentButtonImages_(bool portrait) {
  // Landscape pictures differ by a suffix at the very end of the name: "split_normal" in portrait,
  // "split_normal_Land" in landscape.
  const std::string land = portrait ? "" : "_Land";
  const struct {
    QPushButton *button;
    const char *stem;
  } buttons[] = {{sectionAgainButton, "split"},
                 {sectionPlayButton, "play"},
                 {sectionSaveButton, "save_picture"}};
  for (const auto &b : buttons) {
    const std::string stem = b.stem;
    zqRecordSetButtonImage(b.button, ZQControlState::Normal, stem + "_normal" + land);
    zqRecordSetButtonImage(b.button, ZQControlState::Selected, stem + "_selected" + land, true);
    // A pressed button borrows the selected picture; there is no separate name for the highlighted
    // state.
    zqRecordSetButtonImage(b.button, ZQControlState::Highlighted, stem + "_selected" + land, true);
    zqRecordSetButtonImage(b.button, ZQControlState::Disabled, stem + "_disable" + land);
  }
}

void SectionTabBar::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  zqSetRole(button, portrait ? "plainButton" : "roundOnPicture");
}

// Lays out and restyles the bar for one orientation, so it has to be called again when the
// orientation changes. It does not touch the countdown.
void SectionTabBar::setBottomTabBarViewFrameWithIsPortrait(bool portrait) {
  using zq_live_layout::toRect;
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  bottomTabBar->setGeometry(toRect(f.tabBar));
  zq_live_layout::setViewColor(bottomTabBar, portrait
                                                 ? ZQKitStyle::colour(ZQKitPalette::kToolBarDark)
                                                 : QColor(Qt::transparent));
  // Qt places a child relative to its parent, so these three frames count from the bar's own
  // corner, not the screen's.
  sectionAgainButton->setGeometry(toRect(f.again));
  sectionPlayButton->setGeometry(toRect(f.play));
  sectionSaveButton->setGeometry(toRect(f.save));
  setSegmentButtonImages_(portrait);
  for (QPushButton *button : {sectionAgainButton, sectionPlayButton, sectionSaveButton}) {
    setButtonFrameWithIsPortrait(portrait, button);
    button->setIconSize(QSize(44, 44));
  }
  // Brings back a bar that the countdown had hidden before the layout changed.
  bottomTabBar->show();
}

// --------------------------------------------------------- the countdown

void SectionTabBar::showAction() {
  // Shows the bars without starting the countdown; they stay until startHideBottomTabBarTimer() is
  // called and runs out.
  host_.overviewHead()->show();
  peers_.count->countView()->show();
  bottomTabBar->show();
  peers_.range->rangeView()->show();
  peers_.strip->timeBgView()->show();
}

void SectionTabBar::hideAction() {
  host_.overviewHead()->hide();
  peers_.count->countView()->hide();
  bottomTabBar->hide();
  peers_.range->rangeView()->hide();
  ZQSectionStripCalls &strip = *peers_.strip;
  // The strip stays while its bottom panel is open, so the countdown cannot take it away in the
  // middle of an adjustment. isHidden() reads the panel's own flag, whatever its parents' state.
  strip.timeBgView()->setVisible(!strip.bottomBgView()->isHidden());
}

void SectionTabBar::startHideBottomTabBarTimer() {
  // In portrait this returns before touching a timer that is already running; hideBottomTabBar()
  // makes such a timer harmless.
  if (!peers_.layout->overviewLandscape()) return;
  // Each call starts the wait afresh: called at 0 s and again at 3 s, the bars go at 8 s, not at 5
  // s.
  if (hideBottomTabBarTimer) hideBottomTabBarTimer->invalidate();
  hideBottomTabBarTimer = platform::Timer::scheduled(kTabBarHideSeconds, false,
                                                     [this, life = lifeWeak_](platform::Timer &) {
                                                       // The callback holds a bare `this`, so the token is
                                                       // tested before any member is used.
                                                       if (life.lock()) hideBottomTabBar();
                                                     });
}

// May be called with no timer set, and more than once.
void SectionTabBar::stopHideBottomTabBarTimer() {
  if (hideBottomTabBarTimer) hideBottomTabBarTimer->invalidate();
  hideBottomTabBarTimer.reset();
}

void SectionTabBar::hideBottomTabBar() {
  // The orientation is asked again because the device may have turned to portrait during the five
  // seconds, where the bars must stay.
  if (peers_.layout->overviewLandscape()) hideAction();
}
