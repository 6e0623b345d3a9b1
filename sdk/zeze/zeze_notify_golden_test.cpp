// Notifications as a device pushes them (written by tools/zeze_notify.py,
// independently of the parsers) must come out as exactly these records, with
// every decoded picture equal to its source JPEG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_person_parse.h"
#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

std::string g_dir;

std::string readFile(const std::string &name) {
  std::ifstream in(g_dir + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The picture's decoded bytes, followed by the zero byte the parsers add.
::testing::AssertionResult samePicture(const tagTALVEXFileInfo &f, const std::string &jpg) {
  const std::string source = readFile(jpg);
  if (source.empty()) return ::testing::AssertionFailure() << jpg << " missing";
  if (f.Data == nullptr) return ::testing::AssertionFailure() << jpg << ": no data";
  if (f.Size != source.size())
    return ::testing::AssertionFailure() << jpg << ": size " << f.Size << " != " << source.size();
  if (std::memcmp(f.Data, source.data(), source.size()) != 0)
    return ::testing::AssertionFailure() << jpg << ": bytes differ";
  if (f.Data[f.Size] != 0) return ::testing::AssertionFailure() << jpg << ": no trailing zero";
  return ::testing::AssertionSuccess();
}

class ZezeNotifyGolden : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/zeze_notify_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_dir = pattern;
    const std::string cmd = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                            "/tools/zeze_notify.py --out " + g_dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    if (!g_dir.empty()) std::system(("rm -rf " + g_dir).c_str());
  }
};

template <typename T>
std::unique_ptr<T> cleared() {
  return std::make_unique<T>();  // value-initialised: all zero
}

TEST_F(ZezeNotifyGolden, AlarmInfo) {
  auto r = cleared<tagTALVEXReportInfo>();
  char ref[kZezeReferenceSize] = {};
  ASSERT_EQ(parseZEZEEventMsg(readFile("alarm_info.txt").c_str(), r.get(), ref), 0);
  EXPECT_STREQ(ref, "sub-ref-0001");
  EXPECT_EQ(r->dwReportType, 0);
  EXPECT_EQ(r->dwAlarmType, 1);  // MotionAlarmOn
  EXPECT_EQ(r->dwAlarmSubType, 17);
  EXPECT_EQ(r->dwAlarmLevel, 2);
  EXPECT_EQ(r->tTimeStamp, 1700000000123LL);
  EXPECT_EQ(r->dwAlarmSeq, 4711);
  EXPECT_EQ(r->bSnapExisted, 1);
  EXPECT_EQ(std::string(r->szSrcName), std::string(67, 'S'));
  EXPECT_EQ(r->dwSrcType, 9);
  EXPECT_EQ(r->dwChannel, 12);
  EXPECT_EQ(r->wIndex, 3);
  EXPECT_EQ(r->dwResNum, 0u);  // "ResInfos" beside "AlarmInfo" is not read
  EXPECT_EQ(r->pstMoreResInfo, nullptr);

  auto u = cleared<tagTALVEXReportInfo>();
  ASSERT_EQ(parseZEZEEventMsg(readFile("alarm_unknown.txt").c_str(), u.get(), nullptr), 0);
  EXPECT_EQ(u->dwAlarmType, 65535);
  EXPECT_EQ(u->dwAlarmLevel, 3);
  EXPECT_EQ(u->dwSrcType, 7);
  EXPECT_EQ(u->dwChannel, 7);
  EXPECT_EQ(u->wIndex, 0);
}

TEST_F(ZezeNotifyGolden, ResInfosWithOverflow) {
  auto r = cleared<tagTALVEXReportInfo>();
  char ref[kZezeReferenceSize] = {};
  ASSERT_EQ(parseZEZEEventMsg(readFile("res_infos.txt").c_str(), r.get(), ref), 0);
  EXPECT_STREQ(ref, "res-ref");
  EXPECT_EQ(r->dwReportType, 1);
  ASSERT_EQ(r->dwResNum, 1030u);
  ASSERT_NE(r->pstMoreResInfo, nullptr);
  EXPECT_EQ(r->dwAction, 3);
  for (int i = 0; i < 1030; ++i) {
    const tagTALVEXResInfo &e = i < 1024 ? r->astResInfo[i] : r->pstMoreResInfo[i - 1024];
    ASSERT_EQ(e.dwResType, i % 7) << i;
    ASSERT_EQ(e.dwResID, i) << i;
    ASSERT_EQ(e.dwFirstSubResID, 2 * i) << i;
    ASSERT_EQ(e.dwSecondSubResID, -i) << i;
  }
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->pstMoreResInfo, nullptr);
  releaseZezeRecord(r.get());  // twice is harmless
}

