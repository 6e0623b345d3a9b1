/*
 * Exercises the channel store through separate local instances, so records from one test do not
 * reach another; only the last test touches the shared one. Records come from a small builder
 * whose names and parent ids are derived from device id and index, so an expected result can be
 * written as a list of names. The log sink and the device environment are global and are reset by
 * the tests that set them.
 */
#include "app/system/zq_channel_info_manger.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/logger.h"

namespace {

using Channel = ZQChannelInfoManger::Channel;

// Builds a record whose fields tell where it came from: channel("a", 1) is named "a/1" and has the
// parent "Pa". The three status codes are 0 unless given.
Channel channel(const std::string &deviceId, int index, int status = 0, int status1 = 0,
                int cloud = 0) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setDeviceId(deviceId);
  auto d = c->channelDetailInfo();
  d->setChannelIndex(index);
  d->setParentDeviceId("P" + deviceId);
  d->setChannelName(deviceId + "/" + std::to_string(index));
  d->setStatusCode(status);
  d->setStatusCode1(status1);
  d->setStatusCodeCloud(cloud);
  return c;
}

// Keeps the order of the list, so comparing names checks the order as well as the content.
std::vector<std::string> names(const ZQChannelInfoManger::List &l) {
  std::vector<std::string> out;
  for (const auto &c : l) out.push_back(c->channelDetailInfo()->channelName());
  return out;
}

}  // namespace

TEST(ZQChannelInfoManger, Searches) {
  ZQChannelInfoManger store;
  // Each source of online status appears alone: a/0 has the first code, b/1 and a/2 the second,
  // and a/1 only the cloud one. The online search for "a" must therefore give a/0 and a/2.
  store.addChannelInfoList(
      {channel("a", 0, 1), channel("b", 1, 0, 1), channel("a", 1, 0, 0, 1), channel("a", 2, 0, 1)});
  struct Case {
    const char *device;
    int index;
    const char *found;  // nullptr: none
  };
  // Index 1 exists under both "a" and "b", so a search that ignored the device id would return the
  // wrong record for one of them.
  const Case cases[] = {{"a", 1, "a/1"}, {"b", 1, "b/1"}, {"zz", 0, nullptr}, {"a", 9, nullptr}};
  for (const auto &c : cases) {
    auto hit = store.channelInfoWithDeviceId(c.device, c.index);
    auto same = store.channelInfoByDeviceId(c.device, c.index);
    EXPECT_EQ(hit, same);
    if (c.found) {
      ASSERT_TRUE(hit) << c.device << c.index;
      EXPECT_EQ(hit->channelDetailInfo()->channelName(), c.found);
    } else {
      EXPECT_FALSE(hit) << c.device << c.index;
    }
  }
  EXPECT_EQ(names(store.channelInfoListByDeviceId("a")),
            (std::vector<std::string>{"a/0", "a/1", "a/2"}));
  EXPECT_EQ(names(store.channelInfoWithParentDeviceId("Pb")), (std::vector<std::string>{"b/1"}));
  EXPECT_TRUE(store.channelInfoWithParentDeviceId("none").empty());
  EXPECT_EQ(store.channelInfoWithParentDeviceId("Pa", 2)->channelDetailInfo()->channelName(),
            "a/2");
  // The cloud status alone does not count here.
  EXPECT_EQ(names(store.onlineChannelInfoListByDeviceId("a")),
            (std::vector<std::string>{"a/0", "a/2"}));
}

TEST(ZQChannelInfoManger, AddingAnEmptyListOnlyLogs) {
  std::vector<std::string> lines;
  // The sink writes to the local vector by reference, so it must be removed before the test
  // returns. Lines of other levels are dropped, so the count below concerns Info alone.
  platform::Logger::setSink([&](platform::LogLevel level, const std::string &line) {
    if (level == platform::LogLevel::Info) lines.push_back(line);
  });
  ZQChannelInfoManger store;
  store.addChannelInfoList({});
  platform::Logger::setSink(nullptr);
  EXPECT_EQ(store.channelInfoList().count(), 0);
  ASSERT_EQ(lines.size(), 1u);
  // The logged text follows a prefix with the line number and stands on a line of its own after a
  // tab.
  EXPECT_NE(lines[0].find("[Line "), std::string::npos);
  EXPECT_NE(lines[0].find("\n\tAdd channel = > no data"), std::string::npos);
}

