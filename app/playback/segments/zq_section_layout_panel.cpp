// The segment playing screen's layouts panel: its three layouts: portrait, landscape and full
// screen, each setting every frame it owns so that it can run again after
// a rotation, an appearance or a change of mode. The frames and pictures
// are zq_section_playing_layout.h's; this puts them on the views.
#include "app/playback/segments/zq_section_layout_panel.h"

#include <QFontMetricsF>
#include <QLabel>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/system/qmtk_network_util.h"
#include "app/playback/segments/zq_section_controls_panel.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/segments/zq_section_fish_eye_panel.h"
#include "app/playback/segments/zq_section_full_screen_panel.h"
#include "app/playback/segments/zq_section_search_panel.h"
#include "app/playback/segments/zq_section_sound_panel.h"
#include "app/playback/segments/zq_section_speed_panel.h"
#include "app/playback/segments/zq_section_zoom_panel.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/segments/zq_section_records_panel.h"
#include "app/playback/segments/zq_section_views_panel.h"
#include "app/playback/zq_section_playing_layout.h"
#include "app/playback/zq_section_playing_panes.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live_layout::placeIn;
using zq_live_layout::toRect;
using zq_playback::ZQSectionPlayingFrames;
using zq_playback::ZQSectionPlayingLayout;
using zq_playback::ZQSectionPlayingLook;
using zq_playback::ZQSectionPlayingRect;

// The frames of `layout` for the main screen now.
ZQSectionPlayingFrames sectionFramesNow(const ZQSectionSearchPanel &search,
                                        ZQSectionPlayingLayout layout) {
  zq_playback::ZQSectionPlayingTextWidths texts;
  if (search.dateLabel) {
    const QFontMetricsF metrics(search.dateLabel->font());
    texts.date = metrics.horizontalAdvance("2044-04-04");
    texts.time = QFontMetricsF(search.timeLabel->font()).horizontalAdvance("04:44:44");
  }
  return zq_playback::zqSectionPlayingFrames(zq_live_layout::profile(), layout, texts);
}

// The layout a method's portrait flag stands for: off portrait the
// full-screen frames while that mode is on.
ZQSectionPlayingLayout sectionLayoutOf(bool portrait) {
  if (portrait) return ZQSectionPlayingLayout::Portrait;
  return zqVideoFullScreen() ? ZQSectionPlayingLayout::FullScreen
                             : ZQSectionPlayingLayout::Landscape;
}

void sectionPlace(QWidget *view, const ZQSectionPlayingRect &frame) {
  if (view) view->setGeometry(toRect(frame));
}

// `view` into `parent` at `frame`, shown.
void sectionPut(QWidget *view, QWidget *parent, const ZQSectionPlayingRect &frame) {
  if (!view) return;
  placeIn(view, parent);
  sectionPlace(view, frame);
  view->show();
}

void sectionApplyLook(QPushButton *button, const ZQSectionPlayingLook &look) {
  zqRecordSetButtonImage(button, ZQControlState::Normal, look.normal);
  zqRecordSetButtonImage(button, ZQControlState::Highlighted, look.highlighted, !look.byName);
  zqRecordSetButtonImage(button, ZQControlState::Selected, look.selected, !look.byName);
  zqRecordSetButtonImage(button, ZQControlState::Disabled, look.disabled);
}

// A fill under the button's pictures (the normal state's), with its
// corners rounded by `radius`.
void sectionButtonGround(QPushButton *button, const QColor &color, double radius) {
  button->setProperty("normalBackgroundColor", color);
  ZQButtonCategory::setBackgroundColour(button, color, ZQControlState::Normal);
  zq_live_layout::setCornerRadius(button, radius);
}

// `tool` into `bar` at `frame`, shown, in the layout's look.
void sectionPlaceTool(ZQSectionLayoutPanel &layout, QPushButton *tool, QWidget *bar,
                      const zq_live::ZQLiveRect &frame, bool portrait) {
  if (!tool || !bar) return;
  placeIn(tool, bar);
  tool->setGeometry(toRect(frame));
  layout.setButtonFrameWithIsPortrait(portrait, tool);
  tool->show();
}

void sectionSetFont(QLabel *label, int pixelSize) {
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(false);
  label->setFont(font);
}

QString layoutChannelName(const ZQSectionLayoutHost::Pane &pane) {
  if (!pane || !pane->channelInfo) return {};
  return QString::fromStdString(pane->channelInfo->channelDetailInfo()->channelName());
}

}  // namespace

