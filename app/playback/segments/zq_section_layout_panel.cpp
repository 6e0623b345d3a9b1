// The segment playing screen's layouts panel: its three layouts: portrait, landscape and full
// screen, each setting every frame it owns so that it can run again after
// a rotation, an appearance or a change of mode. The frames and pictures
// are zq_section_playing_layout.h's; this puts them on the views.
#include "app/playback/segments/zq_section_layout_panel.h"

#include <QFontMetricsF>
#include <QLabel>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_custom_picker_view.h"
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
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/segments/zq_section_playing_orientation.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_section_playing_layout.h"
#include "app/playback/zq_section_playing_panes.h"
#include "app/playback/zq_time_line_scale.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live_layout::placeIn;
using zq_live_layout::toRect;
using zq_playback::ZQSectionPlayingFrames;
using zq_playback::ZQSectionPlayingLayout;
using zq_playback::ZQSectionPlayingLook;
using zq_playback::ZQSectionPlayingRect;

// The frames of `layout` for the main screen now.
ZQSectionPlayingFrames sectionFramesNow(const ZQSectionLayoutHost &host,
                                        ZQSectionPlayingLayout layout) {
  // Until the date label exists the text widths keep their defaults. Once it does, the time label
  // must exist too, as it is read without a check.
  zq_playback::ZQSectionPlayingTextWidths texts;
  const ZQSectionPlayingViews v = host.viewsOfScreen();
  if (QLabel *dateLabel = v.dateLabel) {
    const QFontMetricsF metrics(dateLabel->font());
    // A fixed sample text is measured and not the date on show, so the frames don't shift as the
    // playing time runs on.
    texts.date = metrics.horizontalAdvance("2044-04-04");
    texts.time = QFontMetricsF(v.timeLabel->font()).horizontalAdvance("04:44:44");
  }
  // The screen's profile is read at each call, so a layout run after a turn gets the frames of the
  // new size. Nothing is cached between calls.
  return zq_playback::zqSectionPlayingFrames(zq_live_layout::profile(), layout, texts);
}

// The layout a method's portrait flag stands for: off portrait the
// full-screen frames while that mode is on.
ZQSectionPlayingLayout sectionLayoutOf(bool portrait) {
  // Portrait wins over the full-screen mode. Off portrait the mode decides, which is why
  // setFullScreenFrame switches it on and setLandFrame switches it off before they call the
  // methods that ask here.
  if (portrait) return ZQSectionPlayingLayout::Portrait;
  return zqVideoFullScreen() ? ZQSectionPlayingLayout::FullScreen
                             : ZQSectionPlayingLayout::Landscape;
}

void sectionPlace(QWidget *view, const ZQSectionPlayingRect &frame) {
  if (view) view->setGeometry(toRect(frame));
}

// `view` into `parent` at `frame`, shown.
void sectionPut(QWidget *view, QWidget *parent, const ZQSectionPlayingRect &frame) {
  // The order matters: geometry is counted in the parent's coordinates, so the parent is set
  // first, and Qt hides a widget given a new parent, so show() comes last.
  if (!view) return;
  placeIn(view, parent);
  sectionPlace(view, frame);
  view->show();
}

// All four states are written each time, so a button changing layout keeps no picture of its
// former look.
void sectionApplyLook(QPushButton *button, const ZQSectionPlayingLook &look) {
  zqRecordSetButtonImage(button, ZQControlState::Normal, look.normal);
  zqRecordSetButtonImage(button, ZQControlState::Highlighted, look.highlighted, !look.byName);
  zqRecordSetButtonImage(button, ZQControlState::Selected, look.selected, !look.byName);
  zqRecordSetButtonImage(button, ZQControlState::Disabled, look.disabled);
}

// A fill under the button's pictures (the normal state's), with its
// corners rounded by `radius`.
void sectionButtonGround(QPushButton *button, const QColor &color, double radius) {
  // Colour and radius are written together on each call. A button coming back from the dark disc
  // to portrait thus loses both, getting a transparent fill and radius 0.
  button->setProperty("normalBackgroundColor", color);
  ZQButtonCategory::setBackgroundColour(button, color, ZQControlState::Normal);
  zq_live_layout::setCornerRadius(button, radius);
}

