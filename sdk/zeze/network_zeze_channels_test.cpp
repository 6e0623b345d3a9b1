// The managed channel table against the simulated device, and the channel
// numbers derived from long channel IDs.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/zeze_channel_id.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kChannelsCurlEnv =
    ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

TEST(ChannelIdNumber, Table) {
  const struct {
    std::string id;
    int64_t number;
    std::string after;
  } cases[] = {
      {"ABCDEFGHIJKLMN0010", 16, "000000000000000010"},
      {"ABCDEFGHIJKLMNff", 255, "00000000000000ff"},
      {"0123456789", 0, "00000000000000"},  // short: no digits of its own
      {"", 0, "00000000000000"},
      {"ABCDEFGHIJKLMNzz", 0, "00000000000000zz"},
      {"ABCDEFGHIJKLMN12x4", 0x12, "0000000000000012x4"},
      {"ABCDEFGHIJKLMN" + std::string(20, 'F'), LLONG_MAX,
       std::string(14, '0') + std::string(20, 'F')},
  };
  for (const auto &c : cases) {
    std::string id = c.id;
    EXPECT_EQ(convertChnIDToNum(id), c.number) << c.id;
    EXPECT_EQ(id, c.after);
  }
  // The saturated value keeps its low 32 bits as the channel number.
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(LLONG_MAX)), -1);
}

class ManagedChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    net_.init(&cache_);
    net_.setLoginInfo(sim_.loginInfo());
  }
  void reply(const std::string &response) {
    sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Manage/Channel":{"json":)" + response + "}}}");
  }
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CNetworkZEZE net_;
};

TEST_F(ManagedChannels, Rebuilds) {
  struct Case {
    const char *name;
    std::string data;  // "Data" of the reply, or a whole refusing envelope
    int rc;
    std::vector<std::pair<int32_t, std::string>> table;  // number, name after the call
  };
  const Case cases[] = {
      {"the simulator's list", "", 0, {{1, "Gate"}, {2, "Yard"}}},
      {"duplicate numbers: the first wins",
       R"({"Channel":[{"ID":"ABCDEFGHIJKLMN0001","Name":"a","Online":1,"Bound":0},)"
       R"({"ID":"ABCDEFGHIJKLMN0002","Name":"b","Online":0,"Bound":1},)"
       R"({"ID":"ABCDEFGHIJKLMN0001","Name":"c"}]})",
       0,
       {{1, "a"}, {2, "b"}}},
      {"short and missing IDs",
       R"({"Channel":[{"ID":"0123456789","Name":"short"},{"Name":"x"}]})",
       0,
       {{0, "short"}}},
      {"members of other types",
       R"({"Channel":[{"ID":"ABCDEFGHIJKLMN0006","Name":6},{"ID":7,"Name":"n"}]})",
       0,
       {{0, "n"}, {6, ""}}},
      {"flags as JSON literals, a long name",
       R"({"Channel":[{"ID":"ABCDEFGHIJKLMN0005","Name":")" + std::string(300, 'x') +
           R"(","Online":true,"Bound":false}]})",
       0,
       {{5, std::string(300, 'x')}}},
      {"empty list", R"({"Channel":[]})", 11, {}},
      {"not a list", R"({"Channel":5})", 11, {}},
      {"refused request", "refuse", 11201, {}},  // the table before is kept
      {"no list", R"({"Num":0})", -1, {}},
  };
  // Every row starts from the simulator's two channels.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.reset();
    ASSERT_EQ(net_.updateBaseInfo(), 0);
    if (std::string(c.data) == "refuse") {
      reply(R"({"Response":{"StatusCode":11201,"Data":{}}})");
    } else if (!c.data.empty()) {
      reply(R"({"Response":{"StatusCode":0,"Data":)" + c.data + "}}");
    }
    EXPECT_EQ(net_.updateBaseInfo(), c.rc);
    const auto table = net_.channelTable();
    std::vector<std::pair<int32_t, std::string>> got;
    for (const auto &[number, info] : table) got.emplace_back(number, info.strName);
    if (c.rc == 11201) {
      EXPECT_EQ(got, (std::vector<std::pair<int32_t, std::string>>{{1, "Gate"}, {2, "Yard"}}));
    } else {
      EXPECT_EQ(got, c.table);
    }
    if (std::string(c.name).rfind("duplicate", 0) == 0) {
      EXPECT_TRUE(table.at(1).bOnline);
      EXPECT_FALSE(table.at(1).bBound);
      EXPECT_FALSE(table.at(2).bOnline);
      EXPECT_TRUE(table.at(2).bBound);
    }
    if (std::string(c.name).rfind("flags", 0) == 0) {
      EXPECT_TRUE(table.at(5).bOnline);
      EXPECT_FALSE(table.at(5).bBound);
    }
    if (std::string(c.name).rfind("members", 0) == 0) {
      EXPECT_FALSE(table.at(6).bOnline);  // missing: as a new entry holds it
    }
  }
}

// Two threads rebuild while a third reads: every read is a whole table.
TEST_F(ManagedChannels, ReadersNeverSeeAHalfBuiltTable) {
  std::string list = R"({"Channel":[)";
  for (int i = 1; i <= 50; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "ABCDEFGHIJKLMN%04x", i);
    list += std::string(i > 1 ? "," : "") + R"({"ID":")" + id + R"(","Name":"c"})";
  }
  reply(R"({"Response":{"StatusCode":0,"Data":)" + list + "]}}}");
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread reader([&] {
    while (!done.load()) {
      const size_t n = net_.channelTable().size();
      if (n != 0 && n != 50) bad.fetch_add(1);
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w) {
    writers.emplace_back([&] {
      for (int i = 0; i < 10; ++i) EXPECT_EQ(net_.updateBaseInfo(), 0);
    });
  }
  for (auto &t : writers) t.join();
  done.store(true);
  reader.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(net_.channelTable().size(), 50u);
}

}  // namespace
}  // namespace ns_RirIRE