TEST(ZQChannelInfoManger, AddOrUpdateKeepsTheStoredRecord) {
  ZQChannelInfoManger store;
  Channel stored = channel("a", 1);
  store.addChannelInfoList({stored, channel("b", 1)});
  // A separate object with the same device id and index. The store must copy its values into the
  // old record, so the lookup below still returns the pointer stored first.
  Channel fresh = channel("a", 1, 1);
  fresh->channelDetailInfo()->setChannelName("renamed");
  fresh->channelDetailInfo()->setCameraThumFile("/t/a/1.jpg");
  store.addOrUpdateChannelInfo(fresh);
  EXPECT_EQ(store.channelInfoList().count(), 2);
  EXPECT_EQ(store.channelInfoWithDeviceId("a", 1), stored);
  EXPECT_EQ(stored->channelDetailInfo()->channelName(), "renamed");
  EXPECT_EQ(stored->channelDetailInfo()->statusCode(), 1);
  EXPECT_EQ(stored->channelDetailInfo()->cameraThumFile(), "/t/a/1.jpg");
  store.addOrUpdateChannelInfo(channel("a", 2));
  EXPECT_EQ(store.channelInfoList().count(), 3);
}

TEST(ZQChannelInfoManger, DeleteLeavesOthersInOrder) {
  ZQChannelInfoManger store;
  // The same record is put in twice, and both places must be cleared. From b/0, a/0, c/0, a/1,
  // a/0, b/1 the names b/0, c/0, b/1 remain.
  Channel twice = channel("a", 0);
  store.addChannelInfoList(
      {channel("b", 0), twice, channel("c", 0), channel("a", 1), twice, channel("b", 1)});
  store.deleteChannelInfoListByDeviceId("a");
  EXPECT_TRUE(store.channelInfoListByDeviceId("a").empty());
  EXPECT_FALSE(store.channelInfoWithDeviceId("a", 0));
  EXPECT_EQ(names(store.channelInfoList().snapshot()),
            (std::vector<std::string>{"b/0", "c/0", "b/1"}));
}

TEST(ZQChannelInfoManger, DeviceStreamTypesAndCameraName) {
  ScratchStorage scratch;
  ZQAppStorage settings(*scratch.defaults);
  ZQDeviceInfoBean::Environment e;
  // The environment holds a pointer to this local object, so it is replaced at the end of the test
  // while the object still exists.
  e.storage = &settings;
  ZQDeviceInfoBean::setEnvironment(e);
  struct Case {
    int32_t kind;
    bool renamed;
  };
  for (const Case &k : {Case{0, true}, Case{1, false}}) {
    ZQChannelInfoManger store;
    ZQDeviceInfoBean device;
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    // The row id serves as the device id here, so this device owns the channels stored under "5".
    row->rowid = 5;
    row->deviceName = "Porch";
    row->DVRType = k.kind;
    row->liveStreamType = 1;
    row->recordingStreamType = 1;
    device.setLocalDeviceInfo(row);
    store.addChannelInfoList({channel("5", 0), channel("5", 1), channel("6", 0)});
    store.updateChannelWithDevice(device);
    for (const auto &c : store.channelInfoListByDeviceId("5")) {
      EXPECT_EQ(c->previewInfoBean()->liveStreamType(), 1);
      EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), 1);
      EXPECT_EQ(c->channelDetailInfo()->channelName() == "Porch", k.renamed);
    }
    auto other = store.channelInfoWithDeviceId("6", 0);
    // The channel of device 6 must be left alone. 4 is what its preview bean holds without an
    // update, so a stray write of 1 would show.
    EXPECT_EQ(other->previewInfoBean()->liveStreamType(), 4);
    EXPECT_EQ(other->channelDetailInfo()->channelName(), "6/0");
  }
  ZQDeviceInfoBean::setEnvironment({});
}

TEST(ZQChannelInfoManger, SharedStoreAndConcurrentUse) {
  EXPECT_EQ(&ZQChannelInfoManger::sharedInstance(), &ZQChannelInfoManger::sharedInstance());
  EXPECT_EQ(ZQChannelInfoManger::shareInstance(), &ZQChannelInfoManger::sharedInstance());
  ZQChannelInfoManger store;
  // Each round adds one record and every tenth clears them all: round 0 removes w/0 and round 10
  // removes w/1 to w/10. The reader below meets a list that grows and shrinks under it.
  std::thread writer([&] {
    for (int i = 0; i < 300; ++i) {
      store.addChannelInfoList({channel("w", i)});
      if (i % 10 == 0) store.deleteChannelInfoListByDeviceId("w");
    }
  });
  for (int i = 0; i < 300; ++i) {
    for (const auto &c : store.channelInfoListByDeviceId("w")) EXPECT_EQ(c->deviceId(), "w");
    // The result is ignored, since the record may or may not exist at this moment; the point is
    // that the search runs alongside the writer.
    store.channelInfoWithDeviceId("w", i);
  }
  // The writer uses the local store by reference, so it must finish first; destroying a thread
  // that is still joinable would also end the process.
  writer.join();
}