// `tool` into `bar` at `frame`, shown, in the layout's look.
void sectionPlaceTool(ZQSectionLayoutPanel &layout, QPushButton *tool, QWidget *bar,
                      const zq_live::ZQLiveRect &frame, bool portrait) {
  // A missing tool or bar is skipped, so the fisheye loops can pass their whole arrays without
  // testing each entry.
  if (!tool || !bar) return;
  placeIn(tool, bar);
  tool->setGeometry(toRect(frame));
  layout.setButtonFrameWithIsPortrait(portrait, tool);
  tool->show();
}

// The label's own font is the base, so its family stays and just the size and the weight change.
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

// ----------------------------------------------------------- the state

// Full screen off is laid out by whoever turns it off: upright the portrait
// layout, held sideways the turn back to landscape.
void ZQSectionLayoutPanel::stateChanged(zq_live::ZQVideoStateChange change) {
  // The state already holds the new orientation when this runs, so the flag read here picks the
  // layout to build. A rotation arrives here through zqSectionSetOrientation.
  if (change == zq_live::ZQVideoStateChange::Orientation) {
    if (host_.screenState().landscape())
      setLandFrame();
    else
      setFrame();
    return;
  }
  // Full screen going off stops here too. That matters to setLandFrame, which turns the mode off
  // itself and must not start a second layout by doing so.
  if (change != zq_live::ZQVideoStateChange::FullScreen || !host_.screenState().fullScreen())
    return;
  setFullScreenFrame();
  // The first flag outweighs the second: full screen gets the landscape pictures even though
  // portrait is passed as true. setFullScreenFrame moves the tools but doesn't dress them, so this
  // call follows it.
  setButtonImageForFullScreen(true, true);
}

// ----------------------------------------------------------- whole layouts

void ZQSectionLayoutPanel::setFrame() {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  zq_live_layout::setViewColor(v.screen, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setHeadViewFrameWithIsPortrait(true);
  // The pane area goes before the tool bar. It ends in updateLocationOfToastView, which moves
  // v.middle upright, and the tool bar's own layout then gives that view its final frame.
  setCollectionViewFrameWithIsPortrait(true);
  setMiddleViewFrameWithIsPortrait(true);
  setBottomView3FrameWithIsPortrait(true);
  setTimeBgViewFrameWithIsPortrait(true);
  setBottomView2FrameWithIsPortrait(true);
  setSpeedChangeViewFrameWithIsPortrait(true);
  // Fisheye comes after the bars. With the mode on it moves the tools to other slots, measured
  // from the height of v.middle, and the tool and bottom bars would undo that if they ran later.
  setFishEyeViewWithIsPortrait(true);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, ZQSectionPlayingLayout::Portrait);
  sectionPlace(peers_.search->datePickerView(), *f.picker);
  // The pane area has already placed the toast once; this later frame is the one that stays. The
  // picker and toast frames are optional values read unchecked, so the portrait frames must carry
  // them.
  sectionPlace(peers_.views->toastView(), *f.toast);
  peers_.controls->updateBarStatus();
  peers_.fullScreen->fullScreenButton()->hide();
  // The bottom bar's layout above shows the live button, so it can be hidden here and not earlier.
  if (host_.screenState().fullScreen()) v.live->hide();
}

void ZQSectionLayoutPanel::setLandFrame() {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // The mode goes off before any frame is worked out, because sectionLayoutOf answers FullScreen
  // off portrait while it is on.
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
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, ZQSectionPlayingLayout::Landscape);
  // Stacking is settled after the layouts, as the tool bar's raises both tool columns. The result,
  // from the top, is the toast, the picker, then the black view right under the picker.
  peers_.search->datePickerView()->raise();
  v.blackView->stackUnder(host_.viewsOfScreen().datePicker);
  // The picker is read from the host again because v is a copy taken when the method began.
  sectionPlace(host_.viewsOfScreen().datePicker, *f.picker);
  sectionPlace(peers_.views->toastView(), *f.toast);
  peers_.views->toastView()->raise();
  // The layout has just shown the bars, so their countdown starts afresh from here.
  peers_.fullScreen->startHideViewTimer();
  peers_.controls->updateBarStatus();
}

