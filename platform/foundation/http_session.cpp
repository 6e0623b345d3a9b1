/*
 * Runs HTTP requests on one libcurl multi handle per session and keeps the process-wide network
 * status. A request is queued under the session's mutex and the worker thread is woken; the worker
 * prepares the easy handle, drives the transfer, judges the reply and hands the completion to the
 * main queue or the configured deliverer. A cancel fails a waiting task at once and leaves a
 * running one to the worker. The status side tells its observers of changes, and a failed transfer
 * reads it to be reported as offline. JSON replies go to a fast reader first, then to the general
 * parser.
 */
#include "platform/foundation/http_session.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include <curl/curl.h>

#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/main_queue_deliver.h"
#include "platform/foundation/route_watcher.h"

namespace platform {

namespace {

std::atomic<int> g_reachability{kReachabilityUnknown};

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// curl_global_init() has to run before other libcurl use; the function-local static runs it once
// even when several sessions are built at the same time.
void curlGlobalOnce() { static CurlGlobal once; }

std::string lower(std::string s) {
    // The lambda takes unsigned char because tolower() is undefined for negative values other than
    // EOF, which bytes above 0x7F become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trim(const std::string &s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Percent-encodes byte by byte: a space (0x20) becomes %20, since 0x20 >> 4 is 2 and 0x20 & 15 is
// 0, and a slash (0x2F) becomes %2F. A multi-byte UTF-8 character gives one group per byte.
std::string escape(const std::string &text) {
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// In a query true becomes 1, null an empty value (the key stays) and 1.5 stays 1.5. An array or
// object is not spread over several keys but written as its JSON text, which queryString() then
// escapes.
std::string scalarText(const nlohmann::json &v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    return v.dump();
}

// Codes without a case of their own, such as a failure while receiving, count as a lost
// connection. A body stopped at the cap ends in a libcurl write error, so finish() looks at
// overCap before it asks here.
int mapCurlError(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return kHttpErrorTimedOut;
        case CURLE_UNSUPPORTED_PROTOCOL: return kHttpErrorUnsupportedURL;
        case CURLE_URL_MALFORMAT: return kHttpErrorBadURL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return kHttpErrorCannotFindHost;
        case CURLE_COULDNT_CONNECT: return kHttpErrorCannotConnectToHost;
        case CURLE_PEER_FAILED_VERIFICATION: return kHttpErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE: return kHttpErrorSecureConnectionFailed;
        case CURLE_FILESIZE_EXCEEDED: return kHttpErrorDataLengthExceedsMaximum;
        case CURLE_TOO_MANY_REDIRECTS: return kHttpErrorBadServerResponse;
        default: return kHttpErrorNetworkConnectionLost;
    }
}

// A request that never reached its peer while the network reads as not
// reachable: the phone's "offline" describes it.
bool unreachedWhileOffline(CURLcode code) {
    if (Reachability::status() != kReachabilityNotReachable) return false;
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
           code == CURLE_OPERATION_TIMEDOUT;
}

}  // namespace

// Compares names without regard to case and gives the first match when a name repeats; null means
// no such header. The pointer leads into `headers`, so it lasts only while the response and its
// list stay unchanged.
const std::string *HttpResponse::header(const std::string &name) const {
    const std::string wanted = lower(name);
    for (const auto &[n, v] : headers)
        if (lower(n) == wanted) return &v;
    return nullptr;
}

int Reachability::status() { return g_reachability.load(); }

namespace {
std::mutex g_reachabilityObserversMutex;
std::map<uint64_t, std::function<void(int)>> g_reachabilityObservers;
uint64_t g_nextReachabilityObserver = 1;
std::optional<std::string> g_bssid;
}  // namespace

namespace {
NetworkLink g_link = NetworkLink::None;
// The BSSID at the observers' last report; a roam is told against it.
std::optional<std::string> g_toldBssid;
RouteWatcher::AccessPointReader g_accessPointReader;

NetworkLink linkOfStatus(int status) {
    if (status == kReachabilityViaWiFi) return NetworkLink::WiFi;
    if (status == kReachabilityNotReachable) return NetworkLink::None;
    if (status == kReachabilityViaWWAN) return NetworkLink::Mobile;
    return NetworkLink::Other;
}

// Copies the callbacks under the lock and calls them without it, so an observer may itself add or
// remove observers; std::mutex cannot be taken twice by one thread. An observer removed after the
// copy may still get this one call.
void tellObservers(int status) {
    std::vector<std::function<void(int)>> observers;
    {
        std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
        for (auto &[id, o] : g_reachabilityObservers) observers.push_back(o);
    }
    for (auto &o : observers) o(status);
}
}  // namespace

// Takes a bare status, without a BSSID. Values outside the known range are dropped before anything
// changes. The link is stored even when the status is the same, but observers hear only of a
// change.
void Reachability::setStatus(int status) {
    if (status < kReachabilityUnknown || status > kReachabilityViaWiFi) return;
    {
        std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
        g_link = linkOfStatus(status);
    }
    // exchange() swaps and compares in one step, so of two threads that set the same new status
    // only the one that changed it goes on to tell.
    if (g_reachability.exchange(status) == status) return;
    {
        std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
        // The present BSSID counts as reported with this change, so the next reading with the same
        // one is not taken for a roam.
        g_toldBssid = g_bssid;
    }
    tellObservers(status);
}

// Tells observers when the status changes, or when it stays Wi-Fi while the access point differs
// from the last one reported. A reading without a BSSID is stored but is no roam: after a report
// of A, a reading with none and then A again stay silent, and B after that is reported.
void Reachability::setReading(int status, NetworkLink link, std::optional<std::string> bssid) {
    if (status < kReachabilityUnknown || status > kReachabilityViaWiFi) return;
    bool roamed = false;
    {
        std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
        g_link = link;
        g_bssid = bssid;
        // Worked out before the exchange below, because a roam needs the old status to be Wi-Fi
        // too. A move from mobile to Wi-Fi thus counts as a change of status only.
        roamed = status == kReachabilityViaWiFi && g_reachability.load() == status && bssid &&
                 bssid != g_toldBssid;
    }
    const bool changed = g_reachability.exchange(status) != status;
    if (!changed && !roamed) return;
    {
        std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
        g_toldBssid = g_bssid;
    }
    tellObservers(status);
}

NetworkLink Reachability::link() {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    return g_link;
}

void Reachability::setAccessPointReader(RouteWatcher::AccessPointReader reader) {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    g_accessPointReader = std::move(reader);
}

uint64_t Reachability::addObserver(std::function<void(int)> observer) {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    const uint64_t id = g_nextReachabilityObserver++;
    g_reachabilityObservers[id] = std::move(observer);
    return id;
}

void Reachability::removeObserver(uint64_t id) {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    g_reachabilityObservers.erase(id);
}

std::optional<std::string> Reachability::currentBSSID() {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    return g_bssid;
}

// Changes what currentBSSID() answers without telling observers; g_toldBssid stays, so the next
// Wi-Fi reading is still compared with the last reported access point.
void Reachability::setBSSID(std::optional<std::string> bssid) {
    std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
    g_bssid = std::move(bssid);
}

namespace {
std::mutex g_monitorMutex;
// Lives as long as the process: the status is read until the end.
RouteWatcher *g_monitor = nullptr;
}  // namespace

void Reachability::startMonitoring() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The watcher's thread asks the reader installed now, for as long
        // as the process runs.
        RouteWatcher::AccessPointReader reader = [](const std::string &linkName) {
            RouteWatcher::AccessPointReader installed;
            {
                std::lock_guard<std::mutex> lock(g_reachabilityObserversMutex);
                installed = g_accessPointReader;
            }
            // Called on a copy, outside the lock, so a slow reader does not hold up link() or the
            // observer list. With no reader installed the BSSID is unknown.
            return installed ? installed(linkName) : std::nullopt;
        };
        auto *watcher = new RouteWatcher(
            [](const RouteReading &r) {
                // Observers hear of a change on the main queue, as on the
                // phone; the BSSID is settled before the status that may
                // read it.
                mainQueue()->async([r] { setReading(r.status, r.link, r.bssid); });
            },
            "/sys/class/net", std::move(reader));
        if (!watcher->start()) {
            APP_LOG_ERROR("Reachability: no route socket (errno %d); the status stays as set",
                          errno);
            delete watcher;
            return;
        }
        std::lock_guard<std::mutex> lock(g_monitorMutex);
        // Reached only after a successful start, so refreshMonitoring() finds either a started
        // watcher or null, and does nothing on null.
        g_monitor = watcher;
    });
}

