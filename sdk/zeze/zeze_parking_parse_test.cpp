#include "sdk/zeze/zeze_parking_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

TEST(ZezeParkingParse, PartsPresentOrNull) {
  struct Case {
    const char *text;
    int32_t rc;
    bool enter, exit;
    const char *logged;
  } cases[] = {
      {R"({"ID": 1, "EnterInfo": {"EnterTime": 5}})", 0, true, false,
       "parse Exit Info Failed , Buf : car-park notification of 40 bytes"},
      {R"({"ID": 1, "ExitInfo": {"ExitTime": 6}})", 0, false, true, "parse Enter Info Failed"},
      {R"({"ID": 1})", 0, false, false, "parse Exit Info Failed"},
      {"HTTP/1.1\r\n\r\n{\"EnterInfo\": 3, \"ExitInfo\": []}", 0, true, true, ""},
      {"not json", 202, false, false, "parseParkEventInfo, Failed to decode response message"},
  };
  for (const Case &c : cases) {
    auto e = std::make_unique<tagstTALVEXParkEventInfo>();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(parseParkEventInfo(c.text, e.get()), c.rc) << c.text;
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e->EnterInfo != nullptr, c.enter) << c.text;
    EXPECT_EQ(e->ExitInfo != nullptr, c.exit) << c.text;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    releaseZezeRecord(e.get());
  }
  tagstTALVEXParkEventInfo e{};
  EXPECT_EQ(parseParkEventInfo(nullptr, &e), 102);
  EXPECT_EQ(parseParkEventInfo("{}", nullptr), 102);
}

TEST(ZezeParkingParse, PictureSizes) {
  struct Case {
    const char *picture;
    uint32_t size;
    const char *bytes;  // null: no data
    int32_t queryRc;    // parsePlateVehImage on the same object
  } cases[] = {
      {R"({"Name": "n", "URL": "u", "Size": 1399999, "Data": "QUJD"})", 3, "ABC", 0},
      {R"({"Name": "n", "URL": "u", "Size": 1400000, "Data": "QUJD"})", 1400000, nullptr, -1},
      {R"({"Size": 8, "Data": "YWJjZGVm"})", 6, "abcdef", 0},
      {R"({"Size": 4, "Data": "QUJDREVG"})", 3, "ABC", 0},
      {R"({"Size": 0, "Data": "QUJD"})", 0, nullptr, -1},
      {R"({"Size": 12})", 12, nullptr, 0},
  };
  for (const Case &c : cases) {
    const std::string json = std::string(R"({"EnterTime": 9, "PlateImage": )") + c.picture +
                             R"(, "VehicleImage": )" + c.picture + "}";
    cJSON *enter = cJSON_Parse(json.c_str());
    ASSERT_NE(enter, nullptr);
    auto in = std::make_unique<tagstTALVEXEntrInfo>();
    parseEntrJsonInfo(enter, in.get());
    auto out = std::make_unique<tagstTALVEXExitInfo>();
    EXPECT_EQ(parseExitJsonInfo(enter, out.get()), -1);  // no "OperatorName"
    for (const tagTALVEXFileInfo *f :
         {&in->PlateImage, &in->VehicleImage, &out->PlateImage, &out->VehicleImage}) {
      EXPECT_EQ(f->Size, c.size) << c.picture;
      if (c.bytes == nullptr) {
        EXPECT_EQ(f->Data, nullptr) << c.picture;
      } else {
        ASSERT_NE(f->Data, nullptr) << c.picture;
        EXPECT_EQ(std::string(reinterpret_cast<char *>(f->Data), f->Size), c.bytes);
        EXPECT_EQ(f->Data[f->Size], 0);
      }
    }
    EXPECT_EQ(in->EnterTime, 9u);
    cJSON *pic = cJSON_Parse(c.picture);
    tagTALVEXFileInfo q{};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(parsePlateVehImage(pic, &q), c.queryRc) << c.picture;
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("plate or vehicle data size error") != std::string::npos, c.queryRc != 0);
    EXPECT_EQ(q.Size, c.size);
    releaseZezeRecord(&q);
    releaseZezeRecord(in.get());
    releaseZezeRecord(out.get());
    cJSON_Delete(pic);
    cJSON_Delete(enter);
  }
  cJSON *exit = cJSON_Parse(R"({"ExitTime": 1, "TotalAmount": 2, "IsAlreadyPaid": 1,
      "ChargeRecordID": 4, "OperatorName": "op"})");
  tagstTALVEXExitInfo out{};
  EXPECT_EQ(parseExitJsonInfo(exit, &out), 0);
  EXPECT_EQ(out.TotalAmount, 2u);
  EXPECT_STREQ(out.OperatorName, "op");
  cJSON_Delete(exit);
}

}  // namespace
