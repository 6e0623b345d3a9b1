// The recording search service object against tools/onvif_sim.py: the find
// requests, the collection loop (Queued limit, deadline, record cap, pairs
// split across replies) and the end of a search, as tables.
#include "sdk/onvif/search_onvif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/onvif/onvif_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

constexpr int64_t kDay = 86400;
constexpr int64_t kT0 = 1700000000;

// {"state": s, "results": [...]} for each reply.
struct Reply {
  std::string state;
  std::string results;  // JSON array body
  bool noList = false;
};

std::string Replies(const std::vector<Reply> &replies) {
  std::string out = "{\"search_replies\": [";
  for (size_t i = 0; i < replies.size(); ++i) {
    if (i) out += ", ";
    out += "{\"state\": \"" + replies[i].state + "\", \"results\": [" + replies[i].results +
           "], \"no_list\": " + (replies[i].noList ? "true" : "false") + "}";
  }
  return out + "]}";
}

std::string Rec(const std::string &token, int64_t begin, int64_t end) {
  return "{\"token\": \"" + token + "\", \"begin\": " + std::to_string(begin) +
         ", \"end\": " + std::to_string(end) + "}";
}

std::string Ev(const char *token, const char *track, int64_t time) {
  std::string out = "{\"time\": " + std::to_string(time);
  if (token) out += ", \"token\": \"" + std::string(token) + "\"";
  if (track) out += ", \"track\": \"" + std::string(track) + "\"";
  return out + "}";
}

struct Span {
  std::string name;
  int64_t begin;
  int64_t end;
  bool operator==(const Span &o) const {
    return name == o.name && begin == o.begin && end == o.end;
  }
};

std::vector<Span> Spans(const std::list<CRecordParam> &records) {
  std::vector<Span> out;
  for (const CRecordParam &r : records) out.push_back({r.strFileName, r.tBeginTime, r.tEndTime});
  return out;
}

void PrintTo(const Span &s, std::ostream *os) {
  *os << "{" << s.name << ", " << s.begin << ", " << s.end << "}";
}

class OnvifSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    search_.setLoginInfo(sim_->loginInfo());
    search_.setSearchUrl(sim_->url("/onvif/search_service"));
    saved_ = onvifSearchLimits();
    onvifSearchLimits().pauseMs = 1;
  }
  void TearDown() override { onvifSearchLimits() = saved_; }

  static OnvifSim *sim_;
  CSearchOnvif search_;
  OnvifSearchLimits saved_;
};
OnvifSim *OnvifSearch::sim_ = nullptr;

