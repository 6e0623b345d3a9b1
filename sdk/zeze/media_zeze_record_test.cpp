// Record search, labels, locks, layouts and scrambling of the media family
// against the simulated device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/base/encoding.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr const char *kRecords = "/ZEZE/V1.0/Channels/1/Media/Video/Streams/0/Records";

std::string member(const std::string &entry, const char *name) {
  cJSON *doc = cJSON_Parse(entry.c_str());
  const cJSON *item = cJSON_GetObjectItem(doc, name);
  std::string out = cJSON_IsString(item) ? item->valuestring : "";
  cJSON_Delete(doc);
  return out;
}

class MediaRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    media_.init(&cache_);
    media_.setLoginInfo(sim_.loginInfo());
  }
  // Makes "METHOD path" answer with `data` as the reply's "Data".
  void route(const std::string &key, const std::string &data) {
    sim_.config(R"({"routes": {")" + key +
                R"(": {"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": )" + data +
                "}}}}}");
  }
  std::string lastQuery(const std::string &path) {
    const auto all = sim_.requestsTo(path);
    return all.empty() ? "" : member(all.back(), "query");
  }
  std::string lastBody(const std::string &path) {
    const auto all = sim_.requestsTo(path);
    return all.empty() ? "" : member(all.back(), "body");
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CMediaZEZE media_;
};

TEST_F(MediaRecord, PlainSearchTranslatesFileTypes) {
  sim_.config(
      R"({"records": [{"FileName": "a", "RecordType": 8, "Begin": 10, "End": 20, "ServerID": 3},
                              {"FileName": "b", "Begin": 30, "End": 40}]})");
  struct Case {
    int32_t fileType;
    const char *query;
  } cases[] = {
      {0, "Begin=1&End=2&Position=0&ServerID=0"},
      {5, "Begin=1&End=2&Types=8&Position=0&ServerID=0"},
      {255, "Begin=1&End=2&Position=0&ServerID=0"},
      {77, "Begin=1&End=2&Position=0&ServerID=0"},
  };
  for (const Case &c : cases) {
    tagTALVEXFindCond cond{1, 0, c.fileType, 1, 2, 0, 0};
    CRecordQryList q;
    ASSERT_EQ(media_.getRecordFileList(&cond, &q), 0);
    EXPECT_EQ(lastQuery(kRecords), c.query) << c.fileType;
    ASSERT_EQ(q.m_lstRecord.size(), 2u);
    EXPECT_EQ(q.m_lstRecord.front().dwRecordType, 1);  // device 8 -> file type 1
    EXPECT_EQ(q.m_lstRecord.front().udwServerID, 3u);
    EXPECT_EQ(q.m_lstRecord.front().strFileName, "a");
    // A record without a type, and nothing left over from the one before.
    EXPECT_EQ(q.m_lstRecord.back().dwRecordType, 255);
    EXPECT_EQ(q.m_lstRecord.back().udwServerID, 0u);
    EXPECT_EQ(q.m_lstRecord.back().tBeginTime, 30);
  }
  tagTALVEXFindCond cond{1, 0, 5, 1, 2, 0, 0};
  CRecordQryList q;
  ASSERT_EQ(media_.getRecordFileList_V40(&cond, &q), 0);
  EXPECT_EQ(lastQuery(kRecords), "Begin=1&End=2&Types=5&Position=0&ServerID=0");
  EXPECT_EQ(q.m_lstRecord.front().dwRecordType, 8);
}

TEST_F(MediaRecord, SearchReplyShapes) {
  tagTALVEXFindCond cond{1, 0, 0, 1, 2, 0, 0};
  struct Case {
    const char *data;
    int32_t rc;
    size_t records;
  } cases[] = {
      {R"({"Nums": 3, "RecordInfos": [{"Begin": 1}, {"Begin": 2}]})", 0, 2},
      {R"({"Nums": 0, "RecordInfos": [{"Begin": 1}]})", 205, 0},
      {R"({"RecordInfos": [{"Begin": 1}]})", 205, 0},
      {R"({"Nums": 2})", 204, 0},
      {R"({"Nums": 2000000000, "RecordInfos": [{"Begin": 1}]})", 0, 1},
  };
  for (const Case &c : cases) {
    route(std::string("GET ") + kRecords, c.data);
    CRecordQryList q;
    EXPECT_EQ(media_.getRecordFileList(&cond, &q), c.rc) << c.data;
    EXPECT_EQ(q.m_lstRecord.size(), c.records) << c.data;
  }
}

