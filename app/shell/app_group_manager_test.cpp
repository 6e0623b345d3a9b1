// The shared records: each writer's output, each reader's import, the
// folder's and files' modes, names that would leave a folder, a round trip
// into a fresh store and database, and plistutil reading the property lists.

#include "app/shell/app_group_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <stdlib.h>

#include "app/device_manager/zq_device_manager_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/shell/zq_app_group_sync.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/atomic_file.h"

namespace fs = std::filesystem;
using Json = AppGroupManager::Json;
using foundation_test::ScratchFolder;

namespace {

// One app: its settings, database, device list and documents folder, and
// its view of the shared folder below `containers`.
struct Side {
  ScratchFolder folder;
  platform::Defaults defaults{folder / "settings.json"};
  ZQAppStorage store{defaults};
  ZQDataBase db{folder.path()};
  ZQFavoritesDao groups{db, [] { return std::string("u1"); }};
  ZQFavoritesChannelDao groupChannels{db};
  ZQLocalDeviceInfoDao lan{db};
  ZQChannelInfoManger channels;
  device_test::FakeWorld world;
  AppGroupManager group;

  explicit Side(const std::string &containers) : group("group.test", containers) {
    ZQDeviceInfoBean::Environment e;
    e.storage = &store;
    ZQDeviceInfoBean::setEnvironment(e);
  }
  ~Side() { ZQDeviceInfoBean::setEnvironment({}); }

  ZQAppGroupPeers peers() {
    ZQAppGroupPeers p;
    p.group = &group;
    p.storage = &store;
    p.devices = world.mgr.get();
    p.favorites = &groups;
    p.favoritesChannels = &groupChannels;
    p.localDevices = &lan;
    p.channels = &channels;
    p.documentsFolder = folder.path();
    return p;
  }
  ZQAppGroupSync sync() {
    return ZQAppGroupSync(peers(), [](ZQAppGroupSync::Task t) { t(); });
  }
  std::string save(const std::string &name = {}) const {
    return folder / ("Save" + (name.empty() ? "" : "/" + name));
  }
  void saveFile(const std::string &name, const std::string &bytes) const {
    fs::create_directories(save());
    std::ofstream(save(name), std::ios::binary) << bytes;
  }
  void setUser(const std::string &name, const std::string &password) {
    auto u = std::make_shared<ZQUserInfoBean>();
    u->username = name;
    u->password = password;
    store.writeUserInfo(u);
  }
  std::shared_ptr<ZQFavoritesBean> addGroup(const std::string &name, int panes,
                                            const std::vector<std::string> &deviceIds,
                                            bool temp = false) {
    auto g = std::make_shared<ZQFavoritesBean>();
    g->favoritesName = name;
    g->liveScreenNumber = panes;
    temp ? groups.insertTempFavorites(g) : groups.insertFavorites(g);
    std::vector<ZQFavoritesChannelDao::Channel> rows;
    for (size_t i = 0; i < deviceIds.size(); ++i) {
      auto c = std::make_shared<ZQFavoritesChannelBean>();
      c->deviceId = deviceIds[i];
      c->channelName = "ch " + deviceIds[i];
      c->channelIndex = static_cast<int32_t>(i + 1);
      c->liveStreamType = 2;
      c->recordingStreamType = 5;
      c->isMicro = i == 0;
      rows.push_back(c);
    }
    groupChannels.insertFavoritesChannelList(rows, *g);
    return g;
  }
};

struct AppGroup : ::testing::Test {
  ScratchStorage keychain;  // one keychain for both sides
  ScratchFolder containers;
  std::string shared() const { return containers / "group.test"; }
  std::string file(const std::string &name) const { return shared() + "/" + name; }
  void put(const std::string &name, const std::string &bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  Json json(const std::string &name) const {
    auto t = platform::readWholeFile(file(name), 1 << 20);
    return t ? Json::parse(*t, nullptr, false) : Json();
  }
  static std::set<std::string> entries(const std::string &folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto &e : fs::directory_iterator(folder, ec)) out.insert(e.path().filename().string());
    return out;
  }
};

}  // namespace

