// Serial ports, channel order numbers and monitors of a video-wall decoder
// through the ZEZE device's slots against the simulated decoder: what each
// operation sends, the lists read into the caller's room, and the codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

// Drives the order, serial and monitor operations against a simulated decoder: state() seeds what
// it holds, knobs() bends its replies, and lastRequest() shows what reached it. A knob stays set
// until the next knobs() call, which is why knobs("") comes before steps that need plain replies.
// The simulator's counters run on within a test, so expected IDs and last-change numbers depend on
// the order of the calls. The curl environment is registered during static initialization, and
// GoogleTest owns it and sets it up before the first test.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// A std::string, since "PUT " + kD needs at least one operand that is not a character pointer.
const std::string kD = "/ZEZE/V1.0/System/Displayer";

class DecoderOrders : public zeze_test::DisplayDeviceTest {};

// The same table of operations runs twice: first against a willing decoder to compare requests,
// then with status 60005 to see that the code reaches the caller unchanged and that the log line
// carries the method's name.
TEST_F(DecoderOrders, RequestsAndBodies) {
  tagTALVEXXWSerialCfg serial{2, 1, 0, 3, 1, 9600, 8, 1, 0, 0};
  tagTALVEXXWChlOrderNOInfo order{1, 4, 0, 6};
  uint32_t orderNo = 3;
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  } ops[] = {
      {"setXWSerialCfg", [&] { return dev().setXWSerialCfg(&serial); },
       "PUT " + kD +
           R"(/Serial/2 {"ID":2,"Type":1,"Index":0,"SerialMode":3,"WorkMode":1,)"
           R"("BaudRate":9600,"DataBit":8,"StopBit":1,"Parity":0,"FlowCtrl":0})"},
      {"modifyChlOrderNOInfo", [&] { return dev().modifyChlOrderNOInfo(&order); },
       "PUT " + kD + R"(/ChannelOrderNO {"ReqSeq":1,"ChannelID":4,"StreamType":0,"OrderNO":6})"},
      {"modifyTVWallOrderNO", [&] { return dev().modifyTVWallOrderNO(5, &orderNo); },
       "PUT " + kD + R"(/TVWalls/5/OrderNO {"OrderNO":3})"},
      {"modifySeqResOrderNO", [&] { return dev().modifySeqResOrderNO(8, &orderNo); },
       "PUT " + kD + R"(/SequenceRes/8/OrderNO {"OrderNO":3})"},
  };
  // Seeds the order with OrderNO 1, so the 6 found after the loop can only come from
  // modifyChlOrderNOInfo.
  state(R"("order_numbers":[{"ReqSeq":1,"ChannelID":4,"StreamType":0,"OrderNO":1}])");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    EXPECT_EQ(lastRequest(), op.request);
  }
  EXPECT_EQ(stateOf("order_numbers"), R"([{"ReqSeq":1,"ChannelID":4,"StreamType":0,"OrderNO":6}])");
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    expectLogged(op.call, 60005,
                 (std::string("(") + op.name + ") operation fail, retcode : 60005").c_str());
  }
}