// ----------------------------------------------------------- whole layouts

void ZQSectionLayoutPanel::setFrame() {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  zq_live_layout::setViewColor(v.screen, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  setMiddleViewFrameWithIsPortrait(true);
  setBottomView3FrameWithIsPortrait(true);
  setTimeBgViewFrameWithIsPortrait(true);
  setBottomView2FrameWithIsPortrait(true);
  setSpeedChangeViewFrameWithIsPortrait(true);
  setFishEyeViewWithIsPortrait(true);
  const ZQSectionPlayingFrames f =
      sectionFramesNow(host_.search(), ZQSectionPlayingLayout::Portrait);
  sectionPlace(host_.search().datePickerView(), *f.picker);
  sectionPlace(host_.views().toastView(), *f.toast);
  host_.controls().updateBarStatus();
  host_.fullScreen().fullScreenButton()->hide();
  if (host_.screenState().fullScreen()) v.live->hide();
}

void ZQSectionLayoutPanel::setLandFrame() {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  host_.screenState().setFullScreen(false);
  zq_live_layout::setViewColor(v.screen, Qt::black);
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  setMiddleViewFrameWithIsPortrait(false);
  setBottomView3FrameWithIsPortrait(false);
  setTimeBgViewFrameWithIsPortrait(false);
  setBottomView2FrameWithIsPortrait(false);
  setSpeedChangeViewFrameWithIsPortrait(false);
  setFishEyeViewWithIsPortrait(false);
  const ZQSectionPlayingFrames f =
      sectionFramesNow(host_.search(), ZQSectionPlayingLayout::Landscape);
  host_.search().datePickerView()->raise();
  v.blackView->stackUnder(host_.search().datePickerViewIfMade());
  sectionPlace(host_.search().datePickerViewIfMade(), *f.picker);
  sectionPlace(host_.views().toastView(), *f.toast);
  host_.views().toastView()->raise();
  host_.fullScreen().startHideViewTimer();
  host_.controls().updateBarStatus();
}

void ZQSectionLayoutPanel::applyToolLooks_(bool landscape) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const auto looks = zq_playback::zqSectionPlayingLooks(landscape);
  sectionApplyLook(v.camera, looks.camera);
  sectionApplyLook(v.video, looks.video);
  sectionApplyLook(v.sound, looks.sound);
  sectionApplyLook(v.live, looks.live);
  // The stream button's pictures follow the layout flags, not the argument.
  sectionApplyLook(v.stream, zq_playback::zqSectionPlayingLooks(host_.screenState().landscape() ||
                                                                host_.screenState().fullScreen())
                                 .stream);
}

void ZQSectionLayoutPanel::setFullScreenFrame() {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  host_.screenState().setFullScreen(true);
  v.middle->hide();
  v.bottom->hide();
  host_.views().rightToolView()->show();
  setHeadViewFrameWithIsFullScreen(true);
  setCollectionViewFrameWithIsPortrait(false);
  setSpeedChangeViewFrameWithIsPortrait(false);
  setBottomView3FrameWithIsPortrait(false);
  const ZQSectionPlayingFrames f =
      sectionFramesNow(host_.search(), ZQSectionPlayingLayout::FullScreen);
  sectionPlace(host_.views().rightToolView(), *f.rightTool);
  const std::pair<QPushButton *, ZQSectionPlayingRect> stack[] = {{v.camera, f.camera},
                                                                  {v.video, f.video},
                                                                  {v.stream, f.stream},
                                                                  {v.speed, f.speed},
                                                                  {v.pause, f.pause}};
  for (const auto &[button, frame] : stack) {
    sectionPut(button, host_.views().rightToolView(), frame);
    setButtonFrameWithIsPortrait(false, button);
  }
  setTimeBgViewFrameWithIsPortrait(false);
  if (const ZQSectionLayoutHost::Pane pane = host_.sectionPane()) {
    host_.records().timeToSpaceWithNewList(std::nullopt);
    host_.records().timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  }
}

// The circle style: a plain button in portrait, a dark disc off portrait.
void ZQSectionLayoutPanel::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  button->setProperty("borderWidth", 0);
  if (portrait)
    sectionButtonGround(button, Qt::transparent, 0);
  else
    sectionButtonGround(button, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha),
                        22);
}

// ----------------------------------------------------------------- head bar

