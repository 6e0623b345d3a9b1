// The recordings screen's fisheye mode offscreen: in and out from one and
// four panes, the bars the mode swaps, the engine's bowl flag by display
// mode, a stream that says it is not fisheye, the portrait panel closing on
// a press beside it, the fisheye buttons in each layout, and leaving the
// mode while a decoder thread writes the pane. The panel's device calls are
// recorded instead of reaching a device.
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "app/panes/zq_fish_eye_test_support.h"
#include "app/playback/recordings/zq_recordings_grid_test_support.h"
#include "app/playback/zq_record_player.h"

namespace {

using recordings_grid_test::kNotched;
using recordings_grid_test::kPlain;
using recordings_grid_test::kTablet;
using recordings_grid_test::Pane;
using recordings_grid_test::Shape;
using zq_live::ZQFishEyeButton;

// Fixture for entering, using and leaving the mode on a screen whose channels report fisheye. The
// panel's device calls land in calls_, the playback model notes what it was asked, and tests
// compare both with exact lists, so fishEyeScreen empties them as its last step.
class RecordingsFishEyeTest : public recordings_grid_test::RecordingsGridTest {
 protected:
  void TearDown() override {
    // Some tests end while still in the mode, and the flag is set through a free function rather
    // than kept by the screen, so it is put back here before the screen goes.
    zqSetFishEyeModeActive(false);
    RecordingsGridTest::TearDown();
  }

  // The screen with `count` channels of a fisheye camera on the "SDK3"
  // path playing, `panes` panes per page, pane `selected` selected and
  // showing its picture; `playModel` is the channel's stored display mode.
  ZQRecordingsViewController &fishEyeScreen(const Shape &shape, int count, int selected,
                                            uint64_t panes = 4, int64_t playModel = 0,
                                            bool land = false) {
    ZQRecordingsViewController &s = screenOn(shape, land);
    bindPanes(count);
    for (int i = 0; i < count; ++i) {
      const auto channel = pane(i)->channelInfo;
      // The panes share one stream handle, so a recorded handle shows that the recordings stream
      // was used, not which pane it came from.
      channel->previewInfoBean()->setRecordStreamHandleSDK3(fish_eye_test::kRecordSDK3);
      channel->setIsSupportFishEye(true);
      channel->setIsSetProgressSucceed(true);
      givePicture(pane(i), 640, 480);
    }
    device_ = pane(0)->deviceInfo();
    device_->setSdkType("SDK3");
    device_->localDeviceInfo()->sdkTypeProtocol = "SDK3";
    // The stored mode is written under the key of pane 0's channel. Tests that pass a playModel
    // other than 0 therefore also select pane 0.
    zq_live::writeFishEyeModel(ZQPublicUtil::storage(), {0, playModel, {}},
                               zq_live::fishEyeInfoKey(*device_, *pane(0)->channelInfo));
    // The page is narrowed from four panes to one around the selected item before the mode is
    // entered, so that entry finds the single-pane layout already there.
    if (panes == 1) s.gridPanel.screenNumberTo1FromNumber(4, {0, selected});
    select(selected);
    // Building the screen, narrowing it and selecting a pane may leave calls behind. They are
    // dropped so that a test sees just what its own steps cause.
    model_->clearCalls();
    calls_.calls.clear();
    return s;
  }
  // Pane `item` selected, its covers lifted as its first picture lifts them.
  void select(int64_t item) {
    screen_->gridPanel.didSelectedCellWithIndexPath({0, item});
    liftCovers();
  }
  // A raised cover makes the gate treat the pane as not playing and refuse the mode and its
  // buttons. Tests call this again before a later entry or press. It works on the pane the model
  // has selected at that moment and does nothing if that pane has no view.
  void liftCovers() {
    if (ZQLiveCollectionViewCell *cell = view(model_->getSelectIndex())) {
      cell->coverView->hide();
      cell->coverView3->hide();
    }
  }
  // The engine keeps the flag as the text "true" or "false", not as a bool, so the tests compare
  // strings.
  std::string bowl() { return model_->player()->isFishEyeBowlModel(); }
  // Shown by its own state (a bar around it may be hidden for a while).
  static bool shown(QWidget *w) { return w && !w->isHidden(); }
  // The panel's display button for `playModel` pressed, as a finger does.
  void press(ZQFishEyeButton b) {
    QPushButton *button = screen_->fisheye.fishEyeView()->button(b);
    // An ASSERT in a helper leaves just the helper: with a missing button the test is marked
    // failed but goes on after press.
    ASSERT_NE(button, nullptr);
    button->click();
  }