TEST_F(ZezeNotifyGolden, AccessControlEvents) {
  struct Case {
    const char *file;
    int32_t type;
    const char *name;
  } cases[] = {{"alarm_point.txt", 1402, "AlarmPointEvent 31"}, {"door.txt", 1403, "DoorEvent 31"}};
  for (const Case &c : cases) {
    auto r = cleared<tagTALVEXReportInfo>();
    ASSERT_EQ(parseZEZEEventMsg(readFile(c.file).c_str(), r.get(), nullptr), 0) << c.file;
    EXPECT_EQ(r->dwReportType, 0);
    EXPECT_EQ(r->dwAlarmType, c.type);
    EXPECT_EQ(r->dwAlarmSubType, 5);
    EXPECT_EQ(r->dwAlarmLevel, 1);
    EXPECT_EQ(r->tTimeStamp, 1700000100);
    EXPECT_EQ(r->dwAlarmSeq, 9);
    EXPECT_EQ(r->dwSrcType, 31);
    EXPECT_STREQ(r->szSrcName, c.name);
    EXPECT_EQ(r->dwChannel, 0);
    EXPECT_EQ(r->wIndex, 0);
  }
}

TEST_F(ZezeNotifyGolden, FaceSnapshot) {
  auto r = cleared<tagstTALVEXFaceRecordSnapshotInfo>();
  ASSERT_EQ(parseFaceSnapshotZEZEMsg(readFile("face.txt").c_str(), r.get()), 0);
  EXPECT_EQ(r->RecordID, 42u);
  EXPECT_EQ(r->ChannelID, 3u);
  EXPECT_STREQ(r->ChannelName, "Front door");
  EXPECT_EQ(r->EventType, 2u);
  EXPECT_EQ(r->PassingTime, 1700000200u);
  EXPECT_EQ(r->Similarity, 93u);
  const tagstTALVEXFaceMemberInfo &m = r->MemberInfo;
  EXPECT_EQ(m.ReqSeq, 5u);
  EXPECT_EQ(m.MemberID, 777u);
  EXPECT_STREQ(m.Name, "Member Seven");
  EXPECT_EQ(m.Gender, 1u);
  EXPECT_STREQ(m.Birthday, "1990-01-02");
  EXPECT_STREQ(m.Region.Nation, "Nation A");
  EXPECT_STREQ(m.Region.Province, "Province B");
  EXPECT_STREQ(m.Region.City, "City C");
  EXPECT_EQ(m.Identification.Type, 1u);
  EXPECT_STREQ(m.Identification.Number, "ID-123456789");
  ASSERT_EQ(m.CustomNum, 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m.CustomValueList[i].ID, 100 + i);
    EXPECT_EQ(std::string(m.CustomValueList[i].Value), "value " + std::to_string(i));
    EXPECT_EQ(m.CustomValueList[i].ModelStatus, i);
  }
  EXPECT_EQ(m.IsMonitored, 1);
  ASSERT_EQ(m.DatabaseNum, 48u);
  for (uint32_t i = 0; i < 48; ++i) EXPECT_EQ(m.DatabaseIDList[i], 1000 + i);
  EXPECT_STREQ(m.Image.Name, "member.jpg");
  EXPECT_TRUE(samePicture(m.Image, "member_image.jpg"));
  EXPECT_STREQ(m.Semi.Name, "semi.jpg");
  EXPECT_TRUE(samePicture(m.Semi, "member_semi.jpg"));

  const tagstTALVEXSnapshotImageInfo &s = r->SnapshotImage;
  EXPECT_EQ(s.Area.left, 10u);
  EXPECT_EQ(s.Area.top, 20u);
  EXPECT_EQ(s.Area.right, 110u);
  EXPECT_EQ(s.Area.bottom, 140u);
  EXPECT_STREQ(s.BigImage.Name, "big.jpg");
  EXPECT_EQ(s.BigImage.Type, 2u);
  EXPECT_EQ(s.BigImage.LastChange, 1700000001u);
  EXPECT_STREQ(s.BigImage.URL, "http://127.0.0.1/pic/big.jpg");
  EXPECT_TRUE(samePicture(s.BigImage, "face_big.jpg"));
  EXPECT_STREQ(s.SmallImage.Name, "small.jpg");
  EXPECT_TRUE(samePicture(s.SmallImage, "face_small.jpg"));
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->MemberInfo.Image.Data, nullptr);
  EXPECT_EQ(r->SnapshotImage.BigImage.Data, nullptr);
}

