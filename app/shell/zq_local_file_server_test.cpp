// The local file server under curl: the thumbnails at the URLs the device
// manager hands the web pages, their ranges and HEAD, and 404 for the rest
// (other files of the Documents folder, encoded "..", links out of the
// folder, a Host that is not this phone's); nothing off the loopback.
#include "app/shell/zq_local_file_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/foundation/zq_data_base.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;
using foundation_test::ScratchFolder;

namespace {

// What one curl run left behind. The code stays text because curl writes "000" when no HTTP answer
// came, which is how a refused connection is told from a refused request.
struct Reply {
  int curlStatus = -1;
  std::string code, headers, body;
};

std::string readAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LocalFileServer : public ::testing::Test {
 protected:
  // The home is set first because the paths asked for below are expected under it. Port 0 gives
  // each test a free port, so it needs neither port 80 nor the rights to bind it.
  void SetUp() override {
    platform::Paths::setAppHome(home_.path());
    const std::string folder = QMTKFileUtil::creatChannelThumFilePath("dev1");
    ASSERT_FALSE(folder.empty());
    thumb_ = QMTKFileUtil::channelThumFilePathWithDeviceId("dev1", 1);
    // 7 and 256 share no factor, so the bytes run through all 256 values before repeating, NUL and
    // line ends among them. A body cut at a NUL or a range off by one then shows: byte 500 is 3500
    // % 256 = 172, its neighbour 179.
    for (int i = 0; i < 1000; ++i) image_ += static_cast<char>(i * 7 % 256);
    std::ofstream(thumb_, std::ios::binary) << image_;
    const std::string db = QMTKFileUtil::documentsPath() + "/db";
    fs::create_directories(db);
    database_ = db + "/" + ZQDataBase::kFileName;
    std::ofstream(database_) << "secret rows";
    // The link has a plain name and a picture's extension and its target exists, so only resolving
    // it to the real path tells that it leaves the folder.
    fs::create_symlink(database_, folder + "/2.jpg");
    server_ = std::make_unique<ZQLocalFileServer>(QMTKFileUtil::cameraThumbPath());
    ASSERT_TRUE(server_->start(0));
  }
  // The server goes first: its stop joins the serving thread, so no request is still reading below
  // the home when the home is withdrawn.
  void TearDown() override {
    server_.reset();
    platform::Paths::setAppHome("");
  }

  // The URL the device manager builds for a snapshot file: the server's
  // address, "/Documents", then the file's path after "Documents".
  std::string snapshotUrl(const std::string &file) const {
    // 9 is the length of "Documents". The cut is at the first occurrence, so the scratch folder's
    // own path must not contain that word.
    return server_->address() + "/Documents" + file.substr(file.find("Documents") + 9);
  }

  // The arguments go through a shell, so callers put their URLs in single quotes. The old files
  // are removed first, because an answer without a body may write none and the previous reply
  // would be read again. Without --path-as-is curl would resolve ".." itself and the server would
  // never see it.
  Reply curl(const std::string &args) {
    const std::string h = home_ / "headers", b = home_ / "body";
    fs::remove(h);
    fs::remove(b);
    Reply r;
    r.code = ScratchFolder::run("curl -s --path-as-is --max-time 10 -D '" + h + "' -o '" + b +
                                    "' -w '%{http_code}' " + args,
                                &r.curlStatus);
    r.headers = readAll(h);
    r.body = readAll(b);
    return r;
  }

  // Declared before the server, so the folder outlives it even where the test ends early.
  ScratchFolder home_;
  std::string thumb_, image_, database_;
  std::unique_ptr<ZQLocalFileServer> server_;
};

}  // namespace

