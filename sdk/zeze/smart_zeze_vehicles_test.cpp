// The smart family's vehicle library operations against the simulated
// device: batch bodies byte for byte, the picture cap (a 2 MiB picture is
// refused before sending), the batch limit, results within the vehicles
// sent, IDs of 2^31 and above sent unsigned, the paged vehicle query with
// its pictures, the library list and its changes, the assignments.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_smart_vehicle_records.h"
#include "sdk/zeze/smart_zeze_test_support.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

using smart_test::B64;
using smart_test::Formatted;
using smart_test::Jpegs;
using smart_test::Seen;

class SmartVehicles : public smart_test::SmartZezeTest {};

tagstTALVEXVehicleDetailInfo Vehicle(uint32_t seq, uint32_t id, const char *plate) {
  tagstTALVEXVehicleDetailInfo v{};
  v.udwReqSeq = seq;
  v.udwID = id;
  std::snprintf(v.stPlateAttr.szPlate, sizeof v.stPlateAttr.szPlate, "%s", plate);
  v.stPlateAttr.udwColor = 2;
  v.stPlateAttr.udwType = 3;
  v.stVehicleAttr.udwColor = 4;
  return v;
}

void Attach(tagTALVEXFileInfo &pic, std::string &bytes) {
  std::snprintf(pic.Name, sizeof pic.Name, "car.jpg");
  std::snprintf(pic.URL, sizeof pic.URL, "/pic/car.jpg");
  pic.Size = static_cast<uint32_t>(bytes.size());
  pic.Data = bytes.empty() ? nullptr : reinterpret_cast<unsigned char *>(bytes.data());
}

TEST_F(SmartVehicles, BatchBodiesByOperation) {
  std::string pic = "\x10\x20\x30";
  tagstTALVEXVehicleDetailInfo vehicles[1] = {Vehicle(5, 0x80000000u, "AB123")};
  Attach(vehicles[0].stVehicleAttr.stVehicleImage, pic);
  vehicles[0].bIsMonitored = 1;
  vehicles[0].udwLibNum = 60;  // the record holds 48: those go out
  for (uint32_t i = 0; i < 48; ++i) vehicles[0].audwLibIDList[i] = 4294967295u - i;
  std::string ids;
  for (uint32_t i = 0; i < 48; ++i) ids += (i ? "," : "") + std::to_string(4294967295u - i);
  const std::string one =
      R"({"ReqSeq":5,"ID":2147483648,"PlateAttr":{"Plate":"AB123","Color":2,"Type":3},)"
      R"("VehicleAttr":{"Color":4,"VehicleImage":{"Name":"car.jpg","URL":"/pic/car.jpg",)"
      R"("Size":4,"Data":")" +
      B64(pic) + R"("}},"IsMonitored":1,"DatabaseNum":60,"DatabaseIDList":[)" + ids + "]}";
  struct Case {
    const char *name;
    int op;  // 0 add, 1 modify, 2 delete
    const char *method;
  } cases[] = {{"add", 0, "POST"}, {"modify", 1, "PUT"}, {"delete", 2, "DELETE"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tagTALVEXVehicleList list{1, vehicles};
    tagTALVEXBatchOperateInfo entries[1]{};
    tagTALVEXBatchOperateList results{1, 0, entries};
    int32_t rc = -5;
    if (c.op == 0) rc = smart_.addVehicleMemberList(4294967295u, &list, &results);
    if (c.op == 1) rc = smart_.modifyVehicleMemberInfo(4294967295u, &list, &results);
    if (c.op == 2) rc = smart_.deleteVehicleMemberList(4294967295u, &list, &results);
    ASSERT_EQ(rc, 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/4294967295/Vehicle");
    EXPECT_EQ(s.body, Formatted(R"({"Num":1,"VehicleInfoList":[)" + one + "]}"));
    EXPECT_EQ(results.udwNum, 1u);
    EXPECT_EQ(entries[0].udwID, 0x80000000u);
    if (c.op != 2) {
      EXPECT_EQ(entries[0].udwReqSeq, 5u);
    }
  }
  // A delete of no vehicles sends "Num" 0 and an empty list; an add refuses.
  tagTALVEXVehicleList none{0, nullptr};
  tagTALVEXBatchOperateList results{0, 0, nullptr};
  ASSERT_EQ(smart_.deleteVehicleMemberList(1, &none, &results), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":0,"VehicleInfoList":[]})"));
  const size_t before = requests();
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.addVehicleMemberList(1, &none, &results), 102); });
  EXPECT_EQ(requests(), before);
  EXPECT_NE(log.find("add member fail, Add Num is zero"), std::string::npos);
  // No plate and no picture reaches the log.
  EXPECT_EQ(log.find("AB123"), std::string::npos);
}

