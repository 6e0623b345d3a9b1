#include "platform/foundation/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/foundation/dates.h"

namespace platform {

namespace {

std::mutex g_mutex;
LogLevel g_level = LogLevel::Verbose;
bool g_colors = false;
std::map<LogLevel, int> g_colorOf;
std::function<void(LogLevel, const std::string &)> g_sink;
// Calls of a sink still running on other threads, for the sink in place
// (g_sinkCalls) and for those replaced (g_oldSinkCalls). setSink returns once
// no replaced sink runs any more, so that what a sink holds (a test's object
// on its stack) may go as soon as the sink is replaced.
std::condition_variable g_sinkIdle;
uint64_t g_sinkGeneration = 0;
int g_sinkCalls = 0;
int g_oldSinkCalls = 0;

// Counts one call of the sink of `generation` as ended, also when it throws.
struct SinkCall {
    uint64_t generation;
    ~SinkCall() {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (generation == g_sinkGeneration) {
            --g_sinkCalls;
        } else if (--g_oldSinkCalls == 0) {
            g_sinkIdle.notify_all();
        }
    }
};

// Lines written behind (setWrittenBehind): the caller only queues its
// line; a thread of the logger's own writes what is queued, in order, and
// sleeps while nothing is. `write` is held by whoever takes the queue until
// its lines are out, so that lines reach the stream in the order they were
// queued whichever thread writes them; it is taken before `queue`, never
// after. Never destroyed: the writer may still wait on it as the process
// ends.
constexpr std::chrono::milliseconds kGather{5};
constexpr size_t kBatchBytes = 64 * 1024;

struct Behind {
    std::mutex write;
    std::mutex queue;
    std::condition_variable filled;
    std::string lines;
    bool on = false;
    bool writerStarted = false;
    bool writerAwake = false;
};

Behind &behind() {
    static Behind *b = new Behind;
    return *b;
}

// What is queued, and `more` after it, written to standard error at once.
// Called with behind().write held.
void writeOutLocked(const std::string &more) {
    Behind &b = behind();
    std::string out;
    {
        std::lock_guard<std::mutex> lock(b.queue);
        out.swap(b.lines);
    }
    out += more;
    if (out.empty()) return;
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

void writeBehind() {
    Behind &b = behind();
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(b.queue);
            b.writerAwake = false;
            b.filled.wait(lock, [&b] { return !b.lines.empty(); });
            b.writerAwake = true;
            // The lines of a burst go out in one write: a short wait for
            // more before taking them.
            b.filled.wait_for(lock, kGather, [&b] { return b.lines.size() >= kBatchBytes; });
        }
        std::lock_guard<std::mutex> write(b.write);
        writeOutLocked(std::string());
    }
}

// At exit the queue goes out, and later lines are written at once.
void flushAtExit() { Logger::setWrittenBehind(false); }

// Queues one line for the writer; false when lines are written at once
// (not asked for, or no thread to write them).
bool queueLine(const std::string &out) {
    Behind &b = behind();
    std::lock_guard<std::mutex> lock(b.queue);
    if (!b.on) return false;
    if (!b.writerStarted) {
        try {
            std::thread(writeBehind).detach();
        } catch (const std::system_error &) {
            b.on = false;
            return false;
        }
        b.writerStarted = true;
        b.writerAwake = true;
        std::atexit(flushAtExit);
    }
    const bool wasShort = b.lines.size() < kBatchBytes;
    b.lines += out;
    // One wake-up per batch: a writer already awake takes this line with
    // the ones before it, and is woken early only by a full batch.
    if (!b.writerAwake) {
        b.writerAwake = true;
        b.filled.notify_one();
    } else if (wasShort && b.lines.size() >= kBatchBytes) {
        b.filled.notify_one();
    }
    return true;
}

}  // namespace

std::string Logger::formatLine(const std::string &function, int line, const std::string &message) {
    // "%s [Line %d]\n\t%@", put together directly: every log line passes
    // here, some of them once per device request.
    const std::string number = std::to_string(line);
    std::string out;
    out.reserve(function.size() + number.size() + message.size() + 9);
    out += function;
    out += " [Line ";
    out += number;
    out += "]\n\t";
    out += message;
    return out;
}

