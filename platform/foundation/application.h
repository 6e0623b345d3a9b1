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

    static Application &shared();

    // The delegate is not owned; it outlives the events sent to it.
    void setDelegate(ApplicationDelegate *delegate);
    ApplicationDelegate *delegate() const;

    // Delivered to the delegate on the calling thread (the main queue in the
    // app): resign active + enter background, enter foreground + become
    // active, terminate.
    void sendEnterBackground();
    void sendEnterForeground();
    void sendTerminate();

    int64_t applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int64_t number);

    // A task that may run on while the app is in the background; the
    // expiration handler runs when the platform's time for it is up
    // (`expireBackgroundTasks`), unless the task ended first.
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    size_t runningBackgroundTaskCount() const;
    void expireBackgroundTasks();

    bool isIdleTimerDisabled() const;
    void setIdleTimerDisabled(bool disabled);

    // The bundle's short version ("CFBundleShortVersionString"): the build's
    // version.
    static std::string shortVersionString();

    // Back to a fresh state (tests).
    void reset();

private:
    Application() = default;
    mutable std::mutex mutex_;
    ApplicationDelegate *delegate_ = nullptr;
    int64_t badge_ = 0;
    bool idleTimerDisabled_ = false;
    BackgroundTaskIdentifier nextTask_ = 1;
    std::map<BackgroundTaskIdentifier, std::function<void()>> tasks_;
};

}  // namespace platform
