// The program's command line: what is taken, what goes together and what is
// refused with which reason. The device's password only ever comes from the
// environment.
#include "app/main/zq_app_options.h"

#include <gtest/gtest.h>

namespace {

// Splits at single spaces and knows no quotes. Two spaces in a row give an empty word, a space at
// the end gives none, and an empty line gives an empty list. Values that hold spaces are therefore
// passed to the parser as a list of their own.
std::vector<std::string> words(const std::string &line) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = line.find(' ', at);
    out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

TEST(AppOptions, TakesTheWindowHeadlessAndDeviceRuns) {
  // A null password stands for the variable not being set; without --add-device that is no reason
  // to refuse.
  const ZQAppOptionsResult plain = zqParseAppOptions({}, nullptr);
  ASSERT_TRUE(plain.options) << plain.error;
  EXPECT_FALSE(plain.options->headless);
  EXPECT_FALSE(plain.options->addsDevice());

  // Parsing ends at --help, so the unknown word after it is not reached.
  EXPECT_TRUE(zqParseAppOptions(words("--home /h --help --bogus"), nullptr).options->help);

  const ZQAppOptionsResult headless = zqParseAppOptions(words("--headless --home /h"), nullptr);
  ASSERT_TRUE(headless.options) << headless.error;
  EXPECT_TRUE(headless.options->headless);
  EXPECT_EQ(headless.options->home, "/h");

  const ZQAppOptionsResult run = zqParseAppOptions(
      words("--home /h --add-device cam-1.lan:8080 --user admin --run-seconds 2.5 --out d"),
      "pa:ss@w0rd");
  ASSERT_TRUE(run.options) << run.error;
  const ZQAppOptions &o = *run.options;
  EXPECT_TRUE(o.addsDevice());
  EXPECT_EQ(o.deviceHost, "cam-1.lan");
  EXPECT_EQ(o.devicePort, 8080);
  EXPECT_EQ(o.deviceUser, "admin");
  // The password does not pass through the word parser, so its colon and @ come back as they were.
  EXPECT_EQ(o.devicePassword, "pa:ss@w0rd");
  // 2.5 has an exact binary form, so plain equality is enough.
  EXPECT_EQ(o.runSeconds, 2.5);
  EXPECT_EQ(o.outDir, "d");
  // Left out: the phone's window, the screen's own pane count and stream.
  EXPECT_FALSE(o.windowSize);
  EXPECT_FALSE(o.panes);
  EXPECT_FALSE(o.streamType);
  EXPECT_FALSE(o.measureOnly);

  // An empty password is a password (the form does not require one).
  const ZQAppOptionsResult empty =
      zqParseAppOptions(words("--add-device 10.0.0.7:80 --user admin"), "");
  // Differs from the refused case further down only in the password being "" instead of null.
  ASSERT_TRUE(empty.options) << empty.error;
  EXPECT_EQ(empty.options->devicePassword, "");
  EXPECT_FALSE(empty.options->runSeconds);
}

TEST(AppOptions, TakesTheWindowSizePanesAndStream) {
  struct Case {
    const char *window, *panes, *stream;
    int32_t width, height;
    uint64_t paneCount;
    int32_t streamType;
  };
  // Between them the rows take each of the six pane counts and the three streams, and one window
  // has sides of 1 and 16384, the two ends of the allowed range.
  const Case cases[] = {
      {"1280x720", "16", "third", 1280, 720, 16, 3}, {"390x844", "1", "main", 390, 844, 1, 1},
      {"1x16384", "4", "sub", 1, 16384, 4, 2},       {"844x390", "6", "third", 844, 390, 6, 3},
      {"800x600", "9", "main", 800, 600, 9, 1},      {"800x600", "12", "sub", 800, 600, 12, 2},
  };
  for (const Case &c : cases) {
    // --run-seconds and --out are in the line because --measure-only is refused without a timed
    // run, and a timed run needs a folder.
    const std::string line = std::string("--window ") + c.window +
                             " --add-device 10.0.0.7:80 --user admin --panes " + c.panes +
                             " --stream " + c.stream + " --run-seconds 10 --out d --measure-only";
    const ZQAppOptionsResult r = zqParseAppOptions(words(line), "x");
    ASSERT_TRUE(r.options) << line << ": " << r.error;
    ASSERT_TRUE(r.options->windowSize) << line;
    EXPECT_EQ(r.options->windowSize->width, c.width) << line;
    EXPECT_EQ(r.options->windowSize->height, c.height) << line;
    // An optional equals a plain value only when it holds one, so this also fails if --panes was
    // dropped.
    EXPECT_EQ(r.options->panes, c.paneCount) << line;
    EXPECT_EQ(r.options->streamType, c.streamType) << line;
    EXPECT_TRUE(r.options->measureOnly) << line;
  }
  // The window's size goes with any window, a device or not.
  const ZQAppOptionsResult snapshot =
      zqParseAppOptions(words("--window 1280x720 --snapshot s"), nullptr);
  // --snapshot would be refused next to --add-device; here there is no device, and the null
  // password is not asked for.
  ASSERT_TRUE(snapshot.options) << snapshot.error;
  EXPECT_EQ(snapshot.options->windowSize->width, 1280);
}

// Each line should be refused by the rule its reason names. When a line breaks more than one rule,
// the order of the checks in the parser decides which reason comes out, so moving a check can fail
// a row here.
TEST(AppOptions, RefusesWithTheReason) {
  struct Case {
    const char *line;
    const char *password;
    // Matched as a substring, so a message may be reworded around it as long as this part stays.
    const char *reason;  // a part of the error
  };
  // Several rows sit one step outside a limit: ports 0 and 65536, a side of 16385, and a name and
  // a password of 21 letters against 20. Others have the wrong form: 8o ends in a letter, 1280X720
  // has no small x, 016 is not the text of a pane count, and 2s leaves text after the number.
  const Case cases[] = {
      {"--bogus", "x", "unknown option"},
      {"--home", "x", "missing value: --home"},
      {"--add-device 10.0.0.7:80", "x", "needs --user"},
      {"--add-device 10.0.0.7:80 --user admin", nullptr, "TALVEX_PASSWORD, which is not set"},
      {"--add-device 10.0.0.7 --user admin", "x", "HOST:PORT"},
      {"--add-device 10.0.0.7:0 --user admin", "x", "1 to 65535"},
      {"--add-device 10.0.0.7:65536 --user admin", "x", "1 to 65535"},
      {"--add-device 10.0.0.7:8o --user admin", "x", "1 to 65535"},
      {"--add-device :80 --user admin", "x", "the host"},
      {"--add-device cam_1:80 --user admin", "x", "the host"},
      {"--add-device fe80::1:80 --user admin", "x", "the host"},
      {"--add-device 10.0.0.7:80 --user abcdefghijklmnopqrstu", "x", "at most 20"},
      {"--add-device 10.0.0.7:80 --user admin", "abcdefghijklmnopqrstu", "at most 20"},
      {"--add-device 10.0.0.7:80 --user admin --headless", "x", "neither --headless"},
      {"--add-device 10.0.0.7:80 --user admin --snapshot s", "x", "neither --headless"},
      {"--add-device 10.0.0.7:80 --user admin --run-seconds 3", "x", "go together"},
      {"--add-device 10.0.0.7:80 --user admin --out d", "x", "go together"},
      {"--add-device 10.0.0.7:80 --user admin --run-seconds 0 --out d", "x", "above 0"},
      {"--add-device 10.0.0.7:80 --user admin --run-seconds 2s --out d", "x", "above 0"},
      {"--add-device 10.0.0.7:80 --user admin --run-seconds nan --out d", "x", "above 0"},
      {"--user admin", "x", "--user goes with --add-device"},
      {"--run-seconds 3 --out d", "x", "go with --add-device"},
      {"--window 1280", "x", "WIDTHxHEIGHT"},
      {"--window 1280x", "x", "WIDTHxHEIGHT"},
      {"--window x720", "x", "WIDTHxHEIGHT"},
      {"--window 0x720", "x", "WIDTHxHEIGHT"},
      {"--window 1280x16385", "x", "WIDTHxHEIGHT"},
      {"--window 1280X720", "x", "WIDTHxHEIGHT"},
      {"--window -1280x720", "x", "WIDTHxHEIGHT"},
      {"--window 1280x720x3", "x", "WIDTHxHEIGHT"},
      {"--window 1280x720 --headless", "x", "not --headless"},
      {"--add-device 10.0.0.7:80 --user admin --panes 2", "x", "1, 4, 6, 9, 12 or 16"},
      {"--add-device 10.0.0.7:80 --user admin --panes 016", "x", "1, 4, 6, 9, 12 or 16"},
      {"--add-device 10.0.0.7:80 --user admin --stream 3", "x", "main, sub or third"},
      {"--add-device 10.0.0.7:80 --user admin --stream Main", "x", "main, sub or third"},
      {"--panes 16", "x", "go with --add-device"},
      {"--stream third", "x", "go with --add-device"},
      {"--add-device 10.0.0.7:80 --user admin --measure-only", "x", "with --run-seconds"},
      {"--measure-only", "x", "with --run-seconds"},
  };
  for (const Case &c : cases) {
    const ZQAppOptionsResult r = zqParseAppOptions(words(c.line), c.password);
    // Both halves are checked: no options come back, and the error says why. A refusal for some
    // other reason fails the second.
    EXPECT_FALSE(r.options) << c.line;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.line << ": " << r.error;
  }
}

TEST(AppOptions, ABlankUserIsNoUser) {
  // Given as a list because words() would cut the two spaces apart. The option is present but its
  // value is blank, and the reason is the same as when --user is left out.
  const ZQAppOptionsResult r =
      zqParseAppOptions({"--add-device", "10.0.0.7:80", "--user", "  "}, "x");
  EXPECT_FALSE(r.options);
  EXPECT_NE(r.error.find("needs --user"), std::string::npos) << r.error;
}

TEST(AppOptions, CountsCharactersNotBytes) {
  // Seven characters of three bytes each.
  const ZQAppOptionsResult r =
      zqParseAppOptions({"--add-device", "10.0.0.7:80", "--user", "管理员管理员管"}, "密码");
  // The name is 21 bytes long, so a limit of 20 counted in bytes would refuse it; counted in
  // characters it is 7.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->deviceUser, "管理员管理员管");
}

}  // namespace

