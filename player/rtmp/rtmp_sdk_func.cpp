// RTMP pull sessions over librtmp: session table, connect with retries on
// "stream not found", receive threads with bounded reconnects, a report
// queue with its own thread, and the layer's log writer.
#include "player/rtmp/rtmp_sdk_func.h"

#include <fcntl.h>
#include <librtmp/log.h>
#include <librtmp/rtmp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <new>
#include <string>

#include "player/rtmp/readflv.h"
#include "player/rtmp/rtmp_log.h"
#include "wire/url.h"

namespace {

constexpr int kLinkTimeoutSec = 10;
std::atomic<int> g_linkTimeoutSec{kLinkTimeoutSec};
constexpr uint32_t kBufferMs = 3600000;
constexpr int kMaxNotFoundRetries = 6;
constexpr int kNotFoundWaitMs = 2400;
constexpr int kMaxReadFailures = 2;
constexpr useconds_t kReportPollUs = 40 * 1000;
// The longest the report thread sleeps on an empty queue when nothing wakes
// it. A report and the stop are both signalled under the queue's lock, so the
// bound only backs up a wake-up that never comes.
constexpr int kReportIdleWaitMs = 60 * 1000;
constexpr size_t kLogBytes = 1024;
constexpr size_t kUrlBytes = 256;

}  // namespace

typedef struct {
    uint32_t sessionNo;
    uint32_t code;
} TQRTMP_REPORT_MSG_S;

struct TQRTMP_SESSION_S {
    uint32_t sessionNo;
    RTMP rtmp;
    char url[kUrlBytes];   // first 255 characters, for the log's sake
    std::string *fullUrl;  // the whole URL: every (re)connect uses it
    char *linkUrl;         // writable copy librtmp parses and points into
    int rtmpReady;         // rtmp was set up and must be closed
    std::atomic<int> running;
    pthread_t recvThread;
    int hasRecvThread;
    std::atomic<uint32_t> state;  // written by the receive thread, read by a stop
    TQRTMP_READFLV_S reader;
    TQRtmp_DataCallBack dataCallBack;
    TQRtmp_ReportCallBack reportCallBack;
    uint64_t serial;     // tells a reused session number from its predecessor
    int streamNotFound;  // set by the log bridge on the connecting thread
    // The session's own descriptor of its connection's socket, or -1. librtmp
    // closes its descriptor by itself (end of stream, a failed write) and the
    // number may then go to any other socket of the process; this one is
    // opened and closed only under socketLock, so a stop that shuts it can
    // only ever reach this session's connection.
    int ownSocket = -1;
    std::atomic<int> stopping{0};  // set by a stop before it takes socketLock
    // The strings of the link librtmp would allocate and free by itself: it
    // frees them whenever it closes the connection, even inside its connect
    // handler, which then goes on to send the play path. The session keeps
    // them for as long as the connection record lives.
    std::string playpath;
    std::string tcUrl;
    std::string app;
    // Held while ownSocket is opened or closed, and by a stop that shuts it
    // so that a read waiting on a silent server ends at once.
    std::mutex socketLock;
};

namespace {

// A queued report: the public message plus the serial of its session.
struct QueuedReport {
    TQRTMP_REPORT_MSG_S msg;
    uint64_t serial;
};

struct Layer {
    uint32_t maxSessions = 0;
    TQRTMP_SESSION_S *sessions[TQRTMP_MAX_SESSIONS] = {};
    std::atomic<TQRtmp_ReportCallBack> reportCallBack{nullptr};
    std::atomic<TQRtmp_DataCallBack> dataCallBack{nullptr};
    std::atomic<TQRtmp_LogCallBack> logCallBack{nullptr};
    std::atomic<int64_t> initCount{0};
    pthread_mutex_t tableLock = PTHREAD_MUTEX_INITIALIZER;
    uint32_t nextSlot = 0;
    uint64_t nextSerial = 1;
    // report queue
    std::atomic<int> reportRunning{0};
    pthread_mutex_t *reportLock = nullptr;
    // Signalled under reportLock when a report is queued or the queue shuts
    // down, so that an idle report thread sleeps instead of polling.
    pthread_cond_t *reportPosted = nullptr;
    std::deque<QueuedReport> *queue = nullptr;
    void (*reportHandler)(const QueuedReport &) = nullptr;
    pthread_t reportThread{};
};

Layer g_layer;

// The connecting thread's "stream not found" flag, set from the log bridge:
// librtmp reports that status only through its log.
thread_local int *t_notFoundFlag = nullptr;

// scheme://host[:port]/app of a URL: stream names, keys and tokens stay out
// of every log line, and so do librtmp's options after the first space.
std::string SafeUrl(const char *url) {
    if (url == nullptr) {
        return "(null)";
    }
    const std::string s(url);
    return ns_RirIRE::UrlForLog(s.substr(0, s.find(' ')), ns_RirIRE::UrlLogPath::kFirstSegment);
}

long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

void SleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

}  // namespace

