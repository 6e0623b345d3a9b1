/*
 * Checks how a reachability status turns into connection answers, and how thumbnail paths are
 * built, recognised, swept and deleted. The file tests start with a Home, which points the app's
 * home at a fresh temporary folder, so the paths they ask for afterwards land there and vanish
 * with it. Reachability status, the radio and carrier settings, the app home and the registered
 * channel store are process-wide state, so a test that sets one puts it back before it ends.
 */
#include "app/system/qmtk_file_util.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/system/qmtk_network_util.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/paths.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the channel store by overriding the one virtual lookup. It builds new beans on
// each call, so a change to thumbs shows at the next lookup. operator[] adds an empty entry for an
// unknown device id, which yields an empty list.
struct FakeChannelStore : ZQChannelInfoManger {
  std::map<std::string, std::vector<std::string>> thumbs;  // device id -> thumbnail paths
  std::vector<std::shared_ptr<ZQChannelInfoBean>> channelInfoListByDeviceId(
      const std::string &deviceId) override {
    std::vector<std::shared_ptr<ZQChannelInfoBean>> out;
    for (const std::string &path : thumbs[deviceId]) {
      auto channel = std::make_shared<ZQChannelInfoBean>();
      channel->setDeviceId(deviceId);
      channel->channelDetailInfo()->setCameraThumFile(path);
      out.push_back(channel);
    }
    return out;
  }
};

struct Home {
  fs::path dir;
  Home() {
    // A writable array, because mkdtemp replaces the X's in place and returns the same buffer.
    char name[] = "/tmp/qmtk_file_util_test.XXXXXX";
    dir = mkdtemp(name);
    platform::Paths::setAppHome(dir.string());
  }
  ~Home() {
    // The app home is reset before the folder goes, so it never names a deleted directory.
    platform::Paths::setAppHome("");
    fs::remove_all(dir);
  }
};

std::shared_ptr<ZQDeviceInfoBean> cloudDevicePtr(const std::string &serial) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  device->setCloudDeviceInfo(std::make_shared<ZQCloudDeviceInfoBean>());
  device->cloudDeviceInfo()->serialNumber = serial;
  return device;
}

// The temporary stream closes at the end of the statement, so the file is on disk before the next
// line runs. A missing parent folder makes it write nothing, without an error.
void touch(const std::string &path) { std::ofstream(path) << "jpg"; }

}  // namespace

TEST(QMTKNetworkUtil, StatusAndConnectionKind) {
  struct Case {
    int reachability;
    const char *radio;
    bool connected, wifi, wwan;
    int status;
    const char *kind;
  };
  // Status -1 counts as connected but is neither Wi-Fi nor WWAN, so the numeric status stays -1
  // and the kind is "unknown". The last row is connected over WWAN with a technology the text
  // table does not hold, which also gives "unknown".
  const Case cases[] = {
      {-1, "", true, false, false, -1, "unknown"},
      {0, "", false, false, false, 0, "no network"},
      {2, "", true, true, false, 2, "WIFI"},
      {1, "CTRadioAccessTechnologyLTE", true, false, true, 1, "4G"},
      {1, "CTRadioAccessTechnologyEdge", true, false, true, 1, "2.75G EDGE"},
      {1, "CTRadioAccessTechnologyCDMAEVDORevB", true, false, true, 1, "3G"},
      {1, "CTRadioAccessTechnologyNR", true, false, true, 1, "unknown"},
  };
  for (const Case &c : cases) {
    platform::Reachability::setStatus(c.reachability);
    QMTKNetworkUtil::setRadioAccessTechnology(c.radio);
    EXPECT_EQ(QMTKNetworkUtil::isConnected(), c.connected) << c.reachability;
    EXPECT_EQ(QMTKNetworkUtil::isConnectedWIFI(), c.wifi) << c.reachability;
    EXPECT_EQ(QMTKNetworkUtil::isConnectedWWAN(), c.wwan) << c.reachability;
    EXPECT_EQ(QMTKNetworkUtil::isShowAlertIfNotWifi(), c.wwan) << c.reachability;
    EXPECT_EQ(QMTKNetworkUtil::currentNetworkStatus(), c.status) << c.reachability;
    EXPECT_EQ(QMTKNetworkUtil::getCurrentNetConnectType(), c.kind) << c.radio;
  }
  platform::Reachability::setStatus(platform::kReachabilityUnknown);
  QMTKNetworkUtil::setRadioAccessTechnology("");
  // With an empty setting the carrier name comes from the environment, so the variable must be
  // gone for "unknown" to be the answer.
  unsetenv("APP_CARRIER_NAME");
  EXPECT_EQ(QMTKNetworkUtil::getCarrierName(), "unknown");
  QMTKNetworkUtil::setCarrierName("Carrier One");
  EXPECT_EQ(QMTKNetworkUtil::getCarrierName(), "Carrier One");
  QMTKNetworkUtil::setCarrierName("");
}