TEST_F(MediaRecord, EventSearchMasksAndDecodesTypes) {
  route(
      std::string("GET ") + kRecords,
      R"({"Nums": 1, "RecordInfos": [{"FileName": "f", "RecordType": 129, "Begin": 5, "End": 6, "ServerID": 9}]})");
  struct Case {
    std::vector<int32_t> types;
    const char *mask;
  } cases[] = {{{4, 3}, "9"}, {{255}, "-1"}, {{99}, "0"}, {{1, 99, 12}, "8320"}};
  for (const Case &c : cases) {
    tagTALVEXEventFindCond cond{};
    cond.dwRelationOfTypes = 1;
    cond.dwEventTypeNum = static_cast<int32_t>(c.types.size());
    for (size_t i = 0; i < c.types.size(); ++i) cond.adwEventType[i] = c.types[i];
    cond.stBaseCond = {1, 100, 200, 0, {}};
    CRecordQryList q;
    ASSERT_EQ(media_.getRecordListByEvent(&cond, &q), 0);
    EXPECT_EQ(lastQuery(kRecords),
              std::string("Begin=100&End=200&Types=") + c.mask + "&RelationOfTypes=1");
    ASSERT_EQ(q.m_lstRecord.size(), 1u);
    EXPECT_EQ(q.m_lstRecord.front().lstEventType, (std::list<int32_t>{4, 1}));
    EXPECT_EQ(q.m_lstRecord.front().udwServerID, 0u);
    EXPECT_EQ(q.m_lstRecord.front().dwRecordType, 0);
  }
}

// Which members each search form reads from one and the same element.
TEST_F(MediaRecord, SearchFormsReadTheirOwnMembers) {
  const std::string answer =
      R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"Nums": 1,)"
      R"( "RecordInfos": [{"FileName": "f", "RecordType": 8, "Begin": 4102444800123,)"
      R"( "End": "4102444800999", "ServerID": 6}]}}}})";
  sim_.config(std::string(R"({"routes": {"GET )") + kRecords + R"(": )" + answer +
              R"(, "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/SmartRecords": )" + answer +
              "}}");
  struct Case {
    const char *form;
    const char *fileName;
    int32_t recordType;
    uint32_t serverID;
    std::list<int32_t> events;
  } cases[] = {
      {"V40", "f", 8, 6, {}},
      {"plain", "f", 1, 6, {}},
      {"event", "f", 0, 0, {3}},
      {"smart", "", 0, 6, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.form);
    CRecordQryList q;
    tagTALVEXFindCond cond{1, 0, 0, 1, 2, 0, 0};
    tagTALVEXEventFindCond byEvent{};
    byEvent.stBaseCond = {1, 1, 2, 0, {}};
    tagTALVEXSmartRecordCond smart{};
    smart.dwChannelID = 1;
    const std::string form = c.form;
    if (form == "V40") {
      ASSERT_EQ(media_.getRecordFileList_V40(&cond, &q), 0);
    }
    if (form == "plain") {
      ASSERT_EQ(media_.getRecordFileList(&cond, &q), 0);
    }
    if (form == "event") {
      ASSERT_EQ(media_.getRecordListByEvent(&byEvent, &q), 0);
    }
    if (form == "smart") {
      ASSERT_EQ(media_.getSmartRecordList(&smart, &q), 0);
    }
    ASSERT_EQ(q.m_lstRecord.size(), 1u);
    const CRecordParam &r = q.m_lstRecord.front();
    EXPECT_EQ(r.strFileName, c.fileName);
    EXPECT_EQ(r.dwRecordType, c.recordType);
    EXPECT_EQ(r.udwServerID, c.serverID);
    EXPECT_EQ(r.lstEventType, c.events);
    EXPECT_EQ(r.tBeginTime, 4102444800123);  // past 32 bits, exactly
    EXPECT_EQ(r.tEndTime, 4102444800999);    // a numeric text counts
  }
  // A record type of a kind no number reads is no type at all.
  route(std::string("GET ") + kRecords,
        R"({"Nums": 2, "RecordInfos": [{"RecordType": true}, {"RecordType": "8"}]})");
  tagTALVEXFindCond cond{1, 0, 0, 1, 2, 0, 0};
  CRecordQryList q;
  ASSERT_EQ(media_.getRecordFileList(&cond, &q), 0);
  ASSERT_EQ(q.m_lstRecord.size(), 2u);
  EXPECT_EQ(q.m_lstRecord.front().dwRecordType, 255);
  EXPECT_EQ(q.m_lstRecord.back().dwRecordType, 1);
  // "RecordInfos" that is no array reads nothing, and is no failure.
  route(std::string("GET ") + kRecords, R"({"Nums": 2, "RecordInfos": {"Begin": 1}})");
  CRecordQryList none;
  EXPECT_EQ(media_.getRecordFileList(&cond, &none), 0);
  EXPECT_TRUE(none.m_lstRecord.empty());
}