TEST_F(DecoderOrders, OrderNumbersIntoTheCallersRoom) {
  state(R"("order_numbers":[{"ReqSeq":1,"ChannelID":4,"StreamType":0,"OrderNO":6},)"
        R"({"ReqSeq":2,"ChannelID":5,"StreamType":1,"OrderNO":7}])");
  tagTALVEXXWChlOrderNOInfo room[3] = {};
  // A marker in the third entry: it must survive, because the room is 3 but the device holds two
  // orders.
  room[2].udwOrderNO = 99;
  tagTALVEXXWChlOrderNOList list{3, room};
  ASSERT_EQ(dev().getChlOrderNOInfo(&list), 0);
  // A GET has no body, so the recorded request ends with the space that otherwise separates path
  // and body.
  EXPECT_EQ(lastRequest(), "GET " + kD + "/ChannelOrderNO ");
  EXPECT_EQ(list.udwNum, 2u);
  EXPECT_EQ(room[1].udwChannelID, 5u);
  EXPECT_EQ(room[1].udwStreamType, 1u);
  EXPECT_EQ(room[1].udwOrderNO, 7u);
  EXPECT_EQ(room[2].udwOrderNO, 99u);
  // "Num" above the items: the items.
  knobs(R"("num_off":2)");
  // The call before left 2 in udwNum, so the room of 3 has to be stated again. The knob adds 2 to
  // the count, making the reply claim 4 over two items.
  list.udwNum = 3;
  ASSERT_EQ(dev().getChlOrderNOInfo(&list), 0);
  EXPECT_EQ(list.udwNum, 2u);
  knobs("");
  // A room of one holds nothing of two: 18 and the count needed.
  std::memset(room, 0, sizeof room);
  list.udwNum = 1;
  expectLogged([&] { return dev().getChlOrderNOInfo(&list); }, 18,
               "pstChannelOrderNOList memory is not enough");
  EXPECT_EQ(list.udwNum, 2u);
  // The array was cleared before the call, so a zero here shows that a refused list writes no
  // entry at all.
  EXPECT_EQ(room[0].udwChannelID, 0u);
  // No array of the caller's: 105 with the device's count.
  tagTALVEXXWChlOrderNOList noRoom{4, nullptr};
  EXPECT_EQ(dev().getChlOrderNOInfo(&noRoom), 105);
  EXPECT_EQ(noRoom.udwNum, 2u);
  // No list in the reply: 0, the count as the reply says.
  knobs(R"("missing":["ChannelOrderNOList"])");
  // Nine matches neither the room used before nor the device's count, so the 2 expected below must
  // have come from the reply.
  list.udwNum = 9;
  ASSERT_EQ(dev().getChlOrderNOInfo(&list), 0);
  EXPECT_EQ(list.udwNum, 2u);
}