void ZQSectionLayoutPanel::applyToolLooks_(bool landscape) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // Pause and speed are left out: they get their pictures from updateBarStatus, which
  // setButtonImageForFullScreen calls after this.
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
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // The mode written as before, told to nobody: the layout follows the
  // state's notice here, and called by itself it lays out only.
  zqSetVideoFullScreen(true);
  // Coming from portrait, the tools are still children of these two bars and vanish with them. The
  // loop below moves five of them into the right column, which brings them back.
  v.middle->hide();
  v.bottom->hide();
  peers_.views->rightToolView()->show();
  setHeadViewFrameWithIsFullScreen(true);
  // With the mode switched on above, false stands for the full-screen frames in this call, the
  // next two and the time bar's, since each asks sectionLayoutOf.
  setCollectionViewFrameWithIsPortrait(false);
  setSpeedChangeViewFrameWithIsPortrait(false);
  setBottomView3FrameWithIsPortrait(false);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, ZQSectionPlayingLayout::FullScreen);
  sectionPlace(peers_.views->rightToolView(), *f.rightTool);
  const std::pair<QPushButton *, ZQSectionPlayingRect> stack[] = {{v.camera, f.camera},
                                                                  {v.video, f.video},
                                                                  {v.stream, f.stream},
                                                                  {v.speed, f.speed},
                                                                  {v.pause, f.pause}};
  // Each tool is moved into the column and shown, then given the dark disc. Pause and speed get
  // the disc here too, while in landscape they have a square dark ground.
  for (const auto &[button, frame] : stack) {
    sectionPut(button, peers_.views->rightToolView(), frame);
    setButtonFrameWithIsPortrait(false, button);
  }
  setTimeBgViewFrameWithIsPortrait(false);
  // The line is given no list first and then the pane's recordings as they stand at this moment.
  // Without a pane it stays as the time bar's layout left it.
  if (const ZQSectionLayoutHost::Pane pane = host_.sectionPane()) {
    peers_.records->timeToSpaceWithNewList(std::nullopt);
    peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  }
}

// The circle style: a plain button in portrait, a dark disc off portrait.
void ZQSectionLayoutPanel::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  // The fill and the corners are both set in either case, so the style can be switched back and
  // forth. A radius of 22 makes a true circle on a button of 44 by 44; another size would need
  // another radius.
  button->setProperty("borderWidth", 0);
  if (portrait)
    sectionButtonGround(button, Qt::transparent, 0);
  else
    sectionButtonGround(button, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha),
                        22);
}

// ----------------------------------------------------------------- head bar

void ZQSectionLayoutPanel::setHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // Full screen is not a choice here, as it has its own head method below.
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
  sectionPlace(v.head, f.head);
  v.head->setStyleWithIsLand(!portrait);
  v.head->show();
  // The full-screen head hides the back button and shows the return button, so both are put right
  // here whichever layout comes next.
  v.back->show();
  sectionPlace(v.back, *f.back);
  sectionPlace(v.title, f.title);
  sectionPlace(v.blackView, *f.blackView);
  peers_.fullScreen->cancelFullScreenButton()->hide();
  // Upright the rest is done elsewhere: the tool bar takes the sound button, and setFrame hides
  // the full-screen button.
  if (portrait) return;
  // The tool-bar layout, which runs next, takes the sound button out again.
  sectionPut(v.sound, v.head, f.sound);
  // The button gets its place and picture but is not shown by this method.
  sectionPlace(peers_.fullScreen->fullScreenButton(), *f.fullScreenButton);
  zqRecordSetButtonImage(peers_.fullScreen->fullScreenButton(), ZQControlState::Normal,
                         "rotate_canvas");
  sectionPlace(peers_.fishEye->fishEyeModelButton(), *f.fishEyeModeButton);
}