TEST(AppOptions, TakesTheScannerFramesFolder) {
  // The parser stores the folder's name without opening it, so the folder need not exist for this
  // test.
  const ZQAppOptionsResult r = zqParseAppOptions(words("--scan-frames /tmp/frames"), nullptr);
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->scanFrames, "/tmp/frames");
  // As the last word the option has no value and is refused as unknown or incomplete.
  EXPECT_FALSE(zqParseAppOptions(words("--scan-frames"), nullptr).options);
  // Ties the help text to the parser: an option taken here has to be named there too.
  EXPECT_NE(zqAppUsage("app").find("--scan-frames DIR"), std::string::npos);
}

TEST(AppOptions, TakesTheCloudCertificateAuthorities) {
  const ZQAppOptionsResult r =
      zqParseAppOptions(words("--headless --cloud-ca /etc/cloud/ca.pem"), nullptr);
  ASSERT_TRUE(r.options) << r.error;
  // Only the path is kept; the file is not read while parsing, so no certificate is needed here.
  EXPECT_EQ(r.options->cloudCa, "/etc/cloud/ca.pem");
  // An empty path is what makes zqApplyCloudOptions return before it touches the cloud settings.
  EXPECT_TRUE(zqParseAppOptions(words("--headless"), nullptr).options->cloudCa.empty());
  EXPECT_FALSE(zqParseAppOptions(words("--cloud-ca"), nullptr).options);
  EXPECT_NE(zqAppUsage("app").find("--cloud-ca FILE"), std::string::npos);
}

