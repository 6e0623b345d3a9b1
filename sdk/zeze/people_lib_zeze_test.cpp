// The people-library family against the simulated device: what each
// operation sends (method, path, body bytes and member order), what it reads
// back, its codes, and the bounds on every caller's array.
#include <gtest/gtest.h>

#include <cJSON.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_people_lib_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_record_release.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::B64;
using zeze_test::Formatted;
using zeze_test::Seen;

// Bytes that differ from picture to picture.
std::vector<unsigned char> Picture(size_t n, unsigned seed) {
  // The shift keeps the pattern from repeating after 256 bytes, so a block that is lost or moved
  // shows in a comparison. With seed 1, byte 0 is 7 and byte 256 is 6, where i * 31 alone would
  // give the same value twice.
  std::vector<unsigned char> out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<unsigned char>((i * 31 + seed * 7) ^ (i >> 8));
  return out;
}

class PeopleLibZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test talks to a device that did
    // not start. The local address set below is the one the subscription test expects to find in
    // "IPAddress".
    ASSERT_TRUE(sim_.start());
    lib_.init(&cache_);
    CLoginInfo info = sim_.loginInfo();
    info.m_strLocalIP = "127.0.0.9";
    lib_.setLoginInfo(info);
  }
  // Answers `method path` with `data` ("Data" of the reply).
  void canned(const std::string &request, const std::string &data) {
    // `request` becomes a JSON key and `data` is pasted in unquoted, so `data` has to be valid
    // JSON itself. A later call for the same request gives the next answer, which is how several
    // tests step through their cases.
    sim_.config(R"({"family_state":{"people_lib":{"canned":{")" + request + R"(":)" + data +
                "}}}}");
  }
  // `members` is the inside of a JSON object without its braces, for example "status":40021
  // followed by the path the knob applies to.
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  std::string logOf(const std::function<void()> &fn) {
    // The library's log goes to standard output, so it is caught there. GoogleTest allows one
    // capture at a time: `fn` must not call logOf again.
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  void last(Seen &s) {
    // Frees the document of the previous request, so one Seen can be used several times in a test.
    // cJSON_Delete accepts null, which covers the first use. Pointers taken from the old document
    // end here.
    cJSON_Delete(s.doc);
    s.doc = nullptr;
    probe_.last(s);
  }

  // The order of these members matters: probe_ is built from sim_, and lib_ is given the address
  // of cache_. Members are destroyed in reverse, so the library and the probe go before what they
  // refer to.
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CPeopleLibZEZE lib_;
  zeze_test::FamilyProbe probe_{sim_};
};

// ---- what each operation sends -------------------------------------------------------

