// The event snapshots on the phone: plain names, the "alarmPic" folder and
// the downloads on fake device calls.
#include "app/alarm/zq_alarm_event_downloads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

using zqalarm::ZQAlarmDownloadCalls;

class AlarmDownloads : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Paths::setAppHome(home_.path());
    saved_ = zqalarm::zqAlarmDownloadCalls();
    auto local = std::make_shared<ZQLocalDeviceInfoBean>();
    local->rowid = 7;
    local->ip = "127.0.0.1";
    local->port = 8080;
    device_->setLocalDeviceInfo(local);
    device_->setSdkType("SDK3");
    auto &c = zqalarm::zqAlarmDownloadCalls();
    c.deviceByDeviceId = [this](const std::string &id) {
      return id == device_->deviceId() ? device_ : nullptr;
    };
    c.runInBackground = [this](std::function<void()> task) {
      ++background_;
      task();
    };
    c.runOnMain = [this](std::function<void()> task) {
      onMain_ = true;
      task();
      onMain_ = false;
    };
    c.saveSnapShotFile = [this](void *, const std::string &url, const std::string &target,
                                int32_t) {
      saves_.push_back({url, target});
      // The device writes part of the picture before it fails.
      std::ofstream(target + ".jpg") << (failSave_ ? "half" : "\xFF\xD8picture");
      return failSave_ ? 7 : 0;
    };
    c.zezeFetch = [this](const ZQAlarmDownloadCalls::Device &, const std::string &url,
                         std::function<void(int64_t, const std::string &)> done) {
      fetches_.push_back(url);
      done(0, "picture");
    };
    event_->deviceId = device_->deviceId();
  }
  void TearDown() override {
    zqalarm::zqAlarmDownloadCalls() = saved_;
    platform::Paths::setAppHome("");
  }
  std::shared_ptr<ZQAlarmPicInfo> picInfo(void *login, std::vector<std::string> urls,
                                          std::string name = "pic") {
    auto info = std::make_shared<ZQAlarmPicInfo>();
    info->loginInfoSdk3 = login;
    info->fileName = "0_1_10_00_00";
    for (auto &u : urls) {
      ZQFileBean f;
      f.imageUrl = u;
      f.fileName = name;
      f.size = 100;
      info->alarmPicList.push_back(f);
    }
    event_->picInfo = info;
    return info;
  }
  std::vector<std::string> filesUnder(const std::string &folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto &e : fs::recursive_directory_iterator(folder, ec))
      if (e.is_regular_file()) out.push_back(e.path().string());
    return out;
  }

  foundation_test::ScratchFolder home_;
  ZQAlarmDownloadCalls saved_;
  std::shared_ptr<ZQDeviceInfoBean> device_ = std::make_shared<ZQDeviceInfoBean>();
  std::shared_ptr<ZQAlarmEventBean> event_ = std::make_shared<ZQAlarmEventBean>();
  int background_ = 0;
  bool onMain_ = false;
  bool failSave_ = false;
  std::vector<std::pair<std::string, std::string>> saves_;
  std::vector<std::string> fetches_;
};

TEST(AlarmPlainNames, DeviceNamesBecomePlainNames) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"snap_1", "snap_1"},
      {"../../etc/passwd", "passwd"},
      {"a/b/c.jpg", "c.jpg"},
      {"a\\b\\c", "c"},
      {".hidden", "hidden"},
      {"...", "_."},
      {"..", "_"},
      {"a..b", "a_b"},
      {"/", ""},
      {std::string("ok\0/../x", 8), "ok"},
      {"", ""},
      {"名字.jpg", "名字.jpg"},
  };
  for (const Case &c : cases) EXPECT_EQ(zqalarm::plainFileName(c.in), c.out) << c.in;
}

TEST_F(AlarmDownloads, FoldersStayUnderAlarmPic) {
  const std::string root = platform::Paths::documentsPath() + "/alarmPic";
  EXPECT_EQ(zqalarm::alarmPicFolder(), root);
  EXPECT_EQ(zqalarm::creatFilePath("ev1"), root + "/ev1");
  EXPECT_TRUE(fs::is_directory(root + "/ev1"));
  // A file in the folder's place gives way to the folder.
  std::ofstream(root + "/ev2") << "x";
  EXPECT_EQ(zqalarm::creatFilePath("ev2"), root + "/ev2");
  EXPECT_TRUE(fs::is_directory(root + "/ev2"));
  for (const char *bad : {"../out", "a/b", ".x", "..", ""})
    EXPECT_EQ(zqalarm::creatFilePath(bad), "") << bad;
  EXPECT_FALSE(fs::exists(platform::Paths::documentsPath() + "/out"));
}

TEST_F(AlarmDownloads, AddressesOnlyOnTheDevicesOwnHostAndPort) {
  struct Case {
    const char *url;
    bool ok;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/pic?id=1", true},
      {"https://127.0.0.1:8080/p", true},
      {"http://127.0.0.1:8081/pic", false},
      {"http://127.0.0.2:8080/pic", false},
      {"http://127.0.0.1/pic", false},
      {"http://u:p@127.0.0.1:8080/pic", false},
      {"ftp://127.0.0.1:8080/pic", false},
      {"/local/pic", false},
      {"http://127.0.0.1:8080.evil.com/", false},
  };
  for (const Case &c : cases) EXPECT_EQ(zqalarm::isUrlOnDevice(c.url, *device_), c.ok) << c.url;
}

