// The advertisement's picture cache against lighttpd behind a TLS front
// (socat, test CA): both pictures land as PNG whatever they were served as,
// the record is stored only then, a current record downloads nothing, an
// app update downloads again, and an address that is not http(s) is never
// fetched.

#include "app/settings/zq_ad_picture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/yy_json_helper.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace fs = std::filesystem;

namespace {

// The certificates and the two served pictures are made once for the suite. Each test starts its
// own lighttpd, which speaks plain HTTP, and a socat in front of it that ends TLS, so the cache
// makes real https requests on the loopback address.
class ADPictureCache : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certs_ = new testsupport::TestCertificates("zq_ad_picture_cache_test");
    www_ = new fs::path(certs_->dir() / "www");
    fs::create_directories(*www_ / "normal");
    fs::create_directories(*www_ / "festival");
    // A failure is only noted here; the ASSERT in SetUp() then stops each test with a message. The
    // pictures are made only if the certificates were.
    ok_ = certs_->ok() &&
          testsupport::runToEnd({"/usr/bin/convert", "-size", "62x134", "xc:#c8102e",
                                 (*www_ / "normal/0046.jpg").string()}) == 0 &&
          testsupport::runToEnd({"/usr/bin/convert", "-size", "62x134", "xc:#f6a623",
                                 (*www_ / "festival/0046.jpg").string()}) == 0;
  }
  static void TearDownTestSuite() {
    delete www_;
    delete certs_;
  }

  void SetUp() override {
    ASSERT_TRUE(ok_) << "certificates or pictures were not made";
    const std::string d = scratch_.folder / "web";
    fs::create_directories(d);
    std::vector<int> ports;
    // The configuration is written inside the callback because it has to contain the port picked
    // for this attempt.
    ASSERT_TRUE(testsupport::startOnFreePorts(web_, 1, ports, [&](const std::vector<int> &p) {
      std::ofstream(d + "/lighttpd.conf")
          << "server.document-root = \"" << www_->string() << "\"\nserver.bind = \"127.0.0.1\"\n"
          << "server.port = " << p[0] << "\nserver.errorlog = \"" << d << "/error.log\"\n"
          << "mimetype.assign = (\".jpg\" => \"image/jpeg\")\n";
      // -D keeps lighttpd in the foreground, so the process started here is the server itself and
      // can be stopped later.
      return std::vector<std::string>{"/usr/sbin/lighttpd", "-D", "-f", d + "/lighttpd.conf"};
    }));
    // The second start reuses `ports`, so the web server's port is copied out first.
    const int backend = ports[0];
    // fork serves each connection in a child process, so both pictures can be fetched at the same
    // time. verify=0 only means that socat asks the client for no certificate; the client still
    // checks the server's against ca.pem.
    ASSERT_TRUE(testsupport::startOnFreePorts(front_, 1, ports, [&](const std::vector<int> &p) {
      return std::vector<std::string>{
          "/usr/bin/socat",
          "OPENSSL-LISTEN:" + std::to_string(p[0]) +
              ",bind=127.0.0.1,reuseaddr,fork,verify=0,cert=" + certs_->path("local.pem") +
              ",key=" + certs_->path("local.key"),
          "TCP:127.0.0.1:" + std::to_string(backend)};
    }));
    base_ = "https://127.0.0.1:" + std::to_string(ports[0]) + "/";
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    caches_ = scratch_.folder / "Caches";
    fs::create_directories(caches_);
  }
  void TearDown() override {
    // The front goes first, since it forwards to the web server.
    front_.stop();
    web_.stop();
  }

  std::shared_ptr<ZQADInfoBean> published(const std::string &version) const {
    auto r = std::make_shared<ZQADInfoBean>();
    r->advertisementVersion = version;
    r->advertisementSwitch = "true";
    r->isAbroad = "false";
    // Both addresses end in a slash because the cache appends the picture's name directly.
    r->iOSMediaUrl = base_ + "normal/";
    r->iOSFestivalMediaUrl = base_ + "festival/";
    return r;
  }
  // Runs one whole refresh and waits for its outcome. Each call builds a new cache object with
  // both flags false; only the storage, the caches folder and versionSaved_ carry over from one
  // call to the next.
  ZQADRefreshOutcome refresh(std::shared_ptr<ZQADInfoBean> fresh, bool appUpdated = false) {
    ZQADPictureCacheOptions o;
    o.session.caBundle = certs_->path("ca.pem");
    o.storage = storage_.get();
    o.cachesPath = caches_;
    // Answers at once, so the record is already handled when setNewADImgUrl() returns.
    o.fetchRecord = [fresh](std::function<void(std::shared_ptr<ZQADInfoBean>)> answer) {
      answer(fresh);
    };
    // Once saved, the version no longer counts as changed. The cache asks more than once in a
    // refresh, so a fixed answer would not do.
    o.appVersionChanged = [this, appUpdated] { return appUpdated && !versionSaved_; };
    o.saveCurrentVersion = [this] { versionSaved_ = true; };
    auto cache = std::make_shared<ZQADPictureCache>(o);
    std::optional<ZQADRefreshOutcome> outcome;
    cache->setNewADImgUrl("0046.jpg", "https://shop.example/a",
                          [&](ZQADRefreshOutcome r) { outcome = r; });
    // The downloads report through the main queue, so the test has to run that queue itself. The
    // callback writes to the local `outcome`, which must therefore be filled before this function
    // returns; 60 seconds is the limit.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return outcome.has_value(); }, 60));
    // After a time-out the expectation above has already failed; the fallback value only lets the
    // test go on.
    return outcome.value_or(ZQADRefreshOutcome::kFetchFailed);
  }
  std::string identify(const std::string &name) const {
    std::string out;
    // %m names the format found in the file's content, so a PNG called "0046.jpg" is reported as
    // PNG.
    testsupport::runToEnd({"/usr/bin/identify", "-format", "%m %wx%h", caches_ + "/" + name},
                          std::chrono::seconds(30), &out);
    return out;
  }

  static testsupport::TestCertificates *certs_;
  static fs::path *www_;
  static bool ok_;
  ScratchStorage scratch_;
  testsupport::PeerProcess web_, front_;
  std::string base_, caches_;
  std::unique_ptr<ZQAppStorage> storage_;
  bool versionSaved_ = false;
};

