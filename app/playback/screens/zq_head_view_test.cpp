// The head bar offscreen: its height and row on notched and plain phones,
// its landscape inset and buttons, full screen, the left button's choice
// fixed when it is made, and taps reaching only what the delegate answers.
#include "app/playback/screens/zq_head_view.h"

#include <QTest>
#include <string>
#include <vector>

#include "app/panes/screens/zq_live_button_images.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_bars_test_support.h"

namespace {

using record_bars_test::RecordBarsTest;

// Makes bars in the order the view needs: isAlram is set before anything reads the left button.
// The last bar is kept in head_ so that a test running several cases can delete it after each.
class HeadViewTest : public RecordBarsTest {
 protected:
  // A bar as the screen makes it: in the window, its delegate and
  // isAlram set right after.
  ZQHeadView &bar(const record_bars_test::Shape &shape, bool alarm = false) {
    head_ = new ZQHeadView(tools(), &screen(shape));
    head_->isAlram = alarm;
    return *head_;
  }
  // Both halves are needed: isHidden tells only the element's own state, and an element on the
  // hidden shelf can be not hidden itself.
  static bool shownIn(QWidget *element, QWidget *bar) {
    return element->parentWidget() == bar && !element->isHidden();
  }
  ZQHeadView *head_ = nullptr;
};

// Runs the three layouts over literal frames. On the notched screen of 844 points the landscape
// bar leaves 44 free on both sides: 44 + 756 + 44. The plain phone's bar is 64 high upright but 44
// in full screen, while the notched one keeps 88 in both.
TEST_F(HeadViewTest, ThreeLayoutsOnNotchedAndPlainPhones) {
  struct Case {
    const char *name;
    record_bars_test::Shape shape;
    int layout;  // 0 portrait, 1 landscape, 2 full screen
    QRect frame;
  } cases[] = {
      {"notched portrait", record_bars_test::kNotchedPortrait, 0, {0, 0, 390, 88}},
      {"plain portrait", record_bars_test::kPlainPortrait, 0, {0, 0, 375, 64}},
      {"notched landscape", record_bars_test::kNotchedLandscape, 1, {44, 0, 756, 44}},
      {"plain landscape", record_bars_test::kPlainLandscape, 1, {0, 0, 667, 44}},
      {"notched full screen", record_bars_test::kNotchedPortrait, 2, {0, 0, 390, 88}},
      {"plain full screen", record_bars_test::kPlainPortrait, 2, {0, 0, 375, 44}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZQHeadView &head = bar(c.shape);
    if (c.layout == 0) head.addButton();
    if (c.layout == 1) head.addButtonForLandScreen();
    if (c.layout == 2) head.addButtonForFullScreen();
    // An assertion, since the places checked below are worked out from this frame.
    ASSERT_EQ(head.geometry(), c.frame);
    // The top of the button row: 44 in a bar 88 high, 20 in one of 64 and 0 in one of 44.
    const int W = c.frame.width(), row = c.frame.height() - 44;
    QPushButton *sound = set().soundButton();
    // Every button in the bar's lowest 44 points.
    if (c.layout != 2) {
      EXPECT_TRUE(shownIn(head.leftBarButton(), &head));
      EXPECT_EQ(head.leftBarButton()->geometry(), QRect(0, row, 44, 44));
      EXPECT_EQ(head.recordCameraListButton()->geometry(), QRect(W - 44, row, 44, 44));
      EXPECT_EQ(head.exitFishEyeModelButton()->parentWidget(), &head);
      // Reading the button here makes it, on the shelf, which is where it must stay outside full
      // screen.
      EXPECT_FALSE(shownIn(head.cancelFullScreenButton(), &head));
    }
    // Goes through toRect as the bar does, because the middle can fall on half a point: (375 -
    // 200) / 2 = 87.5.
    EXPECT_EQ(head.titleLabel()->geometry(),
              zq_live_layout::toRect({(W - 200) / 2.0, double(row), 200, 44}));
    EXPECT_TRUE(shownIn(head.titleLabel(), &head));
    if (c.layout == 0) {
      // Upright, the sound button stays out of the bar, and the full-screen button, made by this
      // very read, is on the shelf.
      EXPECT_NE(sound->parentWidget(), &head);
      EXPECT_NE(head.fullScreenButton()->parentWidget(), &head);
      EXPECT_EQ(head.alpha(), 1.0);
    }
    if (c.layout == 1) {
      EXPECT_TRUE(shownIn(sound, &head));
      // In the notched bar of 756 this is 662, which leaves 6 points before the list button at
      // 712.
      EXPECT_EQ(sound->geometry(), QRect(W - 94, row, 44, 44));
      // Full screen and fisheye share a place; both start hidden.
      for (QPushButton *b : {head.fullScreenButton(), head.fishEyeModelButton()}) {
        EXPECT_EQ(b->parentWidget(), &head);
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(b->geometry(), QRect(W - 144, row, 44, 44));
      }
      EXPECT_DOUBLE_EQ(head.alpha(), 0.8);
    }
    if (c.layout == 2) {
      EXPECT_TRUE(shownIn(head.cancelFullScreenButton(), &head));
      EXPECT_EQ(head.cancelFullScreenButton()->geometry(), QRect(0, row, 44, 44));
      EXPECT_TRUE(shownIn(sound, &head));
      // The place that the list button has in the other two layouts.
      EXPECT_EQ(sound->geometry(), QRect(W - 44, row, 44, 44));
      // Both exist, as laying out the bar made them, but they stand on the shelf.
      for (QPushButton *b : {head.leftBarButton(), head.recordCameraListButton()})
        EXPECT_NE(b->parentWidget(), &head) << b->objectName().toStdString();
    }
    // The next case starts with a new bar whose elements are not made yet.
    delete head_;
  }
}

TEST_F(HeadViewTest, BackToPortraitTheLandscapeButtonsLeaveTheBar) {
  ZQHeadView &head = bar(record_bars_test::kNotchedPortrait);
  head.addButtonForLandScreen();
  // The button starts hidden, so it has to be shown first; otherwise the check after addButton
  // would pass without the bar doing anything.
  head.fullScreenButton()->show();
  head.addButton();
  // isVisibleTo also asks about the parents between the button and the bar. The button's own state
  // is still shown, and it is the hidden shelf that makes the answer false.
  EXPECT_FALSE(head.fullScreenButton()->isVisibleTo(&head));
  EXPECT_NE(set().soundButton()->parentWidget(), &head) << "back with the tool set";
  // And they come back as they were.
  head.addButtonForLandScreen();
  // Nothing showed the button a second time: its own state came through the stay on the shelf.
  EXPECT_TRUE(head.fullScreenButton()->isVisibleTo(&head));
}

// The picture and the operation must agree, so one name serves for both: the button with the
// picture "return" must also record "return".
TEST_F(HeadViewTest, TheLeftButtonKeepsWhatItWasMadeWith) {
  struct Recorder : ZQheadViewDelegate {
    std::vector<std::string> taps;
    void onLeftNavReturnButtonOnClick() override { taps.push_back("return"); }
    void onLeftNavButtonOnClick() override { taps.push_back("menu"); }
  };
  struct Case {
    const char *name;
    bool alarm, setLate;
    const char *image;
  } cases[] = {{"menu", false, false, "menu"},
               {"alarm", true, false, "return"},
               {"alarm set after the button was read", false, true, "menu"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    ZQHeadView &head = bar(record_bars_test::kNotchedPortrait, c.alarm);
    head.delegate = &recorder;
    // This read makes the button and fixes its choice. In the last case isAlram turns true only
    // afterwards, and the button must still open the menu.
    head.leftBarButton();
    if (c.setLate) head.isAlram = true;
    head.addButton();
    EXPECT_EQ(zqLiveButtonImage(head.leftBarButton(), ZQControlState::Normal), c.image);
    QTest::mouseClick(head.leftBarButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.taps, std::vector<std::string>{c.image});
    // It answers nothing of the list button: a tap there reaches nothing.
    QTest::mouseClick(head.recordCameraListButton(), Qt::LeftButton);
    // The recorder does not override the list button's operation, so the tap ends in the
    // delegate's empty default and the count stays at one.
    EXPECT_EQ(recorder.taps.size(), 1u);
    // The bar goes before the recorder does at the end of the round, so it is not left with a
    // pointer to a delegate that is gone.
    delete head_;
  }
}

// No layout is run, so all five buttons are on the hidden shelf. click() works there all the same,
// as it asks only that the button is enabled, where a mouse click needs a visible one.
TEST_F(HeadViewTest, EachButtonReachesItsOperation) {
  struct Recorder : ZQheadViewDelegate {
    std::vector<std::string> taps;
    void onRightNavButtonOnClick() override { taps.push_back("list"); }
    void onFullScreenButtonClick() override { taps.push_back("full"); }
    void cancelFullScreenButtonClicked() override { taps.push_back("cancel"); }
    void onEnterFishEyeModelButtonClick(QPushButton *b) override {
      // The name recorded shows which button the bar handed over, not just that the operation was
      // called.
      taps.push_back("fisheye " + b->objectName().toStdString());
    }
    void onExitFishEyeModeButtonClick(QPushButton *b) override {
      taps.push_back("exit " + b->objectName().toStdString());
    }
  } recorder;
  ZQHeadView &head = bar(record_bars_test::kNotchedLandscape);
  for (QPushButton *b :
       {head.recordCameraListButton(), head.fullScreenButton(), head.cancelFullScreenButton(),
        head.fishEyeModelButton(), head.exitFishEyeModelButton()})
    b->click();
  // The first round has no delegate: the taps must be dropped without a crash and must not be kept
  // for later.
  EXPECT_TRUE(recorder.taps.empty()) << "no delegate yet";
  head.delegate = &recorder;
  for (QPushButton *b :
       {head.recordCameraListButton(), head.fullScreenButton(), head.cancelFullScreenButton(),
        head.fishEyeModelButton(), head.exitFishEyeModelButton()})
    b->click();
  // Comparing the whole list checks the order too, and that one click calls one operation once.
  EXPECT_EQ(recorder.taps,
            (std::vector<std::string>{"list", "full", "cancel", "fisheye fishEyeModelButton",
                                      "exit exitFishEyeModelButton"}));
}

}  // namespace
