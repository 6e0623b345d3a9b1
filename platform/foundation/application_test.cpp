#include "platform/foundation/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/notification_center.h"

using platform::Application;

namespace {

// Writes down each event with the state the application reported during it.
class RecordingDelegate : public platform::ApplicationDelegate {
public:
    std::vector<std::string> events;
    void applicationWillEnterForeground() override { note("willEnterForeground"); }
    void applicationDidEnterBackground() override { note("didEnterBackground"); }
    void applicationWillTerminate() override { note("willTerminate"); }
    void applicationWillResignActive() override { note("willResignActive"); }
    void applicationDidBecomeActive() override { note("didBecomeActive"); }

    void note(const std::string &event) {
        static const char *names[] = {"active", "inactive", "background"};
        events.push_back(event + "/" +
                         names[static_cast<int>(Application::shared().applicationState())]);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { app.reset(); }
    void TearDown() override { app.reset(); }
    Application &app = Application::shared();
};

}  // namespace

TEST_F(ApplicationTest, EventsReachTheDelegateInPairsWithTheStateBetween) {
    RecordingDelegate d;
    app.setDelegate(&d);
    auto &centre = platform::NotificationCenter::defaultCenter();
    platform::ObserverToken background =
        centre.addObserver(Application::kDidEnterBackgroundNotification,
                           [&](const platform::Notification &) { d.note("backgroundNotice"); });
    platform::ObserverToken foreground =
        centre.addObserver(Application::kWillEnterForegroundNotification,
                           [&](const platform::Notification &) { d.note("foregroundNotice"); });
    EXPECT_EQ(app.delegate(), &d);
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    app.sendEnterBackground();
    EXPECT_EQ(app.applicationState(), Application::State::Background);
    app.sendEnterForeground();
    EXPECT_EQ(app.applicationState(), Application::State::Active);
    app.sendTerminate();
    EXPECT_EQ(d.events,
              (std::vector<std::string>{
                  "willResignActive/inactive", "didEnterBackground/background",
                  "backgroundNotice/background", "willEnterForeground/inactive",
                  "foregroundNotice/inactive", "didBecomeActive/active", "willTerminate/active"}));
}

TEST_F(ApplicationTest, WithoutADelegateTheStateStillFollowsTheEvents) {
    app.sendEnterBackground();
    EXPECT_EQ(app.applicationState(), Application::State::Background);
    app.sendTerminate();
    app.sendEnterForeground();
    EXPECT_EQ(app.applicationState(), Application::State::Active);
}

TEST_F(ApplicationTest, BadgeAndIdleTimerAreKeptUntilReset) {
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(app.isIdleTimerDisabled());
    app.setApplicationIconBadgeNumber(7);
    app.setIdleTimerDisabled(true);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 7);
    EXPECT_TRUE(app.isIdleTimerDisabled());
    app.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    app.reset();
    EXPECT_FALSE(app.isIdleTimerDisabled());
}

// Two entries into the background within one task's time: each worker ends
// the identifier it was given, never the other one.
TEST_F(ApplicationTest, EachWorkerEndsOnlyItsOwnTask) {
    const auto first = app.beginBackgroundTask(nullptr);
    const auto second = app.beginBackgroundTask(nullptr);
    EXPECT_NE(first, Application::kInvalidBackgroundTask);
    EXPECT_NE(first, second);
    EXPECT_EQ(app.runningBackgroundTaskCount(), 2u);
    app.endBackgroundTask(first);
    EXPECT_FALSE(app.isBackgroundTaskRunning(first));
    EXPECT_TRUE(app.isBackgroundTaskRunning(second));
    app.endBackgroundTask(first);  // ended twice: nothing more happens
    app.endBackgroundTask(Application::kInvalidBackgroundTask);
    EXPECT_TRUE(app.isBackgroundTaskRunning(second));
    app.endBackgroundTask(second);
    EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
    // Identifiers are not reused after a reset either.
    app.reset();
    EXPECT_GT(app.beginBackgroundTask(nullptr), second);
}

TEST_F(ApplicationTest, ExpiryTellsEachRunningTaskOnce) {
    std::vector<std::string> told;
    Application::BackgroundTaskIdentifier a = 0, b = 0, c = 0;
    a = app.beginBackgroundTask([&] {
        told.push_back("a");
        app.endBackgroundTask(a);
    });
    b = app.beginBackgroundTask([&] {
        told.push_back("b");
        app.endBackgroundTask(c);  // ends a later task before its turn
    });
    c = app.beginBackgroundTask([&] { told.push_back("c"); });
    const auto ended = app.beginBackgroundTask([&] { told.push_back("ended"); });
    app.endBackgroundTask(ended);

    app.expireBackgroundTasks();
    EXPECT_EQ(told, (std::vector<std::string>{"a", "b"}));
    // b did not end itself: it runs on, but is not told a second time.
    EXPECT_EQ(app.runningBackgroundTaskCount(), 1u);
    EXPECT_TRUE(app.isBackgroundTaskRunning(b));
    app.expireBackgroundTasks();
    EXPECT_EQ(told.size(), 2u);
    app.endBackgroundTask(b);
}

TEST_F(ApplicationTest, ATaskBegunByAnExpiryHandlerExpiresOnlyNextTime) {
    int later = 0;
    Application::BackgroundTaskIdentifier first = 0, second = 0;
    first = app.beginBackgroundTask([&] {
        app.endBackgroundTask(first);
        second = app.beginBackgroundTask([&] {
            ++later;
            app.endBackgroundTask(second);
        });
    });
    app.expireBackgroundTasks();
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(app.isBackgroundTaskRunning(second));
    app.expireBackgroundTasks();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(app.runningBackgroundTaskCount(), 0u);
}

TEST_F(ApplicationTest, ShortVersionIsTheProjectVersion) {
    EXPECT_EQ(Application::shortVersionString(), "1.0.0");
}

TEST_F(ApplicationTest, DisplayNameIsASettingWithADefault) {
    foundation_test::ScratchFolder folder;
    platform::Defaults defaults(folder / "settings.json");
    struct Case {
        const char *stored;  // nullptr: nothing stored
        const char *want;
    } cases[] = {{nullptr, "Talvex"}, {"", "Talvex"}, {"Site Watch", "Site Watch"}};
    for (const auto &c : cases) {
        if (c.stored)
            defaults.set(Application::kDisplayNameKey, platform::Value(std::string(c.stored)));
        else
            defaults.remove(Application::kDisplayNameKey);
        EXPECT_EQ(Application::displayName(defaults), c.want) << (c.stored ? c.stored : "none");
    }
    defaults.set(Application::kDisplayNameKey, platform::Value(int64_t{3}));
    EXPECT_EQ(Application::displayName(defaults), "Talvex");
}
