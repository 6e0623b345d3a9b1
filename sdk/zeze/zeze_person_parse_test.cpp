#include "sdk/zeze/zeze_person_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sdk/zeze/zeze_record_release.h"

using namespace ns_RirIRE;

namespace {

std::string objects(int n, const std::string &member = "ID") {
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    s += (i ? ",{\"" : "{\"") + member + "\":" + std::to_string(i + 1) + "}";
  }
  return s + "]";
}

std::string numbers(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(i + 1);
  return s + "]";
}

TEST(ZezePersonParse, PersonListsKeepWhatIsFilled) {
  struct Case {
    std::string members;
    uint32_t libs, customs, templates, idents, images;
  } cases[] = {
      {R"("BelongLibNum": 5, "BelongLibIDList": [7, 8, 9])", 3, 0, 0, 0, 0},
      {R"("BelongLibNum": 0, "BelongLibIDList": [7, 8, 9])", 0, 0, 0, 0, 0},
      {R"("TimeTemplateNum": 2)", 0, 0, 0, 0, 0},
      {R"("TimeTemplateNum": 2000, "TimeTemplateList": )" + objects(1500, "Index"), 0, 0, 1024, 0,
       0},
      {R"("CustomNum": 300, "CustomValueList": )" + objects(300), 0, 256, 0, 0, 0},
      {R"("IdentificationNum": 10, "IdentificationList": )" + objects(10, "Type"), 0, 0, 0, 8, 0},
      {R"("IdentificationNum": 10)", 0, 0, 0, 0, 0},
      {R"("ImageNum": 12, "ImageList": )" + objects(12, "FaceID"), 0, 0, 0, 0, 8},
      {R"("ImageNum": 3, "ImageList": )" + objects(12, "FaceID"), 0, 0, 0, 0, 3},
      {R"("BelongLibNum": 2000, "BelongLibIDList": )" + numbers(1500), 1024, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    cJSON *obj = cJSON_Parse(("{" + c.members + "}").c_str());
    ASSERT_NE(obj, nullptr);
    auto p = std::make_unique<tagTALVEXPersonInfo>();
    EXPECT_EQ(parsePersonInfo(obj, p.get()), 0);
    const std::string what = c.members.substr(0, 40);
    EXPECT_EQ(p->BelongLibNum, c.libs) << what;
    EXPECT_EQ(p->BelongLibIDList != nullptr, c.libs > 0) << what;
    EXPECT_EQ(p->CustomNum, c.customs) << what;
    EXPECT_EQ(p->CustomValueList != nullptr, c.customs > 0) << what;
    EXPECT_EQ(p->TimeTemplateNum, c.templates) << what;
    EXPECT_EQ(p->TimeTemplateList != nullptr, c.templates > 0) << what;
    EXPECT_EQ(p->IdentificationNum, c.idents) << what;
    EXPECT_EQ(p->ImageNum, c.images) << what;
    if (c.libs > 0) {
      EXPECT_EQ(p->BelongLibIDList[c.libs - 1], c.libs == 3 ? 9u : c.libs);
    }
    if (c.templates > 0) {
      EXPECT_EQ(p->TimeTemplateList[c.templates - 1].Index, c.templates);
    }
    if (c.images > 0) {
      EXPECT_EQ(p->ImageList[c.images - 1].FaceID, c.images);
    }
    releaseZezeRecord(p.get());
    EXPECT_EQ(p->BelongLibIDList, nullptr);
    cJSON_Delete(obj);
  }
  tagTALVEXPersonInfo p{};
  EXPECT_EQ(parsePersonInfo(nullptr, &p), 102);
}

TEST(ZezePersonParse, PersonEventCaps) {
  struct Case {
    std::string info;
    uint32_t faces, finished;
  } cases[] = {
      {R"("FaceInfoNum": 3, "FaceInfoList": )" + objects(3, "RecordID"), 2, 0},
      {R"("FaceInfoNum": 2, "FaceInfoList": )" + objects(1, "RecordID"), 1, 0},
      {R"("FaceInfoNum": 2)", 0, 0},
      {R"("FinishFaceNum": 50, "FinishFaceList": )" + objects(50, "FaceID"), 0, 40},
      {R"("FinishFaceNum": 45, "FinishFaceList": )" + objects(10, "FaceID"), 0, 10},
  };
  for (const Case &c : cases) {
    auto e = std::make_unique<tagTALVEXPersonEventInfo>();
    const std::string text = R"({"Reference": "r", "PersonEventInfo": {)" + c.info + "}}";
    ASSERT_EQ(parsePersonAlarmData(text.c_str(), e.get()), 0) << c.info;
    EXPECT_EQ(e->FaceInfoNum, c.faces) << c.info;
    EXPECT_EQ(e->FinishFaceNum, c.finished) << c.info;
    if (c.finished > 0) {
      EXPECT_EQ(e->FinishFaceList[c.finished - 1], c.finished);
    }
    if (c.faces > 0) {
      EXPECT_EQ(e->FaceInfoList[c.faces - 1].RecordID, c.faces);
    }
    releaseZezeRecord(e.get());
  }
  auto e = std::make_unique<tagTALVEXPersonEventInfo>();
  EXPECT_EQ(parsePersonAlarmData(R"({"Reference": "only"})", e.get()), 0);
  EXPECT_STREQ(e->Reference, "only");
  EXPECT_EQ(e->ID, 0u);
  EXPECT_EQ(parsePersonAlarmData("nope", e.get()), -1);
  EXPECT_EQ(parsePersonAlarmData(nullptr, e.get()), 102);
  EXPECT_EQ(parsePersonAlarmData("{}", nullptr), 102);
  EXPECT_EQ(parsePersonEventInfo(nullptr, e.get()), 102);
}

struct Verify {
  int32_t rc = 0;
  std::unique_ptr<tagTALVEXPersonVerification> v = std::make_unique<tagTALVEXPersonVerification>();
  std::string log;
  ~Verify() { releaseZezeRecord(v.get()); }
};

std::unique_ptr<Verify> verify(const std::string &text) {
  auto r = std::make_unique<Verify>();
  ::testing::internal::CaptureStdout();
  r->rc = parseFGAlarmData(text.c_str(), r->v.get());
  r->log = ::testing::internal::GetCapturedStdout();
  return r;
}

TEST(ZezePersonParse, VerificationListsAreBounded) {
  struct Case {
    std::string members;
    uint32_t faces, cards, gates, matches;
    const char *logged;
  } cases[] = {
      {R"("FaceInfoNum": 4, "FaceInfoList": [{}])", 1, 0, 0, 0, ""},
      {R"("FaceInfoNum": 0, "FaceInfoList": [{}])", 0, 0, 0, 0,
       "pJsFaceInfoList, parse fail, Face Info Num:0"},
      {R"("CardInfoNum": 3, "CardInfoList": [])", 0, 0, 0, 0,
       "pJsCardInfoList, parse fail, Card Info Num:0"},
      {R"("GateInfoNum": 100, "GateInfoList": )" + objects(100) +
           R"(, "LibMatInfoNum": 2, "LibMatInfoList": )" + objects(5),
       0, 0, 64, 2, ""},
      {R"("FaceInfoNum": 3, "CardInfoNum": 3, "GateInfoNum": 3, "LibMatInfoNum": 3)", 0, 0, 0, 0,
       ""},
  };
  for (const Case &c : cases) {
    auto r = verify("{" + c.members + "}");
    ASSERT_EQ(r->rc, 0) << c.members;
    EXPECT_EQ(r->v->FaceInfoNum, c.faces) << c.members;
    EXPECT_EQ(r->v->CardInfoNum, c.cards) << c.members;
    EXPECT_EQ(r->v->GateInfoNum, c.gates) << c.members;
    EXPECT_EQ(r->v->LibMatInfoNum, c.matches) << c.members;
    EXPECT_EQ(r->v->FaceInfoList != nullptr, c.faces > 0);
    EXPECT_EQ(r->v->GateInfoList != nullptr, c.gates > 0);
    EXPECT_NE(r->log.find(c.logged), std::string::npos) << r->log;
    if (c.gates > 0) {
      EXPECT_EQ(r->v->GateInfoList[c.gates - 1].ID, c.gates);
    }
  }
  EXPECT_EQ(verify("not json")->rc, -1);
  tagTALVEXPersonVerification v{};
  EXPECT_EQ(parseFGAlarmData(nullptr, &v), -1);
}

TEST(ZezePersonParse, FaceEntriesAndFeatures) {
  const std::string longFeature(600, 'A');
  auto r = verify(R"({"FaceInfoNum": 4, "FaceInfoList": [
      {"Temperature": 36.5, "MaskFlag": 1, "FeatureNum": 0, "FeatureList": [{}]},
      {"Temperature": 37.25, "FeatureNum": 5},
      {"FeatureNum": 20, "FeatureList": )" +
                  objects(20) + R"(},
      {"FeatureNum": 1, "FeatureList": [{"FeatureVersion": "v", "Feature": ")" +
                  longFeature + R"("}]}]})");
  ASSERT_EQ(r->rc, 0);
  ASSERT_EQ(r->v->FaceInfoNum, 4u);
  const tagTALVEXCtrlFaceInfo *f = r->v->FaceInfoList;
  EXPECT_NE(r->log.find("pJsFeatureList, parse fail, Feature Num:0"), std::string::npos);
  EXPECT_EQ(f[0].FeatureNum, 0u);
  EXPECT_EQ(f[0].FeatureList, nullptr);
  EXPECT_FLOAT_EQ(f[0].Temperature, 36.5f);
  EXPECT_EQ(f[0].MaskFlag, 1u);
  // Each entry keeps its own values; nothing of the first shows in the second.
  EXPECT_FLOAT_EQ(f[1].Temperature, 37.25f);
  EXPECT_EQ(f[1].MaskFlag, 0u);
  EXPECT_EQ(f[1].FeatureNum, 0u);  // a count without its list keeps no entries
  EXPECT_EQ(f[1].FeatureList, nullptr);
  EXPECT_EQ(f[2].FeatureNum, 16u);
  ASSERT_NE(f[2].FeatureList, nullptr);
  // Only 511 characters of the Base64 text are taken: 383 zero bytes.
  ASSERT_EQ(f[3].FeatureNum, 1u);
  EXPECT_STREQ(f[3].FeatureList[0].FeatureVersion, "v");
  for (int i = 0; i < 640; ++i) ASSERT_EQ(f[3].FeatureList[0].Feature[i], 0) << i;
}

}  // namespace
