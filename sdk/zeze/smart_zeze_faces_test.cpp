// The smart family's face library operations against the simulated device:
// the member batch body byte for byte, its picture caps at the boundary and
// one past (JPEGs cut by head -c, compared with what the device decoded),
// the batch limit, per-member results within the members sent, custom
// attributes, library statistics and import progress, and what is logged.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_smart_face_records.h"
#include "sdk/zeze/smart_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

using smart_test::B64;
using smart_test::Formatted;
using smart_test::Jpegs;
using smart_test::Seen;

class SmartFaces : public smart_test::SmartZezeTest {};

tagTALVEXFaceMemberInfo Member(uint32_t seq, const char *name) {
  tagTALVEXFaceMemberInfo m{};
  m.ReqSeq = seq;
  m.MemberID = 0;
  std::snprintf(m.Name, sizeof m.Name, "%s", name);
  m.Gender = 1;
  std::snprintf(m.Birthday, sizeof m.Birthday, "1990-01-02");
  std::snprintf(m.Region.Nation, sizeof m.Region.Nation, "N");
  std::snprintf(m.Region.Province, sizeof m.Region.Province, "P");
  std::snprintf(m.Region.City, sizeof m.Region.City, "C");
  m.Identification.Type = 1;
  std::snprintf(m.Identification.Number, sizeof m.Identification.Number, "ID-%u-7731", seq);
  return m;
}

void Attach(tagTALVEXFileInfo &pic, const char *name, std::string &bytes) {
  std::snprintf(pic.Name, sizeof pic.Name, "%s", name);
  pic.Size = static_cast<uint32_t>(bytes.size());
  pic.Data = bytes.empty() ? nullptr : reinterpret_cast<unsigned char *>(bytes.data());
}

