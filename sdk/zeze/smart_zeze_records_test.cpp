// The smart family's pass-record searches against the simulated device: the
// query bodies (at most 48 conditions, alarm codes named), every field read
// from face, person, non-motor-vehicle and vehicle passes with their
// pictures, the counts and codes of each search, and the single-picture
// fetches with their two-call protocol and limits. Every record that owns
// memory is released (LSan checks).
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/zeze/smart_zeze_test_support.h"
#include "sdk/zeze/zeze_record_release.h"

namespace ns_RirIRE {
namespace {

using smart_test::B64;
using smart_test::Formatted;
using smart_test::Jpegs;
using smart_test::Seen;

class SmartRecords : public smart_test::SmartZezeTest {
 protected:
  void TearDown() override {
    for (auto &r : faces_) releaseZezeRecord(&r);
    for (auto &r : vehicles_) releaseZezeRecord(&r);
    for (auto &r : persons_) releaseZezeRecord(&r);
    for (auto &r : nonveh_) releaseZezeRecord(&r);
    SmartZezeTest::TearDown();
  }
  std::list<tagstTALVEXFaceRecordSnapshotInfo> faces_;
  std::list<tagstTALVEXVehicleRcordInfo> vehicles_;
  std::list<tagTALVEXPersonPassRecord> persons_;
  std::list<tagTALVEXNonMotorVehRecord> nonveh_;
};

tagTALVEXQueryConditionList Query(int32_t num) {
  tagTALVEXQueryConditionList q{};
  q.dwLimit = 10;
  q.dwNum = num;
  for (int i = 0; i < TALVEX_MAX_QUERY_CONDITIONS; ++i) {
    q.astQueryInfoList[i].dwQryType = 1;
    std::snprintf(q.astQueryInfoList[i].szQryData, 256, "c%d", i);
  }
  return q;
}

// A face pass element; `compare` is the "CompareInfo" object's members.
std::string FacePass(int id, const std::string &compare) {
  return R"({"RecordID":)" + std::to_string(id) +
         R"(,"ChannelID":2,"Type":3,"PassingTime":1700000000,"ChannelName":"Door",)" +
         R"("CompareInfo":{)" + compare + "}}";
}

TEST_F(SmartRecords, FaceQueryBodies) {
  tagTALVEXQueryConditionList q = Query(60);
  q.dwNum = 60;
  q.astQueryInfoList[0].dwQryType = 8;
  std::snprintf(q.astQueryInfoList[0].szQryData, 256, "1001,1002");
  tagTALVEXQueryResultInfo result{};
  state(R"("face_records":[])");
  EXPECT_EQ(smart_.getFaceRecordLogList(faces_, &q, &result), 205);  // "Total" 0
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/Smart/Face/PassRecord");
  EXPECT_EQ(s.members(), "Limit,Offset,Num,QueryInfos");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 60);
  const cJSON *infos = cJSON_GetObjectItem(s.doc, "QueryInfos");
  EXPECT_EQ(cJSON_GetArraySize(infos), 48);
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(infos, 0), "QryData")->valuestring,
               "IllegalLogin,SysIllegalLogin");
  EXPECT_EQ(q.dwNum, 60);  // this search leaves the query as it was

  tagTALVEXQueryConditionListV30 v30{};
  v30.udwNum = 1;
  v30.udwSinceID = 4294967295u;
  v30.udwDirection = 1;
  v30.udwLimit = 5;
  v30.astQueryInfoList[0].dwQryType = 16;
  std::snprintf(v30.astQueryInfoList[0].szQryData, 256, "100537");
  EXPECT_EQ(smart_.getFaceRecordLogList_V30(faces_, &v30), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/Smart/Face/PassRecordEx");
  EXPECT_EQ(s.body, Formatted(R"({"Limit":5,"SinceID":4294967295,"Num":1,"Direction":1,)"
                              R"("QueryInfos":[{"QryType":16,"QryCondition":0,)"
                              R"("QryData":"SuccessfulFaceRecognitionAccess"}]})"));
  // A list the describer cannot name: nothing sent.
  std::snprintf(v30.astQueryInfoList[0].szQryData, 256, ",");
  const size_t before = requests();
  const std::string log =
      logOf([&] { EXPECT_NE(smart_.getFaceRecordLogList_V30(faces_, &v30), 0); });
  EXPECT_EQ(requests(), before);
  EXPECT_NE(log.find("get Alarm Describes fail,enSubType is invaild,retcode: 102"),
            std::string::npos);
  EXPECT_TRUE(faces_.empty());
}

