// The segment playing screen's three layouts: portrait, landscape and full
// screen, each setting every frame it owns so that it can run again after
// a rotation, an appearance or a change of mode. The frames and pictures
// are zq_section_playing_layout.h's; this puts them on the views.
#include <QFontMetricsF>
#include <QLabel>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_record_playing_view_controller.h"
#include "app/playback/zq_section_playing_layout.h"

namespace {

using zq_live_layout::placeIn;
using zq_live_layout::toRect;
using zq_playback::ZQSectionPlayingFrames;
using zq_playback::ZQSectionPlayingLayout;
using zq_playback::ZQSectionPlayingLook;
using zq_playback::ZQSectionPlayingRect;

// The frames of `layout` for the main screen now.
ZQSectionPlayingFrames sectionFramesNow(const ZQSectionRecordPlayingViewController &screen,
                                        ZQSectionPlayingLayout layout) {
  // The widths stay at their defaults while the date label is not made. Once it is, fixed sample
  // strings are measured in the labels' present fonts, not the text they show, so the frames do
  // not shift as the date and time change.
  zq_playback::ZQSectionPlayingTextWidths texts;
  if (const ZQSectionSearchPanel *search = screen.search_; search->dateLabel) {
    const QFontMetricsF metrics(search->dateLabel->font());
    texts.date = metrics.horizontalAdvance("2044-04-04");
    texts.time = QFontMetricsF(search->timeLabel->font()).horizontalAdvance("04:44:44");
  }
  return zq_playback::zqSectionPlayingFrames(zq_live_layout::profile(), layout, texts);
}

// The layout a method's portrait flag stands for: off portrait the
// full-screen frames while that mode is on.
ZQSectionPlayingLayout sectionLayoutOf(bool portrait) {
  // Portrait wins even while the full-screen flag is on. The flag matters just for the
  // off-portrait calls, which is why the whole-layout methods set it before they call anything
  // that comes here.
  if (portrait) return ZQSectionPlayingLayout::Portrait;
  return gIsFullScreen ? ZQSectionPlayingLayout::FullScreen : ZQSectionPlayingLayout::Landscape;
}

// A null view is skipped. A frame written with a star at the call is unwrapped before this check,
// though, so the layout asked for must be one that supplies it.
void sectionPlace(QWidget *view, const ZQSectionPlayingRect &frame) {
  if (view) view->setGeometry(toRect(frame));
}

// `view` into `parent` at `frame`, shown.
void sectionPut(QWidget *view, QWidget *parent, const ZQSectionPlayingRect &frame) {
  // The parent comes first because a child's geometry counts from its parent's corner. The closing
  // show() matters because Qt hides a widget when setParent moves it, and because the other
  // layouts may have hidden it.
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

// The label's font can be read but not changed in place, so a copy is altered and set back. The
// family stays, the size is in pixels, and bold is turned off.
void sectionSetFont(QLabel *label, int pixelSize) {
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  font.setBold(false);
  label->setFont(font);
}

}  // namespace

// ----------------------------------------------------------- whole layouts

void ZQSectionRecordPlayingViewController::setFrame() {
  // Each step works out its own frames and can show or hide views that an earlier one touched, so
  // the order counts. This layout leaves the full-screen flag as it finds it.
  zq_live_layout::setViewColor(this, colorWithHexString("#f2f3f7"));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  setMiddleViewFrameWithIsPortrait(true);
  setBottomView3FrameWithIsPortrait(true);
  setTimeBgViewFrameWithIsPortrait(true);
  setBottomView2FrameWithIsPortrait(true);
  setSpeedChangeViewFrameWithIsPortrait(true);
  setFishEyeViewWithIsPortrait(true);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, ZQSectionPlayingLayout::Portrait);
  sectionPlace(search_->datePickerView(), *f.picker);
  sectionPlace(toastView(), *f.toast);
  // The bar status comes after the frames: the steps above put standard pictures on the buttons
  // and uncheck the speed button, and this call then brings them in line with the playing state.
  updateBarStatus();
  fullScreen_->fullScreenButton()->hide();
  // The bottom bar's step has just shown the live button, so with the full-screen flag on it has
  // to be hidden again here, after that step.
  if (gIsFullScreen) liveButton->hide();
}

