#include "platform/foundation/application.h"

#include <vector>

#include "platform/foundation/defaults.h"
#include "platform/foundation/notification_center.h"

// The build passes the project's version (see platform/CMakeLists.txt).
#ifndef TALVEX_VERSION
#error "TALVEX_VERSION is not defined"
#endif

namespace platform {

Application &Application::shared() {
    static Application *app = new Application();
    return *app;
}

void Application::setDelegate(ApplicationDelegate *delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = delegate;
}

ApplicationDelegate *Application::delegate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return delegate_;
}

void Application::setState(State state) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state;
}

Application::State Application::applicationState() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void Application::sendEnterBackground() {
    auto *d = delegate();
    setState(State::Inactive);
    if (d) d->applicationWillResignActive();
    setState(State::Background);
    if (d) d->applicationDidEnterBackground();
    NotificationCenter::defaultCenter().post(kDidEnterBackgroundNotification);
}

void Application::sendEnterForeground() {
    auto *d = delegate();
    setState(State::Inactive);
    if (d) d->applicationWillEnterForeground();
    NotificationCenter::defaultCenter().post(kWillEnterForegroundNotification);
    setState(State::Active);
    if (d) d->applicationDidBecomeActive();
}

void Application::sendTerminate() {
    if (auto *d = delegate()) d->applicationWillTerminate();
}

int64_t Application::applicationIconBadgeNumber() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return badge_;
}

void Application::setApplicationIconBadgeNumber(int64_t number) {
    std::lock_guard<std::mutex> lock(mutex_);
    badge_ = number;
}

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(
    std::function<void()> expirationHandler) {
    std::lock_guard<std::mutex> lock(mutex_);
    const BackgroundTaskIdentifier id = nextTask_++;
    tasks_[id] = Task{std::move(expirationHandler), false};
    return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.erase(identifier);
}

size_t Application::runningBackgroundTaskCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

bool Application::isBackgroundTaskRunning(BackgroundTaskIdentifier identifier) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.count(identifier) != 0;
}

void Application::expireBackgroundTasks() {
    // One task at a time, looked up again after each handler: a handler may
    // end other tasks or begin new ones (which expire only at the next call).
    BackgroundTaskIdentifier last = kInvalidBackgroundTask;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!tasks_.empty()) last = tasks_.rbegin()->first;
    }
    for (BackgroundTaskIdentifier after = kInvalidBackgroundTask;;) {
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = tasks_.upper_bound(after);
            while (it != tasks_.end() && it->first <= last && it->second.expired) ++it;
            if (it == tasks_.end() || it->first > last) return;
            it->second.expired = true;
            after = it->first;
            handler = it->second.expirationHandler;
        }
        if (handler) handler();
    }
}

bool Application::isIdleTimerDisabled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return idleTimerDisabled_;
}

void Application::setIdleTimerDisabled(bool disabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    idleTimerDisabled_ = disabled;
}

std::string Application::shortVersionString() { return TALVEX_VERSION; }

std::string Application::displayName(const Defaults &defaults) {
    const auto name = defaults.stringFor(kDisplayNameKey);
    return name && !name->empty() ? *name : std::string(kDisplayNameDefault);
}

std::string Application::displayName() { return displayName(Defaults::standard()); }

void Application::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = nullptr;
    state_ = State::Active;
    badge_ = 0;
    idleTimerDisabled_ = false;
    tasks_.clear();
}

}  // namespace platform