  fish_eye_test::RecordingFishEyeCalls calls_;
  recordings_view_test::Device device_;
};

// Runs a full round trip from four panes and from one. With four, entry stops the three panes that
// disappear and leaving queries them again; with one there is nothing to stop or query. Pane 2
// stays selected, and the count after leaving must be the one before entry.
TEST_F(RecordingsFishEyeTest, TheModeEnlargesThePaneAndLeavingGoesBackToTheCountBefore) {
  struct Case {
    uint64_t panes;
    std::vector<std::string> enterAsks, exitAsks;
  };
  // Four panes: the others stop on the way in and are queried on the way out.
  const Case cases[] = {{4, {"stopRecord 0,1,3"}, {"startQuery 0,1,3"}}, {1, {}, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.panes);
    ZQRecordingsViewController &s = fishEyeScreen(kNotched, 4, 2, c.panes);
    s.head.onEnterFishEyeModelButtonClick(nullptr);
    settle();
    EXPECT_TRUE(zqVideoFishEyeMode());
    EXPECT_TRUE(zqFishEyeModeActive());
    EXPECT_EQ(s.screenState.paneCount(), 1u);
    // This is how the mode remembers where it came from: true when entered from a single pane,
    // false when entered from four.
    EXPECT_EQ(s.fisheye.isOneScreen, c.panes == 1);
    EXPECT_EQ(model_->getSelectIndex(), 2);
    // The short key "st" picks up both stopRecord and startQuery, so an unexpected start on the
    // way in, or a stop on the way out, would also break the comparison.
    EXPECT_EQ(model_->asked("st"), c.enterAsks);
    EXPECT_EQ(bowl(), "true") << "the stored mode is the circle itself";
    // The count is asserted, not just expected, because the next lines index into the list. The
    // order matters too: the callback is set before the parameters go out.
    ASSERT_EQ(calls_.calls.size(), 2u);  // the stream in the stored mode
    EXPECT_EQ(calls_.calls[0].what, "callback");
    EXPECT_EQ(calls_.calls[1].what, "param");
    EXPECT_EQ(calls_.calls[1].handle, fish_eye_test::kRecordSDK3);
    EXPECT_FALSE(s.fisheye.fishEyeView()->isLive());
    EXPECT_EQ(s.fisheye.fishEyeView()->delegate(), &s.fisheye);
    // Its picture went black; the planes stay.
    EXPECT_EQ(pane(2)->pucDataY()[0], 16);
    // Luma 16 with chroma 128 is black in video-range YUV. Planes merely zeroed would show green,
    // and would fail here.
    EXPECT_EQ(pane(2)->pucDataU()[0], 128);
    model_->clearCalls();
    calls_.calls.clear();

    // Leaving is tried on a paused pane. Its picture must still be dropped, and it must not turn
    // up among the queried panes, which stay 0, 1 and 3.
    pane(2)->isPause = true;
    // The address is kept to compare after leaving: the buffer has to be the same one painted
    // black, not a new one with the same content.
    uint8_t *planes = pane(2)->pucDataY();
    s.head.onExitFishEyeModeButtonClick(nullptr);
    settle();
    EXPECT_FALSE(zqVideoFishEyeMode());
    EXPECT_FALSE(zqFishEyeModeActive());
    EXPECT_EQ(s.screenState.paneCount(), c.panes);
    EXPECT_EQ(bowl(), "false");
    EXPECT_FALSE(pane(2)->hasVideoData);
    EXPECT_EQ(pane(2)->pucDataY(), planes) << "never freed under the decoders";
    EXPECT_EQ(pane(2)->pucDataY()[0], 16);
    EXPECT_EQ(model_->asked("st"), c.exitAsks);
    // The stream's parameters back to mount 0, display 0.
    ASSERT_EQ(calls_.calls.size(), 1u);
    EXPECT_EQ(calls_.calls[0].what, "param");
    EXPECT_EQ(calls_.calls[0].a, 0);
    EXPECT_EQ(calls_.calls[0].b, 0);
    // Leaving outside the mode does nothing.
    calls_.calls.clear();
    s.head.onExitFishEyeModeButtonClick(nullptr);
    EXPECT_TRUE(calls_.calls.empty());
  }
}

// Covers two refusals at different stages: first the screen's gate, while pane 1 is still covered,
// then the device's answer to the parameters. After both, the title, the four panes and the mode
// flag must be as before.
TEST_F(RecordingsFishEyeTest, ARefusedEntryLeavesTheScreenAsItWas) {
  ZQRecordingsViewController &s = fishEyeScreen(kPlain, 2, 1);
  view(1)->coverView->show();  // still loading: the gate says so
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"正在加载中，请稍后"});
  liftCovers();
  // The answer is what the recorded device call returns. It comes back to the user as the number
  // in brackets in the toast, here 7.
  calls_.answer = 7;  // the device refuses the parameters
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  // The first refusal's toast is still in the list, so the last entry is looked at instead of the
  // whole list.
  EXPECT_EQ(toastTexts().back(), "操作失败，原因未知(7)");
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(s.screenState.paneCount(), 4u);
  EXPECT_EQ(s.bars.headView()->titleLabel()->text().toStdString(), "回放");
}

