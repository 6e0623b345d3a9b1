#pragma once
// The program's command line. Without options it opens the app's window;
// `--headless` runs without one; `--home DIR` gives the app a home of its
// own; `--snapshot DIR` draws the window and closes it. `--add-device
// HOST:PORT --user NAME` adds that LAN device as the add-device screen does
// and opens live view on its channels; the password comes from the
// environment (TALVEX_PASSWORD), never from the command line, so that it
// shows in no process list. `--run-seconds S --out DIR` (with
// --add-device) plays S seconds once every pane has a picture, leaves the
// pictures, a recording and a report in DIR and ends the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZQAppOptions {
  bool help = false;  // -h, --help: the usage, nothing run
  bool headless = false;
  std::string home;
  std::string snapshot;

  // --add-device: the address form's fields.
  std::string deviceHost;
  int32_t devicePort = 0;
  std::string deviceUser;
  std::string devicePassword;
  bool addsDevice() const { return !deviceHost.empty(); }

  // --run-seconds and --out.
  std::optional<double> runSeconds;
  std::string outDir;
};

struct ZQAppOptionsResult {
  std::optional<ZQAppOptions> options;
  // Why the command line was refused (options empty), for standard error.
  std::string error;
};

// The environment variable the device's password is read from.
inline constexpr const char *kZQAppPasswordVariable = "TALVEX_PASSWORD";

// `args` without the program's name; `password` is the value of
// TALVEX_PASSWORD, null when it is not set.
ZQAppOptionsResult zqParseAppOptions(const std::vector<std::string> &args, const char *password);

// The usage text, one option a line.
std::string zqAppUsage(const std::string &program);
