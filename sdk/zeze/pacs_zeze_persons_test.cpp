// The access-control family's persons, cards, permission groups and
// blacklist against the simulated device: what each operation sends,
// every field it reads, its codes and its log lines. The records, doors,
// templates and logs are pacs_zeze_test.cpp's; the fixture both use is in
// pacs_zeze_test_support.h.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "sdk/zeze/pacs_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::B64;
using zeze_test::Formatted;
using zeze_test::Seen;

using pacs_test::Cond;
using pacs_test::PacsZeze;

// ---- persons ----------------------------------------------------------------------------

std::unique_ptr<tagTALVEXACSPersonInfo> Person(const char *name, uint32_t type) {
  // make_unique value-initialises the record, so what is not set below goes out as zero or empty,
  // such as the ID 0 of a person still to be added. The staff and visitor parts are both filled
  // whatever the type is, so a request that carries just one of them shows that the type made the
  // choice.
  auto p = std::make_unique<tagTALVEXACSPersonInfo>();
  p->udwReqSeq = 1;
  std::snprintf(p->szName, sizeof p->szName, "%s", name);
  p->udwGender = 1;
  p->stIdentification.udwType = 1;
  std::snprintf(p->stIdentification.szNumber, sizeof p->stIdentification.szNumber, "ID-%s", name);
  std::snprintf(p->szTelephone, sizeof p->szTelephone, "555-0199");
  p->udwCardNum = 2;
  p->astCardList[0].udwCardID = 71;
  std::snprintf(p->astCardList[0].szCardNo, sizeof p->astCardList[0].szCardNo, "C-71");
  p->astCardList[1].udwCardID = 72;
  std::snprintf(p->astCardList[1].szCardNo, sizeof p->astCardList[1].szCardNo, "C-72");
  p->udwType = type;
  std::snprintf(p->stStaff.szNumber, sizeof p->stStaff.szNumber, "S-9");
  p->stStaff.udwDeptID = 4;
  std::snprintf(p->stVisitor.szCompany, sizeof p->stVisitor.szCompany, "Acme");
  // The visit is planned for one hour, 1700003600 - 1700000000 = 3600 seconds. The actual visit
  // time is left zero and is expected on the wire all the same.
  p->stVisitor.stScheduleTime = {1700000000, 1700003600, {}};
  return p;
}

