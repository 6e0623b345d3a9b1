#pragma once
// The program's command line. Without options it opens the app's window;
// `--headless` runs without one; `--home DIR` gives the app a home of its
// own; `--snapshot DIR` draws the window and closes it. `--add-device
// HOST:PORT --user NAME` adds that LAN device as the add-device screen does
// and opens live view on its channels; the password comes from the
// environment (TALVEX_PASSWORD), never from the command line, so that it
// shows in no process list. `--run-seconds S --out DIR` (with
// --add-device) plays S seconds once every pane has a picture, leaves the
// pictures, a recording and a report in DIR and ends the program; with
// `--measure-only` it leaves the report only: the window is neither drawn
// into a picture nor turned, and nothing is recorded.
// `--window WxH` opens the window at that size instead of where it was left
// or the screen's shape. With --add-device, `--panes N` opens live view on N panes a page
// as the pane-count choice sets them, and `--stream main|sub|third` has the
// device's panes play that stream as the stream choice does.
// `--scan-frames DIR` gives the QR scanner the pictures of DIR as its
// camera. `--cloud-ca FILE` has the cloud's HTTPS services checked against
// the certificate authorities of that PEM file instead of the system's (a
// private cloud, the simulators); verification stays on either way.
// `--stun-ports PRIVATE,CLASSIC` gives the NAT traversal's STUN ports in
// place of 4000 and 3478 (a private cloud's, the simulators').

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZQAppOptions {
  bool help = false;  // -h, --help: the usage, nothing run
  bool headless = false;
  std::string home;
  std::string snapshot;
  // --window: the window's size at start, in pixels; none for the phone's.
  struct WindowSize {
    int32_t width = 0, height = 0;
  };
  std::optional<WindowSize> windowSize;
  // --scan-frames: the QR scanner's camera frames come from this folder.
  std::string scanFrames;
  // --cloud-ca: the PEM bundle the cloud services' certificates must chain
  // to; empty for the system's.
  std::string cloudCa;
  // --stun-ports: the private and the classic STUN port.
  struct StunPorts {
    int32_t privatePort = 0, classicPort = 0;
  };
  std::optional<StunPorts> stunPorts;

  // --add-device: the address form's fields.
  std::string deviceHost;
  int32_t devicePort = 0;
  std::string deviceUser;
  std::string devicePassword;
  bool addsDevice() const { return !deviceHost.empty(); }
  // --panes: 1, 4, 6, 9, 12 or 16 a page.
  std::optional<uint64_t> panes;
  // --stream: the channels' live stream type, 1 main, 2 sub, 3 third.
  std::optional<int32_t> streamType;

  // --run-seconds and --out.
  std::optional<double> runSeconds;
  std::string outDir;
  // --measure-only: the timed run writes live.json and its lines only.
  bool measureOnly = false;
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

// What the options set up before the window opens: with --scan-frames,
// every QR scanner made from then on has that folder as its camera.
void zqApplyAppOptions(const ZQAppOptions &options);

// What the options set up before the composition: with --cloud-ca, the
// cloud SDK and the app's cloud session trust that bundle; --stun-ports goes
// to the cloud SDK's NAT traversal.
void zqApplyCloudOptions(const ZQAppOptions &options);