// ---------------------------------------------------------------- log

void TQRtmp_SetLogCallBack(TQRtmp_LogCallBack logCallBack) {
    g_layer.logCallBack.store(logCallBack);
}

void TQRtmp_Log(int level, const char *file, int line, const char *format, ...) {
    const TQRtmp_LogCallBack cb = g_layer.logCallBack.load();
    if (cb == nullptr) {
        return;
    }
    char msg[kLogBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(msg, sizeof(msg), format, args);
    va_end(args);
    char text[kLogBytes];
    // The framed line is cut at the same 1024 bytes as the message.
    const int n =
        std::snprintf(text, sizeof(text), "[%d-%ld] ", static_cast<int>(getpid()), ThreadId());
    const size_t head = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof(text) - 1);
    const size_t room = sizeof(text) - 1 - head;
    const size_t take = strnlen(msg, room);
    std::memcpy(text + head, msg, take);
    text[head + take] = '\0';
    cb(level, file, line, "%s", text);
}

void TQRtmp_LogBridge(int librtmpLevel, const char *format, va_list args) {
    char raw[kLogBytes];
    std::vsnprintf(raw, sizeof(raw), format, args);
    if (t_notFoundFlag != nullptr && std::strstr(raw, "NetStream.Play.StreamNotFound") != nullptr) {
        *t_notFoundFlag = 1;
    }
    // Whatever librtmp prints of a URL loses its stream name and query.
    std::string text(raw);
    for (size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        size_t begin = at;
        while (begin > 0 && std::isalnum(static_cast<unsigned char>(text[begin - 1]))) --begin;
        size_t end = text.find_first_of(" \t\r\n,;)'\"", at);
        if (end == std::string::npos) end = text.size();
        const std::string safe = SafeUrl(text.substr(begin, end - begin).c_str());
        text.replace(begin, end - begin, safe);
        at = begin + safe.size() - 3;
    }
    const char *msg = text.c_str();
    switch (librtmpLevel) {
        case RTMP_LOGCRIT:
            TQRtmp_Log(TQRTMP_LOG_FATAL, "librtmp", 0, "[RTMP FATAL] %s", msg);
            break;
        case RTMP_LOGERROR:
            TQRtmp_Log(TQRTMP_LOG_ERROR, "librtmp", 0, "[RTMP ERROR] %s", msg);
            break;
        case RTMP_LOGWARNING:
            TQRtmp_Log(TQRTMP_LOG_WARN, "librtmp", 0, "[RTMP WARN] %s", msg);
            break;
        case RTMP_LOGINFO: TQRtmp_Log(TQRTMP_LOG_INFO, "librtmp", 0, "[RTMP INFO] %s", msg); break;
        default: TQRtmp_Log(TQRTMP_LOG_INFO, "librtmp", 0, "[RTMP DEBUG] %s", msg); break;
    }
}

// librtmp's own debug lines carry the whole URL (play path and key), so it
// is held at warning level; the stream-not-found status is an error line.
void TQRtmp_SetRtmpLog() {
    RTMP_LogSetCallback(TQRtmp_LogBridge);
    RTMP_LogSetLevel(RTMP_LOGWARNING);
}

// ---------------------------------------------------------------- threads and locks

int TQCreateThread(void *(*entry)(void *), void *arg, uint32_t flags, int priority, int /*unused*/,
                   pthread_t *outHandle) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return -1;
    }
    int ok = 1;
    if ((flags & 0x40) != 0) {
        ok &= pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0;
    } else if ((flags & 0x10000) != 0) {
        ok &= pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE) == 0;
    }
    if ((flags & 0x20000) != 0) {
        ok &= pthread_attr_setschedpolicy(&attr, SCHED_FIFO) == 0;
    } else if ((flags & 0x40000) != 0) {
        ok &= pthread_attr_setschedpolicy(&attr, SCHED_RR) == 0;
    } else if ((flags & 0x80000) != 0) {
        ok &= pthread_attr_setschedpolicy(&attr, SCHED_OTHER) == 0;
    }
    int policy = SCHED_OTHER;
    if (ok && pthread_attr_getschedpolicy(&attr, &policy) == 0) {
        const int lo = sched_get_priority_min(policy);
        const int hi = sched_get_priority_max(policy);
        sched_param param{};
        param.sched_priority = priority < lo ? lo : (priority > hi ? hi : priority);
        ok &= pthread_attr_setschedparam(&attr, &param) == 0;
    } else {
        ok = 0;
    }
    pthread_t th{};
    if (ok) {
        ok = pthread_create(&th, &attr, entry, arg) == 0;
    }
    pthread_attr_destroy(&attr);
    if (!ok) {
        return -1;
    }
    if (outHandle != nullptr) {
        *outHandle = th;
    }
    return 0;
}