void ZQSectionRecordPlayingViewController::setLandFrame() {
  // This goes first because sectionLayoutOf reads the full-screen flag. Were it still on, the
  // pane, search bar, time bar and speed selector would take the full-screen frames while the head
  // and tool bars took the landscape ones.
  zqSetLiveFullScreen(false);
  zq_live_layout::setViewColor(this, Qt::black);
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  setMiddleViewFrameWithIsPortrait(false);
  // The search bar goes before the time bar. It moves the date and time labels onto the time bar
  // and sets their 14 pixel font, which the time bar's step then measures to find the gap in the
  // hour labels.
  setBottomView3FrameWithIsPortrait(false);
  setTimeBgViewFrameWithIsPortrait(false);
  setBottomView2FrameWithIsPortrait(false);
  setSpeedChangeViewFrameWithIsPortrait(false);
  setFishEyeViewWithIsPortrait(false);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, ZQSectionPlayingLayout::Landscape);
  // Stacking from the top down ends as toast, picker, black view among views with the same parent.
  // The picker must be raised before the black view is slipped under it, and the toast comes last
  // so that neither covers it.
  search_->datePickerView()->raise();
  blackView->stackUnder(search_->datePickerViewIfMade());
  sectionPlace(search_->datePickerViewIfMade(), *f.picker);
  sectionPlace(toastView(), *f.toast);
  toastView_->raise();
  fullScreen_->startHideViewTimer();
  updateBarStatus();
}

// This changes pictures alone, no frames, so the full-screen code can call it without a new
// layout. The pause and speed buttons are not touched here; updateBarStatus, called after it
// there, sees to them.
void ZQSectionRecordPlayingViewController::applyToolLooks_(bool landscape) {
  const auto looks = zq_playback::zqSectionPlayingLooks(landscape);
  sectionApplyLook(cameraButton, looks.camera);
  sectionApplyLook(videoButton, looks.video);
  sectionApplyLook(soundButton, looks.sound);
  sectionApplyLook(liveButton, looks.live);
  // The stream button's pictures follow the layout flags, not the argument.
  sectionApplyLook(streamButton,
                   zq_playback::zqSectionPlayingLooks(gIsLandScreen || gIsFullScreen).stream);
}

void ZQSectionRecordPlayingViewController::setFullScreenFrame() {
  // The flag must be on before the steps below. They pass false for portrait, and sectionLayoutOf
  // turns that into the full-screen frames just while the flag is set.
  zqSetLiveFullScreen(true);
  middleView->hide();
  bottomView2->hide();
  // The accessor runs before the field rightToolView_ is used further down. Keep that order, as
  // the tool bar's landscape branch does too.
  rightToolView()->show();
  setHeadViewFrameWithIsFullScreen(true);
  setCollectionViewFrameWithIsPortrait(false);
  setSpeedChangeViewFrameWithIsPortrait(false);
  setBottomView3FrameWithIsPortrait(false);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, ZQSectionPlayingLayout::FullScreen);
  sectionPlace(rightToolView_, *f.rightTool);
  // Pause and speed join the right-hand strip here, while in landscape they sit on the screen
  // itself. The sound button is missing because the head bar's step has already taken it.
  const std::pair<QPushButton *, ZQSectionPlayingRect> stack[] = {{cameraButton, f.camera},
                                                                  {videoButton, f.video},
                                                                  {streamButton, f.stream},
                                                                  {speedSelectButton, f.speed},
                                                                  {pauseButton, f.pause}};
  for (const auto &[button, frame] : stack) {
    sectionPut(button, rightToolView_, frame);
    // This also swaps the square fill that landscape gives pause and speed for the round one, so
    // all five buttons in the strip look alike.
    setButtonFrameWithIsPortrait(false, button);
  }
  setTimeBgViewFrameWithIsPortrait(false);
  // The time bar's step has just resized the line and run initialize(), so the recordings are
  // handed over again: no list first, then the pane's current snapshot. Without a pane there is
  // nothing to hand over.
  if (recordCellBean) {
    timeToSpaceWithNewList(std::nullopt);
    timeToSpaceWithNewList(recordCellBean->sectionVideoRecordList.snapshot());
  }
}