TEST_F(SmartFaces, MemberBatchBodyBytesAndResults) {
  std::string face = "\x01\x02\x03\x04\x05";
  tagTALVEXFaceMemberInfo members[2] = {Member(11, "Ann"), Member(12, "Bo")};
  Attach(members[0].Image, "a.jpg", face);
  members[0].CustomNum = 7;  // five go out, the count as given
  for (int i = 0; i < 5; ++i) {
    members[0].CustomValueList[i].ID = i + 1;
    std::snprintf(members[0].CustomValueList[i].Value, 256, "v%d", i);
  }
  members[0].IsMonitored = 1;
  members[0].DatabaseNum = 2;
  members[0].DatabaseIDList[0] = 3;
  members[0].DatabaseIDList[1] = 0x80000001u;  // goes out unsigned
  tagTALVEXFaceMemberBatch batch{9, 2, members};
  tagTALVEXBatchOperateInfo entries[3]{};
  entries[2].udwResultCode = 777;
  tagTALVEXBatchOperateList results{3, 0, entries};
  ASSERT_EQ(smart_.addFaceMemberList(&batch, &results), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/Smart/Face/Member");
  const std::string custom =
      R"([{"ID":1,"Value":"v0","ModelStatus":0},{"ID":2,"Value":"v1","ModelStatus":0},)"
      R"({"ID":3,"Value":"v2","ModelStatus":0},{"ID":4,"Value":"v3","ModelStatus":0},)"
      R"({"ID":5,"Value":"v4","ModelStatus":0}])";
  const std::string common =
      R"("Gender":1,"Birthday":"1990-01-02","Region":{"Nation":"N","Province":"P","City":"C"},)";
  EXPECT_EQ(
      s.body,
      Formatted(R"({"TaskNo":9,"MemberNum":2,"MemberList":[)"
                R"({"ReqSeq":11,"MemberID":0,"Name":"Ann",)" +
                common + R"("Identification":{"Type":1,"Number":"ID-11-7731"},)" +
                R"("Image":{"Name":"a.jpg","Size":8,"Data":")" + B64(face) + R"("},)" +
                R"("Semi":{"Name":"","Size":0,"Data":""},"CustomNum":7,"CustomValueList":)" +
                custom +
                R"(,"IsMonitored":1,"DatabaseNum":2,"DatabaseIDList":[3,2147483649]},)"
                R"({"ReqSeq":12,"MemberID":0,"Name":"Bo",)" +
                common + R"("Identification":{"Type":1,"Number":"ID-12-7731"},)" +
                R"("Image":{"Name":"","Size":0,"Data":""},"Semi":{"Name":"","Size":0,"Data":""},)"
                R"("CustomNum":0,"IsMonitored":0,"DatabaseNum":0}]})"));
  EXPECT_EQ(results.udwNum, 2u);
  EXPECT_EQ(entries[0].udwReqSeq, 11u);
  EXPECT_EQ(entries[0].udwID, 1u);
  EXPECT_EQ(entries[1].udwReqSeq, 12u);
  EXPECT_EQ(entries[1].udwID, 2u);
  EXPECT_EQ(entries[2].udwResultCode, 777u);
}

TEST_F(SmartFaces, ResultsStopAtTheMembersSentAndTheCountKeepsNum) {
  struct Case {
    const char *name;
    const char *reply;  // "member_results" and "member_num"
    uint32_t num;
    uint32_t filled;
  } cases[] = {
      // The device answers more results than members were sent.
      {"longer",
       R"("member_num":4,"member_results":[{"ReqSeq":1,"ResultCode":5,"ID":7},)"
       R"({"ReqSeq":2,"ResultCode":6,"ID":8},{"ReqSeq":3,"ResultCode":9,"ID":9},)"
       R"({"ReqSeq":4,"ResultCode":9,"ID":9}])",
       4, 2},
      // A "Result" shorter than "Num".
      {"shorter", R"("member_num":2,"member_results":[{"ReqSeq":1,"ResultCode":5,"ID":7}])", 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(c.reply);
    tagTALVEXFaceMemberInfo members[2] = {Member(1, "A"), Member(2, "B")};
    tagTALVEXFaceMemberBatch batch{1, 2, members};
    tagTALVEXBatchOperateInfo entries[3]{};
    for (auto &e : entries) e.udwResultCode = 777;
    tagTALVEXBatchOperateList results{2, 0, entries};
    ASSERT_EQ(smart_.addFaceMemberList(&batch, &results), 0);
    EXPECT_EQ(results.udwNum, c.num);
    for (uint32_t i = 0; i < 3; ++i) {
      if (i < c.filled) {
        EXPECT_NE(entries[i].udwResultCode, 777u) << i;
      } else {
        EXPECT_EQ(entries[i].udwResultCode, 777u) << i;
      }
    }
  }
}

TEST_F(SmartFaces, PictureCapsAtTheBoundaryAndOnePast) {
  const std::string dir = pictureDir();
  struct Case {
    const char *name;
    size_t image, semi;
    int32_t rc;
    const char *line;
  } cases[] = {
      {"image at cap", 524288, 0, 0, nullptr},
      {"semi at cap", 100, 524288, 0, nullptr},
      {"image one past", 524289, 0, 102, "addFaceMemberList Image Data size = 524289 over limit"},
      {"semi one past", 100, 524289, 102, "addFaceMemberList Semi Data = 524289 over limit"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = Jpegs::get().picture(c.image);
    std::string semi = Jpegs::get().picture(c.semi);
    // A fine member ahead of the one that fails: the whole batch fails.
    std::string small = Jpegs::get().picture(1000);
    tagTALVEXFaceMemberInfo members[2] = {Member(1, "A"), Member(2, "B")};
    Attach(members[0].Image, "ok.jpg", small);
    Attach(members[1].Image, "face.jpg", image);
    Attach(members[1].Semi, "semi.jpg", semi);
    tagTALVEXFaceMemberBatch batch{1, 2, members};
    tagTALVEXBatchOperateInfo entries[2]{};
    tagTALVEXBatchOperateList results{2, 0, entries};
    const size_t before = requests();
    int32_t rc = -5;
    const std::string log = logOf([&] { rc = smart_.addFaceMemberList(&batch, &results); });
    EXPECT_EQ(rc, c.rc);
    if (c.rc != 0) {
      EXPECT_EQ(requests(), before);
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
      continue;
    }
    EXPECT_EQ(entries[1].udwResultCode, 0u);
    EXPECT_EQ(http_test::readFile(dir + "/2-Image"), image);
    EXPECT_EQ(http_test::readFile(dir + "/2-Semi"), semi);
    EXPECT_EQ(http_test::readFile(dir + "/1-Image"), small);
    // Sizes only: no picture text and no identity number reaches the log.
    EXPECT_EQ(log.find(B64(small).substr(0, 40)), std::string::npos);
    EXPECT_EQ(log.find("ID-2-7731"), std::string::npos);
    EXPECT_NE(log.find("SemiSize_before: " + std::to_string(c.semi)), std::string::npos) << log;
  }
}

TEST_F(SmartFaces, TheBatchTotalAtItsLimitAndOnePast) {
  // Each member: a picture whose text is 519104 characters and 5184 for the
  // record; eight of them are exactly 4194304.
  std::string at = Jpegs::get().picture(519104 / 4 * 3);
  std::string past = Jpegs::get().picture(519104 / 4 * 3 + 1);
  struct Case {
    const char *name;
    std::string *last;
    int32_t rc;
  } cases[] = {{"at the limit", &at, 0}, {"one character past", &past, 111}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tagTALVEXFaceMemberInfo> members;
    for (uint32_t i = 0; i < 8; ++i) {
      members.push_back(Member(i + 1, "M"));
      Attach(members.back().Image, "m.jpg", i == 7 ? *c.last : at);
    }
    tagTALVEXFaceMemberBatch batch{1, 8, members.data()};
    tagTALVEXBatchOperateInfo entries[8]{};
    tagTALVEXBatchOperateList results{8, 0, entries};
    const size_t before = requests();
    int32_t rc = -5;
    const std::string log = logOf([&] { rc = smart_.addFaceMemberList(&batch, &results); });
    EXPECT_EQ(rc, c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(results.udwNum, 8u);
    } else {
      EXPECT_EQ(requests(), before);
      EXPECT_NE(log.find("Add Member List fail, Total Member Data too big ,Max Size : 4194304, "
                         "Data Size : 4194308 "),
                std::string::npos)
          << log;
    }
  }
}

TEST_F(SmartFaces, RefusalsSendNothing) {
  tagTALVEXFaceMemberInfo m = Member(1, "A");
  tagTALVEXBatchOperateInfo entries[1]{};
  tagTALVEXBatchOperateList results{1, 0, entries};
  struct Case {
    const char *name;
    tagTALVEXFaceMemberBatch batch;
    const char *line;
  } cases[] = {
      {"no members", {1, 0, &m}, "add member fail, Add Num is zero"},
      {"no member array", {1, 1, nullptr}, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tagTALVEXFaceMemberBatch batch = c.batch;
    const size_t before = requests();
    int32_t rc = 0;
    const std::string log = logOf([&] { rc = smart_.addFaceMemberList(&batch, &results); });
    EXPECT_EQ(rc, 102);
    EXPECT_EQ(requests(), before);
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos) << log;
    }
  }
}

TEST_F(SmartFaces, CustomAttributes) {
  std::list<tagTALVEXCustomAttrInfo> attrs;
  ASSERT_EQ(smart_.getPersonLibCustomAttrList(attrs), 0);
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(attrs.front().udwID, 1u);
  EXPECT_EQ(attrs.front().bEnabled, 1);
  EXPECT_STREQ(attrs.front().szName, "Employee number");

  tagTALVEXCustomAttrInfo changed{};
  changed.udwID = 2;
  changed.bEnabled = 1;
  std::snprintf(changed.szName, sizeof changed.szName, "Team");
  ASSERT_EQ(smart_.setPersonLibCustomAttrInfo(&changed), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PeopleLibraries/CustomAttr/2");
  EXPECT_EQ(s.body, Formatted(R"({"ID":2,"Enabled":1,"Name":"Team"})"));

  // Flags read as the runtime's getter reads them (a JSON true is true);
  // the changed attribute came back.
  knobs(R"("true":true)");
  attrs.clear();
  ASSERT_EQ(smart_.getPersonLibCustomAttrList(attrs), 0);
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(attrs.front().bEnabled, 1);
  EXPECT_EQ(attrs.back().bEnabled, 1);
  EXPECT_STREQ(attrs.back().szName, "Team");

  // "Num" 3 without the list: nothing appended, 0.
  knobs(R"("num_off":1,"missing":["CustomAttrList"])");
  attrs.clear();
  EXPECT_EQ(smart_.getPersonLibCustomAttrList(attrs), 0);
  EXPECT_TRUE(attrs.empty());

  knobs("");
  state(R"("custom_attrs":[])");
  std::string log = logOf([&] { EXPECT_EQ(smart_.getPersonLibCustomAttrList(attrs), 205); });
  EXPECT_NE(log.find("getPersonLibCustomAttrList faild, no result,"), std::string::npos);
  EXPECT_TRUE(attrs.empty());
}

TEST_F(SmartFaces, LibraryStatisticsAndImportProgress) {
  tagTALVEXPersonLibStatistics stats{100, 200, 300};
  ASSERT_EQ(smart_.getPersonLibStatisticsInfo(7, &stats), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PeopleLibraries/7/People/Statistics");
  EXPECT_EQ(stats.udwModelSucceedNum, 10u);
  EXPECT_EQ(stats.udwModellingNum, 2u);
  EXPECT_EQ(stats.udwModelFailedNum, 1u);
  // No statistics object: the record stays as the caller set it.
  tagTALVEXPersonLibStatistics kept{100, 200, 300};
  ASSERT_EQ(smart_.getPersonLibStatisticsInfo(4294967295u, &kept), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PeopleLibraries/4294967295/People/Statistics");
  EXPECT_EQ(kept.udwModelSucceedNum, 100u);
  EXPECT_EQ(kept.udwModelFailedNum, 300u);

  struct Case {
    const char *name;
    const char *info;
    int32_t rc;
    size_t appended;
    uint32_t num;
  } cases[] = {
      {"Num 2 of 5",
       R"({"MaxMemberNum":9,"ImportedSum":8,"Num":2,"DatabaseImportList":[)"
       R"({"ID":1,"ImportedNum":1},{"ID":2,"ImportedNum":2},{"ID":3},{},{}]})",
       0, 2, 2},
      {"Num 0", R"({"MaxMemberNum":9,"ImportedSum":8,"Num":0,"DatabaseImportList":[{"ID":1}]})", 11,
       0, 0},
      {"no list", R"({"MaxMemberNum":9,"ImportedSum":8,"Num":3})", 11, 0, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    state(std::string(R"("import_info":)") + c.info);
    std::list<tagTALVEXFaceDBMemberImportInfo> list;
    tagTALVEXFaceDBImportSummary summary{};
    int32_t rc = -5;
    const std::string log =
        logOf([&] { rc = smart_.getFaceDBImportMemberInfo(5, list, &summary); });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(list.size(), c.appended);
    EXPECT_EQ(summary.udwMaxMemberNum, 9u);
    EXPECT_EQ(summary.udwImportedSum, 8u);
    EXPECT_EQ(summary.udwNum, c.num);
    if (c.rc == 11) {
      EXPECT_NE(log.find("FaceDBImportMemberInfolist is NULL"), std::string::npos);
    }
    if (c.appended == 2) {
      EXPECT_EQ(list.back().udwImportedNum, 2u);
    }
  }
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/Smart/Face/Database/Member/ImportInfos");
}

TEST_F(SmartFaces, AFailedRequestIsReturnedAndLogged) {
  knobs(R"("status":40001)");
  std::list<tagTALVEXCustomAttrInfo> attrs;
  int32_t rc = 0;
  const std::string log = logOf([&] { rc = smart_.getPersonLibCustomAttrList(attrs); });
  EXPECT_EQ(rc, 40001);
  EXPECT_NE(log.find("operation fail, retcode : 40001"), std::string::npos) << log;
}

}  // namespace
}  // namespace ns_RirIRE