// Goes through six layouts, portrait and landscape on three device shapes, and checks where each
// tool sits in the mode and that leaving brings the usual bars back.
TEST_F(RecordingsFishEyeTest, TheBarsSwapToTheModesToolsAndBack) {
  for (const bool land : {false, true}) {
    for (const Shape *shape : {&kPlain, &kNotched, &kTablet}) {
      SCOPED_TRACE(std::string(shape->name) + (land ? " landscape" : " portrait"));
      // The orientation flag has to be set before the screen is built, since the layout is made
      // for it.
      zqSetVideoLandScreen(land);
      ZQRecordingsViewController &s = fishEyeScreen(*shape, 1, 0, 4, 0, land);
      ZQrecordButton &b = *screen_->tools();
      ZQHeadView *head = s.bars.headView();
      s.head.onEnterFishEyeModelButtonClick(nullptr);
      EXPECT_EQ(head->titleLabel()->text().toStdString(), "鱼眼模式");
      EXPECT_TRUE(shown(head->exitFishEyeModelButton()));
      EXPECT_FALSE(shown(head->leftBarButton()));
      EXPECT_FALSE(shown(head->recordCameraListButton()));
      EXPECT_FALSE(shown(b.screenButton()));
      EXPECT_FALSE(shown(b.rememberButton()));
      QPushButton *panelButton = s.fisheye.fishEyeButton();
      EXPECT_TRUE(shown(panelButton));
      const QSize screen = shape->points;
      // The shape's points are given for portrait, so width and height change places in landscape.
      const int W = land ? screen.height() : screen.width();
      const int H = land ? screen.width() : screen.height();
      if (!land) {
        EXPECT_EQ(panelButton->parentWidget(), s.bars.middleView());
        // The panel button is centred in the third of five equal slots. At a width of 390 a slot
        // is 78 wide, so x is 156 + 17 = 173.
        EXPECT_EQ(panelButton->geometry(), QRect(qRound(W / 5.0 * 2 + (W / 5.0 - 44) / 2),
                                                 (s.bars.middleView()->height() - 44) / 2, 44, 44));
        QPushButton *bottom[] = {b.liveButton(), b.sectionRecordButton(), b.pauseButton(),
                                 b.speedSelectButton()};
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(bottom[i]->parentWidget(), s.bars.bottomView()) << i;
          // Four slots with a 70 wide button centred in each. At a width of 390 a slot is 97.5,
          // which gives x = 14, 111, 209 and 306. Rounding the finished sum, not the slot width,
          // keeps the error from growing towards the right.
          EXPECT_EQ(bottom[i]->geometry().x(), qRound(W / 4.0 * i + (W / 4.0 - 70) / 2)) << i;
          EXPECT_EQ(bottom[i]->size(), QSize(70, 57)) << i;
        }
      } else {
        EXPECT_EQ(b.soundButton()->parentWidget(), static_cast<QWidget *>(head));
        EXPECT_EQ(b.soundButton()->geometry(),
                  QRect(head->width() - 44, head->height() - 44, 44, 44));
        // The notched shape keeps 44 points clear at the side; the other two start at the edge.
        const int inset = shape == &kNotched ? 44 : 0;
        // The bar is centred vertically: with H = 390 its top is (390 - 152) / 2 = 119. The height
        // of 152 is three buttons of 44 with two gaps of 10, which is also why the rows below step
        // by 54.
        EXPECT_EQ(s.bars.leftToolView()->geometry(),
                  QRect(inset, qRound((H - 152) / 2.0), 60, 152));
        QPushButton *left[] = {panelButton, b.liveButton(), b.sectionRecordButton()};
        QPushButton *right[] = {b.cameraButton(), b.videoButton(), b.streamButton()};
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(left[i]->parentWidget(), s.bars.leftToolView()) << i;
          // The left bar is 60 wide, so a 44 button at x = 16 ends exactly at its right edge. On
          // the right bar the buttons start at 0.
          EXPECT_EQ(left[i]->geometry(), QRect(16, 54 * i, 44, 44)) << i;
          EXPECT_EQ(right[i]->parentWidget(), s.bars.rightToolView()) << i;
          EXPECT_EQ(right[i]->geometry(), QRect(0, 54 * i, 44, 44)) << i;
        }
      }

      s.head.onExitFishEyeModeButtonClick(nullptr);
      EXPECT_EQ(head->titleLabel()->text().toStdString(), "回放");
      EXPECT_FALSE(shown(head->exitFishEyeModelButton()));
      EXPECT_TRUE(shown(head->leftBarButton()));
      EXPECT_TRUE(shown(head->recordCameraListButton()));
      EXPECT_FALSE(shown(panelButton));
      EXPECT_TRUE(shown(b.screenButton()));
      EXPECT_TRUE(shown(b.rememberButton()));
      if (!land) {
        EXPECT_EQ(b.rememberButton()->parentWidget(), s.bars.bottomView());
      } else {
        EXPECT_EQ(b.screenButton()->parentWidget(), s.bars.leftToolView());
        EXPECT_NE(b.soundButton()->geometry().x(), head->width() - 44)
            << "back in the head bar's row";
      }
      // Cleared at the end of the round so that the last landscape case does not leave the flag
      // set for other tests.
      zqSetVideoLandScreen(false);
    }
  }
}