// ------------------------------------------------------------ the folder

TEST_F(AppGroup, OutsideTheGroupEveryOperationFailsSoftly) {
  AppGroupManager none("group.test", "");
  EXPECT_EQ(none.url, "");
  EXPECT_FALSE(none.writeToFileWithJson("PTZRevolutions", "3"));
  EXPECT_FALSE(none.isExistFile("PTZRevolutions"));
  EXPECT_FALSE(none.dataFromFile("PTZRevolutions"));
  EXPECT_EQ(AppGroupManager("../up", containers.path()).url, "");
}

TEST_F(AppGroup, FolderComesFromTheSettingAndTheGroupIdentifier) {
  ::setenv("APP_GROUP_CONTAINERS", containers.path().c_str(), 1);
  EXPECT_EQ(AppGroupManager::initWithGroupIdentifier("group.test").url, shared());
  EXPECT_EQ(AppGroupManager::initWithGroupIdentifier("group.test").identifier, "");
  ::unsetenv("APP_GROUP_CONTAINERS");
  EXPECT_EQ(AppGroupManager::initWithGroupIdentifier("group.test").url, "");
}

TEST_F(AppGroup, FolderIsPrivateAndFilesAreOwnerOnly) {
  Side a(containers.path());
  EXPECT_EQ(a.group.url, shared());
  EXPECT_EQ(ScratchFolder::mode(shared()), "700");
  ASSERT_TRUE(a.group.writeToFileWithJson("t", "x"));
  ASSERT_TRUE(a.group.writeToFileWithArray("l", Json::array({"a"})));
  ASSERT_TRUE(a.group.saveDataToFile("bytes", "b"));
  a.saveFile("s.jpg", "jpeg");
  ASSERT_TRUE(a.group.saveDataFromPathToFile(a.save("s.jpg"), "c"));
  EXPECT_FALSE(a.group.saveDataFromPathToFile(a.save("s.jpg"), "c"));  // target exists
  for (const char *name : {"t", "l", "b", "c"}) EXPECT_EQ(ScratchFolder::mode(file(name)), "600");
  fs::permissions(shared(), fs::perms::all);
  Side again(containers.path());
  EXPECT_EQ(ScratchFolder::mode(shared()), "700");
}

TEST_F(AppGroup, NamesThatAreNotPlainFileNamesNameNoFile) {
  Side a(containers.path());
  for (const char *name : {"../x", "a/b", "..", ".", "", "x\n"}) {
    EXPECT_FALSE(a.group.saveDataToFile("bytes", name)) << name;
    EXPECT_FALSE(a.group.isExistFile(name)) << name;
    EXPECT_FALSE(a.group.dataFromFile(name)) << name;
  }
  EXPECT_EQ(entries(containers.path()), std::set<std::string>{"group.test"});
  EXPECT_TRUE(entries(shared()).empty());
}

TEST_F(AppGroup, JsonHelpers) {
  EXPECT_FALSE(AppGroupManager::dictionaryWithJsonString(""));
  EXPECT_FALSE(AppGroupManager::dictionaryWithJsonString("{"));
  EXPECT_FALSE(AppGroupManager::dictionaryWithJsonString("[1]"));
  EXPECT_EQ(*AppGroupManager::dictionaryWithJsonString(R"({"a":"1"})"), Json({{"a", "1"}}));
  EXPECT_EQ(AppGroupManager::dictionaryToJson(Json{{"a", "1"}}), "{\n  \"a\": \"1\"\n}");
  struct Case {
    Json value;
    int32_t expected;
  };
  const Case cases[] = {{"7", 7}, {" 12x", 12}, {"-3", -3}, {"abc", 0},
                        {"", 0},  {Json(), 0},  {5, 5},     {"99999999999", INT32_MAX}};
  for (const auto &c : cases) EXPECT_EQ(AppGroupManager::intValue(c.value), c.expected) << c.value;
}

// ------------------------------------------------------------ PTZ speed