// The circle style: a plain button in portrait, a dark disc off portrait.
void ZQSectionRecordPlayingViewController::setButtonFrameWithIsPortrait(bool portrait,
                                                                        QPushButton *button) {
  if (!button) return;
  button->setProperty("borderWidth", 0);
  // A radius of 22 makes a full circle of a 44 by 44 button, and a rounded rectangle of a larger
  // one. The alpha of 153 out of 255 is 60 per cent, so the picture behind shows through.
  if (portrait)
    sectionButtonGround(button, Qt::transparent, 0);
  else
    sectionButtonGround(button, QColor(0, 0, 0, 153), 22);
}

// ----------------------------------------------------------------- head bar

void ZQSectionRecordPlayingViewController::setHeadViewFrameWithIsPortrait(bool portrait) {
  // The full-screen flag is not looked at here. Full screen has its own head-bar method, which
  // comes back to this one when it is called with false.
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  sectionPlace(headView, f.head);
  headView->setStyleWithIsLand(!portrait);
  headView->show();
  leftBarButton->show();
  sectionPlace(leftBarButton, *f.back);
  sectionPlace(titleLabel, f.title);
  sectionPlace(blackView, *f.blackView);
  // Full screen shows this button and hides the back button. Both are undone here, so that leaving
  // full screen for either layout gives the usual head bar.
  fullScreen_->cancelFullScreenButton()->hide();
  // In portrait the sound button belongs to the tool bar, and setFrame hides the full-screen
  // button itself, so the rest is for landscape.
  if (portrait) return;
  // The tool-bar layout, which runs next, takes the sound button out again.
  sectionPut(soundButton, headView, f.sound);
  // This button and the fisheye mode button are given a frame but not shown. Their visibility is
  // decided elsewhere, and the fisheye step later in the landscape layout hides the mode button.
  sectionPlace(fullScreen_->fullScreenButton(), *f.fullScreenButton);
  zqRecordSetButtonImage(fullScreen_->fullScreenButton(), ZQControlState::Normal, "rotate_canvas");
  sectionPlace(fishEye_->fishEyeModelButton(), *f.fishEyeModeButton);
}

void ZQSectionRecordPlayingViewController::setHeadViewFrameWithIsFullScreen(bool fullScreen) {
  // False stands for landscape, not portrait: the call goes on to the other head-bar method with
  // portrait off.
  if (!fullScreen) {
    setHeadViewFrameWithIsPortrait(false);
    return;
  }
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, ZQSectionPlayingLayout::FullScreen);
  sectionPlace(headView, f.head);
  headView->setStyleWithIsLand(true);
  headView->show();
  leftBarButton->hide();
  sectionPlace(titleLabel, f.title);
  sectionPut(soundButton, headView, f.sound);
  fullScreen_->fullScreenButton()->hide();
  // The full-screen button was hidden just above and this one appears in its stead, so one of the
  // pair at most is visible. sectionPut also shows it again after the other layouts have hidden
  // it.
  sectionPut(fullScreen_->cancelFullScreenButton(), headView, *f.cancelFullScreen);
  zqRecordSetButtonImage(fullScreen_->cancelFullScreenButton(), ZQControlState::Normal, "return");
}

// ---------------------------------------------------------------- pane area

void ZQSectionRecordPlayingViewController::setCollectionViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  sectionPlace(bgCollectionView, f.pane);
  sectionPlace(collectionView, f.pane);
  // Full screen sets the black ground and reloads the grid here. For the other two layouts
  // viewWillAppear reloads it after the whole layout has run.
  if (layout == ZQSectionPlayingLayout::FullScreen) {
    zq_live_layout::setViewColor(this, Qt::black);
    collectionView->reloadData();
  }
  // The toast is placed from the pane's lower edge, so the pane must have its frame by now.
  // Upright, with that edge at 400, the toast spans 350 to 400 and the tool bar is moved to 400 to
  // 450. The tool bar's own step runs later and has the last word on its frame. Which branch runs
  // depends on gIsLandScreen, not on the argument.
  updateLocationOfToastView();
}