TEST_F(SmartVehicles, PictureCapAndBatchLimit) {
  const std::string dir = pictureDir();
  // Four vehicles of 1047544 text characters (785658 bytes) and 1032 each
  // are exactly 4194304.
  std::string big = Jpegs::get().picture(2097151);
  std::string tooBig = Jpegs::get().picture(2097152);
  std::string at = Jpegs::get().picture(785658);
  std::string past = Jpegs::get().picture(785659);
  struct Case {
    const char *name;
    std::vector<std::string *> pictures;
    int32_t rc;
    const char *line;
  } cases[] = {
      {"below 2 MiB", {&big}, 0, nullptr},
      {"2 MiB", {&at, &tooBig}, 102, "Vehicle Image Data size = 2097152 over limit"},
      {"at the limit", {&at, &at, &at, &at}, 0, nullptr},
      {"past the limit",
       {&at, &at, &at, &past},
       111,
       "Add Vehicle Member List fail, Total Member Data too big, udwDataSize : 4194308 "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tagstTALVEXVehicleDetailInfo> vehicles;
    for (size_t i = 0; i < c.pictures.size(); ++i) {
      vehicles.push_back(Vehicle(static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i + 1), "X"));
      Attach(vehicles.back().stVehicleAttr.stVehicleImage, *c.pictures[i]);
    }
    tagTALVEXVehicleList list{static_cast<uint32_t>(vehicles.size()), vehicles.data()};
    std::vector<tagTALVEXBatchOperateInfo> entries(vehicles.size());
    tagTALVEXBatchOperateList results{0, 0, entries.data()};
    const size_t before = requests();
    int32_t rc = -5;
    const std::string log = logOf([&] { rc = smart_.addVehicleMemberList(1, &list, &results); });
    EXPECT_EQ(rc, c.rc);
    if (c.rc != 0) {
      EXPECT_EQ(requests(), before);
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
      continue;
    }
    EXPECT_EQ(results.udwNum, vehicles.size());
    EXPECT_EQ(http_test::readFile(dir + "/vehicle-1"), *c.pictures[0]);
  }
}

TEST_F(SmartVehicles, BatchResultsStopAtTheVehiclesSent) {
  struct Case {
    const char *name;
    const char *reply;
    int32_t rc;
    uint32_t num, filled;
  } cases[] = {
      {"Num 3, two results",
       R"("vehicle_num":3,"vehicle_results":[{"ReqSeq":1,"ResultCode":4,"VehicleID":9},)"
       R"({"ReqSeq":2,"ResultCode":4,"VehicleID":9}])",
       0, 3, 2},
      {"more results than sent",
       R"("vehicle_num":4,"vehicle_results":[{"ReqSeq":1,"ResultCode":4},{"ReqSeq":2,"ResultCode":4},)"
       R"({"ReqSeq":3,"ResultCode":4},{"ReqSeq":4,"ResultCode":4}])",
       0, 4, 2},
      {"Num 0", R"("vehicle_num":0,"vehicle_results":[])", 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(c.reply);
    tagstTALVEXVehicleDetailInfo vehicles[2] = {Vehicle(1, 1, "A"), Vehicle(2, 2, "B")};
    tagTALVEXVehicleList list{2, vehicles};
    tagTALVEXBatchOperateInfo entries[3]{};
    for (auto &e : entries) e.udwResultCode = 777;
    tagTALVEXBatchOperateList results{2, 0, entries};
    EXPECT_EQ(smart_.addVehicleMemberList(1, &list, &results), c.rc);
    EXPECT_EQ(results.udwNum, c.num);
    for (uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(entries[i].udwResultCode, i < c.filled ? 4u : 777u) << i;
  }
  // A reply without its result list while "Num" is not 0.
  state("");
  knobs(R"("missing":["VehicleList"])");
  tagstTALVEXVehicleDetailInfo v = Vehicle(1, 1, "A");
  tagTALVEXVehicleList list{1, &v};
  tagTALVEXBatchOperateInfo entry{};
  tagTALVEXBatchOperateList results{1, 0, &entry};
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.addVehicleMemberList(1, &list, &results), 205); });
  EXPECT_NE(log.find("addVehicleMemberList is NULL"), std::string::npos);
}