void Reachability::refreshMonitoring() {
    std::lock_guard<std::mutex> lock(g_monitorMutex);
    if (g_monitor) g_monitor->refresh();
}

namespace {

// The DOM parser with a cap on nesting: what a parser callback would do, one
// call per event through std::function, without the calls. An event (a
// value, a key, a container's start) inside more than `maxDepth` open
// containers stops the parse.
class CappedDomSax {
public:
    using json = nlohmann::json;
    // The false keeps the DOM parser from throwing on a syntax error; parse_error() then answers
    // false and the parse ends.
    CappedDomSax(json &out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

    bool null() { return within() && dom_.null(); }
    bool boolean(bool v) { return within() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return within() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return within() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t &s) {
        return within() && dom_.number_float(v, s);
    }
    bool string(json::string_t &v) { return within() && dom_.string(v); }
    bool binary(json::binary_t &v) { return within() && dom_.binary(v); }
    // The check comes before the count, as the container itself lies at the outer depth and its
    // contents one deeper. With a cap of 1, [[]] passes, while [[1]] stops at the 1, which is
    // inside two containers.
    bool start_object(std::size_t n) {
        if (!within()) return false;
        ++depth_;
        return dom_.start_object(n);
    }
    bool key(json::string_t &v) { return within() && dom_.key(v); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!within()) return false;
        ++depth_;
        return dom_.start_array(n);
    }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string &token, const Exception &e) {
        return dom_.parse_error(at, token, e);
    }

private:
    bool within() const { return depth_ <= maxDepth_; }
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int maxDepth_;
    int depth_ = 0;
};

}  // namespace