TEST_F(PeopleLibZeze, RequestsCarryTheirPathMethodAndBody) {
  tagTALVEXLibInfo lib{};
  lib.udwID = 3;
  std::snprintf(lib.szName, sizeof lib.szName, "Visitors");
  lib.udwType = 2;
  lib.udwLastChange = 9;
  std::snprintf(lib.szBelongIndex, sizeof lib.szBelongIndex, "b");
  // Set although the body expected for the create has no "IsMonitored" member: the exact
  // comparison shows that the flag is not sent.
  lib.bIsMonitored = 1;
  // The last ID is 2^31 + 1. Written through a signed number it would come out as -2147483647.
  uint32_t devs[3] = {1, 2, 2147483649u};
  uint32_t persons[2] = {4, 9};
  tagTALVEXPersonLibCapacity cap{};
  // The count is larger than the 16 entries filled below. The end of this test expects "Num" 20 to
  // go out unchanged, next to a list of 16.
  cap.udwNum = 20;
  for (uint32_t i = 0; i < 16; ++i) cap.stCapacityInfoList[i] = {i + 1, 100};
  // One row per operation. A null body means that the body is not compared, while "" demands an
  // empty one. With `formatted` set, the compact text is passed through Formatted first, because
  // those operations send indented JSON.
  struct Case {
    const char *name;
    std::function<int()> call;
    const char *method, *target;
    const char *body;  // compact JSON; "" for an empty body
    bool formatted;
  } cases[] = {
      {"library list",
       [&] {
         std::list<tagTALVEXLibInfo> l;
         return lib_.getPersonLibList(l);
       },
       "GET", "/ZEZE/V1.0/PeopleLibraries/BasicInfo", "", false},
      {"library create",
       [&] {
         uint32_t id = 0;
         return lib_.createPersonLibInfo(&lib, &id);
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/BasicInfo",
       R"({"ID":3,"Name":"Visitors","Type":2,"PersonNum":0,"FaceNum":0,"MemberNum":0,)"
       R"("LastChange":9,"BelongIndex":"b"})",
       true},
      {"library change of none",
       [&] {
         tagTALVEXLibInfoList l{0, nullptr};
         return lib_.modifyPersonLibInfo(&l);
       },
       "PUT", "/ZEZE/V1.0/PeopleLibraries/BasicInfo", R"({"Num":0,"LibList":[]})", true},
      {"library change without its array",
       [&] {
         // The count goes out as given and the list stays empty. The sync and assign rows below
         // treat a missing array differently: they leave the list member out.
         tagTALVEXLibInfoList l{2, nullptr};
         return lib_.modifyPersonLibInfo(&l);
       },
       "PUT", "/ZEZE/V1.0/PeopleLibraries/BasicInfo", R"({"Num":2,"LibList":[]})", true},
      {"library delete",
       [&] {
         // The record's two values part ways: the first becomes "IsDeleteMember" in the body, the
         // second "DevID" in the query string. The next row repeats the call with 0 to show that
         // false is written and not left out.
         tagTALVEXLibDeleteOption o{1, 2};
         return lib_.deletePersonLibInfo(7, &o);
       },
       "DELETE", "/ZEZE/V1.0/PeopleLibraries/7?DevID=2", R"({"IsDeleteMember":true})", true},
      {"library delete keeping its members",
       [&] {
         tagTALVEXLibDeleteOption o{0, 4};
         return lib_.deletePersonLibInfo(7, &o);
       },
       "DELETE", "/ZEZE/V1.0/PeopleLibraries/7?DevID=4", R"({"IsDeleteMember":false})", true},
      {"capacity write", [&] { return lib_.setPersonLibCapacity(&cap); }, "PUT",
       "/ZEZE/V1.0/PeopleLibraries/Capacity", nullptr, false},
      {"sync to three devices",
       [&] {
         tagTALVEXDevIDList d{3, devs};
         return lib_.syncPersonLibToDevice(5, &d);
       },
       "PUT", "/ZEZE/V1.0/PeopleLibraries/5/Synchronization",
       R"({"Num":3,"DeviceIDList":[1,2,2147483649]})", true},
      {"sync without IDs",
       [&] {
         // Three devices announced but no array: "Num" is sent as 0 and "DeviceIDList" is left
         // out. Assigning persons without IDs, further down, keeps its count of 3 instead.
         tagTALVEXDevIDList d{3, nullptr};
         return lib_.syncPersonLibToDevice(5, &d);
       },
       "PUT", "/ZEZE/V1.0/PeopleLibraries/5/Synchronization", R"({"Num":0})", true},
      {"sync detail",
       [&] {
         // Four different values, so that a mix-up shows in the target: library 5 in the path,
         // then DevID 3, Limit 10 and Offset 20.
         tagTALVEXSyncDetailQuery q{5, 3, 10, 20};
         tagTALVEXQueryResultInfo r{};
         std::list<tagTALVEXMemberInfo> l;
         return lib_.getPersonLibSyncDetaiInfoList(&q, &r, l);
       },
       "GET", "/ZEZE/V1.0/PeopleLibraries/5/Synchronization/Detail?DevID=3&Limit=10&Offset=20", "",
       false},
      {"one person deleted", [&] { return lib_.deletePersonInfo(2, 9); }, "DELETE",
       "/ZEZE/V1.0/PeopleLibraries/2/People/9", "", false},
      {"persons deleted",
       [&] {
         tagTALVEXPersonIDList ids{2, persons};
         tagTALVEXBatchOperateList r{};
         return lib_.deletePersonInfoList(2, &ids, &r);
       },
       "DELETE", "/ZEZE/V1.0/PeopleLibraries/2/People", R"({"PersonNum":2,"PersonIDList":[4,9]})",
       true},
      {"persons assigned without IDs",
       [&] {
         tagTALVEXPersonIDList ids{3, nullptr};
         tagTALVEXBatchOperateList r{};
         return lib_.addPersonLibMember(2, &ids, &r);
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/2/People/Assign", R"({"PersonNum":3})", true},
      {"persons unassigned",
       [&] {
         // Above 2^31, so the body shows whether the ID is written unsigned.
         uint32_t big[1] = {3000000000u};
         tagTALVEXPersonIDList ids{1, big};
         tagTALVEXBatchOperateList r{};
         return lib_.deletePersonLibMember(2, &ids, &r);
       },
       "DELETE", "/ZEZE/V1.0/PeopleLibraries/2/People/Assign",
       R"({"PersonNum":1,"PersonIDList":[3000000000]})", true},
      {"query without conditions",
       [&] {
         // Without conditions "QueryInfos" is absent, not an empty list, while "Num" 0 and the
         // paging are still sent. The next row has one condition, and its list then stands between
         // "Num" and "Limit".
         tagTALVEXPagedQuery q{0, nullptr, 10, 4};
         tagTALVEXQueryResultInfo r{};
         std::list<tagTALVEXPersonInfo> l;
         return lib_.getPersonInfoList(1, &q, &r, l);
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/1/People/Info", R"({"Num":0,"Limit":10,"Offset":4})",
       true},
      {"query with a condition",
       [&] {
         tagTALVEXPagedQueryCondition c{1, 2, "Ann"};
         tagTALVEXPagedQuery q{1, &c, 10, 0};
         tagTALVEXQueryResultInfo r{};
         std::list<tagTALVEXPersonInfo> l;
         return lib_.getPersonInfoList(1, &q, &r, l);
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/1/People/Info",
       R"({"Num":1,"QueryInfos":[{"QryType":1,"QryCondition":2,"QryData":"Ann"}],)"
       R"("Limit":10,"Offset":0})",
       true},
      {"person stamps",
       [&] {
         tagTALVEXPersonUpdatePaging p{10, 0};
         auto page = std::make_unique<tagTALVEXPersonUpdateList>();
         return lib_.queryPersonUpdateList(5, &p, page.get());
       },
       "POST", "/ZEZE/V1.0/PeopleLibraries/5/UpdateTime", R"({"Limit":10,"Offset":0})", true},
      {"one person's stamp",
       [&] {
         tagTALVEXPersonUpdate u{};
         return lib_.queryPersonUpdateInfo(5, 9, &u);
       },
       "GET", "/ZEZE/V1.0/PeopleLibraries/5/UpdateTime?PersonID=9", "", false},
      {"template deleted", [&] { return lib_.deleteTimeTemplatesCfg(4); }, "DELETE",
       "/ZEZE/V1.0/PeopleLibraries/TimeTemplates/4", nullptr, false},
      {"renewal", [&] { return lib_.reNewZezeAlarm(2147483650u); }, "PUT",
       "/ZEZE/V1.0/System/Event/Subscription/2147483650", R"({"Duration":600})", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The return code is not looked at, since this loop is about what was sent. What the calls
    // return is left to the tests below.
    c.call();
    Seen s;
    last(s);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.target, c.target);
    // Skips the rows whose body is not compared, such as the capacity write, whose shape is
    // checked after the loop instead.
    if (c.body == nullptr) continue;
    EXPECT_EQ(s.body, c.formatted ? Formatted(c.body) : std::string(c.body));
  }
  // The capacity body is compact, with "Num" 20 and the 16 entries held.
  ASSERT_EQ(lib_.setPersonLibCapacity(&cap), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.body.find('\n'), std::string::npos);
  EXPECT_EQ(s.members(), "MaxPeopleNum,FreePeopleNum,MaxLibNum,FreeLibNum,Num,CapacityInfoList");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 20);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "CapacityInfoList")), 16);
}

// ---- libraries ----------------------------------------------------------------------

TEST_F(PeopleLibZeze, LibraryListKeepsTheSmallerOfNumAndTheList) {
  // The flag comes as a number, as true and not at all. Only the first entry's value is compared
  // further down.
  const std::string three = R"([{"ID":1,"IsMonitored":1},{"ID":2,"IsMonitored":true},{"ID":3}])";
  const std::string longName(300, 'n');
  struct Case {
    const char *name;
    std::string data;
    int rc;
    size_t kept;
  } cases[] = {
      {"five announced, three there", R"({"Num":5,"LibList":)" + three + "}", 0, 3},
      {"two announced", R"({"Num":2,"LibList":)" + three + "}", 0, 2},
      {"no count", R"({"LibList":)" + three + "}", 0, 0},
      {"no list", R"({"Num":2})", -1, 0},
      {"a long name", R"({"Num":1,"LibList":[{"Name":")" + longName + R"("}]})", 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/PeopleLibraries/BasicInfo", c.data);
    // A fresh list per case, so the size counts only what this reply added. Five announced with
    // three present keeps 3, two announced keeps 2, and a reply without "Num" keeps none yet still
    // returns 0.
    std::list<tagTALVEXLibInfo> libs;
    std::string log;
    int rc = 0;
    log = logOf([&] { rc = lib_.getPersonLibList(libs); });
    EXPECT_EQ(rc, c.rc);
    ASSERT_EQ(libs.size(), c.kept);
    if (c.rc == -1) {
      // The logged code is 0 although the call returns -1: the request itself succeeded, and only
      // the missing list makes it fail.
      EXPECT_NE(log.find("Parse responce fail, retcode : 0"), std::string::npos);
    }
    // Only the long-name case keeps exactly one entry, so the count picks it out. Its 300 letters
    // are cut to 255.
    if (c.kept == 1) {
      EXPECT_EQ(std::string(libs.front().szName), std::string(255, 'n'));
    }
    if (c.kept >= 2) {
      EXPECT_EQ(libs.front().bIsMonitored, 1);
    }
  }
}

// The starting value of 77 tells "written" from "left alone". The device's reply sets 2; a reply
// without an ID returns 0 all the same and leaves the variable, so the return code alone does not
// prove that an ID was received.
TEST_F(PeopleLibZeze, LibraryCreateReadsTheNewIDOrLeavesIt) {
  tagTALVEXLibInfo lib{};
  uint32_t id = 77;
  ASSERT_EQ(lib_.createPersonLibInfo(&lib, &id), 0);
  EXPECT_EQ(id, 2u);
  canned("POST /ZEZE/V1.0/PeopleLibraries/BasicInfo", "{}");
  // Set again because the first call changed it to 2; otherwise the last check could not tell what
  // the second reply did.
  id = 77;
  ASSERT_EQ(lib_.createPersonLibInfo(&lib, &id), 0);
  EXPECT_EQ(id, 77u);
}

// Twenty entries arrive. The count stays 20, while the entry at index 15 is library 16, so entries
// are stored in order from the front.
TEST_F(PeopleLibZeze, CapacityFillsTheEntriesHeldAndKeepsTheDevicesCount) {
  std::string list;
  for (int i = 0; i < 20; ++i)
    list +=
        (i ? "," : "") + std::string(R"({"LibID":)") + std::to_string(i + 1) + R"(,"Capacity":50})";
  canned("GET /ZEZE/V1.0/PeopleLibraries/Capacity",
         R"({"MaxPeopleNum":9,"Num":20,"CapacityInfoList":[)" + list + "]}");
  tagTALVEXPersonLibCapacity cap{};
  ASSERT_EQ(lib_.getPersonLibCapacity(5, &cap), 0);
  EXPECT_EQ(cap.udwNum, 20u);
  EXPECT_EQ(cap.udwMaxPeopleNum, 9u);
  EXPECT_EQ(cap.stCapacityInfoList[15].udwLibID, 16u);
  canned("GET /ZEZE/V1.0/PeopleLibraries/Capacity", R"({"MaxPeopleNum":1,"FreePeopleNum":2,)"
                                                    R"("MaxLibNum":3,"FreeLibNum":4})");
  // This reply has no "CapacityInfoList" at all. That is a success here, unlike a library list
  // without its array, and the four totals are still read.
  tagTALVEXPersonLibCapacity bare{};
  ASSERT_EQ(lib_.getPersonLibCapacity(5, &bare), 0);
  EXPECT_EQ(bare.udwFreeLibNum, 4u);
  // The image correction: six members, "Enabled" only as a number.
  TALVEX_IMAGE_CORRECT_PARAM_S ic{};
  ASSERT_EQ(lib_.getImageCorrectParam(&ic), 0);
  EXPECT_TRUE(ic.bEnabled);
  EXPECT_EQ(ic.udwMaxImageSize, 2048u);
  EXPECT_FLOAT_EQ(ic.fBlackAndWhiteThreshold, 0.5f);
}

// ---- writing persons ---------------------------------------------------------------

// A person whose arrays live in the fixture of the test.
struct PersonFixture {
  tagTALVEXPersonInfo person{};
  std::vector<std::vector<unsigned char>> pictures;
  // Adds one picture and points the record at its bytes. The count rises even when the slots are
  // full: ten calls leave ImageNum at 10 with eight pictures stored, which is what the capping
  // test needs.
  void picture(size_t bytes, unsigned seed) {
    // Counted past the eight slots the record holds: the writer must cap.
    if (person.ImageNum++ >= kTalvexPersonImageMax) return;
    // The vector may grow and move its elements, but a moved inner vector keeps its buffer, so the
    // Data pointers set for earlier pictures stay valid. The fixture has to outlive each batch
    // built from its person.
    pictures.push_back(Picture(bytes, seed));
    tagTALVEXPersonImage &img = person.ImageList[person.ImageNum - 1];
    img.FaceID = static_cast<uint32_t>(pictures.size());
    img.Image.Size = static_cast<uint32_t>(bytes);
    img.Image.Data = pictures.back().data();
    std::snprintf(img.Image.Name, sizeof img.Image.Name, "face%u.jpg", seed);
  }
};

// Follows two persons through the whole cycle: added, checked in the request that went out, then
// read back one by one and by query. The sizes cover a picture whose base64 text needs no padding
// and one just below the size that the next test sees refused.
TEST_F(PeopleLibZeze, PersonsRoundTripWithTheirPictures) {
  PersonFixture a, b;
  std::snprintf(a.person.PersonName, sizeof a.person.PersonName, "Ann");
  a.person.ReqSeq = 11;
  a.person.IdentificationNum = 1;
  std::snprintf(a.person.IdentificationList[0].Number, 128, "ID-SECRET-4711");
  a.picture(30000, 1);
  a.picture(3, 2);  // a text without padding: the last byte must survive
  b.person.ReqSeq = 12;
  // One byte under 786432, the size refused in the next test. It leaves a remainder of 2 when
  // divided by 3, so its text ends in padding, unlike the three-byte picture above.
  b.picture(786431, 3);
  tagTALVEXPersonInfo persons[2] = {a.person, b.person};
  tagTALVEXPersonInfoList list{2, persons};
  tagTALVEXPersonResultInfo results[2] = {};
  // The 2 is the room in `results`. On return the same field holds how many results the call
  // delivered.
  tagTALVEXPersonResultList out{2, results};
  std::string log;
  int rc = -7;
  log = logOf([&] { rc = lib_.addPersonInfo(1, &list, &out); });
  ASSERT_EQ(rc, 0);
  // No identity number or picture text reaches the log.
  EXPECT_EQ(log.find("ID-SECRET-4711"), std::string::npos);
  // The first 40 characters are enough to find the picture's text even if the log had cut it
  // short.
  EXPECT_EQ(log.find(B64(a.pictures[0]).substr(0, 40)), std::string::npos);
  ASSERT_EQ(out.udwNum, 2u);
  EXPECT_EQ(results[0].udwReqSeq, 11u);
  EXPECT_EQ(results[0].udwFaceNum, 2u);
  EXPECT_EQ(results[0].stFaceList[1].udwResultCode, 0u);
  const uint32_t id = results[0].udwPersonID;
  EXPECT_GE(id, 2147483648u);  // an ID above 2^31 reads unsigned
  {
    Seen s;
    last(s);
    const cJSON *p = cJSON_GetArrayItem(cJSON_GetObjectItem(s.doc, "PersonInfoList"), 0);
    std::string order;
    for (const cJSON *c = p->child; c; c = c->next) order += std::string(c->string) + ",";
    // The whole order is compared, including members this person never set, such as "Gender" and
    // "Remarks": they are sent as well, and a new or moved member fails here.
    EXPECT_EQ(order,
              "PersonID,LastChange,PersonName,PersonCode,Gender,Birthday,Remarks,ReqSeq,Region,"
              "TimeTemplateNum,IdentificationNum,IdentificationList,CustomNum,CustomValueList,"
              "ImageNum,ImageList,Telephone,Address,CardNum,FingerprintNum,Type,Staff,Visitor,"
              "Desc,");
    const cJSON *img = cJSON_GetArrayItem(cJSON_GetObjectItem(p, "ImageList"), 0);
    // "Size" counts the base64 text and not the picture: 30000 bytes / 3 * 4 = 40000. On the way
    // back the record's Size is the byte count again.
    EXPECT_EQ(cJSON_GetObjectItem(img, "Size")->valueint, 40000);
    std::string imageOrder;
    for (const cJSON *c = img->child; c; c = c->next) imageOrder += std::string(c->string) + ",";
    EXPECT_EQ(imageOrder, "FaceID,ModelStatus,Name,Size,Type,LastChange,Data,");
    EXPECT_TRUE(cJSON_IsString(cJSON_GetObjectItem(img, "Data")));
    EXPECT_EQ(cJSON_GetObjectItem(img, "Data")->valuestring, B64(a.pictures[0]));
  }
  // Read back whole: one person into the caller's buffers, then the query.
  std::vector<unsigned char> buf0(2097151), buf1(2097151);
  tagTALVEXPersonInfo back{};
  back.ImageList[0].Image.Data = buf0.data();
  back.ImageList[1].Image.Data = buf1.data();
  ASSERT_EQ(lib_.getPersonMemberInfo(id, &back), 0);
  EXPECT_STREQ(back.PersonName, "Ann");
  ASSERT_EQ(back.ImageNum, 2u);
  ASSERT_EQ(back.ImageList[0].Image.Size, 30000u);
  EXPECT_EQ(0, std::memcmp(buf0.data(), a.pictures[0].data(), 30000));
  ASSERT_EQ(back.ImageList[1].Image.Size, 3u);
  EXPECT_EQ(0, std::memcmp(buf1.data(), a.pictures[1].data(), 3));
  // The query takes no buffers: it allocates the pictures and ID lists of the persons it returns,
  // which is why the records are released at the end.
  tagTALVEXPagedQuery q{0, nullptr, 10, 0};
  tagTALVEXQueryResultInfo page{};
  std::list<tagTALVEXPersonInfo> found;
  ASSERT_EQ(lib_.getPersonInfoList(1, &q, &page, found), 0);
  ASSERT_EQ(found.size(), 2u);
  const tagTALVEXPersonInfo &pb = found.back();
  ASSERT_EQ(pb.ImageList[0].Image.Size, 786431u);
  EXPECT_EQ(0, std::memcmp(pb.ImageList[0].Image.Data, b.pictures[0].data(), 786431));
  // One zero byte follows the picture's last byte, so the query's buffer is larger than Size says.
  EXPECT_EQ(pb.ImageList[0].Image.Data[786431], 0);
  ASSERT_EQ(pb.BelongLibNum, 1u);
  EXPECT_EQ(pb.BelongLibIDList[0], 1u);
  // Each returned record owns memory that the list's destructor does not free.
  for (tagTALVEXPersonInfo &p : found) releaseZezeRecord(&p);
}

// The request counter proves that a refusal happens before sending. There are three kinds: a
// single picture that is too large (-1), a batch that is too large in total (111) and a count
// without its array (102).
TEST_F(PeopleLibZeze, PictureAndBatchLimitsHoldBeforeAnythingIsSent) {
  PersonFixture big;
  big.picture(786432, 1);
  // One record carries the oversized picture through both calls, add and modify, which log
  // different lines for the same refusal.
  tagTALVEXPersonInfoList one{1, &big.person};
  tagTALVEXPersonResultList out{0, nullptr};
  size_t before = sim_.requestCount();
  std::string log = logOf([&] { EXPECT_EQ(lib_.addPersonInfo(1, &one, &out), -1); });
  EXPECT_NE(log.find("add person Info Image Data over limit, udwImageSize : 786432"),
            std::string::npos);
  log = logOf([&] { EXPECT_EQ(lib_.modifyPersonInfo(1, &one, &out), -1); });
  EXPECT_NE(log.find("modify person Info Image Data over limit"), std::string::npos);
  EXPECT_EQ(sim_.requestCount(), before);
  // Three persons of two full pictures each: the texts make 6291456, the
  // persons push the batch past its budget; the same spread over two calls
  // go through.
  PersonFixture p[3];
  for (unsigned i = 0; i < 3; ++i) {
    p[i].picture(786431, i * 2);
    p[i].picture(786431, i * 2 + 1);
  }
  tagTALVEXPersonInfo three[3] = {p[0].person, p[1].person, p[2].person};
  tagTALVEXPersonInfoList all{3, three};
  log = logOf([&] { EXPECT_EQ(lib_.addPersonInfo(1, &all, &out), 111); });
  EXPECT_NE(log.find("add person Info fail, Total Member Data too big"), std::string::npos);
  // Still the number taken at the start, so none of the three refused calls sent a request.
  EXPECT_EQ(sim_.requestCount(), before);
  // The same three persons split in two. The first call carries four picture texts of 1048576
  // characters, 4194304 in all, and the second two, so each stays within the budget that six texts
  // exceed.
  tagTALVEXPersonInfoList first{2, three}, second{1, three + 2};
  EXPECT_EQ(lib_.addPersonInfo(1, &first, &out), 0);
  EXPECT_EQ(lib_.addPersonInfo(1, &second, &out), 0);
  // A count whose array is missing is refused too.
  tagTALVEXPersonInfo hollow{};
  hollow.CustomNum = 2;
  tagTALVEXPersonInfoList h{1, &hollow};
  // Taken again, because the two accepted calls have moved the counter.
  before = sim_.requestCount();
  EXPECT_EQ(lib_.addPersonInfo(1, &h, &out), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// Covers both directions of a mismatch between a count and its data: counts above the fixed arrays
// are cut to eight, and counts without an array still go out.
TEST_F(PeopleLibZeze, PersonBodiesCapTheirListsAndWriteOnlyWhatTheyHold) {
  PersonFixture f;
  for (unsigned i = 0; i < 10; ++i) f.picture(4, i);
  f.person.IdentificationNum = 10;
  // Two libraries counted, but no array set. The body keeps "BelongLibNum" 2 and leaves
  // "BelongLibIDList" out, as the last check on this person confirms.
  f.person.BelongLibNum = 2;
  tagTALVEXPersonResultList out{0, nullptr};
  tagTALVEXPersonInfoList one{1, &f.person};
  ASSERT_EQ(lib_.modifyPersonInfo(1, &one, &out), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "PUT");
  const cJSON *p = cJSON_GetArrayItem(cJSON_GetObjectItem(s.doc, "PersonInfoList"), 0);
  EXPECT_EQ(cJSON_GetObjectItem(p, "ImageNum")->valueint, 8);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(p, "ImageList")), 8);
  EXPECT_EQ(cJSON_GetObjectItem(p, "IdentificationNum")->valueint, 8);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(p, "IdentificationList")), 8);
  EXPECT_EQ(cJSON_GetObjectItem(p, "BelongLibNum")->valueint, 2);
  EXPECT_EQ(cJSON_GetObjectItem(p, "BelongLibIDList"), nullptr);
  // A batch of none; persons without their array go out as empty objects.
  tagTALVEXPersonInfoList none{0, nullptr};
  ASSERT_EQ(lib_.addPersonInfo(1, &none, &out), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":0,"PersonInfoList":[]})"));
  tagTALVEXPersonInfoList bare{2, nullptr};
  ASSERT_EQ(lib_.addPersonInfo(1, &bare, &out), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":2,"PersonInfoList":[{},{}]})"));
}

