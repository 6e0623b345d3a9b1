// The pane view read back offscreen (no renderer there: the CPU view draws
// the picture): what a binding shows, taps on two panes of a test host,
// one drag at a time, the double tap, the pan handed to paging, buttons.
#include "app/panes/screens/zq_live_collection_view_cell.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/ptz_control_view.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_pictures.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/panes/zq_live_pane_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"

namespace {

using zq_live::ZQPaneDragState;
using zq_live_pane_test::paneWithChannel;

// The owner screen: writes down what the panes ask of it.
class PaneTestHost : public ZQLiveCollectionViewCellDelegate {
 public:
  // Off by default, so panes go through the ordinary tap rules; a test may flip it between taps
  // because the panes ask for it through the override below.
  bool segmentScreen = false;
  // One list for all the panes bound to this host, in the order the requests came. An entry
  // doesn't say which pane sent it, so a test with two panes tells them apart by selectedRows or
  // by the order of its own steps.
  std::vector<std::string> calls;
  std::vector<int64_t> selectedRows;

  bool isSectionRecordingScreen() const override { return segmentScreen; }
  // Records both the row and the call, so a tap can be checked by pane and by its place among
  // other requests. It leaves the pane alone: a pane found selected after a tap has marked itself.
  void didSelectedCellWithIndexPath(ZQPaneIndexPath p) override {
    selectedRows.push_back(p.row);
    calls.push_back("select");
  }
  void didBecomeFocusedWithIndexPath(ZQPaneIndexPath) override { calls.push_back("focus"); }
  // Keeps the pane count the double tap came from, so a pane bound with layout 4 leaves "layout
  // 4".
  void screenNumberTo1FromNumber(uint64_t n, ZQPaneIndexPath) override {
    calls.push_back("layout " + std::to_string(n));
  }
  void updateLiveScreenYUVData() override { calls.push_back("redraw"); }
  void willDragCellWithGestureRecognizer(QPointF) override { calls.push_back("will drag"); }
  void startDragCellWithGestureRecognizer(QPointF) override { calls.push_back("drag"); }
  void didDragCellWithGestureRecognizer(QPointF) override { calls.push_back("did drag"); }
  void cancelledDragCellWithGestureRecognizer(QPointF) override { calls.push_back("cancel drag"); }
  void refreshCellWithIndexPath(ZQPaneIndexPath) override { calls.push_back("refresh"); }
  void addButtonClickedWithIndexPath(ZQPaneIndexPath) override { calls.push_back("add"); }
  void fullScreenModel() override { calls.push_back("full screen"); }
  void onEnterFishEyeModelButtonClick(QPushButton *) override { calls.push_back("fisheye"); }
  // Must exist because the base declares it pure. Like endPanGestureMove below it leaves no entry,
  // so of a pan just its offsets would appear in calls.
  void startPanGestureMove(QPointF) override {}
  void didPanGestureMoveOffset(QPointF) override { calls.push_back("pan offset"); }
  void endPanGestureMove(QPointF) override {}
};

// Gives each test a hand-moved clock, a recording host and panes already tied to both. Panes are
// locals of the test body and so go before the fixture's members; that order matters, since they
// hold a raw pointer to host and functions that capture the fixture.
class PaneView : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    // The gesture state is shared by the whole process. A drag left active by an earlier test
    // would make this one's taps and drags be refused.
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    // Also app-wide: while it is set, panShouldGiveWayToPaging() answers false. TearDown() doesn't
    // clear it, so a test that sets it puts it back itself.
    zqSetFishEyeModeActive(false);
  }
  void TearDown() override {
    zq_live::ZQLivePaneGestures::shared().resetForTests();
    // Takes the manual clock out again, so that code run after this test doesn't read a clock that
    // no longer moves.
    platform::Clock::install(nullptr);
  }
  // Builds a pane ready for use. `layout` goes in both as the pane's own screen number and as the
  // current one, and `row` becomes its index. A pane that needs other settings before its binding
  // has to be built by hand.
  std::unique_ptr<ZQLiveCollectionViewCell> pane(std::shared_ptr<ZQLiveCellBean> record,
                                                 uint64_t layout = 4, int64_t row = 0,
                                                 bool ptz = false) {
    auto cell = std::make_unique<ZQLiveCollectionViewCell>();
    // Both functions are replaced before the binding, so the pane works from the fixture's values
    // and not from the stores. They read the members at each call: changing playStyle in mid-test
    // takes effect without binding again.
    cell->readPlayStyle = [this] { return playStyle; };
    cell->resetPlayTime = [this] { ++touches; };
    // The geometry expected further down follows from this size: a title 22 high starts at 120 -
    // 22 = 98 and, with 6 kept free at each end, is 200 - 12 = 188 wide.
    cell->resize(200, 120);
    cell->cellSetDelegate(&host, layout, {0, row}, std::move(record), ptz, layout);
    return cell;
  }
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  PaneTestHost host;
  // 0 lets a long press drag the pane; 1 is the PTZ play style, where the drag and the unzoomed
  // double tap are refused.
  int64_t playStyle = 0;
  // Counts the restarts of the play-time allowance, which come with refused taps too.
  int touches = 0;
};