namespace {

// The plain shape most replies have, read without the general parser's
// bookkeeping for each character (its error positions, its token copy): objects,
// arrays, strings of printable ASCII without escapes, integers of up to 18
// digits, true, false, null. Anything else (an escape, other bytes, a
// fraction or exponent, a longer number, nesting past the cap or 64 deep, a
// fault) makes it give up, and the general parser reads the text from the
// start. What it reads it builds as that parser does: an integer without a
// sign is unsigned, a key met again takes the later value.
class PlainJson {
public:
    using json = nlohmann::json;
    PlainJson(const std::string &text, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Only whitespace may follow the value, so the text 1 2 stops short of the end and fails. On
    // false `out` may be half built, and the caller must discard it.
    bool parse(json &out) {
        space();
        if (!value(out, 0)) return false;
        space();
        return p_ == end_;
    }

private:
    // value() calls itself once per level, so this bounds the stack it uses even when the caller's
    // cap is larger.
    static constexpr int kMaxNesting = 64;
    // The characters a plain string holds: printable ASCII but the quote,
    // which ends it, and the backslash, which starts an escape.
    static constexpr auto kPlainChar = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c <= 0x7e; ++c) plain[c] = c != '"' && c != '\\';
        return plain;
    }();

    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }
    bool take(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool literal(const char *word, std::size_t size) {
        if (static_cast<std::size_t>(end_ - p_) < size || std::memcmp(p_, word, size) != 0)
            return false;
        p_ += size;
        return true;
    }
    // The text of a string, in place in the reply.
    bool string(std::string_view &out) {
        ++p_;  // the opening quote
        const char *start = p_;
        while (p_ < end_ && kPlainChar[static_cast<unsigned char>(*p_)]) ++p_;
        if (p_ == end_ || *p_ != '"') return false;
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }
    // The member `key` of `object`, made null when it is new: the key is
    // copied once, into the member, and a key met again keeps its place.
    static json &member(json::object_t &object, std::string_view key) {
        // lower_bound() gives either the key itself or the place where it belongs, which then
        // serves as the hint, so a new key costs one search and not two.
        auto at = object.lower_bound(key);
        if (at != object.end() && at->first == key) return at->second;
        return object
            .emplace_hint(at, std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple())
            ->second;
    }
    bool number(json &out) {
        const bool negative = take('-');
        if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
        std::uint64_t v = 0;
        int digits = 0;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
                // Eighteen digits reach at most 999999999999999999, below 2^63 (about 9.2 *
                // 10^18), so `v` cannot overflow and its negative fits a signed 64-bit integer. A
                // nineteenth digit sends the text to the general parser.
                if (++digits > 18) return false;
                v = v * 10 + static_cast<std::uint64_t>(*p_ - '0');
                ++p_;
            }
        }
        if (p_ < end_ && ((*p_ >= '0' && *p_ <= '9') || *p_ == '.' || *p_ == 'e' || *p_ == 'E'))
            return false;
        if (negative) {
            out = static_cast<json::number_integer_t>(-static_cast<std::int64_t>(v));
        } else {
            out = static_cast<json::number_unsigned_t>(v);
        }
        return true;
    }
    // `depth`: the containers open around the value.
    bool value(json &out, int depth) {
        // The outermost value has depth 0, the same count CappedDomSax keeps, so the caller's cap
        // means the same to both readers. A text that ends where a value is due stops here too.
        if (depth > maxDepth_ || depth > kMaxNesting || p_ == end_) return false;
        switch (*p_) {
            case '{': {
                ++p_;
                // Made as the value type says, not from an empty list.
                out = json(json::value_t::object);
                auto &object = *out.get_ptr<json::object_t *>();
                space();
                if (take('}')) return true;
                std::string_view key;
                for (;;) {
                    // A key lies one level deeper than its object, hence depth + 1: an object
                    // right at the cap can only be empty. A trailing comma fails here as well,
                    // since a brace follows it and not a quote.
                    if (p_ == end_ || *p_ != '"' || depth + 1 > maxDepth_ || !string(key))
                        return false;
                    space();
                    if (!take(':')) return false;
                    space();
                    if (!value(member(object, key), depth + 1)) return false;
                    space();
                    if (take('}')) return true;
                    if (!take(',')) return false;
                    space();
                }
            }
            case '[': {
                ++p_;
                out = json(json::value_t::array);
                auto &array = *out.get_ptr<json::array_t *>();
                space();
                if (take(']')) return true;
                for (;;) {
                    if (!value(array.emplace_back(), depth + 1)) return false;
                    space();
                    if (take(']')) return true;
                    if (!take(',')) return false;
                    space();
                }
            }
            case '"': {
                std::string_view text;
                if (!string(text)) return false;
                out = json::string_t(text);
                return true;
            }
            case 't': out = true; return literal("true", 4);
            case 'f': out = false; return literal("false", 5);
            case 'n': out = nullptr; return literal("null", 4);
            default: return number(out);
        }
    }

    const char *p_;
    const char *end_;
    int maxDepth_;
};

}  // namespace