void ZQSectionLayoutPanel::setHeadViewFrameWithIsFullScreen(bool fullScreen) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // Leaving full screen always gives the landscape head here, so a caller going upright must use
  // the portrait method instead.
  if (!fullScreen) {
    setHeadViewFrameWithIsPortrait(false);
    return;
  }
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, ZQSectionPlayingLayout::FullScreen);
  sectionPlace(v.head, f.head);
  v.head->setStyleWithIsLand(true);
  v.head->show();
  v.back->hide();
  sectionPlace(v.title, f.title);
  // Here the sound button stays in the head, because setFullScreenFrame doesn't run the tool bar's
  // layout that moves it out in landscape.
  sectionPut(v.sound, v.head, f.sound);
  peers_.fullScreen->fullScreenButton()->hide();
  sectionPut(peers_.fullScreen->cancelFullScreenButton(), v.head, *f.cancelFullScreen);
  zqRecordSetButtonImage(peers_.fullScreen->cancelFullScreenButton(), ZQControlState::Normal,
                         "return");
}

// ---------------------------------------------------------------- pane area

void ZQSectionLayoutPanel::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // The ground and the grid share one frame, so they have to be moved together.
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
  sectionPlace(v.paneGround, f.pane);
  sectionPlace(v.grid, f.pane);
  // The grid is reloaded here for full screen alone; a rotation reloads it itself in
  // willAnimateRotationToInterfaceOrientation.
  if (layout == ZQSectionPlayingLayout::FullScreen) {
    zq_live_layout::setViewColor(v.screen, Qt::black);
    v.grid->reloadData();
  }
  // This has to follow the placing of the grid, whose lower edge is what it measures from when
  // upright.
  updateLocationOfToastView();
}

// ----------------------------------------------------------------- tool bar

void ZQSectionLayoutPanel::setMiddleViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
  // The full-screen mode plays no part in these looks: they go by the argument alone, and
  // setFullScreenFrame doesn't call this method.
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
    // Off portrait the bar itself is left clear and its tools go to two columns at the sides. The
    // columns are raised so that the picture, placed before them, doesn't cover them.
    zq_live_layout::setViewColor(v.middle, Qt::transparent);
    sectionPlace(peers_.views->leftToolView(), *f.leftTool);
    peers_.views->leftToolView()->show();
    peers_.views->leftToolView()->raise();
    sectionPut(v.live, peers_.views->leftToolView(), *f.live);
    sectionPlace(peers_.views->rightToolView(), *f.rightTool);
    peers_.views->rightToolView()->show();
    peers_.views->rightToolView()->raise();
    sectionPut(v.camera, peers_.views->rightToolView(), f.camera);
    sectionPut(v.video, peers_.views->rightToolView(), f.video);
    sectionPut(v.stream, peers_.views->rightToolView(), f.stream);
    // The sound button becomes a child of the screen itself, not of a column, so its frame is in
    // the screen's coordinates.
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
  // The sound button is not in this list and so gets no disc in landscape.
  for (QPushButton *b : {v.stream, v.camera, v.video}) setButtonFrameWithIsPortrait(portrait, b);
}

// ----------------------------------------------------------------- time bar