void TQJoinThread(pthread_t handle) {
    if (handle != pthread_t{}) {
        pthread_join(handle, nullptr);
    }
}

int TQMutexInit(pthread_mutex_t *m) {
    return m == nullptr ? -1 : (pthread_mutex_init(m, nullptr), 0);
}
void TQMutexDestroy(pthread_mutex_t *m) {
    if (m != nullptr) pthread_mutex_destroy(m);
}
int TQMutexLock(pthread_mutex_t *m) { return m == nullptr ? -1 : (pthread_mutex_lock(m), 0); }
void TQMutexUnlock(pthread_mutex_t *m) {
    if (m != nullptr) pthread_mutex_unlock(m);
}

// ---------------------------------------------------------------- sockets

int TQRtmp_InitSockets() {
    // A write to a connection the server has dropped (librtmp closes streams
    // with a last message) must fail with EPIPE, not end the process.
    struct sigaction old {};
    if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
        signal(SIGPIPE, SIG_IGN);
    }
    return 0;
}

void TQRtmp_CleanupSockets() {}

// ---------------------------------------------------------------- report queue

namespace {

// Called with reportLock held and the queue empty.
void WaitForReport() {
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += kReportIdleWaitMs / 1000;
    until.tv_nsec += static_cast<long>(kReportIdleWaitMs % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    pthread_cond_timedwait(g_layer.reportPosted, g_layer.reportLock, &until);
}

void *__ReportThreadEntry(void *) {
    while (g_layer.reportRunning.load() == 1) {
        QueuedReport report{};
        bool have = false;
        TQMutexLock(g_layer.reportLock);
        if (g_layer.queue->empty() && g_layer.reportRunning.load() == 1) {
            WaitForReport();
        }
        if (!g_layer.queue->empty()) {
            report = g_layer.queue->front();
            g_layer.queue->pop_front();
            have = true;
        }
        TQMutexUnlock(g_layer.reportLock);
        // The handler runs without the queue lock: a report callback that
        // stops another session must not wait on a receive thread that is
        // posting a report of its own.
        if (have) {
            g_layer.reportHandler(report);
            usleep(kReportPollUs);
        }
    }
    return nullptr;
}

void FreeReportQueue(bool initialised) {
    if (initialised) {
        pthread_cond_destroy(g_layer.reportPosted);
        TQMutexDestroy(g_layer.reportLock);
    }
    delete g_layer.reportLock;
    delete g_layer.reportPosted;
    delete g_layer.queue;
    g_layer.reportLock = nullptr;
    g_layer.reportPosted = nullptr;
    g_layer.queue = nullptr;
}

int TQReportInit(void (*handler)(const QueuedReport &)) {
    if (handler == nullptr) {
        return -1;
    }
    g_layer.reportHandler = handler;
    g_layer.reportLock = new (std::nothrow) pthread_mutex_t;
    g_layer.reportPosted = new (std::nothrow) pthread_cond_t;
    g_layer.queue = new (std::nothrow) std::deque<QueuedReport>;
    if (g_layer.reportLock == nullptr || g_layer.reportPosted == nullptr ||
        g_layer.queue == nullptr) {
        FreeReportQueue(false);
        return -1;
    }
    TQMutexInit(g_layer.reportLock);
    // Measured on the monotonic clock: a wall-clock step never stretches a wait.
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(g_layer.reportPosted, &attr);
    pthread_condattr_destroy(&attr);
    g_layer.reportRunning.store(1);
    if (TQCreateThread(__ReportThreadEntry, nullptr, 0, 0, 0, &g_layer.reportThread) != 0) {
        g_layer.reportRunning.store(0);
        FreeReportQueue(true);
        return -1;
    }
    return 0;
}

int TQReportSendMsg(const QueuedReport &report) {
    if (g_layer.reportRunning.load() != 1) {
        return 0;
    }
    TQMutexLock(g_layer.reportLock);
    int ret = 0;
    try {
        g_layer.queue->push_back(report);
        pthread_cond_signal(g_layer.reportPosted);
    } catch (const std::bad_alloc &) {
        ret = -1;
    }
    TQMutexUnlock(g_layer.reportLock);
    return ret;
}

void TQReportUninit() {
    if (g_layer.reportRunning.exchange(0) != 1) {
        return;
    }
    // Under the lock, so the thread either sees the stop before it waits or
    // is waiting when the signal comes.
    TQMutexLock(g_layer.reportLock);
    pthread_cond_broadcast(g_layer.reportPosted);
    TQMutexUnlock(g_layer.reportLock);
    TQJoinThread(g_layer.reportThread);
    g_layer.reportThread = pthread_t{};
    TQMutexLock(g_layer.reportLock);
    delete g_layer.queue;
    g_layer.queue = nullptr;
    TQMutexUnlock(g_layer.reportLock);
    FreeReportQueue(true);
}

// The session's own callback is read under the table lock, so a stop that
// frees the record at the same time cannot be raced; a report whose session
// was stopped, or whose number now belongs to a newer session, is dropped.
void TQRtmp_ReportDispatch(const QueuedReport &report) {
    const TQRTMP_REPORT_MSG_S &msg = report.msg;
    if (msg.sessionNo >= g_layer.maxSessions) {
        return;
    }
    TQRtmp_ReportCallBack cb = nullptr;
    bool stale = false;
    TQMutexLock(&g_layer.tableLock);
    TQRTMP_SESSION_S *s = g_layer.sessions[msg.sessionNo];
    if (s != nullptr) {
        if (s->serial != report.serial) {
            stale = true;
        } else {
            cb = s->reportCallBack;
        }
    } else {
        // The session was stopped after it posted the report: its number is
        // nobody's now and may be handed to a new session at any moment.
        stale = true;
    }
    TQMutexUnlock(&g_layer.tableLock);
    if (stale) {
        return;
    }
    if (cb == nullptr) {
        cb = g_layer.reportCallBack.load();
    }
    if (cb == nullptr) {
        return;
    }
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Session[S%03u] Report msg(%u)", msg.sessionNo, msg.code);
    cb(msg.sessionNo, msg.code);
}

void PostReport(const TQRTMP_SESSION_S *s, uint32_t code) {
    QueuedReport report{};
    report.msg.sessionNo = s->sessionNo;
    report.msg.code = code;
    report.serial = s->serial;
    TQReportSendMsg(report);
}

// ---------------------------------------------------------------- connections

// Called with socketLock held.
void CloseOwnSocket(TQRTMP_SESSION_S *s) {
    if (s->ownSocket >= 0) {
        close(s->ownSocket);
        s->ownSocket = -1;
    }
}

// Called with socketLock held, or once the receive thread has ended.
void TQRtmp_RtmpClose(TQRTMP_SESSION_S *s) {
    if (s->rtmpReady != 0) {
        RTMP_Close(&s->rtmp);
        s->rtmpReady = 0;
    }
    CloseOwnSocket(s);
    std::free(s->linkUrl);
    s->linkUrl = nullptr;
}

// Once librtmp has closed its descriptor the session lets its own go too,
// so that the server sees the connection end then, not at the stop.
void ReleaseClosedConnection(TQRTMP_SESSION_S *s) {
    if (s->rtmp.m_sb.sb_socket == -1) {
        std::lock_guard<std::mutex> lock(s->socketLock);
        CloseOwnSocket(s);
    }
}

// Replaces a string of the link that librtmp allocated by the session's
// copy; `flag` (0 for the play path, which librtmp always frees) is cleared
// so that librtmp frees nothing.
void KeepLinkString(AVal *field, AVal *allocated, std::string *copy, int flag, int *flags) {
    if (allocated->av_val == nullptr || (flag != 0 && (*flags & flag) == 0)) {
        return;
    }
    copy->assign(allocated->av_val, static_cast<size_t>(allocated->av_len));
    const bool same = field->av_val == allocated->av_val;
    std::free(allocated->av_val);
    allocated->av_val = nullptr;
    allocated->av_len = 0;
    if (same) {
        field->av_val = copy->data();
        field->av_len = static_cast<int>(copy->size());
    }
    *flags &= ~flag;
}

// Sets the connection record up from the whole URL; an older connection of
// the session is closed first so its socket and librtmp's buffers go.
int32_t TQRtmp_RtmpInfoInit(TQRTMP_SESSION_S *s, const char *url) {
    {
        std::lock_guard<std::mutex> lock(s->socketLock);
        TQRtmp_RtmpClose(s);
        std::memset(&s->rtmp, 0, sizeof(s->rtmp));
        RTMP_Init(&s->rtmp);
        s->rtmpReady = 1;
    }
    s->rtmp.Link.timeout = g_linkTimeoutSec.load();
    // librtmp parses the URL in place and keeps pointers into it.
    s->linkUrl = strdup(url);
    if (s->linkUrl == nullptr || !RTMP_SetupURL(&s->rtmp, s->linkUrl)) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_RtmpInfoInit fail, RTMP_SetupURL fail");
        return TQRTMP_ERR_PARAM;
    }
    RTMP_LNK &link = s->rtmp.Link;
    try {
        KeepLinkString(&link.playpath, &link.playpath0, &s->playpath, 0, &link.lFlags);
        KeepLinkString(&link.tcUrl, &link.tcUrl, &s->tcUrl, RTMP_LF_FTCU, &link.lFlags);
        KeepLinkString(&link.app, &link.app, &s->app, RTMP_LF_FAPU, &link.lFlags);
    } catch (const std::bad_alloc &) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_RtmpInfoInit fail, no memory for the link");
        return TQRTMP_ERR_NOMEM;
    }
    s->rtmp.Link.lFlags |= RTMP_LF_LIVE;
    RTMP_SetBufferMS(&s->rtmp, kBufferMs);
    return TQRTMP_OK;
}