TEST(QMTKFileUtil, ThumbnailPaths) {
  Home home;
  const std::string root = QMTKFileUtil::documentsPath() + "/CameraThumb";
  EXPECT_EQ(QMTKFileUtil::channelThumFilePathWithDeviceId("12", 3), root + "/12/3.jpg");
  // Asking for a file path must not create the device's folder; creatChannelThumFilePath does
  // that, and calling it again on an existing folder returns the same path.
  EXPECT_FALSE(fs::exists(root + "/12"));
  EXPECT_EQ(QMTKFileUtil::creatChannelThumFilePath("12"), root + "/12");
  EXPECT_TRUE(fs::is_directory(root + "/12"));
  EXPECT_EQ(QMTKFileUtil::creatChannelThumFilePath("12"), root + "/12");

  struct Case {
    const char *id;
    bool plain;
  };
  // A dot inside a name is accepted, as in "a.b", but an empty name, the two dot entries, a slash
  // and the control characters newline and 0x7f are refused. A refused id gives an empty path from
  // both path builders.
  const Case cases[] = {{"ABCDEFGHIJ", true}, {"fastX1", true}, {"", false},    {".", false},
                        {"..", false},        {"../x", false},  {"a/b", false}, {"a\nb", false},
                        {"a\x7f", false},     {"a.b", true}};
  for (const Case &c : cases) {
    EXPECT_EQ(QMTKFileUtil::isPlainFolderName(c.id), c.plain) << c.id;
    if (!c.plain) {
      EXPECT_EQ(QMTKFileUtil::creatChannelThumFilePath(c.id), "") << c.id;
      EXPECT_EQ(QMTKFileUtil::channelThumFilePathWithDeviceId(c.id, 1), "") << c.id;
    }
  }
  // "../x" under CameraThumb would have resolved to Documents/x, so this shows that the refused
  // ids created nothing there.
  EXPECT_FALSE(fs::exists(QMTKFileUtil::documentsPath() + "/x"));
}