// Binds one record to two panes, alone on its page and on a page of 16, and checks what the pane
// count and the stream state change.
TEST_F(PaneView, BindingShowsTheRecord) {
  auto record = paneWithChannel("Gate", "Cam 1", 1);
  record->isRecording = true;
  auto cell = pane(record, 1, 3, true);
  EXPECT_EQ(cell->infoLabel->text(), "Gate - Cam 1");
  EXPECT_EQ(cell->index(), 3);
  EXPECT_EQ(zqkit::viewWithTag(cell.get(), 1001), cell->coverView);
  EXPECT_EQ(zqkit::viewWithTag(cell.get(), 1002), cell->coverView3);
  EXPECT_EQ(zqkit::viewWithTag(cell.get(), 1003), cell->errorLabel);
  // The pane itself is never shown here, so isVisible() would be false for its children whatever
  // their state. isHidden() tells whether the child was itself hidden, which is what the binding
  // decides.
  EXPECT_FALSE(cell->coverView->isHidden());
  EXPECT_FALSE(cell->indicatorView->isHidden());
  EXPECT_TRUE(cell->spinnerRunning());
  EXPECT_TRUE(cell->videoButton->isChecked());
  EXPECT_FALSE(cell->ptzControlView->isHidden());
  EXPECT_TRUE(cell->percentageLable->font().bold());
  EXPECT_EQ(cell->percentageLable->font().pointSize(), 10);

  // The same pane on a 16-pane page of a tall screen, playing, not recording.
  record->channelInfo->setStreamState(3);
  record->isRecording = false;
  // Built without pane() because the screen's sides must be in place before cellSetDelegate()
  // runs: they decide the 16-pane placement.
  auto small = std::make_unique<ZQLiveCollectionViewCell>();
  small->screenLongSide = 812;
  small->screenShortSide = 375;
  small->cellSetDelegate(&host, 16, {0, 0}, record, true, 16);
  // With 16 panes the title drops the device's name and keeps the channel's: "Gate - Cam 1" above
  // becomes "Cam 1".
  EXPECT_EQ(small->infoLabel->text(), "Cam 1");
  EXPECT_TRUE(small->indicatorView->isHidden());
  EXPECT_FALSE(small->spinnerRunning());
  // Binding a playing record stops the spinner but doesn't lift the cover.
  EXPECT_FALSE(small->coverView->isHidden());
  EXPECT_FALSE(small->videoButton->isChecked());
  EXPECT_TRUE(small->ptzControlView->isHidden());
  EXPECT_EQ(small->percentageLable->font().pointSize(), 8);
  // The header's defaults are 8 for this distance and 20 for the spinner's width; the 16-pane
  // placement on the 812 by 375 screen makes them 4 and 30.
  EXPECT_EQ(small->precenttageToTopHight, 4);
  EXPECT_EQ(small->indicateWidth, 30);
}

TEST_F(PaneView, AnEmptyPaneStopsItsSpinnerButKeepsItsCover) {
  // A record with nothing filled in, as for a grid position without a camera: binding has to cope
  // with it and leave an empty title.
  auto record = std::make_shared<ZQLiveCellBean>();
  auto cell = pane(record);
  EXPECT_TRUE(cell->indicatorView->isHidden());
  EXPECT_FALSE(cell->spinnerRunning());
  EXPECT_FALSE(cell->coverView->isHidden());
  EXPECT_EQ(cell->infoLabel->text(), "");
}

TEST_F(PaneView, ZoomRestoredFromTheRecordThenResetOnTheNextBinding) {
  auto record = paneWithChannel("Gate", "Cam 1");
  // With this flag false the binding takes the scale and centre from the record. At scale 2 half
  // the picture is in view, so a centre may lie from 0.25 to 0.75; 0.7 and 0.4 are inside that
  // range and come back unchanged.
  record->isResumeZoom = false;
  record->liveScale = 2;
  record->liveCenterX = 0.7;
  record->liveCenterY = 0.4;
  auto cell = pane(record);
  EXPECT_DOUBLE_EQ(cell->playerView->currentScale(), 2);
  EXPECT_DOUBLE_EQ(cell->playerView->glCenterPoint().x, 0.7);
  // The same record, untouched by the test in between, now gives scale 1 and the middle: the saved
  // zoom serves one binding and isn't applied again.
  cell->cellSetDelegate(&host, 4, {0, 0}, record, false, 4);
  EXPECT_DOUBLE_EQ(cell->playerView->currentScale(), 1);
  EXPECT_DOUBLE_EQ(cell->playerView->glCenterPoint().x, 0.5);
}