void ZQSectionLayoutPanel::setHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  sectionPlace(v.head, f.head);
  v.head->setStyleWithIsLand(!portrait);
  v.head->show();
  v.back->show();
  sectionPlace(v.back, *f.back);
  sectionPlace(v.title, f.title);
  sectionPlace(v.blackView, *f.blackView);
  host_.fullScreen().cancelFullScreenButton()->hide();
  if (portrait) return;
  // The tool-bar layout, which runs next, takes the sound button out again.
  sectionPut(v.sound, v.head, f.sound);
  sectionPlace(host_.fullScreen().fullScreenButton(), *f.fullScreenButton);
  zqRecordSetButtonImage(host_.fullScreen().fullScreenButton(), ZQControlState::Normal,
                         "rotate_canvas");
  sectionPlace(host_.fishEye().fishEyeModelButton(), *f.fishEyeModeButton);
}

void ZQSectionLayoutPanel::setHeadViewFrameWithIsFullScreen(bool fullScreen) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  if (!fullScreen) {
    setHeadViewFrameWithIsPortrait(false);
    return;
  }
  const ZQSectionPlayingFrames f =
      sectionFramesNow(host_.search(), ZQSectionPlayingLayout::FullScreen);
  sectionPlace(v.head, f.head);
  v.head->setStyleWithIsLand(true);
  v.head->show();
  v.back->hide();
  sectionPlace(v.title, f.title);
  sectionPut(v.sound, v.head, f.sound);
  host_.fullScreen().fullScreenButton()->hide();
  sectionPut(host_.fullScreen().cancelFullScreenButton(), v.head, *f.cancelFullScreen);
  zqRecordSetButtonImage(host_.fullScreen().cancelFullScreenButton(), ZQControlState::Normal,
                         "return");
}

// ---------------------------------------------------------------- pane area

void ZQSectionLayoutPanel::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  sectionPlace(v.paneGround, f.pane);
  sectionPlace(v.grid, f.pane);
  if (layout == ZQSectionPlayingLayout::FullScreen) {
    zq_live_layout::setViewColor(v.screen, Qt::black);
    v.grid->reloadData();
  }
  updateLocationOfToastView();
}

// ----------------------------------------------------------------- tool bar

void ZQSectionLayoutPanel::setMiddleViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  const auto looks = zq_playback::zqSectionPlayingLooks(!portrait);
  for (QPushButton *b : {v.camera, v.video, v.stream, v.sound}) b->show();
  if (portrait) {
    sectionPlace(v.middle, *f.middle);
    zq_live_layout::setViewColor(v.middle, Qt::white);
    v.middle->show();
    sectionPut(v.camera, v.middle, f.camera);
    sectionPut(v.video, v.middle, f.video);
    sectionPut(v.stream, v.middle, f.stream);
    sectionPut(v.sound, v.middle, f.sound);
  } else {
    zq_live_layout::setViewColor(v.middle, Qt::transparent);
    sectionPlace(host_.views().leftToolView(), *f.leftTool);
    host_.views().leftToolView()->show();
    host_.views().leftToolView()->raise();
    sectionPut(v.live, host_.views().leftToolView(), *f.live);
    sectionPlace(host_.views().rightToolView(), *f.rightTool);
    host_.views().rightToolView()->show();
    host_.views().rightToolView()->raise();
    sectionPut(v.camera, host_.views().rightToolView(), f.camera);
    sectionPut(v.video, host_.views().rightToolView(), f.video);
    sectionPut(v.stream, host_.views().rightToolView(), f.stream);
    sectionPut(v.sound, v.screen, f.sound);
    QFont font = v.stream->font();
    font.setPixelSize(ZQKitPalette::kDetailSize);
    v.stream->setFont(font);
  }
  sectionApplyLook(v.camera, looks.camera);
  sectionApplyLook(v.video, looks.video);
  sectionApplyLook(v.sound, looks.sound);
  // The stream button's pictures follow the layout flags, not the argument.
  sectionApplyLook(v.stream, zq_playback::zqSectionPlayingLooks(host_.screenState().landscape() ||
                                                                host_.screenState().fullScreen())
                                 .stream);
  if (portrait)
    zq_live_layout::setTitleColors(v.stream, ZQKitStyle::colour(ZQKitPalette::kListText),
                                   ZQKitStyle::colour(ZQKitPalette::kListText),
                                   ZQKitStyle::colour(ZQKitPalette::kFaint));
  for (QPushButton *b : {v.stream, v.camera, v.video}) setButtonFrameWithIsPortrait(portrait, b);
}