TEST_F(MediaRecord, SmartSearchSendsTheWholeGrid) {
  sim_.config(R"({"records": [{"FileName": "x", "Begin": 7, "End": 8, "ServerID": 4}]})");
  tagTALVEXSmartRecordCond cond{};
  cond.dwChannelID = 2;
  // The worst case for PackBits: no two equal neighbours.
  for (size_t i = 0; i < sizeof cond.abyGridArea; ++i)
    cond.abyGridArea[i] = static_cast<uint8_t>(i % 2);
  CRecordQryList q;
  ASSERT_EQ(media_.getSmartRecordList(&cond, &q), 0);
  const std::string query = lastQuery("/ZEZE/V1.0/Channels/2/Media/Video/Streams/SmartRecords");
  unsigned char packed[300];
  const int n = PackBits(cond.abyGridArea, sizeof cond.abyGridArea, packed);
  char grid[512] = {};
  Base64Encode(packed, static_cast<uint32_t>(n), grid);
  EXPECT_NE(query.find(std::string("&GridAreas=") + grid + "&Sensitivity=0&Position=0&ServerID=0"),
            std::string::npos);
  ASSERT_EQ(q.m_lstRecord.size(), 1u);
  EXPECT_EQ(q.m_lstRecord.front().strFileName, "");
  EXPECT_EQ(q.m_lstRecord.front().udwServerID, 4u);
}