// The server's (or the SOCKS proxy's) IPv4 address, as librtmp would look it up.
bool ServerAddress(const RTMP_LNK &link, sockaddr_in *addr) {
    const AVal &host = link.socksport != 0 ? link.sockshost : link.hostname;
    const int port = link.socksport != 0 ? link.socksport : link.port;
    if (host.av_val == nullptr || host.av_len <= 0) {
        return false;
    }
    const std::string name(host.av_val, static_cast<size_t>(host.av_len));
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    std::memcpy(addr, found->ai_addr, sizeof(*addr));
    freeaddrinfo(found);
    addr->sin_port = htons(static_cast<uint16_t>(port));
    return true;
}

// RTMP_Connect in its two steps, so that the session takes its own
// descriptor of the socket before the exchange with the server begins: a
// stop during the handshake or the connect exchange can then end a read
// waiting on a silent server, and librtmp closing its descriptor in the
// middle leaves the session's number untouched.
bool ConnectSocket(TQRTMP_SESSION_S *s) {
    sockaddr_in addr{};
    if (!ServerAddress(s->rtmp.Link, &addr)) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_RtmpConnect fail, the server's address is unknown");
        return false;
    }
    if (!RTMP_Connect0(&s->rtmp, reinterpret_cast<sockaddr *>(&addr))) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(s->socketLock);
        s->ownSocket = fcntl(s->rtmp.m_sb.sb_socket, F_DUPFD_CLOEXEC, 0);
        if (s->ownSocket < 0) {
            TQRTMP_LOG(TQRTMP_LOG_ERROR, "TQRtmp_RtmpConnect fail, cannot hold the socket(%d)",
                       errno);
            RTMP_Close(&s->rtmp);
            return false;
        }
        if (s->stopping.load() != 0) {
            // The stop came while the socket was made: it found nothing to shut.
            shutdown(s->ownSocket, SHUT_RD);
        }
    }
    s->rtmp.m_bSendCounter = TRUE;
    return RTMP_Connect1(&s->rtmp, nullptr) != 0;
}

