/*
 * Checks the HUD helper and the presenter behind the toasts and the progress HUD, mostly inside a
 * KitPromptHost window, with time moved on by host.advance. HUDs are held in QPointers, so a test
 * can tell a hidden HUD from a deleted one. Tests that go through the static toast and progress
 * calls install a presenter first and clear it at their end, as it is shared state. The helper is
 * a single instance too, so its held HUD can carry over from one test to the next.
 */
#include "app/kit/screens/xc_hud_helper.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "app/kit/screens/qmtk_widget_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_alert_test_support.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"

namespace {

// False for a hidden HUD and for a deleted one alike; where the difference matters, the test
// checks the pointer as well.
bool up(const QPointer<ZQHudView> &hud) { return hud && hud->isVisible(); }

// Any pixmap that is not null will do: showOn only asks isNull to choose the mode.
QPixmap picture() {
  QPixmap pm(20, 20);
  pm.fill(Qt::red);
  return pm;
}

}  // namespace

TEST(XCHudHelper, WindowHudStaysWithoutATimeAndGoesAfterOne) {
  // Times are in seconds, and `after` counts on from `before`. The untimed HUD is still up after
  // 1000; the one set to 2.5 is up at 2.4 and gone at 2.6.
  struct Case {
    double autoHide, before, after;
  } cases[] = {{0, 1000, 0}, {2.5, 2.4, 0.2}};
  for (const Case &c : cases) {
    KitPromptHost host;
    XCHudHelper *helper = XCHudHelper::sharedInstance();
    helper->showHudOnWindow("加载中", QPixmap(), true, c.autoHide);
    QPointer<ZQHudView> hud = helper->hud;
    ASSERT_TRUE(up(hud));
    EXPECT_EQ(hud->parentWidget(), host.window.get());
    EXPECT_EQ(hud->labelText(), "加载中");
    EXPECT_EQ(hud->mode(), ZQHudView::Mode::Indeterminate);
    host.advance(c.before);
    EXPECT_TRUE(up(hud)) << c.autoHide;
    // Only the untimed HUD needs hiding by hand; the other has to go by its own timer.
    if (c.autoHide == 0) helper->hideHud();
    host.advance(c.after);
    EXPECT_FALSE(up(hud)) << c.autoHide;
    EXPECT_FALSE(hud) << "the window HUD removes itself";
  }
}

TEST(XCHudHelper, ASecondHudReplacesTheFirstAtOnce) {
  KitPromptHost host;
  XCHudHelper *helper = XCHudHelper::sharedInstance();
  helper->showHudOnWindow("一", picture(), false, 0);
  // Kept apart from the helper, whose `hud` points to the second HUD after the next show.
  QPointer<ZQHudView> first = helper->hud;
  EXPECT_EQ(first->mode(), ZQHudView::Mode::CustomView);
  helper->showHudOnView(host.window.get(), "二", QPixmap(), true, 0);
  // No time has been advanced since the second show, so this passes only if the first HUD went
  // without a fade.
  EXPECT_FALSE(up(first));
  QPointer<ZQHudView> second = helper->hud;
  EXPECT_TRUE(up(second));
  helper->setCaption("三");
  EXPECT_EQ(second->labelText(), "三");
  helper->hideHudAfter(1);
  host.advance(1);
  EXPECT_FALSE(up(second));
  EXPECT_TRUE(second) << "a view's HUD stays in it, hidden";
  // A HUD shown on a view does not delete itself, so the test does it, which also clears the
  // helper's pointer.
  delete second.data();
}

TEST(XCHudHelper, HideWithoutAHudDoesNothing) {
  KitPromptHost host;
  XCHudHelper *helper = XCHudHelper::sharedInstance();
  // The helper is shared with the earlier tests, so whatever HUD it may still hold is let go
  // first.
  helper->hud = nullptr;
  helper->hideHud();
  helper->hideHudAfter(1);
  helper->setCaption("x");
  // This call ignores `hud` and searches the window, which has no HUD to find here.
  XCHudHelper::hideHUD();
  EXPECT_FALSE(helper->hud);
}