TEST_F(ZezeNotifyGolden, Vehicle) {
  auto r = cleared<tagstTALVEXVehRecognitionEvent>();
  ASSERT_EQ(parseVehicleSnapshotZEZEMsg(readFile("vehicle.txt").c_str(), r.get()), 0);
  EXPECT_STREQ(r->Reference, "veh-ref");
  EXPECT_EQ(r->SrcID, 12u);
  const tagstTALVEXVehicleEventInfo &e = r->VehicleEventInfo;
  EXPECT_EQ(e.ID, 77u);
  EXPECT_EQ(e.Timestamp, 1700000300u);
  EXPECT_EQ(e.NotificationType, 1u);
  ASSERT_EQ(e.VehicleInfoNum, 2u);  // 3 announced, 2 sent
  ASSERT_NE(e.VehicleInfoList, nullptr);
  for (uint32_t n = 1; n <= 2; ++n) {
    const tagstTALVEXVehicleRcordInfo &v = e.VehicleInfoList[n - 1];
    const std::string k = std::to_string(n);
    EXPECT_EQ(v.RecordID, 500 + n);
    EXPECT_EQ(v.ChannelID, n);
    EXPECT_EQ(v.PassingTime, 1700000300 + n);
    EXPECT_EQ(std::string(v.ChannelName), "Lane " + k);
    EXPECT_EQ(std::string(v.PlateAttr.Plate), "AB000" + k);
    EXPECT_EQ(v.PlateAttr.Color, n + 1);
    EXPECT_EQ(v.PlateAttr.Type, n + 2);
    EXPECT_EQ(v.VehicleAttr.Type, 3u);
    EXPECT_EQ(v.VehicleAttr.Color, 4 + n);
    EXPECT_EQ(v.VehicleAttr.SpeedUnit, 1u);
    EXPECT_FLOAT_EQ(v.VehicleAttr.SpeedValue, 42.5f + static_cast<float>(n));
    EXPECT_EQ(v.VehicleAttr.SpeedType, 2u);
    EXPECT_EQ(std::string(v.VehicleAttr.VehicleBrand), "Brand " + k);
    EXPECT_EQ(v.VehicleAttr.ImageDirection, 1u);
    EXPECT_EQ(std::string(v.PlateImage.Name), "plate" + k + ".jpg");
    EXPECT_EQ(std::string(v.PlateImage.URL), "http://127.0.0.1/plate" + k + ".jpg");
    EXPECT_TRUE(samePicture(v.PlateImage, "plate" + k + ".jpg"));
    EXPECT_TRUE(samePicture(v.VehicleImage, "vehicle" + k + ".jpg"));
    EXPECT_EQ(std::string(v.PanoImage.Name), "pano" + k + ".jpg");
    EXPECT_EQ(v.PanoImage.Size, 123456u);
    EXPECT_EQ(std::string(v.PanoImage.URL), "http://127.0.0.1/pano" + k + ".jpg");
    EXPECT_EQ(v.PanoImage.Data, nullptr);
    EXPECT_EQ(v.MonitorAlarmInfo.MonitorReason, 1u);
    EXPECT_EQ(v.MonitorAlarmInfo.MonitorAlarmType, 2u);
    EXPECT_EQ(v.MonitorAlarmInfo.MemberID, 900 + n);
  }
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->VehicleEventInfo.VehicleInfoList, nullptr);
  EXPECT_EQ(r->VehicleEventInfo.VehicleInfoNum, 0u);
}

