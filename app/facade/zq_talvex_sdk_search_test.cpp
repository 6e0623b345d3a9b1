// The record searches of ZQTalvexSDK: their tables, and the three searches
// over the real TALVEX_ stack against tools/zeze_sim.py playing a camera and
// a recorder on 127.0.0.1.
#include "app/facade/zq_talvex_sdk_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/dates.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using ZQTalvexSDK::Channel;
using ZQTalvexSDK::Device;

// Enough for the table tests, which need no device: the list type is the one channel property that
// the two table lookups read.
Channel channelWithList(int32_t listType) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->setCurrentRecordListTpye(listType);
  return c;
}

// Both ends are included, so range(6, 12) has seven numbers.
std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> v;
  for (int32_t i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// Keeps the order of the parts, which matters because the expected types are compared as a
// sequence and not as a set.
std::vector<int32_t> join(std::initializer_list<std::vector<int32_t>> parts) {
  std::vector<int32_t> v;
  for (const auto &p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

}  // namespace

// Checks each row of the event type table together with the values just outside it: 0, 16 and -1
// must give no types at all. Type 15 is written with alarms first, as the table has it.
TEST(ZQTalvexSDKSearch, EventTypesOfEachRecordListType) {
  const auto smart = range(6, 12);
  const std::vector<int32_t> motion{2}, alarm{3, 4, 5}, normal{1};
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
      {0, {}},
      {1, join({smart, motion, alarm, normal})},
      {2, motion},
      {3, smart},
      {4, alarm},
      {5, normal},
      {6, join({smart, motion})},
      {7, join({smart, alarm})},
      {8, join({smart, normal})},
      {9, join({motion, alarm})},
      {10, join({motion, normal})},
      {11, join({alarm, normal})},
      {12, join({smart, motion, alarm})},
      {13, join({smart, motion, normal})},
      {14, join({smart, alarm, normal})},
      {15, join({alarm, motion, normal})},
      {16, {}},
      {-1, {}},
  };
  for (const auto &[listType, types] : cases) {
    const tagTALVEXEventFindCond cond =
        ZQTalvexSDK::setFindConeWithChannel(channelWithList(listType));
    // The count is asserted first, so that a wrong length ends the test before the arrays are
    // compared.
    ASSERT_EQ(cond.dwEventTypeNum, static_cast<int32_t>(types.size())) << listType;
    EXPECT_EQ(std::vector<int32_t>(cond.adwEventType, cond.adwEventType + types.size()), types)
        << listType;
    // Everything else stays zero.
    EXPECT_EQ(cond.dwRelationOfTypes, 0);
    // The slot after the last type shows that nothing was written past the count. For list type 1
    // this reads index 12, so the array must have more than twelve slots.
    EXPECT_EQ(cond.adwEventType[types.size()], 0);
    EXPECT_EQ(cond.stBaseCond.dwChannelID, 0);
    EXPECT_EQ(cond.stBaseCond.tBeginTime, 0);
    EXPECT_EQ(cond.dwStreamType, 0);
  }
}

// Covers the priority, the fallback and the rejection of the category rules through the public
// function, since the table itself is local to the implementation.
TEST(ZQTalvexSDKSearch, CategoryOfEachRecordListType) {
  // Categories: 2 motion, 3 smart, 4 alarm, 5 normal; 0 none.
  struct Case {
    int32_t listType;
    std::vector<int32_t> list;
    int32_t category;
  };
  // The lists are mostly in reverse priority, so taking the first entry would fail: type 1 with
  // {5, 4, 2, 3} must give 3. Unknown and empty input are covered as well: type 1 gives 5 for both
  // {9} and {}, while type 5 gives 0 for {}.
  const Case cases[] = {
      {1, {5, 4, 2, 3}, 3}, {1, {5, 4, 2}, 2}, {1, {5, 4}, 4},  {1, {}, 5},     {1, {9}, 5},
      {2, {2}, 2},          {2, {3, 4, 5}, 0}, {3, {3}, 3},     {3, {2}, 0},    {4, {4}, 4},
      {4, {5}, 0},          {5, {5}, 5},       {5, {}, 0},      {6, {2, 3}, 3}, {6, {2}, 2},
      {6, {4, 5}, 0},       {7, {4, 3}, 3},    {7, {4}, 4},     {7, {2}, 0},    {8, {5, 3}, 3},
      {8, {5}, 5},          {8, {4}, 0},       {9, {4, 2}, 2},  {9, {4}, 4},    {9, {5}, 0},
      {10, {2}, 2},         {10, {}, 5},       {10, {3}, 5},    {11, {4}, 4},   {11, {2}, 5},
      {12, {4, 2, 3}, 3},   {12, {4, 2}, 2},   {12, {4}, 4},    {12, {5}, 0},   {13, {5, 2}, 2},
      {13, {5}, 5},         {13, {4}, 0},      {14, {5, 4}, 4}, {14, {5}, 5},   {14, {2}, 0},
      {15, {5, 4, 2}, 2},   {15, {5, 4}, 4},   {15, {5}, 5},    {15, {3}, 0},   {0, {2}, 0},
      {16, {2}, 0},
  };
  for (const auto &k : cases) {
    auto segment = ZQTalvexSDK::setFindFileTypeWithChannel(channelWithList(k.listType), k.list);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->fileType, k.category) << "list type " << k.listType;
  }
}