int32_t TQRtmp_RtmpConnect(TQRTMP_SESSION_S *s) {
    if (s == nullptr) {
        return TQRTMP_ERR_CONNECT;
    }
    if (!ConnectSocket(s)) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "TQRtmp_RtmpConnect fail, RTMP_Connect fail, Connect Server Err");
        return TQRTMP_ERR_CONNECT;
    }
    s->streamNotFound = 0;
    t_notFoundFlag = &s->streamNotFound;
    const int ok = RTMP_ConnectStream(&s->rtmp, 0);
    t_notFoundFlag = nullptr;
    if (!ok) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "TQRtmp_RtmpConnect fail, RTMP_ConnectStream fail, Connect stream Err");
        return TQRTMP_ERR_CONNECT;
    }
    return TQRTMP_OK;
}

// ---------------------------------------------------------------- sessions

void *__RecvThreadEntry(void *arg) {
    auto *s = static_cast<TQRTMP_SESSION_S *>(arg);
    s->state = 2;
    int failures = 0;
    bool media = false;  // an audio or video tag came
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Session[S%03u] start recv data", s->sessionNo);
    while (s->running.load() == 1) {
        uint8_t *data = nullptr;
        uint32_t len = 0;
        const int32_t r = TQRtmp_MakeOutData(&s->reader, &s->rtmp, &data, &len);
        if (r == TQRTMP_READ_OK) {
            failures = 0;
            media = media || (len > 3 && (data[3] == 8 || data[3] == 9));
            TQRtmp_DataCallBack cb =
                s->dataCallBack != nullptr ? s->dataCallBack : g_layer.dataCallBack.load();
            if (cb != nullptr) {
                cb(s->sessionNo, data, len);
            }
            continue;
        }
        if (r == TQRTMP_READ_MORE) {
            continue;
        }
        if (s->running.load() != 1) {
            break;
        }
        if (!media) {
            // The server took the play request but never sent the stream (a
            // name nobody publishes, on a server that keeps such players
            // waiting): no reconnect would find it either.
            TQRTMP_LOG(TQRTMP_LOG_ERROR,
                       "Session[S%03u] __RecvThreadEntry error, the stream never came, Stop",
                       s->sessionNo);
            PostReport(s, TQRTMP_REPORT_CONNECT_FAIL);
            break;
        }
        if (failures > kMaxReadFailures) {
            TQRTMP_LOG(TQRTMP_LOG_ERROR,
                       "Session[S%03u] __RecvThreadEntry error, RTMP_Read fail, Stop",
                       s->sessionNo);
            PostReport(s, TQRTMP_REPORT_READ_FAIL);
            break;
        }
        ++failures;
        TQRTMP_LOG(
            TQRTMP_LOG_ERROR,
            "Session[S%03u] __RecvThreadEntry Warming, TQRtmp_MakeOutData fail, WarmCount(%d)",
            s->sessionNo, failures);
        int32_t ret = TQRtmp_RtmpInfoInit(s, s->fullUrl->c_str());
        if (ret != TQRTMP_OK) {
            TQRTMP_LOG(
                TQRTMP_LOG_ERROR,
                "Session[S%03u] __RecvThreadEntry error, TQRtmp_RtmpInfoInit fail, , error(%d)",
                s->sessionNo, ret);
            PostReport(s, TQRTMP_REPORT_SETUP_FAIL);
            break;
        }
        ret = TQRtmp_RtmpConnect(s);
        if (ret != TQRTMP_OK) {
            TQRTMP_LOG(
                TQRTMP_LOG_ERROR,
                "Session[S%03u] __RecvThreadEntry error, TQRtmp_RtmpConnect fail, , error(%d)",
                s->sessionNo, ret);
            PostReport(s, TQRTMP_REPORT_CONNECT_FAIL);
            break;
        }
    }
    TQRTMP_LOG(TQRTMP_LOG_ERROR, "Session[S%03u] stop recv data", s->sessionNo);
    ReleaseClosedConnection(s);
    return nullptr;
}