TEST_F(PaneView, TapsHalfASecondApartOnTwoPanes) {
  auto first = pane(paneWithChannel("Gate", "Cam 1"), 4, 0);
  auto second = pane(paneWithChannel("Gate", "Cam 2"), 4, 1);
  QTest::mouseClick(first.get(), Qt::LeftButton, {}, QPoint(50, 50));
  // Half a second is too short for a second tap to be accepted, even on another pane: the interval
  // counts across panes, not for each one. The second click therefore selects nothing.
  clock_->advance(0.5);
  QTest::mouseClick(second.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(host.selectedRows, (std::vector<int64_t>{0}));
  // The host merely wrote the tap down, so the selection was set by the pane when its tap was
  // accepted. The refused pane stays unselected.
  EXPECT_TRUE(first->isSelected);
  EXPECT_FALSE(second->isSelected);
  EXPECT_EQ(touches, 2);  // each touch restarts the play-time allowance

  // From here the same half-second spacing no longer holds a tap back. Rows 0 and 1 both join the
  // list, after the 0 from the first part.
  host.segmentScreen = true;
  clock_->advance(0.5);
  QTest::mouseClick(first.get(), Qt::LeftButton, {}, QPoint(50, 50));
  clock_->advance(0.5);
  QTest::mouseClick(second.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(host.selectedRows, (std::vector<int64_t>{0, 0, 1}));
}

TEST_F(PaneView, OneDragAtATime) {
  auto first = pane(paneWithChannel("Gate", "Cam 1"), 4, 0);
  auto second = pane(paneWithChannel("Gate", "Cam 2"), 4, 1);
  // An accepted start asks the owner "will drag", a move asks "drag" and the end "did drag". The
  // second pane's refused press adds nothing to the list.
  EXPECT_TRUE(first->handleLongPress(ZQPaneDragState::Began, {10, 10}));
  EXPECT_FALSE(second->handleLongPress(ZQPaneDragState::Began, {10, 10}));
  second->singleTap({10, 10});  // refused while a pane is dragged
  EXPECT_TRUE(first->handleLongPress(ZQPaneDragState::Changed, {60, 10}));
  EXPECT_TRUE(first->handleLongPress(ZQPaneDragState::Ended, {60, 10}));
  // Accepted although the clock hasn't moved since the refused tap: the end of the drag freed the
  // taps, and a refused tap doesn't start an interval of its own.
  second->singleTap({10, 10});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"will drag", "drag", "did drag", "select"}));

  playStyle = 1;  // PTZ play style: touches steer the camera instead
  EXPECT_FALSE(second->handleLongPress(ZQPaneDragState::Began, {10, 10}));
  // A refused start must not claim the shared drag, or the other panes would stay blocked with
  // nobody to end it.
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
}

TEST_F(PaneView, APaneRemovedWhileDraggedFreesTheDrag) {
  auto second = pane(paneWithChannel("Gate", "Cam 2"), 4, 1);
  {
    // Destroyed at the end of this block with its drag still open and no Ended or cancel. The
    // destructor has to release the shared drag; otherwise no pane could be tapped or dragged any
    // more.
    auto first = pane(paneWithChannel("Gate", "Cam 1"), 4, 0);
    EXPECT_TRUE(first->handleLongPress(ZQPaneDragState::Began, {10, 10}));
  }
  EXPECT_FALSE(zq_live::ZQLivePaneGestures::shared().paneDragActive());
  EXPECT_TRUE(second->handleLongPress(ZQPaneDragState::Began, {10, 10}));
}