TEST(ZQTalvexSDKSearch, Classifiers) {
  using namespace ZQTalvexSDK;
  const std::set<int32_t> smart{6, 7, 8, 9, 10, 11, 12}, alarm{3, 4, 5};
  const std::set<int32_t> smartIPC{3, 6, 8, 9, 10, 11}, alarmIPC{1, 2, 7, 13, 14};
  // Runs past both ends of the two numberings, so an off-by-one limit such as 13 counted as smart
  // would show.
  for (int32_t t = -1; t <= 16; ++t) {
    EXPECT_EQ(isSmartRecordFileWithType(t), smart.count(t) == 1) << t;
    EXPECT_EQ(isMotionRecordFileWithType(t), t == 2) << t;
    EXPECT_EQ(isAlarmRecordFileWithType(t), alarm.count(t) == 1) << t;
    EXPECT_EQ(isSmartRecordFileWithTypeIPC(t), smartIPC.count(t) == 1) << t;
    EXPECT_EQ(isAlarmRecordFileWithTypeIPC(t), alarmIPC.count(t) == 1) << t;
    EXPECT_EQ(isMotionRecordFileWithTypeIPC(t), t == 4) << t;
  }
  EXPECT_TRUE(hasSmartRecordFileWithTypeList({5, 3}));
  // 6 is a smart event type but not a category, and these functions look for categories.
  EXPECT_FALSE(hasSmartRecordFileWithTypeList({6}));
  EXPECT_TRUE(hasMotionRecordFileWithTypeList({2}));
  EXPECT_TRUE(hasAlarmRecordFileWithTypeList({4}));
  EXPECT_TRUE(hasNormalRecordFileWithTypeList({5}));
  EXPECT_FALSE(hasNormalRecordFileWithTypeList({}));
}

namespace {

// The three searches by name.
using Search = std::function<void(ZQFindData::List &, const Channel &, const Device &,
                                  const tagVEXTALTime &, const tagVEXTALTime &)>;
// Lets a flow test run the same steps over each search; the name marks a failure in the trace and
// selects the search in the category test.
struct NamedSearch {
  const char *name;
  Search run;
};
const NamedSearch kSearches[] = {
    {"event", ZQTalvexSDK::queryFindDataListSDK3},
    {"V40", ZQTalvexSDK::queryFindDataListLNewApi},
    {"plain", ZQTalvexSDK::queryIPCFindDataListSDK3},
};

// Wall-clock times, read in the zone set by `SetUp`: 08:00 in Shanghai is 1741046400 and 20:00 is
// 1741089600, so the records below, from 1741075200 on, lie inside the window.
const tagVEXTALTime kStart{2025, 3, 4, 8, 0, 0}, kStop{2025, 3, 4, 20, 0, 0};

// Record type words of the records below: the event search reads bit 0 as
// an alarm, bit 2 as motion, bit 5 as smart and bit 7 as normal, and so does
// the segment's own bit rule for the V40 search.
const char kFourRecords[] = R"({"records": [
    {"FileName": "motion", "Begin": 1741075200, "End": 1741075260, "RecordType": 4},
    {"FileName": "smart", "Begin": 1741075300, "End": 1741075360, "RecordType": 32},
    {"FileName": "alarm", "Begin": 1741075400, "End": 1741075460, "RecordType": 1},
    {"FileName": "normal", "Begin": 1741075500, "End": 1741075560, "RecordType": 128}]})";