testsupport::TestCertificates *ADPictureCache::certs_ = nullptr;
fs::path *ADPictureCache::www_ = nullptr;
bool ADPictureCache::ok_ = false;

TEST_F(ADPictureCache, BothPicturesLandAsPNGAndThenTheRecordIsStored) {
  EXPECT_EQ(refresh(published("4")), ZQADRefreshOutcome::kDownloaded);
  EXPECT_EQ(identify("0046.jpg"), "PNG 62x134");
  EXPECT_EQ(identify("fs_0046.jpg"), "PNG 62x134");
  auto stored = storage_->readAdvertisementInfoBean();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->advertisementVersion, "4");
  EXPECT_EQ(storage_->defaults().stringFor("adUrl").value_or(""), "https://shop.example/a");

  // Same version, same language, same app: nothing is fetched.
  fs::remove(caches_ + "/0046.jpg");
  // The picture removed above would be back if anything had been downloaded. The decision rests on
  // the record and the app version, not on the files on disk.
  EXPECT_EQ(refresh(published("4")), ZQADRefreshOutcome::kCurrent);
  EXPECT_FALSE(fs::exists(caches_ + "/0046.jpg"));
  // After an app update the pictures come again and the version is saved.
  EXPECT_EQ(refresh(published("4"), true), ZQADRefreshOutcome::kDownloaded);
  EXPECT_TRUE(versionSaved_);
  EXPECT_EQ(identify("0046.jpg"), "PNG 62x134");
}

TEST_F(ADPictureCache, AHalfFinishedRefreshKeepsTheOldRecord) {
  auto fresh = published("5");
  // The web root has no "missing" folder, so the festival picture fails on its HTTP status while
  // the normal one arrives.
  fresh->iOSFestivalMediaUrl = base_ + "missing/";
  EXPECT_EQ(refresh(fresh), ZQADRefreshOutcome::kNotDownloaded);
  // The picture that did arrive stays in the folder; only the record is held back.
  EXPECT_EQ(identify("0046.jpg"), "PNG 62x134");
  EXPECT_FALSE(fs::exists(caches_ + "/fs_0046.jpg"));
  EXPECT_FALSE(storage_->readAdvertisementInfoBean()) << "retried at the next launch";
}