// The reply claims more than it holds and holds more than the caller has room for: FaceNum 12 with
// nine faces, and three persons for a room of two.
TEST_F(PeopleLibZeze, PersonResultsStayInTheCallersRoom) {
  const std::string reply =
      R"({"PersonList":[{"ReqSeq":1,"PersonID":5,"FaceNum":12,"FaceList":[)"
      R"({"FaceID":1,"ResultCode":0},{"FaceID":2,"ResultCode":0},{"FaceID":3,"ResultCode":0},)"
      R"({"FaceID":4,"ResultCode":0},{"FaceID":5,"ResultCode":0},{"FaceID":6,"ResultCode":0},)"
      R"({"FaceID":7,"ResultCode":0},{"FaceID":8,"ResultCode":0},{"FaceID":9,"ResultCode":9}]},)"
      R"({"ReqSeq":2,"PersonID":6},{"ReqSeq":3,"PersonID":7}]})";
  canned("POST /ZEZE/V1.0/PeopleLibraries/1/People", reply);
  tagTALVEXPersonInfoList none{0, nullptr};
  tagTALVEXPersonResultInfo results[3] = {};
  // A marker in the slot just behind the stated room. The array really has three slots, so a write
  // too far changes the 99 without leaving the array.
  results[2].udwPersonID = 99;
  tagTALVEXPersonResultList two{2, results};
  ASSERT_EQ(lib_.addPersonInfo(1, &none, &two), 0);
  EXPECT_EQ(two.udwNum, 2u);
  // The device's number is kept although the reply lists nine faces. The face at index 7 has ID 8,
  // so the faces were stored in order from the front.
  EXPECT_EQ(results[0].udwFaceNum, 12u);
  EXPECT_EQ(results[0].stFaceList[7].udwFaceID, 8u);
  EXPECT_EQ(results[1].udwPersonID, 6u);
  EXPECT_EQ(results[2].udwPersonID, 99u);
  // Without an array nothing can be stored, and the count then comes from the reply: 3, not the 5
  // passed in.
  tagTALVEXPersonResultList counted{5, nullptr};
  ASSERT_EQ(lib_.addPersonInfo(1, &none, &counted), 0);
  EXPECT_EQ(counted.udwNum, 3u);
  // Without "PersonList": -1, the list untouched.
  canned("POST /ZEZE/V1.0/PeopleLibraries/1/People", "{}");
  tagTALVEXPersonResultList kept{2, results};
  std::string log = logOf([&] { EXPECT_EQ(lib_.addPersonInfo(1, &none, &kept), -1); });
  EXPECT_NE(log.find("PersonList is NULL"), std::string::npos);
  EXPECT_EQ(kept.udwNum, 2u);
}