void expectPerson(const tagTALVEXPersonInfo &p) {
  EXPECT_EQ(p.PersonID, 3001u);
  EXPECT_EQ(p.LastChange, 1700000400u);
  EXPECT_STREQ(p.PersonName, "Person One");
  EXPECT_STREQ(p.PersonCode, "PC-0001");
  EXPECT_EQ(p.Gender, 2u);
  EXPECT_STREQ(p.Birthday, "1985-05-06");
  EXPECT_STREQ(p.Remarks, "remark");
  EXPECT_EQ(p.ReqSeq, 8u);
  EXPECT_EQ(p.IsMonitored, 1);
  ASSERT_EQ(p.BelongLibNum, 3u);  // 5 announced, 3 sent
  ASSERT_NE(p.BelongLibIDList, nullptr);
  EXPECT_EQ(p.BelongLibIDList[0], 11u);
  EXPECT_EQ(p.BelongLibIDList[2], 13u);
  ASSERT_EQ(p.CustomNum, 2u);
  EXPECT_EQ(std::string(p.CustomValueList[0].Value), std::string(254, 'x'));
  EXPECT_STREQ(p.CustomValueList[1].Value, "short");
  EXPECT_EQ(p.CustomValueList[1].ID, 2u);
  EXPECT_STREQ(p.Region.Nation, "N");
  EXPECT_STREQ(p.Region.City, "C");
  ASSERT_EQ(p.TimeTemplateNum, 3u);
  EXPECT_EQ(p.TimeTemplateList[2].BeginTime, 200u);
  EXPECT_EQ(p.TimeTemplateList[2].EndTime, 250u);
  EXPECT_EQ(p.TimeTemplateList[2].Index, 2u);
  ASSERT_EQ(p.IdentificationNum, 8u);
  EXPECT_STREQ(p.IdentificationList[7].Number, "NUM-07");
  EXPECT_EQ(p.IdentificationList[7].Type, 7u);
  ASSERT_EQ(p.ImageNum, 8u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(p.ImageList[i].FaceID, i);
    EXPECT_EQ(p.ImageList[i].ModelStatus, 1u);
    EXPECT_EQ(p.ImageList[i].Image.LastChange, i);
    EXPECT_TRUE(samePicture(p.ImageList[i].Image, "person_img.jpg"));
  }
  EXPECT_STREQ(p.Telephone, "+00 123");
  EXPECT_STREQ(p.Address, "1 Example Road");
  EXPECT_EQ(p.CardNum, 1u);
  EXPECT_EQ(p.FingerprintNum, 2u);
  EXPECT_EQ(p.Type, 1u);
  EXPECT_STREQ(p.Staff.Number, "ST-1");
  EXPECT_EQ(p.Staff.DeptID, 4u);
  EXPECT_STREQ(p.Staff.DeptName, "Dept");
  EXPECT_EQ(p.Visitor.VisitorCount, 2u);
  EXPECT_STREQ(p.Visitor.Company, "Co");
  EXPECT_EQ(p.Visitor.IntervieweeID, 9u);
  EXPECT_STREQ(p.Desc, "description");
}

