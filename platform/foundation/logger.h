// The app's log: lines "<function> [Line <n>]\n\t<message>" to a console
// logger on standard error (coloured per level when asked), and the log
// files that standard output and standard error are sent into, started anew
// past 1.25 MB, at most a few kept.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/localizer.h"

namespace platform {

enum class LogLevel { Error = 1, Warning = 2, Info = 3, Debug = 4, Verbose = 5 };

class Logger {
public:
    // "%s [Line %d]\n\t%@": the function, the line, the message.
    static std::string formatLine(const std::string &function, int line,
                                  const std::string &message);
    // Writes one line through the console logger (and the sink, when set).
    static void log(LogLevel level, const std::string &function, int line,
                    const std::string &message);

    // Lines above this level are dropped; Verbose (everything) until set.
    static void setLevel(LogLevel level);
    static void setColorsEnabled(bool enabled);
    // An ANSI foreground colour (30 black .. 37 white) for a level; 0: none.
    static void setForegroundColor(LogLevel level, int ansiColor);
    // Receives each line as written (tests); empty: none. Returns once the
    // sink it replaces runs on no other thread; never called from a sink.
    static void setSink(std::function<void(LogLevel, const std::string &)> sink);

    // Where the lines go instead of standard error (null: standard error):
    // a log of a higher layer writing into the same file, which holds the
    // lines of both per thread (the device SDK's) and takes each line as
    // the file takes it. Set once, before lines are logged on other threads.
    static void setOutput(void (*output)(const char *text, std::size_t size));
    // What makes such an output write what it has buffered (null: none);
    // called after each error line and before the standard streams move to
    // another file.
    static void setOutputFlush(void (*flush)());
    static void flushOutput();
};

#define APP_LOG(level, ...) \
    ::platform::Logger::log(level, __func__, __LINE__, ::platform::stringWithFormat(__VA_ARGS__))
#define APP_LOG_INFO(...) APP_LOG(::platform::LogLevel::Info, __VA_ARGS__)
#define APP_LOG_DEBUG(...) APP_LOG(::platform::LogLevel::Debug, __VA_ARGS__)
#define APP_LOG_ERROR(...) APP_LOG(::platform::LogLevel::Error, __VA_ARGS__)

class LogFiles {
public:
    static constexpr double kMaxFileMB = 1.25;
    static constexpr int kMaxFiles = 3;

    // "<yyyy-MM-dd HH:mm:ss>.txt" of `date` in the phone's zone.
    static std::string newFileName(double date);
    // The creation date of "<folder>/<name>" (its birth time where the file
    // system keeps one, else its last change); nothing when unreadable.
    static std::optional<double> creationDate(const std::string &folder, const std::string &name);
    // The size in megabytes (bytes / 1048576); -1 when the file does not exist.
    static float fileSizeMB(const std::string &folder, const std::string &name);
    // Reopens standard output and then standard error on the file, appending
    // (made when missing). False, streams unchanged, when it cannot be opened.
    static bool redirectStandardStreams(const std::string &path);
    static bool standardOutputIsTerminal();

    struct CheckResult {
        bool folderReady = false;
        std::string file;  // the file the streams were sent to ("" when none)
        bool redirected = false;
        std::string deleted;  // the oldest file, deleted because there were too many
        bool deleteFailed = false;
    };
    // One check of the log folder: make it; no file: a new one; else the
    // newest by creation date, or a new one when it is past 1.25 MB; then,
    // when the folder held more than 3 files before, delete the oldest.
    // `redirect` sends the streams to a path (redirectStandardStreams, or
    // nothing at all on a terminal; tests pass their own).
    static CheckResult check(const std::string &folder, double now,
                             const std::function<bool(const std::string &)> &redirect);
};

}  // namespace platform