TEST_F(SmartRecords, FacePassRecordsAndTheirParts) {
  const std::string small = Jpegs::get().picture(999);
  const std::string face = Jpegs::get().picture(2001);
  const std::string member =
      R"("MemberInfo":{"ReqSeq":1,"MemberID":4294967295,"Name":"Ann","IdentificationNum":0,)"
      R"("Identification":{"Type":1,"Number":"X-1"},"DatabaseNum":1,"DatabaseIDList":[7],)"
      R"("Image":{"Name":"m.jpg","Size":)" +
      std::to_string(B64(face).size()) + R"(,"Data":")" + B64(face) + R"("}})";
  const std::string snapshot = R"("SnapshotImage":{"Area":{"left":1,"top":2,"right":3,"bottom":4},)"
                               R"("SmallImage":{"Name":"s.jpg","Size":)" +
                               std::to_string(B64(small).size()) + R"(,"Data":")" + B64(small) +
                               R"("}})";
  const std::string extras =
      R"(,"PersonInfo":{"PersonID":9,"PersonName":"Ann","BelongLibNum":2,"BelongLibIDList":[1,2]},)"
      R"("FaceAttr":{"Gender":1,"AgeRange":2,"GlassFlag":1,"GlassesStyle":2,"MaskFlag":1,)"
      R"("Temperature":36.5},"PersonAttr":{"Gender":2,"BagFlag":1,"Temperature":37.25})";
  state(R"("face_records":[)" +
        FacePass(1, R"("Similarity":88,)" + member + "," + snapshot + extras) + "," +
        FacePass(2, R"("Similarity":10,)" + snapshot) + "," +
        FacePass(3, R"("Similarity":11,)" + snapshot) + "]");
  knobs(R"("num_off":-1,"knobs_path":"PassRecord$")");  // "Num" 2 of three elements
  tagTALVEXQueryConditionList q = Query(0);
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(smart_.getFaceRecordLogList(faces_, &q, &result), 0);
  EXPECT_EQ(result.udwNum, 2u);
  ASSERT_EQ(faces_.size(), 3u);  // every element, whatever "Num" says
  const tagstTALVEXFaceRecordSnapshotInfo &r = faces_.front();
  EXPECT_EQ(r.RecordID, 1u);
  EXPECT_EQ(r.Type, 3u);
  EXPECT_EQ(r.ChannelID, 2u);
  EXPECT_STREQ(r.ChannelName, "Door");
  EXPECT_EQ(r.Similarity, 88u);
  EXPECT_EQ(r.MemberInfo.MemberID, 4294967295u);
  ASSERT_EQ(r.MemberInfo.Image.Size, face.size());
  EXPECT_EQ(std::string(reinterpret_cast<char *>(r.MemberInfo.Image.Data), face.size()), face);
  ASSERT_EQ(r.SnapshotImage.SmallImage.Size, small.size());
  EXPECT_EQ(std::string(reinterpret_cast<char *>(r.SnapshotImage.SmallImage.Data), small.size()),
            small);
  EXPECT_EQ(r.SnapshotImage.Area.bottom, 4u);
  ASSERT_NE(r.PersonInfo, nullptr);
  EXPECT_EQ(r.PersonInfo->PersonID, 9u);
  EXPECT_EQ(r.PersonInfo->BelongLibNum, 2u);
  ASSERT_NE(r.FaceAttr, nullptr);
  EXPECT_FLOAT_EQ(r.FaceAttr->fTemperature, 36.5f);
  ASSERT_NE(r.PersonAttr, nullptr);
  EXPECT_EQ(r.PersonAttr->udwBagFlag, 1u);
  EXPECT_FLOAT_EQ(r.PersonAttr->fTemperature, 37.25f);
  // The second has no member: all zero; no person or attributes.
  const tagstTALVEXFaceRecordSnapshotInfo &second = *std::next(faces_.begin());
  EXPECT_EQ(second.MemberInfo.MemberID, 0u);
  EXPECT_EQ(second.PersonInfo, nullptr);
  EXPECT_EQ(second.FaceAttr, nullptr);

  // The V30 search: at most "Num" elements, no person or attribute records.
  ASSERT_EQ(smart_.getFaceRecordLogList_V30(faces_, nullptr), 102);
  tagTALVEXQueryConditionListV30 v30{};
  v30.udwLimit = 10;
  state(R"("v30_num":"2","face_records":[)" + FacePass(1, member + "," + snapshot + extras) + "," +
        FacePass(2, snapshot) + "," + FacePass(3, snapshot) + "]");
  knobs("");
  std::list<tagstTALVEXFaceRecordSnapshotInfo> v30List;
  ASSERT_EQ(smart_.getFaceRecordLogList_V30(v30List, &v30), 0);
  ASSERT_EQ(v30List.size(), 2u);  // "Num" as text "2"
  EXPECT_EQ(v30List.front().PersonInfo, nullptr);
  EXPECT_EQ(v30List.front().MemberInfo.Image.Size, face.size());
  faces_.splice(faces_.end(), v30List);
}