TEST_F(AlarmDownloads, ASavedPictureTakesItsNameOnlyWhenWhole) {
  int login = 0;
  auto info = picInfo(&login, {"http://127.0.0.1:8080/snap/1"}, "../../evil");
  ZQFileBean item = info->alarmPicList[0];
  zqalarm::downloadImageWithImageFile(*event_, item, *info);
  const std::string folder = zqalarm::alarmPicFolder() + "/0_1_10_00_00";
  EXPECT_EQ(item.path, folder + "/evil.jpg");
  ASSERT_EQ(saves_.size(), 1u);
  EXPECT_NE(saves_[0].second, folder + "/evil");  // written under another name first
  EXPECT_EQ(filesUnder(zqalarm::alarmPicFolder()), std::vector<std::string>{item.path});
  // Present already: nothing happens.
  zqalarm::downloadImageWithImageFile(*event_, item, *info);
  EXPECT_EQ(saves_.size(), 1u);
}

TEST_F(AlarmDownloads, AFailedSaveLeavesNoPathAndNoFile) {
  failSave_ = true;
  int login = 0;
  auto info = picInfo(&login, {"http://127.0.0.1:8080/snap/1"});
  ZQFileBean item = info->alarmPicList[0];
  zqalarm::downloadImageWithImageFile(*event_, item, *info);
  EXPECT_EQ(item.path, "");
  EXPECT_EQ(saves_.size(), 1u);
  EXPECT_TRUE(filesUnder(zqalarm::alarmPicFolder()).empty());
}

TEST_F(AlarmDownloads, RefusedItemsReachNoDevice) {
  int login = 0;
  struct Case {
    std::string url, name, folder;
  };
  const Case cases[] = {
      {"http://admin@198.51.100.7:8080/snap", "pic", "ev"},
      {"ftp://127.0.0.1:8080/snap", "pic", "ev"},
      {"http://127.0.0.1:8080/" + std::string(600, 'a'), "pic", "ev"},
      {"http://127.0.0.1:8080/snap", "dir/", "ev"},
      {"http://127.0.0.1:8080/snap", "pic", "../ev"},
  };
  for (const Case &c : cases) {
    auto info = picInfo(&login, {c.url}, c.name);
    info->fileName = c.folder;
    ZQFileBean item = info->alarmPicList[0];
    item.path = "/somewhere/stale.jpg";
    zqalarm::downloadImageWithImageFile(*event_, item, *info);
    EXPECT_EQ(item.path, "") << c.url << " " << c.name << " " << c.folder;
  }
  EXPECT_TRUE(saves_.empty());
  // The ZEZE path refuses the same way and still completes.
  int completions = 0;
  ZQFileBean foreign;
  foreign.imageUrl = "http://198.51.100.7:8080/ZEZE/V1.0/Media/x";
  zqalarm::downloadImageWithImageFile(*event_, foreign, ZQAlarmPicInfo(), [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(fetches_.empty());
}

TEST_F(AlarmDownloads, APortMappedDevicesPictureIsAskedAtTheAddressItIsReachedAt) {
  // Reached at 203.0.113.9:8080, the recorder names its own address behind
  // the mapping in its picture addresses.
  device_->localDeviceInfo()->ip = "203.0.113.9";
  struct Case {
    std::string named, asked;
  };
  const Case cases[] = {
      {"http://192.168.1.64:80/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/a?x=1",
       "http://203.0.113.9:8080/ZEZE/V1.0/Channels/1/Alarm/Snapshot/Files/a?x=1"},
      {"http://203.0.113.9/snap", "http://203.0.113.9:8080/snap"},
      {"http://203.0.113.9:8080/snap", "http://203.0.113.9:8080/snap"},
  };
  int login = 0;
  for (const Case &c : cases) {
    saves_.clear();
    auto info = picInfo(&login, {c.named}, "pic");
    ZQFileBean item = info->alarmPicList[0];
    zqalarm::downloadImageWithImageFile(*event_, item, *info);
    ASSERT_EQ(saves_.size(), 1u) << c.named;
    EXPECT_EQ(saves_[0].first, c.asked);
    EXPECT_FALSE(item.path.empty()) << c.named;
    EXPECT_EQ(zqalarm::pictureUrlOnDevice(c.named, *device_), c.asked);
    fs::remove(item.path);
  }
}

TEST_F(AlarmDownloads, DownloadAllCompletesOnceOnMain) {
  struct Case {
    bool sdk3;
    size_t items;
  };
  for (const Case c : {Case{true, 0}, Case{false, 0}, Case{true, 2}, Case{false, 3}}) {
    int login = 0;
    std::vector<std::string> urls;
    for (size_t i = 0; i < c.items; ++i)
      urls.push_back("http://127.0.0.1:8080/snap/" + std::to_string(i));
    auto info = picInfo(c.sdk3 ? &login : nullptr, urls);
    for (size_t i = 0; i < c.items; ++i) info->alarmPicList[i].fileName = "p" + std::to_string(i);
    int calls = 0;
    bool wasOnMain = false;
    background_ = 0;
    fetches_.clear();
    zqalarm::downloadAllImageFromDeviceEventWithComplete(event_, [&] {
      ++calls;
      wasOnMain = onMain_;
    });
    EXPECT_EQ(calls, 1) << c.items;
    EXPECT_TRUE(wasOnMain) << c.items;
    EXPECT_EQ(background_, static_cast<int>(c.items));
    const ZQAlarmPicInfo after = info->snapshot();
    for (size_t i = 0; i < c.items; ++i) {
      if (c.sdk3)
        EXPECT_TRUE(fs::is_regular_file(after.alarmPicList[i].path)) << i;
      else
        EXPECT_EQ(after.alarmPicList[i].path, "") << i;
    }
    EXPECT_EQ(fetches_.size(), c.sdk3 ? 0u : c.items);
  }
  // No event, no picture record: still once.
  int calls = 0;
  zqalarm::downloadAllImageFromDeviceEventWithComplete(nullptr, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

}  // namespace
