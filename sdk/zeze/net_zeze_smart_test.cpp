// The device object's passenger-flow statistics of one channel: the smart
// family's two count lists copied by statistics type into the caller's
// record. The family answers through a route of the simulated device, or,
// while it is still on the unserved path, through the unserved hook with the
// same lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/records/talvex_smart_records.h"
#include "sdk/zeze/catalogue/catalogue_table.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "sdk/zeze/zeze_unserved.h"

namespace ns_RirIRE {
namespace {

// What the hook answers with, and for which operation; -1 holds until SetUp has looked the
// operation up.
struct Lists {
  int op = -1;
  std::vector<uint32_t> enter, exit;
  int result = 0;
};

// The third and fourth arguments are the addresses of the caller's two output vectors. They are
// filled even when the result is a failure, and operations other than the looked-up one are
// refused.
int Hook(int op, std::initializer_list<const void *> args, void *ctx) {
  auto *l = static_cast<Lists *>(ctx);
  if (op != l->op) return kZezeNotSupported;
  const void *const *a = args.begin();
  *static_cast<std::vector<uint32_t> *>(const_cast<void *>(a[2])) = l->enter;
  *static_cast<std::vector<uint32_t> *>(const_cast<void *>(a[3])) = l->exit;
  return l->result;
}

// Gives {1,2} as [1,2] and an empty list as [].
std::string Json(const std::vector<uint32_t> &v) {
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out + "]";
}

class TrafficStatistic : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    // Looked up by name, so the hook does not depend on how the catalogue numbers its operations.
    lists_.op = catalogueFamilyOpId("CSmartZEZE", "getTrafficStatistic");
    setZezeUnservedHook(&Hook, &lists_);
    sim_.config(R"({"nat_ip": "127.0.0.1"})");
    CLoginInfo info = sim_.loginInfo();
    info.m_enLoginProto = 1;
    ASSERT_EQ(dev_.login(info, 0, nullptr), 0);
  }
  // The hook points at a member of the fixture and must be gone before that is destroyed.
  void TearDown() override { setZezeUnservedHook(nullptr, nullptr); }
  // Loads the same lists and status into the hook and into the simulated device's reply, so the
  // test holds whichever of the two paths serves the request. The reply carries each list under
  // two names.
  void answer(std::vector<uint32_t> enter, std::vector<uint32_t> exit, int status = 0) {
    lists_.enter = enter;
    lists_.exit = exit;
    lists_.result = status;
    const std::string data = R"({"EnterCount":)" + Json(enter) + R"(,"ExitCount":)" + Json(exit) +
                             R"(,"EnterCountList":)" + Json(enter) + R"(,"ExitCountList":)" +
                             Json(exit) + "}";
    // The channel as the device type maps it: 2, or 1 where the device
    // counts from 0.
    const std::string reply = R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": )" +
                              std::to_string(status) + R"(, "Data": )" + data + "}}}";
    sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/2/Smart/PassengerFlowStatistics": )" +
                reply + R"(, "GET /ZEZE/V1.0/Channels/1/Smart/PassengerFlowStatistics": )" + reply +
                "}}");
  }

  zeze_test::SimDevice sim_;
  Lists lists_;
  CNetZEZE dev_;
};

TEST_F(TrafficStatistic, CopiesByStatisticsType) {
  const std::vector<uint32_t> day(24, 5), none;
  // Longer than the record, and with each value equal to its index, so a copy from a wrong offset
  // shows.
  std::vector<uint32_t> many(70);
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint32_t>(i);
  struct Case {
    const char *name;
    uint32_t type;
    std::vector<uint32_t> enter, exit;
    // The size follows the longer list, cut to 60, whatever the statistics type; enterSet and
    // exitSet say how many leading counts are overwritten. Type 3 thus reports 24 while it copies
    // nothing.
    uint32_t size, enterSet, exitSet;
  } cases[] = {
      {"entries only", 0, day, day, 24, 24, 0},
      {"exits only", 1, day, day, 24, 0, 24},
      {"both, no exits given", 2, day, none, 24, 24, 0},
      {"another type copies nothing", 3, day, day, 24, 0, 0},
      {"no list past the record's 60 items", 2, many, day, 60, 60, 24},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.enter, c.exit);
    tagTALVEXTrafficStatisticsCond cond{2, c.type, 1, 1700000000, 1700086400};
    auto data = std::make_unique<tagTALVEXTrafficStatisticsData>();
    // Makes each count 0xFFFFFFFF beforehand, so an entry left alone can be told from one set to
    // zero.
    std::memset(data.get(), 0xFF, sizeof *data);
    ASSERT_EQ(dev_.getTrafficStatistic(&cond, data.get()), 0);
    EXPECT_EQ(data->udwSize, c.size);
    for (uint32_t i = 0; i < 60; ++i) {
      // The list is indexed only below the expected number of copies, which keeps the empty and
      // the 24-item lists within their bounds.
      EXPECT_EQ(data->audwEnterCount[i], i < c.enterSet ? c.enter[i] : 0xFFFFFFFFu) << i;
      EXPECT_EQ(data->audwExitCount[i], i < c.exitSet ? c.exit[i] : 0xFFFFFFFFu) << i;
    }
    // The channel mapping for the device must not reach the caller's condition.
    EXPECT_EQ(cond.dwChannelID, 2);
  }
  // A failed request: -1 and the line naming the condition.
  answer(day, day, 60001);
  tagTALVEXTrafficStatisticsCond cond{2, 0, 1, 0, 0};
  tagTALVEXTrafficStatisticsData data{};
  // The log line goes to standard output, so capturing has to begin before the failing call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(dev_.getTrafficStatistic(&cond, &data), -1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Get traffic stats fail , dwChannelID = 2, udwFormType = 1, "
                     "udwStatisticsType = 0"),
            std::string::npos)
      << log;
  EXPECT_EQ(dev_.getTrafficStatistic(nullptr, &data), 102);
  EXPECT_EQ(dev_.getTrafficStatistic(&cond, nullptr), 102);
}

}  // namespace
}  // namespace ns_RirIRE