void ZQSectionLayoutPanel::setTimeBgViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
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
  // Laid out for its new width the line takes new slots; the time it
  // showed is put back under the middle mark at their width, with the
  // tick's step and the spans of the new width.
  const ZQSectionLayoutHost::Pane pane = host_.sectionPane();
  // This must be read before the line gets its new frame and is initialised, because the moment is
  // worked out from the old offset and the old slot width.
  const std::optional<double> shown = zq_playback::zqTimeLineMomentToKeep(
      peers_.records->lineOrigin(), v.timeLine->xOffset(), v.timeLine->halfHourWidth(),
      pane ? pane->gradutionState.load() : 30);
  sectionPlace(v.timeLine, f.timeLine);
  v.timeLine->initialize();
  // With no moment to keep, the line stays as initialize() left it, and the recordings are not
  // handed over here either.
  if (shown) {
    peers_.records->initTimeWithDate(*shown);
    if (pane) peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  }
  sectionPlace(v.middleLine, f.middleLine);
  zq_live_layout::setViewColor(v.middleLine, ZQKitStyle::colour(ZQKitPalette::kTimeMark));
  v.middleLine->raise();
  sectionPlace(peers_.zoom->sliderButton(), f.slider);
  sectionApplyLook(host_.viewsOfScreen().slider,
                   zq_playback::zqSectionPlayingLooks(!portrait).slider);
  // The button is raised after the middle line, so it ends on top of its siblings, over the line's
  // right end.
  host_.viewsOfScreen().slider->raise();
  // The line is drawn clear of the zoom button over its right end, its
  // hour labels clear of the date and time over its middle.
  v.timeLine->setDrawnRange(0, f.slider.x - f.timeBar.x);
  // Upright the date and time sit in the search bar, not over the line, so the labels need no gap.
  if (portrait) {
    v.timeLine->setLabelGap(std::nullopt);
  } else {
    // The date is right-aligned, so its text starts at the label's right edge less the text width;
    // the time starts at its label's left edge. With a date edge of 300 and width of 80, and a
    // time at 320 and 60 wide, the gap runs from 214 to 386. The search bar's layout sets these
    // alignments and fonts, so it must run before this one.
    constexpr double kClear = 6;
    const QFontMetricsF date(v.dateLabel->font()), time(v.timeLabel->font());
    v.timeLine->setLabelGap(
        std::make_pair(f.dateLabel.right() - date.horizontalAdvance("2044-04-04") - kClear,
                       f.timeLabel.x + time.horizontalAdvance("04:44:44") + kClear));
  }
}

// --------------------------------------------------------------- search bar

void ZQSectionLayoutPanel::setBottomView3FrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
  // These are shown in all three layouts; what changes is where the date and time go.
  v.searchBar->show();
  v.searchButton->show();
  sectionPlace(v.searchBar, f.searchBar);
  sectionPlace(v.searchButton, f.searchButton);
  const auto looks = zq_playback::zqSectionPlayingLooks(!portrait);
  if (portrait) {
    zq_live_layout::setViewColor(v.searchBar, Qt::transparent);
    sectionApplyLook(v.searchButton, looks.search);
    // A radius of 17 rounds the ends fully on a button 34 high.
    sectionButtonGround(v.searchButton, Qt::white, 17);
    // The image and both labels go into searchMiddle, with frames counted from it, and
    // searchMiddle then goes into the bar. Coming from landscape this also takes the labels back
    // out of the time bar.
    sectionPut(v.searchImage, v.searchMiddle, *f.searchImage);
    sectionPut(v.dateLabel, v.searchMiddle, f.dateLabel);
    sectionPut(v.timeLabel, v.searchMiddle, f.timeLabel);
    v.dateLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {v.dateLabel, v.timeLabel}) zqSetRole(label, "listTextClear");
    sectionPut(v.searchMiddle, v.searchBar, *f.searchMiddle);
  } else {
    zq_live_layout::setViewColor(
        v.searchBar, layout == ZQSectionPlayingLayout::FullScreen ? Qt::black : Qt::transparent);
    // The labels leave the search bar for the time bar, so they are shown and hidden with that bar
    // from now on.
    sectionPut(v.dateLabel, v.timeBar, f.dateLabel);
    sectionPut(v.timeLabel, v.timeBar, f.timeLabel);
    // The two texts are aligned towards each other, the date to the right and the time to the
    // left. The time bar's label gap is worked out on that footing.
    v.dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v.timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *label : {v.dateLabel, v.timeLabel}) {
      zqSetRole(label, "onDark");
      sectionSetFont(label, 14);
    }
    v.searchImage->hide();
    sectionApplyLook(v.searchButton, looks.search);
    sectionButtonGround(v.searchButton,
                        ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDarkButtonAlpha),
                        0);
    placeIn(v.searchButton, v.searchBar);
    placeIn(v.searchMiddle, v.searchBar);
  }
  // The button goes under its siblings, so searchMiddle and what it holds are drawn over it.
  v.searchButton->lower();
}