TEST_F(SmartVehicles, PagedVehicleQuery) {
  std::string pic = Jpegs::get().picture(3000);  // a multiple of 3
  const std::string vehicle =
      R"({"ReqSeq":0,"ID":%ID%,"PlateAttr":{"Plate":"CD456","Color":1,"Type":2},)"
      R"("VehicleAttr":{"Color":3,"VehicleImage":{"Name":"v.jpg","URL":"/v.jpg","Size":4000,)"
      R"("Data":")" +
      B64(pic) + R"("}},"IsMonitored":1,"BelongLibNum":4,"BelongLibIDList":[7,4294967295]})";
  auto with = [&](const char *id) {
    std::string v = vehicle;
    v.replace(v.find("%ID%"), 4, id);
    return v;
  };
  state(R"("vehicles":{"3":[)" + with("1") + "," + with("2") + "," + with("3") +
        R"(,{"ID":4,"VehicleAttr":{"VehicleImage":{"Name":"n.jpg","Size":0}}}]})");
  tagTALVEXPagedQueryCondition conds[2]{};
  conds[0].dwQryType = 8;
  std::snprintf(conds[0].szQryData, sizeof conds[0].szQryData, "1001,1002");
  conds[1].dwQryType = 1;
  std::snprintf(conds[1].szQryData, sizeof conds[1].szQryData, "CD");
  tagTALVEXPagedQuery query{2, conds, 10, 0};
  tagTALVEXQueryResultInfo result{};
  std::list<tagstTALVEXVehicleDetailInfo> list;
  ASSERT_EQ(smart_.getVehicleMemberDetailList(3, list, &query, &result), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/3/Vehicle/Info");
  EXPECT_EQ(s.body,
            Formatted(R"({"Limit":10,"Offset":0,"Num":2,"QueryInfos":[)"
                      R"({"QryType":8,"QryCondition":0,"QryData":"IllegalLogin,SysIllegalLogin"},)"
                      R"({"QryType":1,"QryCondition":0,"QryData":"CD"}]})"));
  EXPECT_EQ(result.udwTotal, 4u);
  ASSERT_EQ(list.size(), 4u);
  const tagstTALVEXVehicleDetailInfo &first = list.front();
  EXPECT_EQ(first.udwID, 1u);
  EXPECT_STREQ(first.stPlateAttr.szPlate, "CD456");
  EXPECT_EQ(first.stVehicleAttr.stVehicleImage.Size, 3000u);
  ASSERT_NE(first.stVehicleAttr.stVehicleImage.Data, nullptr);
  EXPECT_EQ(
      std::string(reinterpret_cast<const char *>(first.stVehicleAttr.stVehicleImage.Data), 3000),
      pic);
  EXPECT_EQ(first.bIsMonitored, 1);
  EXPECT_EQ(first.udwLibNum, 2u);  // "BelongLibNum" 4 with two IDs
  EXPECT_EQ(first.audwLibIDList[1], 4294967295u);
  EXPECT_EQ(list.back().stVehicleAttr.stVehicleImage.Size, 0u);
  EXPECT_EQ(list.back().stVehicleAttr.stVehicleImage.Data, nullptr);
  for (auto &v : list) releaseZezeRecord(&v);

  // "Num" 5 with three elements appends three; "Num" 0 is 205.
  knobs(R"("num_off":2)");
  query = {0, nullptr, 3, 0};
  list.clear();
  ASSERT_EQ(smart_.getVehicleMemberDetailList(3, list, &query, &result), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Limit":3,"Offset":0,"Num":0})"));
  EXPECT_EQ(result.udwNum, 5u);
  EXPECT_EQ(list.size(), 3u);
  for (auto &v : list) releaseZezeRecord(&v);
  knobs("");
  state("");
  list.clear();
  std::string log =
      logOf([&] { EXPECT_EQ(smart_.getVehicleMemberDetailList(3, list, &query, &result), 205); });
  EXPECT_NE(log.find("getVehicleMemberDetailList faild, no result"), std::string::npos);
  EXPECT_TRUE(list.empty());

  // A type-8 condition that names no alarm: the describer's code, nothing
  // sent.
  std::snprintf(conds[0].szQryData, sizeof conds[0].szQryData, ",");
  query = {1, conds, 3, 0};
  const size_t before = requests();
  log = logOf([&] { EXPECT_NE(smart_.getVehicleMemberDetailList(3, list, &query, &result), 0); });
  EXPECT_EQ(requests(), before);
  EXPECT_NE(log.find("getVehicleMemberDetailList fail,enType is invaild,retcode: 102"),
            std::string::npos)
      << log;
}