// A rotation lays the bars out again, which could bring back the ordinary tools while the mode is
// on. The turn is made to landscape and back, and after both the mode's tools must be in place and
// the hidden ones still hidden.
TEST_F(RecordingsFishEyeTest, ATurnInTheModeLaysTheModesToolsOutAgain) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 1, 0);
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  ZQrecordButton &b = *screen_->tools();
  // No real rotation happens offscreen: the view and its window are resized by hand and the
  // rotation handler is then called with a duration of 0, so the result can be checked at once.
  s.resize(844, 390);
  window_->resize(844, 390);
  s.render.willAnimateRotationToInterfaceOrientation(platform::ui::Orientation::LandscapeRight, 0);
  EXPECT_EQ(s.bars.headView()->titleLabel()->text().toStdString(), "鱼眼模式");
  EXPECT_EQ(s.fisheye.fishEyeButton()->parentWidget(), s.bars.leftToolView());
  // Notch inset 44, and top (390 - 152) / 2 = 119, the same place as when the mode is entered in
  // landscape.
  EXPECT_EQ(s.bars.leftToolView()->geometry(), QRect(44, 119, 60, 152));
  EXPECT_FALSE(shown(b.screenButton()));
  EXPECT_FALSE(shown(b.rememberButton()));
  EXPECT_FALSE(shown(s.bars.headView()->leftBarButton()));
  s.resize(390, 844);
  window_->resize(390, 844);
  s.render.willAnimateRotationToInterfaceOrientation(platform::ui::Orientation::Portrait, 0);
  EXPECT_EQ(s.fisheye.fishEyeButton()->parentWidget(), s.bars.middleView());
  EXPECT_FALSE(shown(b.screenButton()));
  EXPECT_EQ(b.speedSelectButton()->parentWidget(), s.bars.bottomView());
  EXPECT_FALSE(shown(b.rememberButton()));
  EXPECT_TRUE(shown(s.bars.headView()->exitFishEyeModelButton()));
}