// ----------------------------------------------------------------- time bar

void ZQSectionLayoutPanel::setTimeBgViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  sectionPlace(v.timeBar, f.timeBar);
  v.timeBar->show();
  if (portrait) {
    zq_live_layout::setViewColor(v.timeBar, Qt::white);
    v.timeBar->setProperty("alpha", 1.0);
  } else {
    QColor bar = ZQKitStyle::colour(ZQKitPalette::kLandBar);
    bar.setAlphaF(0.9);
    zq_live_layout::setViewColor(v.timeBar, bar);
    v.timeBar->setProperty("alpha", 0.9);
  }
  sectionPlace(v.timeLine, f.timeLine);
  v.timeLine->initialize();
  sectionPlace(v.middleLine, f.middleLine);
  zq_live_layout::setViewColor(v.middleLine, ZQKitStyle::colour(ZQKitPalette::kTimeMark));
  v.middleLine->raise();
  sectionPlace(host_.zoom().sliderButton(), f.slider);
  sectionApplyLook(host_.zoom().sliderButton_,
                   zq_playback::zqSectionPlayingLooks(!portrait).slider);
  host_.zoom().sliderButton_->raise();
  // The line is drawn clear of the zoom button over its right end, its
  // hour labels clear of the date and time over its middle.
  v.timeLine->setDrawnRange(0, f.slider.x - f.timeBar.x);
  if (portrait) {
    v.timeLine->setLabelGap(std::nullopt);
  } else {
    constexpr double kClear = 6;
    const QFontMetricsF date(host_.search().dateLabel->font()),
        time(host_.search().timeLabel->font());
    v.timeLine->setLabelGap(
        std::make_pair(f.dateLabel.right() - date.horizontalAdvance("2044-04-04") - kClear,
                       f.timeLabel.x + time.horizontalAdvance("04:44:44") + kClear));
  }
}

// --------------------------------------------------------------- search bar

void ZQSectionLayoutPanel::setBottomView3FrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  host_.search().bottomView3->show();
  host_.search().searchButton->show();
  sectionPlace(host_.search().bottomView3, f.searchBar);
  sectionPlace(host_.search().searchButton, f.searchButton);
  const auto looks = zq_playback::zqSectionPlayingLooks(!portrait);
  if (portrait) {
    zq_live_layout::setViewColor(host_.search().bottomView3, Qt::transparent);
    sectionApplyLook(host_.search().searchButton, looks.search);
    sectionButtonGround(host_.search().searchButton, Qt::white, 17);
    sectionPut(host_.search().searchImageView, host_.search().searchMiddleView, *f.searchImage);
    sectionPut(host_.search().dateLabel, host_.search().searchMiddleView, f.dateLabel);
    sectionPut(host_.search().timeLabel, host_.search().searchMiddleView, f.timeLabel);
    host_.search().dateLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {host_.search().dateLabel, host_.search().timeLabel})
      zqSetRole(label, "listTextClear");
    sectionPut(host_.search().searchMiddleView, host_.search().bottomView3, *f.searchMiddle);
  } else {
    zq_live_layout::setViewColor(
        host_.search().bottomView3,
        layout == ZQSectionPlayingLayout::FullScreen ? Qt::black : Qt::transparent);
    sectionPut(host_.search().dateLabel, v.timeBar, f.dateLabel);
    sectionPut(host_.search().timeLabel, v.timeBar, f.timeLabel);
    host_.search().dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    host_.search().timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *label : {host_.search().dateLabel, host_.search().timeLabel}) {
      zqSetRole(label, "onDark");
      sectionSetFont(label, 14);
    }
    host_.search().searchImageView->hide();
    sectionApplyLook(host_.search().searchButton, looks.search);
    sectionButtonGround(host_.search().searchButton,
                        ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDarkButtonAlpha),
                        0);
    placeIn(host_.search().searchButton, host_.search().bottomView3);
    placeIn(host_.search().searchMiddleView, host_.search().bottomView3);
  }
  host_.search().searchButton->lower();
}

// --------------------------------------------------------------- bottom bar

