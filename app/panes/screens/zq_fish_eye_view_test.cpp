// The fisheye panel read back offscreen: its strips and buttons, what a tap
// stores and sends and does to the pane, drags, the protocol question, and
// the first-use guide's sheets on the key window.
#include "app/panes/screens/zq_fish_eye_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/files/zq_pane_picture.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_fish_eye_pictures.h"
#include "app/panes/zq_fish_eye_test_support.h"

namespace {

using zq_live::tagFishEyeModel;
using zq_live::ZQFishEyeButton;
using zq_live::ZQFishEyeView;
using B = ZQFishEyeButton;

// The owner: a screen that accepts display modes while a pane is selected.
class FishEyeTestHost : public zq_live::ZQFishEyeViewDelegate, public zq_live::ZQFishEyePane {
 public:
  // Each question is recorded, a refused one too, so a test can tell that the view asked. The
  // answer is paneSelected, and false makes the view drop the tap.
  bool selectBtnOnClicked(QPushButton *button) override {
    asked.push_back(button->objectName().toStdString());
    return paneSelected;
  }
  // Completes within the call, so whatever the view does after the stop is done before the tap
  // returns and can be asserted at once.
  void switchSDKToStopPlayDevice(const std::shared_ptr<ZQDeviceInfoBean> &,
                                 std::function<void()> complete) override {
    complete();
  }
  // Hands out the host's own pane by address: a test seeds its fields before a tap and reads in
  // the same object what the view changed.
  ZQPanePicture *liveCellBean() override { return &pane; }
  void resumeZoom() override { ++zoomResets; }

  bool paneSelected = true;
  std::vector<std::string> asked;
  ZQPanePicture pane;
  int zoomResets = 0;
};

// Records what the view hands an editor after the user agrees to switch. The setters keep the last
// value, while switched gains an entry per call, so a switch sent twice would show.
class FishEyeEditorStub : public zq_live::ZQFishEyeDeviceEditor {
 public:
  void setDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override { device = d; }
  void setIsAutoChangeSDK(bool v) override { autoChange = v; }
  void setFisheyeView(ZQFishEyeView *v) override { view = v; }
  void switchSDKToSDK3WithDeviceInfo(const std::shared_ptr<ZQDeviceInfoBean> &d) override {
    switched.push_back(d);
  }
  std::shared_ptr<ZQDeviceInfoBean> device;
  bool autoChange = false;
  ZQFishEyeView *view = nullptr;
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> switched;
};

// One view on a key window, bound to device 4 and channel 1. The tests read and write its stored
// model under the key "4/1", so changing either number here means changing that key too.
class FishEyeViewTest : public ::testing::Test {
 protected:
  // The presenter is reset before it is fetched, so messages of an earlier test are not counted
  // here. The screen is set before the view is built, so that a size asked for during construction
  // is already the test's.
  void SetUp() override {
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    window.resize(375, 667);
    zqkit::setKeyWindow(&window);
    useScreen(375, 667, false);
    view = new ZQFishEyeView(&window, store);
    view->setDelegate(&host);
    view->setLiveCell(&host);
    view->setDeviceInfo(device);
    view->setChannelInfo(channel);
    // 176 high holds the 8 of the arrow and two strips of 80, which leaves 8 free below.
    view->setGeometry(0, 400, 375, 176);
    window.show();
  }
  // The view goes first and by hand: host is declared after window and so dies before it, and a
  // view left to its parent window would outlive its own delegate. The key window, screen, editor
  // factory and presenter are shared by the process and would reach into the next test if left
  // set.
  void TearDown() override {
    delete view;
    zqkit::setKeyWindow(nullptr);
    ZQFishEyeView::setScreenForTests(std::nullopt);
    ZQFishEyeView::setDeviceEditorFactory(nullptr);
    setQMTKPresenter(nullptr);
  }
  void useScreen(double w, double h, bool landscape) {
    ZQFishEyeView::setScreenForTests(zq_live::ZQFishEyeScreen{w, h, landscape, false});
  }
  // Names come in the order of fishEyeButtons(), not by position on the strip. isVisible() needs
  // the whole chain of parents shown, which is why SetUp shows the window.
  std::vector<std::string> shownIn(QWidget *strip) const {
    std::vector<std::string> out;
    for (const auto &info : zq_live::fishEyeButtons()) {
      QPushButton *b = view->button(info.button);
      if (b->parentWidget() == strip && b->isVisible()) out.push_back(info.name);
    }
    return out;
  }
  // Looks through both strips, so a full choice gives two names, the mount first and then the
  // display mode.
  std::vector<std::string> checked() const {
    std::vector<std::string> out;
    for (const auto &info : zq_live::fishEyeButtons())
      if (view->button(info.button)->isChecked()) out.push_back(info.name);
    return out;
  }
  // Null when no sheet is up. The cast is needed because viewWithTag takes a widget it may change,
  // while this helper is const.
  QWidget *sheet() const { return zqkit::viewWithTag(const_cast<QWidget *>(&window), 1234); }