// The device answers with a failing status, yet add returns 0 and delivers the per-face results,
// so a caller of add has to read the result codes. Modify reports the same status as a failure.
TEST_F(PeopleLibZeze, PerFaceCodesSurviveAFailingStatusOnAddOnly) {
  // The trailing "$" limits the knob to paths that end in "People", which is where persons are
  // added and changed.
  knobs(R"("status":40021,"knobs_path":"People$")");
  PersonFixture f;
  f.picture(10, 1);
  tagTALVEXPersonInfoList one{1, &f.person};
  tagTALVEXPersonResultInfo results[1] = {};
  tagTALVEXPersonResultList out{1, results};
  ASSERT_EQ(lib_.addPersonInfo(1, &one, &out), 0);
  EXPECT_EQ(out.udwNum, 1u);
  EXPECT_EQ(results[0].udwFaceNum, 1u);
  out.udwNum = 1;
  EXPECT_NE(lib_.modifyPersonInfo(1, &one, &out), 0);
}

// ---- reading persons -------------------------------------------------------------------

TEST_F(PeopleLibZeze, OnePersonStaysInsideTheCallersArrays) {
  // One reply read twice, with enough room and with too little. It claims three templates but
  // lists two, so the first read also shows that the elements present decide the count and not the
  // number announced.
  const std::string person =
      R"({"PersonID":4,"PersonName":"Bo","BelongLibNum":3,"BelongLibIDList":[1,2,3],)"
      R"("CustomNum":1,"CustomValueList":[{"ID":1,"Value":")" +
      std::string(300, 'v') +
      R"("}],"TimeTemplateNum":3,"TimeTemplateList":[{"Index":1},{"Index":2}],)"
      R"("IdentificationNum":12,"IdentificationList":[)" +
      [] {
        std::string s;
        for (int i = 0; i < 12; ++i) s += (i ? "," : "") + std::string(R"({"Type":1})");
        return s;
      }() +
      "]}";
  canned("GET /ZEZE/V1.0/PeopleLibraries/People/4", person);
  uint32_t libs[3] = {};
  tagTALVEXPersonCustomValue custom[1] = {};
  tagTALVEXPersonTimeTemplate templates[2] = {};
  tagTALVEXPersonInfo p{};
  // The counts go in as room and come back as numbers of entries: 2 slots for templates are enough
  // here, since only two are listed.
  p.BelongLibNum = 3;
  p.BelongLibIDList = libs;
  p.CustomNum = 1;
  p.CustomValueList = custom;
  p.TimeTemplateNum = 2;
  p.TimeTemplateList = templates;
  ASSERT_EQ(lib_.getPersonMemberInfo(4, &p), 0);
  EXPECT_EQ(p.TimeTemplateNum, 2u);
  EXPECT_EQ(templates[1].Index, 2u);
  EXPECT_EQ(p.IdentificationNum, 8u);
  // The value of 300 letters is cut to 254.
  EXPECT_EQ(std::strlen(custom[0].Value), 254u);
  // Room for one template and two libraries: 130 with the counts needed, no
  // entry past the room written.
  tagTALVEXPersonTimeTemplate one[2] = {};
  // Both arrays have one slot more than the room stated below. The 77 here and the 0 in one[1]
  // show whether the read goes past the room while the memory stays the test's own.
  uint32_t two[3] = {0, 0, 77};
  tagTALVEXPersonInfo q{};
  q.BelongLibNum = 2;
  q.BelongLibIDList = two;
  q.TimeTemplateNum = 1;
  q.TimeTemplateList = one;
  // 130 means too little room. The counts come back as the sizes needed, 3 libraries and 2
  // templates, so a caller can allocate and ask again.
  ASSERT_EQ(lib_.getPersonMemberInfo(4, &q), 130);
  EXPECT_EQ(q.BelongLibNum, 3u);
  EXPECT_EQ(two[2], 77u);
  EXPECT_EQ(q.TimeTemplateNum, 2u);
  EXPECT_EQ(one[1].Index, 0u);
}