TEST_F(SmartRecords, FaceSearchFailures) {
  const std::string snap = R"("SnapshotImage":{"Area":{"left":1}})";
  struct Case {
    const char *name;
    std::string records;
    int32_t rc;
    size_t kept;
    const char *line;
  } cases[] = {
      {"third without CompareInfo",
       FacePass(1, snap) + "," + FacePass(2, snap) + R"(,{"RecordID":3})", 204, 2,
       "findFaceAlarmLogList fail, CompareInfo Data is NULL"},
      {"member without Image", FacePass(1, R"("MemberInfo":{"MemberID":5},)" + snap), 210, 0,
       "Parse Face Alarm Log  Member Image Info failed"},
      {"no snapshot", FacePass(1, R"("Similarity":1)"), 204, 0,
       "Get Snapshot Image  failed, SnapshotImage is null"},
      {"empty list", "", 205, 0, "findFaceAlarmLogList, Get total num fail"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(R"("face_records":[)" + c.records + "]");
    tagTALVEXQueryConditionList q = Query(0);
    tagTALVEXQueryResultInfo result{};
    std::list<tagstTALVEXFaceRecordSnapshotInfo> list;
    int32_t rc = 0;
    const std::string log = logOf([&] { rc = smart_.getFaceRecordLogList(list, &q, &result); });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(list.size(), c.kept);
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    faces_.splice(faces_.end(), list);
  }
  // "Total" with "Num" 0; the list missing.
  state(R"("face_records":[)" + FacePass(1, snap) + "]");
  knobs(R"("missing":["FacePassRecordInfoList"])");
  tagTALVEXQueryConditionList q = Query(0);
  tagTALVEXQueryResultInfo result{};
  EXPECT_EQ(smart_.getFaceRecordLogList(faces_, &q, &result), 204);
  knobs(R"("missing":["FacePassRecordInfoList"])");
  tagTALVEXQueryConditionListV30 v30{};
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.getFaceRecordLogList_V30(faces_, &v30), 0); });
  EXPECT_NE(log.find("dwSize: 0,pJsAlarmLogs: (nil)"), std::string::npos) << log;
}

TEST_F(SmartRecords, SinglePictures) {
  const std::string pic = Jpegs::get().picture(5000);
  state(R"("images":{"17":")" + B64(pic) + R"("})");
  struct Case {
    const char *name;
    bool vehicle;
  } cases[] = {{"face", false}, {"vehicle", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    auto fetch = [&](tagTALVEXFileInfo &f) {
      return c.vehicle ? smart_.getVehicleRecordImageInfo(17, &f)
                       : smart_.getFaceRecordImageInfo(17, 2, &f);
    };
    tagTALVEXFileInfo file{};
    int32_t rc = 0;
    const std::string log = logOf([&] { rc = fetch(file); });
    EXPECT_EQ(rc, 130);  // no buffer: the size needed comes back
    EXPECT_EQ(file.Size, pic.size());
    EXPECT_NE(log.find("Get ImageInfo, need more memory, pcData size: 0, image size: 5000"),
              std::string::npos);
    std::vector<unsigned char> buffer(file.Size + 10, 0xee);
    file.Data = buffer.data();
    file.Size = static_cast<uint32_t>(buffer.size());
    ASSERT_EQ(fetch(file), 0);
    EXPECT_EQ(file.Size, pic.size());
    EXPECT_STREQ(file.Name, "pic-17.jpg");
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer.data()), pic.size()), pic);
    EXPECT_EQ(buffer.back(), 0);  // cleared over the whole room
    Seen s;
    last(s);
    EXPECT_EQ(s.target, c.vehicle
                            ? "/ZEZE/V1.0/Smart/Vehicle/Recognition/PassRecord/17/VehicleImage"
                            : "/ZEZE/V1.0/Smart/Face/Recognition/PassRecord/17/FaceImage?Type=2");
  }
  // The limits: 1 MiB of text for a face, 8 MiB for a vehicle, before decoding.
  struct Limit {
    const char *name;
    bool vehicle;
    uint32_t size;
    int32_t rc;
  } limits[] = {{"face at 1 MiB", false, 1048576, -1},
                {"vehicle at 8 MiB", true, 8388608, -1},
                {"size 0", true, 0, -1}};
  for (const Limit &l : limits) {
    SCOPED_TRACE(l.name);
    state(R"("images":{"17":"AAAA"},"image_size":)" + std::to_string(l.size));
    tagTALVEXFileInfo file{};
    EXPECT_EQ(l.vehicle ? smart_.getVehicleRecordImageInfo(17, &file)
                        : smart_.getFaceRecordImageInfo(17, 1, &file),
              l.rc);
  }
}