void ZQSectionLayoutPanel::setBottomView2FrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), layout);
  for (QWidget *w : {static_cast<QWidget *>(v.bottom), static_cast<QWidget *>(v.live),
                     static_cast<QWidget *>(v.pause), static_cast<QWidget *>(v.speed)})
    w->show();
  if (portrait) {
    sectionPlace(v.bottom, *f.bottom);
    zq_live_layout::setViewColor(v.bottom, ZQKitStyle::colour(ZQKitPalette::kToolBarDark));
    sectionPut(v.live, v.bottom, *f.live);
    sectionPut(v.pause, v.bottom, f.pause);
    sectionPut(v.speed, v.bottom, f.speed);
    for (QPushButton *b : {v.pause, v.speed}) sectionButtonGround(b, Qt::transparent, 0);
    v.bottomLine1->hide();
    v.bottomLine2->hide();
  } else {
    sectionPut(v.pause, v.screen, f.pause);
    sectionPut(v.speed, v.screen, f.speed);
    sectionPut(v.bottomLine1, v.screen, *f.bottomLine1);
    sectionPut(v.bottomLine2, v.screen, *f.bottomLine2);
    for (QPushButton *b : {v.pause, v.speed})
      sectionButtonGround(
          b, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDarkButtonAlpha), 0);
    v.bottom->hide();
  }
  sectionApplyLook(v.live, zq_playback::zqSectionPlayingLooks(!portrait).live);
  setButtonFrameWithIsPortrait(portrait, v.live);
}

// ------------------------------------------------------------ speed selector

void ZQSectionLayoutPanel::setSpeedChangeViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const ZQSectionPlayingFrames f = sectionFramesNow(host_.search(), sectionLayoutOf(portrait));
  sectionPlace(host_.speed().graduationView(), f.speedSelector);
  host_.fullScreen().landBgViewShowed = false;
  host_.speed().graduationView()->hide();
  v.speed->setChecked(false);
  host_.speed().graduationView()->updateButtonInfo();
}

// ------------------------------------------------------------------ fisheye

void ZQSectionLayoutPanel::setFishEyeViewWithIsPortrait(bool portrait) {
  host_.fishEye().fishEyeModelButton()->hide();
  if (host_.screenState().fishEye()) setFishEyeModelWithIsFishEyeModel(true);
  zq_live::ZQFishEyeView *panel = host_.fishEye().fishEyeViewIfMade();
  if (!panel) return;
  const ZQSectionPlayingFrames f =
      sectionFramesNow(host_.search(), portrait ? ZQSectionPlayingLayout::Portrait
                                                : ZQSectionPlayingLayout::Landscape);
  panel->hide();
  if (QWidget *mark = host_.fishEye().fisheyeMarkViewIfMade()) mark->hide();
  sectionPlace(panel, *f.fishEye);
  panel->setFrameWithIsPortrait(portrait);
}

// ------------------------------------------------------- fisheye mode's bars

void ZQSectionLayoutPanel::setFishEyeHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  if (portrait) return;
  v.sound->setGeometry(toRect(zq_playback::zqSectionFishEyeHeadSound(
      zq_live_layout::profile().isNotched(), zqkit::screenSize().width(), v.head->height())));
}

void ZQSectionLayoutPanel::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const QSize screen = zqkit::screenSize();
  if (portrait) {
    QPushButton *tools[] = {v.camera, v.video, host_.fishEye().fishEyeButton(), v.stream, v.sound};
    for (int i = 0; i < 5; ++i)
      sectionPlaceTool(
          *this, tools[i], v.middle,
          zq_playback::zqSectionFishEyeMiddleSlot(i, screen.width(), v.middle->height()), true);
    return;
  }
  const bool notched = zq_live_layout::profile().isNotched();
  host_.views().leftToolView()->setGeometry(
      toRect(zq_playback::zqSectionFishEyeLeftColumn(notched, screen.height())));
  host_.views().rightToolView()->setGeometry(
      toRect(zq_playback::zqSectionFishEyeRightColumn(notched, screen.width(), screen.height())));
  QPushButton *left[] = {host_.fishEye().fishEyeButton(), v.live};
  for (int i = 0; i < 2; ++i)
    sectionPlaceTool(*this, left[i], host_.views().leftToolView(),
                     zq_playback::zqSectionFishEyeLeftSlot(i), false);
  QPushButton *right[] = {v.camera, v.video, v.stream};
  for (int i = 2; i < 5; ++i)
    sectionPlaceTool(*this, right[i - 2], host_.views().rightToolView(),
                     zq_playback::zqSectionFishEyeRightSlot(i), false);
}

// ----------------------------------------------------------------- rotation