// The channel number in the path counts from 1 and the stream from 0, as the SDK does: stream 3 of
// the pane is `Streams/2`.
std::string recordsPath(int channel, int stream) {
  return "/ZEZE/V1.0/Channels/" + std::to_string(channel) + "/Media/Video/Streams/" +
         std::to_string(stream) + "/Records";
}

// A route that makes one stream's search find nothing: the SDK then opens
// no handle, or (a count without records) a handle with nothing in it.
std::string emptyStream(int channel, int stream, bool emptyHandle = false) {
  // A `Nums` of 1 with an empty list gives an open handle without a record, a `Nums` of 0 gives no
  // handle. The two reach the fall-back by different ways, and only the first needs a close in
  // between.
  return R"({"routes": {"GET )" + recordsPath(channel, stream) +
         R"(": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK",)"
         R"( "Data": {"Nums": )" +
         std::string(emptyHandle ? "1" : "0") + R"(, "RecordInfos": []}}}}}})";
}
// Removes the routes of emptyStream again.
std::string noEmptyStreams(int channel) {
  // Clears all three streams, because a route set for one search would otherwise still answer the
  // next one in the same loop.
  std::string routes;
  for (int stream = 0; stream < 3; ++stream)
    routes +=
        std::string(stream ? ", " : "") + "\"GET " + recordsPath(channel, stream) + "\": null";
  return R"({"routes": {)" + routes + "}}";
}

