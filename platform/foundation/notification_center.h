#pragma once
// Named notifications delivered to observers. post() delivers on the posting
// thread before it returns; postOnMain() delivers later on the main loop.
// Delivery works on a copy of the observer list and skips an observer removed
// meanwhile, so an observer may remove itself or another one while it is
// being told. An observer lives as long as its token.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/task_queue.h"
#include "platform/foundation/value.h"

namespace platform {

// A notification's user info: values, or references to shared objects.
class UserInfo {
public:
    UserInfo() = default;
    UserInfo(std::initializer_list<std::pair<const std::string, Value>> values);
    void set(const std::string &key, Value v) { entries_[key] = std::move(v); }
    template <class T>
    void setObject(const std::string &key, std::shared_ptr<T> object) {
        entries_[key] = std::any(std::move(object));
    }
    // Null when absent or an object.
    const Value &value(const std::string &key) const;
    // Null when absent, a value, or an object of another type.
    template <class T>
    std::shared_ptr<T> object(const std::string &key) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        const std::any *a = std::get_if<std::any>(&it->second);
        if (!a) return nullptr;
        const auto *p = std::any_cast<std::shared_ptr<T>>(a);
        return p ? *p : nullptr;
    }
    bool contains(const std::string &key) const { return entries_.count(key) != 0; }
    size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::variant<Value, std::any>> entries_;
};

struct Notification {
    std::string name;
    // The sender, compared by address when an observer asks for one sender.
    std::shared_ptr<void> object;
    UserInfo userInfo;
};

class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken &&o) noexcept;
    ObserverToken &operator=(ObserverToken &&o) noexcept;
    ObserverToken(const ObserverToken &) = delete;
    ObserverToken &operator=(const ObserverToken &) = delete;
    ~ObserverToken() { remove(); }
    // Stops deliveries; a delivery already running on another thread ends on
    // its own.
    void remove();
    bool active() const;

private:
    friend class NotificationCenter;
    struct Entry;
    struct State;
    ObserverToken(std::weak_ptr<State> state, std::shared_ptr<Entry> entry);
    std::weak_ptr<State> state_;
    std::shared_ptr<Entry> entry_;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification &)>;

    NotificationCenter();
    static NotificationCenter &defaultCenter();

    // An empty name observes every notification; a sender limits delivery to
    // notifications whose object is that sender. With a queue, each
    // delivery is sent to the queue instead of running on the posting thread.
    [[nodiscard]] ObserverToken addObserver(std::string name, Handler handler,
                                            const void *sender = nullptr,
                                            std::shared_ptr<TaskQueue> queue = nullptr);
    void post(const Notification &n);
    void post(std::string name, std::shared_ptr<void> object = nullptr, UserInfo info = {});
    // Delivers on the main loop, never inside this call.
    void postOnMain(Notification n);
    void postOnMain(std::string name, std::shared_ptr<void> object = nullptr, UserInfo info = {});
    size_t observerCount(const std::string &name) const;

private:
    static void deliver(ObserverToken::State &state, const Notification &n);
    std::shared_ptr<ObserverToken::State> state_;
};

}  // namespace platform