TEST_F(PaneView, DoubleTaps) {
  auto cell = pane(paneWithChannel("Gate", "Cam 1"), 4);
  QTest::mouseDClick(cell.get(), Qt::LeftButton, {}, QPoint(50, 50));
  // Looks at the last entry because the first click of the pair may reach the host as a tap of its
  // own.
  EXPECT_EQ(host.calls.back(), "layout 4");

  // Zoomed: the zoom is reset and the layout kept.
  clock_->advance(1);
  host.calls.clear();
  // At scale 3 the double tap is used up by the zoom: it goes back to 1 and the owner is asked to
  // redraw, with no layout request.
  cell->playerView->setCurrentScale(3);
  cell->doubleTap();
  EXPECT_DOUBLE_EQ(cell->playerView->currentScale(), 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"redraw"}));

  // PTZ play style, unzoomed: nothing.
  clock_->advance(1);
  host.calls.clear();
  // The step before left the scale at 1, so this double tap meets the unzoomed case. Run first, at
  // another scale, it would test something else.
  playStyle = 1;
  cell->doubleTap();
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(PaneView, PanHandedToPagingAtTheZoomedPicturesEdges) {
  auto cell = pane(paneWithChannel("Gate", "Cam 1"));
  cell->playerView->setCurrentScale(2);
  // At scale 2 half the width is in view, so a centre of 0.25 shows 0 to 0.5: the picture's left
  // edge is on the pane's. Pulled right it can't follow, and the grid pages; pulled left the
  // centre can still go to 0.75.
  cell->playerView->setGlCenterPoint({0.25, 0.5});
  EXPECT_TRUE(cell->panShouldGiveWayToPaging({12, 2}));    // left edge shown, pan rightwards
  EXPECT_FALSE(cell->panShouldGiveWayToPaging({-12, 2}));  // the picture still moves
  EXPECT_FALSE(cell->panShouldGiveWayToPaging({2, 12}));   // vertical
  // The first translation again, which gave way a moment ago: fisheye mode keeps the pan for the
  // picture even at its edge.
  zqSetFishEyeModeActive(true);
  EXPECT_FALSE(cell->panShouldGiveWayToPaging({12, 2}));
  zqSetFishEyeModeActive(false);
}

TEST_F(PaneView, ButtonsAndMarks) {
  auto record = paneWithChannel("Gate", "Cam 1");
  auto cell = pane(record);
  cell->onRefreshButtonClicked();  // error cover hidden: nothing
  // The refresh button acts only while this cover is shown. The test shows it itself, since the
  // host does nothing but record.
  cell->coverView3->show();
  cell->refreshButton->click();
  cell->fullScreenButton->show();
  cell->onfullScreenButtonClicked();
  // The button hides itself as it passes the request on, without waiting for the owner.
  EXPECT_TRUE(cell->fullScreenButton->isHidden());
  cell->addButton->click();
  // A single "refresh" also proves that the first call, made with the cover hidden, asked for
  // nothing.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"refresh", "full screen", "add"}));

  // One button serves as two marks, told apart by its object name: sound playing gives
  // "speaker_ing", the microphone "talk_back". With neither on it is hidden.
  record->isPlayAudio = true;
  cell->updateRightMarkStatus();
  EXPECT_FALSE(cell->intercomButton->isHidden());
  EXPECT_EQ(cell->intercomButton->objectName(), "speaker_ing");
  record->isPlayAudio = false;
  record->isMicro = true;
  cell->updateRightMarkStatus();
  EXPECT_EQ(cell->intercomButton->objectName(), "talk_back");
  record->isPlayAudio = true;  // both: left as it is
  cell->updateRightMarkStatus();
  EXPECT_FALSE(cell->intercomButton->isHidden());
  record->isPlayAudio = record->isMicro = false;
  cell->updateRightMarkStatus();
  EXPECT_TRUE(cell->intercomButton->isHidden());

  cell->setOffLineLabelSize(16);
  EXPECT_EQ(cell->deviceOffLineLabel->font().pointSize(), 9);
  cell->setOffLineLabelSize(1);
  EXPECT_EQ(cell->deviceOffLineLabel->font().pointSize(), 15);
  // The pane remembers the count it last sized the font for. Asking again for the same count must
  // leave the size alone, and a different count afterwards must still be taken.
  cell->setOffLineLabelSize(1);
  EXPECT_EQ(cell->deviceOffLineLabel->font().pointSize(), 15);
  cell->setOffLineLabelSize(16);
  EXPECT_EQ(cell->deviceOffLineLabel->font().pointSize(), 9);
}

