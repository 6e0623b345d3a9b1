// The guide video against web servers on loopback: lighttpd behind a TLS
// front (the test CA) serving an MP4 made by ffmpeg, with ranges; a small
// Python server for error replies.
#include "app/settings/zq_user_guide_video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "app/foundation/zq_app_storage.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/http_session.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace {

namespace fs = std::filesystem;
const char *const kGuideEn = "/JQView/Guide/Version2.25.0/guide_en.mp4";
const char *const kGuideCn = "/JQView/Guide/Version2.25.0/guide.mp4";

// Reads in binary and returns the whole content; a file that cannot be opened gives an empty
// string.
std::string guideFileText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own folder, stores and session, while the certificates and the generated
// videos are shared by the suite. A test that changes a served file must therefore put it back.
class GuideVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new testsupport::TestCertificates("zq_user_guide_video_test");
    const fs::path dir = certs_->dir() / "www/JQView/Guide/Version2.25.0";
    fs::create_directories(dir);
    // About 3 MB of barely compressible video: well over the finishing size.
    const std::string made = (dir / "guide_en.mp4").string();
    const std::string command =
        "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i "
        "testsrc2=size=640x360:rate=25 -f lavfi -i anoisesrc -t 6 "
        "-c:v mpeg4 -q:v 1 -c:a aac -shortest '" +
        made + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Both languages serve identical bytes, so the tests tell them apart by path, not by content.
    fs::copy_file(made, dir / "guide.mp4");
  }
  static void TearDownTestSuite() {
    delete certs_;
    certs_ = nullptr;
  }

  void SetUp() override {
    // Process id and test name keep parallel runs apart; what an earlier run left under the same
    // name is removed first.
    root_ = fs::temp_directory_path() /
            ("settings-guide-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Documents");
    fs::create_directories(root_ / "web");
    settings_ = std::make_unique<platform::Defaults>((root_ / "settings.json").string());
    userDefaults_ = std::make_unique<platform::Defaults>((root_ / "user.json").string());
    storage_ = std::make_unique<ZQAppStorage>(*settings_);
    platform::HttpSessionConfig config;
    config.caBundle = certs_->path("ca.pem");
    // Runs callbacks directly where the session delivers them. download() blocks the test's
    // thread, so a completion queued for that thread would never run.
    config.deliver = [](std::function<void()> f) { f(); };
    session_ = std::make_shared<platform::HttpSession>(config);
  }
  void TearDown() override {
    session_.reset();
    front_.stop();
    server_.stop();
    fs::remove_all(root_);
  }

  // Starts two processes: lighttpd serves plain HTTP on loopback, and socat ends TLS in front of
  // it and forwards to that port. The client sees just the front, whose address becomes the host
  // setting.
  void startWebServer() {
    const std::string d = (root_ / "web").string();
    std::vector<int> ports;
    ASSERT_TRUE(testsupport::startOnFreePorts(server_, 1, ports, [&](const std::vector<int> &p) {
      // The temporary stream closes at the end of this statement, so the configuration is on disk
      // before the command that reads it is returned. Its log format gives lines such as: 206
      // "bytes=0-" /JQView/Guide/...
      std::ofstream(d + "/lighttpd.conf")
          << "server.document-root = \"" << (certs_->dir() / "www").string()
          << "\"\nserver.bind = \"127.0.0.1\"\nserver.port = " << p[0] << "\nserver.errorlog = \""
          << d << "/error.log\"\n"
          << "server.modules = (\"mod_accesslog\")\naccesslog.filename = \"" << d
          << "/access.log\"\naccesslog.format = \"%s \\\"%{Range}i\\\" %U\"\n"
          << "mimetype.assign = (\".mp4\" => \"video/mp4\")\n";
      return std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", d + "/lighttpd.conf"};
    }));
    // Taken out now because the next call fills the same vector with the front's port.
    const int backend = ports[0];
    ASSERT_TRUE(testsupport::startOnFreePorts(front_, 1, ports, [&](const std::vector<int> &p) {
      return std::vector<std::string>{
          "/usr/bin/socat",
          "OPENSSL-LISTEN:" + std::to_string(p[0]) +
              ",bind=127.0.0.1,reuseaddr,fork,verify=0,cert=" + certs_->path("local.pem") +
              ",key=" + certs_->path("local.key"),
          "TCP:127.0.0.1:" + std::to_string(backend)};
    }));
    settings_->set(ZQUserGuideVideo::kHostKey, "https://127.0.0.1:" + std::to_string(ports[0]));
  }
  // Stops both servers before reading, so the log no longer grows. After this call nothing can be
  // fetched, which the offline half of the first test depends on.
  std::string accessLog() {
    front_.stop();
    server_.stop();
    return guideFileText(root_ / "web/access.log");
  }

  // A new object over the same stores and folder stands for a later visit to the screen. It has to
  // come from make_shared, since the download looks itself up through weak_from_this().
  std::shared_ptr<ZQUserGuideVideo> video(bool english) {
    ZQUserGuideVideoEnvironment env;
    env.storage = storage_.get();
    env.userDefaults = userDefaults_.get();
    env.documentsPath = (root_ / "Documents").string();
    env.english = english;
    env.session = session_;
    return std::make_shared<ZQUserGuideVideo>(env);
  }
  static bool download(ZQUserGuideVideo &v) {
    // std::function needs a copyable callable and a promise is not one, so the callback shares it
    // through a pointer.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    v.downLoadUserGuideVideo([promise](bool finished) { promise->set_value(finished); });
    EXPECT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return result.get();
  }
  // Skips the leading slash: joining "www" with the absolute "/JQView/..." would drop the left
  // side and name a path at the file system's root.
  fs::path served(const char *path) const { return certs_->dir() / "www" / (path + 1); }

  static testsupport::TestCertificates *certs_;
  fs::path root_;
  // ZQAppStorage is built over *settings_, so settings_ is declared first and destroyed after
  // storage_.
  std::unique_ptr<platform::Defaults> settings_, userDefaults_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::shared_ptr<platform::HttpSession> session_;
  testsupport::PeerProcess server_, front_;
};