QWidget *ZQSectionLayoutPanel::window() const {
  return host_.views().layoutViews().screen->window();
}

void ZQSectionLayoutPanel::willRotateToInterfaceOrientation(platform::ui::Orientation to, double) {
  host_.fullScreen().statusBarHidden = platform::ui::ScreenMetrics::isLandscape(to);
}

void ZQSectionLayoutPanel::willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to,
                                                                     double) {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  laidOutOrientation_ = to;
  if (host_.zoom().sliderButton()->isChecked()) host_.zoom().onSliderButtonClick(nullptr);
  if (host_.sound().voiceIntercomAlertView)
    host_.sound().voiceIntercomAlertView->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
  const bool wasLand = host_.screenState().landscape();
  // The flag goes first: the layouts pick their pictures by it.
  if (platform::ui::ScreenMetrics::isPortrait(to)) {
    host_.screenState().setLandscape(false);
    v.head->show();
    setFrame();
  } else if (platform::ui::ScreenMetrics::isLandscape(to)) {
    host_.screenState().setLandscape(true);
    setLandFrame();
  }
  const ZQSectionLayoutHost::Pane pane = host_.sectionPane();
  if (pane) pane->isResumeZoom = wasLand == host_.screenState().landscape();
  v.grid->reloadData();
  host_.records().timeToSpaceWithNewList(std::nullopt);
  if (pane) host_.records().timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  if (pane && !QMTKNetworkUtil::isConnected()) {
    pane->isSectionEnable = false;
    pane->isSectionPlaying = false;
  }
  host_.controls().updateBarStatus();
  host_.zoom().sliderButton()->show();
}

// ------------------------------------------------ the toast and the looks

// Over the bottom of the picture: in landscape clear of the notch and the
// home indicator; upright on the pane's lower edge, the tool bar under it
// (and the fisheye panel under that in the mode).
void ZQSectionLayoutPanel::updateLocationOfToastView() {
  const ZQSectionLayoutViews v = host_.views().layoutViews();
  const zq_playback::ZQSectionPlayingScreen screen = zq_live_layout::profile();
  const double W = screen.width, H = screen.height;
  if (host_.screenState().landscape()) {
    const zq_playback::ZQSectionPlayingInsets in = zq_playback::zqSectionPlayingInsets(screen);
    host_.views().toastView()->setGeometry(
        zq_live_layout::toRect({in.L, H - 50 - in.landB, W - 2 * in.L, 50}));
    return;
  }
  const double B = zq_live_layout::bottomOf(v.grid);
  host_.views().toastView()->setGeometry(zq_live_layout::toRect({0, B - 50, W, 50}));
  v.middle->setGeometry(zq_live_layout::toRect({0, B, W, 50}));
  if (host_.screenState().fishEye() && host_.fishEye().fishEyeViewIfMade())
    host_.fishEye().fishEyeViewIfMade()->setGeometry(
        zq_live_layout::toRect({0, zq_live_layout::bottomOf(v.middle) - 8.0, W, 168}));
}

// The landscape look in full screen and off portrait, else the portrait
// one; the state code then gives pause and speed theirs.
void ZQSectionLayoutPanel::setButtonImageForFullScreen(bool fullScreen, bool portrait) {
  const bool landscapeLook = fullScreen || !portrait;
  applyToolLooks_(landscapeLook);
  QPushButton *stream = host_.views().layoutViews().stream;
  QFont font = stream->font();
  if (landscapeLook) font.setPixelSize(fullScreen ? 12 : 14);
  stream->setFont(font);
  host_.controls().updateBarStatus();
}

// ------------------------------------------------------------- fisheye

void ZQSectionLayoutPanel::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  QLabel *title = host_.views().layoutViews().title;
  const bool portrait = !host_.screenState().landscape();
  if (fishEye) {
    title->setText(QString::fromStdString(platform::Localizer::localizedString("鱼眼模式")));
    setFishEyeHeadViewFrameWithIsPortrait(portrait);
    host_.fishEye().fishEyeButton()->show();
    setFishEyeMiddleBottomFrameWithIsPortrait(portrait);
    return;
  }
  title->setText(layoutChannelName(host_.sectionPane()));
  setHeadViewFrameWithIsPortrait(portrait);
  if (QPushButton *button = host_.fishEye().fishEyeButtonIfMade()) button->hide();
  setMiddleViewFrameWithIsPortrait(portrait);
  setBottomView2FrameWithIsPortrait(portrait);
}
