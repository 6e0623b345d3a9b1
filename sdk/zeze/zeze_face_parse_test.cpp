#include "sdk/zeze/zeze_face_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

struct Face {
  int32_t rc = 0;
  std::unique_ptr<tagstTALVEXFaceRecordSnapshotInfo> r =
      std::make_unique<tagstTALVEXFaceRecordSnapshotInfo>();
  std::string log;
  ~Face() { releaseZezeRecord(r.get()); }
};

std::unique_ptr<Face> parseFace(const std::string &text) {
  auto f = std::make_unique<Face>();
  ::testing::internal::CaptureStdout();
  f->rc = parseFaceSnapshotZEZEMsg(text.c_str(), f->r.get());
  f->log = ::testing::internal::GetCapturedStdout();
  return f;
}

std::string numbers(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i + 1);
  return s + "]";
}

TEST(ZezeFaceParse, EventTypesAndMissingParts) {
  const std::string full =
      R"("CompareInfo": {"Similarity": 5, "MemberInfo": {"Name": "m", "Image": {"Size": 4, "Data": "QUJD"}},
         "SnapshotImage": {"Area": {"left": 1}, "SmallImage": {"Size": 4, "Data": "QUJD"}}})";
  struct Case {
    std::string text;
    int32_t rc;
    uint32_t similarity;
    bool small;
  } cases[] = {
      {R"({"RecordID": 1, "EventType": 3, )" + full + "}", 0, 0, false},
      {R"({"RecordID": 1, "EventType": 2, )" + full + "}", 0, 5, true},
      {R"({"RecordID": 1, "EventType": 1, )" + full + "}", 0, 0, true},
      {R"({"EventType": 1, "CompareInfo": {}})", 210, 0, false},
      {R"({"EventType": 4})", 0, 0, false},
      {R"({"EventType": 4, "CompareInfo": {"SnapshotImage": {}}})", 204, 0, false},
      {R"({"EventType": 2, "CompareInfo": {"MemberInfo": {"Semi": {"Size": 4, "Data": "QUJD"}}}})",
       210, 0, false},
      {"not json", 202, 0, false},
  };
  for (const Case &c : cases) {
    auto f = parseFace(c.text);
    EXPECT_EQ(f->rc, c.rc) << c.text;
    EXPECT_EQ(f->r->Similarity, c.similarity) << c.text;
    EXPECT_EQ(f->r->SnapshotImage.SmallImage.Data != nullptr, c.small) << c.text;
    EXPECT_EQ(f->log.find("\"Name\""), std::string::npos);  // never the text itself
  }
  // Event type 2 with "Semi" but no "Image": 210 after the second picture was decoded.
  auto f = parseFace(cases[6].text);
  EXPECT_EQ(f->r->MemberInfo.Semi.Size, 3u);
  EXPECT_STREQ(reinterpret_cast<char *>(f->r->MemberInfo.Semi.Data), "ABC");
  tagstTALVEXFaceRecordSnapshotInfo r{};
  EXPECT_EQ(parseFaceSnapshotZEZEMsg(nullptr, &r), 102);
  EXPECT_EQ(parseFaceSnapshotZEZEMsg("{}", nullptr), 102);
}

TEST(ZezeFaceParse, PictureLimitsThroughTheWorkingBuffers) {
  constexpr uint32_t kCap = 64;
  std::vector<char> text(kCap);
  std::vector<unsigned char> data(kCap);
  const std::string longText(kCap, 'A');  // fits "Size" but not the text buffer
  struct Case {
    std::string small;
    int32_t rc;
    uint32_t size;
    const char *bytes;
  } cases[] = {
      {R"({"Size": 4, "Data": "QUJD"})", 0, 3, "ABC"},
      {R"({"Size": 0, "Data": "QUJD"})", 0, 0, nullptr},
      {R"({"Size": 64, "Data": "QUJD"})", 0, 0, nullptr},
      {R"({"Size": 8, "Data": ")" + longText + "\"}", 0, 0, nullptr},
      {R"({"Size": 8, "Data": "Q"})", 0, 0, nullptr},
      {R"({"Size": 8})", 0, 0, nullptr},
  };
  for (const Case &c : cases) {
    const std::string json = R"({"Area": {"left": 1, "top": 2, "right": 3, "bottom": 4},
        "BigImage": {"Size": 4, "Data": "QUJD"}, "SmallImage": )" +
                             c.small + "}";
    cJSON *obj = cJSON_Parse(json.c_str());
    ASSERT_NE(obj, nullptr);
    auto img = std::make_unique<tagstTALVEXSnapshotImageInfo>();
    EXPECT_EQ(parseSnapshotImageInfo(obj, text.data(), data.data(), kCap, img.get()), c.rc)
        << c.small;
    EXPECT_EQ(img->SmallImage.Size, c.size) << c.small;
    if (c.bytes == nullptr) {
      EXPECT_EQ(img->SmallImage.Data, nullptr) << c.small;
    } else {
      ASSERT_NE(img->SmallImage.Data, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char *>(img->SmallImage.Data), img->SmallImage.Size),
                c.bytes);
    }
    EXPECT_EQ(img->Area.bottom, 4u);
    EXPECT_EQ(img->BigImage.Size, 3u);
    releaseZezeRecord(img.get());
    EXPECT_EQ(parseSnapshotImageInfo(obj, nullptr, data.data(), kCap, img.get()), -1);
    EXPECT_EQ(parseSnapshotImageInfo(obj, text.data(), data.data(), 0, img.get()), -1);
    cJSON_Delete(obj);
  }
}