void Logger::log(LogLevel level, const std::string &function, int line,
                 const std::string &message) {
    const std::string text = formatLine(function, line, message);
    std::function<void(LogLevel, const std::string &)> sink;
    uint64_t generation = 0;
    int color = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (static_cast<int>(level) > static_cast<int>(g_level)) return;
        sink = g_sink;
        generation = g_sinkGeneration;
        if (sink) ++g_sinkCalls;
        if (g_colors && g_colorOf.count(level)) color = g_colorOf[level];
    }
    std::string out;
    out.reserve(text.size() + 12);
    if (color) {
        char escape[16];
        std::snprintf(escape, sizeof escape, "\033[%dm", color);
        out += escape;
    }
    out += text;
    if (color) out += "\033[0m";
    out += '\n';
    // Errors and warnings go out at once, with what was queued before
    // them: a line that may be the last before a crash is never left
    // waiting.
    const bool urgent = static_cast<int>(level) <= static_cast<int>(LogLevel::Warning);
    if (urgent || !queueLine(out)) {
        std::lock_guard<std::mutex> write(behind().write);
        writeOutLocked(out);
    }
    if (sink) {
        SinkCall call{generation};
        sink(level, text);
    }
}

void Logger::setWrittenBehind(bool on) {
    Behind &b = behind();
    {
        std::lock_guard<std::mutex> lock(b.queue);
        b.on = on;
    }
    // Lines queued before turning it off go out now, ahead of the next.
    if (!on) flush();
}

void Logger::flush() {
    std::lock_guard<std::mutex> write(behind().write);
    writeOutLocked(std::string());
}

void Logger::setLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_level = level;
}

void Logger::setColorsEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_colors = enabled;
}

void Logger::setForegroundColor(LogLevel level, int ansiColor) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (ansiColor >= 30 && ansiColor <= 37) {
        g_colorOf[level] = ansiColor;
    } else {
        g_colorOf.erase(level);
    }
}

void Logger::setSink(std::function<void(LogLevel, const std::string &)> sink) {
    std::function<void(LogLevel, const std::string &)> replaced;
    std::unique_lock<std::mutex> lock(g_mutex);
    replaced = std::move(g_sink);
    g_sink = std::move(sink);
    ++g_sinkGeneration;
    g_oldSinkCalls += g_sinkCalls;
    g_sinkCalls = 0;
    g_sinkIdle.wait(lock, [] { return g_oldSinkCalls == 0; });
    lock.unlock();
}

std::string LogFiles::newFileName(double date) {
    return DateFormatter("yyyy-MM-dd HH:mm:ss").string(date) + ".txt";
}

std::optional<double> LogFiles::creationDate(const std::string &folder, const std::string &name) {
    const std::string path = folder + "/" + name;
    struct statx sx {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx) != 0) return std::nullopt;
    if (sx.stx_mask & STATX_BTIME) return sx.stx_btime.tv_sec + sx.stx_btime.tv_nsec / 1e9;
    return sx.stx_ctime.tv_sec + sx.stx_ctime.tv_nsec / 1e9;
}

float LogFiles::fileSizeMB(const std::string &folder, const std::string &name) {
    struct stat st {};
    if (::stat((folder + "/" + name).c_str(), &st) != 0) return -1.0f;
    return static_cast<float>(static_cast<double>(st.st_size) / 1048576.0);
}

bool LogFiles::redirectStandardStreams(const std::string &path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Lines logged before the switch land in the file they were logged to.
    Logger::flush();
    std::fflush(stdout);
    std::fflush(stderr);
    const bool ok = ::dup2(fd, STDOUT_FILENO) >= 0 && ::dup2(fd, STDERR_FILENO) >= 0;
    ::close(fd);
    return ok;
}

bool LogFiles::standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

LogFiles::CheckResult LogFiles::check(const std::string &folder, double now,
                                      const std::function<bool(const std::string &)> &redirect) {
    namespace fs = std::filesystem;
    CheckResult result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return result;
    result.folderReady = true;

    struct Entry {
        std::string name;
        double created;
    };
    std::vector<Entry> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = fs::relative(it->path(), folder, ec).string();
        files.push_back({name, creationDate(folder, name).value_or(0)});
    }
    std::stable_sort(files.begin(), files.end(), [](const Entry &a, const Entry &b) {
        return a.created != b.created ? a.created < b.created : a.name < b.name;
    });

    if (files.empty() || fileSizeMB(folder, files.back().name) > kMaxFileMB) {
        result.file = newFileName(now);
    } else {
        result.file = files.back().name;
    }
    if (redirect) result.redirected = redirect(folder + "/" + result.file);

    if (static_cast<int>(files.size()) > kMaxFiles) {
        result.deleted = files.front().name;
        result.deleteFailed = !fs::remove(folder + "/" + result.deleted, ec);
    }
    return result;
}

}  // namespace platform
