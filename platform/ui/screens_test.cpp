/*
 * Exercises navigation stacks, presented screens, the side menu, the ground view, the main queue
 * and the registries with real widgets. Gestures are sent as mouse events to the screen or widget
 * under the finger, and the tests then look at the container's state; drawing is checked by
 * rendering into an image and reading single pixels. The tests that switch animations on or shrink
 * Qt's global thread pool put the old setting back, as both are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPalette>
#include <QPaintEvent>
#include <QRegion>
#include <QSemaphore>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <thread>
#include <string>
#include <vector>

#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/ground_view.h"
#include "platform/ui/side_menu_container.h"

using namespace platform::ui;

namespace {

// Records what the screen was told, in order.
class Probe : public ViewController {
public:
    // The log is borrowed and must outlive the probe. The test declares it before the stack that
    // holds the probes, so it is destroyed after them.
    explicit Probe(std::vector<std::string> *log, std::string name)
        : log_(log), name_(std::move(name)) {}

protected:
    void viewDidLoad() override { log_->push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
    std::vector<std::string> *log_;
    std::string name_;
};

// Vetoes the swipe through the delegate, with everything else left in favour of it.
class Refuse : public GestureDelegate {
public:
    bool gestureRecognizerShouldBegin(InteractivePopGesture *) override { return false; }
};

}  // namespace

TEST(PlatformUiScreens, NavigationStackLoadsOnceAndReportsAppearanceInOrder) {
    std::vector<std::string> log;
    NavigationController nav;
    nav.resize(kDefaultWindowSize);
    auto *a = new Probe(&log, "a");
    nav.pushViewController(a, false);
    EXPECT_TRUE(log.empty()) << "nothing appears before the stack is shown";
    nav.show();
    // The view is loaded on first showing, not on pushing, and the load comes before either
    // appearance call.
    EXPECT_EQ(log, (std::vector<std::string>{"a.load", "a.willAppear", "a.didAppear"}));

    log.clear();
    auto *b = new Probe(&log, "b");
    nav.pushViewController(b, true);
    // The new screen is loaded before the old one hears that it is leaving, and both "will" calls
    // come before either "did". The pop below keeps the same pattern but has no load, since the
    // screen beneath was loaded already.
    EXPECT_EQ(log, (std::vector<std::string>{"b.load", "a.willDisappear", "b.willAppear",
                                             "a.didDisappear", "b.didAppear"}));
    EXPECT_EQ(nav.topViewController(), b);

    log.clear();
    // Turns null when the popped screen is deleted. The deletion may come only with a later turn
    // of the event loop, hence the pump of up to two seconds before the check.
    QPointer<ViewController> gone(b);
    EXPECT_TRUE(nav.popViewControllerAnimated(true));
    EXPECT_EQ(log, (std::vector<std::string>{"b.willDisappear", "a.willAppear", "b.didDisappear",
                                             "a.didAppear"}));
    EXPECT_FALSE(nav.popViewControllerAnimated(true)) << "the root stays";
    pumpUntil([&] { return gone.isNull(); }, 2);
    EXPECT_TRUE(gone.isNull());
}

TEST(PlatformUiScreens, EdgeSwipePopsOnlyWhenEnabledAndAllowed) {
    NavigationController nav;
    nav.resize(kDefaultWindowSize);
    nav.pushViewController(new ViewController, false);
    nav.show();
    EXPECT_FALSE(nav.interactivePopGestureRecognizer()->begin()) << "one screen: nothing to pop";
    auto *second = new ViewController;
    nav.pushViewController(second, false);

    Refuse refuse;
    // Two screens are on the stack by now, so a refusal can come only from the delegate here and
    // only from the enabled flag further down.
    nav.interactivePopGestureRecognizer()->setDelegate(&refuse);
    EXPECT_FALSE(nav.interactivePopGestureRecognizer()->begin());
    // Cleared before the next check, which would otherwise be refused by the delegate and prove
    // nothing about the flag.
    nav.interactivePopGestureRecognizer()->setDelegate(nullptr);
    nav.interactivePopGestureRecognizer()->setEnabled(false);
    EXPECT_FALSE(nav.interactivePopGestureRecognizer()->begin());
    nav.interactivePopGestureRecognizer()->setEnabled(true);

    // A drag from the left edge across a third of the width, with the mouse.
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(5, 400));
    // The drag covers 195 of the 390 width, with no move event between press and release, so the
    // release position alone must be enough to finish the pop.
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(200, 400));
    EXPECT_EQ(nav.viewControllers().size(), 1);
}

TEST(PlatformUiScreens, PresentedScreenCoversTheWindowUntilDismissed) {
    ViewController base;
    base.resize(kDefaultWindowSize);
    base.show();
    auto *over = new ViewController;
    bool up = false;
    base.presentViewController(over, true, [&] { up = true; });
    // Checked with no event loop in between: the completion has run by the time the call returns.
    EXPECT_TRUE(up);
    EXPECT_EQ(base.presentedViewController(), over);
    EXPECT_EQ(over->presentingViewController(), &base);
    // The presented screen's geometry is in the base's coordinates, so covering it whole means
    // matching its rect, not its position on the desktop.
    EXPECT_EQ(over->geometry(), base.rect());
    bool gone = false;
    over->dismissViewControllerAnimated(true, [&] { gone = true; });  // asks its presenter
    EXPECT_TRUE(gone);
    EXPECT_EQ(base.presentedViewController(), nullptr);
}

TEST(PlatformUiScreens, SideMenuOpensByPanOnlyWhilePanningIsOn) {
    SideMenuContainer container;
    container.resize(kDefaultWindowSize);
    auto *content = new NavigationController;
    auto *root = new ViewController;
    content->pushViewController(root, false);
    container.setMenuViewController(new ViewController);
    container.setContentViewController(content);
    container.show();
    // Both lookups start at the innermost screen: it has to find the stack that holds it and,
    // beyond that stack, the container.
    EXPECT_EQ(root->sideMenuContainer(), &container);
    EXPECT_EQ(root->navigationController(), content);

    // The same drag is sent twice and only the switch differs between them. It starts at x = 60,
    // away from the very edge, where a stack's swipe back could come into play.
    container.setPanGestureEnabled(false);
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(60, 400));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_FALSE(container.isMenuVisible());
    container.setPanGestureEnabled(true);
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(60, 400));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(container.isMenuVisible());
    // The open menu shows as the content's shift to the right. The cast cuts off the fraction, so
    // the expected value is rounded down.
    EXPECT_EQ(content->x(), static_cast<int>(390 * SideMenuContainer::kMenuShare));
    container.hideMenuViewController();
    EXPECT_EQ(content->x(), 0);
}

// The window reshaped while the content still slides (the menu just shut):
// the content ends filling the new shape, not the one its slide began in.
TEST(PlatformUiScreens, SideMenuContentFillsAWindowReshapedWhileItSlides) {
    const bool wasInstant = Animations::instant();
    // Slides must take real time here, otherwise none would still be running when the window is
    // reshaped.
    Animations::setInstant(false);
    SideMenuContainer container;
    container.resize(1280, 712);
    auto *content = new NavigationController;
    content->pushViewController(new ViewController, false);
    container.setMenuViewController(new ViewController);
    container.setContentViewController(content);
    container.show();
    // Runs the event loop for 600 ms, because a slide moves on only while events are processed;
    // merely sleeping would leave it where it was.
    const auto settle = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // The container starts 1280 wide, so the first round shrinks it and the second widens it
    // again: a slide that ended in the old width would be too wide once and too narrow once.
    for (const QSize to : {QSize(600, 712), QSize(1280, 712)}) {
        SCOPED_TRACE(to.width());
        container.presentLeftMenuViewController();
        settle();
        container.hideMenuViewController();
        // No settling between hiding and resizing: that is what puts the resize in the middle of
        // the slide.
        container.resize(to);
        settle();
        EXPECT_FALSE(container.isMenuVisible());
        EXPECT_EQ(content->geometry(), QRect(QPoint(0, 0), to));
    }
    // The switch is global, so the value found at the start goes back for the tests that follow.
    Animations::setInstant(wasInstant);
}

// The background picture is drawn stretched smoothly over the container,
// also through a region of several rectangles side by side, the panes of a
// grid repainted at once, tall enough that Qt's raster engine would hand
// the draw to its thread pool in pieces and wait for them: the pool's one
// thread is kept busy meanwhile, and the paint is done before it is free.
TEST(PlatformUiScreens, SideMenuBackgroundIsDrawnStretchedOnTheWindowsThread) {
    SideMenuContainer container;
    container.resize(400, 300);
    container.show();  // laid out
    QImage picture(40, 30, QImage::Format_RGB32);
    // A gradient, so that a shifted or unsmoothed stretch changes the pixels. The largest values
    // are 39 * 6 = 234 and 29 * 8 = 232, both within a colour byte.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, 128));
    container.setBackgroundImage(QPixmap::fromImage(picture));
    // The picture grows tenfold each way, and Qt's own smooth scaling serves as the reference.
    const QImage expected =
        picture.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Two panes of 200 rows: 400 rows of rectangles to draw.
    const QRegion region = QRegion(10, 20, 150, 200) + QRegion(200, 20, 150, 200);

    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With a single thread, one blocked job is enough to occupy the whole pool.
    pool->setMaxThreadCount(1);
    QSemaphore held, freed;
    std::atomic<bool> waitedOut{false};
    // The job holds the thread until the paint is over. Were the paint to wait for the pool, the
    // two would wait on each other; the limit of 30 seconds breaks that and sets waitedOut, so the
    // test fails instead of hanging.
    pool->start([&] {
        held.release();
        waitedOut = !freed.tryAcquire(1, 30000);
    });
    // Waits until the job really runs, otherwise the paint could start while the pool is still
    // free.
    held.acquire();
    QImage drawn(400, 300, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    // What is rendered starts at the region's corner.
    container.render(&drawn, region.boundingRect().topLeft(), region);
    freed.release();
    // The job uses the semaphores and the flag by reference, so it has to finish before the flag
    // is read and the locals go.
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_FALSE(waitedOut.load()) << "the paint waited for the pool";
    // Mostly the panes' corners, where an offset would show first: the left pane ends at 10 + 150
    // - 1 = 159 and 20 + 200 - 1 = 219.
    for (const QPoint p : {QPoint(10, 20), QPoint(159, 219), QPoint(200, 20), QPoint(349, 120)})
        EXPECT_EQ(drawn.pixel(p), expected.pixel(p)) << p.x() << "," << p.y();
    // Between the panes, which end at 159 and begin again at 200: inside the bounding rectangle
    // but not in the region, so the black fill must survive.
    EXPECT_EQ(drawn.pixel(180, 120), qRgb(0, 0, 0)) << "outside the region";
}

TEST(PlatformUiScreens, SideMenuBackgroundIsNotDrawnUnderWhatPaintsWholeInFront) {
    // In front of the background: a widget that paints every pixel it
    // covers (here it paints nothing, so what lies under it shows through
    // as it was), one with an opaque fill, and one that paints nothing and
    // says so not, whose part of the background is drawn.
    struct Opaque : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent *) override {}
    };
    SideMenuContainer container;
    container.resize(400, 300);
    auto *content = new ViewController;
    container.setContentViewController(content);
    auto *opaque = new Opaque(content);
    // This attribute is the widget's promise to paint every pixel itself. It is the one thing that
    // sets it apart from the third widget, which is of the same class.
    opaque->setAttribute(Qt::WA_OpaquePaintEvent);
    opaque->setGeometry(20, 20, 100, 80);
    auto *filled = new QWidget(content);
    filled->setAutoFillBackground(true);
    QPalette blue = filled->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    filled->setPalette(blue);
    filled->setGeometry(200, 20, 100, 80);
    auto *clear = new Opaque(content);
    clear->setGeometry(20, 150, 100, 80);
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    container.setBackgroundImage(QPixmap::fromImage(picture));
    QImage drawn(400, 300, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    // Asks for the children without the container's own window background, so green survives
    // wherever no widget paints.
    container.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // Green is the image's own fill. The picture's red here would mean the background was drawn
    // although the widget in front claims the whole area.
    EXPECT_EQ(drawn.pixel(60, 60), qRgb(0, 255, 0)) << "under the opaque widget";
    EXPECT_EQ(drawn.pixel(250, 60), qRgb(0, 0, 255)) << "the filled one";
    // The same class without the promise: the background has to be there, or a hole would show
    // through.
    EXPECT_EQ(drawn.pixel(60, 190), qRgb(200, 40, 40)) << "under the one that is not opaque";
    EXPECT_EQ(drawn.pixel(350, 250), qRgb(200, 40, 40)) << "where nothing is in front";
}

TEST(PlatformUiScreens, GroundIsDrawnOnlyWhereNothingInFrontPaintsWhole) {
    // The ground, then in front of it: a widget that paints every pixel it
    // covers (here it paints nothing, so what lay there shows through), a
    // frame whose child has an opaque fill, and one that paints nothing and
    // says so not, under which the ground is drawn.
    struct Opaque : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent *) override {}
    };
    QWidget window;
    window.resize(400, 300);
    auto *ground = new GroundView(QColor(200, 40, 40), &window);
    ground->setGeometry(0, 0, 400, 300);
    auto *opaque = new Opaque(&window);
    opaque->setAttribute(Qt::WA_OpaquePaintEvent);
    opaque->setGeometry(20, 20, 100, 80);
    auto *frame = new QWidget(&window);
    // The frame starts at (190, 10) and its child at (10, 10) inside it, so the child covers x
    // from 200 to 299 and y from 20 to 99 of the window. The pixel (250, 60) lies in the child,
    // (195, 15) in the frame alone.
    frame->setGeometry(190, 10, 120, 100);
    auto *filled = new QWidget(frame);
    filled->setAutoFillBackground(true);
    QPalette blue = filled->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    filled->setPalette(blue);
    filled->setGeometry(10, 10, 100, 80);
    auto *clear = new Opaque(&window);
    clear->setGeometry(20, 150, 100, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(ground->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(ground->palette().color(QPalette::Window), QColor(200, 40, 40));
    QImage drawn(400, 300, QImage::Format_RGB32);
    drawn.fill(Qt::green);
    // Only the ground is rendered, not the widgets in front of it, so a part it leaves out stays
    // green even where the filled child is blue on screen.
    ground->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(drawn.pixel(60, 60), qRgb(0, 255, 0)) << "under the opaque widget";
    // The ground has to look inside the frame to find this one: the frame itself paints nothing
    // whole, only its child does.
    EXPECT_EQ(drawn.pixel(250, 60), qRgb(0, 255, 0)) << "under the filled child";
    EXPECT_EQ(drawn.pixel(195, 15), qRgb(200, 40, 40)) << "in the frame, round its child";
    EXPECT_EQ(drawn.pixel(60, 190), qRgb(200, 40, 40)) << "under the one that is not opaque";
    EXPECT_EQ(drawn.pixel(350, 250), qRgb(200, 40, 40)) << "where nothing is in front";
    // Hidden, the widget in front covers nothing; a new colour repaints.
    opaque->hide();
    // The next render must show both changes at once: the spot under the hidden widget is drawn
    // again, and in the new colour. The part under the filled child is still left out.
    ground->setColour(QColor(10, 20, 30));
    drawn.fill(Qt::green);
    ground->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(drawn.pixel(60, 60), qRgb(10, 20, 30));
    EXPECT_EQ(drawn.pixel(250, 60), qRgb(0, 255, 0));
}

// From the window's very edge the drag opens the menu on a section's first
// screen; over a pushed screen the edge is the stack's swipe back.
TEST(PlatformUiScreens, SideMenuOpensFromTheEdgeWhereNoScreenIsToGoBackTo) {
    SideMenuContainer container;
    container.resize(kDefaultWindowSize);
    auto *content = new NavigationController;
    auto *root = new ViewController;
    content->pushViewController(root, false);
    container.setMenuViewController(new ViewController);
    container.setContentViewController(content);
    container.show();
    // Four pixels from the left, where the stack's swipe back would begin; with a single screen on
    // it there is nothing to go back to, so the drag falls to the menu.
    QTest::mousePress(root, Qt::LeftButton, {}, QPoint(4, 400));
    QTest::mouseRelease(root, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(container.isMenuVisible());
    // Shut again first, so that a menu left open cannot be mistaken for one the second drag
    // opened.
    container.hideMenuViewController();

    auto *pushed = new ViewController;
    content->pushViewController(pushed, false);
    // The same drag as before; the only change is the second screen on the stack.
    QTest::mousePress(pushed, Qt::LeftButton, {}, QPoint(4, 400));
    QTest::mouseRelease(pushed, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_FALSE(container.isMenuVisible());
}

// A drag that starts on a widget keeping its drags (or inside one) is that
// widget's, to its release, whichever way it goes; beside it the same drag
// opens the menu.
TEST(PlatformUiScreens, SideMenuLeavesTheDragsOfAWidgetThatKeepsThem) {
    // Accepts the press and counts the releases that reach it, which shows who ended up with the
    // drag.
    struct Strip : QWidget {
        using QWidget::QWidget;
        int releases = 0;
        void mousePressEvent(QMouseEvent *event) override { event->accept(); }
        void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    };
    SideMenuContainer container;
    container.resize(kDefaultWindowSize);
    auto *content = new ViewController;
    auto *strip = new Strip(content);
    strip->setGeometry(0, 500, 390, 80);
    auto *inside = new QWidget(strip);
    inside->setGeometry(40, 0, 40, 80);
    // The same class and the same size as the strip, only not registered, so a different outcome
    // can come only from keepDragsOf.
    auto *beside = new Strip(content);
    beside->setGeometry(0, 300, 390, 80);
    SideMenuContainer::keepDragsOf(strip);
    container.setMenuViewController(new ViewController);
    container.setContentViewController(content);
    container.show();
    // The child was never registered itself; it counts because one of its ancestors was.
    EXPECT_TRUE(SideMenuContainer::keepsDrags(inside));
    EXPECT_FALSE(SideMenuContainer::keepsDrags(beside));

    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_FALSE(container.isMenuVisible());
    EXPECT_EQ(strip->releases, 1);
    // The position is in the child's own coordinates: 20 there is 40 + 20 = 60 in the strip, the
    // same spot the first drag started from.
    QTest::mousePress(inside, Qt::LeftButton, {}, QPoint(20, 40));
    QTest::mouseRelease(inside, Qt::LeftButton, {}, QPoint(260, 40));
    EXPECT_FALSE(container.isMenuVisible());
    QTest::mousePress(beside, Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseRelease(beside, Qt::LeftButton, {}, QPoint(300, 40));
    EXPECT_TRUE(container.isMenuVisible());
    // The menu's pan took over this drag, so the widget got the press but never its release.
    EXPECT_EQ(beside->releases, 0);
}

// A slider's knob dragged from the left third across the window is the
// slider's drag, to its release, not the menu's pan: no widget need say so.
TEST(PlatformUiScreens, SideMenuLeavesASlidersDrags) {
    SideMenuContainer container;
    container.resize(kDefaultWindowSize);
    auto *content = new ViewController;
    auto *slider = new QSlider(Qt::Horizontal, content);
    slider->setGeometry(0, 500, 390, 30);
    slider->setRange(0, 100);
    int released = 0;
    QObject::connect(slider, &QSlider::sliderReleased, [&] { ++released; });
    container.setMenuViewController(new ViewController);
    container.setContentViewController(content);
    container.show();
    // Nothing was registered for the slider: being one is enough.
    EXPECT_TRUE(SideMenuContainer::keepsDrags(slider));

    // At value 0 the knob stands at the left end, so the press at x = 4 lands on it.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(4, 15));
    // The move is needed because a slider follows the pointer while it moves; a press and a
    // release alone would not drag the knob.
    QTest::mouseMove(slider, QPoint(380, 15));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(380, 15));
    EXPECT_FALSE(container.isMenuVisible());
    EXPECT_EQ(released, 1);
    // Not compared with 100 exactly, since how a pointer position maps to a value depends on the
    // knob's width in the current style.
    EXPECT_GT(slider->value(), 90);
}

TEST(PlatformUiScreens, SideMenuTellsItsDelegateAroundEachSlide) {
    // Writes down the calls in order. It is declared before the container and so outlives it, as a
    // borrowed delegate must.
    struct Journal : SideMenuDelegate {
        std::vector<std::string> lines;
        void willShowMenuViewController(SideMenuContainer *, ViewController *) override {
            lines.push_back("willShow");
        }
        void didShowMenuViewController(SideMenuContainer *, ViewController *) override {
            lines.push_back("didShow");
        }
        void willHideMenuViewController(SideMenuContainer *, ViewController *) override {
            lines.push_back("willHide");
        }
        void didHideMenuViewController(SideMenuContainer *, ViewController *) override {
            lines.push_back("didHide");
        }
    } journal;
    SideMenuContainer container;
    container.resize(kDefaultWindowSize);
    container.setMenuViewController(new ViewController);
    container.setContentViewController(new ViewController);
    container.setDelegate(&journal);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    container.setBackgroundImage(picture);
    EXPECT_EQ(container.backgroundImage().size(), QSize(4, 4));
    container.show();
    container.presentLeftMenuViewController();
    container.presentLeftMenuViewController();  // open already: nothing
    container.hideMenuViewController();
    // Shut already, so this must add no line either; the expected journal holds one pair per real
    // change.
    container.hideMenuViewController();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"willShow", "didShow", "willHide", "didHide"}));
    container.setDelegate(nullptr);
}

TEST(PlatformUiScreens, MainQueueRunsOnQtLoopAndKnowsTheGuiThread) {
    EXPECT_TRUE(platform::mainQueue()->isMainThread());
    int ran = 0;
    // Posts from a second thread, and the join makes sure both jobs are queued before the loop
    // below starts to run them.
    std::thread([&] {
        platform::mainQueue()->async([&] { ++ran; });
        platform::mainQueue()->after(0.02, [&] { ++ran; });
    }).join();
    // Qt's own loop, not the queue's pump, runs them.
    QElapsedTimer t;
    t.start();
    // Gives up after two seconds, so a job that never arrives fails the count instead of hanging
    // the test.
    while (ran < 2 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ran, 2);
}

TEST(PlatformUiScreens, RegistriesMakeByIdentifierAndMatchShotsByPrefix) {
    ScreenRegistry::add("ProbeScreen", [] { return new ViewController; });
    std::unique_ptr<ViewController> made(ScreenRegistry::make("ProbeScreen"));
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(ScreenRegistry::make("NoSuchScreen"), nullptr);

    ShotRegistry::add({"probe.one", [] { return new QWidget; }});
    ShotRegistry::add({"probe.two", [] { return new QWidget; }});
    // Lacks the dot, so "probe.*" must pass it over: a match on "probe" without the dot would
    // count three.
    ShotRegistry::add({"probex", [] { return new QWidget; }});
    EXPECT_EQ(ShotRegistry::matching("probe.*").size(), 2u);
    EXPECT_EQ(ShotRegistry::matching("probe.one").size(), 1u);
    // Without a star the whole name has to match, and no shot is called just "probe".
    EXPECT_EQ(ShotRegistry::matching("probe").size(), 0u);
}

TEST(PlatformUiScreens, AScopedRegistryPutsBackWhatItFound) {
    ViewController *const kept = new ViewController;
    // This factory returns one known object, so comparing pointers tells which factory is
    // registered.
    ScreenRegistry::add("ScopedKept", [kept] { return kept; });
    {
        ScreenRegistry::Scoped scoped;
        ScreenRegistry::add("ScopedKept", [] { return new ViewController; });
        ScreenRegistry::add("ScopedAdded", [] { return new ViewController; });
        // Inside the scope the replacement answers, with a fresh screen that cannot be the known
        // one.
        std::unique_ptr<ViewController> replaced(ScreenRegistry::make("ScopedKept"));
        EXPECT_NE(replaced.get(), kept);
    }
    // The earlier factory again, and nothing the scope added.
    std::unique_ptr<ViewController> made(ScreenRegistry::make("ScopedKept"));
    EXPECT_EQ(made.get(), kept);
    // Restoring replaces the whole table, so names added inside the scope go as well, not only the
    // changed ones back.
    EXPECT_FALSE(ScreenRegistry::contains("ScopedAdded"));
}