int32_t TQRtmp_StartRecvThread(TQRTMP_SESSION_S *s) {
    s->running.store(1);
    if (TQCreateThread(__RecvThreadEntry, s, 0, 0, 0, &s->recvThread) != 0) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "Call TQRtmp_StartStream error, TQCreateThread fail");
        s->running.store(0);
        return TQRTMP_ERR_THREAD;
    }
    s->hasRecvThread = 1;
    return TQRTMP_OK;
}

// Only the reading side is shut: that ends a read waiting on a silent server
// at once, as a server that closed would, and no write fails because of the
// stop. The session's own descriptor is shut, never librtmp's: librtmp may
// have closed that one, and its number be another socket's now.
void TQRtmp_StopRecvThread(TQRTMP_SESSION_S *s) {
    s->stopping.store(1);
    s->running.store(0);
    if (s->hasRecvThread != 0) {
        std::lock_guard<std::mutex> lock(s->socketLock);
        if (s->ownSocket >= 0) {
            TQRTMP_LOG(TQRTMP_LOG_INFO, "Session[S%03u] shuts the reading side of socket(%d)",
                       s->sessionNo, s->ownSocket);
            shutdown(s->ownSocket, SHUT_RD);
        }
    }
    if (s->hasRecvThread != 0) {
        TQJoinThread(s->recvThread);
        s->hasRecvThread = 0;
        s->recvThread = pthread_t{};
    }
}