  // Must stay ahead of store, which is built on its defaults: members are made in the order they
  // are declared.
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  fish_eye_test::RecordingFishEyeCalls calls;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  QWidget window;
  FishEyeTestHost host;
  std::shared_ptr<ZQDeviceInfoBean> device = fish_eye_test::lanDevice(4);
  std::shared_ptr<ZQChannelInfoBean> channel = fish_eye_test::channel(1);
  ZQFishEyeView *view = nullptr;
};

TEST_F(FishEyeViewTest, StripsAndButtonsInBothOrientations) {
  // The first number is the mount and the second the display mode: 0 and 2 come back below as
  // mountTop and fisheye360TPZ checked.
  zq_live::writeFishEyeModel(store, {0, 2, {}}, "4/1");
  view->setFrameWithIsPortrait(true);
  EXPECT_EQ(view->deepView()->geometry(), QRect(0, 8, 375, 80));
  EXPECT_EQ(view->shallowView()->geometry(), QRect(0, 88, 375, 80));
  ASSERT_TRUE(view->arrowView());
  EXPECT_TRUE(view->arrowView()->isVisible());
  // Centred: (375 - 8) / 2 is 183.5, cut to 183. The arrow's height of 8 is where the deep strip
  // starts.
  EXPECT_EQ(view->arrowView()->geometry(), QRect(183, 0, 8, 8));
  EXPECT_EQ(shownIn(view->deepView()),
            (std::vector<std::string>{"mountTop", "mountWall", "mountDesktop"}));
  EXPECT_EQ(
      shownIn(view->shallowView()),
      (std::vector<std::string>{"fisheyeOriginal", "fisheye360TPZ", "fisheye180", "fisheye3PTZ"}));
  // A button is centred in its equal share of the strip. Third of four: 2 * 93.75 + (93.75 - 60) /
  // 2 = 204.4, cut to 204.
  EXPECT_EQ(view->button(B::fisheye180)->geometry(), QRect(204, 10, 60, 60));
  EXPECT_EQ(checked(), (std::vector<std::string>{"mountTop", "fisheye360TPZ"}));

  view->setGeometry(507, 0, 160, 375);
  view->setFrameWithIsPortrait(false);
  EXPECT_FALSE(view->arrowView()->isVisible());
  EXPECT_EQ(view->deepView()->geometry(), QRect(0, 0, 80, 375));
  EXPECT_EQ(view->shallowView()->geometry(), QRect(80, 0, 80, 375));
  // The same sharing runs downwards in landscape. Third of three: 2 * 125 + (125 - 60) / 2 =
  // 282.5, cut to 282, with 10 on either side across the 80 wide column.
  EXPECT_EQ(view->button(B::mountDesktop)->geometry(), QRect(10, 282, 60, 60));
}

TEST_F(FishEyeViewTest, MountTapShowsItsModesAndSendsNothing) {
  zq_live::writeFishEyeModel(store, {0, 2, {}}, "4/1");
  view->setFrameWithIsPortrait(true);
  QTest::mouseClick(view->button(B::mountWall), Qt::LeftButton);
  // Mode 2 was chosen under mountTop, so under the new mount no display mode is checked until one
  // is tapped.
  EXPECT_EQ(checked(), std::vector<std::string>{"mountWall"});
  EXPECT_EQ(shownIn(view->shallowView()),
            (std::vector<std::string>{"fisheyeOriginal", "panoramic", "panoramic3PTZ"}));
  EXPECT_EQ(view->button(B::panoramic3PTZ)->geometry(), QRect(282, 10, 60, 60));
  EXPECT_TRUE(calls.calls.empty());
  EXPECT_TRUE(host.asked.empty());
  // The stored pair is still 0 and 2: a mount reaches the store together with a display mode, not
  // by its own tap.
  EXPECT_EQ(zq_live::readFishEyeModel(store, "4/1"), (tagFishEyeModel{0, 2, {}}));
}

TEST_F(FishEyeViewTest, DisplayTapStoresSendsAndResetsThePane) {
  view->setFrameWithIsPortrait(true);
  // Any width but 0 will do; it lets the reset to 0 further down be seen.
  host.pane.fisheyeBowlParam.pictureWidth = 1920;
  QTest::mouseClick(view->button(B::fisheye3PTZ), Qt::LeftButton);
  EXPECT_EQ(host.asked, std::vector<std::string>{"fisheye3PTZ"});
  EXPECT_EQ(checked(), (std::vector<std::string>{"mountTop", "fisheye3PTZ"}));
  // Nothing was stored before this tap, so mount 0 is the view's starting choice and 4 is the
  // number of fisheye3PTZ.
  EXPECT_EQ(zq_live::readFishEyeModel(store, "4/1"), (tagFishEyeModel{0, 4, {}}));
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[1].a, 4);
  EXPECT_EQ(host.pane.fishEyeDataCount.load(), 1);
  EXPECT_EQ(host.zoomResets, 1);
  EXPECT_EQ(host.pane.fisheyeBowlParam.pictureWidth, 0);
  EXPECT_TRUE(presenter->calls().empty());