// The bowl flag follows the display mode, both when it is read from storage on entry and when a
// button changes it. The original circle appears twice among the cases so that the flag is seen
// going on and off again.
TEST_F(RecordingsFishEyeTest, OnlyTheUndewarpedCircleSetsTheBowlFlag) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 1, 0, 4, 2);
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  EXPECT_EQ(bowl(), "false") << "a dewarped stored mode";
  liftCovers();
  struct Case {
    ZQFishEyeButton button;
    const char *bowl;
  };
  const Case cases[] = {{ZQFishEyeButton::fisheyeOriginal, "true"},
                        {ZQFishEyeButton::fisheye180, "false"},
                        {ZQFishEyeButton::fisheyeOriginal, "true"},
                        {ZQFishEyeButton::panoramic, "false"}};
  for (const Case &c : cases) {
    // A button the panel does not offer in its present setup is passed over. Visibility is asked
    // relative to the panel, because the panel itself has not been opened here and a plain
    // visibility check would then be false for its buttons.
    if (!s.fisheye.fishEyeView()->button(c.button)->isVisibleTo(s.fisheye.fishEyeView())) continue;
    // Set by hand so that the false expected below can come from the press alone.
    pane(0)->hasVideoData = true;
    press(c.button);
    EXPECT_EQ(bowl(), c.bowl) << zq_live::fishEyeButtonInfo(c.button).name;
    EXPECT_FALSE(pane(0)->hasVideoData) << "rebuilt from the next frames";
    EXPECT_EQ(s.fisheye.fishEyeView()->fisheyeModel().playModel,
              zq_live::fishEyeButtonInfo(c.button).value);
  }
  // A pane that does not play refuses a new mode; the panel keeps its own.
  view(0)->coverView->show();
  const int64_t before = s.fisheye.fishEyeView()->fisheyeModel().playModel;
  EXPECT_FALSE(s.fisheye.selectBtnOnClicked(nullptr));
  // The pressed button must stand for a mode other than the present one; pressing the current mode
  // would leave the value unchanged even if the press were accepted.
  press(before == 0 ? ZQFishEyeButton::fisheye180 : ZQFishEyeButton::fisheyeOriginal);
  EXPECT_EQ(s.fisheye.fishEyeView()->fisheyeModel().playModel, before);
}

// The render tick finds the selected channel's report, clears it, closes the panel and sets the
// plain picture callback again. That the mode is over is checked after the main queue has run. A
// report from a pane that is not selected must leave the mode alone.
TEST_F(RecordingsFishEyeTest, AStreamThatIsNotFisheyeEndsTheModeRightAfterTheTick) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 4, 3);
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  s.fisheye.showFishEyeView();
  ASSERT_TRUE(shown(s.fisheye.fishEyeView()));
  // Emptied after entry, whose own first call is also "callback"; otherwise the check below could
  // be met by the entry.
  calls_.calls.clear();
  const auto channel = pane(3)->channelInfo;
  channel->setIsSupportFishEye(false);
  channel->setIsNotFishEyeStream(true);
  givePicture(pane(3), 640, 480);
  s.render.updateRecordPlayer();
  EXPECT_FALSE(channel->isNotFishEyeStream());
  EXPECT_FALSE(shown(s.fisheye.fishEyeView()));
  ASSERT_FALSE(calls_.calls.empty());
  EXPECT_EQ(calls_.calls[0].what, "callback") << "the plain pictures again";
  platform::mainQueue()->drain();
  settle();
  EXPECT_FALSE(zqVideoFishEyeMode());
  EXPECT_EQ(s.screenState.paneCount(), 4u);
  EXPECT_EQ(bowl(), "false");
  // Another pane's report alone ends nothing.
  liftCovers();
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  ASSERT_TRUE(zqVideoFishEyeMode());
  pane(1)->channelInfo->setIsNotFishEyeStream(true);
  s.render.updateRecordPlayer();
  // Leaving may be queued rather than done in the tick, so the queue is run first. Without this
  // the mode would still look active even if an exit were waiting.
  platform::mainQueue()->drain();
  EXPECT_TRUE(zqVideoFishEyeMode());
}