// The app ships no picture files: each button of the pane wears the live
// screen's drawing of its name, under either language, and never the
// desktop style's icon, whose reload arrows read as a spinner beside an
// error. The retry says so in words as well.
TEST_F(PaneView, ItsButtonsWearTheAppsDrawingsNeverTheStylesIcons) {
  // Both this and `drawn` end in the same pixel format at the same size, so comparing two images
  // compares their pixels and not how each was stored.
  const auto image = [](const QIcon &icon, int side = 20) {
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const auto drawn = [](const char *name, int side = 20) {
    return zqLiveViewPicture(name, QSize(side, side))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
  };
  for (const char *language : {"zh-Hans-CN", "en-US"}) {
    // Set before the pane is built, so its buttons get their texts and pictures under the language
    // being tried.
    platform::Localizer::setPreferredLanguages({language});
    auto record = paneWithChannel("Gate", "Cam 1");
    auto cell = pane(record);
    // The picture the refresh button must not wear. It is taken from the pane's own style, so the
    // check holds whichever style the test runs under.
    const QImage stock = image(cell->style()->standardIcon(QStyle::SP_BrowserReload), 26)
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(cell->refreshButton->icon().isNull()) << language;
    EXPECT_EQ(image(cell->refreshButton->icon(), 26), drawn("live_refresh", 26)) << language;
    EXPECT_NE(image(cell->refreshButton->icon(), 26), stock) << language;
    EXPECT_EQ(cell->refreshButton->text(), "重试") << language;
    for (QPushButton *b : {cell->fullScreenButton, cell->fishEyeModelButton}) {
      EXPECT_FALSE(b->icon().isNull()) << language;
      EXPECT_EQ(b->text(), "") << language;
    }
    EXPECT_EQ(image(cell->fullScreenButton->icon()), drawn("live_full_screen")) << language;
    EXPECT_EQ(image(cell->fishEyeModelButton->icon()), drawn("eyefish_normal")) << language;
    record->isPlayAudio = true;
    cell->updateRightMarkStatus();
    EXPECT_EQ(image(cell->intercomButton->icon()), drawn("speaker_ing")) << language;
    record->isPlayAudio = false;
    record->isMicro = true;
    cell->updateRightMarkStatus();
    EXPECT_EQ(image(cell->intercomButton->icon()), drawn("talk_back")) << language;
    EXPECT_EQ(cell->intercomButton->text(), "") << language;
    // The four marks are four drawings.
    EXPECT_NE(drawn("live_full_screen"), drawn("eyefish_normal"));
    EXPECT_NE(drawn("speaker_ing"), drawn("talk_back"));
  }
  // The preferred languages belong to the process, not to the pane, and would carry over into
  // later tests.
  platform::Localizer::resetPreferredLanguages();
}

TEST_F(PaneView, ChangingStreamShowsTheSpinnerAndTheFisheyeButtonSelectsFirst) {
  // Bound in the playing state, so the spinner starts out stopped and its running afterwards can
  // only come from loadingWhileChangeStream().
  auto cell = pane(paneWithChannel("Gate", "Cam 1", 3));
  EXPECT_FALSE(cell->spinnerRunning());
  cell->loadingWhileChangeStream();
  EXPECT_TRUE(cell->spinnerRunning());
  EXPECT_FALSE(cell->coverView->isHidden());
  EXPECT_FALSE(cell->percentageLable->isHidden());

  cell->onFishEyeModelButtonClicked();
  // The order matters: the owner hears of the selection first, so this pane is already the
  // selected one when the fisheye request arrives.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"select", "fisheye"}));
}

TEST_F(PaneView, SelectionBorders) {
  auto cell = pane(paneWithChannel("Gate", "Cam 1"), 4);
  cell->setSelected(true);
  EXPECT_DOUBLE_EQ(cell->borderWidth(), 1);
  EXPECT_EQ(cell->borderColour(), QColor("#ffda7c"));
  // Selecting widens the border from 0.5 to 1 but leaves the inset as it was, so the picture
  // doesn't move in a grid of four.
  EXPECT_DOUBLE_EQ(cell->insetWidth(), 0.5);
  // setSelected() reports the focus, not a selection: "select" comes from a tap or a button.
  EXPECT_EQ(host.calls.back(), "focus");
  cell->setSelected(false);
  EXPECT_DOUBLE_EQ(cell->borderWidth(), 0.5);
  EXPECT_EQ(cell->borderColour(), QColor(Qt::white));

  // A pane alone on its page has no neighbours to stand out from: selected, it has neither border
  // nor inset.
  auto one = pane(paneWithChannel("Gate", "Cam 1"), 1);
  one->setSelected(true);
  EXPECT_DOUBLE_EQ(one->borderWidth(), 0);
  EXPECT_DOUBLE_EQ(one->insetWidth(), 0);
}

TEST_F(PaneView, TheTickDrawsThePictureOnTheCpuWithoutARenderer) {
  auto record = paneWithChannel("Gate", "Cam 1");
  auto cell = pane(record);
  EXPECT_EQ(cell->playerView->renderer(), nullptr);  // offscreen
  EXPECT_FALSE(cell->drawCurrentPicture());
  EXPECT_EQ(cell->playerView->picturesHandedOver(), 0);  // no picture yet
  // Puts a 64 by 36 picture of one colour into the record; until then the tick has nothing to hand
  // over and returns false.
  zq_pane_pictures::fill(*record, zq_yuv_pictures::flat(64, 36, 128, 64, 192), 64, 36);
  EXPECT_TRUE(cell->drawCurrentPicture());
  EXPECT_EQ(cell->playerView->picturesHandedOver(), 1);
  ASSERT_NE(cell->playerView->cpuView(), nullptr);
  EXPECT_EQ(cell->playerView->cpuView()->displayCount(), 1);
  {
    // The tick runs on the main thread, so it has to come back at once and not wait for the
    // writer. It returns false, and the count below stays at 1: the picture already shown remains.
    std::lock_guard<std::mutex> busy(record->lock);  // a writer holds it: skip this tick
    EXPECT_FALSE(cell->drawCurrentPicture());
  }
  EXPECT_EQ(cell->playerView->picturesHandedOver(), 1);
}

TEST(PaneTitle, ANarrowPaneCutsItsTitleWithAnEllipsisAndItReadsOnWhite) {
  ZQPaneTitleLabel label;
  label.setStyleSheet("color: white; background: transparent;");
  // Set whole, the text is all name: the rate at its end is not recognised as one, so at 90 pixels
  // the line is cut with an ellipsis instead of losing its rate.
  label.setText("Demo camera 3 at the back gate(标清) 743Kbps");
  label.resize(400, 22);
  EXPECT_EQ(label.shownText(), label.text());
  label.resize(90, 22);
  const QString cut = label.shownText();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_TRUE(cut.startsWith("Demo")) << cut.toStdString();
  EXPECT_EQ(label.text(), "Demo camera 3 at the back gate(标清) 743Kbps");
  // On a white picture the title still shows: dark pixels round white ones.
  QPixmap picture(label.size());
  picture.fill(Qt::white);
  // DrawChildren alone leaves out the window background, so what reaches the picture is the
  // label's own painting.
  label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  const QImage image = picture.toImage();
  // White letters on a white picture make no dark pixel, so those counted here come from the
  // outline.
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 96) ++dark;
  EXPECT_GT(dark, 40);
}