TEST_F(DecoderOrders, OrderNumberBatches) {
  tagTALVEXXWChlOrderNOInfo items[2] = {{1, 4, 0, 6}, {2, 5, 1, 7}};
  tagTALVEXXWChlOrderNOList add{2, items};
  tagTALVEXBatchResult results[2] = {};
  // The 9 is a stale value that the call has to replace: afterwards the count must be 2 and the
  // status 0.
  tagTALVEXBatchStatusResultList added{9, 0, results};
  ASSERT_EQ(dev().addChlOrderNOInfo(&add, &added), 0);
  EXPECT_EQ(
      lastRequest(),
      "POST " + kD +
          R"(/ChannelOrderNO {"Num":2,"ChannelOrderNOList":[{"ReqSeq":1,"ChannelID":4,)"
          R"("StreamType":0,"OrderNO":6},{"ReqSeq":2,"ChannelID":5,"StreamType":1,"OrderNO":7}]})");
  EXPECT_EQ(added.udwNum, 2u);
  EXPECT_EQ(added.udwStatus, 0u);
  EXPECT_EQ(results[1].udwReqSeq, 2u);
  // The simulator numbers new orders in one run: the second order here gets 31, and the next
  // batch's only order gets 32.
  EXPECT_EQ(results[1].udwID, 31u);
  // A reply counting more results than were sent fills only the entries
  // sent; without "Result" the reply is refused with 102.
  tagTALVEXXWChlOrderNOList one{1, items};
  tagTALVEXBatchResult single[2] = {};
  // Only one order is sent, so this second entry lies beyond what may be filled and has to keep
  // its 55.
  single[1].udwID = 55;
  tagTALVEXBatchStatusResultList oneResult{0, 0, single};
  knobs(R"("num_off":3)");
  ASSERT_EQ(dev().addChlOrderNOInfo(&one, &oneResult), 0);
  // One result plus the knob's 3 gives 4. The count is passed on as the reply states it, although
  // a single entry was filled.
  EXPECT_EQ(oneResult.udwNum, 4u);
  EXPECT_EQ(single[0].udwID, 32u);
  EXPECT_EQ(single[1].udwID, 55u);
  knobs(R"("missing":["Result"])");
  expectLogged([&] { return dev().addChlOrderNOInfo(&one, &oneResult); }, 102,
               "Result List is NULL");
  knobs("");

  tagTALVEXIDResult gone[3] = {};
  tagTALVEXIDResultList del{3, gone};
  ASSERT_EQ(dev().delChlOrderNOInfo(&add, &del), 0);
  // rfind from position 0 can match only at the start, so this compares a prefix and leaves the
  // item list unchecked.
  EXPECT_EQ(lastRequest().rfind("DELETE " + kD + R"(/ChannelOrderNO {"Num":2,)", 0), 0u);
  EXPECT_EQ(del.dwNum, 2);
  // The ID in a delete result is the channel's, 4 and then 5, not the request sequence 1 and 2.
  EXPECT_EQ(gone[0].dwID, 4);
  EXPECT_EQ(gone[0].dwResultCode, 0);
  EXPECT_EQ(gone[1].dwID, 5);
  EXPECT_EQ(stateOf("order_numbers"), "[]");
  knobs(R"("missing":["Result"])");
  // The delete before lowered dwNum to 2. With the room back at 3, the 0 expected next must come
  // from the absent "Result".
  del.dwNum = 3;
  ASSERT_EQ(dev().delChlOrderNOInfo(&add, &del), 0);
  EXPECT_EQ(del.dwNum, 0);
  knobs("");

  uint32_t ids[2] = {7, 9};
  tagTALVEXIDList monitors{2, ids};
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().deleteMonitorResource(&monitors, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kD + R"(/Monitors {"MonitorNum":2,"MonitorList":[7,9]})");
  EXPECT_GT(lastChange, 500u);
  // The three calls below must fail without a request going out; an unchanged count proves that,
  // where the code 102 alone would not.
  const size_t before = sim_.requestCount();
  tagTALVEXIDList noIds{2, nullptr};
  tagTALVEXXWChlOrderNOList noItems{2, nullptr};
  EXPECT_EQ(dev().deleteMonitorResource(&noIds, &lastChange), 102);
  EXPECT_EQ(dev().addChlOrderNOInfo(&noItems, &added), 102);
  EXPECT_EQ(dev().delChlOrderNOInfo(&noItems, &del), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(DecoderOrders, Monitors) {
  // Only the format codes are set and the texts are empty. The expected body shows 14 going out as
  // "1920x1080@60" and 21 as "3840x2160@30".
  tagTALVEXXWMonitorResInfo outs[2] = {{1, 14, ""}, {3, 21, ""}};
  tagTALVEXXWMonitorResInfoList create{2, outs};
  tagTALVEXXWMonitorResultInfo results[2] = {};
  tagTALVEXXWMonitorResultList created{0, results, 0};
  ASSERT_EQ(dev().createMonitorResource(&create, &created), 0);
  EXPECT_EQ(lastRequest(),
            "POST " + kD +
                R"(/Monitors {"Num":2,"MonitorResourceInfoList":[{"VideoOutID":1,)"
                R"("Format":"1920x1080@60"},{"VideoOutID":3,"Format":"3840x2160@30"}]})");
  EXPECT_EQ(created.udwMonitorNum, 2u);
  EXPECT_EQ(results[0].udwVideoOutID, 1u);
  EXPECT_EQ(results[0].udwMonitorID, 30u);
  EXPECT_EQ(results[1].udwVideoOutID, 3u);
  EXPECT_EQ(results[1].udwMonitorID, 31u);
  EXPECT_EQ(created.udwLastChange, 501u);

  tagTALVEXXWMonitorInfo change[1] = {{31, 5, ""}};
  tagTALVEXXWMonitorInfoList modify{1, change};
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().modifyMonitorResource(&modify, &lastChange), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kD +
                               R"(/Monitors {"Num":1,"MonitorInfoList":[{"MonitorID":31,)"
                               R"("Format":"1280x720@50"}]})");
  EXPECT_EQ(lastChange, 502u);
  EXPECT_EQ(stateOf("monitors"), R"([{"MonitorID":30,"VideoOutID":1,"Format":"1920x1080@60"},)"
                                 R"({"MonitorID":31,"VideoOutID":3,"Format":"1280x720@50"}])");

  // A reply with more results than monitors sent fills no more than sent;
  // without a result array the rest is still read.
  created = {0, results, 0};
  tagTALVEXXWMonitorResInfoList one{1, outs};
  std::memset(results, 0, sizeof results);
  knobs(R"("num_off":3)");
  ASSERT_EQ(dev().createMonitorResource(&one, &created), 0);
  // One monitor is sent, so only results[0] may be filled, although the count reads 1 + 3 = 4.
  EXPECT_EQ(created.udwMonitorNum, 4u);
  EXPECT_EQ(results[0].udwMonitorID, 32u);
  EXPECT_EQ(results[1].udwMonitorID, 0u);
  knobs("");
  tagTALVEXXWMonitorResultList noArray{0, nullptr, 0};
  ASSERT_EQ(dev().createMonitorResource(&one, &noArray), 0);
  EXPECT_EQ(noArray.udwMonitorNum, 1u);
  // The fourth change in this test: create, modify and two more creates take the number from 501
  // to 504.
  EXPECT_EQ(noArray.udwLastChange, 504u);

  // A count without entries, or an unknown format code, is refused before
  // sending; the names looked up before the unknown one stay.
  const size_t before = sim_.requestCount();
  // Lookup goes in order and stops at the first unknown code, here 7. Entry 0 already has its text
  // by then, and entry 2 is never reached.
  tagTALVEXXWMonitorResInfo unknown[3] = {{1, 2, ""}, {2, 7, ""}, {3, 3, ""}};
  tagTALVEXXWMonitorResInfoList badCreate{3, unknown};
  expectLogged([&] { return dev().createMonitorResource(&badCreate, &created); }, 102,
               "XW Create Monitor Resource fail, pstMonitorResInfoList[1].udwFormat : 7");
  EXPECT_STREQ(unknown[0].szFormat, "1280x720@24");
  EXPECT_STREQ(unknown[2].szFormat, "");
  tagTALVEXXWMonitorInfo unknownModify[1] = {{30, 255, "x"}};
  tagTALVEXXWMonitorInfoList badModify{1, unknownModify};
  expectLogged([&] { return dev().modifyMonitorResource(&badModify, &lastChange); }, 102,
               "XW Modify Monitor Resource fail, pstMonitorInfoList[0].udwFormat : 255");
  tagTALVEXXWMonitorResInfoList countOnly{2, nullptr};
  tagTALVEXXWMonitorInfoList countOnly2{2, nullptr};
  EXPECT_EQ(dev().createMonitorResource(&countOnly, &created), 102);
  EXPECT_EQ(dev().modifyMonitorResource(&countOnly2, &lastChange), 102);
  EXPECT_EQ(dev().createMonitorResource(nullptr, &created), 102);
  EXPECT_EQ(dev().modifyMonitorResource(&modify, nullptr), 102);
  EXPECT_EQ(dev().setXWSerialCfg(nullptr), 102);
  EXPECT_EQ(dev().getChlOrderNOInfo(nullptr), 102);
  EXPECT_EQ(dev().modifyChlOrderNOInfo(nullptr), 102);
  EXPECT_EQ(dev().modifyTVWallOrderNO(1, nullptr), 102);
  EXPECT_EQ(dev().modifySeqResOrderNO(1, nullptr), 102);
  // Covers the unknown formats, the counts without entries and the null pointers above: none of
  // them may reach the decoder.
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
}  // namespace ns_RirIRE