// --------------------------------------------------------------- bottom bar

void ZQSectionLayoutPanel::setBottomView2FrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // Full screen hides this bar and places pause and speed itself, so just two layouts are told
  // apart here.
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, layout);
  // The casts give views of different classes one type for the list. All four are shown first
  // because full screen may have left the bar hidden.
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
    // Pause and speed move to the screen before the bar is hidden below. Left as its children,
    // they would disappear with it.
    sectionPut(v.pause, v.screen, f.pause);
    sectionPut(v.speed, v.screen, f.speed);
    sectionPut(v.bottomLine1, v.screen, *f.bottomLine1);
    sectionPut(v.bottomLine2, v.screen, *f.bottomLine2);
    for (QPushButton *b : {v.pause, v.speed})
      sectionButtonGround(
          b, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDarkButtonAlpha), 0);
    v.bottom->hide();
  }
  // Only the live button is dressed here; the pictures of pause and speed come from
  // updateBarStatus, which the whole layouts call at their end.
  sectionApplyLook(v.live, zq_playback::zqSectionPlayingLooks(!portrait).live);
  setButtonFrameWithIsPortrait(portrait, v.live);
}

// ------------------------------------------------------------ speed selector

void ZQSectionLayoutPanel::setSpeedChangeViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const ZQSectionPlayingFrames f = sectionFramesNow(host_, sectionLayoutOf(portrait));
  sectionPlace(peers_.speed->graduationView(), f.speedSelector);
  // Each layout closes the speed panel, and the flag, the panel and the button's check have to
  // change together. If the flag stayed set, the grid would take the next tap as one to put a
  // panel away and wouldn't bring the bars.
  peers_.fullScreen->setSidePanelOut(false);
  peers_.speed->graduationView()->hide();
  v.speed->setChecked(false);
  peers_.speed->graduationView()->updateButtonInfo();
}

// ------------------------------------------------------------------ fisheye

void ZQSectionLayoutPanel::setFishEyeViewWithIsPortrait(bool portrait) {
  peers_.fishEye->fishEyeModelButton()->hide();
  // The mode is put back when it is on, but not undone when it is off: that path would run the
  // head, tool and bottom bars' layouts a second time.
  if (host_.screenState().fishEye()) setFishEyeModelWithIsFishEyeModel(true);
  zq_live::ZQFishEyeView *panel = host_.viewsOfScreen().fishEyePanel;
  if (!panel) return;
  const ZQSectionPlayingFrames f = sectionFramesNow(
      host_, portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape);
  // A layout closes the fisheye panel and its mark, as it does the speed panel. The panel gets its
  // frame while hidden.
  panel->hide();
  if (QWidget *mark = host_.viewsOfScreen().fishEyeMark) mark->hide();
  sectionPlace(panel, *f.fishEye);
  panel->setFrameWithIsPortrait(portrait);
}

// ------------------------------------------------------- fisheye mode's bars

void ZQSectionLayoutPanel::setFishEyeHeadViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  // Upright the sound button has a slot in the tool bar, so the head has nothing to place.
  if (portrait) return;
  // The head's height is read from the view, so the head must have been laid out by now.
  v.sound->setGeometry(toRect(zq_playback::zqSectionFishEyeHeadSound(
      zq_live_layout::profile().isNotched(), zqkit::screenSize().width(), v.head->height())));
}

