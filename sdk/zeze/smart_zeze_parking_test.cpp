// The smart family's car-park operations against the simulated controller:
// paths and methods, the gate body byte for byte, the empty hand-over body,
// lists cut to their capacity with their counts, the lane's own bounded
// lists, and the lines logged for missing lists.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_smart_parking_records.h"
#include "sdk/zeze/smart_zeze_test_support.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

using smart_test::B64;
using smart_test::Formatted;
using smart_test::Seen;

class SmartParking : public smart_test::SmartZezeTest {
 protected:
  void canned(const std::string &request, const std::string &data) {
    sim_.config(R"({"family_state":{"smart_parking":{"canned":{")" + request + R"(":)" + data +
                "}}}}");
  }
  void park(const std::string &members) {
    sim_.config(R"({"family_state":{"smart_parking":{)" + members + "}}}");
  }
  void expectLast(const char *method, const char *target) {
    Seen s;
    last(s);
    EXPECT_EQ(s.method, method);
    EXPECT_EQ(s.target, target);
  }
};

std::string items(const char *member, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i)
    out += (i ? ",{\"" : "{\"") + std::string(member) + "\":" + std::to_string(i + 1) + "}";
  return out + "]";
}

TEST_F(SmartParking, ReadsTheSimulatedCarPark) {
  tagTALVEXParkLotList parks{};
  ASSERT_EQ(smart_.getParkInfoList(&parks), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots");
  ASSERT_EQ(parks.udwNum, 1u);
  EXPECT_EQ(parks.astParkList[0].udwParkID, 1u);
  EXPECT_STREQ(parks.astParkList[0].szName, "North");
  EXPECT_EQ(parks.astParkList[0].udwTotalSpace, 200u);
  EXPECT_EQ(parks.astParkList[0].udwRemainReservedSpace, 5u);

  tagTALVEXParkEntranceList entrances{};
  ASSERT_EQ(smart_.getParkEntranceInfoList(1, &entrances), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/1/Entrances");
  ASSERT_EQ(entrances.udwNum, 1u);
  EXPECT_EQ(entrances.astEntranceList[0].udwEntranceID, 3u);
  EXPECT_STREQ(entrances.astEntranceList[0].szName, "Gate A");
  EXPECT_EQ(entrances.astEntranceList[0].udwLaneNum, 1u);

  tagTALVEXParkLaneQuery q{1, 3};
  tagTALVEXParkLaneList lanes{};
  ASSERT_EQ(smart_.getParkLaneInfoList(&q, &lanes), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/1/Entrances/3/Lanes");
  ASSERT_EQ(lanes.udwNum, 1u);
  const tagTALVEXParkLaneInfo &lane = lanes.astLaneList[0];
  EXPECT_EQ(lane.udwLaneID, 2147483649u);
  EXPECT_STREQ(lane.szName, "Exit 1");
  EXPECT_EQ(lane.udwSectionNum, 1u);
  EXPECT_STREQ(lane.astEnableSection[0].szEnd, "23:59:59");
  EXPECT_EQ(lane.stTempLetThrough.udwType, 2u);
  EXPECT_EQ(lane.stTempLetThrough.udwNum, 0u);
  EXPECT_EQ(lane.stRegularLetThrough.udwNum, 1u);
  EXPECT_STREQ(lane.stRegularLetThrough.astSection[0].szBegin, "06:00");
  EXPECT_EQ(lane.udwDevNum, 2u);
  EXPECT_EQ(lane.audwDevID[1], 8u);

  tagTALVEXParkSpaceInfo space{};
  ASSERT_EQ(smart_.getRmnSpace(1, &space), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/1/Statistics/ParkingSpaceInfo");
  EXPECT_EQ(space.udwTotalSpace, 200u);
  EXPECT_EQ(space.udwRemainSpace, 50u);
  EXPECT_EQ(space.udwReservedSpace, 20u);
  EXPECT_EQ(space.udwRemainReservedSpace, 5u);

  // An unknown car park: the device's code, the figures untouched.
  tagTALVEXParkSpaceInfo untouched{9, 9, 9, 9};
  const std::string log = logOf([&] { EXPECT_NE(smart_.getRmnSpace(4294967295u, &untouched), 0); });
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/4294967295/Statistics/ParkingSpaceInfo");
  EXPECT_EQ(untouched.udwTotalSpace, 9u);
  EXPECT_NE(log.find("operation fail, retcode"), std::string::npos) << log;
}

TEST_F(SmartParking, ShiftHandOverAndGate) {
  tagTALVEXParkShiftInfo shift{};
  ASSERT_EQ(smart_.getShiftInfo(&shift), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/Operators/WorkShift");
  EXPECT_STREQ(shift.szName, "alice");
  EXPECT_EQ(shift.udwAmount, 1250u);
  ASSERT_EQ(smart_.setShift(), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Operators/WorkShift");
  EXPECT_EQ(s.body, "");
  ASSERT_EQ(smart_.getShiftInfo(&shift), 0);
  EXPECT_STREQ(shift.szName, "bob");
  EXPECT_EQ(shift.udwAmount, 0u);

  ASSERT_EQ(smart_.issueGateInfo(2147483649u, 3), 0);
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Entrances/Lanes/2147483649/GateControl");
  EXPECT_EQ(s.body, Formatted(R"({"Command":3})"));
  EXPECT_NE(smart_.issueGateInfo(12, 1), 0);  // no such lane
}

TEST_F(SmartParking, CarParkListCounts) {
  struct Case {
    const char *name;
    std::string data;
    uint32_t num, filled;
    const char *line;
  } cases[] = {
      {"20 of 20", R"({"Num":20,"ParkingLotInfoList":)" + items("ParkingLotID", 20) + "}", 16, 16,
       nullptr},
      {"5 announced, 3 sent", R"({"Num":5,"ParkingLotInfoList":)" + items("ParkingLotID", 3) + "}",
       3, 3, nullptr},
      {"empty", R"({"Num":0,"ParkingLotInfoList":[]})", 0, 0, "get ParkingLot Info List Num  is 0"},
      {"no list", R"({"Num":7})", 7, 0, "pJsParkingLotInfoList Pointer is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/ParkingLots", c.data);
    tagTALVEXParkLotList parks{};
    const std::string log = logOf([&] { EXPECT_EQ(smart_.getParkInfoList(&parks), 0); });
    EXPECT_EQ(parks.udwNum, c.num);
    for (uint32_t i = 0; i < TALVEX_PARK_LOTS_MAX; ++i) {
      EXPECT_EQ(parks.astParkList[i].udwParkID, i < c.filled ? i + 1 : 0u) << i;
    }
    if (c.line != nullptr) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST_F(SmartParking, EntranceListCounts) {
  const char *path = "GET /ZEZE/V1.0/ParkingLots/7/Entrances";
  struct Case {
    const char *name;
    std::string data;
    uint32_t num, filled;
    const char *line;
  } cases[] = {
      {"5 announced, 3 sent",
       R"({"Num":5,"ParkingLotEntranceInfoList":)" + items("ParkingLotEntranceID", 3) + "}", 5, 3,
       nullptr},
      {"40 of 40",
       R"({"Num":40,"ParkingLotEntranceInfoList":)" + items("ParkingLotEntranceID", 40) + "}", 32,
       32, nullptr},
      {"empty", R"({"Num":0,"ParkingLotEntranceInfoList":[]})", 0, 0,
       "ParkingLot Entrance Info List Num is 0"},
      {"no list", R"({"Num":2})", 2, 0, "pJsParkingLotEntranceInfoList Pointer is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned(path, c.data);
    tagTALVEXParkEntranceList list{};
    const std::string log = logOf([&] { EXPECT_EQ(smart_.getParkEntranceInfoList(7, &list), 0); });
    EXPECT_EQ(list.udwNum, c.num);
    for (uint32_t i = 0; i < TALVEX_PARK_ENTRANCES_MAX; ++i) {
      EXPECT_EQ(list.astEntranceList[i].udwEntranceID, i < c.filled ? i + 1 : 0u) << i;
    }
    if (c.line != nullptr) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST_F(SmartParking, LaneListsAndTheirInnerLists) {
  const char *path = "GET /ZEZE/V1.0/ParkingLots/1/Entrances/2/Lanes";
  const std::string six = R"([{"Begin":"a","End":"b"},{"Begin":"c"},{},{},{"Begin":"e"},{}])";
  const std::string lane = R"({"VehicleLaneID":4294967295,"Name":")" + std::string(200, 'n') +
                           R"(","Num":6,"EnableTimeSectionList":)" + six +
                           R"(,"TempVehicleLetThrough":{"Type":5,"Num":9,"TimeSectionList":)" +
                           six + R"(},"DevNum":4,"DevIDList":["11",12,"x",13,14]})";
  tagTALVEXParkLaneQuery q{1, 2};
  {
    canned(path, R"({"Num":6,"VehicleLaneInfoList":[)" + lane + "," + lane + "," + lane + "," +
                     lane + "," + lane + "]}");
    tagTALVEXParkLaneList list{};
    list.astLaneList[0].stRegularLetThrough.udwType = 77;  // no such object: stays
    ASSERT_EQ(smart_.getParkLaneInfoList(&q, &list), 0);
    EXPECT_EQ(list.udwNum, 4u);
    const tagTALVEXParkLaneInfo &l = list.astLaneList[0];
    EXPECT_EQ(l.udwLaneID, 4294967295u);
    EXPECT_EQ(std::strlen(l.szName), 127u);
    EXPECT_EQ(l.udwSectionNum, 4u);
    EXPECT_STREQ(l.astEnableSection[0].szEnd, "b");
    EXPECT_STREQ(l.astEnableSection[1].szBegin, "c");
    EXPECT_STREQ(l.astEnableSection[1].szEnd, "");
    EXPECT_EQ(l.stTempLetThrough.udwType, 5u);
    EXPECT_EQ(l.stTempLetThrough.udwNum, 4u);
    EXPECT_EQ(l.stRegularLetThrough.udwType, 77u);
    // Numeric strings read 0: each ID is the number its printed text starts with.
    EXPECT_EQ(l.udwDevNum, 4u);
    EXPECT_EQ(l.audwDevID[0], 0u);
    EXPECT_EQ(l.audwDevID[1], 12u);
    EXPECT_EQ(l.audwDevID[2], 0u);
    EXPECT_EQ(l.audwDevID[3], 13u);
    EXPECT_EQ(list.astLaneList[3].udwLaneID, 4294967295u);
  }
  {
    canned(path, R"({"Num":3})");
    tagTALVEXParkLaneList list{};
    std::string log;
    log = logOf([&] { EXPECT_EQ(smart_.getParkLaneInfoList(&q, &list), 101); });
    EXPECT_EQ(list.udwNum, 0u);
    EXPECT_NE(log.find("Vehicle Lane Info List pointer is NULL"), std::string::npos) << log;
  }
}

TEST_F(SmartParking, OperatorLanes) {
  const char *path = "GET /ZEZE/V1.0/ParkingLots/Operators/Lanes";
  const std::string three = items("VehicleLaneID", 3);
  struct Case {
    const char *name;
    std::string data;
    uint32_t num, filled;
  } cases[] = {
      {"inner count wins",
       R"({"ParkingLotID":4,"EntranceID":5,"Num":2,"VehicleLaneList":{"Num":3,)"
       R"("VehicleLaneInfoList":)" +
           three + "}}",
       3, 3},
      {"no lane object", R"({"ParkingLotID":4,"EntranceID":5,"Num":2})", 2, 0},
      {"no lane array", R"({"ParkingLotID":4,"EntranceID":5,"Num":2,"VehicleLaneList":{"Num":9}})",
       9, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned(path, c.data);
    tagTALVEXParkOperatorLanes lanes{};
    ASSERT_EQ(smart_.getEntrLaneInfo(&lanes), 0);
    EXPECT_EQ(lanes.udwParkID, 4u);
    EXPECT_EQ(lanes.udwEntranceID, 5u);
    EXPECT_EQ(lanes.udwNum, c.num);
    for (uint32_t i = 0; i < TALVEX_PARK_LANES_MAX; ++i) {
      EXPECT_EQ(lanes.astLaneList[i].udwLaneID, i < c.filled ? i + 1 : 0u) << i;
    }
  }
}

std::string picture(const char *name, const std::string &raw) {
  const std::string text = B64(raw);
  return R"({"Name":")" + std::string(name) + R"(","URL":"/p","Size":)" +
         std::to_string(text.size()) + R"(,"Data":")" + text + "\"}";
}

TEST_F(SmartParking, PassRecordQueryBodies) {
  tagTALVEXQueryConditionList q{};
  q.dwLimit = 10;
  q.dwOffset = 0;
  std::list<tagstTALVEXPassRecordInfo> records;
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(smart_.findPassRecordList(&q, &result, records), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords");
  EXPECT_EQ(s.body, Formatted(R"({"Limit":10,"Offset":0,"Num":0,"QueryInfos":[]})"));
  ASSERT_EQ(records.size(), 1u);
  tagstTALVEXPassRecordInfo &r = records.front();
  EXPECT_EQ(r.udwRecordID, 2147483653u);
  EXPECT_STREQ(r.szPlateNo, "CAR42");
  EXPECT_STREQ(r.szEntranceName, "Gate A");
  EXPECT_EQ(r.udwIsWhiteList, 1u);
  EXPECT_EQ(r.udwPassTime, 1700000000u);
  ASSERT_NE(r.stPlateImage.Data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(r.stPlateImage.Data), r.stPlateImage.Size),
            "plate-bytes");
  EXPECT_EQ(result.udwTotal, 1u);
  EXPECT_EQ(result.udwNum, 1u);
  for (auto &rec : records) releaseZezeRecord(&rec);

  // 50 conditions: "Num" says 50, the 48 the record holds go out.
  q.dwNum = 50;
  for (int i = 0; i < TALVEX_MAX_QUERY_CONDITIONS; ++i) {
    q.astQueryInfoList[i].dwQryType = i;
    q.astQueryInfoList[i].dwQryCondition = 1;
    std::snprintf(q.astQueryInfoList[i].szQryData, sizeof q.astQueryInfoList[i].szQryData, "d%d",
                  i);
  }
  records.clear();
  ASSERT_EQ(smart_.findPassRecordList(&q, &result, records), 0);
  last(s);
  ASSERT_NE(s.doc, nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 50);
  const cJSON *infos = cJSON_GetObjectItem(s.doc, "QueryInfos");
  EXPECT_EQ(cJSON_GetArraySize(infos), 48);
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(infos, 47), "QryData")->valuestring, "d47");
  for (auto &rec : records) releaseZezeRecord(&rec);
}

TEST_F(SmartParking, PassRecordPages) {
  const char *path = "POST /ZEZE/V1.0/ParkingLots/Vehicles/PassRecords";
  struct Case {
    const char *name;
    std::string data;
    int32_t rc;
    uint32_t num;
    size_t appended;
    bool picture;
  } cases[] = {
      {"10 announced, 4 sent",
       R"({"Total":10,"Num":10,"PassRecordInfoList":)" + items("RecordID", 4) + "}", 0, 4, 4,
       false},
      {"none", R"({"Total":0,"Num":0,"PassRecordInfoList":)" + items("RecordID", 2) + "}", 205, 0,
       0, false},
      {"no list", R"({"Total":3,"Num":3})", 0, 3, 0, false},
      {"picture of size 0",
       R"({"Num":1,"PassRecordInfoList":[{"RecordID":1,"PlateImage":{"Name":"p","Size":0,"Data":"QUJD"}}]})",
       0, 1, 1, false},
      {"picture",
       R"({"Num":1,"PassRecordInfoList":[{"RecordID":1,"PlateImage":)" + picture("p", "ABC") +
           "}]}",
       0, 1, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned(path, c.data);
    tagTALVEXQueryConditionList q{};
    tagTALVEXQueryResultInfo result{};
    std::list<tagstTALVEXPassRecordInfo> records;
    std::string log;
    log = logOf([&] { EXPECT_EQ(smart_.findPassRecordList(&q, &result, records), c.rc); });
    EXPECT_EQ(result.udwNum, c.num);
    ASSERT_EQ(records.size(), c.appended);
    uint32_t id = 1;
    for (auto &r : records) {
      EXPECT_EQ(r.udwRecordID, id++);
      EXPECT_EQ(r.stPlateImage.Data != nullptr, c.picture);
      if (c.picture) {
        EXPECT_EQ(std::memcmp(r.stPlateImage.Data, "ABC", 4), 0);
      }
      releaseZezeRecord(&r);
    }
    if (c.rc == 205) {
      EXPECT_NE(log.find("findPassRecordList, get record num is 0 "), std::string::npos) << log;
    }
  }
}

TEST_F(SmartParking, VehicleSnapshot) {
  const uint32_t id = 2147483653u;
  const std::string want = "vehicle-snapshot";  // 16 bytes
  struct Case {
    const char *name;
    uint32_t room;  // 0: no buffer of the caller's
    uint32_t size;
    bool written;
  } cases[] = {{"own buffer", 0, 16, true},
               {"caller's, exact room", 17, 16, true},
               {"caller's, one short", 16, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> buffer(c.room, 0xAA);
    tagTALVEXFileInfo pic{};
    pic.Size = c.room;
    pic.Data = c.room ? buffer.data() : nullptr;
    ASSERT_EQ(smart_.getVehSnapImage(id, &pic), 0);
    expectLast("GET", "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/2147483653/VehicleImage");
    EXPECT_EQ(pic.Size, c.size);
    ASSERT_NE(pic.Data, nullptr);
    if (c.room != 0) {
      EXPECT_EQ(pic.Data, buffer.data());
    }
    if (c.written) {
      EXPECT_EQ(std::string(reinterpret_cast<char *>(pic.Data), 16), want);
      EXPECT_EQ(pic.Data[16], 0);
    } else {
      EXPECT_EQ(buffer[0], 0xAA);
    }
    if (c.room == 0) releaseZezeRecord(&pic);
  }
  canned("GET /ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/7/VehicleImage", R"({"Other":1})");
  tagTALVEXFileInfo pic{};
  std::string log;
  log = logOf([&] { EXPECT_EQ(smart_.getVehSnapImage(7, &pic), 205); });
  EXPECT_NE(log.find("Vehicle Image is NULL"), std::string::npos) << log;
  EXPECT_EQ(pic.Data, nullptr);
}

struct Stay {
  std::vector<unsigned char> buffers[4];
  tagstTALVEXEntrInfo enter{};
  tagstTALVEXExitInfo exit{};
  explicit Stay(uint32_t room) {
    for (auto &b : buffers) b.assign(room, 0xAA);
    enter.PlateImage = {{}, room, 0, 0, buffers[0].data(), {}, {}};
    enter.VehicleImage = {{}, room, 0, 0, buffers[1].data(), {}, {}};
    exit.PlateImage = {{}, room, 0, 0, buffers[2].data(), {}, {}};
    exit.VehicleImage = {{}, room, 0, 0, buffers[3].data(), {}, {}};
  }
};

TEST_F(SmartParking, PlateCheckAndManualMatching) {
  const std::string enter = R"({"EnterTime":100,"PlateImage":)" + picture("ep", "in-plate") +
                            R"(,"VehicleImage":)" + picture("ev", "in-vehicle") + "}";
  const std::string exit = R"({"ExitTime":200,"TotalAmount":500,"ChargeRecordID":2147483650,)"
                           R"("OperatorName":"op","PlateImage":)" +
                           picture("xp", "out-plate") + R"(,"VehicleImage":)" +
                           picture("xv", "out-vehicle-larger") + "}";
  park(R"("stays":{"2147483653":{"EnterInfo":)" + enter + R"(},"9":{"EnterInfo":)" + enter +
       R"(,"ExitInfo":)" + exit + "}}");
  {
    Stay stay(64);
    tagTALVEXPlateCheckResult result{};
    result.pstEnterInfo = &stay.enter;
    result.pstExitInfo = &stay.exit;
    std::string log;
    log = logOf(
        [&] { EXPECT_EQ(smart_.setEntrExitRecordInfo(2147483653u, "CAR42", 2, &result), 0); });
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "PUT");
    EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/2147483653/PlateCheck");
    EXPECT_EQ(s.body, Formatted(R"({"PlateNo":"CAR42","Type":2})"));
    EXPECT_EQ(result.udwIsWhiteList, 1u);
    EXPECT_EQ(result.udwParkingTime, 3600u);
    EXPECT_EQ(stay.enter.EnterTime, 100u);
    EXPECT_EQ(stay.enter.VehicleImage.Data, stay.buffers[1].data());
    EXPECT_EQ(stay.enter.VehicleImage.Size, 10u);
    EXPECT_EQ(std::memcmp(stay.buffers[1].data(), "in-vehicle", 11), 0);
    EXPECT_EQ(stay.exit.ExitTime, 0u);  // no exit part
    EXPECT_EQ(stay.exit.PlateImage.Size, 64u);
    EXPECT_NE(log.find("ExitInfo Jason is NULL"), std::string::npos) << log;
    EXPECT_EQ(log.find("CAR42"), std::string::npos) << log;
    // The caller's plate goes out whole, the type over its full range.
    const std::string plate(300, 'P');
    tagTALVEXPlateCheckResult bare{};
    logOf([&] { smart_.setEntrExitRecordInfo(1, plate.c_str(), 4294967295u, &bare); });
    last(s);
    EXPECT_EQ(s.body, Formatted(R"({"PlateNo":")" + plate + R"(","Type":4294967295})"));
  }
  {
    // Room for 12 bytes: the 18-byte exit vehicle picture is not written.
    Stay stay(12);
    stay.enter.VehicleImage.Data = nullptr;  // the entrance part stays untouched
    tagTALVEXPlateCheckResult result{};
    result.pstEnterInfo = &stay.enter;
    result.pstExitInfo = &stay.exit;
    tagTALVEXManualMatchReq req{2147483651u, 9};
    std::string log;
    log = logOf([&] { EXPECT_EQ(smart_.manCmpEntrExitData(&req, &result), 0); });
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Vehicles/PassRecords/ManualMatching");
    EXPECT_EQ(s.body, Formatted(R"({"EnterID":2147483651,"ExitID":9})"));
    EXPECT_NE(log.find("Image  memory  is NULL "), std::string::npos) << log;
    EXPECT_EQ(stay.enter.EnterTime, 0u);
    EXPECT_EQ(stay.exit.ExitTime, 200u);
    EXPECT_EQ(stay.exit.ChargeRecordID, 2147483650u);
    EXPECT_STREQ(stay.exit.OperatorName, "op");
    EXPECT_EQ(stay.exit.PlateImage.Size, 9u);
    EXPECT_EQ(std::memcmp(stay.buffers[2].data(), "out-plate", 10), 0);
    EXPECT_EQ(stay.exit.VehicleImage.Size, 0u);
    EXPECT_EQ(stay.exit.VehicleImage.Data, stay.buffers[3].data());
    EXPECT_EQ(stay.buffers[3][0], 0xAA);
  }
}

TEST_F(SmartParking, ChargeRules) {
  tagTALVEXAbnChgRuleQuery q{1, 1};
  tagTALVEXAbnChgRuleResult result{};
  std::list<tagstTALVEXAbnChgRuleInfo> rules;
  ASSERT_EQ(smart_.findAbnChgRuleList(&q, &result, rules), 0);
  expectLast("GET", "/ZEZE/V1.0/ParkingLots/1/Payment/Rules?Type=1");
  EXPECT_EQ(result.udwNum, 1u);
  EXPECT_EQ(result.udwType, 1u);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules.front().udwID, 2147483650u);
  EXPECT_STREQ(rules.front().szName, "Gate fault");
  EXPECT_STREQ(rules.front().szDescription, "free exit");

  const char *path = "GET /ZEZE/V1.0/ParkingLots/3/Payment/Rules";
  struct Case {
    const char *name;
    std::string data;
    int32_t rc;
    uint32_t num;
    size_t appended;
  } cases[] = {
      {"none", R"({"Num":0,"Type":4,"AbnormalChargeRuleInfoList":)" + items("ID", 2) + "}", 205, 0,
       0},
      {"5 announced, 3 sent",
       R"({"Num":5,"Type":4,"AbnormalChargeRuleInfoList":)" + items("ID", 3) + "}", 0, 3, 3},
      {"no list", R"({"Num":5,"Type":4})", 0, 5, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned(path, c.data);
    tagTALVEXAbnChgRuleQuery q3{3, 4};
    tagTALVEXAbnChgRuleResult r{};
    std::list<tagstTALVEXAbnChgRuleInfo> list;
    std::string log;
    log = logOf([&] { EXPECT_EQ(smart_.findAbnChgRuleList(&q3, &r, list), c.rc); });
    EXPECT_EQ(r.udwType, 4u);
    EXPECT_EQ(r.udwNum, c.num);
    EXPECT_EQ(list.size(), c.appended);
    if (c.rc == 205) {
      EXPECT_NE(log.find("findAbnChgRuleList, get charge rule num is 0 "), std::string::npos);
    }
  }
}

TEST_F(SmartParking, ChargeRecordsAndCorrection) {
  tagTALVEXQueryConditionList q{};
  q.dwLimit = 5;
  tagTALVEXChargeTotals totals{};
  tagTALVEXQueryResultInfo result{};
  std::list<tagstTALVEXTmpVehChgRecord> records;
  ASSERT_EQ(smart_.findTmpVehChgRecordList(&q, &totals, &result, records), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Payment/Charge");
  EXPECT_EQ(s.body, Formatted(R"({"Limit":5,"Offset":0,"Num":0,"QueryInfos":[]})"));
  EXPECT_EQ(totals.udwAmount, 500u);
  EXPECT_EQ(totals.udwManualPayment, 500u);
  EXPECT_EQ(totals.udwSelfhelpPayment, 0u);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().udwRecordID, 2147483655u);
  EXPECT_EQ(records.front().ddwParkingTime, 3600);
  EXPECT_STREQ(records.front().szOperator, "alice");

  // A correction with a parking time past 2^32 and a plate filling its field.
  tagTALVEXChargeCorrection fix{};
  std::memset(fix.szPlate, 'P', sizeof fix.szPlate);  // no closing NUL
  fix.udwAmount = 0;
  fix.udwAbnormalRuleID = 2147483650u;
  fix.udwIsFree = 1;
  fix.ddwParkingTime = 6000000000;
  ASSERT_EQ(smart_.modifyChgInfo(2147483655u, &fix), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Payment/Charge/2147483655");
  EXPECT_EQ(s.body,
            Formatted(R"({"Plate":"PPPPPPPPPPPPPPPP","Amount":0,)"
                      R"("AbnormalRuleID":2147483650,"IsFree":1,"ParkingTime":6000000000})"));
  records.clear();
  ASSERT_EQ(smart_.findTmpVehChgRecordList(&q, &totals, &result, records), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().ddwParkingTime, 6000000000);
  EXPECT_EQ(records.front().udwFree, 1u);
  EXPECT_STREQ(records.front().szPlateNo, "PPPPPPPPPPPPPPP");  // cut to the field
  EXPECT_EQ(totals.udwAmount, 0u);
  EXPECT_NE(smart_.modifyChgInfo(12, &fix), 0);  // no such record
  // Past 2^53 a double would round the parking time: it goes out exact.
  fix.ddwParkingTime = -9007199254740993;
  EXPECT_NE(smart_.modifyChgInfo(12, &fix), 0);
  last(s);
  EXPECT_NE(s.body.find("\"IsFree\":\t1,\n\t\"ParkingTime\":\t-9007199254740993\n}"),
            std::string::npos)
      << s.body;

  const char *path = "POST /ZEZE/V1.0/ParkingLots/Payment/Charge";
  canned(path, R"({"Amount":9,"ManualPayment":4,"SelfhelpPayment":5,"Total":2,"Num":2,)"
               R"("ChargeRecordList":[{"RecordID":1,"ParkingTime":"7200"},{"RecordID":2}]})");
  records.clear();
  ASSERT_EQ(smart_.findTmpVehChgRecordList(&q, &totals, &result, records), 0);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records.front().ddwParkingTime, 7200);  // numeric text reads its number
  canned(path, R"({"Amount":9,"ManualPayment":4,"SelfhelpPayment":5,"Total":0,"Num":0})");
  tagTALVEXChargeTotals t2{};
  records.clear();
  std::string log;
  log = logOf([&] { EXPECT_EQ(smart_.findTmpVehChgRecordList(&q, &t2, &result, records), 205); });
  EXPECT_EQ(t2.udwAmount, 9u);
  EXPECT_EQ(t2.udwManualPayment, 4u);
  EXPECT_EQ(t2.udwSelfhelpPayment, 5u);
  EXPECT_TRUE(records.empty());
  EXPECT_NE(log.find("findTmpVehChgRecordList, get record num is 0 "), std::string::npos);
}

TEST_F(SmartParking, AmountsAndOrders) {
  uint32_t amount = 0;
  ASSERT_EQ(smart_.calculateAmount(2, 4294967296LL, &amount), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalAmount");
  EXPECT_EQ(s.body, Formatted(R"({"VehicleType":2,"ParkingTime":4294967296})"));
  EXPECT_EQ(amount, 1193047u * 500u);  // started hours of 2^32 seconds
  ASSERT_EQ(smart_.calculateAmount(2, 3601, &amount), 0);
  EXPECT_EQ(amount, 1000u);
  smart_.calculateAmount(2, 9007199254740993LL, &amount);
  last(s);
  EXPECT_EQ(s.body, "{\n\t\"VehicleType\":\t2,\n\t\"ParkingTime\":\t9007199254740993\n}");

  tagTALVEXAbnPayReq pay{1, 2, 3600, 700, 2147483650u, 4294967295u};
  ASSERT_EQ(smart_.getAbnPayAmount(&pay, &amount), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Payment/AbnormalPay");
  EXPECT_EQ(s.body, Formatted(R"({"Type":1,"VehicleType":2,"ParkingTime":3600,"Amount":700,)"
                              R"("AbnormalRuleID":2147483650,"ExitID":4294967295})"));
  EXPECT_EQ(amount, 300u);

  tagTALVEXPayOrder order{};
  std::snprintf(order.szOrderNo, sizeof order.szOrderNo, "O-1");
  std::snprintf(order.szPlateNo, sizeof order.szPlateNo, "CAR42");
  std::snprintf(order.szPayTradeNo, sizeof order.szPayTradeNo, "T-9");
  order.udwOrderStatus = 1;
  order.udwPayType = 2;
  order.udwTotalAmount = 900;
  order.udwDiscountAmount = 100;
  tagTALVEXOrderAnswer answer{};
  std::string log;
  log = logOf([&] { EXPECT_EQ(smart_.issuePayOrder(&order, &answer), 0); });
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/ParkingLots/Payment/Order");
  EXPECT_EQ(s.body, Formatted(R"({"OrderNo":"O-1","PayTradeNo":"T-9","PlateNo":"CAR42",)"
                              R"("DiscountAmount":100,"OrderStatus":1,"PayType":2,)"
                              R"("TotalAmount":900})"));
  EXPECT_EQ(answer.udwTotalAmount, 800u);
  EXPECT_EQ(answer.udwEnterTime, 1700000000u);
  EXPECT_EQ(answer.udwExitLimitTime, 1700000900u);
  EXPECT_EQ(log.find("CAR42"), std::string::npos);
}

}  // namespace
}  // namespace ns_RirIRE