// ----------------------------------------------------------------- tool bar

void ZQSectionRecordPlayingViewController::setMiddleViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  const auto looks = zq_playback::zqSectionPlayingLooks(!portrait);
  // The buttons may have been hidden in another mode. The sectionPut calls below show them once
  // more after moving them to their new parent.
  for (QPushButton *b : {cameraButton, videoButton, streamButton, soundButton}) b->show();
  if (portrait) {
    sectionPlace(middleView, *f.middle);
    zq_live_layout::setViewColor(middleView, Qt::white);
    middleView->show();
    sectionPut(cameraButton, middleView, f.camera);
    sectionPut(videoButton, middleView, f.video);
    sectionPut(streamButton, middleView, f.stream);
    sectionPut(soundButton, middleView, f.sound);
  } else {
    zq_live_layout::setViewColor(middleView, Qt::transparent);
    // As with the right strip below, the accessor is called first and the field is used after it.
    // Raising the strips keeps them over the pane, which is placed before them.
    sectionPlace(leftToolView(), *f.leftTool);
    leftToolView_->show();
    leftToolView_->raise();
    sectionPut(liveButton, leftToolView_, *f.live);
    sectionPlace(rightToolView(), *f.rightTool);
    rightToolView_->show();
    rightToolView_->raise();
    sectionPut(cameraButton, rightToolView_, f.camera);
    sectionPut(videoButton, rightToolView_, f.video);
    sectionPut(streamButton, rightToolView_, f.stream);
    // The head bar's step put this button in the head view a moment ago. Here it moves to the
    // screen itself, so its frame counts from the screen's corner. Running the two steps the other
    // way round would leave it in the head view with that step's frame.
    sectionPut(soundButton, this, f.sound);
    QFont font = streamButton->font();
    font.setPixelSize(14);
    streamButton->setFont(font);
  }
  sectionApplyLook(cameraButton, looks.camera);
  sectionApplyLook(videoButton, looks.video);
  sectionApplyLook(soundButton, looks.sound);
  // The stream button's pictures follow the layout flags, not the argument.
  sectionApplyLook(streamButton,
                   zq_playback::zqSectionPlayingLooks(gIsLandScreen || gIsFullScreen).stream);
  if (portrait)
    zq_live_layout::setTitleColors(streamButton, colorWithHexString("#424242"),
                                   colorWithHexString("#424242"), colorWithHexString("#b2b2b2"));
  // The sound button is left out, so it gets no disc off portrait and keeps the ground it has.
  for (QPushButton *b : {streamButton, cameraButton, videoButton})
    setButtonFrameWithIsPortrait(portrait, b);
}

// ----------------------------------------------------------------- time bar