int32_t TQRtmp_AllocSession(uint32_t *sessionNo) {
    TQMutexLock(&g_layer.tableLock);
    for (uint32_t i = 0; i < g_layer.maxSessions; ++i) {
        const uint32_t n = (g_layer.nextSlot + i) % g_layer.maxSessions;
        if (g_layer.sessions[n] != nullptr) {
            continue;
        }
        auto *s = new (std::nothrow) TQRTMP_SESSION_S();
        std::string *url = s != nullptr ? new (std::nothrow) std::string() : nullptr;
        if (s == nullptr || url == nullptr) {
            delete s;
            TQRTMP_LOG(TQRTMP_LOG_ERROR, "malloc (size:%d) failed",
                       static_cast<int>(sizeof(TQRTMP_SESSION_S)));
            TQMutexUnlock(&g_layer.tableLock);
            return TQRTMP_ERR_NOMEM;
        }
        s->fullUrl = url;
        s->sessionNo = n;
        s->serial = g_layer.nextSerial++;
        g_layer.sessions[n] = s;
        *sessionNo = n;
        g_layer.nextSlot = (n + 1) % g_layer.maxSessions;
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Session[S%03u] TQRtmp_AllocSession info, Select For New", n);
        TQMutexUnlock(&g_layer.tableLock);
        return TQRTMP_OK;
    }
    TQMutexUnlock(&g_layer.tableLock);
    TQRTMP_LOG(TQRTMP_LOG_ERROR,
               "TQRtmp_AllocSession fail, Can't Find A Spare Session For New Rtsp");
    return TQRTMP_ERR_NO_SESSION;
}

void TQRtmp_FreeSession(uint32_t n) {
    if (n >= g_layer.maxSessions) {
        return;
    }
    TQMutexLock(&g_layer.tableLock);
    TQRTMP_SESSION_S *s = g_layer.sessions[n];
    TQMutexUnlock(&g_layer.tableLock);
    if (s == nullptr) {
        return;
    }
    switch (s->state.load()) {
        case 1:
        case 2: {
            TQRtmp_StopRecvThread(s);
            std::lock_guard<std::mutex> lock(s->socketLock);
            TQRtmp_RtmpClose(s);
            TQRtmp_FreeReadFlvHandle(&s->reader);
            break;
        }
        case 0: break;
        default:
            TQRTMP_LOG(TQRTMP_LOG_WARN, "Session[S%03u] TQRtmp_FreeSession warm, unknow state(%u)",
                       n, s->state.load());
            break;
    }
    TQMutexLock(&g_layer.tableLock);
    g_layer.sessions[n] = nullptr;
    TQMutexUnlock(&g_layer.tableLock);
    delete s->fullUrl;
    delete s;
}

}  // namespace

// ---------------------------------------------------------------- public

int32_t TQRtmp_Init(uint32_t maxSessions, TQRtmp_ReportCallBack reportCallBack,
                    TQRtmp_DataCallBack dataCallBack, TQRtmp_LogCallBack logCallBack) {
    if (maxSessions == 0) {
        return TQRTMP_ERR_PARAM;
    }
    g_layer.reportCallBack.store(reportCallBack);
    g_layer.dataCallBack.store(dataCallBack);
    TQRtmp_SetLogCallBack(logCallBack);
    if (g_layer.initCount.fetch_add(1) + 1 != 1) {
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Init success");
        return TQRTMP_OK;
    }
    if (maxSessions > TQRTMP_MAX_SESSIONS) {
        TQRTMP_LOG(TQRTMP_LOG_WARN,
                   "Call TQRtmp_Init Warm, MaxSession(%u) out of limit, Change to 128",
                   maxSessions);
        maxSessions = TQRTMP_MAX_SESSIONS;
    } else {
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Init Info, MaxSession(%u)", maxSessions);
    }
    g_layer.maxSessions = maxSessions;
    const int sock = TQRtmp_InitSockets();
    if (sock != 0) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "Call InitSockets error, TQRtmp_InitSockets fail, system error(%d)", errno);
        g_layer.initCount.fetch_sub(1);
        return sock;
    }
    if (TQReportInit(TQRtmp_ReportDispatch) != 0) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "Call InitSockets error, TQReportInit fail");
        TQRtmp_CleanupSockets();
        g_layer.initCount.fetch_sub(1);
        return TQRTMP_ERR_REPORT;
    }
    TQMutexInit(&g_layer.tableLock);
    for (auto &slot : g_layer.sessions) {
        slot = nullptr;
    }
    TQRtmp_SetRtmpLog();
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Init success");
    return TQRTMP_OK;
}

void TQRtmp_Cleanup(void) {
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Cleanup");
    const int64_t now = g_layer.initCount.fetch_sub(1) - 1;
    if (now == 0) {
        for (uint32_t n = 0; n < g_layer.maxSessions; ++n) {
            TQRtmp_FreeSession(n);
        }
        TQReportUninit();
        TQMutexDestroy(&g_layer.tableLock);
        TQRtmp_CleanupSockets();
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Cleanup success");
    } else if (now > 0) {
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_Cleanup info, had been initlized[%lld]",
                   static_cast<long long>(now));
    } else {
        g_layer.initCount.store(0);
    }
}

