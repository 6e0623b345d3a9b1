#include "platform/foundation/application.h"

#include <vector>

#ifndef TALVEX_VERSION
#define TALVEX_VERSION "0.0.0"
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

void Application::sendEnterBackground() {
    if (auto *d = delegate()) {
        d->applicationWillResignActive();
        d->applicationDidEnterBackground();
    }
}

void Application::sendEnterForeground() {
    if (auto *d = delegate()) {
        d->applicationWillEnterForeground();
        d->applicationDidBecomeActive();
    }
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
    tasks_[id] = std::move(expirationHandler);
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

void Application::expireBackgroundTasks() {
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto &[id, handler] : tasks_)
            if (handler) handlers.push_back(handler);
    }
    for (auto &h : handlers) h();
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

void Application::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = nullptr;
    badge_ = 0;
    idleTimerDisabled_ = false;
    tasks_.clear();
}

}  // namespace platform