TEST_F(MediaRecord, DayDistributionCapsAtTheMonth) {
  std::string days = "[";
  for (int i = 0; i < 40; ++i) days += std::to_string(i + 100) + (i < 39 ? "," : "]");
  sim_.config(R"({"daily": )" + days + "}");
  struct Guarded {
    tagTALVEXMonthStatus status;
    uint32_t guard;
  } out{};
  out.guard = 0xA5A5A5A5u;
  tagTALVEXMonthInfo month{2024, 2, 1};
  ASSERT_EQ(media_.quickSearch(1, &month, &out.status), 0);
  EXPECT_EQ(out.status.udwNum, 40u);
  EXPECT_EQ(out.status.audwDayStatus[30], 130u);
  EXPECT_EQ(out.guard, 0xA5A5A5A5u);
  EXPECT_EQ(lastQuery("/ZEZE/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution"),
            "Year=2024&Month=2&Position=1");
  tagTALVEXChannelList chans{};
  chans.udwNum = 2;
  chans.audwChannelID[0] = 4;
  chans.audwChannelID[1] = 5;
  out = {};
  out.guard = 0xA5A5A5A5u;
  ASSERT_EQ(media_.quickSearchMultiChl(&chans, &month, &out.status), 0);
  EXPECT_EQ(out.guard, 0xA5A5A5A5u);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution"),
            R"({"ChannelIDs":[4,5],"year":2024,"Month":2,"Position":1})");
  route("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution",
        R"({"Nums": 3})");
  EXPECT_EQ(media_.quickSearch(1, &month, &out.status), 204);
  EXPECT_EQ(out.status.udwNum, 3u);  // read before the days are looked for

  // Days that are no array fill nothing; a day of another kind reads as 0.
  struct Case {
    const char *data;
    uint32_t num;
    uint32_t day0;
    uint32_t day1;
  } cases[] = {
      {R"({"Nums": 2, "DailyStatuses": {"a": 1}})", 2, 9, 9},
      {R"({"DailyStatuses": [5, {}]})", 9, 5, 0},
  };
  for (const Case &c : cases) {
    route("GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/Records/DailyDistribution", c.data);
    out.status = {};
    out.status.udwNum = 9;
    out.status.audwDayStatus[0] = out.status.audwDayStatus[1] = 9;
    ASSERT_EQ(media_.quickSearch(1, &month, &out.status), 0) << c.data;
    EXPECT_EQ(out.status.udwNum, c.num) << c.data;
    EXPECT_EQ(out.status.audwDayStatus[0], c.day0) << c.data;
    EXPECT_EQ(out.status.audwDayStatus[1], c.day1) << c.data;
  }
  // More channels than a list holds: the list's worth goes out.
  chans.udwNum = 1000;
  for (uint32_t i = 0; i < kTalvexMaxListChannels; ++i) chans.audwChannelID[i] = i;
  ASSERT_EQ(media_.quickSearchMultiChl(&chans, &month, &out.status), 0);
  cJSON *sent = cJSON_Parse(
      lastBody("/ZEZE/V1.0/Channels/Media/Video/Streams/Records/DailyDistribution").c_str());
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(sent, "ChannelIDs")),
            static_cast<int>(kTalvexMaxListChannels));
  cJSON_Delete(sent);
}

TEST_F(MediaRecord, EventRecordsBoundedByTheArray) {
  const char *path = "PUT /ZEZE/V1.0/Channels/Media/Video/Streams/EventRecords";
  std::string infos = "[";
  for (int i = 0; i < 20; ++i)
    infos +=
        std::string(R"({"ChannelID": 1, "Begin": )") + std::to_string(i) + (i < 19 ? "}," : "}]");
  route(path, R"({"Total": 90, "Nums": 50, "RecordInfos": )" + infos + "}");
  uint32_t ids[2] = {1, 2};
  tagTALVEXEventRecordCond cond{2, ids, 3, 10, 20, 50, 1};
  tagTALVEXEventRecordCount count{};
  std::list<tagstEventRecordInfo> out;
  ASSERT_EQ(media_.getEventRecordList(&cond, &count, out), 0);
  EXPECT_EQ(count.udwTotal, 90u);
  EXPECT_EQ(count.udwNum, 20u);
  EXPECT_EQ(out.size(), 20u);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/Media/Video/Streams/EventRecords"),
            R"({"Channels":[1,2],"RecordType":3,"Begin":10,"Limit":50,"End":20,"Page":1})");
  route(path, R"({"Total": 90, "Nums": 50})");
  out.clear();
  ASSERT_EQ(media_.getEventRecordList(&cond, &count, out), 0);
  EXPECT_EQ(count.udwNum, 0u);
  EXPECT_TRUE(out.empty());

  // Each element's members; a member an element lacks stays clear, and a
  // count the reply lacks stays as it was.
  route(path, R"({"Nums": 2, "RecordInfos": [{"ChannelID": 4, "RecordType": 6, "Begin": 100,)"
              R"( "End": 200}, {"End": 9}]})");
  count = {7, 0, 0};
  out.clear();
  ASSERT_EQ(media_.getEventRecordList(&cond, &count, out), 0);
  EXPECT_EQ(count.udwTotal, 7u);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.front().udwChannelID, 4u);
  EXPECT_EQ(out.front().udwRecordType, 6u);
  EXPECT_EQ(out.front().udwBeginTime, 100u);
  EXPECT_EQ(out.front().udwEndTime, 200u);
  EXPECT_EQ(out.back().udwChannelID, 0u);
  EXPECT_EQ(out.back().udwEndTime, 9u);
  // No channels: an empty list still goes out; times past 32 bits as they are.
  tagTALVEXEventRecordCond bare{0, nullptr, 0, 4102444800, -1, 0, 0};
  ASSERT_EQ(media_.getEventRecordList(&bare, &count, out), 0);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/Media/Video/Streams/EventRecords"),
            R"({"Channels":[],"RecordType":0,"Begin":4102444800,"Limit":0,"End":-1,"Page":0})");
}

