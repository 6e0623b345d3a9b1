// The one orientation resolver: containers answer for their top or last
// screen, an empty one allows portrait and both landscapes, the photo picker
// stays upright, and a turn is granted only inside window ∩ root ∩
// presented, and only while turning is allowed.
#include "platform/ui/orientation_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/mail_composer.h"
#include "platform/ui/navigation_controller.h"

using platform::ui::ImagePickerController;
using platform::ui::kMaskAllButUpsideDown;
using platform::ui::kMaskLandscapeLeft;
using platform::ui::kMaskLandscapeRight;
using platform::ui::kMaskPortrait;
using platform::ui::MailComposer;
using platform::ui::NavigationController;
using platform::ui::Orientation;
using platform::ui::OrientationRules;
using platform::ui::ScreenMetrics;
using platform::ui::TabBarController;
using platform::ui::ViewController;

namespace {

// One bit per landscape, 1 << 4 and 1 << 3, so 16 + 8.
constexpr unsigned kLandscapes = kMaskLandscapeLeft | kMaskLandscapeRight;  // 24

// A screen with fixed answers.
class FixedAnswerScreen : public ViewController {
public:
    // Both answers are fixed at construction, so what the resolver returns can be traced to one
    // particular screen in a tree of several.
    FixedAnswerScreen(bool rotate, unsigned mask) : rotate_(rotate), mask_(mask) {}
    bool shouldAutorotate() const override { return rotate_; }
    unsigned supportedInterfaceOrientations() const override { return mask_; }

private:
    bool rotate_;
    unsigned mask_;
};

class OrientationRulesTest : public testing::Test {
protected:
    // The window rule and the fixed status bar orientation are static and outlive a test. The rule
    // set below captures a local by reference, so left in place it would be called after that
    // local is gone; a fixed orientation would override the window's shape in later tests.
    void TearDown() override {
        OrientationRules::setWindowRule(nullptr);
        ScreenMetrics::setStatusBarOrientation(std::nullopt);
    }
};

}  // namespace

// Each case builds a tree of screens and asks the resolver about its outermost one. The expected
// pair is what the screen answering for the tree says, not what the container was told itself.
TEST_F(OrientationRulesTest, ContainersAnswerForTheirTopOrLastScreen) {
    struct Case {
        const char *what;
        // A function rather than a ready screen: the tree is made when its case runs, and the loop
        // then owns it.
        std::function<ViewController *()> make;
        bool rotate;
        unsigned mask;
    };
    const Case cases[] = {
        {"plain screen", [] { return new ViewController; }, true, kMaskAllButUpsideDown},
        {"empty stack", [] { return new NavigationController; }, true, kMaskAllButUpsideDown},
        {"empty tabs", [] { return new TabBarController; }, true, kMaskAllButUpsideDown},
        {"stack: top refuses, lower allows",
         [] {
             auto *nav = new NavigationController;
             // The two screens differ in both answers, so taking the lower one's would fail both
             // checks: it says true and 26, the top says false and 2.
             nav->pushViewController(new FixedAnswerScreen(true, kMaskAllButUpsideDown), false);
             nav->pushViewController(new FixedAnswerScreen(false, kMaskPortrait), false);
             return nav;
         },
         false, kMaskPortrait},
        {"tabs: the last answers while the first is selected",
         [] {
             auto *tabs = new TabBarController;
             tabs->setViewControllers({new FixedAnswerScreen(true, kMaskAllButUpsideDown),
                                       new FixedAnswerScreen(false, kLandscapes)});
             // Selecting the first tab pulls the selected and the last screen apart; were the last
             // selected, the case could not tell which of them answered.
             tabs->setSelectedIndex(0);
             return tabs;
         },
         false, kLandscapes},
        {"stack in tabs",
         [] {
             // Two steps of descent: the tabs hand the question to their last screen, the stack,
             // and the stack hands it to its top. The plain first tab would have answered true and
             // 26.
             auto *nav = new NavigationController;
             nav->pushViewController(new FixedAnswerScreen(false, kMaskPortrait), false);
             auto *tabs = new TabBarController;
             tabs->setViewControllers({new ViewController, nav});
             return tabs;
         },
         false, kMaskPortrait},
        {"photo picker", [] { return new ImagePickerController; }, false, kMaskPortrait},
        {"a screen answering nothing", [] { return new FixedAnswerScreen(true, 0); }, true,
         kMaskAllButUpsideDown},
    };
    for (const Case &c : cases) {
        std::unique_ptr<ViewController> screen(c.make());
        EXPECT_EQ(OrientationRules::shouldAutorotate(screen.get()), c.rotate) << c.what;
        // A screen whose own mask is 0 is expected to come out as 26 (2 + 8 + 16), the same as a
        // plain screen: an empty answer counts as the default, not as a ban on every orientation.
        EXPECT_EQ(OrientationRules::supportedInterfaceOrientations(screen.get()), c.mask) << c.what;
    }
}

