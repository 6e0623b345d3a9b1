/*
 * Turns the command line into a ZQAppOptions or a reason for refusing it, and hands accepted
 * options to the parts they configure. zqParseAppOptions walks the words once, and small
 * converters answer nullopt for text out of form or range, which becomes the refusal's wording.
 * Rules between options are checked after the walk, so the order of the words does not matter to
 * them. Parsing only fills the struct; the two apply functions are what change process-wide state,
 * and the cloud one has to run before the app's services are composed.
 */
#include "app/main/zq_app_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/net/zq_afnet_work_manager.h"
#include "cloud/binding/net_t2u.h"
#include "cloud/sdk/cloud_settings.h"

namespace {

// The address form's limits: what its fields let the user type.
constexpr size_t kAddressLimit = 255;
// Holds for the user name and for the password, both counted in characters.
constexpr size_t kAccountLimit = 20;

// Characters, not bytes: UTF-8 continuation bytes do not count.
size_t characterCount(const std::string &text) {
  // A lead byte or an ASCII byte adds one, a byte of the form 10xxxxxx adds none: the bytes E7 AE
  // A1 make one character.
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Empty text is blank too. The loop variable is unsigned because std::isspace is undefined for
// negative values, which a plain char can hold in UTF-8 text; the other character loops do the
// same.
bool isBlank(const std::string &text) {
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

// The address field takes Latin letters, digits, the hyphen and the full
// stop: a host name or an IPv4 address.
bool isAddressText(const std::string &host) {
  // Refusing an empty host also keeps addsDevice() right, as it tells a device run by deviceHost
  // not being empty.
  if (host.empty() || host.size() > kAddressLimit) return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '-' && c != '.') return false;
  return true;
}

std::optional<int32_t> portOf(const std::string &text) {
  // Five digits at most keep the value within what atoi can return, since its result on overflow
  // is undefined. 99999 gets this far and is stopped by the range check; a sign or a space is
  // stopped by the digit check. Leading zeros pass: 00080 is port 80.
  if (text.empty() || text.size() > 5) return std::nullopt;
  for (unsigned char c : text)
    if (!std::isdigit(c)) return std::nullopt;
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

std::optional<double> secondsOf(const std::string &text) {
  if (text.empty()) return std::nullopt;
  // strtod sets errno on a range error but never clears it, so an older error would otherwise
  // refuse a good number.
  errno = 0;
  char *end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // `end` has to be at the terminator: "2s" stops at the s and is refused. strtod reads "nan" and
  // "inf" as numbers, which is why isfinite is asked as well.
  if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

// WIDTHxHEIGHT, each side 1 to kWindowSideLimit pixels.
constexpr int32_t kWindowSideLimit = 16384;

// Reads digits as portOf does, with the window's own upper limit; the length check again comes
// before atoi.
std::optional<int32_t> windowSideOf(const std::string &text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  for (unsigned char c : text)
    if (!std::isdigit(c)) return std::nullopt;
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > kWindowSideLimit) return std::nullopt;
  return value;
}

std::optional<ZQAppOptions::WindowSize> windowSizeOf(const std::string &text) {
  // The split is at the first small x. In 1280x720x3 the height text is "720x3", which fails the
  // digit check.
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int32_t> width = windowSideOf(text.substr(0, x));
  // With "1280x" the start equals the text's length, which substr allows: it gives an empty
  // string, refused as a side, and does not throw.
  const std::optional<int32_t> height = windowSideOf(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return ZQAppOptions::WindowSize{*width, *height};
}

// The pane-count chooser's choices.
std::optional<uint64_t> paneCountOf(const std::string &text) {
  // The text is compared, not its value, so 016 or +4 is no match for a count.
  for (uint64_t count : {1, 4, 6, 9, 12, 16})
    if (text == std::to_string(count)) return count;
  return std::nullopt;
}

// The stream choice's options, by the stream's name.
std::optional<int32_t> streamTypeOf(const std::string &text) {
  if (text == "main") return 1;
  if (text == "sub") return 2;
  if (text == "third") return 3;
  return std::nullopt;
}

// Leaves `options` empty, which is how a caller tells a refusal from a result.
ZQAppOptionsResult refused(const std::string &why) { return {std::nullopt, why}; }

}  // namespace

// Stops at the first thing wrong, so one reason is reported at a time. An option given twice keeps
// its last value.
ZQAppOptionsResult zqParseAppOptions(const std::vector<std::string> &args, const char *password) {
  ZQAppOptions o;
  bool userGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    // An option that needs a value but is the last word fails its own branch and falls through to
    // the final else, whose message covers both cases. When there is a next word, it is taken as
    // the value and `++i` keeps it from being read as an option.
    const bool hasValue = i + 1 < args.size();
    if (a == "-h" || a == "--help") {
      o.help = true;
      // Help returns at once: words after it are not read and the rules between options are not
      // applied. A bad word before it is still refused.
      return {o, ""};
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--home" && hasValue) {
      o.home = args[++i];
    } else if (a == "--snapshot" && hasValue) {
      o.snapshot = args[++i];
    } else if (a == "--scan-frames" && hasValue) {
      o.scanFrames = args[++i];
      if (o.scanFrames.empty()) return refused("--scan-frames takes a folder");
    } else if (a == "--cloud-ca" && hasValue) {
      o.cloudCa = args[++i];
      if (o.cloudCa.empty()) return refused("--cloud-ca takes a PEM file");
    } else if (a == "--stun-ports" && hasValue) {
      const std::string &text = args[++i];
      const size_t comma = text.find(',');
      // Without a comma, substr takes the whole text and `second` stays empty, so a single port is
      // refused. With 4100,3500,1 the second text is "3500,1", which is no port.
      const std::optional<int32_t> first = portOf(text.substr(0, comma));
      const std::optional<int32_t> second =
          comma == std::string::npos ? std::nullopt : portOf(text.substr(comma + 1));
      if (!first || !second) return refused("--stun-ports takes PRIVATE,CLASSIC, two ports");
      o.stunPorts = ZQAppOptions::StunPorts{*first, *second};
    } else if (a == "--window" && hasValue) {
      o.windowSize = windowSizeOf(args[++i]);
      if (!o.windowSize) return refused("--window takes WIDTHxHEIGHT, each from 1 to 16384 pixels");
    } else if (a == "--panes" && hasValue) {
      o.panes = paneCountOf(args[++i]);
      if (!o.panes) return refused("--panes takes 1, 4, 6, 9, 12 or 16");
    } else if (a == "--stream" && hasValue) {
      o.streamType = streamTypeOf(args[++i]);
      if (!o.streamType) return refused("--stream takes main, sub or third");
    } else if (a == "--measure-only") {
      o.measureOnly = true;
    } else if (a == "--add-device" && hasValue) {
      const std::string &target = args[++i];
      // The last colon separates the port. fe80::1:80 gives the host fe80::1 and port 80, and the
      // host is then refused for its colons.
      const size_t colon = target.rfind(':');
      if (colon == std::string::npos) return refused("--add-device takes HOST:PORT");
      const std::string host = target.substr(0, colon);
      if (!isAddressText(host))
        return refused(
            "--add-device: the host is a name or an IPv4 address of at most 255 "
            "letters, digits, '-' and '.'");
      const std::optional<int32_t> port = portOf(target.substr(colon + 1));
      if (!port) return refused("--add-device: the port is a number from 1 to 65535");
      o.deviceHost = host;
      o.devicePort = *port;
    } else if (a == "--user" && hasValue) {
      o.deviceUser = args[++i];
      // Kept apart from deviceUser so that an empty name still counts as --user given when there
      // is no --add-device.
      userGiven = true;
    } else if (a == "--run-seconds" && hasValue) {
      o.runSeconds = secondsOf(args[++i]);
      if (!o.runSeconds) return refused("--run-seconds takes a number of seconds above 0");
    } else if (a == "--out" && hasValue) {
      o.outDir = args[++i];
      if (o.outDir.empty()) return refused("--out takes a folder");
    } else {
      return refused("unknown option or missing value: " + a);
    }
  }

  if (o.headless && o.windowSize) return refused("--window goes with the window, not --headless");
  // Comes before the device check, so --measure-only alone is told about --run-seconds first.
  if (o.measureOnly && !o.runSeconds) return refused("--measure-only goes with --run-seconds");
  // A run without a device ends in this block, before the password is looked at: a null password
  // is fine here and devicePassword stays empty.
  if (!o.addsDevice()) {
    if (userGiven) return refused("--user goes with --add-device");
    if (o.runSeconds || !o.outDir.empty())
      return refused("--run-seconds and --out go with --add-device");
    if (o.panes || o.streamType) return refused("--panes and --stream go with --add-device");
    return {o, ""};
  }
  if (o.headless || !o.snapshot.empty())
    return refused("--add-device opens the window: it goes with neither --headless nor --snapshot");
  if (!userGiven || isBlank(o.deviceUser)) return refused("--add-device needs --user NAME");
  if (characterCount(o.deviceUser) > kAccountLimit)
    return refused("--user: the user name has at most 20 characters");
  // True when exactly one of the two is given. An empty --out was refused in the loop, so an empty
  // outDir here means it was left out.
  if (o.runSeconds.has_value() != !o.outDir.empty())
    return refused("--run-seconds and --out go together");
  // Null means the variable is not set; an empty string is a password and goes on.
  if (!password)
    return refused(std::string("--add-device reads the device's password from ") +
                   kZQAppPasswordVariable + ", which is not set");
  o.devicePassword = password;
  if (characterCount(o.devicePassword) > kAccountLimit)
    return refused(std::string(kZQAppPasswordVariable) +
                   ": the device's password has at most 20 characters");
  return {o, ""};
}

// The pane counts and stream names are spelled out here by hand, as they are in the refusals, so a
// change in paneCountOf or streamTypeOf has to be carried to both.
std::string zqAppUsage(const std::string &program) {
  return "usage: " + program +
         " [--home DIR] [--scan-frames DIR] [--cloud-ca FILE]\n"
         "         [--stun-ports P,C] [--headless | [--window WxH] [--snapshot DIR]]\n"
         "       " +
         program +
         " [--home DIR] [--window WxH] --add-device HOST:PORT --user NAME\n"
         "         [--panes N] [--stream main|sub|third] [--run-seconds S --out DIR "
         "[--measure-only]]\n"
         "  -h, --help              this text\n"
         "  --headless              the launch and the main loop, no window\n"
         "  --home DIR              the app's home (its settings, database, logs)\n"
         "  --window WxH            the window's size at start (default: as left, else the "
         "screen's shape)\n"
         "  --snapshot DIR          draws the window into DIR and closes it\n"
         "  --scan-frames DIR       the QR scanner's camera: the pictures of DIR in turn\n"
         "  --cloud-ca FILE         the cloud's HTTPS services are checked against the\n"
         "                          certificate authorities of this PEM file\n"
         "  --stun-ports P,C        the NAT traversal's private and classic STUN ports\n"
         "                          (default 4000,3478)\n"
         "  --add-device HOST:PORT  adds that LAN device and opens live view on its channels;\n"
         "                          the password is taken from " +
         kZQAppPasswordVariable +
         "\n"
         "  --user NAME             the device's user name\n"
         "  --panes N               live view opens on N panes a page (1, 4, 6, 9, 12, 16)\n"
         "  --stream main|sub|third the stream the device's panes play\n"
         "  --run-seconds S         once every pane has a picture: S seconds of live view,\n"
         "  --out DIR               then pictures, a recording and live.json into DIR; exits\n"
         "  --measure-only          with --run-seconds: live.json and the panes' lines only,\n"
         "                          the seconds counted once the bars have hidden\n";
}

void zqApplyAppOptions(const ZQAppOptions &options) {
  if (!options.scanFrames.empty()) zqUseScanFramesFolder(options.scanFrames);
}

void zqApplyCloudOptions(const ZQAppOptions &options) {
  // The ports do not depend on the bundle, so they are set before the return for a run without
  // --cloud-ca.
  if (options.stunPorts)
    nett2u::setStunPorts(options.stunPorts->privatePort, options.stunPorts->classicPort);
  if (options.cloudCa.empty()) return;
  // The current settings are read, changed in one field and written back, so the others keep their
  // values.
  ns_RirIRE::CCloudSettings settings = ns_RirIRE::GetCloudSettings();
  settings.caBundle = options.cloudCa;
  ns_RirIRE::SetCloudSettings(settings);
  // The app's one cloud session, for the life of the process.
  static ZQAfnetWorkManager *manager = new ZQAfnetWorkManager(options.cloudCa);
  ZQAfnetWorkManager::useManager(manager);
}
