// The app's HTTP client: one libcurl multi handle driven by one worker thread,
// JSON in and out, completions handed to the main queue. Reachability is a
// process-wide status, set by the route monitor (startMonitoring) or by whoever
// calls setStatus. It describes, never refuses: with "not reachable" (no
// default route, as on a recorder's LAN without a gateway) a request still
// goes, and one that reaches no peer fails as the phone's "offline" (-1009).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/route_watcher.h"

namespace platform {

// Failure codes of the phone's URL loading, which the app compares against.
enum HttpErrorCode : int {
    kHttpErrorNone = 0,
    kHttpErrorCancelled = -999,
    kHttpErrorBadURL = -1000,
    kHttpErrorTimedOut = -1001,
    kHttpErrorUnsupportedURL = -1002,
    kHttpErrorCannotFindHost = -1003,
    kHttpErrorCannotConnectToHost = -1004,
    kHttpErrorNetworkConnectionLost = -1005,
    kHttpErrorNotConnectedToInternet = -1009,
    kHttpErrorBadServerResponse = -1011,
    kHttpErrorCannotDecodeContentData = -1016,
    kHttpErrorCannotParseResponse = -1017,
    kHttpErrorDataLengthExceedsMaximum = -1103,
    kHttpErrorSecureConnectionFailed = -1200,
    kHttpErrorServerCertificateUntrusted = -1202,
};

// Reachability of the internet: -1 not yet known, 0 not reachable,
// 1 over mobile data, 2 over Wi-Fi. Process-wide, read without waiting.
enum ReachabilityStatus : int {
    kReachabilityUnknown = -1,
    kReachabilityNotReachable = 0,
    kReachabilityViaWWAN = 1,
    kReachabilityViaWiFi = 2,
};

class Reachability {
public:
    static int status();
    // Values outside -1..2 are ignored. A changed status is handed to every
    // observer, on the calling thread.
    static void setStatus(int status);
    static uint64_t addObserver(std::function<void(int status)> observer);
    static void removeObserver(uint64_t id);
    // The BSSID of the Wi-Fi network in use, when the system tells it.
    static std::optional<std::string> currentBSSID();
    static void setBSSID(std::optional<std::string> bssid);
    // What the default route goes over. setStatus alone makes it follow the
    // status (2 Wi-Fi, 1 Mobile, 0 none, else Other); the monitor tells it
    // exactly.
    static NetworkLink link();
    // One reading of the system: the link and BSSID are set first, then the
    // status. Observers hear of it when the status changed, and also when
    // on Wi-Fi the access point is a known one other than at their last
    // report (a move between access points of one network); an access
    // point that is briefly not known is not a change.
    static void setReading(int status, NetworkLink link, std::optional<std::string> bssid);
    // Who tells the access point a Wi-Fi link is joined to; platform/wifi
    // installs NetworkManager's and the kernel's. Read by the monitor's
    // thread; set before startMonitoring. None: no BSSID.
    static void setAccessPointReader(RouteWatcher::AccessPointReader reader);
    // Watches the system's routes (a netlink route socket on Linux, see
    // route_watcher.h) and hands each reading to setReading on the main
    // queue: 2 for a default route over a wireless link, -1 over any other
    // link (wired or not, told by link()), 0 with none. Idempotent; a
    // system without netlink leaves the status as it is, with a log line.
    static void startMonitoring();
    // The monitor reads again now (the access point may have changed);
    // nothing before startMonitoring. Any thread.
    static void refreshMonitoring();
};

// One file part of a multipart upload.
struct HttpFilePart {
    std::string data;
    std::string name;      // form field name
    std::string fileName;  // file name sent in the part's disposition
    std::string mimeType;  // empty: libcurl's default
};

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, DELETE, HEAD
    std::string url;
    // GET/HEAD/DELETE: query fields appended to the address (objects only);
    // POST/PUT: the JSON body (null: no body).
    nlohmann::json params;
    std::map<std::string, std::string> headers;
    // Basic authentication when `user` is not empty.
    std::string user;
    std::string password;
    // A multipart/form-data POST when either is not empty; `params` is then
    // ignored.
    std::vector<std::pair<std::string, std::string>> formFields;
    std::vector<HttpFilePart> files;
    // POST/PUT: these bytes as the body, as they stand and without a
    // Content-Type, in place of `params`.
    std::optional<std::string> rawBody;
    // The reply as it came: any status, any content type, the body never
    // parsed, every header line kept in `HttpResponse::headers`. Only a
    // transport failure sets `errorCode`.
    bool raw = false;
    // This request's time-out when shorter than the session's (0: the
    // session's): what is left of a caller's deadline over several requests.
    double timeoutSeconds = 0.0;
};