std::string VehiclePass(int id, const char *plateKey, const std::string &plateImage) {
  return R"({"RecordID":)" + std::to_string(id) +
         R"(,"ChannelID":1,"PassingTime":5,"ChannelName":"Gate",)"
         R"("PlateAttr":{")" +
         plateKey +
         R"(":"AB-123","Color":1,"Type":2},"VehicleAttr":{"Type":3,"Color":4,"SpeedUnit":1,)"
         R"("SpeedValue":42.5,"SpeedType":2,"VehicleBrand":"Make","ImageDirection":1},)"
         R"("PlateImage":)" +
         plateImage + R"(,"PanoImage":{"Name":"p.jpg","Size":77,"URL":"/p.jpg"}})";
}

TEST_F(SmartRecords, VehiclePassRecords) {
  const std::string at = Jpegs::get().picture(1048572 / 4 * 3);  // text of 1048572
  const std::string b64 = B64(at);
  const std::string ok =
      R"({"Name":"pl.jpg","Size":)" + std::to_string(b64.size()) + R"(,"Data":")" + b64 + R"("})";
  const std::string tooLong = R"({"Name":"pl.jpg","Size":1048576,"Data":")" + b64 + R"("})";
  std::string records;
  for (int i = 1; i <= 5; ++i) {
    const char *key = i == 5 ? "Plate" : "PlateNo";
    records += (i > 1 ? "," : "") + VehiclePass(i, key, i == 2 ? tooLong : ok);
  }
  state(R"("vehicle_records":[)" + records + "]");
  knobs(R"("num_off":-2,"knobs_path":"Vehicle/PassRecord$")");  // "Num" 3 of five
  tagTALVEXQueryConditionList q = Query(0);
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(smart_.getVehicleRecordList(vehicles_, &q, &result), 0);
  ASSERT_EQ(vehicles_.size(), 5u);
  const tagstTALVEXVehicleRcordInfo &first = vehicles_.front();
  EXPECT_STREQ(first.PlateAttr.Plate, "AB-123");
  EXPECT_FLOAT_EQ(first.VehicleAttr.SpeedValue, 42.5f);
  EXPECT_STREQ(first.VehicleAttr.VehicleBrand, "Make");
  ASSERT_EQ(first.PlateImage.Size, at.size());
  EXPECT_EQ(std::string(reinterpret_cast<char *>(first.PlateImage.Data), at.size()), at);
  EXPECT_EQ(first.PanoImage.Size, 77u);
  EXPECT_EQ(first.PanoImage.Data, nullptr);
  EXPECT_EQ(first.MonitorAlarmInfo.MemberID, 0u);
  const tagstTALVEXVehicleRcordInfo &second = *std::next(vehicles_.begin());
  EXPECT_EQ(second.PlateImage.Size, 0u);  // 1048576 characters: not decoded
  EXPECT_EQ(second.PlateImage.Data, nullptr);
  EXPECT_STREQ(vehicles_.back().PlateAttr.Plate, "");  // "Plate" is the V30 member
  Seen s;
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Limit":10,"Offset":0,"Num":0,"QueryInfos":[]})"));

  // V30: "Num" 3 of five, the plate from "Plate".
  knobs("");
  state(R"("v30_num":3,"vehicle_records":[)" + records + "]");
  tagTALVEXQueryConditionListV30 v30{};
  v30.udwLimit = 10;
  std::list<tagstTALVEXVehicleRcordInfo> list;
  ASSERT_EQ(smart_.getVehicleRecordList_V30(list, &v30), 0);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_STREQ(list.front().PlateAttr.Plate, "");
  vehicles_.splice(vehicles_.end(), list);
  state(R"("v30_num":3,"vehicle_records":[)" + VehiclePass(9, "Plate", ok) + "]");
  v30.udwSinceID = 8;
  ASSERT_EQ(smart_.getVehicleRecordList_V30(list, &v30), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list.front().PlateAttr.Plate, "AB-123");
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Limit":10,"SinceID":8,"Num":0,"Direction":0,"QueryInfos":[]})"));
  vehicles_.splice(vehicles_.end(), list);
  state(R"("v30_num":0,"vehicle_records":[)" + VehiclePass(9, "Plate", ok) + "]");
  ASSERT_EQ(smart_.getVehicleRecordList_V30(list, &v30), 0);
  EXPECT_TRUE(list.empty());

  // "Total" 10 with "Num" 0: 205, the total written.
  state(R"("vehicle_records":[)" + records + "," + records + "]");
  q.dwLimit = 0;
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.getVehicleRecordList(list, &q, &result), 205); });
  EXPECT_EQ(result.udwTotal, 10u);
  EXPECT_NE(log.find("getVehicleRecordList, Get real row fail"), std::string::npos);
  // No plate is logged.
  EXPECT_EQ(log.find("AB-123"), std::string::npos);
}