  // A failed command is told with its code.
  calls.answer = 2003;
  QTest::mouseClick(view->button(B::fisheye180), Qt::LeftButton);
  ASSERT_EQ(presenter->calls().size(), 1u);
  EXPECT_EQ(presenter->calls()[0].text, "操作失败，原因未知(2003)");

  // With no pane selected the owner refuses: nothing changes.
  calls.calls.clear();
  host.paneSelected = false;
  QTest::mouseClick(view->button(B::fisheyeOriginal), Qt::LeftButton);
  // The check had moved to fisheye180 with the failed command before this tap, and a failure does
  // not take it back. The refused tap leaves it there.
  EXPECT_EQ(checked(), (std::vector<std::string>{"mountTop", "fisheye180"}));
  EXPECT_TRUE(calls.calls.empty());
}

TEST_F(FishEyeViewTest, DragsReachTheEngineOnlyInPtzModes) {
  // play is the stored display mode, sent the number of commands one whole drag of four calls
  // should give.
  struct Case {
    int64_t play;
    size_t sent;
  } cases[] = {{0, 0}, {9, 0}, {4, 4}, {10, 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.play);
    calls.calls.clear();
    // Written anew for each case with an empty offset, so the point stored by the drag of mode 4
    // cannot pass for that of mode 10.
    zq_live::writeFishEyeModel(store, {c.play == 10 ? 2 : 0, c.play, {}}, "4/1");
    view->setFrameWithIsPortrait(true);
    view->updateStreamHandleWithChannelInfo(channel);
    view->startPanGestureMove({10, 10});
    view->setGesturePointOffset({100, 100});
    view->setGesturePointOffset({150, 120});
    view->endPanGestureMove({187.5, 168.75});
    ASSERT_EQ(calls.calls.size(), c.sent);
    if (c.sent == 0) {
      EXPECT_EQ(zq_live::readFishEyeModel(store, "4/1").pointOffset, zq_live::ZQFishEyePoint{});
      continue;
    }
    std::vector<int32_t> modes;
    for (const auto &call : calls.calls) {
      modes.push_back(call.a);
      EXPECT_EQ(call.handle, fish_eye_test::kLiveSDK3);
    }
    // One command per gesture call: 1 starts the drag, 0 is a move and 2 ends it.
    EXPECT_EQ(modes, (std::vector<int32_t>{1, 0, 0, 2}));
    // Points go out in ten-thousandths of the picture: 187.5 of 375 across is 5000, and 168.75
    // down gives 5000 as well, which makes the height 337.5.
    EXPECT_EQ(calls.calls.back().point, (zq_live::ZQFishEyePoint{5000, 5000}));
    EXPECT_EQ(zq_live::readFishEyeModel(store, "4/1").pointOffset,
              (zq_live::ZQFishEyePoint{5000, 5000}));
  }
  calls.calls.clear();
  // Leaving sends two commands in a fixed order, the parameters back to 0 and then the callback
  // with 0.
  view->exitFishEyeModel();
  view->resumeFisheyeCallBack();
  ASSERT_EQ(calls.calls.size(), 2u);
  EXPECT_EQ(calls.calls[0].what, "param");
  EXPECT_EQ(calls.calls[0].a, 0);
  EXPECT_EQ(calls.calls[0].b, 0);
  EXPECT_EQ(calls.calls[1].what, "callback");
  EXPECT_EQ(calls.calls[1].a, 0);
}