// In portrait a mark view covers the screen beneath the open panel and takes the presses beside
// it. The test checks the stacking first, then a press on the panel and one on the mark.
TEST_F(RecordingsFishEyeTest, APressBesideThePortraitPanelClosesItAndOneOnItDoesNot) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 1, 0);
  s.fisheye.hideFishEyeViewWithTouch(QPointF(10, 10));  // nothing made: nothing happens
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  zq_live::ZQFishEyeView *panel = s.fisheye.fishEyeView();
  // The panel spans the full width and starts 8 points above the lower edge of the middle bar,
  // overlapping it slightly.
  EXPECT_EQ(panel->geometry(),
            QRect(0, s.bars.middleView()->y() + s.bars.middleView()->height() - 8, 390, 168));
  s.fisheye.fishEyeButton()->click();
  QWidget *mark = s.fisheye.fisheyeMarkView();
  ASSERT_TRUE(shown(panel));
  ASSERT_TRUE(shown(mark));
  EXPECT_EQ(mark->geometry(), QRect(0, 0, 390, 844));
  const QObjectList &stack = s.children();
  // Qt stacks child widgets in the order of this list, the last on top. The order needs its own
  // check because QTest::mouseClick sends the press straight to the widget it is given and would
  // not notice a mark lying over the panel.
  EXPECT_EQ(stack.indexOf(mark) + 1, stack.indexOf(panel)) << "the mark right under the panel";
  EXPECT_EQ(stack.indexOf(panel), stack.size() - 1);

  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() - 4, panel->height() - 4));
  EXPECT_TRUE(shown(panel));
  QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(20, 100));  // over the grid
  EXPECT_FALSE(shown(panel));
  EXPECT_FALSE(shown(mark));
}

// In landscape the panel waits outside the left edge and takes part in the side panel's state.
// Here the test hands the touch points to the panel code directly instead of clicking on a mark.
TEST_F(RecordingsFishEyeTest, TheLandscapePanelSlidesInAsASidePanelAndOutOnAPressBesideIt) {
  for (const Shape *shape : {&kPlain, &kNotched}) {
    SCOPED_TRACE(shape->name);
    zqSetVideoLandScreen(true);
    ZQRecordingsViewController &s = fishEyeScreen(*shape, 1, 0, 4, 0, true);
    s.head.onEnterFishEyeModelButtonClick(nullptr);
    zq_live::ZQFishEyeView *panel = s.fisheye.fishEyeView();
    const int H = shape->points.width();
    // Hidden, it lies at x = -160, exactly its own width to the left of the screen, and it is as
    // high as the landscape screen.
    EXPECT_EQ(panel->geometry(), QRect(-160, 0, 160, H));
    EXPECT_TRUE(panel->isLandScreen());
    EXPECT_DOUBLE_EQ(panel->middleViewTop(),
                     s.views.collectionView()->y() + s.views.collectionView()->height());
    s.fisheye.hideFishEyeViewWithTouch(QPointF(400, 200));  // a hidden panel stays as it is
    EXPECT_FALSE(shown(panel));

    s.fisheye.fishEyeButton()->click();
    const int inset = shape == &kNotched ? 44 : 0;
    EXPECT_TRUE(shown(panel));
    EXPECT_EQ(panel->geometry(), QRect(inset, 0, 160, H));
    EXPECT_FALSE(shown(s.views.timeBgView())) << "the panel takes the bars' place";
    EXPECT_TRUE(s.sidePanel.landBgViewShowed);
    // The open panel covers inset to inset + 160, so this point is at its middle: on the notched
    // shape x = 124 between 44 and 204. The next one, at 400, is beside it on both shapes.
    s.fisheye.hideFishEyeViewWithTouch(QPointF(inset + 80, 100));
    EXPECT_TRUE(shown(panel));
    s.fisheye.hideFishEyeViewWithTouch(QPointF(400, 100));
    EXPECT_FALSE(shown(panel));
    EXPECT_EQ(panel->geometry(), QRect(-160, 0, 160, H));
    EXPECT_FALSE(s.sidePanel.landBgViewShowed);
    EXPECT_TRUE(shown(s.views.timeBgView()));
    zqSetVideoLandScreen(false);
  }
}