TEST_F(SmartRecords, PersonAndNonMotorVehiclePasses) {
  const std::string pic = Jpegs::get().picture(3333);
  const std::string person =
      R"({"RecordID":1,"PassingTime":2,"ChannelName":"Hall","PersonAttr":{"Gender":1,)"
      R"("CoatColor":5,"Temperature":36.5},"FaceImage":{"Name":"f.jpg","Size":)" +
      std::to_string(B64(pic).size()) + R"(,"Data":")" + B64(pic) +
      R"(","URL":"/f"},"PersonImage":{"Name":"p.jpg","Size":0,"URL":"/p"},)"
      R"("PanoImage":{"Name":"a.jpg","Size":9,"URL":"/a"}})";
  state(R"("person_records":[)" + person + "," + person + "," + person + "]");
  knobs(R"("num_off":2,"knobs_path":"Person/PassRecord$")");  // "Num" 5 of three
  tagTALVEXQueryConditionList q = Query(50);
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(smart_.findPersonRecordList(&q, &result, persons_), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/Smart/Person/PassRecord");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 50);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "QueryInfos")), 48);
  EXPECT_EQ(q.dwNum, 48);  // lowered after the body was built
  EXPECT_EQ(result.udwNum, 3u);
  ASSERT_EQ(persons_.size(), 3u);
  const tagTALVEXPersonPassRecord &r = persons_.front();
  EXPECT_FLOAT_EQ(r.stPersonAttr.fTemperature, 36.5f);
  EXPECT_EQ(r.stFaceAttr.fTemperature, 0.0f);
  EXPECT_EQ(r.stPersonAttr.udwCoatColor, 5u);
  ASSERT_EQ(r.stFaceImage.Size, pic.size());
  EXPECT_EQ(std::string(reinterpret_cast<char *>(r.stFaceImage.Data), pic.size()), pic);
  EXPECT_STREQ(r.stPersonImage.URL, "/p");
  EXPECT_EQ(r.stPersonImage.Data, nullptr);
  EXPECT_EQ(r.stPanoImage.Size, 9u);
  EXPECT_EQ(r.stPanoImage.Data, nullptr);

  const std::string riders = R"([{"Gender":1,"BagFlag":1},{"Gender":2}])";
  state(R"("nonveh_records":[{"RecordID":7,"NonMotorVehicleInfo":{"ID":3,"Position":"x",)"
        R"("AttributeInfo":{"NonVehicleType":2},"PersonOnNoVehicleNum":4,)"
        R"("PersonOnNoVehicleInfoList":)" +
        riders + R"(}},{"RecordID":8,"NonMotorVehicleInfo":{"PersonOnNoVehicleNum":4}}])");
  knobs("");
  q = Query(0);
  ASSERT_EQ(smart_.findNonVehRecordList(&q, &result, nonveh_), 0);
  ASSERT_EQ(nonveh_.size(), 2u);
  const tagTALVEXNonMotorVehInfo &a = nonveh_.front().stNonMotorVehicleInfo;
  EXPECT_EQ(a.stAttributeInfo.udwNonVehicleType, 2u);
  ASSERT_EQ(a.udwPersonNum, 2u);
  ASSERT_NE(a.pstPersonList, nullptr);
  EXPECT_EQ(a.pstPersonList[1].udwGender, 2u);
  const tagTALVEXNonMotorVehInfo &b = nonveh_.back().stNonMotorVehicleInfo;
  EXPECT_EQ(b.udwPersonNum, 4u);
  EXPECT_EQ(b.pstPersonList, nullptr);

  state(R"("nonveh_records":[])");
  const std::string log =
      logOf([&] { EXPECT_EQ(smart_.findNonVehRecordList(&q, &result, nonveh_), 205); });
  EXPECT_NE(log.find("findNonVehRecordList, Get Num is 0"), std::string::npos);
  knobs(R"("num_off":1,"missing":["PersonPassRecordInfoList"])");
  state(R"("person_records":[])");
  std::list<tagTALVEXPersonPassRecord> none;
  EXPECT_EQ(smart_.findPersonRecordList(&q, &result, none), 0);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(result.udwNum, 1u);
}

// One field of a record: what the reply carried and what landed in it.
struct Landed {
  const char *field;
  std::string want, got;
};
std::string N(uint32_t v) { return std::to_string(v); }
std::string N(float v) { return std::to_string(v); }
void ExpectLanded(const std::vector<Landed> &fields) {
  for (const Landed &f : fields) EXPECT_EQ(f.got, f.want) << f.field;
}

const char kFaceAttrJson[] =
    R"({"Gender":21,"AgeRange":22,"GlassFlag":23,"GlassesStyle":24,"MaskFlag":25,)"
    R"("Temperature":36.25})";
