// The access-control road of the app through the flat interface against the
// simulated device: the pass records of an event found and walked out, the
// verification picture fetched in two calls (a real JPEG), and the doors and
// alarm points listed as channels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sdk/api/talvex_pass_record.h"
#include "sdk/api/talvex_query_internal.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/http/http_test_support.h"
#include "sdk/records/talvex_pacs_records.h"

using namespace ns_RirIRE;

namespace {

class PacsFlow : public talvex_test::SimSuite {
 protected:
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    SimSuite::TearDown();
  }
  // A JPEG of ffmpeg's test picture, cut to `bytes` when not 0.
  std::string jpeg(size_t bytes = 0) {
    if (dir_.empty()) dir_ = http_test::makeTempDir();
    const std::string file = dir_ + "/verify.jpg";
    std::string cmd =
        "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x240 "
        "-frames:v 1 '" +
        file + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    if (bytes == 0) return file;
    const std::string cut = dir_ + "/cut.jpg";
    cmd = "head -c " + std::to_string(bytes) + " '" + file + "' > '" + cut + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return cut;
  }
  std::string dir_;
};

TEST_F(PacsFlow, PassRecordsOfAnEventComeOutWithTheirFourArrays) {
  // The app's query: two time conditions around the event, one record.
  tagTALVEXPagedQueryCondition conds[2] = {{4, 3, "1700000100"}, {4, 4, "1700000100"}};
  tagTALVEXPagedQuery query{2, conds, 1, 0};
  tagTALVEXQueryResultInfo result{};
  void *h = TALVEX_FindPassRecordList(handle(), &query, &result);
  ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
  EXPECT_EQ(result.udwTotal, 1u);
  EXPECT_EQ(result.udwNum, 1u);

  std::vector<tagTALVEXCtrlFaceInfo> faces(4);
  std::vector<tagTALVEXFeatureInfo> features(4);
  for (auto &f : faces) {
    f.FeatureNum = 4;
    f.FeatureList = features.data();
  }
  std::vector<tagTALVEXCtrlCardInfo> cards(4);
  std::vector<tagTALVEXCtrlGateInfo> gates(4);
  std::vector<tagTALVEXLibMatchInfo> libs(4);
  tagTALVEXPersonVerification rec{};
  rec.FaceInfoNum = rec.CardInfoNum = rec.GateInfoNum = rec.LibMatInfoNum = 4;
  rec.FaceInfoList = faces.data();
  rec.CardInfoList = cards.data();
  rec.GateInfoList = gates.data();
  rec.LibMatInfoList = libs.data();
  ASSERT_TRUE(TALVEX_FindNextPassRecordInfo(h, &rec)) << TALVEX_GetLastError();
  EXPECT_STREQ(rec.Reference, "ref-1");
  ASSERT_EQ(rec.FaceInfoNum, 1u);
  EXPECT_STREQ(faces[0].FaceImage.URL, "/pic/a_b 1.jpg");
  EXPECT_EQ(faces[0].FeatureNum, 1u);
  ASSERT_EQ(rec.CardInfoNum, 1u);
  EXPECT_STREQ(cards[0].CardID, "CARD-21");
  ASSERT_EQ(rec.GateInfoNum, 1u);
  EXPECT_EQ(gates[0].InPersonCnt, 4u);
  ASSERT_EQ(rec.LibMatInfoNum, 1u);
  EXPECT_EQ(libs[0].LibID, 42u);
  EXPECT_FALSE(TALVEX_FindNextPassRecordInfo(h, &rec));
  EXPECT_TRUE(TALVEX_FindClosePassRecordList(h));
}

TEST_F(PacsFlow, VerificationPictureInTwoCalls) {
  const std::string file = jpeg();
  const std::string bytes = http_test::readFile(file);
  ASSERT_GT(bytes.size(), 1000u);
  sim_.config(R"({"family_state": {"pacs": {"picture_files": {"/pic/a_b 1.jpg": ")" + file +
              R"("}}}})");
  tagTALVEXFileInfo info{};
  EXPECT_FALSE(TALVEX_GetPerosonVerifyPic(handle(), "/pic/a_b 1.jpg", &info));
  EXPECT_EQ(TALVEX_GetLastError(), 130);
  EXPECT_EQ(info.Size, (bytes.size() + 2) / 3 * 4);
  std::vector<unsigned char> buf(info.Size);
  info.Data = buf.data();
  ASSERT_TRUE(TALVEX_GetPerosonVerifyPic(handle(), "/pic/a_b 1.jpg", &info))
      << TALVEX_GetLastError();
  ASSERT_EQ(info.Size, bytes.size());
  const std::string got = dir_ + "/got.jpg";
  http_test::writeFile(got, std::string(buf.begin(), buf.begin() + info.Size));
  EXPECT_EQ(std::system(("cmp -s '" + file + "' '" + got + "'").c_str()), 0);
}