TEST_F(OnvifSearch, FindRequests) {
  std::string token;
  ASSERT_EQ(search_.findRecordings("VideoSource_1", -kDay, kT0, token), 0);
  EXPECT_EQ(token, "RecordingSearch_1");
  std::string body = sim_->lastBody("FindRecordings");
  for (std::string::size_type at; (at = body.find("&quot;")) != std::string::npos;) {
    body.replace(at, 6, "\"");
  }
  EXPECT_NE(body.find("boolean(//SearchTime[@EarliestRecording = \"-86400\"]) and "
                      "boolean(//SearchTime[@LatestRecording = \"1700000000\"])"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("VideoSource_1</tt:Token>"), std::string::npos) << body;

  ASSERT_EQ(search_.findEvents("VideoSource_1", kT0, kT0 + kDay, token), 0);
  EXPECT_EQ(token, "EventSearch_2");
  body = sim_->lastBody("FindEvents");
  EXPECT_NE(body.find("2023-11-14T22:13:20"), std::string::npos) << body;
  EXPECT_NE(body.find("2023-11-15T22:13:20"), std::string::npos) << body;
  EXPECT_NE(body.find("IncludeStartState>false<"), std::string::npos) << body;

  // A reply without a token leaves the argument alone.
  sim_->config("{\"replies\": {\"FindRecordings\": \"\", \"FindEvents\": \"\"}}");
  token = "kept";
  EXPECT_EQ(search_.findRecordings("VideoSource_1", 0, 1, token), -1);
  EXPECT_EQ(search_.findEvents("VideoSource_1", 0, 1, token), -1);
  EXPECT_EQ(token, "kept");
}

TEST_F(OnvifSearch, RecordingCollectionTable) {
  const Reply q1{"Queued", Rec("R1", 1, 2)};
  const Reply s{"Searching", ""};
  const struct {
    const char *name;
    std::vector<Reply> replies;
    int result;
    std::vector<Span> spans;
  } cases[] = {
      {"five Queued then Completed",
       {q1, q1, q1, q1, q1, {"Completed", Rec("R6", 5, 6)}},
       0,
       {{"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}, {"R6", 5, 6}}},
      {"sixth Queued, not consecutive",
       {q1, s, q1, q1, q1, q1, q1},
       -1,
       {{"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}, {"R1", 1, 2}}},
      {"Completed without results", {{"Completed", ""}}, 0, {}},
      {"no begin time", {{"Completed", "{\"token\": \"R\", \"end\": 9}"}}, 0, {{"R", 0, 9}}},
      {"no list after records", {q1, {"Completed", "", true}}, 11, {{"R1", 1, 2}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    sim_->reset();
    sim_->config(Replies(c.replies));
    std::string token;
    ASSERT_EQ(search_.findRecordings("VideoSource_1", 0, kDay, token), 0);
    std::list<CRecordParam> records(1);  // appended behind what is there
    records.front().strFileName = "before";
    EXPECT_EQ(search_.getRecordingsResult(token, records), c.result);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().strFileName, "before");
    records.pop_front();
    EXPECT_EQ(Spans(records), c.spans);
  }
  const std::string poll = sim_->lastBody("GetRecordingSearchResults");
  EXPECT_NE(poll.find("MaxResults>256<"), std::string::npos) << poll;
  EXPECT_NE(poll.find("MinResults>0<"), std::string::npos) << poll;
  EXPECT_NE(poll.find("WaitTime>"), std::string::npos) << poll;
}

TEST_F(OnvifSearch, CollectionBoundsTable) {
  const std::string five =
      Rec("A", 1, 2) + "," + Rec("B", 1, 2) + "," + Rec("C", 1, 2) + "," + Rec("D", 1, 2);
  const struct {
    const char *name;
    std::vector<Reply> replies;
    int64_t deadlineMs;
    size_t maxRecords;
    int result;
    size_t records;
  } cases[] = {
      {"endless Searching stops at the deadline",
       {{"Searching", ""}},
       300,
       100,
       kOnvifSearchDeadline,
       0},
      {"endless Unknown with records",
       {{"Unknown", Rec("U", 1, 2)}},
       300,
       100000,
       kOnvifSearchDeadline,
       0},
      {"record cap", {{"Searching", five}}, 30000, 6, kOnvifSearchTooMany, 6},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    sim_->reset();
    sim_->config(Replies(c.replies));
    onvifSearchLimits().deadlineMs = c.deadlineMs;
    onvifSearchLimits().maxRecords = c.maxRecords;
    std::string token;
    ASSERT_EQ(search_.findRecordings("VideoSource_1", 0, kDay, token), 0);
    std::list<CRecordParam> records;
    EXPECT_EQ(search_.getRecordingsResult(token, records), c.result);
    if (c.records != 0) {
      EXPECT_EQ(records.size(), c.records);
    }
  }
}

TEST_F(OnvifSearch, EventCollectionTable) {
  const struct {
    const char *name;
    std::vector<Reply> replies;
    int result;
    std::vector<Span> spans;
  } cases[] = {
      {"track skipped, trailing begin dropped",
       {{"Completed", Ev("R1", nullptr, 10) + "," + Ev("R9", "Track_1", 15) + "," +
                          Ev(nullptr, nullptr, 20) + "," + Ev("R3", nullptr, 30)}},
       0,
       {{"R1", 10, 20}}},
      {"pair split across replies is joined",
       {{"Searching", Ev("R1", nullptr, 10)}, {"Completed", Ev("R2", nullptr, 20)}},
       0,
       {{"R1", 10, 20}}},
      {"no file name carries over",
       {{"Completed", Ev("R1", nullptr, 10) + "," + Ev(nullptr, nullptr, 20) + "," +
                          Ev(nullptr, nullptr, 30) + "," + Ev(nullptr, nullptr, 40)}},
       0,
       {{"R1", 10, 20}, {"", 30, 40}}},
      {"empty track token counts",
       {{"Completed", Ev("R", "", 1) + "," + Ev("R", "", 2)}},
       0,
       {{"R", 1, 2}}},
      {"sixth Queued",
       {{"Queued", Ev("R", nullptr, 1) + "," + Ev("R", nullptr, 2)}},
       -1,
       {{"R", 1, 2}, {"R", 1, 2}, {"R", 1, 2}, {"R", 1, 2}, {"R", 1, 2}}},
      {"no list", {{"Completed", "", true}}, 11, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    sim_->reset();
    sim_->config(Replies(c.replies));
    std::string token;
    ASSERT_EQ(search_.findEvents("VideoSource_1", 0, kDay, token), 0);
    std::list<CRecordParam> records;
    EXPECT_EQ(search_.getEventSearchResult(token, records), c.result);
    EXPECT_EQ(Spans(records), c.spans);
  }
}

TEST_F(OnvifSearch, EndSearchTable) {
  EXPECT_EQ(search_.endSearch("RecordingSearch_1"), 0);
  EXPECT_NE(sim_->lastBody("EndSearch").find("RecordingSearch_1"), std::string::npos);
  sim_->config("{\"faults\": {\"EndSearch\": \"InvalidArgVal\"}}");
  EXPECT_EQ(search_.endSearch("RecordingSearch_1"), 0);
  CSearchOnvif none;
  std::list<CRecordParam> records;
  std::string token;
  EXPECT_EQ(none.endSearch("x"), -1);
  EXPECT_EQ(none.getRecordingsResult("x", records), -1);
  EXPECT_EQ(none.findEvents("x", 0, 1, token), -1);
}

}  // namespace
}  // namespace ns_RirIRE