// Both pictures give a base64 text of 2796204 characters, since 2097151 and 2097152 bytes each
// need 699051 groups of four. Only the padding differs, so the limit has to be judged by the
// decoded size and not by the "Size" in the reply.
TEST_F(PeopleLibZeze, PicturesAtTheCapAndOnePast) {
  const auto at = Picture(2097151, 5), past = Picture(2097152, 6);
  canned("GET /ZEZE/V1.0/PeopleLibraries/People/4",
         R"({"ImageNum":3,"ImageList":[{"FaceID":1,"Size":)" + std::to_string(B64(at).size()) +
             R"(,"Data":")" + B64(at) + R"("},{"FaceID":2,"Size":)" +
             std::to_string(B64(past).size()) + R"(,"Data":")" + B64(past) +
             R"("},{"FaceID":3,"Size":4,"Data":"AAAA"}]})");
  // Each buffer holds the largest accepted picture, one byte less than the second picture needs.
  // The third image gets no buffer on purpose.
  std::vector<unsigned char> b0(2097151), b1(2097151);
  tagTALVEXPersonInfo p{};
  p.ImageList[0].Image.Data = b0.data();
  p.ImageList[1].Image.Data = b1.data();
  std::string log;
  int rc = 0;
  log = logOf([&] { rc = lib_.getPersonMemberInfo(4, &p); });
  // The third image has no buffer: 130 after the two before it.
  EXPECT_EQ(rc, 130);
  EXPECT_EQ(p.ImageList[0].Image.Size, 2097151u);
  EXPECT_EQ(b0, at);
  // The picture past the cap becomes size 0 and the read goes on to the next image. The 130 comes
  // from the third one.
  EXPECT_EQ(p.ImageList[1].Image.Size, 0u);
  EXPECT_NE(log.find("Image Size over limit, imageSize = 2097152"), std::string::npos);
  EXPECT_NE(log.find("Pano Image Data failed, memory new failed"), std::string::npos);
  // The list query: the picture past the cap arrives without data.
  canned("POST /ZEZE/V1.0/PeopleLibraries/1/People/Info",
         R"({"Total":1,"PersonList":{"Num":1,"PersonInfoList":[{"ImageNum":1,"ImageList":[)"
         R"({"Size":)" +
             std::to_string(B64(past).size()) + R"(,"Data":")" + B64(past) + R"("}]}]}})");
  tagTALVEXPagedQuery q{0, nullptr, 1, 0};
  tagTALVEXQueryResultInfo page{};
  std::list<tagTALVEXPersonInfo> found;
  ASSERT_EQ(lib_.getPersonInfoList(1, &q, &page, found), 0);
  ASSERT_EQ(found.size(), 1u);
  // The person is still returned and the call succeeds, so a caller has to test Data or Size
  // before using a picture.
  EXPECT_EQ(found.front().ImageList[0].Image.Size, 0u);
  EXPECT_EQ(found.front().ImageList[0].Image.Data, nullptr);
  releaseZezeRecord(&found.front());
}