TEST(XCHudHelper, MessagesLastThreeSecondsAndTheWaitingBoxAHundred) {
  struct Case {
    // Cases that leave the widget unnamed call without a view and rely on the fallback to the last
    // window. They must end up on the same host window as the others, as the parent check below
    // shows.
    std::function<ZQHudView *(QWidget *)> show;
    ZQHudView::Mode mode;
    bool picture;
    double seconds;
  } cases[] = {
      {[](QWidget *) { return XCHudHelper::showMessage("提示"); }, ZQHudView::Mode::CustomView,
       false, 3},
      {[](QWidget *v) { return XCHudHelper::showSuccess("成功", v); }, ZQHudView::Mode::CustomView,
       true, 3},
      {[](QWidget *) { return XCHudHelper::showError("未知错误"); }, ZQHudView::Mode::CustomView,
       true, 3},
      {[](QWidget *v) { return XCHudHelper::showMessage("请稍候", v); },
       ZQHudView::Mode::Indeterminate, false, 100},
  };
  for (const Case &c : cases) {
    KitPromptHost host;
    QPointer<ZQHudView> hud = c.show(host.window.get());
    ASSERT_TRUE(up(hud));
    EXPECT_EQ(hud->parentWidget(), host.window.get());
    EXPECT_EQ(hud->mode(), c.mode);
    EXPECT_EQ(hud->hasCustomImage(), c.picture);
    // Looks at both sides of the limit: a message is up at 2.9 seconds and deleted at 3, the
    // waiting box up at 99.9 and deleted at 100.
    host.advance(c.seconds - 0.1);
    EXPECT_TRUE(up(hud)) << c.seconds;
    host.advance(0.1);
    EXPECT_FALSE(hud) << c.seconds;
  }
  KitPromptHost host;
  // The null view still selects the waiting overload, so its long timer cannot be what removes the
  // HUD below.
  QPointer<ZQHudView> waiting = XCHudHelper::showMessage("请稍候", nullptr);
  XCHudHelper::hideHUD();
  // hideHUD only starts the removal; the pending delete has to run before the pointer can read
  // null.
  KitPromptHost::flushDeletes();
  EXPECT_FALSE(waiting);
}

TEST(QMTKWidgetPresenter, ToastsShowOverTheKeyWindowForTheirTime) {
  KitPromptHost host;
  auto presenter = installQMTKWidgetPresenter();
  QMTKToast::showWithText("图像参数保存成功");
  QPointer<ZQHudView> toast = presenter->currentToast();
  ASSERT_TRUE(up(toast));
  EXPECT_EQ(toast->parentWidget(), host.window.get());
  EXPECT_EQ(toast->labelText(), "图像参数保存成功");
  EXPECT_EQ(toast->mode(), ZQHudView::Mode::Text);
  // Clicks pass through a toast to whatever lies under it.
  EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
  QMTKToast::showTopWithText("顶部");
  EXPECT_FALSE(up(toast)) << "one toast at a time";
  toast = presenter->currentToast();
  // Only the upper half is asked for, not an exact position.
  EXPECT_LT(toast->boxRect().center().y(), host.window->height() / 2);
  host.advance(QMTKToast::kSeconds - 0.1);
  EXPECT_TRUE(up(toast));
  host.advance(0.1);
  EXPECT_FALSE(toast);
  setQMTKPresenter(nullptr);
}

