/*
 * Keeps a mutex-guarded list of observer entries and calls the handlers that match a posted name
 * and sender. addObserver lists an entry and returns a token sharing it; the token holds the list
 * itself only weakly, so it may outlive the center. deliver copies the matching entries under the
 * lock and calls handlers after releasing it. Removal clears the entry's alive flag, which deliver
 * checks just before each direct call and again inside a queued one, then takes the entry off the
 * list.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>
#include <atomic>

#include "platform/foundation/main_queue.h"

namespace platform {

struct ObserverToken::Entry {
    std::string name;
    const void *sender;
    NotificationCenter::Handler handler;
    std::shared_ptr<TaskQueue> queue;
    std::atomic<bool> alive{true};
};

struct ObserverToken::State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
};

// With a repeated key the later pair wins.
UserInfo::UserInfo(std::initializer_list<std::pair<const std::string, Value>> values) {
    for (const auto &[k, v] : values) entries_[k] = v;
}

const Value &UserInfo::value(const std::string &key) const {
    static const Value none;
    auto it = entries_.find(key);
    if (it == entries_.end()) return none;
    const Value *v = std::get_if<Value>(&it->second);
    return v ? *v : none;
}

ObserverToken::ObserverToken(std::weak_ptr<State> state, std::shared_ptr<Entry> entry)
    : state_(std::move(state)), entry_(std::move(entry)) {}

ObserverToken::ObserverToken(ObserverToken &&o) noexcept
    : state_(std::move(o.state_)), entry_(std::move(o.entry_)) {}

ObserverToken &ObserverToken::operator=(ObserverToken &&o) noexcept {
    if (this != &o) {
        remove();
        state_ = std::move(o.state_);
        entry_ = std::move(o.entry_);
    }
    return *this;
}

void ObserverToken::remove() {
    if (!entry_) return;
    entry_->alive = false;
    // Fails once the center and its pending main-loop posts are gone; then there is no list left
    // to edit.
    if (auto state = state_.lock()) {
        std::lock_guard<std::mutex> lock(state->mutex);
        auto &v = state->entries;
        v.erase(std::remove(v.begin(), v.end(), entry_), v.end());
    }
    // Dropped only after the lock is released: this may destroy the handler, and a token captured
    // in it would call remove() and lock the same mutex.
    entry_.reset();
    state_.reset();
}

bool ObserverToken::active() const { return entry_ && entry_->alive; }

NotificationCenter::NotificationCenter() : state_(std::make_shared<ObserverToken::State>()) {}

NotificationCenter &NotificationCenter::defaultCenter() {
    // Never deleted, so tokens destroyed during static destruction still find the mutex and the
    // list.
    static NotificationCenter *const center = new NotificationCenter;
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, Handler handler, const void *sender,
                                              std::shared_ptr<TaskQueue> queue) {
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->handler = std::move(handler);
    entry->queue = std::move(queue);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->entries.push_back(entry);
    }
    return ObserverToken(state_, entry);
}

void NotificationCenter::post(const Notification &n) { deliver(*state_, n); }

void NotificationCenter::deliver(ObserverToken::State &state, const Notification &n) {
    std::vector<std::shared_ptr<ObserverToken::Entry>> targets;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        for (const auto &e : state.entries)
            if ((e->name.empty() || e->name == n.name) &&
                (!e->sender || e->sender == n.object.get()))
                targets.push_back(e);
    }
    for (const auto &e : targets) {
        if (!e->alive) continue;  // removed by an earlier observer of this post
        if (e->queue) {
            // Entry and notification are captured by copy because the caller's may be gone when
            // the task runs. The flag is read again there, since the token may be removed while
            // the task waits.
            e->queue->async([e, n] {
                if (e->alive) e->handler(n);
            });
        } else {
            e->handler(n);
        }
    }
}

void NotificationCenter::post(std::string name, std::shared_ptr<void> object, UserInfo info) {
    post(Notification{std::move(name), std::move(object), std::move(info)});
}

// The list is read when the task runs, so an observer added between this call and the delivery is
// told too.
void NotificationCenter::postOnMain(Notification n) {
    // The center may be a test's own; keep its state alive until delivery.
    mainQueue()->async([state = state_, n = std::move(n)] { deliver(*state, n); });
}

void NotificationCenter::postOnMain(std::string name, std::shared_ptr<void> object, UserInfo info) {
    postOnMain(Notification{std::move(name), std::move(object), std::move(info)});
}

// Compares names exactly: an observer of all notifications, stored under an empty name, is not
// counted for "N" although a post of "N" reaches it.
size_t NotificationCenter::observerCount(const std::string &name) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return std::count_if(state_->entries.begin(), state_->entries.end(),
                         [&](const auto &e) { return e->name == name; });
}

}  // namespace platform