TEST_F(MediaRecord, ManualRecordSwitchAndStatus) {
  ASSERT_EQ(media_.ctrlManualRecord(2, -3), 0);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/2/Media/Streams/ManualRecord"), R"({"Action":-3})");
  const std::string path = "GET /ZEZE/V1.0/Channels/2/Media/Streams/ManualRecord/Status";
  struct Case {
    const char *data;
    int32_t rc;
    uint32_t status;
  } cases[] = {
      {R"({"Status": 1})", 0, 1},
      {R"({"Status": 4294967295})", 0, 4294967295u},
      {R"({"Status": true})", 0, 0},  // printed "true" reads as 0
      {R"({"status": 3})", 0, 3},     // members match without regard to case
      {R"({})", 204, 77},             // untouched
  };
  for (const Case &c : cases) {
    route(path, c.data);
    uint32_t status = 77;
    EXPECT_EQ(media_.getManualRecordStatus(2, &status), c.rc) << c.data;
    EXPECT_EQ(status, c.status) << c.data;
  }
}

TEST_F(MediaRecord, LabelListPagesUntilTheTotal) {
  sim_.config(R"({"labels_total": 1200})");
  uint32_t ids[1] = {1};
  tagTALVEXRecordLabelCond cond{};
  cond.udwChannelNum = 1;
  cond.pudwChannelIDs = ids;
  std::strcpy(cond.szKey, "door");
  std::list<tagTALVEXRecordLabel> labels;
  ASSERT_EQ(media_.getRecordLabelList(&cond, labels), 0);
  EXPECT_EQ(labels.size(), 1200u);
  EXPECT_STREQ(labels.back().szTagID, "T1199");
  std::vector<std::string> offsets;
  for (const auto &e : sim_.requestsTo("/ZEZE/V1.0/Channels/Media/RecordTag")) {
    cJSON *body = cJSON_Parse(member(e, "body").c_str());
    if (body &&
        (offsets.empty() ||
         offsets.back() != std::to_string(cJSON_GetObjectItem(body, "Offset")->valueint) + "/" +
                               std::to_string(cJSON_GetObjectItem(body, "Limit")->valueint)))
      offsets.push_back(std::to_string(cJSON_GetObjectItem(body, "Offset")->valueint) + "/" +
                        std::to_string(cJSON_GetObjectItem(body, "Limit")->valueint));
    cJSON_Delete(body);
  }
  // One request per page (a challenged page is sent twice with the same body).
  EXPECT_EQ(offsets, (std::vector<std::string>{"0/500", "1/500", "2/500"}));

  struct Case {
    const char *data;
    int32_t rc;
    size_t labels;
  } cases[] = {
      // no Total: the first page with entries ends it
      {R"({"Num": 2, "TagInfos": [{"TagID": "a"}, {"TagID": "b"}]})", 0, 2},
      // a device claiming more than it hands out: stops at the empty page
      {R"({"Total": 9000, "Num": 5, "TagInfos": []})", 0, 0},
      {R"({"Total": 10, "Num": 0, "TagInfos": []})", 205, 0},
      {R"({"Total": 10, "Num": 3})", 204, 0},
  };
  for (const Case &c : cases) {
    sim_.reset();
    route("POST /ZEZE/V1.0/Channels/Media/RecordTag", c.data);
    labels.clear();
    EXPECT_EQ(media_.getRecordLabelList(&cond, labels), c.rc) << c.data;
    EXPECT_EQ(labels.size(), c.labels) << c.data;
    EXPECT_LE(sim_.requestsTo("/ZEZE/V1.0/Channels/Media/RecordTag").size(), 2u) << c.data;
  }
  // A device repeating full pages for ever is cut off after a bounded number.
  route("POST /ZEZE/V1.0/Channels/Media/RecordTag",
        R"({"Total": 2000000000, "Offset": 0, "Num": 1, "TagInfos": [{"TagID": "x"}]})");
  labels.clear();
  EXPECT_EQ(media_.getRecordLabelList(&cond, labels), 0);
  EXPECT_LE(labels.size(), 1000u);
}