TEST(QMTKFileUtil, OnlyAPathInsideCameraThumbIsAThumbnail) {
  Home home;
  const std::string root = QMTKFileUtil::documentsPath() + "/CameraThumb";
  fs::create_directories(root + "/SN1");
  touch(root + "/SN1/0.jpg");
  touch(QMTKFileUtil::documentsPath() + "/secret.jpg");
  // The link "out" leads back to Documents, so "out/secret.jpg" reads as a path under the root
  // while the file it reaches lies outside.
  fs::create_directory_symlink(QMTKFileUtil::documentsPath(), root + "/out");
  struct Case {
    std::string path;
    bool inside;
  };
  // Paths are judged by where they lead: "SN1/../SN1/0.jpg" stays inside, while
  // "SN1/../../secret.jpg" climbs out. The root itself is no thumbnail, a relative path is
  // refused, and "CameraThumbOther" shares only the leading characters of the root.
  const Case cases[] = {
      {root + "/SN1/0.jpg", true},
      {root + "/SN1/7.jpg", true},  // not made yet: still nothing but a thumbnail
      {root + "/SN1/../SN1/0.jpg", true},
      {root, false},
      {root + "/", false},
      {root + "/..", false},
      {root + "/SN1/../../secret.jpg", false},
      {root + "/out/secret.jpg", false},  // a link out of the folder
      {QMTKFileUtil::documentsPath() + "/secret.jpg", false},
      {"/etc/passwd", false},
      {"CameraThumb/SN1/0.jpg", false},
      {root + "Other/0.jpg", false},
      // A name the system would cut at its NUL, to a file outside.
      {QMTKFileUtil::documentsPath() + "/secret.jpg" + std::string(1, '\0') +
           "/../../../../../../../../../.." + root + "/SN1/0.jpg",
       false},
      {"", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(QMTKFileUtil::isCameraThumbFile(c.path), c.inside) << c.path;
}

TEST(QMTKFileUtil, SweepAndDelete) {
  Home home;
  FakeChannelStore store;
  ZQChannelInfoManger::setShareInstance(&store);
  const std::string folder = QMTKFileUtil::creatChannelThumFilePath("SN1");
  for (const char *name : {"1.jpg", "2.jpg", "5.jpg"}) touch(folder + "/" + name);
  // The store names 1.jpg and 2.jpg, so 5.jpg is the one file to be swept. The empty third path
  // must neither protect a file nor stop the sweep.
  store.thumbs["SN1"] = {folder + "/1.jpg", folder + "/2.jpg", ""};
  QMTKFileUtil::delteNotIncloudDeviceChannelFile(*cloudDevicePtr("SN1"));
  EXPECT_TRUE(fs::exists(folder + "/1.jpg"));
  EXPECT_TRUE(fs::exists(folder + "/2.jpg"));
  EXPECT_FALSE(fs::exists(folder + "/5.jpg"));

  // A channel without a thumbnail path protects nothing.
  store.thumbs["SN1"] = {""};
  QMTKFileUtil::delteNotIncloudDeviceChannelFile(*cloudDevicePtr("SN1"));
  EXPECT_TRUE(fs::is_empty(folder));

  // A folder reached through a link out of "CameraThumb" is left alone.
  const fs::path outside = home.dir / "outside";
  fs::create_directories(outside);
  touch((outside / "keep.jpg").string());
  fs::create_directory_symlink(outside, fs::path(folder).parent_path() / "SN2");
  store.thumbs["SN2"] = {};
  QMTKFileUtil::delteNotIncloudDeviceChannelFile(*cloudDevicePtr("SN2"));
  QMTKFileUtil::deleteFilePath(*cloudDevicePtr("SN2"));
  EXPECT_TRUE(fs::exists(outside / "keep.jpg"));

  // Ids that are not plain names never reach outside the folder.
  touch((home.dir / "Documents" / "victim.jpg").string());
  // Joined to CameraThumb, both ids would resolve to the Documents folder, and deleting that would
  // take victim.jpg and CameraThumb with it.
  QMTKFileUtil::deleteFilePath(*cloudDevicePtr(".."));
  QMTKFileUtil::deleteFilePath(*cloudDevicePtr("../../Documents"));
  EXPECT_TRUE(fs::exists(home.dir / "Documents" / "victim.jpg"));
  EXPECT_TRUE(fs::exists(QMTKFileUtil::documentsPath() + "/CameraThumb"));

  QMTKFileUtil::deleteFilePath(*cloudDevicePtr("SN1"));
  EXPECT_FALSE(fs::exists(folder));
  // The store is a local object and the registration is a bare pointer, so it is cleared before
  // the store is destroyed.
  ZQChannelInfoManger::setShareInstance(nullptr);
}
