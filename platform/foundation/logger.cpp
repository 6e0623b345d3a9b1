#include "platform/foundation/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/foundation/dates.h"

namespace platform {

namespace {

std::mutex g_mutex;
LogLevel g_level = LogLevel::Verbose;
bool g_colors = false;
// The colour of each level (by its number); 0: none.
constexpr int kLevels = 6;
int g_colorOf[kLevels] = {};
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

}  // namespace

namespace {

std::atomic<void (*)(const char *, std::size_t)> g_output{nullptr};
std::atomic<void (*)()> g_outputFlush{nullptr};

void writeText(const char *text, std::size_t size) {
    if (auto *output = g_output.load(std::memory_order_acquire)) return output(text, size);
    std::fwrite(text, 1, size, stderr);
    std::fflush(stderr);
}

// Room on the stack for a line that goes out at once: one that fits needs
// no text of its own on the heap.
struct StackText {
    char data[1024];
    std::size_t size = 0;
    void append(const char *text, std::size_t n) {
        std::memcpy(data + size, text, n);
        size += n;
    }
};

void put(std::string &out, const char *text, std::size_t n) { out.append(text, n); }
void put(StackText &out, const char *text, std::size_t n) { out.append(text, n); }

template <class Text>
void appendNumber(Text &out, int value) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    put(out, digits, static_cast<std::size_t>(r.ptr - digits));
}

// "%s [Line %d]\n\t%@" appended to `out`, put together directly: every log
// line passes here, some of them once per device request.
template <class Text>
void appendLine(Text &out, const std::string &function, int line, const std::string &message) {
    put(out, function.data(), function.size());
    put(out, " [Line ", 7);
    appendNumber(out, line);
    put(out, "]\n\t", 3);
    put(out, message.data(), message.size());
}

// The line as the file takes it: coloured when asked, and its line end.
template <class Text>
void appendFileLine(Text &out, int color, const std::string &function, int line,
                    const std::string &message) {
    if (color) {
        put(out, "\033[", 2);
        appendNumber(out, color);
        put(out, "m", 1);
    }
    appendLine(out, function, line, message);
    if (color) put(out, "\033[0m", 4);
    put(out, "\n", 1);
}

}  // namespace

std::string Logger::formatLine(const std::string &function, int line, const std::string &message) {
    std::string out;
    out.reserve(function.size() + message.size() + 20);
    appendLine(out, function, line, message);
    return out;
}

void Logger::log(LogLevel level, const std::string &function, int line,
                 const std::string &message) {
    std::function<void(LogLevel, const std::string &)> sink;
    uint64_t generation = 0;
    int color = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (static_cast<int>(level) > static_cast<int>(g_level)) return;
        if (g_sink) {
            sink = g_sink;
            ++g_sinkCalls;
        }
        generation = g_sinkGeneration;
        const int at = static_cast<int>(level);
        if (g_colors && at >= 0 && at < kLevels) color = g_colorOf[at];
    }
    // Colour, number and line end take at most 40 more bytes.
    const std::size_t most = function.size() + message.size() + 40;
    if (most <= sizeof(StackText::data)) {
        StackText out;
        appendFileLine(out, color, function, line, message);
        writeText(out.data, out.size);
    } else {
        std::string out;
        out.reserve(most);
        appendFileLine(out, color, function, line, message);
        writeText(out.data(), out.size());
    }
    if (level == LogLevel::Error) flushOutput();
    if (sink) {
        SinkCall call{generation};
        sink(level, formatLine(function, line, message));
    }
}

void Logger::setOutput(void (*output)(const char *text, std::size_t size)) {
    std::fflush(stderr);
    g_output.store(output, std::memory_order_release);
}

void Logger::setOutputFlush(void (*flush)()) {
    g_outputFlush.store(flush, std::memory_order_release);
}

void Logger::flushOutput() {
    if (auto *flush = g_outputFlush.load(std::memory_order_acquire)) flush();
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
    const int at = static_cast<int>(level);
    if (at < 0 || at >= kLevels) return;
    g_colorOf[at] = ansiColor >= 30 && ansiColor <= 37 ? ansiColor : 0;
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
    // The log names devices, addresses and what they answered: the owner's
    // alone, whatever the umask and whatever mode an older file had.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    Logger::flushOutput();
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
