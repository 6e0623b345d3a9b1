#pragma once
// Reads of an address whose scheme the player cannot load by itself, turned
// into loading requests for a delegate: a byte range of the resource, which
// the delegate answers with data (as much as it has, any number of times),
// the content information of the first request, and finally a finish or an
// error. Requests reach the delegate on the main queue and are answered
// there; the reading side (the item's demuxer thread) waits for the bytes.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::media {

class ResourceLoader;

// What the delegate tells of the resource in answer to the first request.
struct ContentInformation {
    std::string contentType;
    int64_t contentLength = 0;
    bool byteRangeAccessSupported = false;
};

// One range wanted by the reader. Main queue only, except where said.
class LoadingRequest {
public:
    LoadingRequest(std::string url, int64_t offset, int64_t length, bool wantsContentInfo);
    const std::string &url() const { return url_; }
    int64_t requestedOffset() const { return requestedOffset_; }
    int64_t requestedLength() const { return requestedLength_; }
    // Where the next answered byte goes: the requested offset plus what was
    // answered so far.
    int64_t currentOffset() const;
    bool wantsContentInformation() const { return wantsContentInfo_; }
    // Fills the content information the request asks for (nothing when it
    // asks none).
    void setContentInformation(const ContentInformation &info);
    // Hands bytes at currentOffset(); those past the requested range are
    // dropped.
    void respondWithData(const char *data, size_t size);
    void finishLoading();
    void finishLoadingWithError(int code);
    bool isFinished() const;
    bool isCancelled() const;

    // The reader's side (any thread).
    void cancel();
    // Moves up to `max` answered bytes into `out`; the number moved.
    size_t take(char *out, size_t max);
    // Answered bytes not yet taken.
    size_t available() const;
    // The delegate's content information, once the request finished or got data.
    bool contentInfo(ContentInformation &out) const;
    int errorCode() const;

private:
    friend class ResourceLoader;
    struct Signal {
        std::mutex mutex;
        std::condition_variable cv;
        bool aborted = false;
    };
    std::string url_;
    int64_t requestedOffset_;
    int64_t requestedLength_;
    bool wantsContentInfo_;
    ContentInformation info_;
    std::shared_ptr<Signal> signal_;  // the loader's: one lock for its requests
    std::vector<char> bytes_;         // answered, not yet taken
    size_t takenFrom_ = 0;            // start of what is left in bytes_
    int64_t answered_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
    bool infoGiven_ = false;
    int error_ = 0;
};

class ResourceLoaderDelegate {
public:
    virtual ~ResourceLoaderDelegate() = default;
    // True to answer the request now or later; false fails it.
    virtual bool shouldWaitForLoadingOfRequestedResource(
        ResourceLoader &loader, const std::shared_ptr<LoadingRequest> &request) = 0;
    // The reader gave the request up; it must not be answered any more.
    virtual void didCancelLoadingRequest(ResourceLoader &loader,
                                         const std::shared_ptr<LoadingRequest> &request) = 0;
};

// The bridge between one item's reader and the delegate. The delegate is
// held weakly; a loader without one fails every request.
class ResourceLoader : public std::enable_shared_from_this<ResourceLoader> {
public:
    void setDelegate(std::weak_ptr<ResourceLoaderDelegate> delegate);

    // Reader side (the demuxer thread): a request handed to the delegate on
    // the main queue; wait() blocks until it has bytes, finished, failed or
    // was cancelled, or abort() was called.
    std::shared_ptr<LoadingRequest> request(const std::string &url, int64_t offset, int64_t length,
                                            bool wantsContentInfo);
    void cancel(const std::shared_ptr<LoadingRequest> &request);
    // False when the loader was aborted, or `interrupt` was set (and wake()
    // called) while waiting.
    bool wait(const std::shared_ptr<LoadingRequest> &request,
              const std::atomic<bool> *interrupt = nullptr);
    // Has every wait look at its interrupt flag again.
    void wake();
    // Ends every wait (the item is going away).
    void abort();
    bool aborted() const;

private:
    std::shared_ptr<LoadingRequest::Signal> signal_ = std::make_shared<LoadingRequest::Signal>();
    std::weak_ptr<ResourceLoaderDelegate> delegate_;  // main queue only
};

}  // namespace platform::media