TEST(AppOptions, TakesTheStunPorts) {
  // The order counts: the first number is the private port and the second the classic one.
  const ZQAppOptionsResult r = zqParseAppOptions(words("--stun-ports 4100,3500"), nullptr);
  ASSERT_TRUE(r.options) << r.error;
  ASSERT_TRUE(r.options->stunPorts);
  EXPECT_EQ(r.options->stunPorts->privatePort, 4100);
  EXPECT_EQ(r.options->stunPorts->classicPort, 3500);
  const ZQAppOptionsResult none = zqParseAppOptions(words("--headless"), nullptr);
  // Left out, the optional stays empty and zqApplyCloudOptions does not call setStunPorts.
  EXPECT_FALSE(none.options->stunPorts);
  // In turn: no value, no comma, nothing after the comma, a port below the range, one above it,
  // letters, and a third number, which ends up in the second port's text.
  for (const char *refused :
       {"--stun-ports", "--stun-ports 4100", "--stun-ports 4100,", "--stun-ports 0,3478",
        "--stun-ports 4100,70000", "--stun-ports a,b", "--stun-ports 4100,3500,1"})
    EXPECT_FALSE(zqParseAppOptions(words(refused), nullptr).options) << refused;
  EXPECT_NE(zqAppUsage("app").find("--stun-ports P,C"), std::string::npos);
}