TEST_F(FishEyeViewTest, SDK2AsksToSwitchProtocol) {
  std::vector<std::string> made;
  auto editor = std::make_shared<FishEyeEditorStub>();
  // The factory holds made and editor by reference, so it must not outlive this test; TearDown
  // clears it.
  ZQFishEyeView::setDeviceEditorFactory([&](const std::string &identifier) {
    made.push_back(identifier);
    return editor;
  });
  auto sdk2 = fish_eye_test::lanDevice(6, 0, "SDK2");
  EXPECT_FALSE(view->supportFisheyeModelWithDeviceInfo(sdk2, channel));
  EXPECT_TRUE(calls.calls.empty());
  QMessageBox *box = view->protocolAlert();
  ASSERT_TRUE(box);
  // The question may sit in the title or in the text of the box, so whichever is filled is
  // compared.
  EXPECT_EQ(box->windowTitle().isEmpty() ? box->text() : box->windowTitle(),
            QString::fromUtf8("当前功能需要将媒体流协议切换为ZEZE/ONVIF，是否切换？"));
  QStringList titles;
  for (QAbstractButton *b : box->buttons()) titles << b->text();
  EXPECT_TRUE(titles.contains(QString::fromUtf8("取消")));
  EXPECT_TRUE(titles.contains(QString::fromUtf8("切换")));
  // The button is found by its caption. click() runs the answer before it returns, so the editor
  // can be checked right after the loop.
  for (QAbstractButton *b : box->buttons())
    if (b->text() == QString::fromUtf8("切换")) b->click();
  EXPECT_EQ(made, std::vector<std::string>{"ZQModifyLocalDeviceViewController"});
  ASSERT_EQ(editor->switched.size(), 1u);
  EXPECT_EQ(editor->switched[0], sdk2);
  EXPECT_TRUE(editor->autoChange);
  EXPECT_EQ(editor->view, view);

  // Behind a platform the same device enters at once.
  sdk2->setDVRType(2);
  // The protocol is still SDK2; the DVR type alone turns the answer to true, and the command is
  // marked vms.
  EXPECT_TRUE(view->supportFisheyeModelWithDeviceInfo(sdk2, channel));
  EXPECT_EQ(calls.calls.size(), 2u);
  EXPECT_TRUE(calls.calls[0].vms);
}