void FaceAttrLanded(const tagTALVEXFaceAttrInfo &a, std::vector<Landed> &out) {
  out.insert(out.end(), {{"Gender", "21", N(a.udwGender)},
                         {"AgeRange", "22", N(a.udwAgeRange)},
                         {"GlassFlag", "23", N(a.udwGlassFlag)},
                         {"GlassesStyle", "24", N(a.udwGlassesStyle)},
                         {"MaskFlag", "25", N(a.udwMaskFlag)},
                         {"FaceAttr Temperature", N(36.25f), N(a.fTemperature)}});
}
const char kPersonAttrJson[] =
    R"({"Gender":31,"AgeRange":32,"SleevesLength":33,"CoatColor":34,"TrousersLength":35,)"
    R"("TrousersColor":36,"BodyToward":37,"ShoesTubeLength":38,"HairLength":39,"BagFlag":40,)"
    R"("Temperature":37.5})";
// `temperature`: what the record keeps of "Temperature" (a rider keeps none).
void PersonAttrLanded(const tagTALVEXPersonAttrInfo &a, float temperature,
                      std::vector<Landed> &out) {
  out.insert(out.end(), {{"Gender", "31", N(a.udwGender)},
                         {"AgeRange", "32", N(a.udwAgeRange)},
                         {"SleevesLength", "33", N(a.udwSleevesLength)},
                         {"CoatColor", "34", N(a.udwCoatColor)},
                         {"TrousersLength", "35", N(a.udwTrousersLength)},
                         {"TrousersColor", "36", N(a.udwTrousersColor)},
                         {"BodyToward", "37", N(a.udwBodyToward)},
                         {"ShoesTubeLength", "38", N(a.udwShoesTubeLength)},
                         {"HairLength", "39", N(a.udwHairLength)},
                         {"BagFlag", "40", N(a.udwBagFlag)},
                         {"PersonAttr Temperature", N(temperature), N(a.fTemperature)}});
}
// "Name", "Size" and "URL" of a picture that is not decoded.
void PictureLanded(const char *field, const tagTALVEXFileInfo &p, const char *name, uint32_t size,
                   const char *url, std::vector<Landed> &out) {
  out.insert(out.end(), {{field, name, p.Name},
                         {field, N(size), N(p.Size)},
                         {field, url, p.URL},
                         {field, "null", p.Data == nullptr ? "null" : "data"}});
}
void PageLanded(const tagTALVEXQueryResultInfo &r, uint32_t total, uint32_t offset, uint32_t num,
                std::vector<Landed> &out) {
  out.insert(out.end(), {{"Total", N(total), N(r.udwTotal)},
                         {"Offset", N(offset), N(r.udwOffset)},
                         {"Num", N(num), N(r.udwNum)}});
}