TEST(PaneTitle, GivenInPartsTheRateGivesWayBeforeTheCameraName) {
  ZQPaneTitleLabel label;
  label.setStyleSheet("color: white; background: transparent;");
  label.setTitle({"Demo camera 3", "(标清)", "743Kbps 0.4%"});
  EXPECT_EQ(label.text(), "Demo camera 3(标清) 743Kbps 0.4%");
  const QFontMetrics metrics = label.fontMetrics();
  // Each width as the line of that form takes it, with the outline's 4 px.
  const auto roomFor = [&](const QString &line) { return metrics.horizontalAdvance(line) + 4; };
  // Each case sets the width from one form of the line and takes off `less` pixels. Exactly as
  // wide as a form, that form is shown; one pixel narrower, the next shorter one: first "0.4%"
  // goes, then the rest of the rate, then the stream.
  struct Case {
    QString fits;  // the form the label is as wide as
    int less;      // pixels less than that
    QString shown;
  } cases[] = {
      {"Demo camera 3(标清) 743Kbps 0.4%", 0, "Demo camera 3(标清) 743Kbps 0.4%"},
      {"Demo camera 3(标清) 743Kbps 0.4%", 1, "Demo camera 3(标清) 743Kbps"},
      {"Demo camera 3(标清) 743Kbps", 1, "Demo camera 3(标清)"},
      {"Demo camera 3(标清)", 1, "Demo camera 3"},
      {"Demo camera 3", 0, "Demo camera 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    label.resize(roomFor(c.fits) - c.less, 22);
    EXPECT_EQ(label.shownText(), c.shown);
  }
  // Only a name wider than the label is cut.
  label.resize(roomFor("Demo camera 3") - 1, 22);
  EXPECT_TRUE(label.shownText().startsWith("Demo")) << label.shownText().toStdString();
  EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << label.shownText().toStdString();
  // A text set whole since is all name.
  label.resize(roomFor("Gate - Cam 1(高清)") - 1, 22);
  label.setText("Gate - Cam 1(高清)");
  // The parts given earlier must be forgotten here. Kept, they would describe a title that is no
  // longer shown, and "(高清)" would be dropped as a stream instead of being cut as part of the
  // name.
  EXPECT_EQ(label.titleParts(), (zq_live::ZQPaneTitleParts{"Gate - Cam 1(高清)", "", ""}));
  EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << label.shownText().toStdString();
}

TEST_F(PaneView, TheTitleRunsToTheMarksShownAtItsRightOrToTheToolColumns) {
  auto cell = pane(paneWithChannel("Gate", "Cam 1"));
  // QRect::right() is the last pixel inside, one less than x plus width; adding 1 gives the edge
  // itself, 6 + 188 = 194.
  const auto titleRight = [&] { return cell->infoLabel->geometry().right() + 1; };
  EXPECT_EQ(cell->infoLabel->geometry(), QRect(6, 98, 188, 22));
  // The owners hide and show the marks at each picture: the strip follows
  // once they settle.
  cell->fullScreenButton->show();
  // Still the old edge: showing a mark merely posts the new placement, which runs when the events
  // are processed.
  EXPECT_EQ(titleRight(), 194);
  QCoreApplication::processEvents();
  EXPECT_EQ(titleRight(), 172);
  // Three changes before the events run: the strip follows the state they end in, not the ones
  // passed through.
  cell->fishEyeModelButton->show();
  cell->fishEyeModelButton->hide();
  cell->fishEyeModelButton->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(titleRight(), 146);
  cell->fishEyeModelButton->hide();
  cell->fullScreenButton->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(titleRight(), 194);
  // Tool columns over its ends: the recording mark starts where the title
  // does, clear of the column's menu button.
  EXPECT_EQ(cell->videoButton->geometry(), QRect(6, 6, 28, 14));
  // Unlike the marks, new ends take effect at once: the strip starts at 60 and is 200 - 60 - 40 =
  // 100 wide.
  cell->setTitleEnds(60, 40);
  EXPECT_EQ(cell->infoLabel->geometry(), QRect(60, 98, 100, 22));
  EXPECT_EQ(cell->videoButton->geometry(), QRect(60, 6, 28, 14));
  // Ends below 6 are raised to 6, so zeros bring back the first placement and not a title touching
  // the pane's edges.
  cell->setTitleEnds(0, 0);
  EXPECT_EQ(cell->infoLabel->geometry(), QRect(6, 98, 188, 22));
  EXPECT_EQ(cell->videoButton->geometry(), QRect(6, 6, 28, 14));
}

// What the title looked like drawn straight onto the picture at every
// paint: the dark ring in eight strokes, then the letters.
QImage titleDrawnStraight(const ZQPaneTitleLabel &label, const QImage &under) {
  QImage out = under.copy();
  QPainter painter(&out);
  painter.setFont(label.font());
  // Two pixels stay free at each side for the ring, the 4 that a line needs beyond its own width.
  const QRect box = label.rect().adjusted(2, 0, -2, 0);
  const int flags = static_cast<int>(label.alignment()) | Qt::TextSingleLine;
  painter.setPen(ZQKitStyle::colour(ZQKitPalette::kBlack, 200));
  // The ring goes down before the letters. The other way round its strokes, each moved by a pixel,
  // would darken the letters they overlap.
  for (const QPoint d : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0), QPoint(1, 0),
                         QPoint(-1, 1), QPoint(0, 1), QPoint(1, 1)})
    painter.drawText(box.translated(d), flags, label.shownText());
  // The style sheet's colour reaches the palette when the label is polished, which is why the
  // tests call ensurePolished() before comparing.
  painter.setPen(label.palette().color(QPalette::WindowText));
  painter.drawText(box, flags, label.shownText());
  return out;
}