// A toast over a form's controls stands clear of them, nearest the middle,
// and the control it would have covered still takes the click; a control
// hidden, or scrolled out of its view, takes no room.
TEST(QMTKWidgetPresenter, AToastStandsClearOfTheControlsItWouldCover) {
  for (QSize size : {QSize(390, 712), QSize(1280, 712)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    KitPromptHost host(size);
    auto presenter = installQMTKWidgetPresenter();
    auto *start = new QPushButton("开始预览", host.window.get());
    // At height 712 the button covers rows 328 to 371, across the window's middle at 356 but
    // centred a little above it. A centred toast would cover it, and the free band below is the
    // nearer one.
    start->setGeometry(24, size.height() / 2 - 28, size.width() - 48, 44);
    int clicks = 0;
    QObject::connect(start, &QPushButton::clicked, [&] { ++clicks; });
    auto *hidden = new QPushButton("隐藏", host.window.get());
    // Hidden, but placed at rows 386 to 429, just where the toast should go. If it counted as an
    // obstacle, the toast could not start above row 411 as expected below.
    hidden->setGeometry(24, size.height() / 2 + 30, size.width() - 48, 44);
    hidden->hide();
    start->show();
    QMTKToast::showWithText("请输入有效的注册码");
    QPointer<ZQHudView> toast = presenter->currentToast();
    ASSERT_TRUE(up(toast));
    // boxRect is in the toast's own coordinates, so it is moved into the window's before it is
    // compared with the button.
    const QRect box = toast->boxRect().translated(toast->mapTo(host.window.get(), QPoint()));
    EXPECT_FALSE(box.intersects(start->geometry()));
    EXPECT_GT(box.top(), start->geometry().bottom()) << "the nearer band, below it";
    EXPECT_LT(box.top(), start->geometry().bottom() + 40) << "and right below it";
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Without a control under it, the middle.
    start->hide();
    QMTKToast::showWithText("请输入有效的注册码");
    toast = presenter->currentToast();
    ASSERT_TRUE(up(toast));
    EXPECT_EQ(toast->boxRect().center(), toast->rect().center());
    setQMTKPresenter(nullptr);
  }
}

// A question and a message at once, in either order, on a phone and on
// small and large desktop windows: the question's panel stays in the clear,
// the message stays in the window and on top, and goes back to the middle
// once the question is answered.
TEST(QMTKWidgetPresenter, AToastNeverLiesOverAnAlertsPanel) {
  struct Case {
    QSize window;
    bool alertFirst;
    bool ownView;  // the kit's own question view rather than the alert controller
  } cases[] = {{{390, 844}, true, false},   {{390, 844}, false, false},  {{1024, 600}, true, false},
               {{1024, 600}, false, false}, {{1920, 1080}, false, true}, {{1024, 600}, true, true}};
  for (const Case &c : cases) {
    const std::string label =
        std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) +
        (c.alertFirst ? " alert" : " toast") + " first" + (c.ownView ? ", question view" : "");
    KitPromptHost host(c.window);
    auto presenter = installQMTKWidgetPresenter();
    // `alert` is the whole view, used for stacking and hiding; `panel` is the part that must stay
    // uncovered. They differ for the kit's question view and are the same widget for the alert
    // controller.
    QPointer<QWidget> alert;
    QPointer<QWidget> panel;
    auto ask = [&] {
      if (c.ownView) {
        ZQCustomAlertView *question = ZQCustomAlertView::question();
        question->showAlertViewWithContentStr("确认重启设备吗？", [] {});
        question->showQuestion();
        alert = question;
        panel = question->panel;
      } else {
        auto *question =
            new ZQAlertController(QMessageBox::NoIcon, QString(), "确认重启设备吗？",
                                  QMessageBox::Ok | QMessageBox::Cancel, host.window.get());
        question->show();
        alert = question;
        panel = question;
      }
      // Lets posted events run, so that a toast already up can move out of the way before
      // positions are read.
      QCoreApplication::processEvents();
    };
    if (c.alertFirst) ask();
    QMTKToast::showWithText("配置录像计划成功");
    if (!c.alertFirst) ask();
    ASSERT_TRUE(panel && panel->isVisible()) << label;
    QPointer<ZQHudView> toast = presenter->currentToast();
    ASSERT_TRUE(up(toast)) << label;
    // The panel may be nested inside the alert's view, so its corner is mapped to the window to
    // share coordinates with the toast's box.
    const QRect panelRect(panel->mapTo(host.window.get(), QPoint()), panel->size());
    const QRect box = toast->boxRect().translated(toast->mapTo(host.window.get(), QPoint()));
    EXPECT_FALSE(box.intersects(panelRect)) << label;
    EXPECT_TRUE(host.window->rect().contains(box)) << label;
    // Children are listed bottom to top, so the higher index is the one drawn above.
    const QObjectList stack = host.window->children();
    EXPECT_GT(stack.indexOf(toast.data()), stack.indexOf(alert.data())) << label;
    // Hiding stands for the answer: the alert still exists, yet the toast must treat its room as
    // free.
    alert->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(toast->boxRect().center(), toast->rect().center()) << label;
    delete alert.data();
    setQMTKPresenter(nullptr);
  }
}