// Every member of each kind of pass, with texts longer than their fields
// (cut to the field) and, in a second element, objects where an array or a
// text came: those fields stay as they were. The page is the second of two
// records, so that "Offset" is not 0.
TEST_F(SmartRecords, EveryMemberLandsInItsField) {
  const std::string longName(300, 'n');
  const std::string face = R"({"RecordID":11,"ChannelID":12,"Type":13,"PassingTime":14,)"
                           R"("ChannelName":")" +
                           longName + R"(","CompareInfo":{"Similarity":15,)" +
                           R"("SnapshotImage":{"Area":{"left":1}},"FaceAttr":)" + kFaceAttrJson +
                           R"(,"PersonAttr":)" + kPersonAttrJson + "}}";
  state(R"("face_records":[{},)" + face + "]");
  tagTALVEXQueryConditionList q = Query(0);
  q.dwOffset = 1;
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(smart_.getFaceRecordLogList(faces_, &q, &result), 0);
  ASSERT_EQ(faces_.size(), 1u);
  const tagstTALVEXFaceRecordSnapshotInfo &f = faces_.front();
  ASSERT_NE(f.FaceAttr, nullptr);
  ASSERT_NE(f.PersonAttr, nullptr);
  std::vector<Landed> landed = {{"RecordID", "11", N(f.RecordID)},
                                {"ChannelID", "12", N(f.ChannelID)},
                                {"Type", "13", N(f.Type)},
                                {"PassingTime", "14", N(f.PassingTime)},
                                {"ChannelName", longName.substr(0, 259), f.ChannelName},
                                {"Similarity", "15", N(f.Similarity)}};
  PageLanded(result, 2, 1, 1, landed);
  FaceAttrLanded(*f.FaceAttr, landed);
  PersonAttrLanded(*f.PersonAttr, 37.5f, landed);
  {
    SCOPED_TRACE("face");
    ExpectLanded(landed);
  }

  const std::string vehicle =
      R"({"RecordID":51,"ChannelID":52,"PassingTime":53,"ChannelName":"Gate",)"
      R"("MonitorAlarmInfo":{"MonitorReason":54,"MonitorAlarmType":55,"MemberID":56},)"
      R"("PlateAttr":{"PlateNo":"ABCDEFGHIJKLMNOPQRST","Color":57,"Type":58},)"
      R"("VehicleAttr":{"Type":61,"Color":62,"SpeedUnit":63,"SpeedValue":64.5,"SpeedType":65,)"
      R"("VehicleBrand":")" +
      std::string(70, 'b') +
      R"(","ImageDirection":66},"PlateImage":{"Name":"pl.jpg","Size":0,"URL":"/pl"},)"
      R"("VehicleImage":{"Name":"v.jpg","Size":8,"URL":"/v"},)"
      R"("PanoImage":{"Name":"pa.jpg","Size":77,"URL":"/pa"}})";
  const std::string odd = R"({"RecordID":59,"MonitorAlarmInfo":[{"MemberID":9}],)"
                          R"("PlateAttr":"AB","VehicleAttr":[{"Type":9}]})";
  state(R"("vehicle_records":[{},)" + vehicle + "," + odd + "]");
  ASSERT_EQ(smart_.getVehicleRecordList(vehicles_, &q, &result), 0);
  ASSERT_EQ(vehicles_.size(), 2u);
  const tagstTALVEXVehicleRcordInfo &v = vehicles_.front();
  const tagstTALVEXVehicleRcordInfo &w = vehicles_.back();
  landed = {{"RecordID", "51", N(v.RecordID)},
            {"ChannelID", "52", N(v.ChannelID)},
            {"PassingTime", "53", N(v.PassingTime)},
            {"ChannelName", "Gate", v.ChannelName},
            {"MonitorReason", "54", N(v.MonitorAlarmInfo.MonitorReason)},
            {"MonitorAlarmType", "55", N(v.MonitorAlarmInfo.MonitorAlarmType)},
            {"MemberID", "56", N(v.MonitorAlarmInfo.MemberID)},
            {"Plate", "ABCDEFGHIJKLMNO", v.PlateAttr.Plate},
            {"PlateAttr Color", "57", N(v.PlateAttr.Color)},
            {"PlateAttr Type", "58", N(v.PlateAttr.Type)},
            {"VehicleAttr Type", "61", N(v.VehicleAttr.Type)},
            {"VehicleAttr Color", "62", N(v.VehicleAttr.Color)},
            {"SpeedUnit", "63", N(v.VehicleAttr.SpeedUnit)},
            {"SpeedValue", N(64.5f), N(v.VehicleAttr.SpeedValue)},
            {"SpeedType", "65", N(v.VehicleAttr.SpeedType)},
            {"VehicleBrand", std::string(63, 'b'), v.VehicleAttr.VehicleBrand},
            {"ImageDirection", "66", N(v.VehicleAttr.ImageDirection)},
            {"odd RecordID", "59", N(w.RecordID)},
            {"odd MemberID", "0", N(w.MonitorAlarmInfo.MemberID)},
            {"odd Plate", "", w.PlateAttr.Plate},
            {"odd VehicleAttr Type", "0", N(w.VehicleAttr.Type)}};
  PageLanded(result, 3, 1, 2, landed);
  PictureLanded("PlateImage", v.PlateImage, "pl.jpg", 0, "/pl", landed);
  PictureLanded("VehicleImage", v.VehicleImage, "v.jpg", 0, "/v", landed);  // no "Data"
  PictureLanded("PanoImage", v.PanoImage, "pa.jpg", 77, "/pa", landed);
  {
    SCOPED_TRACE("vehicle");
    ExpectLanded(landed);
  }

  const std::string person = R"({"RecordID":71,"PassingTime":72,"ChannelName":")" + longName +
                             R"(","FaceAttr":)" + kFaceAttrJson + R"(,"PersonAttr":)" +
                             kPersonAttrJson +
                             R"(,"FaceImage":{"Name":"f.jpg","Size":0,"URL":"/f"},)"
                             R"("PersonImage":{"Name":"p.jpg","Size":0,"URL":"/p"},)"
                             R"("PanoImage":{"Name":"a.jpg","Size":9,"URL":"/a"}})";
  const std::string oddPerson =
      R"({"RecordID":79,"FaceAttr":[{"Gender":9}],"PersonAttr":"x","PanoImage":7})";
  state(R"("person_records":[{},)" + person + "," + oddPerson + "]");
  ASSERT_EQ(smart_.findPersonRecordList(&q, &result, persons_), 0);
  ASSERT_EQ(persons_.size(), 2u);
  const tagTALVEXPersonPassRecord &p = persons_.front();
  const tagTALVEXPersonPassRecord &o = persons_.back();
  landed = {{"RecordID", "71", N(p.udwRecordID)},
            {"PassingTime", "72", N(p.udwPassingTime)},
            {"ChannelName", longName.substr(0, 259), p.szChannelName},
            {"odd RecordID", "79", N(o.udwRecordID)},
            {"odd Gender", "0", N(o.stFaceAttr.udwGender)},
            {"odd PersonAttr Gender", "0", N(o.stPersonAttr.udwGender)},
            {"odd PanoImage", "", o.stPanoImage.Name}};
  PageLanded(result, 3, 1, 2, landed);
  FaceAttrLanded(p.stFaceAttr, landed);
  PersonAttrLanded(p.stPersonAttr, 37.5f, landed);
  PictureLanded("FaceImage", p.stFaceImage, "f.jpg", 0, "/f", landed);
  PictureLanded("PersonImage", p.stPersonImage, "p.jpg", 0, "/p", landed);
  PictureLanded("PanoImage", p.stPanoImage, "a.jpg", 9, "/a", landed);
  {
    SCOPED_TRACE("person");
    ExpectLanded(landed);
  }

  const std::string nonveh =
      R"({"RecordID":81,"PassingTime":82,"ChannelName":"Lane","NonMotorVehicleInfo":{"ID":83,)"
      R"("Position":")" +
      std::string(80, 'x') +
      R"(","SmallPicAttachIndex":84,"LargePicAttachIndex":85,"AttributeInfo":{"SpeedType":86,)"
      R"("ImageDirection":87,"NonVehicleType":88},"PersonOnNoVehicleNum":1,)"
      R"("PersonOnNoVehicleInfoList":[)" +
      kPersonAttrJson +
      R"(]},"NoMotorVehicleImage":{"Name":"n.jpg","Size":0,"URL":"/n"},)"
      R"("PanoImage":{"Name":"b.jpg","Size":19,"URL":"/b"}})";
  state(R"("nonveh_records":[{},)" + nonveh + "]");
  ASSERT_EQ(smart_.findNonVehRecordList(&q, &result, nonveh_), 0);
  ASSERT_EQ(nonveh_.size(), 1u);
  const tagTALVEXNonMotorVehRecord &n = nonveh_.front();
  const tagTALVEXNonMotorVehInfo &info = n.stNonMotorVehicleInfo;
  ASSERT_EQ(info.udwPersonNum, 1u);
  ASSERT_NE(info.pstPersonList, nullptr);
  landed = {{"RecordID", "81", N(n.udwRecordID)},
            {"PassingTime", "82", N(n.udwPassingTime)},
            {"ChannelName", "Lane", n.szChannelName},
            {"ID", "83", N(info.udwID)},
            {"Position", std::string(63, 'x'), info.szPosition},
            {"SmallPicAttachIndex", "84", N(info.udwSmallPicAttachIndex)},
            {"LargePicAttachIndex", "85", N(info.udwLargePicAttachIndex)},
            {"SpeedType", "86", N(info.stAttributeInfo.udwSpeedType)},
            {"ImageDirection", "87", N(info.stAttributeInfo.udwImageDirection)},
            {"NonVehicleType", "88", N(info.stAttributeInfo.udwNonVehicleType)}};
  PageLanded(result, 2, 1, 1, landed);
  PersonAttrLanded(info.pstPersonList[0], 0.0f, landed);
  PictureLanded("NoMotorVehicleImage", n.stVehicleImage, "n.jpg", 0, "/n", landed);
  PictureLanded("PanoImage", n.stPanoImage, "b.jpg", 19, "/b", landed);
  {
    SCOPED_TRACE("non-motor vehicle");
    ExpectLanded(landed);
  }
}

