// The recordings screen's small views on their own, each where the screen
// puts it on a phone's screen over a plain stand-in of the rest:
// "playback.bars.head-portrait", "-landscape" and "-alarm" (the head bar,
// the last opened from an alarm, on a plain phone), ".tools" (the portrait
// tool bars) and ".tools-landscape" (the side columns), ".delete-open" (a
// pane dragged over the delete target), ".pill" and ".pill-alarm" (the
// date field without and with the alarm-event button), ".strips" (the
// landscape strip with and without the alarm-event button, and the
// full-screen one) and ".time-frame" (the turned time line's frame with
// its labels and the zoom slider open).
#include <QLabel>
#include <QLayout>
#include <memory>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/live/shots/live_shots_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/shots/recordings_shots_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_chose_date_view.h"
#include "app/playback/screens/zq_head_view.h"
#include "app/playback/screens/zq_land_chose_time_view.h"
#include "app/playback/screens/zq_pinch_button.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_record_delete_view.h"
#include "app/playback/screens/zq_record_tool_views.h"
#include "app/playback/screens/zq_time_bg_view.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_record_bars_layout.h"
#include "app/playback/zq_recordings_screen_layout.h"
#include "app/playback/zq_recordings_screen_panels.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;
using zq_live_layout::toRect;
using zq_playback::ZQRecordingsLayout;

// Sizes are in points and the modes below in pixels, and the two must describe one phone: 390 x
// 844 at three pixels a point is 1170 x 2532, 375 x 667 at two is 750 x 1334. A mode is written
// upright even for the wide shots, which tell the screen it is turned through the orientation
// instead.
constexpr QSize kBarsShotTall{390, 844}, kBarsShotWide{844, 390}, kBarsShotPlain{375, 667};
constexpr QSize kBarsShotNotchedMode{1170, 2532}, kBarsShotPlainMode{750, 1334};

// Nothing here needs freeing by the holder: the stage and the tools are children of the window and
// go with it, so the struct can be copied freely while the window lives.
struct BarsShot {
  QWidget *window;
  QWidget *stage;         // the screen's view: everything is placed on it
  ZQrecordButton *tools;  // the screen's tool set, the window's
};

// The date and time being played, and the search button's look of a bound
// pane.
void barsShotTexts(ZQrecordButton &set, bool land) {
  // Run after the set's general looks, so that the search picture chosen here is the last one
  // given. Upright, the button keeps the picture it already has.
  set.dateLabel()->setText("2024-03-10");
  set.timeLabel()->setText("10:15:13");
  if (land)
    zqRecordSetButtonImage(set.searchButton(), ZQControlState::Normal, "time_select_normal2");
}