// The label painted over `under`.
QImage titleOver(ZQPaneTitleLabel &label, const QImage &under) {
  // Works on a copy, so one picture can serve both for the reference and for the label.
  QImage out = under.copy();
  label.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
  return out;
}

// The greatest gap in one colour channel at one pixel; alpha is left out. Pixels (10, 20, 30) and
// (12, 20, 25) give 5. It walks the size of `a`, so `b` must be at least as large.
int largestDifference(const QImage &a, const QImage &b) {
  int most = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q))});
    }
  return most;
}

TEST(PaneTitle, DrawnOnceIntoAnImageItLooksAsDrawnStraightOntoEachPicture) {
  ZQPaneTitleLabel label;
  label.setStyleSheet("color: white; background: transparent;");
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label.setText("Demo camera 3(标清) 743Kbps");
  label.resize(220, 22);
  label.ensurePolished();
  // Pictures of every kind: black, white, mid grey, and one that changes
  // across the title.
  std::vector<QImage> pictures;
  for (const QRgb c : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128)}) {
    QImage flat(label.size(), QImage::Format_RGB32);
    flat.fill(c);
    pictures.push_back(flat);
  }
  // At a width of 220, x runs to 219 and both x and 255 - x stay within a colour channel.
  QImage ramp(label.size(), QImage::Format_RGB32);
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x, 255 - x, (x * y) % 256));
  pictures.push_back(ramp);
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "picture " << i);
    const QImage want = titleDrawnStraight(label, pictures[i]);
    // Makes sure the reference did draw something: with nothing drawn on either side the
    // comparison below would pass as well.
    EXPECT_NE(want, pictures[i]);
    // On black and white the same to a rounding step; between them a few
    // steps at the letters' edges, where Qt blends opaque letters in
    // linear light, which one blend of a cached image can only come near.
    EXPECT_LE(largestDifference(titleOver(label, pictures[i]), want), i < 2 ? 1 : 8);
  }
  // Drawn once for the four pictures; again for a new text or size only.
  EXPECT_EQ(label.renders(), 1);
  label.setText("Demo camera 3(标清) 743Kbps");
  // Called for the painting alone, since the count goes up when a paint finds the look changed.
  // Setting an equal text must not count.
  titleOver(label, pictures[0]);
  EXPECT_EQ(label.renders(), 1);
  label.setText("Demo camera 3(标清) 812Kbps");
  EXPECT_LE(
      largestDifference(titleOver(label, pictures[1]), titleDrawnStraight(label, pictures[1])), 1);
  EXPECT_EQ(label.renders(), 2);
  label.resize(90, 22);
  // The picture is cut to the label's new size, so that the reference and the label cover the same
  // pixels.
  EXPECT_LE(largestDifference(titleOver(label, pictures[0].copy(0, 0, 90, 22)),
                              titleDrawnStraight(label, pictures[0].copy(0, 0, 90, 22))),
            1);
  EXPECT_EQ(label.renders(), 3);
}