testsupport::TestCertificates *GuideVideo::certs_ = nullptr;

TEST_F(GuideVideo, TheFirstVisitDownloadsTheNextPlaysLocallyOffline) {
  // A smaller file could not pass the 2,000,000-byte minimum, and the test would fail for the
  // wrong reason.
  ASSERT_GE(fs::file_size(served(kGuideEn)), 2'500'000u);
  startWebServer();
  auto first = video(true);
  const ZQUserGuideVideo::Source online = first->chooseSource();
  EXPECT_TRUE(online.download);
  EXPECT_EQ(online.url, *settings_->stringFor(ZQUserGuideVideo::kHostKey) + kGuideEn);
  EXPECT_TRUE(download(*first));
  EXPECT_TRUE(storage_->readEnUserGuideVideoHasDownLoadFlag());
  EXPECT_EQ(first->getLocalUserGuideVersionString(), "2.25.0");
  EXPECT_EQ(first->currentLength(), first->totalLength());
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of video.
  EXPECT_TRUE(guideFileText(first->getLocalUserGuideMp4Path()) == guideFileText(served(kGuideEn)));
  const std::string log = accessLog();
  // No copy existed, so the range starts at 0, and the server answers even that with 206.
  EXPECT_NE(log.find("206 \"bytes=0-\" " + std::string(kGuideEn)), std::string::npos) << log;

  // The servers are gone: the copy plays, nothing is fetched.
  const ZQUserGuideVideo::Source local = video(true)->chooseSource();
  EXPECT_FALSE(local.download);
  EXPECT_EQ(local.url, (root_ / "Documents/user_guide_en.mp4").string());

  // The Chinese interface has its own copy, version and flag.
  auto chinese = video(false);
  EXPECT_FALSE(chinese->readUserGuideHasDownLoadEnd());
  EXPECT_EQ(chinese->getLocalUserGuideVersionString(), "");
  const ZQUserGuideVideo::Source other = chinese->chooseSource();
  EXPECT_TRUE(other.download);
  EXPECT_NE(other.url.find(kGuideCn), std::string::npos);
  EXPECT_TRUE(fs::exists(root_ / "Documents/user_guide_en.mp4"));
}

TEST_F(GuideVideo, ADownloadUnderTwoMillionBytesStaysUnfinished) {
  // The Chinese file cut to 1.9 MB for this test only.
  const std::string whole = guideFileText(served(kGuideCn));
  // The reply is good and complete at 1,900,000 bytes, so the 2,000,000-byte minimum is the one
  // condition left to refuse it.
  std::ofstream(served(kGuideCn), std::ios::binary | std::ios::trunc) << whole.substr(0, 1'900'000);
  startWebServer();
  auto v = video(false);
  EXPECT_TRUE(v->chooseSource().download);
  const bool finished = download(*v);
  // Restored before the expectations, because the served folder belongs to the whole suite.
  std::ofstream(served(kGuideCn), std::ios::binary | std::ios::trunc) << whole;
  EXPECT_FALSE(finished);
  EXPECT_EQ(v->currentLength(), 1'900'000);
  EXPECT_FALSE(storage_->readCnUserGuideVideoHasDownLoadFlag());
  EXPECT_EQ(v->getLocalUserGuideVersionString(), "");
  // The next visit deletes the partial copy and plays online again.
  EXPECT_TRUE(fs::exists(v->getLocalUserGuideMp4Path()));
  // File present and flag unset is the unfinished case, in which chooseSource() deletes the copy.
  EXPECT_TRUE(video(false)->chooseSource().download);
  EXPECT_FALSE(fs::exists(v->getLocalUserGuideMp4Path()));
}

