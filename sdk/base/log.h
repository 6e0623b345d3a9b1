// The device SDK's one log writer. Every line goes to standard output with a
// local time stamp, the module, the calling thread, file, line and function.
#pragma once

#include <cstddef>
#include <string>

namespace ns_RirIRE {

// Module numbers carried by every line.
constexpr int kLogModuleSdk = 355;   // device SDK, discovery, cloud SDK
constexpr int kLogModuleRtsp = 366;  // the player's RTSP client
constexpr int kLogModuleRtmp = 367;  // the RTMP layer
constexpr int kLogModuleCloudWrap = 370;

// Debug lines: a line of this level is written only while the process asks
// for debug lines (SetLogDebug(true), or TALVEX_SDK_DEBUG_LOG=1 in the
// environment), so that what every request would say stays out of the log
// by default. Every other level is always written.
constexpr int kLogLevelDebug = 0;
void SetLogDebug(bool on);
bool LogDebug();
// Writes one line; returns the number of characters written (0 for a debug
// line not asked for). Cold: the SDK logs its failures, so the compiler keeps
// every path that logs out of the way of the requests that go through.
int WriteLog(int level, int module, const char *file, int line, const char *function,
             const char *format, ...) __attribute__((format(printf, 6, 7), cold));

// Puts `size` bytes of whole lines into stream `fd` (standard output or
// standard error) as WriteLog puts its own: at once, or, while a hold is
// open on the thread (LogHold), into what it holds. Another log of the
// process writing into the same file (the app's) hands its lines here, so
// that one hold keeps the order of both.
void WriteLogText(int fd, const char *text, size_t size);

struct HeldLog;

// While a hold is open on a thread, the lines that thread logs (WriteLog's
// and WriteLogText's) are held back and go out together, in the order they
// were logged, when the outermost hold closes, or at once when they pass
// 64 KB: a piece of work that logs several lines (a device exchange) costs
// one write, and is in the file when it is done (under the buffered
// writer, in its buffer). Lines held for two streams go to each in turn,
// in their order.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold &) = delete;
  LogHold &operator=(const LogHold &) = delete;
  // Closes it early: on the thread that opened it, or on one working for
  // it (LogHoldJoin); anywhere else nothing.
  void Release();

  // The hold this thread writes into now (null when none is open): for a
  // thread that takes over part of this thread's work while it waits.
  static HeldLog *Current();

 private:
  HeldLog *held_;
  bool open_ = true;
};

// While it lives, the lines this thread logs go into `held` (from
// LogHold::Current() on a thread that waits meanwhile, so that what it
// holds stays open), after what that thread holds, as if it logged them
// itself; a hold opened meanwhile on this thread nests in it. Null: none.
class LogHoldJoin {
 public:
  explicit LogHoldJoin(HeldLog *held);
  ~LogHoldJoin();
  LogHoldJoin(const LogHoldJoin &) = delete;
  LogHoldJoin &operator=(const LogHoldJoin &) = delete;

 private:
  HeldLog *before_;
};

// Error lines: under the buffered writer they go out at once.
constexpr int kLogLevelError = 5;

// The writer: direct by default, each line (each hold's lines) in the file
// when it is logged. Buffered (the app runs so): the lines, the SDK's and
// those handed over with WriteLogText, held or not, wait in one buffer and
// reach the file together, in the order they were logged, kLogFlushMs
// after the first of them at the latest, at once when 64 KB wait, with an
// error line (WriteLog at kLogLevelError or above, or FlushLog after one),
// on FlushLog and at the process's exit; a thread flushes on time only
// while lines wait. A device exchange then costs no write of its own.
constexpr int kLogFlushMs = 500;
void SetLogBuffered(bool on);
// Writes whatever the buffered writer holds, before it returns.
void FlushLog();

// Records the log file name once; later calls change nothing.
void SetLogPath(const char *path);
// The recorded name ("" until SetLogPath was called).
const char *GetLogPath();

// Formats a line exactly as WriteLog prints it, into `out` (at least 1024
// bytes). Split out so that tests can check the format without capturing
// standard output. `tv_sec`/`tv_usec` give the wall clock to stamp.
int FormatLogLine(char *out, size_t outSize, long tv_sec, long tv_usec, int module, long thread,
                  const char *file, int line, const char *function, const char *message);

// The device context a device object's log lines carry, in the words users
// and tests read: "IP : <address>, userID : <object>", and with one field
// between the two, "IP : <address>, <label> : <value>, userID : <object>"
// (label "chl", "channel ID", ...). The object prints as %p does.
std::string DeviceLogContext(const std::string &address, const void *object);
std::string DeviceLogContext(const std::string &address, const char *label, long value,
                             const void *object);

// The text after the last '/' of a compiled-in path.
constexpr const char *LogBaseName(const char *path) {
  const char *base = path;
  for (const char *p = path; *p; ++p) {
    if (*p == '/') base = p + 1;
  }
  return base;
}

}  // namespace ns_RirIRE

// The file name a line carries: the base name of the file that logs it,
// unless that file goes by a class name its readers know (the cloud SDK's
// "CloudBase", "SkyHavenBase", "SkyHavenSDK", the binding's "NetT2U"); such
// a file names itself once, after its includes:
//   #undef SDK_LOG_FILE
//   #define SDK_LOG_FILE "CloudBase"
#define SDK_LOG_FILE ::ns_RirIRE::LogBaseName(__FILE__)

// The usual way to log from SDK code (discovery and the cloud SDK too):
// module 355, this file, line and function.
#define SDK_LOG(level, ...)                                                                    \
  ::ns_RirIRE::WriteLog((level), ::ns_RirIRE::kLogModuleSdk, SDK_LOG_FILE, __LINE__, __func__, \
                        __VA_ARGS__)

// Logs under another function's name: for helpers that report on behalf of
// their caller (a request primitive logging as the family operation that
// called it) and for lines whose function name is part of the log format.
#define SDK_LOG_AS(level, fn, ...)                                                         \
  ::ns_RirIRE::WriteLog((level), ::ns_RirIRE::kLogModuleSdk, SDK_LOG_FILE, __LINE__, (fn), \
                        __VA_ARGS__)