// Cases for counts that do not fit the data. A count that is only too high for its list is
// accepted; one past the cap ends the query with 105 before memory is allocated for it, and the
// persons read so far are handed over.
TEST_F(PeopleLibZeze, PersonQueryPagesAndAllocatesWithinItsCaps) {
  struct Case {
    const char *name;
    std::string persons;  // the PersonInfoList elements
    uint32_t num;
    int rc;
    size_t kept;
    std::function<void(const tagTALVEXPersonInfo &)> check;
  } cases[] = {
      {"five announced, three there", R"({"PersonID":1},{"PersonID":2},{"PersonID":3})", 5, 0, 3,
       nullptr},
      {"templates fewer than counted",
       R"({"TimeTemplateNum":3,"TimeTemplateList":[{"Index":1},{"Index":2}],"BelongLibNum":2,)"
       R"("BelongLibIDList":[4000000000,6]})",
       1, 0, 1,
       [](const tagTALVEXPersonInfo &p) {
         // The query keeps the announced 3 and leaves the third entry zeroed, whereas the read of
         // a single person lowers the count to the two entries present.
         EXPECT_EQ(p.TimeTemplateNum, 3u);
         EXPECT_EQ(p.TimeTemplateList[1].Index, 2u);
         EXPECT_EQ(p.TimeTemplateList[2].Index, 0u);
         EXPECT_EQ(p.BelongLibIDList[0], 4000000000u);
       }},
      {"a template count past the cap", R"({"PersonID":1},{"TimeTemplateNum":5000})", 2, 105, 1,
       nullptr},
      {"a library count past the cap", R"({"BelongLibNum":4294967295,"BelongLibIDList":[1]})", 1,
       105, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("POST /ZEZE/V1.0/PeopleLibraries/1/People/Info",
           R"({"Total":9,"Offset":0,"PersonList":{"Num":)" + std::to_string(c.num) +
               R"(,"PersonInfoList":[)" + c.persons + "]}}");
    tagTALVEXPagedQuery q{0, nullptr, 10, 0};
    tagTALVEXQueryResultInfo page{};
    std::list<tagTALVEXPersonInfo> found;
    EXPECT_EQ(lib_.getPersonInfoList(1, &q, &page, found), c.rc);
    // The page holds the announced number even when fewer persons follow or the query ends with
    // 105: five announced with three present gives udwNum 5 and a list of 3. A loop over the
    // persons goes by the list.
    EXPECT_EQ(page.udwNum, c.num);
    EXPECT_EQ(found.size(), c.kept);
    // Looks at the first person only, which is enough because the case with a check returns a
    // single person.
    if (c.check && !found.empty()) c.check(found.front());
    for (tagTALVEXPersonInfo &p : found) releaseZezeRecord(&p);
  }
  // Without a page result nothing is read.
  tagTALVEXPagedQuery q{0, nullptr, 10, 0};
  std::list<tagTALVEXPersonInfo> found;
  EXPECT_EQ(lib_.getPersonInfoList(1, &q, nullptr, found), 0);
  EXPECT_TRUE(found.empty());
}

// ---- batches of person IDs -----------------------------------------------------------

TEST_F(PeopleLibZeze, BatchResultsStopAtTheItemsSent) {
  // Two IDs are sent, and that number bounds the results: the record passed in states no room of
  // its own. A caller's entry array therefore needs one slot per ID.
  uint32_t ids[2] = {4, 9};
  struct Case {
    const char *name, *data;
    uint32_t count;
    uint32_t filled;  // entries written
  } cases[] = {
      {"two of three",
       R"({"Num":2,"Result":[{"ResultCode":1,"ID":4},{"ResultCode":2,"ID":9},)"
       R"({"ResultCode":3,"ID":5}]})",
       2, 2},
      {"no list", R"({"Num":2})", 2, 0},
      {"more than sent", R"({"Num":5,"Result":[{"ID":4},{"ID":9},{"ID":5},{"ID":6},{"ID":7}]})", 2,
       2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("DELETE /ZEZE/V1.0/PeopleLibraries/2/People", c.data);
    tagTALVEXBatchOperateInfo entries[3] = {};
    // The replies carry no "ReqSeq", so the 42 shows that a member missing from the reply leaves
    // its field alone.
    entries[0].udwReqSeq = 42;
    // Marks the slot behind the two IDs sent. Even five results in the reply must not reach it.
    entries[2].udwID = 1234;
    tagTALVEXPersonIDList list{2, ids};
    tagTALVEXBatchOperateList out{0, 0, entries};
    ASSERT_EQ(lib_.deletePersonInfoList(2, &list, &out), 0);
    EXPECT_EQ(out.udwNum, c.count);
    EXPECT_EQ(entries[0].udwReqSeq, 42u);
    // Tells whether the entries were written: 9 is the second ID in the replies that have a list,
    // and 0 is what stays when "Result" is missing. The count is 2 in both situations.
    EXPECT_EQ(entries[1].udwID, c.filled ? 9u : 0u);
    EXPECT_EQ(entries[2].udwID, 1234u);
  }
}

// ---- templates and stamps ---------------------------------------------------------------

TEST_F(PeopleLibZeze, TemplatesWriteCappedCountsAndReadTheDevicesCounts) {
  // The counts are set above what the arrays hold: 10 days, 12 sections, 40 exception days and 20
  // sections. The body has to carry 8, 8, 32 and 16, with as many objects in the lists checked
  // here.
  auto t = std::make_unique<tagTALVEXLibTimeTemplate>();
  t->udwID = 4;
  t->udwDayNum = 10;
  t->stDays[0].udwNum = 12;
  t->udwExceptionNum = 40;
  t->stExceptionDays[0].udwNum = 20;
  t->bExceptionEnabled = 1;
  ASSERT_EQ(lib_.addTimeTemplatesCfg(4, t.get()), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PeopleLibraries/TimeTemplates/4");
  EXPECT_EQ(s.members(), "ID,Name,LastChange,WeekPlan,Exception");
  const cJSON *week = cJSON_GetObjectItem(s.doc, "WeekPlan");
  EXPECT_EQ(cJSON_GetObjectItem(week, "Num")->valueint, 8);
  const cJSON *days = cJSON_GetObjectItem(week, "Days");
  EXPECT_EQ(cJSON_GetArraySize(days), 8);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(days, 0), "Num")->valueint, 8);
  EXPECT_EQ(
      cJSON_GetArraySize(cJSON_GetObjectItem(cJSON_GetArrayItem(days, 0), "TimeSectionInfos")), 8);
  const cJSON *exc = cJSON_GetObjectItem(s.doc, "Exception");
  EXPECT_EQ(cJSON_GetObjectItem(exc, "Num")->valueint, 32);
  EXPECT_EQ(cJSON_GetObjectItem(exc, "Enabled")->valueint, 1);
  const cJSON *ex0 = cJSON_GetArrayItem(cJSON_GetObjectItem(exc, "ExceptionDays"), 0);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(ex0, "TimeSectionInfos")), 16);
  ASSERT_EQ(lib_.modifyTimeTemplatesCfg(4, t.get()), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  // Reading: the stored template comes back; the device's counts stay.
  auto back = std::make_unique<tagTALVEXLibTimeTemplate>();
  // The device kept what was written, so the capped counts 8 and 32 come back, not the 10 and 40
  // in the record that was sent.
  ASSERT_EQ(lib_.getTimeTemplatesCfg(4, back.get()), 0);
  EXPECT_EQ(back->udwDayNum, 8u);
  EXPECT_EQ(back->udwExceptionNum, 32u);
  EXPECT_EQ(back->bExceptionEnabled, 1);
  // `line` is the log text that names the missing object, or null when the read succeeds. The
  // failing replies are cut at different depths, so each one reaches its own check in
  // getTimeTemplatesCfg.
  struct Case {
    const char *name, *data;
    int rc;
    const char *line;
  } cases[] = {
      {"three days of five",
       R"({"WeekPlan":{"Enabled":true,"Num":5,"Days":[{"ID":1,"Num":1,"TimeSectionInfos":)"
       R"([{"Begin":"08:00","End":"09:00","ArmingType":2}]},{"ID":2},{"ID":3}]},)"
       R"("Exception":{"Num":0,"ExceptionDays":[]}})",
       0, nullptr},
      {"no exception", R"({"WeekPlan":{"Num":0,"Days":[]}})", -1, "Exception is NULL"},
      {"no days", R"({"WeekPlan":{"Num":0}})", -1, "Days is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/PeopleLibraries/TimeTemplates/6", c.data);
    auto r = std::make_unique<tagTALVEXLibTimeTemplate>();
    int rc = 0;
    const std::string log = logOf([&] { rc = lib_.getTimeTemplatesCfg(6, r.get()); });
    EXPECT_EQ(rc, c.rc);
    if (c.line) {
      EXPECT_NE(log.find(c.line), std::string::npos);
    }
    if (c.rc == 0) {
      // Five announced, three sent: the count stays 5, the three days are filled, and the
      // remaining slots keep the zeros that make_unique gave them.
      EXPECT_EQ(r->udwDayNum, 5u);
      EXPECT_STREQ(r->stDays[0].stSections[0].szEnd, "09:00");
      EXPECT_EQ(r->stDays[2].udwID, 3u);
    }
  }
  // Counts beyond the record's room are held to it, so that a caller walking
  // the arrays by them stays inside; a list that is missing sets no count.
  canned("GET /ZEZE/V1.0/PeopleLibraries/TimeTemplates/7",
         R"({"WeekPlan":{"Num":4000000000,"Days":[{"ID":1,"Num":4000000000,)"
         R"("TimeSectionInfos":[{"Begin":"08:00"}]}]},)"
         R"("Exception":{"Num":4000000000,"ExceptionDays":[{"Num":4000000000}]}})");
  auto big = std::make_unique<tagTALVEXLibTimeTemplate>();
  // The exception day in this reply has no "TimeSectionInfos". The call still succeeds and its
  // count is still held to the room.
  ASSERT_EQ(lib_.getTimeTemplatesCfg(7, big.get()), 0);
  EXPECT_EQ(big->udwDayNum, static_cast<uint32_t>(TALVEX_MAX_LIB_TEMPLATE_DAYS));
  EXPECT_EQ(big->stDays[0].udwNum, static_cast<uint32_t>(TALVEX_MAX_LIB_DAY_SECTIONS));
  EXPECT_EQ(big->udwExceptionNum, static_cast<uint32_t>(TALVEX_MAX_LIB_EXCEPTION_DAYS));
  EXPECT_EQ(big->stExceptionDays[0].udwNum,
            static_cast<uint32_t>(TALVEX_MAX_LIB_EXCEPTION_SECTIONS));
  canned("GET /ZEZE/V1.0/PeopleLibraries/TimeTemplates/8", R"({"WeekPlan":{"Num":4000000000}})");
  auto none = std::make_unique<tagTALVEXLibTimeTemplate>();
  EXPECT_EQ(lib_.getTimeTemplatesCfg(8, none.get()), -1);
  EXPECT_EQ(none->udwDayNum, 0u);
}