TEST_F(AppGroup, PTZSpeedImportNeedsTheScreenLockFile) {
  struct Case {
    bool isRead, screenLock;
    const char *text;
    bool expected;
    int64_t speed;
  };
  const Case cases[] = {
      {true, false, "3", false, 6},  // changes nothing
      {true, true, "3", true, 3},
      {true, true, "abc", true, 6},  // 0 stored, read back as the default
      {false, true, "3", false, 6},
  };
  for (const auto &c : cases) {
    Side a(containers.path());
    a.group.deleteFile("appScreenLock");
    if (c.screenLock) put("appScreenLock", "");
    put("PTZRevolutions", c.text);
    EXPECT_EQ(AppGroupManager::readLocalConfigInfoisRead(c.isRead, a.peers()), c.expected)
        << c.text;
    EXPECT_EQ(a.store.readPTZRevolutions(), c.speed) << c.text;
  }
}

TEST_F(AppGroup, PTZSpeedIsWrittenAsText) {
  Side a(containers.path());
  a.store.writePTZRevolutions(8);
  a.sync().createLocalConfigInfoisCreate(false);
  EXPECT_FALSE(fs::exists(file("PTZRevolutions")));
  a.sync().createLocalConfigInfoisCreate(true);
  EXPECT_EQ(*platform::readWholeFile(file("PTZRevolutions"), 100), "8");
}

// ------------------------------------------------------------ cloud account

TEST_F(AppGroup, CloudAccountRecord) {
  struct Case {
    int64_t appModel;
    std::string user, password;
    Json written;
    int64_t importedModel;
    bool returned;
  };
  const Case cases[] = {
      {1,
       "ann",
       "digest",
       {{"ISINTERNALMODEL", "1"}, {"username", "ann"}, {"password", "digest"}},
       1,
       true},
      {3, "ann", "", {{"ISINTERNALMODEL", "2"}}, 3, false},
      {2, "", "", {{"ISINTERNALMODEL", "2"}}, 3, false},
  };
  for (const auto &c : cases) {
    Side a(containers.path());
    a.store.writeAppModel(c.appModel);
    if (!c.user.empty()) a.setUser(c.user, c.password);
    a.sync().createcloudUserInfoConfigInfoisCreate(true);
    EXPECT_EQ(json("cloudUserInfoDictionaryFile"), c.written);
    Side b(containers.path());
    b.store.writeAppModel(2);
    auto got = AppGroupManager::readcloudUserInfoConfigInfoisRead(true, b.peers());
    EXPECT_EQ(got.has_value(), c.returned);
    if (got) {
      EXPECT_EQ(*got, c.written);
    }
    EXPECT_EQ(b.store.readAppModel(), c.importedModel);
  }
}

TEST_F(AppGroup, CloudAccountImportOfNothing) {
  Side a(containers.path());
  a.store.writeAppModel(2);
  for (const char *text : {"", "{}", "not json"}) {
    put("cloudUserInfoDictionaryFile", text);
    EXPECT_FALSE(AppGroupManager::readcloudUserInfoConfigInfoisRead(true, a.peers())) << text;
    EXPECT_EQ(a.store.readAppModel(), 2) << text;
  }
  put("cloudUserInfoDictionaryFile", R"({"ISINTERNALMODEL":"1"})");
  EXPECT_FALSE(AppGroupManager::readcloudUserInfoConfigInfoisRead(false, a.peers()));
  EXPECT_EQ(a.store.readAppModel(), 2);
}

// ------------------------------------------------------------ snapshots

TEST_F(AppGroup, SnapshotListHoldsOnlyPlainFilesOfSave) {
  Side a(containers.path());
  a.saveFile("b.mp4", "video");
  a.saveFile("a.jpg", "jpeg");
  fs::create_directories(a.save("sub"));
  std::ofstream(a.save("sub") + "/inner.jpg") << "x";
  a.sync().createImageAndVideoConfigInfoisCreate(true);
  EXPECT_EQ(*a.group.arrayFormFile("imageArray"), Json({"a.jpg", "b.mp4"}));
  EXPECT_EQ(entries(shared()), (std::set<std::string>{"imageArray", "a.jpg", "b.mp4"}));
  EXPECT_EQ(*a.group.dataFromFile("b.mp4"), "video");
  EXPECT_EQ(ScratchFolder::mode(file("a.jpg")), "600");
}