// Sets `out` to the whole document or to null, not to a part of one. When the fast reader gives
// up, that says nothing about whether the text is valid JSON; the general parser then decides.
bool parseJsonCapped(const std::string &text, int maxDepth, nlohmann::json &out) {
    nlohmann::json doc;
    if (PlainJson(text, maxDepth).parse(doc)) {
        out = std::move(doc);
        return true;
    }
    doc = nullptr;
    bool ok = false;
    try {
        CappedDomSax sax(doc, maxDepth);
        ok = nlohmann::json::sax_parse(text, &sax);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        out = nullptr;
        return false;
    }
    out = std::move(doc);
    return true;
}

// Anything but an object gives no query, so null params leave the URL as it is. nlohmann::json
// keeps keys sorted, so an object with b = 2 and a = true gives a=1&b=2.
std::string HttpSession::queryString(const nlohmann::json &params) {
    if (!params.is_object()) return "";
    std::string out;
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!out.empty()) out += '&';
        out += escape(it.key()) + '=' + escape(scalarText(it.value()));
    }
    return out;
}

// The session's working state, shared with the worker thread. `mutex` guards incoming, live,
// cancelIds, cancelRequested and stopping, while `running` and the easy handles belong to the
// worker alone. While the worker runs, other threads may touch the multi handle only through
// curl_multi_wakeup(), which libcurl allows from any thread.
struct HttpSession::Impl {
    // A peer that sends more header lines than this is not kept listening.
    static constexpr std::size_t kMaxRawHeaders = 256;

    // One request from start() to its completion. libcurl holds raw pointers to the Task, its
    // body, its header list and its mime parts, so it lives in a unique_ptr, whose moves leave the
    // address alone. release() has to run before it is destroyed, as there is no destructor to
    // free the handles.
    struct Task {
        std::uint64_t id = 0;
        HttpRequest request;
        HttpCompletion completion;
        CURL *easy = nullptr;
        curl_slist *headers = nullptr;
        curl_mime *mime = nullptr;
        std::string url;
        std::string body;  // request body; must outlive the transfer
        HttpResponse response;
        bool overCap = false;
        std::size_t maxBody = 0;
        // Streamed replies (HttpSession::stream).
        HttpStreamSink sink;
        bool streaming = false;
        bool responseTold = false;
        bool sinkStopped = false;
        std::size_t streamed = 0;
    };

    // A copy: a completion may destroy the session while its worker runs on.
    const HttpSessionConfig config;
    CURLM *multi = nullptr;
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<Task>> incoming;  // waiting for the worker
    std::map<CURL *, std::unique_ptr<Task>> running;
    std::map<std::uint64_t, std::string> live;
    std::set<std::uint64_t> cancelIds;  // running tasks to fail
    bool cancelRequested = false;
    bool stopping = false;
    std::atomic<std::uint64_t> nextId{1};
    std::thread worker;

    explicit Impl(HttpSessionConfig c) : config(std::move(c)) {
        curlGlobalOnce();
        multi = curl_multi_init();
    }

    ~Impl() { curl_multi_cleanup(multi); }

    // The worker keeps its own hold on the session's state, so that a
    // session let go of inside one of its own completions (delivered on
    // the worker) stops the loop without the worker joining itself.
    static void startWorker(const std::shared_ptr<Impl> &impl) {
        impl->worker = std::thread([keep = impl] { keep->run(); });
    }