int32_t TQRtmp_StartStream(const char *url, int32_t, const char *, uint16_t, int32_t, void *,
                           void *, TQRtmp_ReportCallBack reportCallBack,
                           TQRtmp_DataCallBack dataCallBack, int32_t, void *,
                           uint32_t *pulSessionNo, void *) {
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Call TQRtmp_StartStream url(%s)", SafeUrl(url).c_str());
    if (url == nullptr || pulSessionNo == nullptr) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "Call TQRtmp_StartStream error, invalid param, url(%s)",
                   SafeUrl(url).c_str());
        return TQRTMP_ERR_PARAM;
    }
    if (g_layer.initCount.load() <= 0) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR, "Call TQRtmp_StartStream error, not initialised");
        return TQRTMP_ERR_NO_SESSION;
    }
    uint32_t n = 0;
    int32_t ret = TQRtmp_AllocSession(&n);
    if (ret != TQRTMP_OK) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "Call TQRtmp_StartStream error, TQRtmp_AllocSession fail, error(%d)", ret);
        return ret;
    }
    TQRTMP_SESSION_S *s = g_layer.sessions[n];
    s->state = 1;
    s->dataCallBack = dataCallBack;
    s->reportCallBack = reportCallBack;
    ret = TQRtmp_CreateReadFlvHandle(&s->reader);
    if (ret != TQRTMP_READ_OK) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "Call TQRtmp_StartStream error, TQRtmp_CreateReadFlvHandle fail, error(%d)",
                   ret);
        TQRtmp_FreeSession(n);
        return TQRTMP_ERR_NOMEM;
    }
    std::snprintf(s->url, sizeof(s->url), "%s", url);
    try {
        s->fullUrl->assign(url);
    } catch (const std::bad_alloc &) {
        TQRtmp_FreeSession(n);
        return TQRTMP_ERR_NOMEM;
    }
    int attempts = 0;
    int32_t r = TQRTMP_OK;
    for (;;) {
        ret = TQRtmp_RtmpInfoInit(s, url);
        if (ret != TQRTMP_OK) {
            TQRTMP_LOG(TQRTMP_LOG_ERROR,
                       "Call TQRtmp_StartStream error, TQRtmp_RtmpInfoInit fail, error(%d)", ret);
            TQRtmp_FreeSession(n);
            return TQRTMP_ERR_PARAM;
        }
        r = TQRtmp_RtmpConnect(s);
        ++attempts;
        if (r != TQRTMP_OK && s->streamNotFound != 0 && attempts <= kMaxNotFoundRetries) {
            SleepMs(kNotFoundWaitMs / attempts);
            TQRTMP_LOG(TQRTMP_LOG_WARN,
                       "TQRtmp_RtmpConnect Failed, Stream not Found, Try ReConnect, Count[%d].",
                       attempts);
            continue;
        }
        break;
    }
    if (r != TQRTMP_OK) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "Call TQRtmp_StartStream error, TQRtmp_RtmpConnect fail, error(%d)", r);
        TQRtmp_FreeSession(n);
        return TQRTMP_ERR_CONNECT;
    }
    ret = TQRtmp_StartRecvThread(s);
    if (ret != TQRTMP_OK) {
        TQRTMP_LOG(TQRTMP_LOG_ERROR,
                   "Call TQRtmp_StartStream error, TQRtmp_StartRecvThread fail, error(%d)", ret);
        TQRtmp_FreeSession(n);
        return TQRTMP_ERR_THREAD;
    }
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Call Session[S%03u] TQRtmp_StartStream success", n);
    *pulSessionNo = n;
    return TQRTMP_OK;
}

void TQRtmp_SetLinkTimeout(int32_t seconds) {
    g_linkTimeoutSec.store(seconds > 0 ? seconds : kLinkTimeoutSec);
}

void TQRtmp_StopStream(uint32_t sessionNo) {
    TQRTMP_LOG(TQRTMP_LOG_INFO, "Call Session[S%03u] TQRtmp_StopStream", sessionNo);
    if (sessionNo < g_layer.maxSessions && g_layer.initCount.load() > 0) {
        TQRtmp_FreeSession(sessionNo);
        TQRTMP_LOG(TQRTMP_LOG_INFO, "Call Session[S%03u] TQRtmp_StopStream success", sessionNo);
    }
}