TEST_F(AppGroup, SnapshotImportSkipsNamesThatAreNotPlainAndMissingFiles) {
  Side a(containers.path());
  put("ok.jpg", "jpeg");
  std::ofstream(containers / "x") << "outside";
  ASSERT_TRUE(a.group.writeToFileWithArray("imageArray",
                                           Json({"../x", "a/b", "ok.jpg", "gone.jpg", ".."})));
  EXPECT_TRUE(AppGroupManager::readImageAndVideoConfigInfoisRead(true, a.peers()));
  EXPECT_EQ(entries(a.save()), std::set<std::string>{"copy-ok.jpg"});
  EXPECT_EQ(*platform::readWholeFile(a.save("copy-ok.jpg"), 100), "jpeg");
  EXPECT_EQ(entries(a.folder.path()).count("x"), 0u);
  a.group.deleteFile("imageArray");
  EXPECT_FALSE(AppGroupManager::readImageAndVideoConfigInfoisRead(true, a.peers()));
}

// ------------------------------------------------------------ LAN devices

TEST_F(AppGroup, LanDevicesLeaveOutTheDemoAndCloudDevices) {
  Side a(containers.path());
  auto lan = device_test::lanDevice(1);
  lan->localDeviceInfo()->deviceUserName = "admin";
  lan->localDeviceInfo()->password = "pw";
  lan->localDeviceInfo()->liveStreamType = 2;
  a.world.mgr->addDeviceToDeviceInfolistWithLog(device_test::lanDevice(2, true));
  a.world.mgr->addDeviceToDeviceInfolistWithLog(lan);
  a.world.mgr->addDeviceToDeviceInfolistWithLog(device_test::cloudDevice(3));
  a.sync().createLocalDeviceConfigInfoisCreate(true);
  const Json expected = {{"localDevices",
                          {{{"ip", "127.0.0.2"},
                            {"deviceName", "lan 1"},
                            {"deviceUserName", "admin"},
                            {"password", "pw"},
                            {"port", "80"},
                            {"liveStreamType", "2"},
                            {"recordingStreamType", "3"}}}}};
  EXPECT_EQ(json("allLocalDeviceArray"), expected);
}

// ------------------------------------------------------------ favourites

TEST_F(AppGroup, FavouriteChannelWithoutRecordingStreamImportsZero) {
  Side a(containers.path());
  const Json groups = {
      {{"favoritesName", "G"},
       {"favoritesDeviceInfo",
        {{{"channelName", "c"},
          {"fid", "9"},
          {"channelIndex", "2"},
          {"liveStreamType", "1"},
          {"deviceId", "d1"}},
         {{"channelName", "e"}, {"deviceId", "d2"}, {"recordingStreamType", "4"}}}}}};
  ASSERT_TRUE(a.group.writeToFileWithArray("allfavoritesDeviceArray", groups));
  EXPECT_TRUE(AppGroupManager::readAllfavoritesDeviceisRead(true, a.peers()));
  auto list = a.groups.queryAllFavoritesList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->favoritesName, "G");
  auto rows = a.groupChannels.queryFavoritesChannelByFavoritesId(list[0]->rowid);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->deviceId, "d1");
  EXPECT_EQ(rows[0]->channelIndex, 2);
  EXPECT_EQ(rows[0]->liveStreamType, 1);
  EXPECT_EQ(rows[0]->recordingStreamType, 0);
  EXPECT_EQ(rows[1]->recordingStreamType, 4);
}