// The entry button lives on the pane views in portrait, in the head bar in landscape and nowhere
// in full screen. Pane 3 never offers it, which shows that the button depends on the channel and
// not just on the layout.
TEST_F(RecordingsFishEyeTest, EachLayoutShowsTheFisheyeButtonsItOffers) {
  struct Case {
    const char *what;
    bool land, full;
    bool cellFullScreen;      // a tall picture's full-screen button on pane 0
    std::vector<bool> cells;  // each pane view's fisheye button
    bool head;                // the head bar's
  };
  const Case cases[] = {
      {"portrait", false, false, false, {true, true, true, false}, false},
      {"portrait, a full-screen button up", false, false, true, {false, true, true, false}, false},
      {"landscape", true, false, false, {false, false, false, false}, true},
      {"full screen", false, true, false, {false, false, false, false}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    zqSetVideoLandScreen(c.land);
    ZQRecordingsViewController &s = fishEyeScreen(kNotched, 3, 0, 4, 0, c.land);
    zqSetVideoFullScreen(c.full);  // the screen starts outside full screen
    pane(3)->cellStatus = 1;       // a channel that never reported fisheye
    pane(3)->channelInfo = lanChannels(1, 2).front();
    // Hidden beforehand so that, if it is seen later, the tick must have shown it.
    s.bars.headView()->fishEyeModelButton()->hide();
    for (int i = 0; i < 4; ++i) givePicture(pane(i), 640, 480);
    pane(0)->isEnable = true;
    s.render.updateRecordPlayer();
    if (c.cellFullScreen) {
      view(0)->fullScreenButton->show();
      // The full-screen button goes up after the tick, so the status is worked out again for pane
      // 0 alone. Panes 1 and 2 keep the buttons the tick gave them.
      s.fisheye.updateFishEyeButtonStatusWithRecordCell(pane(0), view(0));
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(!view(i)->fishEyeModelButton->isHidden(), c.cells[i]) << i;
    EXPECT_EQ(!s.bars.headView()->fishEyeModelButton()->isHidden(), c.head);
    if (c.land) {
      // A selected pane not operable hides it (the tick's status would give
      // a playing pane its controls back first).
      pane(0)->isEnable = false;
      s.fisheye.updateFishEyeButtonStatusWithRecordCell(pane(0), view(0));
      EXPECT_TRUE(s.bars.headView()->fishEyeModelButton()->isHidden());
    }
    if (!c.full) {
      // Offered, the mode's first-use guide starts at its first step.
      EXPECT_EQ(s.fisheye.fishEyeView()->contollerType(), 2);
      EXPECT_EQ(ZQPublicUtil::storage().readFisheyeGuideFlag(), 1);
    }
    zqSetVideoLandScreen(false);
    zqSetVideoFullScreen(false);
  }
}

TEST_F(RecordingsFishEyeTest, InTheModeThePanelFollowsTheSelectedPaneAndItsDrags) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 1, 0, 4, 4);
  s.head.onEnterFishEyeModelButtonClick(nullptr);
  // The tick after entry is what hands the selected pane's stream handle and view to the panel;
  // the checks below depend on it.
  s.render.updateRecordPlayer();
  zq_live::ZQFishEyeView *panel = s.fisheye.fishEyeView();
  EXPECT_EQ(panel->streamHandleSDK3(), fish_eye_test::kRecordSDK3);
  ASSERT_NE(panel->liveCell(), nullptr);
  EXPECT_EQ(panel->liveCell()->liveCellBean(), pane(0).get());
  EXPECT_FALSE(s.bars.headView()->fishEyeModelButton()->isVisibleTo(&s));
  EXPECT_TRUE(view(0)->fishEyeModelButton->isHidden());
  calls_.calls.clear();
  // A horizontal drag through the grid panel, in three steps that become three device calls. Their
  // first argument tells them apart: 1 for the start, 0 for the move and 2 for the end.
  s.gridPanel.startPanGestureMove({50, 50});
  s.gridPanel.didPanGestureMoveOffset({60, 50});
  s.gridPanel.endPanGestureMove({70, 50});
  ASSERT_EQ(calls_.calls.size(), 3u);  // three PTZ views: the drag steers them
  EXPECT_EQ(calls_.calls[0].what, "mouse");
  EXPECT_EQ(calls_.calls[0].handle, fish_eye_test::kRecordSDK3);
  EXPECT_EQ(calls_.calls[0].a, 1);
  EXPECT_EQ(calls_.calls[1].a, 0);
  EXPECT_EQ(calls_.calls[2].a, 2);
  s.head.onExitFishEyeModeButtonClick(nullptr);
  // Leaving lets go of the pane view, so the panel does not go on pointing at a pane outside the
  // mode.
  EXPECT_EQ(panel->liveCell(), nullptr);
}