    // The flag is set before the wake, so the worker finds it on its next turn. Called from
    // another thread, this waits until the worker has left, including a completion that is just
    // then running on it.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        if (worker.get_id() == std::this_thread::get_id()) {
            // A thread cannot join itself. The detached worker goes on with its own hold on this
            // object and leaves at the next turn of its loop.
            worker.detach();
        } else {
            worker.join();
        }
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Must be called without `mutex`: isStopping() takes it, and the completion may run at once
    // and call the session again.
    void deliver(HttpCompletion completion, HttpResponse response) {
        // Once the session is gone, whoever would read the answer may be too.
        if (!completion || isStopping()) return;
        auto run = [completion = std::move(completion), response = std::move(response)] {
            completion(response);
        };
        if (config.deliver) {
            config.deliver(std::move(run));
        } else {
            deliverOnMainQueue(std::move(run));
        }
    }

    // The sink hears the reply's head once; false when it wants no more.
    static bool tellResponse(Task &task) {
        // onStreamBody() asks before each chunk, and finish() asks once more, so that a reply
        // without a body still has its head told.
        if (task.responseTold) return !task.sinkStopped;
        task.responseTold = true;
        long status = 0;
        curl_easy_getinfo(task.easy, CURLINFO_RESPONSE_CODE, &status);
        if (task.sink.response && !task.sink.response(status, task.response.headers))
            task.sinkStopped = true;
        return !task.sinkStopped;
    }

    static std::size_t onStreamBody(Task &task, const char *data, std::size_t bytes) {
        // Counted before the bytes are passed on, so the sink gets no more than maxBody: at a cap
        // of 100 with 80 streamed, a chunk of 30 is refused whole. Returning 0 for it makes
        // libcurl end the transfer.
        if (task.streamed + bytes > task.maxBody) {
            task.overCap = true;
            return 0;
        }
        if (!tellResponse(task)) return 0;
        task.streamed += bytes;
        if (task.sink.chunk && !task.sink.chunk(data, bytes)) {
            task.sinkStopped = true;
            return 0;
        }
        return bytes;
    }

    static std::size_t onBody(char *data, std::size_t size, std::size_t n, void *user) {
        Task *task = static_cast<Task *>(user);
        const std::size_t bytes = size * n;
        if (task->streaming) return onStreamBody(*task, data, bytes);
        if (task->response.body.size() + bytes > task->maxBody) {
            task->overCap = true;
            return 0;  // aborts the transfer
        }
        task->response.body.append(data, bytes);
        return bytes;
    }

    // libcurl calls this once per header line, status line and closing blank line included. The
    // answer is the full size in each case, as another number would abort the transfer.
    static std::size_t onHeader(char *data, std::size_t size, std::size_t n, void *user) {
        Task *task = static_cast<Task *>(user);
        std::string line(data, size * n);
        // A new status line (after a redirect or a 100) starts a new reply.
        if (line.rfind("HTTP/", 0) == 0) {
            task->response.contentType.clear();
            task->response.headers.clear();
        }
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) return size * n;
        const std::string name = trim(line.substr(0, colon));
        // The type is kept for each request, since finish() checks it; the full list is kept only
        // for raw and streamed ones, whose callers judge the reply themselves.
        if (lower(name) == "content-type")
            task->response.contentType = trim(line.substr(colon + 1));
        if ((task->request.raw || task->streaming) &&
            task->response.headers.size() < kMaxRawHeaders)
            task->response.headers.emplace_back(name, trim(line.substr(colon + 1)));
        return size * n;
    }

    // Turns the request into an easy handle, on the worker thread. False with `error` set means
    // refused, which happens only before the handle exists. The post fields, the header list and
    // the mime parts are not copied by libcurl and must hold until release().
    bool prepare(Task &task, int &error) {
        const HttpSessionConfig &cfg = config;
        HttpRequest &req = task.request;
        const std::string scheme = lower(req.url.substr(0, req.url.find("://")));
        if (req.url.find("://") == std::string::npos) {
            error = kHttpErrorBadURL;
            return false;
        }
        if (scheme != "http" && scheme != "https") {
            error = kHttpErrorUnsupportedURL;
            return false;
        }
        const std::string method = req.method;
        const bool multipart = !req.formFields.empty() || !req.files.empty();
        const bool bodyMethod = method == "POST" || method == "PUT";
        if (!bodyMethod && method != "GET" && method != "HEAD" && method != "DELETE") {
            error = kHttpErrorBadURL;
            return false;
        }
        task.url = req.url;
        if (!bodyMethod && !multipart) {
            const std::string query = queryString(req.params);
            // A URL that already has a query is added to: one ending in ?page=1 with size = 20 in
            // the params ends in ?page=1&size=20.
            if (!query.empty())
                task.url += (task.url.find('?') == std::string::npos ? "?" : "&") + query;
        }
        CURL *e = curl_easy_init();
        task.easy = e;
        curl_easy_setopt(e, CURLOPT_URL, task.url.c_str());
        // The two lists cover the first URL and the redirects, so a reply cannot lead the transfer
        // on to a file or ftp URL.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, cfg.maxRedirects);
        // Credentials and the Authorization header stay with the first host.
        curl_easy_setopt(e, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!cfg.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, cfg.caBundle.c_str());
        if (task.streaming) {
            // A long file may take long; a silent peer may not.
            const long seconds = std::max(1L, static_cast<long>(cfg.timeoutSeconds + 0.5));
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, seconds);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds);
        } else {
            long timeoutMs = static_cast<long>(cfg.timeoutSeconds * 1000.0);
            // A request can only shorten the session's limit: with 60 seconds there, 5 gives 5000
            // ms and 90 leaves it at 60000. If the session sets none (0), the request's own limit
            // holds. The floor of 1 ms is needed because libcurl reads 0 as no limit.
            if (req.timeoutSeconds > 0.0) {
                const long own = std::max(1L, static_cast<long>(req.timeoutSeconds * 1000.0));
                if (timeoutMs <= 0 || own < timeoutMs) timeoutMs = own;
            }
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
            if (cfg.connectTimeoutSeconds > 0)
                curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                                 static_cast<long>(cfg.connectTimeoutSeconds * 1000.0));
        }
        // Ends the transfer early when the server announces too large a body; the count in
        // onBody() covers a reply that gives no length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cfg.maxBodyBytes));
        // libcurl may otherwise use signals for its timeouts, which does not go with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &task);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &task);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &task);
        // Always from the server, never from a cache.
        task.headers = curl_slist_append(task.headers, "Cache-Control: no-cache");
        if (!req.raw) task.headers = curl_slist_append(task.headers, "Accept: application/json");
        if (!req.user.empty()) {
            curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(e, CURLOPT_USERNAME, req.user.c_str());
            curl_easy_setopt(e, CURLOPT_PASSWORD, req.password.c_str());
        }
        // For a POST or PUT, form fields or files win over rawBody, and rawBody over params; what
        // is passed over is not sent.
        if (multipart) {
            task.mime = curl_mime_init(e);
            for (const auto &[name, value] : req.formFields) {
                curl_mimepart *part = curl_mime_addpart(task.mime);
                curl_mime_name(part, name.c_str());
                curl_mime_data(part, value.data(), value.size());
            }
            for (const HttpFilePart &file : req.files) {
                curl_mimepart *part = curl_mime_addpart(task.mime);
                curl_mime_name(part, file.name.c_str());
                curl_mime_filename(part, file.fileName.c_str());
                if (!file.mimeType.empty()) curl_mime_type(part, file.mimeType.c_str());
                curl_mime_data(part, file.data.data(), file.data.size());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, task.mime);
        } else if (bodyMethod && req.rawBody) {
            // CURLOPT_POSTFIELDS keeps the pointer and copies nothing, so the bytes must sit in
            // the Task. The explicit size keeps a body with zero bytes whole, where libcurl would
            // otherwise measure it with strlen().
            task.body = *req.rawBody;
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, task.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(task.body.size()));
            // libcurl would otherwise name a form type the body is not.
            task.headers = curl_slist_append(task.headers, "Content-Type:");
            if (method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        } else if (bodyMethod) {
            if (!req.params.is_null()) {
                task.body = req.params.dump();
                task.headers = curl_slist_append(task.headers, "Content-Type: application/json");
            }
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, task.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(task.body.size()));
            if (method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        } else if (method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else if (method == "DELETE") {
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
        }
        for (const auto &[name, value] : req.headers) {
            if (name.find_first_of(":\r\n") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos) {
                continue;  // a header that would split the request is dropped
            }
            task.headers = curl_slist_append(task.headers, (name + ": " + value).c_str());
        }
        // Set once the list is complete; libcurl keeps only the pointer, and release() frees the
        // list after the handle.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, task.headers);
        return true;
    }

    // Judges a transfer libcurl has ended, in a fixed order: the sink's refusal, offline, a
    // libcurl error, then, for plain requests, the status, the content type and the JSON. The
    // first fault found gives the error. A raw or streamed reply that arrived whole gets no error
    // here, whatever its status.
    void finish(std::unique_ptr<Task> task, CURLcode code) {
        HttpResponse &r = task->response;
        if (task->easy) curl_easy_getinfo(task->easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
        const HttpSessionConfig &cfg = config;
        if (task->streaming && code == CURLE_OK) tellResponse(*task);
        // Comes first because the code does not tell it: a refused chunk shows up as a libcurl
        // write error, and a head refused in the call just above leaves CURLE_OK.
        if (task->sinkStopped) {
            r.errorCode = kHttpErrorCancelled;
            r.errorMessage = "stopped by the receiver";
        } else if (code != CURLE_OK && !task->overCap && unreachedWhileOffline(code)) {
            // Reachability describes a failure, it never stops a request: a
            // LAN without a gateway reads as offline, and its devices answer.
            r.errorCode = kHttpErrorNotConnectedToInternet;
            r.errorMessage = "The Internet connection appears to be offline.";
        } else if (code != CURLE_OK) {
            r.errorCode = task->overCap ? kHttpErrorDataLengthExceedsMaximum : mapCurlError(code);
            r.errorMessage = curl_easy_strerror(code);
        } else if (task->request.raw || task->streaming) {
            // Judged by the caller.
        } else if (r.statusCode < 200 || r.statusCode > 299) {
            r.errorCode = kHttpErrorBadServerResponse;
            r.errorMessage = "Request failed: " + std::to_string(r.statusCode);
        } else if (!r.body.empty()) {
            // An empty body skips this and succeeds with null json, as a 204 does. Parameters are
            // cut off and case is dropped, so Application/JSON; charset=utf-8 is looked up as
            // application/json, and the accepted types must be spelled in lower case to match.
            const std::string type = lower(trim(r.contentType.substr(0, r.contentType.find(';'))));
            if (std::find(cfg.acceptedContentTypes.begin(), cfg.acceptedContentTypes.end(), type) ==
                cfg.acceptedContentTypes.end()) {
                r.errorCode = kHttpErrorCannotDecodeContentData;
                r.errorMessage = "Request failed: unacceptable content-type: " + r.contentType;
            } else if (!parseJsonCapped(r.body, cfg.maxJsonDepth, r.json)) {
                r.errorCode = kHttpErrorCannotParseResponse;
                r.errorMessage = "The reply is not JSON";
            }
        }
        if (!r.ok()) r.json = nullptr;
        release(*task);
        HttpCompletion completion = std::move(task->completion);
        deliver(std::move(completion), std::move(r));
    }

    // Frees the task's libcurl objects and forgets its id. The order matters: the easy handle
    // leaves the multi handle, is cleaned up, and only then go the mime parts and header list it
    // pointed to. It takes `mutex`, so callers must not hold it. A task without an easy handle
    // does not touch the multi handle and may be released on any thread.
    void release(Task &task) {
        if (task.easy) {
            curl_multi_remove_handle(multi, task.easy);
            curl_easy_cleanup(task.easy);
            task.easy = nullptr;
        }
        if (task.mime) curl_mime_free(task.mime);
        task.mime = nullptr;
        if (task.headers) curl_slist_free_all(task.headers);
        task.headers = nullptr;
        std::lock_guard<std::mutex> lock(mutex);
        live.erase(task.id);
    }

    // Ends a task without judging its reply. cancel() and cancelAll() call it on their caller's
    // thread for tasks still waiting, which have no easy handle; the worker calls it for the
    // others.
    void fail(std::unique_ptr<Task> task, int code, const std::string &message) {
        release(*task);
        task->response.errorCode = code;
        task->response.errorMessage = message;
        deliver(std::move(task->completion), std::move(task->response));
    }

    // The worker's loop. Each turn takes the flags and new tasks in one locked step, fails what
    // was cancelled, starts the new tasks, moves the transfers on and finishes those that are
    // done. Completions are called without the lock held, so they may use the session.
    void run() {
        for (;;) {
            std::deque<std::unique_ptr<Task>> fresh;
            bool cancel = false;
            bool stop = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Taken in the same step as the cancel flag. cancelAll() empties `incoming` under
                // this lock, so a task found here together with the flag was sent after that call
                // and is left to run.
                fresh.swap(incoming);
                cancel = cancelRequested;
                cancelRequested = false;
                stop = stopping;
            }
            if (stop) {
                // The session is going away, and with it, often, whoever
                // would read the answers: stop the transfers, call no one.
                for (auto &t : fresh) release(*t);
                for (auto &[easy, t] : running) release(*t);
                running.clear();
                return;
            }
            if (cancel) {
                std::map<CURL *, std::unique_ptr<Task>> all;
                all.swap(running);
                for (auto &[easy, t] : all) fail(std::move(t), kHttpErrorCancelled, "cancelled");
            }
            for (auto &t : fresh) {
                int error = kHttpErrorNone;
                if (!prepare(*t, error)) {
                    fail(std::move(t), error, "the request was refused");
                    continue;
                }
                CURL *easy = t->easy;
                curl_multi_add_handle(multi, easy);
                running[easy] = std::move(t);
            }
            // After the fresh tasks joined `running`, so that a task
            // cancelled while it was being prepared is found.
            std::set<std::uint64_t> cancelOne;
            {
                std::lock_guard<std::mutex> lock(mutex);
                cancelOne.swap(cancelIds);
            }
            for (auto it = running.begin(); !cancelOne.empty() && it != running.end();) {
                // erase() both tests the id and ticks it off, and the loop ends when none are
                // left. An id whose task finished in the meantime matches nothing and goes with
                // the set.
                if (cancelOne.erase(it->second->id) == 0) {
                    ++it;
                    continue;
                }
                std::unique_ptr<Task> t = std::move(it->second);
                it = running.erase(it);
                fail(std::move(t), kHttpErrorCancelled, "cancelled");
            }
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg *msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = running.find(msg->easy_handle);
                if (it == running.end()) continue;
                std::unique_ptr<Task> task = std::move(it->second);
                running.erase(it);
                // The result is read out of `msg` before finish() removes the handle, after which
                // libcurl no longer keeps what `msg` points to.
                finish(std::move(task), msg->data.result);
            }
            // Idle, the worker sleeps until a request, a cancel or the
            // stop wakes it (each does), or a minute has passed.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? 60000 : 1000, nullptr);
        }
    }
};