TEST_F(AppGroup, LiveLayoutIsWrittenOnlyForALayoutWithPanes) {
  struct Case {
    bool group;
    int panes;
    bool rewritten;
  };
  const Case cases[] = {{false, 0, false}, {true, 0, false}, {true, 4, true}};
  for (const auto &c : cases) {
    Side a(containers.path());
    put("liveFavoritesDeviceInfoFile", "older");
    if (c.group) a.addGroup("", c.panes, {"d1"}, true);
    a.sync().createLiveScreenNumberisCreate(true);
    auto text = *platform::readWholeFile(file("liveFavoritesDeviceInfoFile"), 1 << 20);
    EXPECT_EQ(text != "older", c.rewritten) << c.panes;
  }
}

TEST_F(AppGroup, NotAskedToRunDoesNothing) {
  Side a(containers.path());
  a.store.writePTZRevolutions(5);
  a.saveFile("s.jpg", "jpeg");
  a.addGroup("", 4, {"d1"}, true);
  auto sync = a.sync();
  sync.createLocalConfigInfoisCreate(false);
  sync.createcloudUserInfoConfigInfoisCreate(false);
  sync.createImageAndVideoConfigInfoisCreate(false);
  sync.createLocalDeviceConfigInfoisCreate(false);
  sync.createAllfavoritesDeviceisCreate(false);
  sync.createLiveScreenNumberisCreate(false);
  EXPECT_TRUE(entries(shared()).empty());
  // The forms over the app's own stores answer at once, reaching no store.
  EXPECT_FALSE(AppGroupManager::readLocalConfigInfoisRead(false));
  EXPECT_FALSE(AppGroupManager::readcloudUserInfoConfigInfoisRead(false));
  EXPECT_FALSE(AppGroupManager::readImageAndVideoConfigInfoisRead(false));
  EXPECT_FALSE(AppGroupManager::readLocalDeviceConfigInfoisRead(false));
  EXPECT_FALSE(AppGroupManager::readAllfavoritesDeviceisRead(false));
  EXPECT_FALSE(AppGroupManager::readLiveScreenNumberisRead(false));
}

TEST_F(AppGroup, ImportsAnswerNoWithoutTheirFile) {
  Side a(containers.path());
  auto p = a.peers();
  EXPECT_FALSE(AppGroupManager::readLocalConfigInfoisRead(true, p));
  EXPECT_FALSE(AppGroupManager::readcloudUserInfoConfigInfoisRead(true, p));
  EXPECT_FALSE(AppGroupManager::readImageAndVideoConfigInfoisRead(true, p));
  EXPECT_FALSE(AppGroupManager::readLocalDeviceConfigInfoisRead(true, p));
  EXPECT_FALSE(AppGroupManager::readAllfavoritesDeviceisRead(true, p));
  EXPECT_FALSE(AppGroupManager::readLiveScreenNumberisRead(true, p));
  // Unparsable records import nothing and still answer yes.
  for (const char *name : {"allLocalDeviceArray", "allfavoritesDeviceArray",
                           "liveFavoritesDeviceInfoFile", "imageArray"})
    put(name, "\x01garbage");
  EXPECT_TRUE(AppGroupManager::readImageAndVideoConfigInfoisRead(true, p));
  EXPECT_TRUE(AppGroupManager::readLocalDeviceConfigInfoisRead(true, p));
  EXPECT_TRUE(AppGroupManager::readAllfavoritesDeviceisRead(true, p));
  EXPECT_TRUE(AppGroupManager::readLiveScreenNumberisRead(true, p));
  EXPECT_TRUE(a.world.mgr->deviceInfoList.snapshot().empty());
  EXPECT_TRUE(a.groups.queryAllFavoritesList().empty());
  EXPECT_FALSE(a.groups.queryTempFavorites());
}

// ------------------------------------------------------------ round trip