TEST_F(LocalFileServer, ServesTheThumbnailsAndNothingElse) {
  const std::string base = server_->address();
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(server_->port()));
  EXPECT_EQ(snapshotUrl(thumb_), base + "/Documents/CameraThumb/dev1/1.jpg");
  struct Case {
    const char *name;
    std::string args;
    std::string code;
    std::string body;
  };
  const std::string url = "'" + snapshotUrl(thumb_) + "'";
  // The refusals stop at different checks. The database's own URL lacks the mount prefix; the
  // encoded ".." are decoded before the path is split, so they fail as segments, as does the plain
  // ".." although it would lead back to the thumbnail; the link fails on its resolved path. A
  // folder is no regular file. An absent Host gives an empty name, which is not a loopback one.
  // The last case connects from an IPv6 socket, whose owner is found in the tcp6 table alone.
  const std::vector<Case> cases = {
      {"the thumbnail", url, "200", image_},
      {"its first 100 bytes", "-r 0-99 " + url, "206", image_.substr(0, 100)},
      {"a range inside", "-r 500-509 " + url, "206", image_.substr(500, 10)},
      {"HEAD", "-I " + url, "200", ""},
      {"the database", "'" + snapshotUrl(database_) + "'", "404", ""},
      {"the database below the mount",
       "'" + base + "/Documents/CameraThumb/db/" + ZQDataBase::kFileName + "'", "404", ""},
      {"encoded .. out of the folder",
       "'" + base + "/Documents/CameraThumb/%2e%2e/db/" + ZQDataBase::kFileName + "'", "404", ""},
      {"encoded .. and slash",
       "'" + base + "/Documents/CameraThumb/dev1/..%2f..%2fdb%2f" + ZQDataBase::kFileName + "'",
       "404", ""},
      {"plain .. that stays inside", "'" + base + "/Documents/CameraThumb/dev1/../dev1/1.jpg'",
       "404", ""},
      {"a link out of the folder", "'" + base + "/Documents/CameraThumb/dev1/2.jpg'", "404", ""},
      {"a folder", "'" + base + "/Documents/CameraThumb/dev1'", "404", ""},
      {"the mount itself", "'" + base + "/Documents/CameraThumb/'", "404", ""},
      {"a missing file", "'" + base + "/Documents/CameraThumb/dev1/9.jpg'", "404", ""},
      {"another Host", "-H 'Host: pages.example.com' " + url, "404", ""},
      {"another Host on the same port",
       "-H 'Host: pages.example.com:" + std::to_string(server_->port()) + "' " + url, "404", ""},
      {"localhost", "-H 'Host: localhost:" + std::to_string(server_->port()) + "' " + url, "200",
       image_},
      {"no Host", "-H 'Host:' " + url, "404", ""},
      {"a client of the other address family",
       "-H 'Host: 127.0.0.1:" + std::to_string(server_->port()) + "' 'http://[::ffff:127.0.0.1]:" +
           std::to_string(server_->port()) + "/Documents/CameraThumb/dev1/1.jpg'",
       "200", image_},
  };
  for (const auto &c : cases) {
    const Reply r = curl(c.args);
    // curl runs without --fail, so a 404 is still status 0; anything else means that the exchange
    // itself broke.
    EXPECT_EQ(r.curlStatus, 0) << c.name;
    EXPECT_EQ(r.code, c.code) << c.name;
    // curl -I prints the headers where the body would go.
    EXPECT_EQ(r.body, c.args.rfind("-I ", 0) == 0 ? r.headers : c.body) << c.name;
    // Covers 200 and 206 alike: a partial answer carries the same caching and type headers as a
    // whole one.
    if (c.code[0] == '2') {
      EXPECT_NE(r.headers.find("Cache-Control: max-age=3600\r\n"), std::string::npos) << c.name;
      EXPECT_NE(r.headers.find("Content-Type: image/jpeg\r\n"), std::string::npos) << c.name;
    }
  }
  // HEAD sends no body but must still tell the file's full length.
  const Reply head = curl("-I " + url);
  EXPECT_NE(head.headers.find("Content-Length: 1000\r\n"), std::string::npos) << head.headers;
  // Both ends of a range count, so 0-99 is 100 bytes; the number after the slash is the whole
  // file's size.
  const Reply range = curl("-r 0-99 " + url);
  EXPECT_NE(range.headers.find("Content-Range: bytes 0-99/1000\r\n"), std::string::npos)
      << range.headers;
}