TEST(ZezeFaceParse, MemberListsKeepWhatIsFilled) {
  struct Case {
    std::string members;
    uint32_t custom, databases;
  } cases[] = {
      {R"("CustomNum": 7, "CustomValueList": [{},{},{},{},{},{},{}], "DatabaseNum": 60,
          "DatabaseIDList": )" +
           numbers(60),
       5, 48},
      {R"("CustomNum": 3, "DatabaseNum": 60, "DatabaseIDList": )" + numbers(3), 0, 3},
      {R"("CustomNum": 0, "CustomValueList": [{}], "DatabaseNum": 0, "DatabaseIDList": [1])", 0, 0},
      {R"("CustomNum": 2, "CustomValueList": {"ID": 1}, "DatabaseNum": 4, "DatabaseIDList": "1,2")",
       0, 0},
  };
  for (const Case &c : cases) {
    cJSON *obj = cJSON_Parse(("{" + c.members + "}").c_str());
    ASSERT_NE(obj, nullptr) << c.members;
    auto m = std::make_unique<tagstTALVEXFaceMemberInfo>();
    EXPECT_EQ(parseFaceMemberBasicInfo(obj, m.get()), 0);
    EXPECT_EQ(m->CustomNum, c.custom) << c.members;
    EXPECT_EQ(m->DatabaseNum, c.databases) << c.members;
    if (c.databases > 0) {
      EXPECT_EQ(m->DatabaseIDList[c.databases - 1], c.databases);
    }
    cJSON_Delete(obj);
  }
  const std::string longValue =
      R"({"CustomNum": 1, "CustomValueList": [{"Value": ")" + std::string(300, 'v') + "\"}]}";
  cJSON *obj = cJSON_Parse(longValue.c_str());
  auto m = std::make_unique<tagstTALVEXFaceMemberInfo>();
  EXPECT_EQ(parseFaceMemberBasicInfo(obj, m.get()), 0);
  EXPECT_EQ(std::string(m->CustomValueList[0].Value), std::string(254, 'v'));
  EXPECT_EQ(parseFaceMemberBasicInfo(nullptr, m.get()), 204);
  std::vector<char> text(16);
  std::vector<unsigned char> data(16);
  EXPECT_EQ(parseFaceMemberImageInfo(obj, text.data(), data.data(), 0, m.get()), 130);
  EXPECT_EQ(parseFaceMemberImageInfo(obj, text.data(), data.data(), 16, m.get()), 210);
  cJSON_Delete(obj);
}

TEST(ZezeFaceParse, FaceDetectionSkills) {
  struct Case {
    std::string json;
    uint32_t last;  // the 16th skill
    uint32_t first;
  } cases[] = {
      {R"({"AttributeAnalysisIsSupport": 1, "AttributeAnalysisSkills": )" + numbers(20) + "}", 16,
       1},
      {R"({"AttributeAnalysisIsSupport": 0, "AttributeAnalysisSkills": )" + numbers(20) + "}", 0,
       0},
      {R"({"AttributeAnalysisIsSupport": 1, "AttributeAnalysisSkills": [3]})", 0, 3},
  };
  for (const Case &c : cases) {
    cJSON *obj = cJSON_Parse(c.json.c_str());
    tagTALVEXFaceDetectionCap cap{};
    EXPECT_EQ(praseFaceDetection(obj, &cap), 0);
    EXPECT_EQ(cap.AttributeAnalysisSkills[0], c.first) << c.json;
    EXPECT_EQ(cap.AttributeAnalysisSkills[15], c.last) << c.json;
    cJSON_Delete(obj);
  }
  cJSON *obj = cJSON_Parse(R"({"IsSupport": 1, "FeaturelIsSupport": 7, "FaceRecognitionType": "4",
      "QualityAnalysisType": 2, "PersonSnapshotSupport": 0, "RecognitionIsSupport": 1})");
  tagTALVEXFaceDetectionCap cap{};
  EXPECT_EQ(praseFaceDetection(obj, &cap), 0);
  EXPECT_EQ(cap.IsSupport, 1);
  EXPECT_EQ(cap.FeaturelIsSupport, 1);
  EXPECT_EQ(cap.FaceRecognitionType, 4);
  EXPECT_EQ(cap.QualityAnalysisType, 2);
  EXPECT_EQ(cap.RecognitionIsSupport, 1);
  EXPECT_EQ(praseFaceDetection(nullptr, &cap), 102);
  EXPECT_EQ(praseFaceDetection(obj, nullptr), 102);
  cJSON_Delete(obj);
}