// Follows one person through add, read, modify and sign-out. The later steps use the ID returned
// by the add, so their order matters.
TEST_F(PacsZeze, PersonWithCardsAndACappedPictureRoundTrips) {
  // 524288 bytes is the largest picture the library takes; the one-byte-longer case further down
  // is refused.
  std::vector<unsigned char> picture(524288);
  // 13 is odd, so the pattern runs through all 256 byte values, zero included. Treating the
  // picture as text anywhere along the way would cut it short and fail the comparison.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<unsigned char>(i * 13 + 1);
  auto staff = Person("Ada", 0);
  staff->stFaceImage.udwNum = 1;
  std::snprintf(staff->stFaceImage.stImageList[0].Name, 64, "face.jpg");
  staff->stFaceImage.stImageList[0].Size = static_cast<uint32_t>(picture.size());
  staff->stFaceImage.stImageList[0].Data = picture.data();
  auto visitor = Person("Vic", 2);
  visitor->udwReqSeq = 2;
  // The records are copied here, so later changes to batch leave staff and visitor alone. The
  // picture itself stays in the vector, which must outlive the calls that send it.
  tagTALVEXACSPersonInfo batch[2] = {*staff, *visitor};
  tagTALVEXACSPersonList persons{2, batch};
  // Three zeroed slots for two persons: the third has to stay zero, which shows that writing stops
  // at the persons sent.
  tagTALVEXACSAddResultInfo results[3]{};
  tagTALVEXACSAddResultList out{3, results};
  ASSERT_EQ(pacs_.addACSPersonList(&persons, &out), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person");
  EXPECT_EQ(s.members(), "Num,ACSPersonList");
  // The body goes out in cJSON's formatted layout with line breaks and tabs, not the compact one.
  // Exact body checks in the later tests pass their expected text through Formatted for this
  // reason.
  EXPECT_NE(s.body.find("\n\t"), std::string::npos);
  const cJSON *list = cJSON_GetObjectItem(s.doc, "ACSPersonList");
  // The order of members is compared as well as their presence. Type 0 ends with "Staff" and type
  // 2 with "Visitor", both after "FaceImage"; a modify puts them the other way round.
  struct Order {
    int index;
    const char *members;
  } orders[] = {
      {0,
       "ReqSeq,ID,Name,Gender,Identification,Telephone,Address,Desc,CardNum,ACSPersonCardList,"
       "Type,FaceImage,Staff"},
      {1,
       "ReqSeq,ID,Name,Gender,Identification,Telephone,Address,Desc,CardNum,ACSPersonCardList,"
       "Type,FaceImage,Visitor"},
  };
  // cJSON keeps an object's members as a linked list in the order of the text, so walking child
  // and next gives the order on the wire.
  for (const Order &o : orders) {
    std::string members;
    for (const cJSON *c = cJSON_GetArrayItem(list, o.index)->child; c; c = c->next)
      members += std::string(members.empty() ? "" : ",") + c->string;
    EXPECT_EQ(members, o.members);
  }
  const cJSON *first = cJSON_GetArrayItem(list, 0);
  // cJSON_PrintUnformatted returns an allocated string the caller has to release, hence the
  // variable and the cJSON_free after the check.
  char *cards = cJSON_PrintUnformatted(cJSON_GetObjectItem(first, "ACSPersonCardList"));
  EXPECT_STREQ(cards, R"([{"CardID":71,"CardNo":"C-71"},{"CardID":72,"CardNo":"C-72"}])");
  cJSON_free(cards);
  const cJSON *image = cJSON_GetArrayItem(
      cJSON_GetObjectItem(cJSON_GetObjectItem(first, "FaceImage"), "ImageList"), 0);
  // The size sent is the length of the base64 text, not of the picture: 524288 bytes make 174763
  // groups of three, the last one padded, and 174763 * 4 = 699052.
  EXPECT_EQ(cJSON_GetObjectItem(image, "Size")->valueint, 699052);
  std::string imageMembers;
  for (const cJSON *c = image->child; c; c = c->next)
    imageMembers += std::string(imageMembers.empty() ? "" : ",") + c->string;
  EXPECT_EQ(imageMembers, "Name,Size,Data");
  EXPECT_TRUE(cJSON_IsString(cJSON_GetObjectItem(image, "Data")));
  EXPECT_EQ(cJSON_GetObjectItem(image, "Data")->valuestring, B64(picture));
  char *visitorText =
      cJSON_PrintUnformatted(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 1), "Visitor"));
  // Members that were not set are written as zero instead of being left out, "RealTime" with both
  // its times included.
  EXPECT_STREQ(visitorText,
               R"({"VisitorCount":0,"Company":"Acme","IntervieweeID":0,"ScheduleTime":)"
               R"({"StartTime":1700000000,"EndTime":1700003600},"RealTime":{"StartTime":0,)"
               R"("EndTime":0},"Status":0})");
  cJSON_free(visitorText);
  // One result per person sent, the room left as it was.
  EXPECT_EQ(out.udwNum, 3u);
  // The sequence numbers 1 and 2 given to the persons come back in the results, which lets a
  // caller match a result to its person.
  EXPECT_EQ(results[0].udwReqSeq, 1u);
  EXPECT_EQ(results[0].udwResultCode, 0u);
  EXPECT_EQ(results[1].udwReqSeq, 2u);
  EXPECT_EQ(results[2].udwReqSeq, 0u);
  const uint32_t id = results[0].udwID;
  ASSERT_GE(id, 100u);

  // Read back into caller buffers.
  auto back = std::make_unique<tagTALVEXACSPersonInfo>();
  back->udwID = id;
  // Size is the room on the way in and the picture's length on the way out. 600000 is enough for
  // the 524288 decoded bytes though less than the 699052 characters received, so the room is
  // measured against the decoded picture.
  std::vector<unsigned char> room(600000);
  back->stFaceImage.stImageList[0].Size = static_cast<uint32_t>(room.size());
  back->stFaceImage.stImageList[0].Data = room.data();
  ASSERT_EQ(pacs_.getACSPersonInfo(back.get()), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/" + std::to_string(id));
  EXPECT_STREQ(back->szName, "Ada");
  EXPECT_STREQ(back->stIdentification.szNumber, "ID-Ada");
  ASSERT_EQ(back->udwCardNum, 2u);
  EXPECT_STREQ(back->astCardList[1].szCardNo, "C-72");
  EXPECT_EQ(back->astCardList[1].udwCardID, 72u);
  ASSERT_EQ(back->stFaceImage.udwNum, 1u);
  ASSERT_EQ(back->stFaceImage.stImageList[0].Size, picture.size());
  EXPECT_EQ(std::memcmp(room.data(), picture.data(), picture.size()), 0);
  EXPECT_STREQ(back->stStaff.szNumber, "S-9");

  // A buffer too small: size 0, buffer untouched, the rest still read.
  std::vector<unsigned char> small(1000, 0xAB);
  // The read before this one replaced Size with the picture's length, so it has to be set to the
  // new buffer's room before the record is used again.
  back->stFaceImage.stImageList[0].Size = 1000;
  back->stFaceImage.stImageList[0].Data = small.data();
  // A picture that does not fit is not an error for the call, which still returns 0. The caller
  // can tell by the size 0 and by the log line.
  const std::string log = logOf([&] { ASSERT_EQ(pacs_.getACSPersonInfo(back.get()), 0); });
  EXPECT_EQ(back->stFaceImage.stImageList[0].Size, 0u);
  EXPECT_EQ(small[0], 0xAB);
  EXPECT_NE(log.find("ParseACSPersonInfo malloc memory Not Enough"), std::string::npos);
  // The identification and card numbers are in the reply being read, but they must not reach the
  // log.
  EXPECT_EQ(log.find("ID-Ada"), std::string::npos);
  EXPECT_EQ(log.find("C-71"), std::string::npos);

  // One byte more: 102 and nothing sent, for add and modify alike.
  std::vector<unsigned char> big(524289);
  batch[0].stFaceImage.stImageList[0].Size = static_cast<uint32_t>(big.size());
  batch[0].stFaceImage.stImageList[0].Data = big.data();
  // The count is taken before both refused calls and compared after them, so a request sent by
  // either one would show.
  const size_t before = sim_.requestCount();
  const std::string over = logOf([&] { EXPECT_EQ(pacs_.addACSPersonList(&persons, &out), 102); });
  EXPECT_NE(over.find("addACSPersonList Image Data over limit, udwImageSize : 524289"),
            std::string::npos);
  EXPECT_EQ(pacs_.modifyACSPersonInfo(&batch[0]), 102);
  EXPECT_EQ(sim_.requestCount(), before);

  // Modify: staff or visitor before the pictures; signing out sends nothing.
  batch[1].udwID = id;
  // Nine is more than the record's six card slots. The count must be cut to 6 before the list is
  // written, or the loop would read past astCardList; both "CardNum" and the array's length are
  // checked for it below.
  batch[1].udwCardNum = 9;
  ASSERT_EQ(pacs_.modifyACSPersonInfo(&batch[1]), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/" + std::to_string(id));
  EXPECT_EQ(s.members(),
            "ReqSeq,ID,Name,Gender,Identification,Telephone,Address,Desc,CardNum,"
            "ACSPersonCardList,Type,Visitor,FaceImage");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "CardNum")->valueint, 6);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "ACSPersonCardList")), 6);
  ASSERT_EQ(pacs_.signoutACSPerson(id), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/" + std::to_string(id) + "/Signout");
  EXPECT_EQ(s.body, "");
}