TEST_F(SmartVehicles, Libraries) {
  std::list<tagTALVEXLibInfo> libs;
  state(R"("vehicle_libs":[{"ID":1,"Name":"Staff cars","IsMonitored":1,"VehicleNum":2,)"
        R"("LastChange":100},{}])");
  ASSERT_EQ(smart_.getVehicleLibList(libs), 0);
  ASSERT_EQ(libs.size(), 2u);
  EXPECT_EQ(libs.front().udwID, 1u);
  EXPECT_STREQ(libs.front().szName, "Staff cars");
  EXPECT_EQ(libs.front().bIsMonitored, 1);
  EXPECT_EQ(libs.front().udwMemberNum, 2u);
  EXPECT_EQ(libs.front().udwLastChange, 100u);
  EXPECT_EQ(libs.back().udwID, 0u);  // an empty element: a cleared record

  tagTALVEXLibInfo lib{};
  std::snprintf(lib.szName, sizeof lib.szName, "Visitors");
  lib.udwMemberNum = 5;
  lib.bIsMonitored = 1;
  ASSERT_EQ(smart_.addVehicleLibInfo(&lib), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/BasicInfo");
  EXPECT_EQ(s.body, Formatted(R"({"ID":0,"VehicleNum":5,"IsMonitored":true,"Name":"Visitors"})"));
  EXPECT_EQ(lib.udwID, 2u);
  // The switch is true for any value but 0.
  for (const uint8_t monitored : {0, 2}) {
    SCOPED_TRACE(monitored);
    tagTALVEXLibInfo other{};
    other.bIsMonitored = monitored;
    ASSERT_EQ(smart_.addVehicleLibInfo(&other), 0);
    last(s);
    EXPECT_EQ(s.body, Formatted(std::string(R"({"ID":0,"VehicleNum":0,"IsMonitored":)") +
                                (monitored != 0 ? "true" : "false") + R"(,"Name":""})"));
  }

  lib.udwLastChange = 4000000000u;
  tagTALVEXLibInfoList changes{1, &lib};
  ASSERT_EQ(smart_.modifyVehicleLibInfo(&changes), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.body, Formatted(R"({"Num":1,"VehicleLibList":[{"ID":2,"Name":"Visitors",)"
                              R"("VehicleNum":5,"LastChange":4000000000}]})"));
  tagTALVEXLibInfoList none{3, nullptr};
  ASSERT_EQ(smart_.modifyVehicleLibInfo(&none), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":3,"VehicleLibList":[]})"));

  bool deleteVehicles = true;
  ASSERT_EQ(smart_.deleteVehicleLibInfo(2, &deleteVehicles), 0);
  last(s);
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/2");
  EXPECT_EQ(s.body, Formatted(R"({"IsDeleteVehicle":true})"));
  deleteVehicles = false;
  ASSERT_EQ(smart_.deleteVehicleLibInfo(3, &deleteVehicles), 0);  // one of the two added above
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"IsDeleteVehicle":false})"));
  EXPECT_EQ(smart_.deleteVehicleLibInfo(2, nullptr), 102);

  state(R"("vehicle_libs":[])");
  libs.clear();
  const std::string log = logOf([&] { EXPECT_EQ(smart_.getVehicleLibList(libs), 205); });
  EXPECT_NE(log.find("getAllVehicleDBInfo faild, no result"), std::string::npos);
  knobs(R"("num_off":1,"missing":["VehicleLibList"])");
  EXPECT_EQ(smart_.getVehicleLibList(libs), 11);
}

TEST_F(SmartVehicles, SingleVehiclesAndAssignments) {
  state(R"("vehicles":{"1":[{"ID":2147483650}]})");
  ASSERT_EQ(smart_.deleteVehicleInfo(1, 2147483650u), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/1/Vehicle/2147483650");
  EXPECT_EQ(s.doc, nullptr);  // no JSON body
  tagstTALVEXVehicleDetailInfo v{};
  EXPECT_NE(smart_.getVehicleMemberInfo(2147483650u, &v), 0);  // gone
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/Vehicle/2147483650");

  uint32_t ids[3] = {1, 2147483648u, 4294967295u};
  struct Case {
    const char *name;
    bool add;
    const char *method;
  } cases[] = {{"assign", true, "POST"}, {"take out", false, "DELETE"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tagTALVEXVehicleIDList list{2, ids};
    tagTALVEXBatchOperateInfo entries[3]{};
    entries[2].udwResultCode = 777;
    tagTALVEXBatchOperateList results{2, 0, entries};
    ASSERT_EQ(c.add ? smart_.addVehicleLibMember(6, &list, &results)
                    : smart_.deleteVehicleLibMember(6, &list, &results),
              0);
    last(s);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/VehicleLibraries/6/Vehicle/Assign");
    EXPECT_EQ(s.body, Formatted(R"({"VehicleNum":2,"VehicleIDList":[1,2147483648]})"));
    EXPECT_EQ(results.udwNum, 2u);
    EXPECT_EQ(entries[1].udwID, 2147483648u);
    EXPECT_EQ(entries[2].udwResultCode, 777u);
  }
  knobs(R"("missing":["Result"])");
  tagTALVEXVehicleIDList list{1, ids};
  tagTALVEXBatchOperateInfo entry{};
  tagTALVEXBatchOperateList results{1, 0, &entry};
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.addVehicleLibMember(6, &list, &results), 204); });
  EXPECT_NE(log.find("addVehicleLibMember, Result is NULL"), std::string::npos);
}

}  // namespace
}  // namespace ns_RirIRE