TEST_F(ADPictureCache, SwitchedOffIsStoredWithoutDownloads) {
  auto fresh = published("6");
  fresh->advertisementSwitch = "false";
  EXPECT_EQ(refresh(fresh), ZQADRefreshOutcome::kSwitchedOff);
  EXPECT_FALSE(fs::exists(caches_ + "/0046.jpg"));
  // The off record has to be stored, or the app would not learn at the next launch that the
  // advertisement is off.
  ASSERT_TRUE(storage_->readAdvertisementInfoBean());
}

TEST_F(ADPictureCache, OnlyWebAddressesAreFetched) {
  auto fresh = published("7");
  // The picture really exists under this path, so it is the scheme that gets it refused and not a
  // missing file.
  fresh->iOSMediaUrl = "file://" + (*www_ / "normal").string() + "/";
  // The festival address is still https; one refused picture is enough for this outcome.
  EXPECT_EQ(refresh(fresh), ZQADRefreshOutcome::kNotDownloaded);
  EXPECT_FALSE(fs::exists(caches_ + "/0046.jpg"));
}

TEST_F(ADPictureCache, AFailedRecordFetchChangesNothing) {
  // Null is how fetchRecord reports a failed request.
  EXPECT_EQ(refresh(nullptr), ZQADRefreshOutcome::kFetchFailed);
  EXPECT_FALSE(storage_->readAdvertisementInfoBean());
}

// The record itself comes from cloud_sim's published files through the
// cloud client, as at launch; the pictures from the web server.
TEST_F(ADPictureCache, TheRecordComesFromTheCloudServiceAndThePicturesFollow) {
  const fs::path files = scratch_.folder / "published";
  fs::create_directories(files);
  // The record is wrapped in the service's answer format, with its JSON under "data". The stream
  // closes at the end of the statement, so the file is complete before the simulator starts.
  std::ofstream(files / "Advertisement.json") << R"({"result":0,"description":"","data":)"
                                              << YYJSONHelper::YYJSONString(*published("9")) << "}";
  testsupport::PeerProcess sim;
  ASSERT_TRUE(sim.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                         "--services-only", "--services-tls", certs_->path("local.pem"),
                         certs_->path("local.key"), "--services-ports", "1", "--services-files",
                         files.string()}));
  // The simulator announces its port on this line, so waiting for it also makes sure that the port
  // is known before a request is made.
  auto line = sim.waitLine("SERVICES ");
  ASSERT_TRUE(line);
  int port = 0;
  std::istringstream(*line) >> port;
  // The port stays 0 if the line holds no number.
  ASSERT_GT(port, 0);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  // Both hosts point to the simulator, so it does not matter which of the two the client picks.
  storage_->defaults().set(ZQPublicUtil::kForeignHostKey, host);
  storage_->defaults().set(ZQPublicUtil::kChinaHostKey, host);
  ZQPublicUtil::useStorage(storage_.get());
  zqcloud::ZQHttpApi::useStorage(storage_.get());
  ZQAfnetWorkManager network(certs_->path("ca.pem"));
  // From here on, shared pointers refer to objects of this test, `network` being a local. They are
  // cleared below before these objects go, and no ASSERT stands in between, because its early
  // return would skip the clearing.
  ZQAfnetWorkManager::useManager(&network);

  ZQADPictureCacheOptions o;
  o.session.caBundle = certs_->path("ca.pem");
  o.storage = storage_.get();
  o.cachesPath = caches_;
  o.appVersionChanged = [] { return false; };
  o.saveCurrentVersion = [] {};
  auto cache = std::make_shared<ZQADPictureCache>(o);
  std::optional<ZQADRefreshOutcome> outcome;
  cache->setNewADImgUrl("0046.jpg", "", [&](ZQADRefreshOutcome r) { outcome = r; });
  EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return outcome.has_value(); }, 60));
  ZQAfnetWorkManager::useManager(nullptr);
  zqcloud::ZQHttpApi::useStorage(nullptr);
  ZQPublicUtil::useStorage(nullptr);
  // An outcome that never came is an empty optional and unequal to any value, so a time-out fails
  // here too.
  EXPECT_EQ(outcome, ZQADRefreshOutcome::kDownloaded);
  EXPECT_EQ(identify("fs_0046.jpg"), "PNG 62x134");
  auto stored = storage_->readAdvertisementInfoBean();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->advertisementVersion, "9");
}

}  // namespace