// A decoder's picture callback: each picture into the pane under its lock,
// taken with a try, as the engine's callbacks copy it.
class FishEyeDecoderThread {
 public:
  explicit FishEyeDecoderThread(const Pane &pane) : pane_(pane) {
    // One 640 x 480 picture in planar 4:2:0: 307200 bytes of luma and twice 76800 of chroma,
    // 460800 in all. It is filled before the thread starts, as the thread reads it without a lock.
    picture_.assign(640 * 480 * 3 / 2, 90);
    thread_ = std::thread([this] { run(); });
  }
  ~FishEyeDecoderThread() {
    // The flag goes first, as the loop ends on nothing else and the join would wait forever. A
    // thread still joinable when its object is destroyed would end the process.
    stop_ = true;
    thread_.join();
  }
  int written() const { return written_.load(); }

 private:
  void run() {
    tagTALVEXPictureDataV30 data{};
    data.dwPicWidth = 640;
    data.dwPicHeight = 480;
    data.pucData[0] = picture_.data();
    data.pucData[1] = picture_.data() + 640 * 480;
    // The third plane follows the luma and one chroma plane: 307200 + 76800 = 384000, which is 640
    // * 480 * 5 / 4.
    data.pucData[2] = picture_.data() + 640 * 480 * 5 / 4;
    data.dwLineSize[0] = 640;
    data.dwLineSize[1] = data.dwLineSize[2] = 320;
    while (!stop_) {
      std::unique_lock<std::mutex> hold(pane_->lock, std::try_to_lock);
      // While another thread holds the pane the picture is skipped and the loop tries again, so
      // the decoder never waits on the screen.
      if (!hold.owns_lock()) continue;
      pane_->hasVideoData = true;
      pane_->picWith = 640;
      pane_->picHeight = 480;
      ZQFishEyePicture::adjustFishEyeBowlModel("false", data, nullptr, pane_.get());
      ++written_;
    }
  }

  Pane pane_;
  std::vector<uint8_t> picture_;
  std::atomic<bool> stop_{false};
  std::atomic<int> written_{0};
  // Started in the constructor's body, when the picture and both atomics already exist.
  std::thread thread_;
};

// Enters and leaves the mode twenty times while a second thread keeps writing pane 1. Planes freed
// or replaced on leaving would be written after their release, or show as a changed address at the
// end.
TEST_F(RecordingsFishEyeTest, LeavingWhileADecoderWritesThePaneFreesNothingUnderIt) {
  ZQRecordingsViewController &s = fishEyeScreen(kNotched, 4, 1);
  uint8_t *planes = pane(1)->pucDataY();
  {
    // The inner block ends the decoder before the final checks: its destructor joins the thread,
    // also when an ASSERT leaves the test early.
    FishEyeDecoderThread decoder(pane(1));
    for (int round = 0; round < 20; ++round) {
      // An entry with a cover still up would be refused, so the covers are lifted again before
      // each round.
      liftCovers();
      s.head.onEnterFishEyeModelButtonClick(nullptr);
      ASSERT_TRUE(zqVideoFishEyeMode()) << round;
      s.render.updateRecordPlayer();
      s.head.onExitFishEyeModeButtonClick(nullptr);
      s.render.updateRecordPlayer();
      settle();
    }
    while (decoder.written() < 20) std::this_thread::yield();
  }
  EXPECT_EQ(pane(1)->pucDataY(), planes);
  s.render.updateRecordPlayer();
  // One query for the other panes per exit, so twenty rounds give twenty; a refused entry or a
  // skipped exit would show as a smaller number.
  EXPECT_EQ(model_->asked("startQuery").size(), 20u);
}

}  // namespace