void ZQSectionRecordPlayingViewController::setTimeBgViewFrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  sectionPlace(timeBgView, f.timeBar);
  timeBgView->show();
  if (portrait) {
    zq_live_layout::setViewColor(timeBgView, Qt::white);
    timeBgView->setProperty("alpha", 1.0);
  } else {
    QColor bar = colorWithHexString("#4C5055");
    bar.setAlphaF(0.9);
    zq_live_layout::setViewColor(timeBgView, bar);
    timeBgView->setProperty("alpha", 0.9);
  }
  // The line has its new frame before initialize() runs, so whatever that reads of the size is up
  // to date. The drawn range and label gap below are set after it, so initialize() cannot undo
  // them.
  sectionPlace(timeLineView, f.timeLine);
  timeLineView->initialize();
  sectionPlace(middleLineImageView, f.middleLine);
  zq_live_layout::setViewColor(middleLineImageView, colorWithHexString("#f52121"));
  middleLineImageView->raise();
  sectionPlace(zoom_->sliderButton(), f.slider);
  sectionApplyLook(zoom_->sliderButton_, zq_playback::zqSectionPlayingLooks(!portrait).slider);
  // Raised after the red middle line, the zoom button ends up above it where the two share a
  // parent.
  zoom_->sliderButton_->raise();
  // The line is drawn clear of the zoom button over its right end, its
  // hour labels clear of the date and time over its middle.
  timeLineView->setDrawnRange(0, f.slider.x - f.timeBar.x);
  // In portrait the date and time labels sit in the search bar, so nothing covers the hour labels
  // and a gap left over from landscape is removed.
  if (portrait) {
    timeLineView->setLabelGap(std::nullopt);
  } else {
    constexpr double kClear = 6;
    const QFontMetricsF date(search_->dateLabel->font()), time(search_->timeLabel->font());
    // The date is right-aligned and the time left-aligned, so their texts meet in the middle and
    // the gap runs from the date's first character to the time's last, plus 6 on each side. With
    // the date frame ending at 300 and a text 80 wide it starts at 300 - 80 - 6 = 214; with the
    // time frame at 310 and a text 60 wide it ends at 310 + 60 + 6 = 376.
    timeLineView->setLabelGap(
        std::make_pair(f.dateLabel.right() - date.horizontalAdvance("2044-04-04") - kClear,
                       f.timeLabel.x + time.horizontalAdvance("04:44:44") + kClear));
  }
}

// --------------------------------------------------------------- search bar

void ZQSectionRecordPlayingViewController::setBottomView3FrameWithIsPortrait(bool portrait) {
  // The search bar follows the full-screen flag through sectionLayoutOf, so one landscape branch
  // below serves two sets of frames. Just the ground differs between them: black in full screen,
  // clear in landscape.
  const ZQSectionPlayingLayout layout = sectionLayoutOf(portrait);
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  search_->bottomView3->show();
  search_->searchButton->show();
  sectionPlace(search_->bottomView3, f.searchBar);
  sectionPlace(search_->searchButton, f.searchButton);
  const auto looks = zq_playback::zqSectionPlayingLooks(!portrait);
  if (portrait) {
    zq_live_layout::setViewColor(search_->bottomView3, Qt::transparent);
    sectionApplyLook(search_->searchButton, looks.search);
    sectionButtonGround(search_->searchButton, Qt::white, 17);
    // The picture and both labels go back into the middle view, and that view goes into the bar
    // last. This undoes the landscape branch, which hides the picture and moves the labels to the
    // time bar.
    sectionPut(search_->searchImageView, search_->searchMiddleView, *f.searchImage);
    sectionPut(search_->dateLabel, search_->searchMiddleView, f.dateLabel);
    sectionPut(search_->timeLabel, search_->searchMiddleView, f.timeLabel);
    search_->dateLabel->setAlignment(Qt::AlignCenter);
    for (QLabel *label : {search_->dateLabel, search_->timeLabel})
      label->setStyleSheet("color: #424242; background: transparent;");
    sectionPut(search_->searchMiddleView, search_->bottomView3, *f.searchMiddle);
  } else {
    zq_live_layout::setViewColor(search_->bottomView3, layout == ZQSectionPlayingLayout::FullScreen
                                                           ? Qt::black
                                                           : Qt::transparent);
    // The labels' frames count from the time bar's corner here, not from the search bar's. The
    // alignments below push the two texts towards each other, and the label gap worked out by the
    // time bar's step relies on that.
    sectionPut(search_->dateLabel, timeBgView, f.dateLabel);
    sectionPut(search_->timeLabel, timeBgView, f.timeLabel);
    search_->dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    search_->timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *label : {search_->dateLabel, search_->timeLabel}) {
      label->setStyleSheet("color: #FFFFFF; background: transparent;");
      sectionSetFont(label, 14);
    }
    search_->searchImageView->hide();
    sectionApplyLook(search_->searchButton, looks.search);
    sectionButtonGround(search_->searchButton, QColor(0, 0, 0, 204), 0);
    placeIn(search_->searchButton, search_->bottomView3);
    // The middle view gets its parent but no new frame here, because its labels have gone to the
    // time bar and its picture is hidden.
    placeIn(search_->searchMiddleView, search_->bottomView3);
  }
  // The button lies behind the other children of its parent, so in portrait its white rounded
  // ground shows under the picture, date and time instead of covering them.
  search_->searchButton->lower();
}