// Each row is one request to turn from one orientation to another. A refused request must leave
// both the status bar and the window's shape as they were, and a granted one must change both.
TEST_F(OrientationRulesTest, TurnsAreGrantedInsideWindowRootAndPresentedOnly) {
    bool drawArea = false;
    // The rule is set once and reads drawArea by reference at each call, so the loop switches
    // between 24 and 26 by changing the variable.
    OrientationRules::setWindowRule([&] { return drawArea ? kLandscapes : kMaskAllButUpsideDown; });
    struct Case {
        const char *what;
        bool drawArea;
        bool rootRotates;
        unsigned rootMask;
        // The picker's mask is portrait alone, so in the row with 1 the masks meet as 26 & 26 & 2
        // = 2, which lacks the bit for landscape left (16).
        int presented;  // 0 none, 1 portrait-only upright, 2 allowing all
        Orientation from, to;
        bool granted;
    };
    const auto P = Orientation::Portrait, L = Orientation::LandscapeLeft,
               R = Orientation::LandscapeRight, U = Orientation::PortraitUpsideDown;
    // Two rows worth tracing: drawing gives 24 & 26 = 24, which lacks portrait's bit 2, so that
    // turn is refused; a root that refuses to turn still yields true when the window is already in
    // the orientation asked for.
    const Case cases[] = {
        {"plain turn", false, true, kMaskAllButUpsideDown, 0, P, L, true},
        {"never upside down", false, true, kMaskAllButUpsideDown, 0, P, U, false},
        {"drawing: no portrait", true, true, kMaskAllButUpsideDown, 0, L, P, false},
        {"drawing: landscapes", true, true, kMaskAllButUpsideDown, 0, P, R, true},
        {"root portrait only", false, true, kMaskPortrait, 0, P, L, false},
        {"root refuses turning", false, false, kMaskAllButUpsideDown, 0, P, L, false},
        {"refusing, already there", false, false, kMaskAllButUpsideDown, 0, L, L, true},
        {"presented picker", false, true, kMaskAllButUpsideDown, 1, P, L, false},
        {"presented allows", false, true, kMaskAllButUpsideDown, 2, P, L, true},
    };
    for (const Case &c : cases) {
        drawArea = c.drawArea;
        FixedAnswerScreen root(c.rootRotates, c.rootMask);
        root.resize(390, 844);
        if (c.presented == 1) root.presentViewController(new ImagePickerController, false);
        if (c.presented == 2) root.presentViewController(new ViewController, false);
        // The start is fixed explicitly because the window's shape alone cannot say landscape
        // left: a wide window reads as landscape right.
        ScreenMetrics::setStatusBarOrientation(c.from);
        QWidget window;
        // The window starts in the shape that fits its orientation, so the width and height check
        // below notices a missing swap after a grant as well as a stray one after a refusal.
        window.resize(ScreenMetrics::isLandscape(c.from) ? QSize(844, 390) : QSize(390, 844));
        const bool turned = OrientationRules::requestOrientation(&window, &root, c.to);
        EXPECT_EQ(turned, c.granted) << c.what;
        EXPECT_EQ(ScreenMetrics::statusBarOrientation(&window), c.granted ? c.to : c.from)
            << c.what;
        EXPECT_EQ(window.width() > window.height(),
                  ScreenMetrics::isLandscape(c.granted ? c.to : c.from))
            << c.what;
        // The presented screen is taken down before root, a local of this iteration, goes out of
        // scope.
        if (c.presented) root.dismissViewControllerAnimated(false);
    }
}

// No rule is set here, and a null root is accepted: it narrows nothing, so the default mask comes
// back.
TEST_F(OrientationRulesTest, WithoutAWindowRuleEveryOrientationButUpsideDown) {
    EXPECT_EQ(OrientationRules::windowMask(), kMaskAllButUpsideDown);
    EXPECT_EQ(OrientationRules::supportedMask(nullptr), kMaskAllButUpsideDown);
}

// The composer turns as the screen it was presented over does, even when that
// screen is itself presented; alone it answers as any screen.
TEST_F(OrientationRulesTest, TheMailComposerAnswersAsTheScreenUnderIt) {
    // Each row differs in at least one answer from a plain root, which says true and 26, so an
    // answer taken from the root by mistake shows.
    const struct {
        const char *what;
        bool rotates;
        unsigned mask;
        bool inStack;  // the screen under it is a navigation stack's top
    } cases[] = {
        {"landscape only, still", false, kLandscapes, false},
        {"portrait only, turning", true, kMaskPortrait, false},
        {"stack whose top is still", false, kMaskPortrait, true},
    };
    for (const auto &c : cases) {
        ViewController root;
        root.resize(390, 844);
        auto *sharer = new FixedAnswerScreen(c.rotates, c.mask);
        ViewController *under = sharer;
        if (c.inStack) {
            auto *nav = new NavigationController;
            // The fixed screen sits inside the stack here, so the composer has to ask the stack,
            // which in turn answers for its top.
            nav->pushViewController(sharer, false);
            under = nav;
        }
        root.presentViewController(under, false);
        auto *composer = new MailComposer({}, {});
        // Three levels now: root, the screen over it, and the composer on that. The composer must
        // look to its direct presenter, not to the root.
        under->presentViewController(composer, false);
        EXPECT_EQ(composer->shouldAutorotate(), c.rotates) << c.what;
        EXPECT_EQ(composer->supportedInterfaceOrientations(), c.mask) << c.what;
        // What the window may do is the composer's answer, over the root's.
        EXPECT_EQ(OrientationRules::topPresented(&root), composer) << c.what;
        EXPECT_EQ(OrientationRules::supportedMask(&root), c.mask) << c.what;
        EXPECT_EQ(OrientationRules::allowsAutorotate(&root), c.rotates) << c.what;
        // Taken down from the top: first the composer, then the screen it covered.
        under->dismissViewControllerAnimated(false);
        root.dismissViewControllerAnimated(false);
    }
    // Never presented, so there is no screen under it to ask and the defaults apply.
    MailComposer alone({}, {});
    EXPECT_TRUE(alone.shouldAutorotate());
    EXPECT_EQ(alone.supportedInterfaceOrientations(), kMaskAllButUpsideDown);
}