// Logs in to a simulated camera and a simulated recorder before each test. The tests then judge a
// search by three things: the segments it appended, the paths the simulator answered, and the find
// handles seen in the SDK's log.
class SearchFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    // A fixed zone makes the expected seconds independent of the machine that runs the test.
    ASSERT_TRUE(TimeZone::setSystem("Asia/Shanghai"));
    // Runs queued log-out work at once on the calling thread, so none is left over when the
    // fixture goes away.
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
    ZQDeviceInfoBean::Environment env;
    env.storage = &store_;
    ZQDeviceInfoBean::setEnvironment(env);
    ZQPublicUtil::useStorage(&store_);
    ASSERT_TRUE(camera_.start());
    ASSERT_TRUE(recorder_.start());
    // Must come before the login, which takes the device type from here: 0 makes `DVRType` 0, a
    // camera, and 1 a recorder. The searches choose the channel number by that value.
    camera_.config(R"({"family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}}})");
    recorder_.config(
        R"({"family_state":{"system":{"device_info":{"DeviceType":1},"channels":4}}})");
    cam_ = login(camera_);
    nvr_ = login(recorder_);
    ASSERT_EQ(cam_->DVRType(), 0);
    ASSERT_EQ(nvr_->DVRType(), 1);
  }
  void TearDown() override {
    // Also runs when `SetUp` stopped at a failed assertion, so either device may still be null.
    // The log-out comes first, while the queue and the storage are still in place.
    for (auto &d : {cam_, nvr_})
      if (d) ZQTalvexSDK::logoutSDK3(d);
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    ZQDeviceInfoBean::setEnvironment({});
    TimeZone::setSystem("");
  }
  Device login(const SimDevice &sim) {
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto l = std::make_shared<ZQLocalDeviceInfoBean>();
    l->ip = "127.0.0.1";
    l->port = sim.port;
    l->deviceUserName = "admin";
    l->password = "admin123";
    l->sdkTypeProtocol = "SDK3";
    l->deviceName = "sim";
    d->setLocalDeviceInfo(l);
    d->setIsSupportZEZE(true);
    ZQTalvexSDK::localLoginSDK3(d);
    // An `ASSERT_` macro returns without a value and cannot be used in a function that returns a
    // device, hence the `EXPECT_` here and the type checks in `SetUp`.
    EXPECT_NE(d->userId1(), nullptr) << d->lastErrorCode();
    return d;
  }
  // `recordingStreamType` is the pane's number, from 1 to 3. The default list type 1 admits all
  // four kinds, so a test that isn't about categories gets every record.
  static Channel channel(int32_t index, int32_t recordingStreamType, int32_t listType = 1) {
    auto c = std::make_shared<ZQChannelInfoBean>();
    c->channelDetailInfo()->setChannelIndex(index);
    c->previewInfoBean()->setRecordingStreamType(recordingStreamType);
    c->setCurrentRecordListTpye(listType);
    return c;
  }
  // The record searches the device answered since the last call, as
  // "channel/stream".
  std::vector<std::string> searched(SimDevice &sim) {
    std::vector<std::string> out;
    // Each simulator has its own count of searches already reported, chosen by address, so the
    // argument must be one of the two members and not a copy.
    size_t &seen = &sim == &camera_ ? cameraSeen_ : recorderSeen_;
    size_t i = 0;
    static const std::regex path(
        R"(^/ZEZE/V1\.0/Channels/(\d+)/Media/Video/Streams/(\d+)/Records$)");
    for (const auto &a : sim.answeredUnder("/ZEZE/V1.0/Channels/")) {
      std::smatch m;
      // `i` advances only for paths that match, and so counts searches rather than requests. With
      // `seen` at 1 and the answers 1/0, 2/2 and 2/1, the first is skipped, the other two are
      // returned and `seen` becomes 3.
      if (std::regex_match(a.path, m, path) && i++ >= seen)
        out.push_back(m[1].str() + "/" + m[2].str());
    }
    seen += out.size();
    return out;
  }
  // Runs `search`: the number of find handles it opened when it closed
  // every one of them, else -1. The log is read in its order: a handle
  // closed may come back as the next one opened (the allocator reuses its
  // address), which counts as another handle.
  static int closesWhatItOpens(const std::function<void()> &search) {
    // The handles are not visible from outside the search, so they are taken from what the SDK
    // prints. The check depends on the wording of those log lines: group 1 matches an opening,
    // group 2 a closing.
    testing::internal::CaptureStdout();
    search();
    const std::string out = testing::internal::GetCapturedStdout();
    static const std::regex line(R"(find file(?: by event)? succeed, .*find handle :(0x[0-9a-f]+)|)"
                                 R"(Succeed, find handle : (0x[0-9a-f]+))");
    std::set<std::string> open;
    int opened = 0;
    for (std::sregex_iterator i(out.begin(), out.end(), line), e; i != e; ++i) {
      if ((*i)[1].matched) {
        if (!open.insert((*i)[1].str()).second) return -1;  // opened twice
        ++opened;
      } else if (open.erase((*i)[2].str()) == 0) {
        return -1;  // closed what was not open
      }
    }
    // Open A, close A, open A again, close A returns 2 even though there was one address. Opening
    // A and then B and closing only B leaves the set non-empty and returns -1.
    return open.empty() ? opened : -1;
  }

  using TimeZone = platform::TimeZone;
  // Declared before `store_`, which is built on its `defaults`; members are destroyed in reverse
  // order, so the storage goes first.
  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  SimDevice camera_, recorder_;
  Device cam_, nvr_;
  size_t cameraSeen_ = 0, recorderSeen_ = 0;
};

}  // namespace