TEST_F(PacsFlow, DoorsAndAlarmPointsAreChannels) {
  struct Case {
    uint32_t dev, kind;
    std::vector<std::string> codes;
  } cases[] = {{0, 6, {"P-6", "P-8"}}, {5, 6, {"P-8"}}, {0, 7, {"D-5", "D-7"}}, {2, 7, {"D-5"}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " of " + std::to_string(c.dev));
    void *h = TALVEX_FindDevChnList(handle(), c.dev, c.kind);
    ASSERT_NE(h, nullptr) << TALVEX_GetLastError();
    for (const std::string &code : c.codes) {
      tagstTALVEXDevChnDaInfo rec{};
      ASSERT_TRUE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
      EXPECT_EQ(rec.szPointCode, code);
      EXPECT_EQ(rec.dwChnType, static_cast<int32_t>(c.kind));
    }
    tagstTALVEXDevChnDaInfo rec{};
    EXPECT_FALSE(TALVEX_FindNextDevChn(h, &rec, sizeof rec));
    EXPECT_TRUE(TALVEX_FindCloseDevChn(h));
  }
}

TEST_F(PacsFlow, SlotReadsAndWritesAPerson) {
  auto *device = static_cast<CNetZEZE *>(handle());
  auto person = std::make_unique<tagTALVEXACSPersonInfo>();
  person->udwID = 1;
  ASSERT_EQ(device->ctrlACSPersonInfo(0, person.get()), 0);
  EXPECT_STREQ(person->szName, "Ada");
  EXPECT_STREQ(person->stStaff.szDeptName, "Lab");
  ASSERT_EQ(person->udwCardNum, 1u);
  std::snprintf(person->szName, sizeof person->szName, "Ada Two");
  ASSERT_EQ(device->ctrlACSPersonInfo(1, person.get()), 0);
  auto back = std::make_unique<tagTALVEXACSPersonInfo>();
  back->udwID = 1;
  ASSERT_EQ(device->ctrlACSPersonInfo(0, back.get()), 0);
  EXPECT_STREQ(back->szName, "Ada Two");
  EXPECT_EQ(back->udwCardNum, 1u);
  EXPECT_EQ(device->ctrlACSPersonInfo(7, back.get()), 102);
}

TEST_F(PacsFlow, PersonPictureAtTheCapRoundTrips) {
  // A large JPEG cut to the cap, and to one byte more.
  if (dir_.empty()) dir_ = http_test::makeTempDir();
  const std::string big = dir_ + "/big.jpg";
  // Noise keeps the JPEG large: 1280x720 at the best quality passes 600 kB.
  const std::string make =
      "/usr/bin/ffmpeg -loglevel error -y -f lavfi -i "
      "\"nullsrc=s=1280x720,geq=lum='random(1)*255':cb=128:cr=128\" "
      "-frames:v 1 -q:v 1 '" +
      big + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  ASSERT_GT(http_test::readFile(big).size(), 524289u);
  auto *device = static_cast<CNetZEZE *>(handle());
  for (size_t cut : {size_t{524288}, size_t{524289}}) {
    SCOPED_TRACE(cut);
    const std::string file = dir_ + "/cut" + std::to_string(cut) + ".jpg";
    ASSERT_EQ(
        std::system(("head -c " + std::to_string(cut) + " '" + big + "' > '" + file + "'").c_str()),
        0);
    std::string bytes = http_test::readFile(file);
    ASSERT_EQ(bytes.size(), cut);
    auto person = std::make_unique<tagTALVEXACSPersonInfo>();
    std::snprintf(person->szName, sizeof person->szName, "Pic");
    person->udwCardNum = 2;
    person->astCardList[0].udwCardID = 1;
    person->astCardList[1].udwCardID = 2;
    person->stFaceImage.udwNum = 1;
    person->stFaceImage.stImageList[0].Size = static_cast<uint32_t>(bytes.size());
    person->stFaceImage.stImageList[0].Data = reinterpret_cast<unsigned char *>(bytes.data());
    tagTALVEXACSPersonList batch{1, person.get()};
    tagTALVEXACSAddResultInfo result{};
    tagTALVEXACSAddResultList results{1, &result};
    const size_t before = sim_.requestCount();
    if (cut > 524288) {
      EXPECT_EQ(device->addACSPersonList(&batch, &results), 102);
      EXPECT_EQ(sim_.requestCount(), before);
      continue;
    }
    ASSERT_EQ(device->addACSPersonList(&batch, &results), 0);
    ASSERT_EQ(result.udwResultCode, 0u);
    auto back = std::make_unique<tagTALVEXACSPersonInfo>();
    back->udwID = result.udwID;
    std::vector<unsigned char> room(cut);
    back->stFaceImage.stImageList[0].Size = static_cast<uint32_t>(room.size());
    back->stFaceImage.stImageList[0].Data = room.data();
    ASSERT_EQ(device->ctrlACSPersonInfo(0, back.get()), 0);
    EXPECT_EQ(back->udwCardNum, 2u);
    ASSERT_EQ(back->stFaceImage.stImageList[0].Size, cut);
    const std::string got = dir_ + "/back.jpg";
    http_test::writeFile(got, std::string(room.begin(), room.end()));
    EXPECT_EQ(std::system(("cmp -s '" + file + "' '" + got + "'").c_str()), 0);
  }
}

}  // namespace