// Feeds the reader replies that hold more than the record can, or lack a part it needs, and checks
// where it cuts and where it gives up.
TEST_F(PacsZeze, PersonReadingCapsAndCodes) {
  // Eighteen pictures and eight cards are more than the record's 16 and 6 slots, and the "Num" of
  // 20 below is larger still.
  std::string images;
  for (int i = 0; i < 18; ++i)
    images += std::string(i ? "," : "") + R"({"Name": "f", "Size": 4, "Data": "AQID"})";
  std::string cards;
  for (int i = 0; i < 8; ++i)
    cards += std::string(i ? "," : "") + R"({"CardID": )" + std::to_string(i) +
             R"(, "CardNo": "N)" + std::to_string(i) + R"("})";
  // Person 5 overfills the record, 6 claims 1000 cards without a list, 7 has a visitor without
  // "ScheduleTime" and 8 has no "Identification". There is no person 9, which the last case below
  // relies on.
  state(
      R"("persons": {"5": {"ID": 5, "Name": "Many", "Identification": {"Type": 1, "Number": "X"},)"
      R"( "CardNum": 8, "ACSPersonCardList": [)" +
      cards + R"(], "Type": 1, "FaceImage": {"Num": 20, "ImageList": [)" + images +
      R"(]}, "Visitor": {"Company": "Acme", "ScheduleTime": {"StartTime": 5, "EndTime": 6}}},)"
      R"( "6": {"ID": 6, "Identification": {"Type": 1}, "CardNum": 1000, "Type": 0},)"
      R"( "7": {"ID": 7, "Identification": {}, "Visitor": {"Company": "NoTime"}},)"
      R"( "8": {"ID": 8, "Name": "Lost"}})");
  auto p = std::make_unique<tagTALVEXACSPersonInfo>();
  // One 8-byte buffer for each of the 16 picture slots. The reader needs the caller's memory and
  // its size in a slot before it can put a picture there.
  std::vector<std::vector<unsigned char>> rooms(16, std::vector<unsigned char>(8));
  for (int i = 0; i < 16; ++i) {
    p->stFaceImage.stImageList[i].Size = 8;
    p->stFaceImage.stImageList[i].Data = rooms[i].data();
  }
  p->udwID = 5;
  ASSERT_EQ(pacs_.getACSPersonInfo(p.get()), 0);
  ASSERT_EQ(p->udwCardNum, 6u);
  EXPECT_STREQ(p->astCardList[5].szCardNo, "N5");
  EXPECT_EQ(p->stFaceImage.udwNum, 16u);
  // The size is what was decoded, not the reply's "Size" of 4: four base64 characters without
  // padding hold three bytes.
  EXPECT_EQ(p->stFaceImage.stImageList[15].Size, 3u);
  EXPECT_STREQ(p->stVisitor.szCompany, "Acme");
  EXPECT_EQ(p->stVisitor.stScheduleTime.tEndTime, 6);
  // A count without its list never passes the record's room.
  auto q = std::make_unique<tagTALVEXACSPersonInfo>();
  q->udwID = 6;
  ASSERT_EQ(pacs_.getACSPersonInfo(q.get()), 0);
  // "CardNum" says 1000 and comes back as 6, so a caller that loops up to the count stays inside
  // astCardList.
  EXPECT_EQ(q->udwCardNum, 6u);
  // 204 is the result when a reply arrives but a required part is missing. 40004 is the device's
  // own code for an ID it does not hold, passed on unchanged.
  struct Case {
    uint32_t id;
    int rc;
    const char *line;
  } cases[] = {
      {7, 204, "ParseACSPersonInfo, ScheduleTime info is null"},
      {8, 204, "ParseACSPersonInfo failed, Identification info is null"},
      {9, 40004, "operation fail, retcode : 40004"},
  };
  for (const Case &c : cases) {
    auto r = std::make_unique<tagTALVEXACSPersonInfo>();
    r->udwID = c.id;
    const std::string log = logOf([&] { EXPECT_EQ(pacs_.getACSPersonInfo(r.get()), c.rc); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
}

// Covers the three person operations that work on lists, and how each one treats the reply's "Num"
// when it disagrees with the list.
TEST_F(PacsZeze, PersonBatchResultsAndSearch) {
  // Add: results stop at the room, at "Num" and at the persons sent.
  auto one = Person("Solo", 0);
  // With one person sent, "num_off" 4 makes the reply claim 1 + 4 = 5 results, yet one slot is
  // written. Room 0 is allowed and writes nothing. A reply without "Result" fails with 11 here,
  // while the delete below gives 204 for the same gap.
  struct AddCase {
    uint32_t room;
    const char *knobs;
    int rc;
    uint32_t filled;
  } adds[] = {{3, "", 0, 1},
              {0, "", 0, 0},
              {3, R"("num_off": 4)", 0, 1},
              {3, R"("missing": ["Result"])", 11, 0}};
  for (const AddCase &c : adds) {
    SCOPED_TRACE(c.knobs);
    // The knobs of the case before must go first, or they would act on this one too.
    sim_.config(R"({"knobs": null})");
    // An empty string is skipped because joining it would leave a leading comma, which is not
    // valid JSON.
    if (*c.knobs) knobs(std::string(c.knobs) + R"(, "knobs_path": "Person$")");
    // 9 marks a slot as unwritten. The person sent has sequence number 1, so a slot that no longer
    // holds 9 was filled from the reply.
    tagTALVEXACSAddResultInfo res[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    tagTALVEXACSPersonList batch{1, one.get()};
    tagTALVEXACSAddResultList out{c.room, res};
    EXPECT_EQ(pacs_.addACSPersonList(&batch, &out), c.rc);
    // The count out stays at the caller's room even when fewer results are written or the call
    // fails, so it cannot be used to learn how many slots are valid. addACSCardList differs and
    // does replace it.
    EXPECT_EQ(out.udwNum, c.room);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(res[k].udwReqSeq != 9, k < c.filled) << k;
  }
  sim_.config(R"({"knobs": null})");

  // Delete: the count becomes the reply's, never more than sent.
  tagTALVEXACSDeleteResultInfo del[4] = {
      {0, 9, 1, {}}, {0, 9, 555, {}}, {0, 9, 556, {}}, {0, 9, 557, {}}};
  tagTALVEXACSPersonDeleteList dl{4, del};
  // Four IDs are sent and the reply claims 4 - 2 = 2, so the count drops to 2 and the third entry
  // keeps its code 9.
  knobs(R"("num_off": -2, "knobs_path": "Person$")");
  ASSERT_EQ(pacs_.deleteACSPersonList(&dl), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.body, Formatted(R"({"Num":4,"IDList":[1,555,556,557]})"));
  EXPECT_EQ(dl.udwNum, 2u);
  EXPECT_EQ(del[0].udwResultCode, 0u);
  // An unknown ID such as 555 fails in its own entry while the call as a whole returns 0, so a
  // caller has to look at the codes one by one.
  EXPECT_EQ(del[1].udwResultCode, 40004u);
  EXPECT_EQ(del[2].udwResultCode, 9u);
  sim_.config(R"({"knobs": {"missing": ["Result"]}})");
  // dl still has the count 2 from the call before, so this delete sends two IDs, not four.
  const std::string log = logOf([&] { EXPECT_EQ(pacs_.deleteACSPersonList(&dl), 204); });
  EXPECT_NE(log.find("batchDeleteACSPerson, Result Data is NULL"), std::string::npos);
  sim_.config(R"({"knobs": null})");

  // Search: one page of base records.
  state(R"("persons": {"1": {"ID": 1, "Name": "Ada", "Identification": {"Type": 1, "Number": "I"},)"
        R"( "ACSPersonCardList": [{"CardID": 70, "CardNo": "C-70"}], "Type": 0,)"
        R"( "Staff": {"Number": "S-1", "DeptName": "Lab"}}})");
  // No conditions, a limit of 10 and an offset of 0. The body checked below has no condition array
  // at all when the number is 0, unlike the status list, which sends its array.
  tagTALVEXPagedQuery q{0, nullptr, 10, 0};
  tagTALVEXQueryResultInfo result{};
  std::list<tagTALVEXACSPersonBaseInfo> found;
  ASSERT_EQ(pacs_.getACSPersonlist(found, &q, &result), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/PersonList");
  EXPECT_EQ(s.body, Formatted(R"({"Num":0,"Limit":10,"Offset":0})"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_STREQ(found.front().szName, "Ada");
  // The base record has room for one card, and it is filled from the reply's "ACSPersonCardList".
  EXPECT_EQ(found.front().udwCardID, 70u);
  EXPECT_STREQ(found.front().szCardNo, "C-70");
  EXPECT_STREQ(found.front().stStaff.szDeptName, "Lab");
  // One person matches, so "num_off" -1 brings "Num" to 0 and the search ends with 205 although
  // the list still has an entry. A missing list gives 205 as well, but a record that cannot be
  // read gives 204.
  struct Case {
    const char *knobs;
    int rc;
    const char *line;
  } cases[] = {
      {R"("num_off": -1, "knobs_path": "PersonList")", 205, "getACSPersonlist faild, no result"},
      {R"("missing": ["ACSPersonBaseList"])", 205, "ACSPersonBaseList List is NULL"},
      {R"("missing": ["Identification"])", 204,
       "ParseACSPersonBaseInfo, Parse ACS Person Info fail, retcode : 204"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    sim_.config(R"({"knobs": null})");
    knobs(c.knobs);
    // The search above left a person in the list. Without clearing it the check for an empty list
    // after a failure would mean nothing.
    found.clear();
    tagTALVEXQueryResultInfo r{};
    const std::string text = logOf([&] { EXPECT_EQ(pacs_.getACSPersonlist(found, &q, &r), c.rc); });
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_TRUE(found.empty());
  }
}

// ---- cards -------------------------------------------------------------------------------

TEST_F(PacsZeze, CardBatchesListsAndHolders) {
  // Adding: the card array is required; results stop at the room and "Num".
  const size_t before = sim_.requestCount();
  // A count of 2 without an array is refused with 130 before a request is made, and the null
  // result list does not change that.
  tagTALVEXACSCardList missing{2, nullptr};
  EXPECT_EQ(pacs_.addACSCardList(&missing, nullptr), 130);
  EXPECT_EQ(sim_.requestCount(), before);
  auto cards = std::make_unique<tagTALVEXACSCardInfo[]>(3);
  for (uint32_t i = 0; i < 3; ++i) {
    std::snprintf(cards[i].szCardNo, sizeof cards[i].szCardNo, "N-%u", i);
    cards[i].udwReqSeq = i + 1;
    cards[i].udwCardType = 2;
  }
  tagTALVEXACSCardList batch{3, cards.get()};
  tagTALVEXACSCardResultInfo res[4]{};
  tagTALVEXACSCardResultList out{4, 9, res, {}};
  // Three cards are sent and the reply claims 3 - 1 = 2. The count out goes from the room of 4 to
  // 2, the status from 9 to 0, and the third slot stays zero.
  knobs(R"("num_off": -1, "knobs_path": "Card$")");
  ASSERT_EQ(pacs_.addACSCardList(&batch, &out), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Card");
  char *first =
      cJSON_PrintUnformatted(cJSON_GetArrayItem(cJSON_GetObjectItem(s.doc, "ACSCardList"), 0));
  // A card in an add batch goes out without a time section or password, though the record has
  // fields for both; modifyACSCard is where they are sent.
  EXPECT_STREQ(first, R"({"CardNo":"N-0","ReqSeq":1,"CardID":0,"Status":0,"CardType":2})");
  cJSON_free(first);
  EXPECT_EQ(out.udwNum, 2u);
  EXPECT_EQ(out.udwStatus, 0u);
  EXPECT_EQ(res[1].udwReqSeq, 2u);
  EXPECT_EQ(res[2].udwReqSeq, 0u);
  sim_.config(R"({"knobs": null})");

  // Deleting: "Num" 0 gives 0 with the count 0.
  uint32_t ids[2] = {res[0].udwID, 555};
  tagTALVEXACSIDList idList{2, ids};
  tagTALVEXACSCardDeleteResultInfo dres[2]{};
  tagTALVEXACSCardDeleteResultList dout{2, 0, dres, {}};
  ASSERT_EQ(pacs_.deleteACSCardList(&idList, &dout), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":2,"IDList":[)" + std::to_string(ids[0]) + R"(,555]})"));
  EXPECT_EQ(dout.udwNum, 2u);
  EXPECT_EQ(dres[1].udwResultCode, 40004u);
  knobs(R"("num_off": -2, "knobs_path": "Card$")");
  // udwNum is the room on the way in and the number of results on the way out, so it is set again
  // before the list is reused.
  dout.udwNum = 2;
  // The reply now claims 2 - 2 = 0. For a delete that is still success, whereas a search whose
  // count is 0 returns 205.
  ASSERT_EQ(pacs_.deleteACSCardList(&idList, &dout), 0);
  EXPECT_EQ(dout.udwNum, 0u);
  sim_.config(R"({"knobs": null})");

  // One card with its holder; one without leaves the holder as it was.
  auto card = std::make_unique<tagTALVEXACSCardInfo>();
  ASSERT_EQ(pacs_.getACSCard(70, card.get()), 0);
  EXPECT_EQ(card->udwCardID, 70u);
  EXPECT_STREQ(card->szCardNo, "C-70");
  EXPECT_EQ(card->udwCardType, 1u);
  EXPECT_EQ(card->stTimeSection.tEndTime, 1800000000);
  EXPECT_STREQ(card->stPersonInfo.szName, "Ada");
  auto loose = std::make_unique<tagTALVEXACSCardInfo>();
  // The name is a marker: card 71 has no holder, so the reader must not touch or clear
  // stPersonInfo. A caller who reuses a record can see the former holder there.
  std::snprintf(loose->stPersonInfo.szName, 8, "keep");
  ASSERT_EQ(pacs_.getACSCard(71, loose.get()), 0);
  EXPECT_EQ(loose->udwStatus, 1u);
  EXPECT_STREQ(loose->stPersonInfo.szName, "keep");
  knobs(R"("missing": ["Identification"])");
  // With a single card, a holder that cannot be read fails the whole call. The list below only
  // drops the card in question.
  const std::string log = logOf([&] { EXPECT_EQ(pacs_.getACSCard(70, card.get()), 204); });
  EXPECT_NE(log.find("Parse response fail, retcode : 204, url : /ZEZE/V1.0/PACS/Card/70"),
            std::string::npos);
  // The list leaves out a card whose holder cannot be read.
  std::list<tagTALVEXACSCardInfo> found;
  tagTALVEXACSCardQuery all{1, 10, 0};
  tagTALVEXQueryResultInfo result{};
  sim_.config(R"({"knobs": null})");
  // Person 9 has no "Identification" and so cannot be read as a holder; that affects card 2. Cards
  // 1 and 3 belong to Ada.
  state(R"("cards": {"1": {"CardID": 1, "Status": 1, "Holder": 1},)"
        R"( "2": {"CardID": 2, "Status": 1, "Holder": 9},)"
        R"( "3": {"CardID": 3, "Status": 1, "Holder": 1}},)"
        R"( "persons": {"1": {"ID": 1, "Name": "Ada", "Identification": {"Type": 1}},)"
        R"( "9": {"ID": 9, "Name": "Nobody"}})");
  // "Num" becomes 3 - 1 = 2 and is reported as it stands, but it does not limit the reading: all
  // three cards are gone through, card 2 is dropped, and card 3 is last. That the list also has
  // two entries is a coincidence of these numbers.
  knobs(R"("num_off": -1, "knobs_path": "Card$")");
  ASSERT_EQ(pacs_.getACSCardList(&all, found, &result), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Card?Status=1&Limit=10&Offset=0");
  EXPECT_EQ(result.udwNum, 2u);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found.back().udwCardID, 3u);
  sim_.config(R"({"knobs": null})");
  // No card has the status 7, and an empty result is reported as 205.
  tagTALVEXACSCardQuery none{7, 10, 0};
  EXPECT_EQ(pacs_.getACSCardList(&none, found, &result), 205);

  // A person's cards, bound and unbound.
  tagTALVEXACSPersonCardInfo pc[2]{};
  pc[0].udwCardID = 2;
  pc[0].udwReqSeq = 5;
  pc[0].stTimeSection = {10, 20, {}};
  pc[1].udwCardID = 77;
  tagTALVEXACSPersonCardList bind{2, pc};
  tagTALVEXACSCardResultInfo bres[5]{};
  tagTALVEXACSCardResultList bout{5, 0, bres, {}};
  ASSERT_EQ(pacs_.bindACSPersonCard(1, &bind, &bout), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/1/Card");
  EXPECT_EQ(bout.udwNum, 2u);
  EXPECT_EQ(bres[0].udwReqSeq, 5u);
  EXPECT_EQ(bres[1].udwResultCode, 40004u);
  std::list<tagTALVEXACSPersonCardInfo> mine;
  ASSERT_EQ(pacs_.getACSPersonCardList(1, mine), 0);
  // Ada held cards 1 and 3 already, and binding card 2 makes three. The failed card 77 is not
  // among them.
  EXPECT_EQ(mine.size(), 3u);
  uint32_t drop[2] = {7, 9};
  tagTALVEXACSIDList unbind{2, drop};
  ASSERT_EQ(pacs_.unBindACSPersonCard(12, &unbind), 0);
  last(s);
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/12/Card");
  // The array is called "CardIDList" here, while deleting cards sends the same kind of list as
  // "IDList".
  EXPECT_EQ(s.body, Formatted(R"({"Num":2,"CardIDList":[7,9]})"));
  mine.clear();
  // Person 9 held just card 2, which the bind above moved to person 1, so nothing is left and the
  // result is 205.
  EXPECT_EQ(pacs_.getACSPersonCardList(9, mine), 205);
  EXPECT_EQ(pacs_.bindACSPersonCard(1, nullptr, &bout), 130);
}

// The password is encrypted with the device's RSA key, and this test follows how that key is
// obtained, replaced and found unusable.
TEST_F(PacsZeze, CardPasswordTravelsUnderTheDeviceKey) {
  auto card = std::make_unique<tagTALVEXACSCardInfo>();
  card->udwCardID = 70;
  std::snprintf(card->szCardNo, sizeof card->szCardNo, "C-70");
  std::snprintf(card->szPassword, sizeof card->szPassword, "pw-Secret-93");
  // No key held: it is learnt before the first password goes out.
  std::string log = logOf([&] { ASSERT_EQ(pacs_.modifyACSCard(70, card.get()), 0); });
  // The order matters: the key request has to come before the PUT, since the password cannot be
  // written without the key.
  EXPECT_EQ(probe_.paths(),
            (std::vector<std::string>{zeze_test::kRsaV11, "/ZEZE/V1.0/PACS/Card/70"}));
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.members(), "CardNo,CardID,Status,CardType,TimeSection,Password,RSAPublicKey");
  EXPECT_EQ(probe_.decrypt(s.text("Password")), "pw-Secret-93");
  EXPECT_EQ(pacs_.getLoginInfo().m_enAuthMode, 2);
  // The public key used goes out beside the password and matches the one now kept in the login
  // info, which is where later calls find it.
  const cJSON *key = cJSON_GetObjectItem(s.doc, "RSAPublicKey");
  EXPECT_EQ(std::string(cJSON_GetObjectItem(key, "RSAPublicKeyE")->valuestring),
            pacs_.getLoginInfo().m_strRSAPublicKeyE);
  // Neither the plain password nor its encrypted form may appear in the log.
  EXPECT_EQ(log.find("pw-Secret-93"), std::string::npos);
  EXPECT_EQ(log.find(s.text("Password")), std::string::npos);

  // After a rekey: one refusal, one fetch (V1.1, or V1.0 after a 404), one
  // more try; a second refusal is the result.
  struct Case {
    const char *name;
    const char *config;
    int rc;
    std::vector<std::string> paths;
  } cases[] = {
      {"V1.1",
       R"({"rsa_v11": true})",
       0,
       {"/ZEZE/V1.0/PACS/Card/70", zeze_test::kRsaV11, "/ZEZE/V1.0/PACS/Card/70"}},
      {"V1.0",
       R"({"rsa_v11": false})",
       0,
       {"/ZEZE/V1.0/PACS/Card/70", zeze_test::kRsaV11, zeze_test::kRsaV10,
        "/ZEZE/V1.0/PACS/Card/70"}},
      {"twice",
       R"({"rsa_v11": true, "family_state": {"pacs": {"refuse_card_puts": 2}}})",
       60068,
       {"/ZEZE/V1.0/PACS/Card/70", zeze_test::kRsaV11, "/ZEZE/V1.0/PACS/Card/70"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The device changes its key while the library keeps the old one, so the first PUT of each
    // case is bound to be refused.
    sim_.post("/__sim/rekey");
    sim_.config(c.config);
    // The reset empties the record of requests, so the paths compared below start with this case's
    // own first PUT.
    sim_.post("/__sim/reset");
    sim_.config(c.config);
    log = logOf([&] { EXPECT_EQ(pacs_.modifyACSCard(70, card.get()), c.rc); });
    EXPECT_EQ(probe_.paths(), c.paths);
    last(s);
    if (c.rc == 0) {
      // The last PUT decrypts under the new key, so the retry encrypted the password afresh
      // instead of repeating the refused body.
      EXPECT_EQ(probe_.decrypt(s.text("Password")), "pw-Secret-93");
    }
    EXPECT_EQ(log.find("pw-Secret-93"), std::string::npos);
  }

  // A key that cannot encrypt: 200 and nothing sent.
  CLoginInfo info = pacs_.getLoginInfo();
  info.m_strRSAPublicKeyN = "00";
  pacs_.setLoginInfo(info);
  sim_.post("/__sim/reset");
  EXPECT_EQ(pacs_.modifyACSCard(70, card.get()), 200);
  // Not even a key request is made: a key that is held but unusable is not replaced by a fresh
  // one.
  EXPECT_EQ(sim_.requestCount(), 0u);
}

// ---- permission groups and the blacklist ----------------------------------------------

TEST_F(PacsZeze, GroupAndBlacklistRequests) {
  tagTALVEXIDResultInfo persons[2] = {{1, 0, {}}, {2, 0, {}}};
  tagTALVEXIDResultInfo doors[1] = {{5, 0, {}}};
  tagTALVEXACSPermissionInfo group{};
  group.udwPermissionID = 3;
  std::snprintf(group.szPermissionName, sizeof group.szPermissionName, "Lab");
  group.udwPermissionType = 1;
  group.dwPersonNum = 2;
  group.pstPersonList = persons;
  group.udwTemplateID = 1;
  group.stTimeSection = {100, 200, {}};
  group.dwDoorNum = 1;
  group.pstDoorList = doors;
  tagTALVEXACSPermGroupEntry entries[1] = {{3, "Lab", {}}};
  tagTALVEXACSPersonPermission perm{1, {100, 200, {}}, entries};
  tagTALVEXACSPersonTimeInfo times[1] = {{7, {1, 2, {}}, {}}};
  tagTALVEXACSPersonTimeList timeList{1, times};
  // An empty list with a null pointer is valid for deletePersonPermission: the request is still
  // sent, with "PersonNum" 0 and an empty array.
  tagTALVEXACSIDList noIds{0, nullptr};
  tagTALVEXACSPersonBlacklistInfo black{};
  black.udwID = 50;
  black.udwType = 2;
  std::snprintf(black.szNumber, sizeof black.szNumber, "BL-X");
  tagTALVEXIDResultInfo blackIds[1] = {{50, 0, {}}};
  tagTALVEXIDResultList blackList{1, blackIds};
  uint32_t created = 0, createdBlack = 0;
  // Add and modify send the same body. The add therefore carries the record's ID 3 too, although
  // the device answers with an ID of its own.
  const std::string groupBody =
      R"({"PermissionID":3,"PermissionName":"Lab","PermissionType":1,"PersonNum":2,)"
      R"("PersonList":[1,2],"TemplateID":1,"TimeSection":{"StartTime":100,"EndTime":200},)"
      R"("DoorNum":1,"DoorList":[5]})";
  // The calls are lambdas that capture by reference, so they run when the loop reaches them and in
  // table order, and what they write to created and createdBlack can be read afterwards.
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method, *target;
    std::string body;
  } ops[] = {
      {"setACSPersonPermission", [&] { return pacs_.setACSPersonPermission(1, &perm); }, "PUT",
       "/ZEZE/V1.0/PACS/Person/1/Permission",
       R"({"TimeSection":{"StartTime":100,"EndTime":200},"Nums":1,)"
       R"("PermissionGroupList":[{"PermissionGroupID":3,"PermissionGroupName":"Lab"}]})"},
      {"addACSPersonPermissionGroup",
       [&] { return pacs_.addACSPersonPermissionGroup(&group, &created); }, "POST",
       "/ZEZE/V1.0/PACS/PermissionGroup", groupBody},
      {"modifyACSPersonPermissionGroup",
       [&] { return pacs_.modifyACSPersonPermissionGroup(&group); }, "PUT",
       "/ZEZE/V1.0/PACS/PermissionGroup/3", groupBody},
      {"addPersonPermission", [&] { return pacs_.addPersonPermission(3, &timeList); }, "POST",
       "/ZEZE/V1.0/PACS/PermissionGroup/3/Person",
       R"({"PersonNum":1,"PersonList":[{"ID":7,"TimeSection":{"StartTime":1,"EndTime":2}}]})"},
      {"deletePersonPermission", [&] { return pacs_.deletePersonPermission(3, &noIds); }, "DELETE",
       "/ZEZE/V1.0/PACS/PermissionGroup/3/Person", R"({"PersonNum":0,"PersonList":[]})"},
      {"addACSPersonBlackList", [&] { return pacs_.addACSPersonBlackList(&black, &createdBlack); },
       "POST", "/ZEZE/V1.0/PACS/Person/BlackList",
       R"({"ID":50,"IdentificationInfo":{"Type":2,"Number":"BL-X"}})"},
      {"modifyACSPersonBlackList", [&] { return pacs_.modifyACSPersonBlackList(&black); }, "PUT",
       "/ZEZE/V1.0/PACS/Person/BlackList/50",
       R"({"ID":50,"IdentificationInfo":{"Type":2,"Number":"BL-X"}})"},
      {"deleteACSPersonBlackList", [&] { return pacs_.deleteACSPersonBlackList(&blackList); },
       "DELETE", "/ZEZE/V1.0/PACS/Person/BlackList", R"({"Num":1,"IDList":[50]})"},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    ASSERT_EQ(op.call(), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    // The whole body is compared, so an extra, missing or reordered member fails as well as a
    // wrong value.
    EXPECT_EQ(s.body, Formatted(op.body));
  }
  // The IDs out are those the device assigned, 10 and 60, not the 3 and 50 in the records sent.
  EXPECT_EQ(created, 10u);
  EXPECT_EQ(createdBlack, 60u);
  // No "CreatedID": the ID out stays.
  knobs(R"("missing": ["CreatedID"])");
  // A fixed reply with an empty "Data" takes the place of the simulated add. The call succeeds and
  // no blacklist entry is created, which the count of one further down depends on.
  sim_.config(R"({"routes": {"POST /ZEZE/V1.0/PACS/Person/BlackList": {"json": {"Response":)"
              R"( {"ResponseCode": 0, "StatusCode": 0, "Data": {}}}}}})");
  createdBlack = 77;
  ASSERT_EQ(pacs_.addACSPersonBlackList(&black, &createdBlack), 0);
  EXPECT_EQ(createdBlack, 77u);
  sim_.config(R"({"knobs": null, "routes": {"POST /ZEZE/V1.0/PACS/Person/BlackList": null}})");

  // Reads.
  tagTALVEXACSPersonBlacklistInfo got{};
  // The entry to read is chosen by the ID already in the record; 60 is the one added through the
  // table.
  got.udwID = 60;
  ASSERT_EQ(pacs_.getACSPersonBlackList(&got), 0);
  EXPECT_EQ(got.udwType, 2u);
  EXPECT_STREQ(got.szNumber, "BL-X");
  std::list<tagTALVEXACSPersonBlacklistInfo> blacks;
  tagTALVEXPageQuery page{10, 0};
  tagTALVEXQueryResultInfo result{};
  ASSERT_EQ(pacs_.getACSPersonBlackLists(blacks, &page, &result), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Person/BlackList?Limit=10&Offset=0");
  // Deleting 50 left entry 60 in place, and the add with the fixed reply created nothing.
  EXPECT_EQ(blacks.size(), 1u);
  state(R"("blacklist": {})");
  std::string log =
      logOf([&] { EXPECT_EQ(pacs_.getACSPersonBlackLists(blacks, &page, &result), 205); });
  EXPECT_NE(log.find("getACSPersonBlackLists faild, no result"), std::string::npos);

  // A person's groups: at most the room.
  state(R"("person_permissions": {"1": {"TimeSection": {"StartTime": 5, "EndTime": 6}, "Nums": 5,)"
        R"( "PermissionGroupList": [{"PermissionGroupID": 1, "PermissionGroupName": "a"},)"
        R"( {"PermissionGroupID": 2}, {"PermissionGroupID": 3}, {"PermissionGroupID": 4},)"
        R"( {"PermissionGroupID": 5}]}})");
  tagTALVEXACSPermGroupEntry room[2]{};
  // The 2 is the room of the array; the call replaces it with the number read. Five groups are on
  // the device, so the list is cut to 2 without an error.
  tagTALVEXACSPersonPermission read{2, {}, room};
  ASSERT_EQ(pacs_.getACSPersonPermission(1, &read), 0);
  EXPECT_EQ(read.udwNums, 2u);
  EXPECT_EQ(room[1].udwGroupID, 2u);
  EXPECT_STREQ(room[0].szGroupName, "a");
  EXPECT_EQ(read.stTimeSection.tEndTime, 6);
  knobs(R"("missing": ["Nums"])");
  // Set back to the room so that the 0 below can be told from a value left over. A reply without
  // "Nums" counts as no groups and the call still returns 0.
  read.udwNums = 2;
  ASSERT_EQ(pacs_.getACSPersonPermission(1, &read), 0);
  EXPECT_EQ(read.udwNums, 0u);
  sim_.config(R"({"knobs": null})");
}

TEST_F(PacsZeze, GroupReadsListsAndDeletes) {
  // The three groups disagree with themselves in different ways: 3 is consistent but larger than
  // the room of 10, 4 claims four persons without a list, and 5 claims seven, lists five and has
  // no doors at all.
  state(R"("groups": {"3": {"PermissionID": 3, "PermissionName": "Lab", "PermissionType": 1,)"
        R"( "PersonNum": 12, "PersonList": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12],)"
        R"( "TemplateID": 2, "TimeSection": {"StartTime": 1, "EndTime": 2},)"
        R"( "DoorNum": 2, "DoorList": [5, 7]},)"
        R"( "4": {"PermissionID": 4, "PersonNum": 4, "DoorNum": 0, "DoorList": []},)"
        R"( "5": {"PermissionID": 5, "PersonNum": 7, "PersonList": [1, 2, 3, 4, 5]}})");
  tagTALVEXIDResultInfo persons[10]{}, doors[10]{};
  // Twelve persons do not fit in ten slots, so none are taken, not the first ten, while the doors
  // are still read. Group 5 gives the five persons listed, not the seven claimed. All three calls
  // return 0, so the counts and the log are what tell a caller.
  struct Case {
    uint32_t id;
    int32_t persons;
    int32_t doors;
    const char *line;
  } cases[] = {
      {3, 0, 2, "Parse personlist memory distribution fail, Assigned size:10, Get size:12"},
      {4, 0, 0, "Parse personlist fail"},
      {5, 5, 0, "Parse DoorList fail"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    tagTALVEXACSPermissionInfo g{};
    g.dwPersonNum = 10;
    g.pstPersonList = persons;
    g.dwDoorNum = 10;
    g.pstDoorList = doors;
    const std::string log = logOf([&] { ASSERT_EQ(pacs_.getSinglePermGroupInfo(c.id, &g), 0); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(g.udwPermissionID, c.id);
    EXPECT_EQ(g.dwPersonNum, c.persons);
    EXPECT_EQ(g.dwDoorNum, c.doors);
  }
  // The arrays are shared by all cases. Door 7 comes from group 3, and the two later groups, which
  // have no doors, leave it in place.
  EXPECT_EQ(doors[1].dwID, 7);

  // The list: each group owns arrays as long as the IDs it really has.
  tagTALVEXPagedQuery q{0, nullptr, 10, 0};
  tagTALVEXQueryResultInfo result{};
  std::list<tagTALVEXACSPermissionInfo> groups;
  ASSERT_EQ(pacs_.getACSPermissionGroupList(groups, &q, &result), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/PermissionGroup/PermissionInfo");
  EXPECT_EQ(s.body, Formatted(R"({"Num":0,"Limit":10,"Offset":0})"));
  ASSERT_EQ(groups.size(), 3u);
  auto it = groups.begin();
  // With arrays allocated to fit, the twelve persons that were too many for the caller's ten slots
  // are all here.
  EXPECT_EQ(it->dwPersonNum, 12);
  EXPECT_EQ(it->pstPersonList[11].dwID, 12);
  EXPECT_EQ(it->dwDoorNum, 2);
  ++it;
  EXPECT_EQ(it->dwPersonNum, 0);
  // A group without persons gets a null pointer, so the count has to be checked before the array
  // is used.
  EXPECT_EQ(it->pstPersonList, nullptr);
  ++it;
  EXPECT_EQ(it->dwPersonNum, 5);
  EXPECT_EQ(it->pstPersonList[4].dwID, 5);
  // Releasing must come before groups.clear(), which drops the records and with them the pointers
  // to the arrays.
  for (auto &g : groups) releasePacsRecord(&g);
  // Three groups less 3 gives "Num" 0 and the result 205. The query result is filled in all the
  // same, with the total still 3.
  knobs(R"("num_off": -3, "knobs_path": "PermissionInfo")");
  groups.clear();
  const std::string log =
      logOf([&] { EXPECT_EQ(pacs_.getACSPermissionGroupList(groups, &q, &result), 205); });
  EXPECT_NE(log.find("getACSPermissionGroupList faild, no result"), std::string::npos);
  EXPECT_EQ(result.udwTotal, 3u);
  EXPECT_EQ(result.udwNum, 0u);
  sim_.config(R"({"knobs": null})");

  // The status list: "Num" as given, at most 48 conditions, always the array.
  auto cond = std::make_unique<tagTALVEXQueryConditionList>();
  cond->dwLimit = 5;
  // The record has 48 slots, so 50 is more than it can hold. The number is sent unchanged, but the
  // array must stop at 48 to stay inside astQueryInfoList.
  cond->dwNum = 50;
  for (int i = 0; i < 48; ++i) cond->astQueryInfoList[i] = Cond(1, 1, "x");
  std::list<tagTALVEXACSPermStatus> status;
  ASSERT_EQ(pacs_.getPermStatusList(3, cond.get(), &result, status), 0);
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/PermissionGroup/3/Status");
  EXPECT_EQ(s.members(), "Num,Limit,Offset,QueryInfoList");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 50);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "QueryInfoList")), 48);
  ASSERT_EQ(status.size(), 1u);
  const tagTALVEXACSPermStatus &st = status.front();
  EXPECT_EQ(st.udwPersonID, 1u);
  EXPECT_STREQ(st.szPersonName, "Ada");
  EXPECT_EQ(st.udwDepartmentID, 4u);
  EXPECT_STREQ(st.szDepartmentName, "Lab");
  EXPECT_EQ(st.udwDoorID, 5u);
  EXPECT_STREQ(st.szDoorName, "Front door");
  EXPECT_EQ(st.udwDeviceID, 2u);
  EXPECT_STREQ(st.szDeviceName, "Controller A");
  EXPECT_EQ(st.udwStatus, 1u);

  // Deleting groups: results stop at the room, "Num" and the groups sent.
  struct Del {
    uint32_t room;
    int32_t sent;
    const char *knobs;
    uint32_t count;
    bool filled;
  } dels[] = {{3, 5, "", 3, true},
              {4, 4, R"("num_off": -2)", 2, true},
              {4, 2, R"("missing": ["Result"])", 2, false}};
  for (const Del &d : dels) {
    SCOPED_TRACE(d.knobs);
    sim_.config(R"({"knobs": null})");
    if (*d.knobs) knobs(std::string(d.knobs) + R"(, "knobs_path": "PermissionGroup$")");
    tagTALVEXIDResultInfo ids[5] = {{3, 0, {}}, {4, 0, {}}, {5, 0, {}}, {8, 0, {}}, {9, 0, {}}};
    tagTALVEXIDResultList idList{d.sent, ids};
    // 9 marks an unwritten slot. It is also the last ID sent, but that one is at index 4 and at
    // most three results are written, so the two cannot be confused.
    tagTALVEXBatchOperateInfo res[5] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    tagTALVEXBatchOperateList out{d.room, 0, res};
    ASSERT_EQ(pacs_.deleteACSPersonPermissionGroup(&idList, &out), 0);
    EXPECT_EQ(out.udwNum, d.count);
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(res[k].udwID != 9, k < d.count && d.filled) << k;
    // The delete removed groups, so they are put back for the next case to start from the same
    // ones.
    state(R"("groups": {"3": {}, "4": {}, "5": {}})");
  }
}

}  // namespace
}  // namespace ns_RirIRE