TEST(QMTKWidgetPresenter, LoadingStaysUntilDismissedAndStatesGoAfterTheirDelay) {
  KitPromptHost host;
  auto presenter = installQMTKWidgetPresenter();
  QMTKProgressHUD::showLoading();
  EXPECT_EQ(presenter->hudConfig().animationImages.size(), 20u);
  QPointer<ZQHudView> hud = presenter->currentHud();
  ASSERT_TRUE(up(hud));
  // Far more than a toast's or a state's time, to show that no timer is set on loading.
  host.advance(60);
  EXPECT_TRUE(up(hud));
  QMTKProgressHUD::dismiss();
  host.advance(0);
  EXPECT_FALSE(hud);

  // The loading HUD is already gone, so this also shows that a state message needs no HUD up
  // before it.
  QMTKProgressHUD::dismissWithSuccessMessage("保存成功");
  hud = presenter->currentHud();
  ASSERT_TRUE(up(hud));
  EXPECT_EQ(hud->labelText(), "保存成功");
  EXPECT_TRUE(hud->hasCustomImage());
  host.advance(QMTKProgressHUD::kStateDelay);
  EXPECT_FALSE(hud);
  setQMTKPresenter(nullptr);
}

// While the loading HUD fades out after its dismissal it is still drawn
// for a moment, but a press already reaches the screen under it; up, it
// holds presses.
TEST(QMTKWidgetPresenter, ALoadingHudOnItsWayOutLetsPressesThrough) {
  KitPromptHost host;
  // Fills the window and is made before the HUD, so it is what a press finds once the HUD lets go.
  auto *under = new QWidget(host.window.get());
  under->setGeometry(host.window->rect());
  under->show();
  auto presenter = installQMTKWidgetPresenter();
  QMTKProgressHUD::showLoading();
  QPointer<ZQHudView> hud = presenter->currentHud();
  ASSERT_TRUE(up(hud));
  const QPoint middle = host.window->rect().center();
  // childAt passes over widgets that are transparent to the mouse, so it tells which widget a
  // press would reach.
  EXPECT_EQ(host.window->childAt(middle), hud.data());
  const bool wasInstant = platform::ui::Animations::instant();
  // With instant animations the dismissal would finish at once and leave no fade to look at. The
  // setting is shared by the process, so the old value is put back afterwards.
  platform::ui::Animations::setInstant(false);
  QMTKProgressHUD::dismiss();
  ASSERT_TRUE(up(hud)) << "the fade runs";
  EXPECT_EQ(host.window->childAt(middle), under);
  platform::ui::Animations::setInstant(wasInstant);
  setQMTKPresenter(nullptr);
}

TEST(QMTKWidgetPresenter, ToastsFromOtherThreadsShowOnTheGuiThread) {
  KitPromptHost host;
  auto presenter = installQMTKWidgetPresenter();
  std::thread worker([] { QMTKToast::showErrorWithText("连接失败"); });
  // Joining before any events are pumped shows that the worker only posted the toast and did not
  // build it on its own thread.
  worker.join();
  EXPECT_FALSE(presenter->currentToast());  // posted, not yet run
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return presenter->currentToast() != nullptr; }, 5));
  EXPECT_EQ(presenter->currentToast()->labelText(), "连接失败");
  // Qt widgets may only be used on the GUI thread, so the toast must belong to the same thread as
  // the window.
  EXPECT_EQ(presenter->currentToast()->thread(), host.window->thread());
  setQMTKPresenter(nullptr);
}

TEST(QMTKWidgetPresenter, SoundsGoToTheSinkOrAreDropped) {
  // Used directly and never installed, as nothing is shown here and no window is needed.
  QMTKWidgetPresenter presenter;
  presenter.playSound("/res/alarm.wav");  // no sink yet: logged only
  std::vector<std::string> played;
  presenter.setSoundSink([&](const std::string &path) { played.push_back(path); });
  presenter.playSound("/res/alarm.wav");
  presenter.vibrate();
  // A single entry shows that the sound played before the sink was set is not replayed into it,
  // and that vibrate does not go through the sink.
  EXPECT_EQ(played, std::vector<std::string>{"/res/alarm.wav"});
}
