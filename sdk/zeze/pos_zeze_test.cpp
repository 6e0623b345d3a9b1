// The point-of-sale record search against the simulated device: start,
// progress, pages and stop, what each sends and every field it fills.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_pos_records.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::Seen;

class PosSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    pos_.init(&cache_);
    pos_.setLoginInfo(sim_.loginInfo());
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CPOSZEZE pos_;
  zeze_test::FamilyProbe probe_{sim_};
};

TEST_F(PosSearch, StartProgressPagesAndStop) {
  int32_t chans[2] = {1, 3};
  tagstTALVEXPosSearchCond cond{2, chans, 1700000000, 1800000000, "coffee"};
  uint32_t task = 0;
  ASSERT_EQ(pos_.startPosRecordQuery(&cond, &task), 0);
  EXPECT_EQ(task, 7u);
  Seen start;
  probe_.last(start);
  EXPECT_EQ(start.method, "POST");
  EXPECT_EQ(start.target, "/ZEZE/V1.0/POS/Record/Search");
  EXPECT_EQ(start.compact(),
            R"({"Num":2,"ChannelList":[1,3],"BeginTime":1700000000,"EndTime":1800000000,)"
            R"("Keywords":"coffee"})");

  uint32_t percent = 0, last = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(pos_.getPosSearchProg(task, &percent), 0);
    EXPECT_GT(percent, last);
    last = percent;
  }
  EXPECT_EQ(percent, 100u);
  Seen prog;
  probe_.last(prog);
  EXPECT_EQ(prog.method, "GET");
  EXPECT_EQ(prog.target, "/ZEZE/V1.0/POS/Record/SearchProgress?TaskID=7");

  tagstTALVEXPosRecordInfo recs[10] = {};
  tagstTALVEXPosQueryCond q{task, 20, 1};
  tagstTALVEXPosRecordList page{-1, 0, 10, recs};
  ASSERT_EQ(pos_.queryPosRecord(&q, &page), 0);
  Seen res;
  probe_.last(res);
  EXPECT_EQ(res.target, "/ZEZE/V1.0/POS/Record/SearchResult");
  EXPECT_EQ(res.compact(), R"({"TaskID":7,"Limit":20,"Page":1})");
  EXPECT_EQ(page.dwPercent, 100);
  EXPECT_EQ(page.udwTotal, 25u);
  EXPECT_EQ(page.udwNum, 5u);  // 5 records on the second page of 20
  EXPECT_EQ(recs[0].udwChannelID, 20u % 4 + 1);
  EXPECT_EQ(recs[0].ddwBegin, 1700000020);

  ASSERT_EQ(pos_.stopPosRecordQuery(task), 0);
  Seen stop;
  probe_.last(stop);
  EXPECT_EQ(stop.method, "DELETE");
  EXPECT_EQ(stop.target, "/ZEZE/V1.0/POS/Record/Search?TaskID=7");
  EXPECT_EQ(stop.body, "");
  EXPECT_EQ(pos_.getPosSearchProg(task, &percent), 60003);
}

TEST_F(PosSearch, PagesNeverExceedTheCapacity) {
  int32_t none = 0;
  tagstTALVEXPosSearchCond cond{0, &none, 1, 2, "k"};
  uint32_t task = 0;
  ASSERT_EQ(pos_.startPosRecordQuery(&cond, &task), 0);
  Seen start;
  probe_.last(start);
  EXPECT_EQ(start.members(), "Num,BeginTime,EndTime,Keywords");
  tagstTALVEXPosRecordInfo recs[10] = {};
  struct Case {
    const char *name;
    uint32_t limit, capacity;
    bool array;
    const char *knobs;
    int rc;
    uint32_t num;
  } cases[] = {
      {"20 of capacity 10", 20, 10, true, R"("num_off":0)", 0, 10},
      {"Num 5, 3 items", 3, 10, true, R"("num_off":2)", 0, 3},
      {"capacity 0", 20, 0, true, R"("num_off":0)", 0, 0},
      {"no array", 20, 10, false, R"("num_off":0)", 130, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    tagstTALVEXPosQueryCond q{task, c.limit, 0};
    tagstTALVEXPosRecordList page{0, 0, c.capacity, c.array ? recs : nullptr};
    EXPECT_EQ(pos_.queryPosRecord(&q, &page), c.rc);
    EXPECT_EQ(page.udwNum, c.num);
  }
  knobs(R"("status":60005)");
  EXPECT_EQ(pos_.startPosRecordQuery(&cond, &task), 60005);
  EXPECT_EQ(pos_.stopPosRecordQuery(task), 60005);
}

}  // namespace
}  // namespace ns_RirIRE
