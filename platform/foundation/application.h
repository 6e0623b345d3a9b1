#pragma once
// The application object of the phone platform, as the app's shell uses it:
// the life-cycle events handed to one delegate, the icon badge, background
// tasks with an expiry, the idle timer and the bundle's information. On the
// desktop the events come from the window or the process's signals; tests
// send them directly.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class Defaults;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillTerminate() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
};

class Application {
public:
    using BackgroundTaskIdentifier = uint64_t;
    static constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = 0;

    // Where the app stands between the events: a launched app is active.
    enum class State { Active, Inactive, Background };

    // The settings key of the name the app shows for itself, and its value
    // when nothing is stored.
    static constexpr const char *kDisplayNameKey = "APP_DISPLAY_NAME";
    static constexpr const char *kDisplayNameDefault = "Talvex";

    // Posted on the default centre, on the sending thread, right after the
    // delegate was told that the app entered the background or is about to
    // come back; screens observe them.
    static constexpr const char *kDidEnterBackgroundNotification =
        "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char *kWillEnterForegroundNotification =
        "UIApplicationWillEnterForegroundNotification";

    static Application &shared();

    // The delegate is not owned; it outlives the events sent to it.
    void setDelegate(ApplicationDelegate *delegate);
    ApplicationDelegate *delegate() const;

    // Delivered to the delegate on the calling thread (the main queue in the
    // app): resign active + enter background, enter foreground + become
    // active, terminate; the two notices above follow their delegate call.
    // Each send is delivered as it comes: the source of the events (window,
    // signals, tests) sends each change once.
    void sendEnterBackground();
    void sendEnterForeground();
    void sendTerminate();
    // Inactive while a change is being delivered, then Background or Active.
    State applicationState() const;

    int64_t applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int64_t number);

    // A task that may run on while the app is in the background; the
    // expiration handler runs when the platform's time for it is up
    // (`expireBackgroundTasks`), unless the task ended first. Identifiers
    // are never reused, so whoever ends a task ends only its own: ending an
    // identifier that already ended (or kInvalidBackgroundTask) does nothing.
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    size_t runningBackgroundTaskCount() const;
    bool isBackgroundTaskRunning(BackgroundTaskIdentifier identifier) const;
    // Runs, on the calling thread, the handler of each running task that has
    // not expired before, oldest first; a handler is expected to end its
    // task. A task ended by an earlier handler is not told.
    void expireBackgroundTasks();

    bool isIdleTimerDisabled() const;
    void setIdleTimerDisabled(bool disabled);

    // The bundle's short version ("CFBundleShortVersionString"): the build's
    // version (the project's version in CMake).
    static std::string shortVersionString();
    // The bundle's display name: the settings' kDisplayNameKey when it holds
    // a text that is not empty, else kDisplayNameDefault.
    static std::string displayName(const Defaults &defaults);
    static std::string displayName();  // from Defaults::standard()

    // Back to a fresh state (tests).
    void reset();

private:
    Application() = default;
    mutable std::mutex mutex_;
    ApplicationDelegate *delegate_ = nullptr;
    State state_ = State::Active;
    int64_t badge_ = 0;
    bool idleTimerDisabled_ = false;
    BackgroundTaskIdentifier nextTask_ = 1;
    struct Task {
        std::function<void()> expirationHandler;
        bool expired = false;
    };
    std::map<BackgroundTaskIdentifier, Task> tasks_;
    void setState(State state);
};

}  // namespace platform