// Channel 5 doesn't exist on the one-channel camera; the search must ask for 1 and leave 1 in the
// channel. The recorder part shows that the change depends on the device type.
TEST_F(SearchFlow, ACameraIsSearchedAsChannelOneAndKeepsIt) {
  camera_.config(kFourRecords);
  for (const auto &s : kSearches) {
    SCOPED_TRACE(s.name);
    // Called for its side effect: it marks earlier searches as seen, so that the next call reports
    // this round alone.
    searched(camera_);
    auto c = channel(5, 1);
    ZQFindData::List out;
    s.run(out, c, cam_, kStart, kStop);
    EXPECT_EQ(c->channelDetailInfo()->channelIndex(), 1);
    EXPECT_EQ(searched(camera_), std::vector<std::string>{"1/0"});
    EXPECT_EQ(out.size(), 4u);
  }
  // A recorder's channel keeps its number.
  recorder_.config(kFourRecords);
  auto c = channel(3, 1);
  ZQFindData::List out;
  ZQTalvexSDK::queryIPCFindDataListSDK3(out, c, nvr_, kStart, kStop);
  EXPECT_EQ(c->channelDetailInfo()->channelIndex(), 3);
  EXPECT_EQ(searched(recorder_), std::vector<std::string>{"3/0"});
}

// The pane's stream 3 is empty and stream 2 has the four records, so each search must ask for 2/2,
// then 2/1, and return the segments of the second.
TEST_F(SearchFlow, TheThirdStreamFallsBackOnceToTheSubStream) {
  recorder_.config(kFourRecords);
  for (const auto &s : kSearches) {
    SCOPED_TRACE(s.name);
    // Takes back the previous round's route before the empty third stream is set again.
    recorder_.config(noEmptyStreams(2));
    recorder_.config(emptyStream(2, 2, true));
    searched(recorder_);
    auto c = channel(2, 3);
    ZQFindData::List out;
    // The empty first handle is closed before the second search opens.
    EXPECT_EQ(closesWhatItOpens([&] { s.run(out, c, nvr_, kStart, kStop); }), 2);
    EXPECT_EQ(searched(recorder_), (std::vector<std::string>{"2/2", "2/1"}));
    // Both fields must name the stream that was really searched, not the 3 that was asked for.
    EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), 2);
    EXPECT_EQ(c->previewInfoBean()->recordingStreamTypePlaying(), 2);
    EXPECT_EQ(out.size(), 4u);
  }
}

// An empty main or sub stream is a final answer. One request and one handle are expected, and the
// pane must keep the stream it had.
TEST_F(SearchFlow, SubAndMainStreamsAreNotRepeated) {
  recorder_.config(kFourRecords);
  for (const auto &s : kSearches) {
    for (int stream : {1, 2}) {
      SCOPED_TRACE(std::string(s.name) + " stream " + std::to_string(stream));
      recorder_.config(noEmptyStreams(2));
      recorder_.config(emptyStream(2, stream - 1, true));
      searched(recorder_);
      auto c = channel(2, stream);
      ZQFindData::List out;
      EXPECT_EQ(closesWhatItOpens([&] { s.run(out, c, nvr_, kStart, kStop); }), 1);
      EXPECT_EQ(searched(recorder_), std::vector<std::string>{"2/" + std::to_string(stream - 1)});
      EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), stream);
      EXPECT_EQ(c->previewInfoBean()->recordingStreamTypePlaying(), stream);
      EXPECT_TRUE(out.empty());
    }
  }
  // A third stream whose fall-back finds nothing either: two searches, and
  // the pane is left on the sub stream.
  recorder_.config(emptyStream(2, 2));
  // Without `emptyHandle` neither stream opens a handle, which is why 0 handles are expected
  // below; a leaked or doubly opened one would give -1.
  recorder_.config(emptyStream(2, 1));
  searched(recorder_);
  auto c = channel(2, 3);
  ZQFindData::List out;
  EXPECT_EQ(
      closesWhatItOpens([&] { ZQTalvexSDK::queryFindDataListSDK3(out, c, nvr_, kStart, kStop); }),
      0);
  EXPECT_EQ(searched(recorder_), (std::vector<std::string>{"2/2", "2/1"}));
  EXPECT_EQ(c->previewInfoBean()->recordingStreamType(), 2);
  EXPECT_TRUE(out.empty());
}