// --------------------------------------------------------------- bottom bar

void ZQSectionRecordPlayingViewController::setBottomView2FrameWithIsPortrait(bool portrait) {
  const ZQSectionPlayingLayout layout =
      portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape;
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, layout);
  // Everything is shown first, and the landscape branch then hides the bar again at its end. After
  // full screen, which hides the bar, this brings it back for portrait.
  for (QWidget *w :
       {static_cast<QWidget *>(bottomView2), static_cast<QWidget *>(liveButton),
        static_cast<QWidget *>(pauseButton), static_cast<QWidget *>(speedSelectButton)})
    w->show();
  if (portrait) {
    sectionPlace(bottomView2, *f.bottom);
    zq_live_layout::setViewColor(bottomView2, colorWithHexString("#353535"));
    sectionPut(liveButton, bottomView2, *f.live);
    sectionPut(pauseButton, bottomView2, f.pause);
    sectionPut(speedSelectButton, bottomView2, f.speed);
    for (QPushButton *b : {pauseButton, speedSelectButton})
      sectionButtonGround(b, Qt::transparent, 0);
    bottomLine1->hide();
    bottomLine2->hide();
  } else {
    // Pause and speed leave the bar for the screen itself, because a child of a hidden widget is
    // not drawn and the bar is hidden below. The live button has already gone to the left strip in
    // the tool bar's step.
    sectionPut(pauseButton, this, f.pause);
    sectionPut(speedSelectButton, this, f.speed);
    sectionPut(bottomLine1, this, *f.bottomLine1);
    sectionPut(bottomLine2, this, *f.bottomLine2);
    for (QPushButton *b : {pauseButton, speedSelectButton})
      sectionButtonGround(b, QColor(0, 0, 0, 204), 0);
    bottomView2->hide();
  }
  sectionApplyLook(liveButton, zq_playback::zqSectionPlayingLooks(!portrait).live);
  // Off portrait the live button gets the round disc, while pause and speed above get a square
  // fill at 80 per cent (204 of 255).
  setButtonFrameWithIsPortrait(portrait, liveButton);
}

// ------------------------------------------------------------ speed selector

void ZQSectionRecordPlayingViewController::setSpeedChangeViewFrameWithIsPortrait(bool portrait) {
  // A layout run closes the selector. Its flag, its visibility and the button's checked state are
  // reset together, because a checked button with no panel showing would leave the two out of
  // step.
  const ZQSectionPlayingFrames f = sectionFramesNow(*this, sectionLayoutOf(portrait));
  sectionPlace(speed_->graduationView(), f.speedSelector);
  fullScreen_->landBgViewShowed = false;
  speed_->graduationView()->hide();
  speedSelectButton->setChecked(false);
  speed_->graduationView()->updateButtonInfo();
}

// ------------------------------------------------------------------ fisheye

void ZQSectionRecordPlayingViewController::setFishEyeViewWithIsPortrait(bool portrait) {
  fishEye_->fishEyeModelButton()->hide();
  if (gIsFishEyeModel) setFishEyeModelWithIsFishEyeModel(true);
  // The panel is looked up, not made, so a layout run does not create one just to hide it. Without
  // a panel there is no frame to work out and the method ends.
  zq_live::ZQFishEyeView *panel = fishEye_->fishEyeViewIfMade();
  if (!panel) return;
  const ZQSectionPlayingFrames f = sectionFramesNow(
      *this, portrait ? ZQSectionPlayingLayout::Portrait : ZQSectionPlayingLayout::Landscape);
  // The panel and its mark view stay closed after a layout run. The panel still gets its frame
  // while hidden, followed by its inner layout for the same orientation, ready for when it is next
  // shown.
  panel->hide();
  if (QWidget *mark = fishEye_->fisheyeMarkViewIfMade()) mark->hide();
  sectionPlace(panel, *f.fishEye);
  panel->setFrameWithIsPortrait(portrait);
}