TEST(PaneTitle, OnlyItsLettersAndTheirRingChangeThePictureUnderIt) {
  ZQPaneTitleLabel label;
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label.setText("Demo camera 3");
  label.resize(160, 22);
  QImage picture(label.size(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, 90, y * 10));
  // The pane's look, and one that names a background: neither fills it.
  for (const char *sheet :
       {"color: white; background: transparent;", "color: white; background: rgb(200, 0, 0);"}) {
    SCOPED_TRACE(sheet);
    label.setStyleSheet(sheet);
    label.ensurePolished();
    const QImage over = titleOver(label, picture);
    EXPECT_LE(largestDifference(over, titleDrawnStraight(label, picture)), 8);
    // Right of the letters the picture is as it was.
    const int end = label.fontMetrics().horizontalAdvance(label.shownText()) + 6;
    // Without some room right of the letters there would be no untouched strip to compare.
    ASSERT_LT(end, label.width());
    // Compared exactly, unlike the letters, where small rounding is allowed: a background filled
    // in red would show here at once.
    EXPECT_EQ(over.copy(end, 0, label.width() - end, label.height()),
              picture.copy(end, 0, label.width() - end, label.height()));
  }
}

TEST(PaneTitle, GivenInPartsAtEachPictureItIsDrawnAgainOnlyWhenTheyChange) {
  ZQPaneTitleLabel label;
  label.setStyleSheet("color: white; background: transparent;");
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label.resize(90, 22);
  label.ensurePolished();
  QImage picture(label.size(), QImage::Format_RGB32);
  picture.fill(qRgb(128, 128, 128));
  // The same parts handed over before each paint, as an owner does who sets the title with every
  // picture: equal parts must leave the image as it is.
  for (int i = 0; i < 5; ++i) {
    label.setTitle({"Demo camera 3", "(标清)", "743Kbps"});
    titleOver(label, picture);
  }
  EXPECT_EQ(label.renders(), 1);
  label.setTitle({"Demo camera 3", "(标清)", "812Kbps"});
  titleOver(label, picture);
  EXPECT_EQ(label.renders(), 2);
  // The same line in other parts gives way otherwise.
  label.setTitle({"Demo camera 3(标清)", "", "812Kbps"});
  titleOver(label, picture);
  // The line reads as before, but its parts count in the comparison too: with the stream inside
  // the name, a label of 90 pixels has to shorten it differently.
  EXPECT_EQ(label.renders(), 3);
  // A text set whole in between is replaced by the same parts given again.
  label.setText("Demo camera 4");
  label.setTitle({"Demo camera 3(标清)", "", "812Kbps"});
  // The parts equal those given before the whole text was set. Skipping them as unchanged would
  // leave "Demo camera 4" standing.
  EXPECT_EQ(label.text(), "Demo camera 3(标清) 812Kbps");
  EXPECT_EQ(label.titleParts().rate, "812Kbps");
}

}  // namespace