void ZQSectionLayoutPanel::setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const QSize screen = zqkit::screenSize();
  if (portrait) {
    // The position in the array is the slot: camera 0, video 1, fisheye 2, stream 3 and sound 4.
    // Moving an entry moves the button on the screen.
    QPushButton *tools[] = {v.camera, v.video, peers_.fishEye->fishEyeButton(), v.stream, v.sound};
    for (int i = 0; i < 5; ++i)
      sectionPlaceTool(
          *this, tools[i], v.middle,
          zq_playback::zqSectionFishEyeMiddleSlot(i, screen.width(), v.middle->height()), true);
    return;
  }
  const bool notched = zq_live_layout::profile().isNotched();
  // The columns are sized anew for the mode before they are filled, as the left one now holds two
  // tools and the right one three.
  peers_.views->leftToolView()->setGeometry(
      toRect(zq_playback::zqSectionFishEyeLeftColumn(notched, screen.height())));
  peers_.views->rightToolView()->setGeometry(
      toRect(zq_playback::zqSectionFishEyeRightColumn(notched, screen.width(), screen.height())));
  QPushButton *left[] = {peers_.fishEye->fishEyeButton(), v.live};
  for (int i = 0; i < 2; ++i)
    sectionPlaceTool(*this, left[i], peers_.views->leftToolView(),
                     zq_playback::zqSectionFishEyeLeftSlot(i), false);
  QPushButton *right[] = {v.camera, v.video, v.stream};
  // The right column's slots are numbered from 2 to 4 while the array starts at 0, hence i - 2:
  // the camera takes slot 2, the video 3 and the stream 4.
  for (int i = 2; i < 5; ++i)
    sectionPlaceTool(*this, right[i - 2], peers_.views->rightToolView(),
                     zq_playback::zqSectionFishEyeRightSlot(i), false);
}

// ----------------------------------------------------------------- rotation

QWidget *ZQSectionLayoutPanel::window() const { return host_.viewsOfScreen().screen->window(); }

void ZQSectionLayoutPanel::willRotateToInterfaceOrientation(platform::ui::Orientation to, double) {
  // The flag follows the orientation being turned to, not the one still on the screen.
  peers_.fullScreen->setStatusBarHidden(platform::ui::ScreenMetrics::isLandscape(to));
}

void ZQSectionLayoutPanel::willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to,
                                                                     double) {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  laidOutOrientation_ = to;
  // A checked button means the zoom slider is open, so its click handler is run, with no sender,
  // before the new layout is made.
  if (peers_.zoom->sliderButton()->isChecked()) peers_.zoom->onSliderButtonClick(nullptr);
  // The question covers the whole screen, so it needs the new size; no layout method sets its
  // frame.
  if (peers_.sound->intercomQuestion())
    peers_.sound->intercomQuestion()->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
  // This is kept before the flag changes, because the zoom test further down compares the old
  // value with the new.
  const bool wasLand = host_.screenState().landscape();
  // The flag goes first: the layouts, which follow its notice, pick their
  // pictures by it.
  if (platform::ui::ScreenMetrics::isPortrait(to)) {
    v.head->show();
    zqSectionSetOrientation(host_.screenState(), false);
  } else if (platform::ui::ScreenMetrics::isLandscape(to)) {
    zqSectionSetOrientation(host_.screenState(), true);
  }
  const ZQSectionLayoutHost::Pane pane = host_.sectionPane();
  // True when the landscape flag didn't change, as from one landscape side to the other; a turn
  // from portrait to landscape gives false. It has to be set before the reload, since the grid's
  // configureCell reads it to decide on the zoom.
  if (pane) pane->isResumeZoom = wasLand == host_.screenState().landscape();
  v.grid->reloadData();
  peers_.records->timeToSpaceWithNewList(std::nullopt);
  if (pane) peers_.records->timeToSpaceWithNewList(pane->sectionVideoRecordList.snapshot());
  if (pane && !ZQDeviceInfoManager::sharedInstance().canReach(
                  pane->channelInfo ? pane->channelInfo->deviceId() : std::string())) {
    // The pane of a device out of reach is marked before updateBarStatus runs, so the bars are
    // drawn for a pane that neither plays nor can be used.
    pane->isSectionEnable = false;
    pane->isSectionPlaying = false;
  }
  peers_.controls->updateBarStatus();
  peers_.zoom->sliderButton()->show();
}