HttpSession::HttpSession(HttpSessionConfig config)
    : config_(std::move(config)), impl_(std::make_shared<Impl>(config_)) {
    // Started here and not in Impl's constructor, because the worker needs a shared_ptr to the
    // Impl, which exists only after construction.
    Impl::startWorker(impl_);
}

HttpSession::~HttpSession() { impl_->stop(); }

std::uint64_t HttpSession::send(HttpRequest request, HttpCompletion completion) {
    return start(std::move(request), HttpStreamSink{}, false, std::move(completion));
}

std::uint64_t HttpSession::stream(HttpRequest request, HttpStreamSink sink,
                                  HttpCompletion completion) {
    return start(std::move(request), std::move(sink), true, std::move(completion));
}

std::uint64_t HttpSession::start(HttpRequest request, HttpStreamSink sink, bool streaming,
                                 HttpCompletion completion) {
    auto task = std::make_unique<Impl::Task>();
    task->sink = std::move(sink);
    task->streaming = streaming;
    task->id = impl_->nextId.fetch_add(1);
    task->maxBody = config_.maxBodyBytes;
    task->request = std::move(request);
    task->completion = std::move(completion);
    const std::uint64_t id = task->id;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Entered in both places under one lock, so a cancel() with this id finds the task. The
        // text has the URL as given, without the query that prepare() adds.
        impl_->live[id] = task->request.method + " " + task->request.url;
        impl_->incoming.push_back(std::move(task));
    }
    // A wake sent while the worker is not polling is kept for its next poll, so the new task does
    // not wait out the timeout.
    curl_multi_wakeup(impl_->multi);
    return id;
}