TEST_F(MediaRecord, LabelAddAndDelete) {
  tagTALVEXRecordLabel label{};
  label.dwChannelID = 4;
  label.udwTime = 1700000000;
  std::strcpy(label.szDesc, "gate");
  ASSERT_EQ(media_.addRecordLabel(1, &label), 0);
  EXPECT_STREQ(label.szTagID, "T-new-4");
  EXPECT_EQ(label.udwServerID, 7u);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/4/Media/RecordTag"),
            R"({"Position":1,"Time":1700000000,"Desc":"gate","ServerID":0})");

  sim_.config(R"({"deleted_tags": ["B"]})");
  tagTALVEXRecordLabelDelItem items[2] = {};
  items[0].dwChannelID = 1;
  std::strcpy(items[0].szTagID, "A");
  items[0].dwStatus = 9;
  items[1].dwChannelID = 1;
  std::strcpy(items[1].szTagID, "B");
  tagTALVEXRecordLabelDelList del{0, 2, items, 0};
  ASSERT_EQ(media_.deleteRecordLabel(&del), 0);
  EXPECT_EQ(items[0].dwStatus, 0);
  EXPECT_EQ(items[1].dwStatus, 2);
  EXPECT_EQ(del.udwResultNum, 1u);
}

TEST_F(MediaRecord, LockCreationReportsTheNeededCapacity) {
  sim_.config(R"({"lock_ids": ["L-1", "L-2", "L-3"]})");
  tagTALVEXRecordLockCfg cfg{};
  std::strcpy(cfg.szLockDesc, "keep");
  cfg.tBeginTime = 5;
  cfg.tEndTime = 6;
  tagTALVEXRecordLockID ids[3] = {};
  tagTALVEXRecordLockIDList list{2, ids};
  EXPECT_EQ(media_.createRecordLock(1, 0, &cfg, &list), -1);
  EXPECT_EQ(list.udwNum, 3u);
  EXPECT_STREQ(ids[0].szLockID, "");
  ASSERT_EQ(media_.createRecordLock(1, 0, &cfg, &list), 0);
  EXPECT_STREQ(ids[2].szLockID, "L-3");
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/1/Media/Video/Records/Lock"),
            R"({"LockDesc":"keep","Begin":5,"End":6,"Position":0,"ServerID":0})");
  // No array at all counts as no room.
  tagTALVEXRecordLockIDList none{5, nullptr};
  EXPECT_EQ(media_.createRecordLock(1, 0, &cfg, &none), -1);
}

TEST_F(MediaRecord, LockListClearsEachLock) {
  route("POST /ZEZE/V1.0/Channels/Media/Video/Records/Lock",
        R"({"Total": 3, "Num": 3, "RecordlockInfoList": [
              {"LocKID": "k1", "ChannelID": 2, "LockDesc": "one", "Begin": 1, "End": 2, "ServerID": 5},
              {"LocKID": "k2"}]})");
  tagTALVEXRecordLockCond cond{};
  cond.udwChannelNum = 1;
  cond.audwChannelID[0] = 2;
  std::list<tagTALVEXRecordLockInfo> locks;
  ASSERT_EQ(media_.getRecordLockList(&cond, locks), 0);
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_STREQ(locks.front().szLockDesc, "one");
  EXPECT_STREQ(locks.back().stLockID.szLockID, "k2");
  EXPECT_STREQ(locks.back().szLockDesc, "");
  EXPECT_EQ(locks.back().udwServerID, 0u);
  EXPECT_EQ(
      lastBody("/ZEZE/V1.0/Channels/Media/Video/Records/Lock"),
      R"({"ChannelIDList":[2],"Position":0,"Num":1,"Begin":0,"End":0,"Limit":500,"Offset":0})");
}