std::string passes(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i)
    s += (i ? ",{\"RecordID\":" : "{\"RecordID\":") + std::to_string(i) + "}";
  return s + "]";
}

TEST(ZezeFaceParse, VehicleListsAreBounded) {
  struct Case {
    std::string eventInfo;
    uint32_t num;
  } cases[] = {
      {R"("VehicleInfoNum": 3, "VehicleInfoList": )" + passes(2), 2},
      {R"("VehicleInfoNum": 1, "VehicleInfoList": )" + passes(2), 1},
      {R"("VehicleInfoList": )" + passes(2), 2},
      {R"("VehicleInfoNum": 500, "VehicleInfoList": )" + passes(100), 64},
      {R"("VehicleInfoNum": 2, "VehicleInfoList": [])", 0},
      {R"("VehicleInfoNum": 2, "VehicleInfoList": {"a": 1})", 0},
      {R"("VehicleInfoNum": 2)", 0},
  };
  for (const Case &c : cases) {
    auto e = std::make_unique<tagstTALVEXVehRecognitionEvent>();
    const std::string text = R"({"SrcID": 4, "VehicleEventInfo": {)" + c.eventInfo + "}}";
    ASSERT_EQ(parseVehicleSnapshotZEZEMsg(text.c_str(), e.get()), 0) << c.eventInfo;
    EXPECT_EQ(e->VehicleEventInfo.VehicleInfoNum, c.num) << c.eventInfo;
    EXPECT_EQ(e->VehicleEventInfo.VehicleInfoList != nullptr, c.num > 0) << c.eventInfo;
    if (c.num > 0) {
      EXPECT_EQ(e->VehicleEventInfo.VehicleInfoList[c.num - 1].RecordID, c.num - 1);
    }
    releaseZezeRecord(e.get());
  }
  tagstTALVEXVehRecognitionEvent e{};
  EXPECT_EQ(parseVehicleSnapshotZEZEMsg(nullptr, &e), 102);
  EXPECT_EQ(parseVehicleSnapshotZEZEMsg("[", &e), 202);
}

TEST(ZezeFaceParse, VehiclePicturesAreCapped) {
  // 8 MiB of picture is the most a vehicle pass may carry.
  const std::string tooLong(11184816, 'A');
  struct Case {
    std::string picture;
    uint32_t size;
    const char *bytes;
  } cases[] = {
      {R"({"Name": "p", "URL": "u", "Size": 4, "Data": "QUJD"})", 3, "ABC"},
      {R"({"Size": 4000000000, "Data": "QUJDRA=="})", 4, "ABCD"},
      {R"({"Size": 4, "Data": "QUJDRA=="})", 3, "ABC"},
      {R"({"Size": 0, "Data": "QUJD"})", 0, nullptr},
      {R"({"Size": 11184816, "Data": ")" + tooLong + "\"}", 11184816, nullptr},
  };
  for (const Case &c : cases) {
    const std::string json = R"({"PlateImage": )" + c.picture + R"(, "VehicleImage": )" +
                             c.picture + R"(, "PanoImage": )" + c.picture + "}";
    cJSON *obj = cJSON_Parse(json.c_str());
    ASSERT_NE(obj, nullptr);
    auto v = std::make_unique<tagstTALVEXVehicleRcordInfo>();
    EXPECT_EQ(praseVehPassRecordInfo(obj, v.get()), 0);
    for (const tagTALVEXFileInfo *f : {&v->PlateImage, &v->VehicleImage}) {
      EXPECT_EQ(f->Size, c.size) << c.picture.substr(0, 60);
      if (c.bytes == nullptr) {
        EXPECT_EQ(f->Data, nullptr);
      } else {
        ASSERT_NE(f->Data, nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(f->Data), c.bytes);
      }
    }
    EXPECT_EQ(v->PanoImage.Data, nullptr);  // never decoded
    releaseZezeRecord(v.get());
    cJSON_Delete(obj);
  }
}

}  // namespace