namespace {

HttpRequest makeRequest(const char *method, const std::string &url, const nlohmann::json &params,
                        const std::map<std::string, std::string> &headers) {
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.params = params;
    r.headers = headers;
    return r;
}

}  // namespace

std::uint64_t HttpSession::GET(const std::string &url, const nlohmann::json &params,
                               const std::map<std::string, std::string> &headers,
                               HttpCompletion completion) {
    return send(makeRequest("GET", url, params, headers), std::move(completion));
}

std::uint64_t HttpSession::POST(const std::string &url, const nlohmann::json &params,
                                const std::map<std::string, std::string> &headers,
                                HttpCompletion completion) {
    return send(makeRequest("POST", url, params, headers), std::move(completion));
}

std::uint64_t HttpSession::PUT(const std::string &url, const nlohmann::json &params,
                               const std::map<std::string, std::string> &headers,
                               HttpCompletion completion) {
    return send(makeRequest("PUT", url, params, headers), std::move(completion));
}

std::uint64_t HttpSession::POSTMultipart(
    const std::string &url, const std::vector<std::pair<std::string, std::string>> &fields,
    const std::vector<HttpFilePart> &files, HttpCompletion completion) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.formFields = fields;
    r.files = files;
    return send(std::move(r), std::move(completion));
}

