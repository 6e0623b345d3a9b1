/*
 * Hands bytes from a delegate, asked on the main queue, to a reader that blocks until they come.
 * The reader calls request(), then wait() and take() in turn, while the delegate fills the request
 * and ends it with one of the finish calls. The loader and the requests it makes share one Signal:
 * a single mutex guards their buffers and flags, and one condition variable wakes the readers.
 * wait() must stay off the main queue, or the question it waits on could not be put to the
 * delegate.
 */
#include "platform/media/resource_loader.h"

#include <algorithm>
#include <cstring>

#include "platform/foundation/main_queue.h"

namespace platform::media {

// Starts with a Signal of its own, so it can be locked even without a loader; request() replaces
// it with the loader's.
LoadingRequest::LoadingRequest(std::string url, int64_t offset, int64_t length,
                               bool wantsContentInfo)
    : url_(std::move(url)),
      requestedOffset_(offset),
      requestedLength_(length),
      wantsContentInfo_(wantsContentInfo),
      signal_(std::make_shared<Signal>()) {}

// Counts what was answered, not what was read: from offset 100 with 40 bytes given it is 140, even
// if none were taken.
int64_t LoadingRequest::currentOffset() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return requestedOffset_ + answered_;
}

// Only stores it. contentInfo() holds it back until the first bytes or finishLoading(), so it has
// to be set before either.
void LoadingRequest::setContentInformation(const ContentInformation &info) {
    if (!wantsContentInfo_) return;
    std::lock_guard<std::mutex> lock(signal_->mutex);
    info_ = info;
}

void LoadingRequest::respondWithData(const char *data, size_t size) {
    {
        std::lock_guard<std::mutex> lock(signal_->mutex);
        if (finished_ || cancelled_ || size == 0) return;
        // Anything beyond the requested length is dropped: with 80 of 100 answered, 50 more bytes
        // add only 20.
        const int64_t room = requestedLength_ - answered_;
        const size_t n = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(size)));
        if (n == 0) return;
        // What the reader took is dropped before the buffer grows, so a
        // request holds at most what is answered and not yet read.
        if (takenFrom_ > 0) {
            bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(takenFrom_));
            takenFrom_ = 0;
        }
        bytes_.insert(bytes_.end(), data, data + n);
        answered_ += static_cast<int64_t>(n);
        infoGiven_ = true;
    }
    // Notified after the lock is released, so a woken reader need not wait for it. All are woken
    // because requests share the condition variable.
    signal_->cv.notify_all();
}

// Bytes not yet read stay in the buffer and can still be taken.
void LoadingRequest::finishLoading() {
    {
        std::lock_guard<std::mutex> lock(signal_->mutex);
        if (cancelled_) return;
        finished_ = true;
        infoGiven_ = true;
    }
    signal_->cv.notify_all();
}

void LoadingRequest::finishLoadingWithError(int code) {
    {
        std::lock_guard<std::mutex> lock(signal_->mutex);
        if (cancelled_ || finished_) return;
        finished_ = true;
        // Zero means no error here, so a code of 0 is turned into -1 to keep the failure visible.
        error_ = code == 0 ? -1 : code;
    }
    signal_->cv.notify_all();
}

bool LoadingRequest::isFinished() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return finished_;
}

bool LoadingRequest::isCancelled() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return cancelled_;
}

void LoadingRequest::cancel() {
    {
        std::lock_guard<std::mutex> lock(signal_->mutex);
        cancelled_ = true;
        bytes_.clear();
        takenFrom_ = 0;
    }
    signal_->cv.notify_all();
}

// Does not block; 0 means nothing is buffered now, not that the request is over. With 10 bytes
// held and 4 taken, a call for 20 returns 6 and empties the buffer.
size_t LoadingRequest::take(char *out, size_t max) {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    const size_t n = std::min(max, bytes_.size() - takenFrom_);
    if (n > 0) std::memcpy(out, bytes_.data() + takenFrom_, n);
    takenFrom_ += n;
    if (takenFrom_ == bytes_.size()) {
        bytes_.clear();
        takenFrom_ = 0;
    }
    return n;
}

size_t LoadingRequest::available() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return bytes_.size() - takenFrom_;
}

bool LoadingRequest::contentInfo(ContentInformation &out) const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    if (!infoGiven_ || error_ != 0) return false;
    out = info_;
    return true;
}

int LoadingRequest::errorCode() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return error_;
}

void ResourceLoader::setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate) {
    delegate_ = std::move(delegate);
}

std::shared_ptr<LoadingRequest> ResourceLoader::request(const std::string &url, int64_t offset,
                                                        int64_t length, bool wantsContentInfo) {
    auto req = std::make_shared<LoadingRequest>(url, offset, length, wantsContentInfo);
    // Done before the request is queued or returned, since wait() relies on both sharing one
    // mutex.
    req->signal_ = signal_;
    // Needs the loader to be owned by a shared_ptr. The queued call does not keep it alive.
    std::weak_ptr<ResourceLoader> weak = weak_from_this();
    mainQueue()->async([weak, req] {
        auto self = weak.lock();
        if (!self || req->isCancelled()) return;
        // A missing delegate counts as a refusal and fails the request.
        auto delegate = self->delegate_.lock();
        if (!delegate || !delegate->shouldWaitForLoadingOfRequestedResource(*self, req))
            req->finishLoadingWithError(-1);
    });
    return req;
}

// The delegate hears only of requests that were still open, and a second cancel does nothing.
void ResourceLoader::cancel(const std::shared_ptr<LoadingRequest> &request) {
    if (!request || request->isCancelled()) return;
    const bool wasOpen = !request->isFinished();
    request->cancel();
    if (!wasOpen) return;
    std::weak_ptr<ResourceLoader> weak = weak_from_this();
    mainQueue()->async([weak, request] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock())
            delegate->didCancelLoadingRequest(*self, request);
    });
}

bool ResourceLoader::wait(const std::shared_ptr<LoadingRequest> &request,
                          const std::atomic<bool> *interrupt) {
    // This is the request's mutex too, so its fields are read directly; calling isCancelled() or
    // available() here would lock it twice.
    std::unique_lock<std::mutex> lock(signal_->mutex);
    signal_->cv.wait(lock, [&] {
        return signal_->aborted || (interrupt && interrupt->load()) || request->cancelled_ ||
               request->finished_ || request->bytes_.size() > request->takenFrom_;
    });
    // Abort wins even over buffered bytes, an interrupt does not. True also comes back for a
    // finished, failed or cancelled request, so the caller has to check which it was.
    if (signal_->aborted) return false;
    // Bytes already there are still handed over.
    return !(interrupt && interrupt->load()) || request->bytes_.size() > request->takenFrom_;
}

// Call it after setting the interrupt flag. That flag changes outside the mutex, and taking the
// lock once makes sure a waiter that just saw it unset is already asleep and gets the
// notification.
void ResourceLoader::wake() {
    { std::lock_guard<std::mutex> lock(signal_->mutex); }
    signal_->cv.notify_all();
}

// Lasting: nothing here clears the flag, so each later wait() returns false at once.
void ResourceLoader::abort() {
    {
        std::lock_guard<std::mutex> lock(signal_->mutex);
        signal_->aborted = true;
    }
    signal_->cv.notify_all();
}

bool ResourceLoader::aborted() const {
    std::lock_guard<std::mutex> lock(signal_->mutex);
    return signal_->aborted;
}

}  // namespace platform::media