TEST_F(GuideVideo, AnErrorReplyNeverFinishes) {
  // Answers every request with the status named by the path's first
  // segment and a body longer than the finishing size.
  const std::string script =
      "import http.server,sys\n"
      "class H(http.server.BaseHTTPRequestHandler):\n"
      "  def do_GET(self):\n"
      "    body=b'x'*2500000\n"
      "    self.send_response(int(self.path.split('/')[1]))\n"
      "    self.send_header('Content-Length',str(len(body)))\n"
      "    self.end_headers()\n"
      "    self.wfile.write(body)\n"
      "  def log_message(self,*a): pass\n"
      "http.server.HTTPServer(('127.0.0.1',int(sys.argv[1])),H).serve_forever()\n";
  std::vector<int> ports;
  ASSERT_TRUE(testsupport::startOnFreePorts(server_, 1, ports, [&](const std::vector<int> &p) {
    return std::vector<std::string>{"/usr/bin/python3", "-c", script, std::to_string(p[0])};
  }));
  for (const char *status : {"404", "500", "302"}) {
    // The status becomes part of the origin, so the request path is "/404/JQView/..." and the
    // script's split finds "404" at index 1.
    settings_->set(ZQUserGuideVideo::kHostKey,
                   "http://127.0.0.1:" + std::to_string(ports[0]) + "/" + status);
    auto v = video(true);
    // Also removes the empty file left by the round before, as the flag is still unset.
    v->chooseSource();
    EXPECT_FALSE(download(*v)) << status;
    EXPECT_FALSE(storage_->readEnUserGuideVideoHasDownLoadFlag()) << status;
    // The download creates the file empty, and the response callback refuses the status before it
    // opens the stream, so none of the 2,500,000 body bytes arrive in it.
    EXPECT_EQ(fs::file_size(v->getLocalUserGuideMp4Path()), 0u) << status;
  }
}

// Each row sets file, flag and version directly, without a server. The local copy wins in the one
// row where all three agree; in the others a present file is deleted.
TEST_F(GuideVideo, TheSourceFollowsTheCopyTheFlagAndTheVersion) {
  struct Case {
    const char *name;
    bool copy, flag;
    const char *version;
    bool local, copyKept;
  };
  const Case cases[] = {
      {"finished and newest", true, true, "2.25.0", true, true},
      {"unfinished", true, false, "2.25.0", false, false},
      {"older version", true, true, "2.24.0", false, false},
      {"no version", true, true, "", false, false},
      {"no copy", false, true, "2.25.0", false, false},
  };
  for (const Case &c : cases) {
    fs::remove_all(root_ / "Documents");
    fs::create_directories(root_ / "Documents");
    auto v = video(false);
    // Three bytes are enough: the choice looks at the file's presence, not its size.
    if (c.copy) std::ofstream(v->getLocalUserGuideMp4Path()) << "mp4";
    storage_->writeCnUserGuideVideoHasDownLoadFlag(c.flag);
    v->writeLocalUserGuideVersionString(c.version);
    const ZQUserGuideVideo::Source s = v->chooseSource();
    EXPECT_EQ(s.download, !c.local) << c.name;
    EXPECT_EQ(s.url == v->getLocalUserGuideMp4Path(), c.local) << c.name;
    EXPECT_EQ(fs::exists(v->getLocalUserGuideMp4Path()), c.copyKept) << c.name;
  }
  EXPECT_EQ(ZQUserGuideVideo::versionFromPath("/JQView/Guide/Version2.25.0/guide.mp4"), "2.25.0");
  EXPECT_EQ(ZQUserGuideVideo::versionFromPath("/JQView/Guide/guide.mp4"), "");
  // The segment is exactly seven characters long, so nothing is left for the version.
  EXPECT_EQ(ZQUserGuideVideo::versionFromPath("/a/Version/b"), "");
}

}  // namespace