struct HttpResponse {
    int errorCode = kHttpErrorNone;  // HttpErrorCode; 0 on success
    std::string errorMessage;
    long statusCode = 0;  // HTTP status, 0 when no reply came
    std::string contentType;
    std::string body;
    nlohmann::json json;  // the parsed body (null when empty or failed)
    // Raw requests: the final reply's header lines, names as sent, in order.
    std::vector<std::pair<std::string, std::string>> headers;
    bool ok() const { return errorCode == kHttpErrorNone; }
    // The first header of that name, matched in any letter case; null when
    // the reply has none.
    const std::string *header(const std::string &name) const;
};

using HttpCompletion = std::function<void(const HttpResponse &)>;

// Where a streamed reply goes (HttpSession::stream). Both are called on the
// session's worker thread, one transfer at a time, in order.
struct HttpStreamSink {
    // Once, before the first piece of the body, or at the end when the
    // reply had none: the final reply's status and header lines (names as
    // sent, in order). False stops the transfer.
    std::function<bool(long status,
                       const std::vector<std::pair<std::string, std::string>> &headers)>
        response;
    // Each piece of the body as it arrives. False stops the transfer.
    std::function<bool(const char *data, std::size_t size)> chunk;
};
// Runs a completion somewhere; the session's default is the main queue.
using HttpDeliver = std::function<void(std::function<void()>)>;

struct HttpSessionConfig {
    double timeoutSeconds = 15.0;
    // How long connecting (TCP and TLS) may take, within the time-out;
    // 0: only the time-out bounds it.
    double connectTimeoutSeconds = 0.0;
    // CA certificates (PEM) the server must chain to; empty: the system's.
    std::string caBundle;
    // A reply body larger than this fails the request.
    std::size_t maxBodyBytes = 32u * 1024u * 1024u;
    std::vector<std::string> acceptedContentTypes = {"application/json", "text/plain",
                                                     "text/javascript", "text/json", "text/html"};
    // Bodies are parsed as JSON; deeper nesting than this is not JSON.
    int maxJsonDepth = 256;
    long maxRedirects = 5;
    HttpDeliver deliver;  // empty: the main queue
};

// Parses `text` as JSON, refusing nesting deeper than `maxDepth`. False when
// it is not JSON.
bool parseJsonCapped(const std::string &text, int maxDepth, nlohmann::json &out);

class HttpSession {
public:
    explicit HttpSession(HttpSessionConfig config = {});
    // Stops what is still running without calling its completions
    // (completions already handed to the main queue still run).
    ~HttpSession();
    HttpSession(const HttpSession &) = delete;
    HttpSession &operator=(const HttpSession &) = delete;

    const HttpSessionConfig &config() const { return config_; }

    // Each answers through `completion` exactly once, delivered by the
    // configured deliverer, never inline. Returns the task's identifier.
    std::uint64_t send(HttpRequest request, HttpCompletion completion);
    std::uint64_t GET(const std::string &url, const nlohmann::json &params,
                      const std::map<std::string, std::string> &headers, HttpCompletion completion);
    std::uint64_t POST(const std::string &url, const nlohmann::json &params,
                       const std::map<std::string, std::string> &headers,
                       HttpCompletion completion);
    std::uint64_t PUT(const std::string &url, const nlohmann::json &params,
                      const std::map<std::string, std::string> &headers, HttpCompletion completion);
    // The reply's body handed to `sink` piece by piece, never kept: for
    // files larger than a reply is allowed to be in memory. Any status goes
    // to the sink; the completion (with the status and header lines, no
    // body) reports only a transport failure, a body over `maxBodyBytes`,
    // or kHttpErrorCancelled when the sink stopped the transfer. The
    // time-out is how long the peer may stay silent, not the whole
    // transfer's length.
    std::uint64_t stream(HttpRequest request, HttpStreamSink sink, HttpCompletion completion);
    std::uint64_t POSTMultipart(const std::string &url,
                                const std::vector<std::pair<std::string, std::string>> &fields,
                                const std::vector<HttpFilePart> &files, HttpCompletion completion);

    // Fails every task still running with kHttpErrorCancelled.
    void cancelAll();
    // Fails that one task with kHttpErrorCancelled; a task that has ended
    // is left alone.
    void cancel(std::uint64_t taskId);
    // "METHOD url" of each task still running, oldest first.
    std::vector<std::string> taskDescriptions() const;

    // Query text of a JSON object ("a=1&b=x%20y"); other values give "".
    static std::string queryString(const nlohmann::json &params);

private:
    std::uint64_t start(HttpRequest request, HttpStreamSink sink, bool streaming,
                        HttpCompletion completion);
    struct Impl;
    HttpSessionConfig config_;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