TEST_F(FishEyeViewTest, GuideStepsFromAFreshInstall) {
  window.resize(667, 375);
  useScreen(667, 375, true);
  view->setIsLandScreen(true);
  view->setContollerType(3);
  view->checkGuideViewIsFirstStep(true);
  ASSERT_TRUE(sheet());
  // The flag is written when the sheet is shown, not when it is closed.
  EXPECT_EQ(store.readFisheyeGuideFlag(), 1);
  EXPECT_EQ(sheet()->geometry(), QRect(0, 0, 667, 375));
  EXPECT_EQ(view->guideImage(1)->geometry(), QRect(445, 5, 80, 74));
  EXPECT_EQ(view->guideLabel(1)->text(), QString::fromUtf8("点击可进入鱼眼模式"));
  EXPECT_EQ(view->confirmBtn()->text(), QString::fromUtf8("我知道了"));
  // Closing step 1 shows nothing by itself.
  QTest::mouseClick(view->confirmBtn(), Qt::LeftButton);
  QApplication::processEvents();
  // processEvents() does not carry out deleteLater() here, so the deferred deletes are sent by
  // hand. Without this the closed sheet could still be found by its tag.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sheet());
  EXPECT_FALSE(view->hasGuideView());

  // Entering fisheye mode shows step 2; its close shows step 3.
  window.resize(375, 667);
  useScreen(375, 667, false);
  view->setIsLandScreen(false);
  view->setMiddleViewTop(275);
  ASSERT_TRUE(view->supportFisheyeModelWithDeviceInfo(device, channel));
  EXPECT_EQ(store.readFisheyeGuideFlag(), 2);
  ASSERT_TRUE(view->hasGuideView());
  EXPECT_EQ(view->guideStep(), 2);
  EXPECT_EQ(view->guideImage(1)->geometry(), QRect(80, 96, 83, 49));
  EXPECT_EQ(view->guideLabel(3)->text(), QString::fromUtf8("双指合拢分开可进行缩放"));
  QTest::mouseClick(view->confirmBtn(), Qt::LeftButton);
  // Step 3 is up, and its flag stored, within the click that closed step 2; no event has to be
  // processed between them.
  EXPECT_EQ(store.readFisheyeGuideFlag(), 3);
  ASSERT_TRUE(view->hasGuideView());
  EXPECT_EQ(view->guideStep(), 3);
  EXPECT_EQ(view->guideImage(1)->geometry(), QRect(152, 262, 71, 70));
  // The third picture of step 3 belongs to landscape: hidden here, it appears once the view is
  // laid out for the turned screen.
  EXPECT_FALSE(view->guideImage(3)->isVisible());
  // A rotation relays the sheet.
  window.resize(667, 375);
  useScreen(667, 375, true);
  view->setFrameWithIsPortrait(false);
  EXPECT_EQ(sheet()->geometry(), QRect(0, 0, 667, 375));
  EXPECT_TRUE(view->guideImage(3)->isVisible());
  QTest::mouseClick(view->confirmBtn(), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(sheet());
  // With the flag at 3 the guide is over: neither the first step nor the later ones come up again,
  // and the flag stays.
  view->checkGuideViewIsFirstStep(true);
  view->checkGuideViewIsFirstStep(false);
  EXPECT_FALSE(view->hasGuideView());
  EXPECT_EQ(store.readFisheyeGuideFlag(), 3);
}

// The guide's pictures show the gesture, never a word: the first step's
// picture is one drawing in both shapes, whatever it is named for each, and
// the two gestures of the second step are two drawings.
TEST(FishEyeGuidePictures, DrawingsWithoutWords) {
  const QSize size(80, 74);
  // Compared as images, since pixmaps have no comparison by pixels. Both are drawn at one size, as
  // images of different sizes are never equal.
  const QImage first = zq_live::fishEyePicture("fisheye_guide", size).toImage();
  EXPECT_EQ(first, zq_live::fishEyePicture("enter_fisheye_mode", size).toImage());
  EXPECT_NE(zq_live::fishEyePicture("drag_gesture", size).toImage(),
            zq_live::fishEyePicture("gesture_spread", size).toImage());
}

}  // namespace