TEST_F(AppGroup, RoundTripIntoAFreshStoreAndDatabase) {
  Side a(containers.path());
  a.store.writePTZRevolutions(4);
  a.store.writeAppModel(1);
  a.setUser("ann", "digest");
  a.saveFile("snap.jpg", std::string("\xff\xd8\x00jpeg", 7));
  auto lan = device_test::lanDevice(1);
  lan->localDeviceInfo()->deviceUserName = "admin";
  lan->localDeviceInfo()->password = "pw";
  a.world.mgr->addDeviceToDeviceInfolistWithLog(lan);
  a.addGroup("Door", 0, {"d1", "d2"});
  a.addGroup("", 9, {"d3"}, true);
  std::vector<ZQAppGroupSync::Task> queued;
  ZQAppGroupSync(a.peers(), [&](ZQAppGroupSync::Task t) {
    queued.push_back(std::move(t));
  }).createSynConfigInfo();
  EXPECT_TRUE(entries(shared()).empty());  // written on the background task only
  ASSERT_EQ(queued.size(), 1u);
  queued[0]();
  put("appScreenLock", "");

  Side b(containers.path());
  auto p = b.peers();
  EXPECT_TRUE(AppGroupManager::readLocalConfigInfoisRead(true, p));
  EXPECT_EQ(b.store.readPTZRevolutions(), 4);
  auto account = AppGroupManager::readcloudUserInfoConfigInfoisRead(true, p);
  ASSERT_TRUE(account);
  EXPECT_EQ((*account)["username"], "ann");
  EXPECT_EQ(b.store.readAppModel(), 1);
  EXPECT_TRUE(AppGroupManager::readImageAndVideoConfigInfoisRead(true, p));
  EXPECT_EQ(*platform::readWholeFile(b.save("copy-snap.jpg"), 100),
            std::string("\xff\xd8\x00jpeg", 7));
  EXPECT_TRUE(AppGroupManager::readLocalDeviceConfigInfoisRead(true, p));
  auto devices = b.world.mgr->deviceInfoList.snapshot();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0]->localDeviceInfo()->deviceUserName, "admin");
  EXPECT_EQ(devices[0]->liveStreamType(), 4);
  auto rows = b.lan.allLocalDeviceInfoList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->ip, "127.0.0.2");
  EXPECT_EQ(rows[0]->port, 80);
  EXPECT_EQ(rows[0]->password, "pw");
  EXPECT_TRUE(AppGroupManager::readAllfavoritesDeviceisRead(true, p));
  auto groups = b.groups.queryAllFavoritesList();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->favoritesName, "Door");
  auto channels = b.groupChannels.queryFavoritesChannelByFavoritesId(groups[0]->rowid);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[1]->deviceId, "d2");
  EXPECT_EQ(channels[1]->channelName, "ch d2");
  EXPECT_EQ(channels[1]->channelIndex, 2);
  EXPECT_EQ(channels[1]->liveStreamType, 2);
  EXPECT_TRUE(AppGroupManager::readLiveScreenNumberisRead(true, p));
  auto live = b.groups.queryTempFavorites();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->liveScreenNumber, 9);
  auto panes = b.groupChannels.queryFavoritesChannelByFavoritesId(live->rowid);
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_EQ(panes[0]->deviceId, "d3");
  EXPECT_TRUE(panes[0]->isMicro);
}

TEST_F(AppGroup, PlistutilReadsThePropertyLists) {
  Side a(containers.path());
  a.saveFile("snap.jpg", "jpeg");
  a.addGroup("Door", 0, {"d1"});
  a.sync().createImageAndVideoConfigInfoisCreate(true);
  a.sync().createAllfavoritesDeviceisCreate(true);
  int status = -1;
  std::string images =
      ScratchFolder::run("plistutil -f xml -i '" + file("imageArray") + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << images;
  EXPECT_NE(images.find("<array>\n\t<string>snap.jpg</string>\n</array>"), std::string::npos)
      << images;
  std::string groups = ScratchFolder::run(
      "plistutil -f xml -i '" + file("allfavoritesDeviceArray") + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << groups;
  for (const char *text : {"<key>favoritesName</key>", "<string>Door</string>",
                           "<key>favoritesDeviceInfo</key>", "<key>channelIndex</key>",
                           "<string>1</string>", "<key>deviceId</key>", "<string>d1</string>"})
    EXPECT_NE(groups.find(text), std::string::npos) << text << "\n" << groups;
}