// Each entry's ID equals its position, so reading one slot back proves that the entries were
// stored from the front without gaps.
TEST_F(PeopleLibZeze, StampListsFillTheirArraysOnly) {
  std::string persons, templates;
  for (int i = 0; i < 2000; ++i)
    persons += (i ? "," : "") + std::string(R"({"PersonID":)") + std::to_string(i) + "}";
  for (int i = 0; i < 100; ++i)
    templates += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i) + "}";
  canned("POST /ZEZE/V1.0/PeopleLibraries/5/UpdateTime",
         R"({"Total":2000,"Num":2000,"PersonList":[)" + persons + "]}");
  auto page = std::make_unique<tagTALVEXPersonUpdateList>();
  tagTALVEXPersonUpdatePaging paging{2000, 0};
  ASSERT_EQ(lib_.queryPersonUpdateList(5, &paging, page.get()), 0);
  EXPECT_EQ(page->udwNum, 2000u);
  EXPECT_EQ(page->stPersonList[1023].udwPersonID, 1023u);
  canned("GET /ZEZE/V1.0/PeopleLibraries/TimeTemplates/UpdateTime",
         R"({"Num":100,"List":[)" + templates + "]}");
  auto stamps = std::make_unique<tagTALVEXTimeTemplateUpdateList>();
  ASSERT_EQ(lib_.getTimeTemplateUpdateList(stamps.get()), 0);
  EXPECT_EQ(stamps->udwNum, 100u);
  EXPECT_EQ(stamps->stList[63].udwID, 63u);
  // The record from the previous read is used again. A "Num" without a "List" is a failure, and
  // the log names the missing member.
  canned("GET /ZEZE/V1.0/PeopleLibraries/TimeTemplates/UpdateTime", R"({"Num":3})");
  const std::string log =
      logOf([&] { EXPECT_EQ(lib_.getTimeTemplateUpdateList(stamps.get()), -1); });
  EXPECT_NE(log.find("List is null,"), std::string::npos);
}

// ---- synchronisation and the person event subscription ------------------------------------