// Each search succeeds here, so the values show the reset alone: 7 must become 0, while 1544 must
// survive a search that found recordings.
TEST_F(SearchFlow, APlaybackError1544IsKeptAndOthersAreReset) {
  recorder_.config(kFourRecords);
  for (const auto &s : kSearches) {
    for (int32_t before : {1544, 7, 0}) {
      SCOPED_TRACE(std::string(s.name) + " " + std::to_string(before));
      auto c = channel(1, 1);
      c->previewInfoBean()->setLastRecordErrorCode(before);
      ZQFindData::List out;
      s.run(out, c, nvr_, kStart, kStop);
      EXPECT_EQ(c->previewInfoBean()->lastRecordErrorCode(), before == 1544 ? 1544 : 0);
    }
  }
}

TEST_F(SearchFlow, EveryFindHandleIsClosed) {
  recorder_.config(kFourRecords);
  for (const auto &s : kSearches) {
    SCOPED_TRACE(s.name);
    auto c = channel(1, 1);
    ZQFindData::List out;
    // The first stream has records, so there is no fall-back and one handle covers the whole
    // search. Reading to the end must not skip the close.
    EXPECT_EQ(closesWhatItOpens([&] { s.run(out, c, nvr_, kStart, kStop); }), 1);
    EXPECT_EQ(out.size(), 4u);
  }
}

// The same four records go through all three searches, which shows where they differ: the event
// search keeps a record without a category, the V40 search drops it, and the plain search calls
// everything normal.
TEST_F(SearchFlow, CategoriesOfTheEventAndV40Searches) {
  recorder_.config(kFourRecords);
  struct Case {
    const char *search;
    int32_t listType;
    std::vector<std::pair<std::string, int32_t>> segments;  // name, category
  };
  // List type 11 shows the fallback: only alarms are tested, so motion and smart recordings become
  // 5 like the normal one. Type 2 has no fallback and gives them 0.
  const Case cases[] = {
      // Every event-search segment is kept; only those of the list's kinds
      // get a category.
      {"event", 1, {{"motion", 2}, {"smart", 3}, {"alarm", 4}, {"normal", 5}}},
      {"event", 2, {{"motion", 2}, {"smart", 0}, {"alarm", 0}, {"normal", 0}}},
      {"event", 11, {{"motion", 5}, {"smart", 5}, {"alarm", 4}, {"normal", 5}}},
      // The V40 search keeps the segments the channel's filter admits.
      {"V40", 1, {{"motion", 2}, {"smart", 3}, {"alarm", 4}, {"normal", 5}}},
      {"V40", 2, {{"motion", 2}}},
      {"V40", 9, {{"motion", 2}, {"alarm", 4}}},
      // The plain search knows no kinds.
      {"plain", 2, {{"motion", 5}, {"smart", 5}, {"alarm", 5}, {"normal", 5}}},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::string(k.search) + " " + std::to_string(k.listType));
    const NamedSearch *s = nullptr;
    for (const auto &n : kSearches)
      if (std::string(n.name) == k.search) s = &n;
    // Stops at a search name that is not in `kSearches`; the pointer is used right after.
    ASSERT_NE(s, nullptr);
    auto c = channel(1, 1, k.listType);
    ZQFindData::List out;
    s->run(out, c, nvr_, kStart, kStop);
    std::vector<std::pair<std::string, int32_t>> got;
    for (const auto &seg : out) got.emplace_back(seg->fileName, seg->fileType);
    EXPECT_EQ(got, k.segments);
  }
}