// ------------------------------------------------ the toast and the looks

// Over the bottom of the picture: in landscape clear of the notch and the
// home indicator; upright on the pane's lower edge, the tool bar under it
// (and the fisheye panel under that in the mode).
void ZQSectionLayoutPanel::updateLocationOfToastView() {
  const ZQSectionPlayingViews v = host_.viewsOfScreen();
  const zq_playback::ZQSectionPlayingScreen screen = zq_live_layout::profile();
  const double W = screen.width, H = screen.height;
  // On a screen of 800 by 400 with in.L at 40 and in.landB at 20, the toast lies at x 40 and y
  // 330, 720 wide and 50 high.
  if (host_.screenState().landscape()) {
    const zq_playback::ZQSectionPlayingInsets in = zq_playback::zqSectionPlayingInsets(screen);
    peers_.views->toastView()->setGeometry(
        zq_live_layout::toRect({in.L, H - 50 - in.landB, W - 2 * in.L, 50}));
    return;
  }
  // Everything upright hangs on the grid's lower edge. With B at 300 the toast covers 250 to 300,
  // the tool bar 300 to 350, and the fisheye panel starts at 342, overlapping the bar by 8.
  const double B = zq_live_layout::bottomOf(v.grid);
  peers_.views->toastView()->setGeometry(zq_live_layout::toRect({0, B - 50, W, 50}));
  // The tool bar is moved here as well, so a call to this method is more than a change to the
  // toast.
  v.middle->setGeometry(zq_live_layout::toRect({0, B, W, 50}));
  if (host_.screenState().fishEye() && host_.viewsOfScreen().fishEyePanel)
    host_.viewsOfScreen().fishEyePanel->setGeometry(
        zq_live_layout::toRect({0, zq_live_layout::bottomOf(v.middle) - 8.0, W, 168}));
}

// The landscape look in full screen and off portrait, else the portrait
// one; the state code then gives pause and speed theirs.
void ZQSectionLayoutPanel::setButtonImageForFullScreen(bool fullScreen, bool portrait) {
  // Full screen decides first, so the portrait flag counts only when it is off. The pair true and
  // true gives the landscape look, false and true the portrait one.
  const bool landscapeLook = fullScreen || !portrait;
  applyToolLooks_(landscapeLook);
  QPushButton *stream = host_.viewsOfScreen().stream;
  // Full screen uses 12 pixels and landscape 14. For the portrait look the size is left as it
  // stands.
  QFont font = stream->font();
  if (landscapeLook) font.setPixelSize(fullScreen ? 12 : 14);
  stream->setFont(font);
  peers_.controls->updateBarStatus();
}

// ------------------------------------------------------------- fisheye

void ZQSectionLayoutPanel::setFishEyeModelWithIsFishEyeModel(bool fishEye) {
  QLabel *title = host_.viewsOfScreen().title;
  const bool portrait = !host_.screenState().landscape();
  // Turning the mode on moves tools within bars already laid out, whose heights it reads, so the
  // layouts must have run before. The fisheye button is shown first and then given its slot.
  if (fishEye) {
    title->setText(QString::fromStdString(platform::Localizer::localizedString("鱼眼模式")));
    setFishEyeHeadViewFrameWithIsPortrait(portrait);
    peers_.fishEye->fishEyeButton()->show();
    setFishEyeMiddleBottomFrameWithIsPortrait(portrait);
    return;
  }
  // Without a pane or a channel the title becomes empty, which also takes the mode's name off it.
  title->setText(layoutChannelName(host_.sectionPane()));
  // Turning the mode off has no frames of its own to restore. The head, tool and bottom bars are
  // laid out again, and that brings the sound, camera, video, stream and live buttons back from
  // their fisheye slots.
  setHeadViewFrameWithIsPortrait(portrait);
  if (QPushButton *button = host_.viewsOfScreen().fishEyeButton) button->hide();
  setMiddleViewFrameWithIsPortrait(portrait);
  setBottomView2FrameWithIsPortrait(portrait);
}
