// Sequence resources through the ZEZE device's slots against the simulated
// platform: what each operation sends, every field read back, the channel
// bounds both ways and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/zeze/unfiled_zeze_res_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class PlatformSequences : public zeze_test::PlatformResTest {};

std::unique_ptr<tagstTALVEXDCSchemeResDetailInfo> sequence(int32_t channels) {
  auto r = std::make_unique<tagstTALVEXDCSchemeResDetailInfo>();
  r->dwID = 12;
  r->bEnable = true;
  std::strcpy(r->szName, "gates");
  std::strcpy(r->szDesc, "all gates");
  r->dwIntervalTime = -30;
  r->dwChannelNum = channels;
  for (int32_t i = 0; i < TALVEX_DC_SCHEME_CHANNEL_MAX; ++i) {
    r->astChannels[i] = {i, 100 + i, i % 3, -i};
  }
  return r;
}

TEST_F(PlatformSequences, RequestsBodiesAndCodes) {
  auto one = sequence(1);
  int32_t id = 0;
  tagstTALVEXBatchResultInfo entries[2] = {{5, -1, {}}, {6, -1, {}}};
  tagstTALVEXBatchDeleteList batch{2, entries};
  std::list<tagstTALVEXDCSchemeResInfo> list;
  auto detail = std::make_unique<tagstTALVEXDCSchemeResDetailInfo>();
  const std::string body =
      R"({"Name":"gates","Desc":"all gates","IntervalTime":-30,"Enable":1,)"
      R"("Channel":[{"Index":0,"ChannelID":100,"StreamIndex":0,"PresetID":0}]})";
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  };
  const Op ops[] = {
      {"addDCSchemeRes", [&] { return dev().addDCSchemeRes(one.get(), &id); },
       "POST /ZEZE/V1.0/Manage/SequenceResource " + body},
      {"modifyDCSchemeRes", [&] { return dev().modifyDCSchemeRes(one.get()); },
       "PUT /ZEZE/V1.0/Manage/SequenceResource/12 " + body},
      {"deleteDCSchemeRes", [&] { return dev().deleteDCSchemeRes(&batch); },
       R"(DELETE /ZEZE/V1.0/Manage/SequenceResource {"ID":[5,6]})"},
      {"enabledDCSchemeRes", [&] { return dev().enabledDCSchemeRes(false, &batch); },
       R"(PUT /ZEZE/V1.0/Manage/SequenceResource/ResourceEnable {"ResourceID":[5,6],"Enable":false})"},
      {"getDCSchemeResList", [&] { return dev().getDCSchemeResList(list); },
       "GET /ZEZE/V1.0/Manage/SequenceResource "},
      {"getDCSchemeResDetailInfo", [&] { return dev().getDCSchemeResDetailInfo(-3, detail.get()); },
       "GET /ZEZE/V1.0/Manage/SequenceResource/-3 "},
  };
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 60005);
    EXPECT_EQ(lastRequest(), op.request);
  }
}