TEST_F(PeopleLibZeze, SyncListsAndProgress) {
  // An empty list and a missing one give the same code, 205, so a caller cannot tell them apart by
  // the return value. With entries, the smaller of "Num" and the list decides: 2 of 3.
  struct Case {
    const char *name, *data;
    int rc;
    size_t kept;
  } cases[] = {
      {"none", R"({"Num":0,"SyncInfoList":[]})", 205, 0},
      {"two of three", R"({"Num":2,"SyncInfoList":[{"DevID":1},{"DevID":2},{"DevID":3}]})", 0, 2},
      {"no list", R"({"Num":2})", 205, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned("GET /ZEZE/V1.0/PeopleLibraries/5/Synchronization", c.data);
    std::list<tagTALVEXPersonLibSyncInfo> l;
    int rc = 0;
    const std::string log = logOf([&] { rc = lib_.getPersonLibSyncInfoList(5, l); });
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(l.size(), c.kept);
    if (std::string(c.name) == "none") {
      EXPECT_NE(log.find("Sync Info num is 0"), std::string::npos);
    }
  }
  canned("GET /ZEZE/V1.0/PeopleLibraries/5/Synchronization/Detail",
         R"({"Total":9,"Offset":4,"Num":4})");
  tagTALVEXSyncDetailQuery q{5, 1, 4, 4};
  // The 77 shows when the count is written. Without "MemberInfoList" the call returns 205 with
  // total and offset filled but udwNum untouched; the next reply has the list and sets it to 4.
  tagTALVEXQueryResultInfo r{0, 0, 77};
  std::list<tagTALVEXMemberInfo> members;
  EXPECT_EQ(lib_.getPersonLibSyncDetaiInfoList(&q, &r, members), 205);
  EXPECT_EQ(r.udwTotal, 9u);
  EXPECT_EQ(r.udwOffset, 4u);
  EXPECT_EQ(r.udwNum, 77u);
  canned("GET /ZEZE/V1.0/PeopleLibraries/5/Synchronization/Detail",
         R"({"Total":9,"Offset":4,"Num":4,"MemberInfoList":[{"ID":1,"Name":")" +
             std::string(300, 'm') + R"("},{"ID":2},{"ID":3},{"ID":4}]})");
  ASSERT_EQ(lib_.getPersonLibSyncDetaiInfoList(&q, &r, members), 0);
  EXPECT_EQ(r.udwNum, 4u);
  ASSERT_EQ(members.size(), 4u);
  // The name of 300 letters is cut to 259.
  EXPECT_EQ(std::strlen(members.front().szName), 259u);
  // The simulated device moves its progress on with each request, so the second reading has to be
  // higher than the first.
  uint32_t percent = 0, before = 0;
  ASSERT_EQ(lib_.getSyncProgress(5, &before), 0);
  ASSERT_EQ(lib_.getSyncProgress(5, &percent), 0);
  EXPECT_GT(percent, before);
}

// Takes a subscription through its life: created, renewed, cancelled, and then refused a renewal.
// The order matters, since the renewal and the cancelling use the ID that the first call returned.
TEST_F(PeopleLibZeze, SubscriptionAsksForTheListenerAndTheFirst32Libraries) {
  tagstTALVEXZezeSubscribeCond cond{};
  cond.udwType = 3;
  // Forty libraries counted, while the record's list is filled with 32. The condition sends the
  // count as 40 and the list with 32 IDs.
  cond.udwLibIDNum = 40;
  for (uint32_t i = 0; i < 32; ++i) cond.audwLibIDList[i] = i + 1;
  tagstTALVEXEventSubscribeResult result{};
  ASSERT_EQ(lib_.subscibeZezeAlarm(&cond, &result), 0);
  EXPECT_GE(result.udwSubscribeID, 2147483648u);
  EXPECT_GT(result.udwTerminationTime, 0u);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/System/Event/Subscription");
  EXPECT_EQ(s.members(), "AddressType,IPAddress,Port,Duration,Type,SubscribePersonCondition");
  EXPECT_EQ(s.text("IPAddress"), "127.0.0.9");
  // Compared with the port the alarm listener reports, not with a fixed number: the device has to
  // send its events to that listener.
  EXPECT_EQ(static_cast<uint32_t>(cJSON_GetObjectItem(s.doc, "Port")->valuedouble),
            CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  // The same 600 that a renewal sends as its "Duration".
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Duration")->valueint, 600);
  const cJSON *c = cJSON_GetObjectItem(s.doc, "SubscribePersonCondition");
  EXPECT_EQ(cJSON_GetObjectItem(c, "LibIDNum")->valueint, 40);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(c, "LibIDList")), 32);
  EXPECT_EQ(lib_.reNewZezeAlarm(result.udwSubscribeID), 0);
  EXPECT_EQ(lib_.unSubscribeZezeAlarm(result.udwSubscribeID), 0);
  last(s);
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.body, "");
  // Cancelled: a renewal is refused by the device.
  EXPECT_NE(lib_.reNewZezeAlarm(result.udwSubscribeID), 0);
  // None asked for, no result record; a quoted ID reads 0.
  cond.udwLibIDNum = 0;
  ASSERT_EQ(lib_.subscibeZezeAlarm(&cond, nullptr), 0);
  last(s);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(
                cJSON_GetObjectItem(s.doc, "SubscribePersonCondition"), "LibIDList")),
            0);
  // The device now sends its numbers as quoted strings. The 5 set below has to become 0, which
  // shows that such an ID is overwritten and not skipped, while the call itself still returns 0.
  knobs(R"("strings":true,"knobs_path":"Subscription$")");
  result.udwSubscribeID = 5;
  ASSERT_EQ(lib_.subscibeZezeAlarm(&cond, &result), 0);
  EXPECT_EQ(result.udwSubscribeID, 0u);
}

// Single-record replies: every member lands in its field.
TEST_F(PeopleLibZeze, SingleReadsFillEveryMember) {
  // Unlike `canned`, this replaces the whole reply, so the envelope with its two zero codes has to
  // be written out. The route is given without a query string and still answers the request that
  // carries "?PersonID=9".
  auto route = [&](const std::string &request, const std::string &data) {
    sim_.config(R"({"routes":{")" + request +
                R"(":{"json":{"Response":{"ResponseCode":0,"StatusCode":0,"Data":)" + data +
                "}}}}}");
  };
  route("GET /ZEZE/V1.0/PeopleLibraries/5/UpdateTime",
        R"({"PersonExisted":true,"LastChange":4000000000})");
  tagTALVEXPersonUpdate update{};
  ASSERT_EQ(lib_.queryPersonUpdateInfo(5, 9, &update), 0);
  EXPECT_EQ(update.bPersonExisted, 1);
  EXPECT_EQ(update.udwLastChange, 4000000000u);
  route("GET /ZEZE/V1.0/PeopleLibraries/5/Synchronization/Progress", R"({"Percent":"42"})");
  // Starts at 7 so that the 0 expected below can only come from the read, not from a variable left
  // alone.
  uint32_t percent = 7;
  ASSERT_EQ(lib_.getSyncProgress(5, &percent), 0);
  EXPECT_EQ(percent, 0u);  // a quoted number reads as 0, as GetUINT32 does
  route("GET /ZEZE/V1.0/PeopleLibraries/5/Synchronization/Progress", R"({"Percent":42})");
  ASSERT_EQ(lib_.getSyncProgress(5, &percent), 0);
  EXPECT_EQ(percent, 42u);
  // Each member has a value of its own, so two swapped fields would show.
  route("POST /ZEZE/V1.0/System/Event/Subscription",
        R"({"ID":12,"Reference":"ref-1","CurrentTime":100,"TerminationTime":700,)"
        R"("SupportType":3})");
  tagstTALVEXZezeSubscribeCond cond{};
  tagstTALVEXEventSubscribeResult result{};
  ASSERT_EQ(lib_.subscibeZezeAlarm(&cond, &result), 0);
  EXPECT_EQ(result.udwSubscribeID, 12u);
  EXPECT_STREQ(result.szReference, "ref-1");
  EXPECT_EQ(result.udwCurrentTime, 100u);
  EXPECT_EQ(result.udwTerminationTime, 700u);
  EXPECT_EQ(result.udwSupportType, 3u);
}

}  // namespace
}  // namespace ns_RirIRE