TEST_F(ZezeNotifyGolden, PersonEvent) {
  auto r = cleared<tagTALVEXPersonEventInfo>();
  ASSERT_EQ(parsePersonAlarmData(readFile("person.txt").c_str(), r.get()), 0);
  EXPECT_STREQ(r->Reference, "person-ref");
  EXPECT_EQ(r->ID, 61u);
  EXPECT_EQ(r->Timestamp, 1700000500u);
  EXPECT_EQ(r->NotificationType, 2u);
  ASSERT_EQ(r->FaceInfoNum, 2u);
  ASSERT_EQ(r->FinishFaceNum, 40u);
  for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(r->FinishFaceList[i], 7000 + i);
  for (uint32_t n = 0; n < 2; ++n) {
    const tagTALVEXPersonFaceInfo &f = r->FaceInfoList[n];
    EXPECT_EQ(f.RecordID, 800 + n);
    EXPECT_EQ(f.Type, 1u);
    EXPECT_EQ(f.PassingTime, 1700000500 + n);
    EXPECT_EQ(f.ChannelID, n);
    EXPECT_EQ(std::string(f.ChannelName), "Hall " + std::to_string(n));
    EXPECT_EQ(f.CompareInfo.Similarity, 80 + n);
    expectPerson(f.CompareInfo.PersonInfo);
    const tagTALVEXPersonSnapshotImage &s = f.CompareInfo.SnapshotImage;
    EXPECT_TRUE(samePicture(s.BigImage, "person_big.jpg"));
    EXPECT_EQ(s.BigImage.Type, 1u);
    EXPECT_STREQ(s.BigImage.URL, "http://127.0.0.1/pbig");
    EXPECT_TRUE(samePicture(s.SmallImage, "person_small.jpg"));
    EXPECT_EQ(s.Area.left, -1);
    EXPECT_EQ(s.Area.bottom, 40);
    EXPECT_EQ(f.CompareInfo.FaceAttr.GlassesStyle, 2u);
    EXPECT_FLOAT_EQ(f.CompareInfo.FaceAttr.Temperature, 36.5f);
    EXPECT_EQ(f.CompareInfo.PersonAttr.SleevesLength, 3u);
    EXPECT_EQ(f.CompareInfo.PersonAttr.BagFlag, 10u);
  }
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->FaceInfoList[0].CompareInfo.PersonInfo.BelongLibIDList, nullptr);
  EXPECT_EQ(r->FaceInfoList[1].CompareInfo.PersonInfo.ImageList[0].Image.Data, nullptr);
}