// A window of `size` on a screen of `mode`, a fresh tool set with the
// layout's looks and the date and time shown, the stage in the screen's
// colours: the grid's grey where the panes would be.
BarsShot barsShot(const char *name, QSize size, QSize mode, ZQRecordingsLayout layout) {
  // Made on the first shot and deliberately never deleted, so all the shots built here share one
  // scratch store. It is put to use again for each of them.
  static LiveShotScratch *const store = new LiveShotScratch;
  store->use();
  const bool wide = size.width() > size.height();
  // The mode, the orientation and the landscape flag are process-wide, so they are set before any
  // view is made or frame asked for. Each shot sets all three and so does not depend on which shot
  // ran before it.
  ScreenMetrics::setModePixelSize(mode);
  ScreenMetrics::setStatusBarOrientation(wide ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  zqSetVideoLandScreen(layout == ZQRecordingsLayout::Landscape);
  QWidget *window = liveShotWindow(name, size);
  new RecordingsShotLayoutState(window);
  auto *stage = new QWidget(window);
  window->layout()->addWidget(stage);
  // The layout gives the stage its size only once it is activated, normally as the window is
  // shown. The bars are placed before that, so the size is set by hand as well.
  stage->resize(size);
  const bool portrait = layout == ZQRecordingsLayout::Portrait;
  zq_live_layout::setViewColor(
      stage, portrait ? ZQKitStyle::colour(ZQKitPalette::kStageGround) : Qt::black);
  const auto f = zq_playback::zqRecordingsFrames(zq_live_layout::profile(), layout, false);
  // The stage's first child: Qt stacks siblings in the order they are made, so the bars added
  // later lie over the grid.
  auto *grid = new QWidget(stage);
  zq_live_layout::setViewColor(grid, ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
  grid->setGeometry(toRect(f.grid));
  auto *tools = new ZQrecordButton(window);
  ZQrecordButton &set = *tools;
  // True for whatever layout is not Portrait, whereas the flag behind zqVideoLandScreen() was set
  // for Landscape alone. The two agree for both layouts used here, but a third layout would get
  // the turned looks with the flag off.
  const bool land = !portrait;
  set.setImageForButtonWithIsLandScreen(land);
  set.setImageForSpeedButtonWithCurrentSpeed(9, land);
  set.updateStreamStyleWithStreamType(0, land);
  set.setImageForScreenBtnWithIsLandScreen(zqVideoLandScreen(), 4);
  set.setImageForRememberButtonIsLandScreen(zqVideoLandScreen(), false, true);
  set.setImageForPauseButtonWithIsLandScreen(land, nullptr);
  barsShotTexts(set, land);
  return {window, stage, tools};
}

// The last step of a shot: children made before the window is shown appear with it, while one made
// afterwards would stay hidden until shown itself.
QWidget *barsShown(const BarsShot &shot) {
  shot.window->show();
  return shot.window;
}

// ---------------------------------------------------------------- head bar

QWidget *barsHeadShot(const char *name, ZQRecordingsLayout layout, bool alarm) {
  const bool wide = layout == ZQRecordingsLayout::Landscape;
  // The turned layout is tested first, so `alarm` picks the size only upright: 375 x 667 with it,
  // 390 x 844 without. The mode passed below has to change along with the size.
  const QSize size = wide ? kBarsShotWide : alarm ? kBarsShotPlain : kBarsShotTall;
  const BarsShot shot =
      barsShot(name, size, alarm ? kBarsShotPlainMode : kBarsShotNotchedMode, layout);
  // The shot gives the head bar no frame, unlike the other bars; its place comes from the view
  // itself.
  auto *head = new ZQHeadView(shot.tools, shot.stage);
  head->isAlram = alarm;
  if (wide) {
    head->addButtonForLandScreen();
    head->fullScreenButton()->show();
  } else {
    head->addButton();
  }
  return barsShown(shot);
}

// --------------------------------------------------------------- tool bars

QWidget *barsToolsShot(const char *name, bool wide) {
  const BarsShot shot =
      barsShot(name, wide ? kBarsShotWide : kBarsShotTall, kBarsShotNotchedMode,
               wide ? ZQRecordingsLayout::Landscape : ZQRecordingsLayout::Portrait);
  // The same arguments as barsShot used, so these frames match the grid already on the stage. The
  // starred ones belong to a layout: left and right are read only when turned, middle and bottom
  // only upright, and neither is tested before use.
  const auto f = zq_playback::zqRecordingsFrames(
      zq_live_layout::profile(),
      wide ? ZQRecordingsLayout::Landscape : ZQRecordingsLayout::Portrait, false);
  if (wide) {
    auto *left = new ZQLeftToolView(shot.tools, shot.stage);
    // Frame first, then buttons, so that they are added to a bar that already has its size.
    left->setGeometry(toRect(*f.left));
    left->addButton();
    auto *right = new ZQRightToolView(shot.tools, shot.stage);
    right->setGeometry(toRect(*f.right));
    right->addButton();
  } else {
    auto *head = new ZQHeadView(shot.tools, shot.stage);
    head->addButton();
    auto *middle = new ZQRecordMiddleView(shot.tools, shot.stage);
    middle->setGeometry(toRect(*f.middle));
    middle->addButton();
    auto *bottom = new ZQRecordbottomView(shot.tools, shot.stage);
    bottom->setGeometry(toRect(*f.bottom));
    bottom->addButton();
  }
  return barsShown(shot);
}

QWidget *barsDeleteShot() {
  const BarsShot shot =
      barsShot("barsDeleteShot", kBarsShotTall, kBarsShotNotchedMode, ZQRecordingsLayout::Portrait);
  auto *head = new ZQHeadView(shot.tools, shot.stage);
  head->addButton();
  const auto f = zq_playback::zqRecordingsFrames(zq_live_layout::profile(),
                                                 ZQRecordingsLayout::Portrait, false);
  // Made after the head bar, so it lies over it where they meet. No pane is really dragged: the
  // target is only put in its open state once it has its frame.
  auto *target = new ZQRecordDeleteView(shot.stage);
  target->updateFrame(toRect(*f.deleteArea));
  target->dushbinOpenView();
  return barsShown(shot);
}

// --------------------------------------------------------------- date pill

QWidget *barsPillShot(const char *name, bool alarm) {
  const BarsShot shot =
      barsShot(name, kBarsShotTall, kBarsShotNotchedMode, ZQRecordingsLayout::Portrait);
  const auto f = zq_playback::zqRecordingsFrames(zq_live_layout::profile(),
                                                 ZQRecordingsLayout::Portrait, false);
  auto *bar = new ZQTimeBgView(shot.tools, shot.stage);
  zq_live_layout::setViewColor(bar, Qt::white);
  bar->setGeometry(toRect(f.timeBar));
  bar->addView();
  // A sibling of the time bar, not its child: its frame is in the stage's coordinates, and being
  // made later it lies over the bar.
  auto *pill = new ZQChoseDateView(shot.tools, shot.stage);
  pill->setGeometry(toRect(*f.choseDate));
  pill->updateChoseDateViewWith(alarm);
  auto *bottom = new ZQRecordbottomView(shot.tools, shot.stage);
  bottom->setGeometry(toRect(*f.bottom));
  bottom->addButton();
  return barsShown(shot);
}

// ------------------------------------------------------------------- strips

// A turned time bar at `y` with the labels, holding a strip.
ZQLandChoseTimeView *barsStripBar(ZQrecordButton *tools, QWidget *stage, double y,
                                  bool fullScreen) {
  const auto s = zq_live_layout::profile();
  // Taken off both sides, which keeps the bar centred; the full-screen bar runs from edge to edge.
  const double inset = fullScreen ? 0 : zq_playback::zqRecordingsInsets(s).e;
  auto *bar = new ZQTimeBgView(tools, stage);
  zq_live_layout::setViewColor(bar, QColor(0x4C, 0x50, 0x55, 230));
  bar->setGeometry(toRect({inset, y, s.width - 2 * inset, 50}));
  bar->addView();
  bar->addDateLabe();
  // A child of the bar, so its geometry counts from the bar's corner. The caller still has to call
  // one of its update methods to fill it.
  return new ZQLandChoseTimeView(tools, bar);
}

QWidget *barsStripsShot() {
  const BarsShot shot = barsShot("barsStripsShot", kBarsShotWide, kBarsShotNotchedMode,
                                 ZQRecordingsLayout::Landscape);
  // One tool set each: a strip keeps the buttons it took.
  barsStripBar(shot.tools, shot.stage, 60, false)->updateLandChoseTimeViewWith(true);
  // barsShot dressed only the first set, so the looks are repeated for the others. The bars are 50
  // high and start at 60, 160 and 260, which leaves 50 between them.
  auto *second = new ZQrecordButton(shot.window);
  second->setImageForButtonWithIsLandScreen(true);
  second->setImageForSpeedButtonWithCurrentSpeed(10, true);
  second->setImageForPauseButtonWithIsLandScreen(true, nullptr);
  barsShotTexts(*second, true);
  barsStripBar(second, shot.stage, 160, false)->updateLandChoseTimeViewWith(false);
  auto *third = new ZQrecordButton(shot.window);
  third->setImageForButtonWithIsLandScreen(true);
  barsShotTexts(*third, true);
  barsStripBar(third, shot.stage, 260, true)->updateFullScreenChoseTimeViewWith(false);
  return barsShown(shot);
}

// ------------------------------------------------------- time-line frame

QWidget *barsTimeFrameShot() {
  const BarsShot shot = barsShot("barsTimeFrameShot", kBarsShotWide, kBarsShotNotchedMode,
                                 ZQRecordingsLayout::Landscape);
  const auto f = zq_playback::zqRecordingsFrames(zq_live_layout::profile(),
                                                 ZQRecordingsLayout::Landscape, false);
  auto *bar = new ZQTimeBgView(shot.tools, shot.stage);
  zq_live_layout::setViewColor(bar, QColor(0x4C, 0x50, 0x55, 230));
  bar->setGeometry(toRect(f.timeBar));
  bar->addDateLabe();
  auto *strip = new ZQLandChoseTimeView(shot.tools, bar);
  strip->updateLandChoseTimeViewWith(true);
  auto *button = new ZQPinchButton(shot.stage);
  // The strip's frame, known once it was updated, moved from the bar's coordinates to the stage's,
  // where the button lives.
  const QRect chooser = strip->geometry().translated(bar->pos());
  // A 36-point square, 13 clear of the strip and centred on the bar's height: a bar 50 high puts
  // it 7 below the bar's top.
  button->setGeometry(chooser.x() - 13 - 36, bar->y() + (bar->height() - 36) / 2, 36, 36);
  bar->addView();
  bar->timeLineView->setDrawnRange(0, button->x() - bar->x() - 4);
  // The slider open, as the screen leaves it after the button's tap.
  button->updateFrameWith(true);
  button->setChecked(true);
  QWidget *column = button->timeSliderBgView();
  // The column's present frame is the input, so this runs once, after updateFrameWith; a second
  // run would start from the grown frame.
  column->setGeometry(toRect(zq_playback::zqRecordingsSliderGrownFrom(
      {double(column->x()), double(column->y()), double(column->width()),
       double(column->height())})));
  // stackUnder works between siblings only, so the column has to share the button's parent. The
  // button stays in view where they overlap.
  column->stackUnder(button);
  column->show();
  QLabel *scale = button->sliderImageView();
  scale->setGeometry(column->rect());
  scale->show();
  QSlider *slider = button->timeLineSlider();
  // Changing a widget's parent hides it and moves it to the new parent's corner, so the frame and
  // show() have to come after this.
  slider->setParent(column);
  slider->setGeometry(toRect(zq_playback::zqPinchSliderFrame(column->width(), column->height())));
  slider->setValue(3);
  slider->show();
  return barsShown(shot);
}

}  // namespace

void registerRecordBarsShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  // Registering builds nothing: each lambda makes its window when the shot is taken. The size
  // given here repeats the one the builder uses, so the two must be changed together.
  ShotRegistry::add(
      Shot{"playback.bars.head-portrait",
           [] { return barsHeadShot("barsHeadPortraitShot", ZQRecordingsLayout::Portrait, false); },
           kBarsShotTall});
  ShotRegistry::add(Shot{
      "playback.bars.head-landscape",
      [] { return barsHeadShot("barsHeadLandscapeShot", ZQRecordingsLayout::Landscape, false); },
      kBarsShotWide});
  // The one shot on the plain phone, hence its own size here.
  ShotRegistry::add(
      Shot{"playback.bars.head-alarm",
           [] { return barsHeadShot("barsHeadAlarmShot", ZQRecordingsLayout::Portrait, true); },
           kBarsShotPlain});
  ShotRegistry::add(Shot{"playback.bars.tools",
                         [] { return barsToolsShot("barsToolsShot", false); }, kBarsShotTall});
  ShotRegistry::add(Shot{"playback.bars.tools-landscape",
                         [] { return barsToolsShot("barsToolsLandscapeShot", true); },
                         kBarsShotWide});
  ShotRegistry::add(
      Shot{"playback.bars.delete-open", [] { return barsDeleteShot(); }, kBarsShotTall});
  ShotRegistry::add(Shot{"playback.bars.pill", [] { return barsPillShot("barsPillShot", false); },
                         kBarsShotTall});
  ShotRegistry::add(Shot{"playback.bars.pill-alarm",
                         [] { return barsPillShot("barsPillAlarmShot", true); }, kBarsShotTall});
  ShotRegistry::add(Shot{"playback.bars.strips", [] { return barsStripsShot(); }, kBarsShotWide});
  ShotRegistry::add(
      Shot{"playback.bars.time-frame", [] { return barsTimeFrameShot(); }, kBarsShotWide});
}