TEST_F(MediaRecord, LayoutsBoundedByTheCallersArray) {
  const std::string group(600, 'g');
  route(
      "GET /ZEZE/V1.0/Media/CustomLayouts",
      R"({"Num": 4, "CustomLayoutList": [{"ID": 1, "Row": 2, "Col": 3, "LayoutNum": 6, "GroupID": ")" +
          group + R"("}, {"ID": 2}, {"ID": 3}]})");
  tagTALVEXCustomLayout layouts[3] = {};
  tagTALVEXCustomLayoutList list{0, layouts, 3};
  ASSERT_EQ(media_.getCustomLayoutInfo(&list), 0);
  EXPECT_EQ(list.udwNum, 4u);
  EXPECT_EQ(layouts[0].udwLayoutNum, 6u);
  EXPECT_EQ(std::strlen(layouts[0].szGroupID), 519u);
  EXPECT_EQ(layouts[2].udwID, 3u);
  tagTALVEXCustomLayout two[2] = {};
  tagTALVEXCustomLayoutList small{0, two, 1};
  ASSERT_EQ(media_.getCustomLayoutInfo(&small), 0);
  EXPECT_EQ(two[1].udwID, 0u);  // past the capacity: untouched
  route("GET /ZEZE/V1.0/Media/CustomLayouts", R"({"Num": 0})");
  EXPECT_EQ(media_.getCustomLayoutInfo(&list), 11);

  tagTALVEXCustomLayoutResult results[1] = {};
  tagTALVEXCustomLayoutResultList res{0, results, 1};
  tagTALVEXCustomLayoutList empty{0, nullptr, 0};
  EXPECT_EQ(media_.setCustomLayoutInfo(&empty, &res), 205);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Media/CustomLayouts"), R"({"Num":0})");
  tagTALVEXCustomLayoutList write{3, layouts, 3};
  layouts[0].szGroupID[5] = '\0';
  ASSERT_EQ(media_.setCustomLayoutInfo(&write, &res), 0);
  EXPECT_EQ(res.udwNum, 3);
  EXPECT_EQ(results[0].dwID, 1);
  cJSON *body = cJSON_Parse(lastBody("/ZEZE/V1.0/Media/CustomLayouts").c_str());
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "CustomLayoutList")), 3);
  EXPECT_STREQ(cJSON_GetObjectItem(
                   cJSON_GetArrayItem(cJSON_GetObjectItem(body, "CustomLayoutList"), 0), "GroupID")
                   ->valuestring,
               "ggggg");
  cJSON_Delete(body);
}

TEST_F(MediaRecord, ScrambleSwitchRoundTrips) {
  bool on = true;
  ASSERT_EQ(media_.getVideoScrambleStatus(3, &on), 0);
  EXPECT_FALSE(on);
  ASSERT_EQ(media_.setVideoScrambleStatus(3, true), 0);
  EXPECT_EQ(lastBody("/ZEZE/V1.0/Channels/3/Media/Video/Streams/Scramble"), R"({"Enabled":1})");
  ASSERT_EQ(media_.getVideoScrambleStatus(3, &on), 0);
  EXPECT_TRUE(on);
  route("GET /ZEZE/V1.0/Channels/3/Media/Video/Streams/Scramble", R"({"Enabled": "1"})");
  ASSERT_EQ(media_.getVideoScrambleStatus(3, &on), 0);
  EXPECT_FALSE(on);  // only a number counts
  route("GET /ZEZE/V1.0/Channels/3/Media/Video/Streams/Scramble", R"({})");
  on = true;
  ASSERT_EQ(media_.getVideoScrambleStatus(3, &on), 0);
  EXPECT_TRUE(on);  // untouched
}

}  // namespace
}  // namespace ns_RirIRE