void HttpSession::cancelAll() {
    std::deque<std::unique_ptr<Impl::Task>> waiting;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        waiting.swap(impl_->incoming);
        impl_->cancelRequested = true;
    }
    // Tasks the worker has not picked up yet have no transfer to stop.
    for (auto &t : waiting) impl_->fail(std::move(t), kHttpErrorCancelled, "cancelled");
    curl_multi_wakeup(impl_->multi);
}

// An id that is unknown or already released is ignored. A waiting task is taken out and failed on
// the caller's thread, after the lock is dropped, because release() takes it again.
void HttpSession::cancel(std::uint64_t taskId) {
    std::unique_ptr<Impl::Task> waiting;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->live.count(taskId) == 0) return;
        auto &in = impl_->incoming;
        auto it =
            std::find_if(in.begin(), in.end(), [&](const auto &t) { return t->id == taskId; });
        if (it != in.end()) {
            waiting = std::move(*it);
            in.erase(it);
        } else {
            // Also covers a task the worker has taken from `incoming` but not yet started, as
            // run() reads cancelIds after the fresh tasks have joined `running`.
            impl_->cancelIds.insert(taskId);
        }
    }
    if (waiting) impl_->fail(std::move(waiting), kHttpErrorCancelled, "cancelled");
    curl_multi_wakeup(impl_->multi);
}

// Gives method and URL of each open task in the order of their ids. A task leaves the list before
// its completion is delivered, so a completion does not find itself here.
std::vector<std::string> HttpSession::taskDescriptions() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<std::string> out;
    for (const auto &[id, text] : impl_->live) out.push_back(text);
    return out;
}

}  // namespace platform