// A search that ends early leaves the parts of the result it did not reach
// as they were: "Num" and "Offset" after a "Total" of 0, "Offset" after a
// "Num" of 0.
TEST_F(SmartRecords, EarlyEndsLeaveTheRestOfTheResult) {
  struct Case {
    const char *name;
    bool vehicle;
    int32_t limit;
    const char *records;
    uint32_t total, offset, num;
  } cases[] = {
      {"face, no total", false, 10, "", 0, 77, 77},
      {"face, none on the page", false, 0, "{}", 1, 77, 0},
      {"vehicle, no total", true, 10, "", 0, 77, 77},
      {"vehicle, none on the page", true, 0, "{}", 1, 77, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(std::string(c.vehicle ? R"("vehicle_records":[)" : R"("face_records":[)") + c.records +
          "]");
    tagTALVEXQueryConditionList q = Query(0);
    q.dwLimit = c.limit;
    tagTALVEXQueryResultInfo result{77, 77, 77};
    EXPECT_EQ(c.vehicle ? smart_.getVehicleRecordList(vehicles_, &q, &result)
                        : smart_.getFaceRecordLogList(faces_, &q, &result),
              205);
    std::vector<Landed> landed;
    PageLanded(result, c.total, c.offset, c.num, landed);
    ExpectLanded(landed);
  }
  // A page without "Offset" keeps the caller's.
  state(R"("person_records":[{"RecordID":1}])");
  knobs(R"("missing":["Offset"])");
  tagTALVEXQueryConditionList q = Query(0);
  tagTALVEXQueryResultInfo result{0, 77, 0};
  ASSERT_EQ(smart_.findPersonRecordList(&q, &result, persons_), 0);
  std::vector<Landed> landed;
  PageLanded(result, 1, 77, 1, landed);
  ExpectLanded(landed);
}

}  // namespace
}  // namespace ns_RirIRE