// Checks both directions of the zone rule: the window sent to the device and the times read from
// its records. The device's zone counts only when synchronising is on and a zone is known.
TEST_F(SearchFlow, TimesFollowTheZoneRule) {
  recorder_.config(kFourRecords);
  const std::string zone = "GMT+01:00";
  struct Case {
    bool synchronise;
    const char *deviceZone;  // nullptr: none known
    bool moved;
  };
  // The first row differs from each of the others in one point: the flag off, a zone that is
  // empty, and no zone record at all. Those three must fall back to the phone's zone.
  const Case cases[] = {{true, "GMT+01:00", true},
                        {false, "GMT+01:00", false},
                        {true, "", false},
                        {true, nullptr, false}};
  for (const auto &k : cases) {
    SCOPED_TRACE(std::to_string(k.synchronise) + " " + (k.deviceZone ? k.deviceZone : "none"));
    store_.writeRecodTimeSynFlag(k.synchronise);
    auto c = channel(1, 1);
    // A null zone leaves the channel without the bean, while an empty string gives it a bean with
    // no zone in it; the two are separate cases.
    if (k.deviceZone) {
      auto z = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
      z->deviceTimeZone = k.deviceZone;
      c->setPreviewDstTimeBean(z);
    }
    ZQFindData::List out;
    ZQTalvexSDK::queryIPCFindDataListSDK3(out, c, nvr_, kStart, kStop);

    // Expected values come from the same helpers the app uses, so the seven-hour check below is
    // what ties them to a real number: 08:00 is 1741046400 in Shanghai and 1741071600 in
    // GMT+01:00.
    const int64_t phoneBegin = *ZQPublicUtil::getTimestampWithTimeStruct(kStart);
    const int64_t phoneEnd = *ZQPublicUtil::getTimestampWithTimeStruct(kStop);
    const int64_t begin =
        k.moved ? *ZQPublicUtil::getTimestampWithTimeZone(zone, kStart) : phoneBegin;
    const int64_t end = k.moved ? *ZQPublicUtil::getTimestampWithTimeZone(zone, kStop) : phoneEnd;
    // The device's zone is seven hours behind the phone's.
    EXPECT_EQ(begin - phoneBegin, k.moved ? 7 * 3600 : 0);
    // The simulator keeps the requests of earlier rounds too, so the last match is the one that
    // belongs to this search.
    std::string last;
    for (const auto &r : recorder_.requests())
      if (r.first.rfind(recordsPath(1, 0) + "?", 0) == 0) last = r.first;
    // Compares only the start of the request. The closing "&" keeps a longer number that begins
    // with the expected digits from passing.
    EXPECT_EQ(last.rfind(recordsPath(1, 0) + "?Begin=" + std::to_string(begin) +
                             "&End=" + std::to_string(end) + "&",
                         0),
              0u)
        << last;

    ASSERT_EQ(out.size(), 4u);
    // The `Begin` of the first record, "motion": 16:00 in Shanghai and 09:00 in GMT+01:00, so a
    // search that used the wrong zone would give a different hour.
    const int64_t received = 1741075200;
    const tagVEXTALTime start = out[0]->startTime();
    const tagVEXTALTime expected =
        k.moved ? ZQPublicUtil::deviceGetTimeStructWithTimeZone(zone, received)
                : ZQPublicUtil::getTimeStructWithTimestamp(received);
    EXPECT_EQ(std::vector<uint32_t>({start.dwYear, start.dwMonth, start.dwDay, start.dwHour,
                                     start.dwMinute, start.dwSecond}),
              std::vector<uint32_t>({expected.dwYear, expected.dwMonth, expected.dwDay,
                                     expected.dwHour, expected.dwMinute, expected.dwSecond}));
    // Asserted because the next check dereferences it.
    ASSERT_TRUE(out[0]->startDate);
    EXPECT_EQ(*out[0]->startDate, k.moved
                                      ? ZQPublicUtil::deviceDateFromTimeWithTimeZone(zone, received)
                                      : ZQPublicUtil::getDateWithTimestamp(received));
    // 1741075260 - 1741075200: the length in seconds does not depend on the zone, so it is the
    // same in all four cases.
    EXPECT_EQ(out[0]->timeIntervel, 60);
    EXPECT_EQ(out[0]->fileName, "motion");
  }
  store_.writeRecodTimeSynFlag(true);
}
