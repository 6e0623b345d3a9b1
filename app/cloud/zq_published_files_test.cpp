// The published files as nginx serves them over TLS (a test certificate made
// here): the app configuration fetched and stored part by part, the notice
// and the privacy versions the settings store asks for; a failed fetch
// keeps what was stored.
#include "app/cloud/zq_published_files_fetch.h"

#include <gtest/gtest.h>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

using cloud_test::Certificates;
namespace fs = std::filesystem;

namespace {

const char *kAppCfg = R"({"result":0,"description":"","data":{
  "DemoCfg":{"CDNSupport":"true","url01":"rtsp://demo/1"},
  "LiveCfg":{"T":"900","D":"20"},
  "PrivacyPolicyCfg":{"versionEn":5,"versionZh":6},
  "SDKCfg":{"ipcSDK3Version":"3.1","nvrSDK3Version":"3.2"},
  "ZEZECfg":{"ipcFwvExcept":"1.0.1","nvrFwvExcept":"2.0.1"},
  "SupportPushType":1}})";
const char *kNotice = R"({"result":"0","data":{"Noticeflag":"true","SDK3Flag":"true",
  "SDK3Access":"hv-1;hv-2","Distributedflag":"false"}})";

class PublishedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs_.ok());
    const fs::path www = certs_.dir() / "www";
    fs::create_directories(www);
    std::ofstream(www / "AppCfg.json") << kAppCfg;
    std::ofstream(www / "notice.json") << kNotice;
    std::vector<int> ports;
    ASSERT_TRUE(testsupport::startOnFreePorts(nginx_, 1, ports, [&](const std::vector<int> &p) {
      const fs::path conf = certs_.dir() / "nginx.conf";
      const std::string d = certs_.dir().string();
      std::ofstream(conf) << "daemon off;\nmaster_process off;\npid " << d
                          << "/nginx.pid;\nerror_log " << d
                          << "/error.log;\nevents {}\nhttp {\n access_log off;\n"
                             " client_body_temp_path "
                          << d << "/body;\n proxy_temp_path " << d << "/proxy;\n fastcgi_temp_path "
                          << d << "/fastcgi;\n uwsgi_temp_path " << d << "/uwsgi;\n scgi_temp_path "
                          << d << "/scgi;\n server {\n  listen 127.0.0.1:" << p[0]
                          << " ssl;\n  ssl_certificate " << certs_.path("local.pem")
                          << ";\n  ssl_certificate_key " << certs_.path("local.key") << ";\n  root "
                          << www.string() << ";\n  default_type application/json;\n }\n}\n";
      return std::vector<std::string>{"/usr/sbin/nginx", "-e", d + "/error.log", "-p", d, "-c",
                                      conf.string()};
    }));
    storage_ = std::make_unique<ZQAppStorage>(*scratch_.defaults);
    zqcloud::ZQHttpApi::useStorage(storage_.get());
    manager_ = std::make_unique<ZQAfnetWorkManager>(certs_.path("ca.pem"));
    ZQAfnetWorkManager::useManager(manager_.get());
    storage_->writeAppModel(3);
    storage_->defaults().set(ZQPublicUtil::kForeignHostKey,
                             "127.0.0.1:" + std::to_string(ports[0]));
  }
  void TearDown() override {
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
  }

  bool wait(const std::function<void(std::function<void(bool)>)> &fetch) {
    auto result = std::make_shared<std::optional<bool>>();
    fetch([result](bool stored) { *result = stored; });
    platform::mainQueue()->runUntil([&] { return result->has_value(); }, 20);
    return result->value_or(false);
  }

  Certificates certs_{"zq_published_files_test"};
  testsupport::PeerProcess nginx_;
  ScratchStorage scratch_;
  std::unique_ptr<ZQAppStorage> storage_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
};

}  // namespace

TEST_F(PublishedFiles, AppConfigurationAndNoticeAreStored) {
  ZQAppStorage &s = *storage_;
  s.isUpdateDemoDevInfo = true;  // the fetch clears the mark before it asks
  ASSERT_TRUE(wait([&](auto done) { zqFetchAppConfiguration(s, done); }));
  EXPECT_TRUE(s.isUpdateDemoDevInfo);
  EXPECT_EQ(s.readZEZECfgInfo()->ipcFwvExceptString, "1.0.1");
  EXPECT_EQ(s.readSDKCfgInfo()->nvrSDK3Version, "3.2");
  EXPECT_EQ(s.readCdnDemoInfo()->cdnSupport, "true");
  EXPECT_EQ(s.readPlayTimeLimitInfo()->LimitTime, "900");
  EXPECT_EQ(s.readPrivacyPolicyVersion()->at("versionEn").asInt(), 5);
  EXPECT_EQ(s.readPushTypeCfg(), 1u);

  ASSERT_TRUE(wait([&](auto done) { zqFetchNotice(s, done); }));
  EXPECT_TRUE(s.readSDK3CloseFlag());
  EXPECT_EQ(s.readSDK3AccessFlag(), "hv-1;hv-2");

  // A file that is not there: nothing changes, the mark stays cleared.
  fs::remove(certs_.dir() / "www" / "AppCfg.json");
  EXPECT_FALSE(wait([&](auto done) { zqFetchAppConfiguration(s, done); }));
  EXPECT_FALSE(s.isUpdateDemoDevInfo);
  EXPECT_EQ(s.readSDKCfgInfo()->nvrSDK3Version, "3.2");
}

TEST_F(PublishedFiles, PrivacyVersionsFetchedWhenAccepted) {
  zqInstallAppConfigurationFetch(*storage_);
  storage_->writeSecurityFlag(true);
  ASSERT_TRUE(platform::mainQueue()->runUntil(
      [&] { return storage_->readPrivacyPolicyVersion().has_value(); }, 20));
  EXPECT_EQ(storage_->readPrivacyPolicyVersion()->at("versionZh").asInt(), 6);
}