TEST_F(ZezeNotifyGolden, PersonVerification) {
  auto r = cleared<tagTALVEXPersonVerification>();
  ASSERT_EQ(parseFGAlarmData(readFile("verification.txt").c_str(), r.get()), 0);
  EXPECT_STREQ(r->Reference, "verify-ref");
  EXPECT_EQ(r->Seq, 14u);
  EXPECT_EQ(r->ChannelID, 2u);
  EXPECT_STREQ(r->ChannelName, "Gate 2");
  EXPECT_EQ(r->Timestamp, 1700000600u);
  EXPECT_EQ(r->NotificationType, 3u);

  ASSERT_EQ(r->FaceInfoNum, 1u);  // 4 announced, 1 sent
  const tagTALVEXCtrlFaceInfo &f = r->FaceInfoList[0];
  EXPECT_EQ(f.ID, 1u);
  EXPECT_EQ(f.Timestamp, 1700000601u);
  EXPECT_EQ(f.CapSrc, 1u);
  ASSERT_EQ(f.FeatureNum, 2u);
  for (int i = 0; i < 2; ++i) {
    const std::string bytes = readFile("feature" + std::to_string(i) + ".bin");
    EXPECT_EQ(std::string(f.FeatureList[i].FeatureVersion), "fv" + std::to_string(i));
    EXPECT_EQ(std::memcmp(f.FeatureList[i].Feature, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(f.FeatureList[i].Feature[bytes.size()], 0);
  }
  EXPECT_TRUE(samePicture(f.PanoImage, "ctrl_pano.jpg"));
  EXPECT_STREQ(f.PanoImage.URL, "http://127.0.0.1/pano");
  EXPECT_TRUE(samePicture(f.FaceImage, "ctrl_face.jpg"));
  EXPECT_EQ(f.FaceArea.LeftTopX, 1);
  EXPECT_EQ(f.FaceArea.RightBottomY, 4);
  EXPECT_FLOAT_EQ(f.Temperature, 36.75f);
  EXPECT_EQ(f.MaskFlag, 1u);

  ASSERT_EQ(r->CardInfoNum, 2u);
  const tagTALVEXCtrlCardInfo &c = r->CardInfoList[0];
  EXPECT_EQ(c.ID, 21u);
  EXPECT_STREQ(c.CardID, "CARD-21");
  EXPECT_STREQ(c.Name, "Card Holder");
  EXPECT_STREQ(c.ResidentialAddress, "Somewhere 1");
  EXPECT_STREQ(c.IdentityNo, "IDN-21");
  EXPECT_STREQ(c.IssuingAuthority, "Authority");
  EXPECT_STREQ(c.ValidDateEnd, "20300101");
  EXPECT_TRUE(samePicture(c.IDImage, "id_card.jpg"));
  // The second card starts cleared: nothing of the first shows in it.
  const tagTALVEXCtrlCardInfo &c2 = r->CardInfoList[1];
  EXPECT_EQ(c2.ID, 22u);
  EXPECT_STREQ(c2.CardID, "CARD-22");
  EXPECT_STREQ(c2.Name, "");
  EXPECT_EQ(c2.Timestamp, 0u);
  EXPECT_EQ(c2.IDImage.Data, nullptr);

  ASSERT_EQ(r->GateInfoNum, 1u);
  EXPECT_EQ(r->GateInfoList[0].InPersonCnt, 4u);
  EXPECT_EQ(r->GateInfoList[0].OutPersonCnt, 5u);
  ASSERT_EQ(r->LibMatInfoNum, 1u);
  const tagTALVEXLibMatchInfo &l = r->LibMatInfoList[0];
  EXPECT_EQ(l.LibID, 42u);
  EXPECT_EQ(l.MatchFaceID, 44u);
  EXPECT_STREQ(l.MatchPersonInfo.PersonName, "Matched");
  EXPECT_EQ(l.MatchPersonInfo.Gender, 2u);
  EXPECT_STREQ(l.MatchPersonInfo.PersonCode, "PC-M");
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->FaceInfoList, nullptr);
  EXPECT_EQ(r->CardInfoNum, 0u);
}

TEST_F(ZezeNotifyGolden, Parking) {
  auto r = cleared<tagstTALVEXParkEventInfo>();
  ASSERT_EQ(parseParkEventInfo(readFile("parking.txt").c_str(), r.get()), 0);
  EXPECT_EQ(r->ID, 91u);
  EXPECT_EQ(r->ParkingLotID, 92u);
  EXPECT_STREQ(r->PlateNo, "PK-0092");
  EXPECT_EQ(r->VehicleAttr.VehicleType, 2u);
  EXPECT_EQ(r->VehicleAttr.VehicleColor, 5u);
  EXPECT_EQ(r->InWhiteList, 1u);
  EXPECT_EQ(r->InBlackList, 0u);
  EXPECT_STREQ(r->EntranceName, "North");
  EXPECT_STREQ(r->LaneName, "Lane A");
  EXPECT_EQ(r->CrossDirection, 1u);
  ASSERT_NE(r->EnterInfo, nullptr);
  EXPECT_EQ(r->EnterInfo->EnterTime, 1700000700u);
  EXPECT_STREQ(r->EnterInfo->PlateImage.URL, "http://127.0.0.1/ip");
  EXPECT_STREQ(r->EnterInfo->PlateImage.Name, "in_plate.jpg");
  EXPECT_TRUE(samePicture(r->EnterInfo->PlateImage, "park_in_plate.jpg"));
  EXPECT_TRUE(samePicture(r->EnterInfo->VehicleImage, "park_in_vehicle.jpg"));
  ASSERT_NE(r->ExitInfo, nullptr);
  EXPECT_EQ(r->ExitInfo->ExitTime, 1700000800u);
  EXPECT_EQ(r->ExitInfo->TotalAmount, 350u);
  EXPECT_EQ(r->ExitInfo->IsAlreadyPaid, 1u);
  EXPECT_EQ(r->ExitInfo->ChargeRecordID, 93u);
  EXPECT_STREQ(r->ExitInfo->OperatorName, "Operator");
  EXPECT_TRUE(samePicture(r->ExitInfo->PlateImage, "park_out_plate.jpg"));
  EXPECT_TRUE(samePicture(r->ExitInfo->VehicleImage, "park_out_vehicle.jpg"));
  releaseZezeRecord(r.get());
  EXPECT_EQ(r->EnterInfo, nullptr);
  EXPECT_EQ(r->ExitInfo, nullptr);
}

}  // namespace