TEST_F(PlatformSequences, ResourcesRoundTrip) {
  auto wide = sequence(300);
  auto none = sequence(-1);
  std::strcpy(none->szName, "empty");
  none->bEnable = false;
  int32_t ids[2] = {};
  ASSERT_EQ(dev().addDCSchemeRes(wide.get(), &ids[0]), 0);
  ASSERT_EQ(dev().addDCSchemeRes(none.get(), &ids[1]), 0);
  EXPECT_EQ(ids[0], 100);
  EXPECT_EQ(ids[1], 101);
  auto back = std::make_unique<tagstTALVEXDCSchemeResDetailInfo>();
  ASSERT_EQ(dev().getDCSchemeResDetailInfo(100, back.get()), 0);
  EXPECT_EQ(back->dwID, 100);
  EXPECT_TRUE(back->bEnable);
  EXPECT_STREQ(back->szName, "gates");
  EXPECT_STREQ(back->szDesc, "all gates");
  EXPECT_EQ(back->dwIntervalTime, -30);
  // 300 channels went out as the 256 the record holds.
  EXPECT_EQ(back->dwChannelNum, TALVEX_DC_SCHEME_CHANNEL_MAX);
  EXPECT_EQ(std::memcmp(back->astChannels, wide->astChannels, sizeof back->astChannels), 0);
  ASSERT_EQ(dev().getDCSchemeResDetailInfo(101, back.get()), 0);
  EXPECT_EQ(back->dwChannelNum, 0);
  EXPECT_FALSE(back->bEnable);
  std::list<tagstTALVEXDCSchemeResInfo> list;
  ASSERT_EQ(dev().getDCSchemeResList(list), 0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().dwID, 100);
  EXPECT_TRUE(list.front().bEnable);
  EXPECT_STREQ(list.front().szName, "gates");
  EXPECT_STREQ(list.front().szDesc, "all gates");
  EXPECT_EQ(list.front().dwIntervalTime, 0);  // not part of the list
  EXPECT_STREQ(list.back().szName, "empty");
  // A modify names the resource by its ID and sends no ID in the body.
  wide->dwID = 101;
  wide->dwChannelNum = 2;
  ASSERT_EQ(dev().modifyDCSchemeRes(wide.get()), 0);
  ASSERT_EQ(dev().getDCSchemeResDetailInfo(101, back.get()), 0);
  EXPECT_EQ(back->dwChannelNum, 2);
  EXPECT_STREQ(back->szName, "gates");
  // A detail reply of 300 channels fills 256.
  std::string channels;
  for (int i = 0; i < 300; ++i) {
    channels += std::string(i ? "," : "") + R"({"Index":)" + std::to_string(i) + "}";
  }
  state(R"("sequences":[{"ID":1,"Name":"n","Channel":[)" + channels +
        R"(]},{"ID":2,"Name":"m"}],"result_limit":2)");
  ASSERT_EQ(dev().getDCSchemeResDetailInfo(1, back.get()), 0);
  EXPECT_EQ(back->dwChannelNum, 256);
  EXPECT_EQ(back->astChannels[255].dwIndex, 255);
  // Without "Channel" the fields read so far stay; the list item lacks "Desc".
  back->dwChannelNum = 7;
  expectLogged([&] { return dev().getDCSchemeResDetailInfo(2, back.get()); }, 204,
               "GetDCSchemeResDetailInfo, DC Scheme resource Data is NULL");
  EXPECT_STREQ(back->szName, "m");
  EXPECT_EQ(back->dwID, 2);
  EXPECT_EQ(back->dwChannelNum, 7);
  list.clear();
  ASSERT_EQ(dev().getDCSchemeResList(list), 0);
  EXPECT_STREQ(list.back().szDesc, "");
  // Switch and delete: results by index, bounded by the count sent.
  tagstTALVEXBatchResultInfo entries[3] = {{2, -1, {}}, {9, -1, {}}, {1, -1, {}}};
  tagstTALVEXBatchDeleteList batch{3, entries};
  ASSERT_EQ(dev().enabledDCSchemeRes(true, &batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  EXPECT_EQ(entries[2].dwResultCode, -1);
  list.clear();
  ASSERT_EQ(dev().getDCSchemeResList(list), 0);
  EXPECT_TRUE(list.back().bEnable);
  ASSERT_EQ(dev().deleteDCSchemeRes(&batch), 0);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  list.clear();
  EXPECT_EQ(dev().getDCSchemeResList(list), 205);
  EXPECT_TRUE(list.empty());
  tagstTALVEXBatchDeleteList negative{-2, entries};
  ASSERT_EQ(dev().enabledDCSchemeRes(false, &negative), 0);
  EXPECT_EQ(
      lastRequest(),
      R"(PUT /ZEZE/V1.0/Manage/SequenceResource/ResourceEnable {"ResourceID":[],"Enable":false})");
}

TEST_F(PlatformSequences, Codes) {
  tagstTALVEXBatchResultInfo entries[1] = {{1, -1, {}}};
  tagstTALVEXBatchDeleteList batch{1, entries};
  struct Code {
    const char *name, *knobs;
    int list, del, enable;
    const char *listLine, *delLine, *enableLine;
  } codes[] = {{"empty list", R"("missing":[])", 205, 0, 0,
                "(getDCSchemeResList) GetDCSchemeResList, Get empty DC scheme resource list",
                nullptr, nullptr},
               {"no arrays", R"("missing":["Resource","Result"])", 204, 204, 204,
                "(getDCSchemeResList) GetDCSchemeResList, DC Scheme resource Data is NULL",
                "(deleteDCSchemeRes) DeleteDCSchemeRes, Result Data is NULL",
                "(enabledDCSchemeRes) EnabledDCSchemeRes, Result Data is NULL"}};
  for (const Code &c : codes) {
    SCOPED_TRACE(c.name);
    knobs(c.knobs);
    std::list<tagstTALVEXDCSchemeResInfo> list;
    expectLogged([&] { return dev().getDCSchemeResList(list); }, c.list, c.listLine);
    EXPECT_TRUE(list.empty());
    expectLogged([&] { return dev().deleteDCSchemeRes(&batch); }, c.del, c.delLine);
    expectLogged([&] { return dev().enabledDCSchemeRes(true, &batch); }, c.enable, c.enableLine);
  }
  const size_t before = sim_.requestCount();
  int32_t id = 5;
  tagstTALVEXBatchDeleteList noArray{1, nullptr};
  EXPECT_EQ(dev().addDCSchemeRes(nullptr, &id), 102);
  EXPECT_EQ(dev().modifyDCSchemeRes(nullptr), 102);
  EXPECT_EQ(dev().deleteDCSchemeRes(&noArray), 102);
  EXPECT_EQ(dev().enabledDCSchemeRes(true, nullptr), 102);
  EXPECT_EQ(dev().getDCSchemeResDetailInfo(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  EXPECT_EQ(id, 5);
}

}  // namespace
}  // namespace ns_RirIRE