// Changing to another user takes root, so the server runs as root here and the client as nobody;
// elsewhere the test is skipped.
TEST_F(LocalFileServer, AnotherUserOfTheMachineIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can run the client as another user";
  int status = -1;
  ScratchFolder::run("command -v setpriv", &status);
  if (status != 0) GTEST_SKIP() << "no setpriv here";
  const std::string url = "'" + snapshotUrl(thumb_) + "'";
  const std::string asNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  // The home is this user's alone; the thumbnail behind it is too.
  fs::permissions(home_.path(), fs::perms::owner_all);
  // The owner is checked before the path, so each form of request gets 403 for a file that exists.
  // The curl helper is not used: it writes its files into the home, which this client cannot
  // enter.
  for (const std::string &options : {std::string(), std::string("-r 0-99 "), std::string("-I ")}) {
    const std::string code = ScratchFolder::run(
        asNobody + "curl -s --max-time 10 -o /dev/null -w '%{http_code}' " + options + url,
        &status);
    EXPECT_EQ(status, 0) << options;
    EXPECT_EQ(code, "403") << options;
  }
  // The owner still has it.
  EXPECT_EQ(curl(url).code, "200");
}

TEST_F(LocalFileServer, ListensOnTheLoopbackOnly) {
  // 127.0.0.2 is this machine too, but not the address bound.
  const Reply r = curl("'http://127.0.0.2:" + std::to_string(server_->port()) +
                       "/Documents/CameraThumb/dev1/1.jpg'");
  // The connection is never made, so curl fails and has no HTTP code to report.
  EXPECT_NE(r.curlStatus, 0);
  EXPECT_EQ(r.code, "000");
}

// The first server still holds the port, so the second one's bind fails and start falls back to a
// free port, which still counts as success.
TEST_F(LocalFileServer, ARefusedPortTakesAnotherAndSaysWhich) {
  std::mutex m;
  std::vector<std::string> lines;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) {
    std::lock_guard<std::mutex> g(m);
    lines.push_back(line);
  });
  ZQLocalFileServer second(QMTKFileUtil::cameraThumbPath());
  const uint16_t taken = server_->port();
  ASSERT_TRUE(second.start(taken));
  platform::Logger::setSink(nullptr);
  EXPECT_NE(second.port(), taken);
  EXPECT_NE(second.port(), 0);
  const std::string refused = "[LocalFileServer] port " + std::to_string(taken) +
                              " refused, serving on port " + std::to_string(second.port());
  const std::string address = "[LocalFileServer] " + second.address() + "/Documents/CameraThumb";
  // The line about the refused port adds 1 and the one with the address adds 2, so 3 means both
  // were logged; with one of them missing the sum would be 2 or 1.
  int seen = 0;
  for (auto &l : lines)
    seen += (l.find(refused) != std::string::npos) + 2 * (l.find(address) != std::string::npos);
  EXPECT_EQ(seen, 3);
  // The second server's start must not have disturbed the first, which still answers on the port
  // both asked for.
  EXPECT_EQ(curl("'" + snapshotUrl(thumb_) + "'").code, "200");
  second.stop();
  EXPECT_EQ(second.port(), 0);
  EXPECT_EQ(second.address(), "");
}

// The range is checked before the value is narrowed to 16 bits: 70000 would otherwise become 70000
// - 65536 = 4464 instead of the default.
TEST(LocalFileServerPort, SettingOrEighty) {
  ScratchFolder folder;
  platform::Defaults d(folder / "settings.json");
  struct Case {
    const char *name;
    platform::Value value;
    uint16_t want;
  };
  const std::vector<Case> cases = {
      {"unset", platform::Value(), 80},
      {"set", 8080, 8080},
      {"zero: any free port", 0, 0},
      {"too large", 70000, 80},
  };
  for (const auto &c : cases) {
    // A null value stands for a key that is not there, which is a different case from a stored 0:
    // the first gives port 80, the second asks for any free port.
    if (c.value.isNull())
      d.remove(ZQLocalFileServer::kPortKey);
    else
      d.set(ZQLocalFileServer::kPortKey, c.value);
    EXPECT_EQ(ZQLocalFileServer::portSetting(d), c.want) << c.name;
  }
}
