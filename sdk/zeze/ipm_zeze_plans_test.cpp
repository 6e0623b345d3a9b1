// Plan publishing, the publish check, order plans, the check switch, the
// upload limit and media materials of a publishing server, through the ZEZE
// device's slots against the simulated server: what each operation sends,
// what it reads back into the caller's records and lists, and its codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_ipm_records.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

// The initialiser runs during static initialisation, so the environment is registered before any
// test starts. GoogleTest takes ownership of the object, so nothing here may delete it; the
// pointer exists to give the call a place to run.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// Prefix shared by the expected request texts and the keys of canned replies, so both sides of a
// comparison change together.
const std::string kP = "/ZEZE/V1.0/IPM";

// Each test calls an operation through dev(), then looks at the simulated server from outside:
// lastRequest() for what arrived, stateOf() for what it now holds. Before a call, state() seeds
// the server's data, canned() fixes one reply, and knobs() makes requests fail.
class PublishPlans : public zeze_test::DisplayDeviceTest {
 protected:
  // Set in the constructor because GoogleTest runs that before any SetUp, so the value is in place
  // whichever set-up step reads it.
  PublishPlans() { family_ = "ipm2"; }
  // Answers the request `key` ("<METHOD> <path>") with `data` as "Data".
  void canned(const std::string &key, const std::string &data) {
    // Both parts are spliced in unescaped, so data must be a complete JSON value and key may hold
    // no quotes. For example, key "GET /x" with data {} yields "canned":{"GET /x":{}}. Keys carry
    // no query string: the listing tests set one without "?Limit=" and still get their reply.
    state(R"("canned":{")" + key + R"(":)" + data + "}");
  }
};

// N is deduced from the destination array, so a plain pointer does not compile and the bound
// cannot drift from the field's size. Longer text is cut to N-1 characters and is still
// terminated.
template <size_t N>
void copyText(char (&dst)[N], const char *src) {
  std::snprintf(dst, N, "%s", src);
}

TEST_F(PublishPlans, RequestsAndBodies) {
  // The second ID has all 32 bits set and is expected in the body as -1: IDs go out as signed
  // 32-bit numbers although the fields are unsigned.
  uint32_t programs[2] = {5, 0xFFFFFFFFu};
  uint32_t players[1] = {9};
  tagTALVEXIPMPlanPublishInfo plan{};
  plan.stProgramIDList = {2, programs};
  plan.stPlayerIDList = {1, players};
  plan.stPlanTimeInfo.udwPlanType = 2;
  copyText(plan.stPlanTimeInfo.szPlayDate, "2026-12-24");
  copyText(plan.stPlanTimeInfo.szPlayTime, "08:00-09:00");
  copyText(plan.stPlanTimeInfo.szPlayWeek, "1,3");
  // A copy of the plan with the player count set to 0 but the pointer left valid. The expected
  // body has no "PlayerIDList" at all, so the count decides whether the array is written, not the
  // pointer.
  tagTALVEXIPMPlanPublishInfo noPlayers = plan;
  noPlayers.stPlayerIDList = {0, players};
  // Zero IDs with a null array: the expected bodies carry the count 0 and leave out the list
  // member.
  tagTALVEXIDList none{0, nullptr};
  uint32_t two[2] = {7, 8};
  tagTALVEXIDList ids{2, two};
  tagTALVEXBatchResult results[2] = {};
  tagTALVEXBatchResultList out{0, results};
  tagTALVEXIPMCheckInfo verdicts[2] = {{71, 1}, {72, 2}};
  tagTALVEXIPMCheckInfoList check{2, verdicts, {}};
  copyText(check.szComments, "fine");
  // A count of 2 with no array behind it. The request must still hold two entries, written as
  // empty objects, and the empty comment must still appear as "Comments":"".
  tagTALVEXIPMCheckInfoList blank{2, nullptr, {}};
  tagTALVEXQueryCond conds[1] = {{3, 1, "Hall"}};
  tagTALVEXQueryCondList query{10, 0, 1, conds};
  // The offset 0xFFFFFFFE is expected in the query string as -2, the same signed rendering as for
  // IDs, and three conditions without an array become three empty objects.
  tagTALVEXQueryCondList threeBlank{5, 0xFFFFFFFEu, 3, nullptr};
  // A negative count is sent as it stands, "Num":-1, next to an empty array; the valid conds
  // pointer is not followed.
  tagTALVEXQueryCondList negative{2, 1, -1, conds};
  std::list<tagTALVEXIPMPublishCheckInfo> items;
  std::list<tagTALVEXIPMPlayerNameInfo> names;
  tagTALVEXPageResult page{};
  tagTALVEXIPMOrderPlanInfo order{};
  order.udwOrderID = 4;
  order.udwOrderType = 2;
  order.udwValue = 30;
  order.udwEnable = 1;
  copyText(order.szEffectiveDate, "2026-12-01~2026-12-31");
  copyText(order.szExecutionTime, "07:30");
  copyText(order.szEffectiveWeek, "1,2,3");
  copyText(order.szPlayerName, "Hall");
  copyText(order.szUserName, "admin");
  // Used twice: nested under "OrderInfo" when a plan is added, and as the whole body when it is
  // modified. Member order matters, since requests are compared as text.
  const std::string orderJson =
      R"({"OrderID":4,"OrderType":2,"Value":30,"Enable":1,"EffectiveDate":"2026-12-01~2026-12-31",)"
      R"("ExecutionTime":"07:30","EffectiveWeek":"1,2,3","PlayerName":"Hall","UserName":"admin"})";
  tagTALVEXIPMOrderPlanStatus status{{0, nullptr}, 1};
  tagTALVEXIPMOrderPlanStatus statusTwo{{2, two}, 0};
  std::list<tagTALVEXIPMOrderPlanInfo> plans;
  bool enabled = false;
  uint32_t maxUpload = 0;
  std::list<tagTALVEXIPMMediaMaterialInfo> materials;
  tagTALVEXIPMMediaMaterialInfo material{};
  // An ID of 0 is still written to the upload request; it is not treated as absent.
  material.udwID = 0;
  copyText(material.szName, "intro.mp4");
  // Larger than 32 bits can hold, so a narrowed size would show up in the expected
  // "Size":5000000000.
  material.llSize = 5000000000LL;
  material.udwOrgID = 2;
  material.udwTime = 1700000000;
  copyText(material.szUserName, "op");
  material.udwType = 2;
  copyText(material.szThumbnailPath, "/t/x.jpg");
  copyText(material.szPreviewPath, "/p/x.jpg");
  copyText(material.szMD5, "abc");
  // This field and the video length are set to 9 on purpose: neither appears in the expected
  // upload body, which ends with "MD5".
  material.udwPageNum = 9;
  material.udwVideoTimeLength = 9;
  // Filled by the create row and read by the upload status row after it, so those two rows must
  // keep their order.
  tagTALVEXIPMUploadTaskInfo task{};
  // One row per call. The lambdas capture the locals by reference, so results stay visible after
  // the loop and the same rows can run again under a failing server. The request text is method,
  // path with query, a space, then the body; a GET therefore ends in a space.
  struct Op {
    const char *name;
    std::function<int()> call;
    std::string request;
  } ops[] = {
      {"addPlanPublishTask", [&] { return dev().addPlanPublishTask(&plan, nullptr); },
       "POST " + kP +
           R"(/Publish/PlanPublish {"ProgramIDNum":2,"ProgramIDList":[5,-1],"PlayerIDNum":1,)"
           R"("PlayerIDList":[9],"PlanTimeInfo":{"PlanType":2,"PlayDate":"2026-12-24",)"
           R"("PlayTime":"08:00-09:00","PlayWeek":"1,3"}})"},
      {"addPlanPublishTask", [&] { return dev().addPlanPublishTask(&noPlayers, nullptr); },
       "POST " + kP +
           R"(/Publish/PlanPublish {"ProgramIDNum":2,"ProgramIDList":[5,-1],"PlayerIDNum":0,)"
           R"("PlanTimeInfo":{"PlanType":2,"PlayDate":"2026-12-24",)"
           R"("PlayTime":"08:00-09:00","PlayWeek":"1,3"}})"},
      {"deletePlanPublishTask", [&] { return dev().deletePlanPublishTask(&ids, &out); },
       "DELETE " + kP + R"(/Publish/PlanPublish {"PublishIDNum":2,"PublishIDList":[7,8]})"},
      {"deletePlanPublishTask", [&] { return dev().deletePlanPublishTask(&none, &out); },
       "DELETE " + kP + R"(/Publish/PlanPublish {"PublishIDNum":0})"},
      {"modifyPlanPublish", [&] { return dev().modifyPlanPublish(200, &plan.stPlanTimeInfo); },
       "PUT " + kP +
           R"(/Publish/PlanPublish/200 {"PlanType":2,"PlayDate":"2026-12-24",)"
           R"("PlayTime":"08:00-09:00","PlayWeek":"1,3"})"},
      {"submitPublishCheck", [&] { return dev().submitPublishCheck(&check); },
       "POST " + kP +
           R"(/Publish/PublishCheck {"CheckInfoNum":2,"CheckInfoList":[{"PublishID":71,"Status":1},)"
           R"({"PublishID":72,"Status":2}],"Comments":"fine"})"},
      {"submitPublishCheck", [&] { return dev().submitPublishCheck(&blank); },
       "POST " + kP +
           R"(/Publish/PublishCheck {"CheckInfoNum":2,"CheckInfoList":[{},{}],)"
           R"("Comments":""})"},
      {"deletePublishCheck", [&] { return dev().deletePublishCheck(&ids, &out); },
       "DELETE " + kP +
           R"(/Publish/PublishCheck {"PublishGroupIDNum":2,"PublishGroupIDList":[7,8]})"},
      {"deletePublishCheck", [&] { return dev().deletePublishCheck(&none, &out); },
       "DELETE " + kP + R"(/Publish/PublishCheck {"PublishGroupIDNum":0})"},
      {"getPublishCheckInfoList",
       [&] { return dev().getPublishCheckInfoList(&query, items, &page); },
       "POST " + kP +
           R"(/Publish/PublishCheck/QueryByCondition?Limit=10&Offset=0 {"Num":1,"QueryInfoList":)"
           R"([{"QryType":3,"QryCondition":1,"QryData":"Hall"}]})"},
      {"getPublishCheckInfoList",
       [&] { return dev().getPublishCheckInfoList(&threeBlank, items, &page); },
       "POST " + kP +
           R"(/Publish/PublishCheck/QueryByCondition?Limit=5&Offset=-2 {"Num":3,)"
           R"("QueryInfoList":[{},{},{}]})"},
      {"getIPMPlayerNameInfoList", [&] { return dev().getIPMPlayerNameInfoList(10, names); },
       "GET " + kP + "/Publish/PublishCheck/QueryPlayerName/10 "},
      {"addIPMOrderPlan",
       [&] {
         // The order is copied into the request record together with an empty player list, so no
         // plan is created for anybody.
         tagTALVEXIPMOrderPlanAddInfo add{{0, nullptr}, order};
         uint32_t created[1] = {};
         tagTALVEXIDList made{1, created};
         // With no players the operation ends in 205, the code the OrderPlans test also expects
         // for an empty "OrderIDList". It is mapped to 0 so that the loop can demand success of
         // every row; any other code becomes -9.
         return dev().addIPMOrderPlan(&add, &made) == 205 ? 0 : -9;
       },
       "POST " + kP + R"(/OrderPlan {"PlayerIDNum":0,"OrderInfo":)" + orderJson + "}"},
      {"modifyIPMOrderPlan", [&] { return dev().modifyIPMOrderPlan(&order); },
       "PUT " + kP + "/OrderPlan " + orderJson},
      {"setIPMOrderPlanStatus", [&] { return dev().setIPMOrderPlanStatus(&status); },
       "PUT " + kP + R"(/OrderPlan/Enable {"OrderIDNum":0,"Enable":1})"},
      {"setIPMOrderPlanStatus", [&] { return dev().setIPMOrderPlanStatus(&statusTwo); },
       "PUT " + kP + R"(/OrderPlan/Enable {"OrderIDNum":2,"OrderIDList":[7,8],"Enable":0})"},
      {"getIPMOrderPlanInfoList",
       [&] { return dev().getIPMOrderPlanInfoList(&negative, plans, &page); },
       "POST " + kP +
           R"(/OrderPlan/QueryByCondition?Limit=2&Offset=1 {"Num":-1,"QueryInfoList":[]})"},
      {"setIPMPublishStatus", [&] { return dev().setIPMPublishStatus(true); },
       "POST " + kP + R"(/Publish/PublishCheck/Enable {"EnableCheck":1})"},
      {"getIPMPublishStatus", [&] { return dev().getIPMPublishStatus(&enabled); },
       "GET " + kP + "/Publish/PublishCheck/Enable "},
      {"setIPMPublishStatus", [&] { return dev().setIPMPublishStatus(false); },
       "POST " + kP + R"(/Publish/PublishCheck/Enable {"EnableCheck":0})"},
      {"setIPMMaxUploadSize", [&] { return dev().setIPMMaxUploadSize(4000000000u); },
       "POST " + kP + R"(/MaxUploadSize {"MaxUploadSize":4000000000})"},
      {"getIPMMaxUploadSize", [&] { return dev().getIPMMaxUploadSize(&maxUpload); },
       "GET " + kP + "/MaxUploadSize "},
      {"getMediaMaterialInfoList",
       [&] { return dev().getMediaMaterialInfoList(2, 10, 0, materials, &page); },
       "GET " + kP + "/MediaMaterial?OrgID=2&Limit=10&Offset=0 "},
      {"deleteMediaMaterial", [&] { return dev().deleteMediaMaterial(3, &none, &out); },
       "DELETE " + kP + R"(/MediaMaterial {"OrgID":3,"MediaMaterialNum":0})"},
      {"deleteMediaMaterial", [&] { return dev().deleteMediaMaterial(2, &ids, &out); },
       "DELETE " + kP +
           R"(/MediaMaterial {"OrgID":2,"MediaMaterialNum":2,"MediaMaterialIDList":[7,8]})"},
      {"createMediaMaterialUploadTaskInfoList",
       [&] { return dev().createMediaMaterialUploadTaskInfoList(&material, &task); },
       "POST " + kP +
           R"(/MediaMaterial {"ID":0,"Name":"intro.mp4","Size":5000000000,"OrgID":2,)"
           R"("Time":1700000000,"UserName":"op","Type":2,"ThumbnailPath":"/t/x.jpg",)"
           R"("PreviewPath":"/p/x.jpg","MD5":"abc"})"},
      {"getMediaMaterialUploadStatus", [&] { return dev().getMediaMaterialUploadStatus(&task); },
       "GET " + kP + "/MediaMaterial/UploadStatus?UploadTaskID=task%20202%2Fa%26b "},
  };
  // Seeds a plan with ID 4, the ID carried by the order that the modify row sends.
  state(R"("order_plans":[{"OrderID":4}])");
  // Rows build on each other, so their order is part of the test. The check switch is turned on,
  // read, then turned off. The last row expects a task ID with number 202, whereas the first task
  // in MaterialUploadsInChunks gets 200, so inserting or moving rows that create things can change
  // that text.
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    EXPECT_EQ(lastRequest(), op.request);
  }
  // The server ends with the switch off because the row setting it to false comes last, while
  // enabled below is true because it was read between the two settings.
  EXPECT_EQ(stateOf("check_enabled"), "0");
  EXPECT_EQ(stateOf("max_upload"), "4000000000");
  EXPECT_TRUE(enabled);
  EXPECT_EQ(maxUpload, 4000000000u);
  // From here the server answers with status 60005, and each operation must hand that code back
  // and log a line naming itself.
  knobs(R"("status":60005)");
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    // This row's lambda turns every code but 205 into -9, so 60005 could not be seen through it.
    if (std::string(op.name) == "addIPMOrderPlan") continue;
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid during the call.
    expectLogged(op.call, 60005,
                 (std::string("(") + op.name + ") operation fail, retcode : 60005").c_str());
  }
}

TEST_F(PublishPlans, CheckItemsAppendPageAfterPage) {
  // The first value is the page size and the second the offset. Two pages of 2 out of 5 items give
  // offsets 0 and 2, with the fifth item left unread.
  tagTALVEXQueryCondList query{2, 0, 0, nullptr};
  std::list<tagTALVEXIPMPublishCheckInfo> items;
  tagTALVEXPageResult page{};
  ASSERT_EQ(dev().getPublishCheckInfoList(&query, items, &page), 0);
  EXPECT_EQ(page.udwTotal, 5u);
  EXPECT_EQ(page.udwOffset, 0u);
  EXPECT_EQ(page.udwNum, 2u);
  query.udwOffset = 2;
  ASSERT_EQ(dev().getPublishCheckInfoList(&query, items, &page), 0);
  EXPECT_EQ(page.udwOffset, 2u);
  // The same list goes into both calls and must grow from 2 to 4: the operation appends and does
  // not clear. The assertion also guards the use of back() below.
  ASSERT_EQ(items.size(), 4u);
  std::vector<uint32_t> groups;
  for (const auto &i : items) groups.push_back(i.udwPublishGroupID);
  EXPECT_EQ(groups, (std::vector<uint32_t>{10, 11, 12, 13}));
  // The fourth item, so its numbered values end in 3 or 4: program 103, name P3, date 2026-12-04.
  // It checks the flat fields as well as those inside the nested plan time.
  const tagTALVEXIPMPublishCheckInfo &last = items.back();
  EXPECT_EQ(last.udwProgramID, 103u);
  EXPECT_STREQ(last.szProgramName, "P3");
  EXPECT_STREQ(last.szPublishUserName, "admin");
  EXPECT_EQ(last.udwPublishType, 1u);
  EXPECT_EQ(last.stPlanTimeInfo.udwPlanType, 2u);
  EXPECT_STREQ(last.stPlanTimeInfo.szPlayDate, "2026-12-04");
  EXPECT_STREQ(last.stPlanTimeInfo.szPlayTime, "08:00-09:00");
  EXPECT_STREQ(last.stPlanTimeInfo.szPlayWeek, "1,3,5");
  EXPECT_EQ(last.udwPublishTime, 1700000003u);
  EXPECT_EQ(last.udwTerminalNumber, 4u);

  // Counts against the array the reply holds.
  const std::string key = "POST " + kP + "/Publish/PublishCheck/QueryByCondition";
  // The first item carries "PlayDate" directly rather than inside a plan time object. It must not
  // be picked up, so the checks below expect an empty date and plan type 0.
  const std::string three = R"([{"PublishGroupID":1,"PlayDate":"x"},{"PublishGroupID":2},)"
                            R"({"PublishGroupID":3}])";
  struct Case {
    // Only the start of a reply; the loop adds the three-item array and the closing brace.
    const char *data;
    size_t appended;
    // Items appended and the reported count are the smaller of "Num" and the array length. With
    // three items, "Num" 5 gives 3, 2 gives 2 and 0 gives 0; when the array has another name, the
    // count is 0 even though "Num" says 4.
    uint32_t num;
  } cases[] = {
      {R"({"Num":5,"PublishCheckInfoList":)", 3, 3},
      {R"({"Num":2,"PublishCheckInfoList":)", 2, 2},
      {R"({"Num":0,"PublishCheckInfoList":)", 0, 0},
      {R"({"Num":4,"Other":)", 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    canned(key, std::string(c.data) + three + "}");
    std::list<tagTALVEXIPMPublishCheckInfo> got;
    // Starts as total 7, offset 8, count 9. The replies hold no total or offset, so 7 and 8 must
    // survive, while the 9 must be overwritten, even by 0.
    tagTALVEXPageResult p{7, 8, 9};
    ASSERT_EQ(dev().getPublishCheckInfoList(&query, got, &p), 0);
    EXPECT_EQ(got.size(), c.appended);
    EXPECT_EQ(p.udwNum, c.num);
    EXPECT_EQ(p.udwTotal, 7u);  // missing members leave their fields
    EXPECT_EQ(p.udwOffset, 8u);
    if (!got.empty()) {
      EXPECT_EQ(got.front().stPlanTimeInfo.udwPlanType, 0u);
      EXPECT_STREQ(got.front().stPlanTimeInfo.szPlayDate, "");
    }
  }
  // A failed request leaves the list and the page as they were.
  knobs(R"("status":60005)");
  // Holds distinct non-zero values so that a write on the failure path would be noticed.
  tagTALVEXPageResult kept{1, 2, 3};
  EXPECT_EQ(dev().getPublishCheckInfoList(&query, items, &kept), 60005);
  EXPECT_EQ(items.size(), 4u);
  EXPECT_EQ(kept.udwNum, 3u);
}

TEST_F(PublishPlans, PlayerNamesAndDeleteResults) {
  std::list<tagTALVEXIPMPlayerNameInfo> names;
  ASSERT_EQ(dev().getIPMPlayerNameInfoList(10, names), 0);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names.back().udwPublishID, 72u);
  EXPECT_STREQ(names.back().szPlayerName, "Gate");
  // "Num" claims 3 but the array has two entries, so the list grows from 2 to 4. The 300-character
  // name must be cut to 255, and the entry without a name must read as an empty string.
  canned("GET " + kP + "/Publish/PublishCheck/QueryPlayerName/11",
         R"({"Num":3,"QueryPlayerNameResultList":[{"PublishID":1,"PlayerName":")" +
             std::string(300, 'n') + R"("},{"PublishID":2}]})");
  ASSERT_EQ(dev().getIPMPlayerNameInfoList(11, names), 0);
  ASSERT_EQ(names.size(), 4u);
  // Two steps from the start is the first entry appended by the second call.
  EXPECT_EQ(std::strlen(std::next(names.begin(), 2)->szPlayerName), 255u);
  EXPECT_STREQ(names.back().szPlayerName, "");

  // The check items go; the results: one per ID sent at most.
  uint32_t groups[2] = {10, 99};
  tagTALVEXIDList ids{2, groups};
  tagTALVEXBatchResult results[3] = {};
  // The third slot is a sentinel: two IDs are sent, so nothing may be written beyond the second
  // result.
  results[2].udwID = 5;
  // The count is 0 on entry and two results are still filled. It is output only, so the array must
  // have room for as many results as IDs sent.
  tagTALVEXBatchResultList out{0, results};
  ASSERT_EQ(dev().deletePublishCheck(&ids, &out), 0);
  EXPECT_EQ(out.udwNum, 2u);
  EXPECT_EQ(results[0].udwID, 10u);
  EXPECT_EQ(results[0].udwResultCode, 0u);
  EXPECT_EQ(results[1].udwID, 99u);
  EXPECT_EQ(results[1].udwResultCode, 40004u);
  EXPECT_EQ(stateOf("checks").find(R"("PublishGroupID":10)"), std::string::npos);

  struct Case {
    std::string key, data;
    std::function<int()> call;
    // Plan deletion reports the smallest of "Num", the array length and the IDs sent: 3, 3 and 2
    // give 2, and no array gives 0. Check deletion differs: without a "Result" array it keeps the
    // reply's "Num", here 2, though no result was written.
    uint32_t num;
  } cases[] = {
      {"DELETE " + kP + "/Publish/PlanPublish",
       R"({"Num":2,"Result":[{"ID":1,"ResultCode":3},{"ID":2},{"ID":3}]})",
       [&] { return dev().deletePlanPublishTask(&ids, &out); }, 2},
      {"DELETE " + kP + "/Publish/PlanPublish",
       R"({"Num":3,"Result":[{"ID":1,"ResultCode":3},{"ID":2},{"ID":3}]})",
       [&] { return dev().deletePlanPublishTask(&ids, &out); }, 2},
      {"DELETE " + kP + "/Publish/PlanPublish", R"({"Num":2})",
       [&] { return dev().deletePlanPublishTask(&ids, &out); }, 0},
      {"DELETE " + kP + "/Publish/PublishCheck", R"({"Num":2})",
       [&] { return dev().deletePublishCheck(&ids, &out); }, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    // Clears what the previous row wrote; otherwise the rows without results would see old IDs in
    // the first slot. The sentinel is wiped too and has to be set again.
    std::memset(results, 0, sizeof results);
    results[2].udwID = 5;
    canned(c.key, c.data);
    // A value no reply contains, so a count left untouched would be noticed.
    out.udwNum = 9;
    ASSERT_EQ(c.call(), 0);
    EXPECT_EQ(out.udwNum, c.num);
    EXPECT_EQ(results[2].udwID, 5u);  // never past the IDs sent
    if (c.data.find("Result") != std::string::npos) {
      EXPECT_EQ(results[0].udwResultCode, 3u);
    } else {
      EXPECT_EQ(results[0].udwID, 0u);
    }
  }
}

TEST_F(PublishPlans, OrderPlans) {
  uint32_t players[3] = {1, 2, 3};
  tagTALVEXIPMOrderPlanAddInfo add{};
  add.stPlayerIDList = {3, players};
  add.stOrderInfo.udwOrderType = 1;
  copyText(add.stOrderInfo.szExecutionTime, "07:00");
  // Replies shaped against the caller's created-ID list.
  struct AddCase {
    const char *data;
    int rc;
    uint32_t num;
    uint32_t second;
    const char *line;
  } adds[] = {
      {R"({"OrderIDNum":2,"OrderIDList":[11,12,13]})", 0, 2, 12, nullptr},
      {R"({"OrderIDNum":3,"OrderIDList":[11,12]})", 0, 3, 12, nullptr},
      {R"({"OrderIDNum":3,"OrderIDList":[]})", 205, 3, 0, "Parse responce failed"},
      {R"({"OrderIDNum":3})", 102, 3, 0, "Parse responce failed, Result List is NULL"},
  };
  for (const AddCase &c : adds) {
    SCOPED_TRACE(c.data);
    canned("POST " + kP + "/OrderPlan", c.data);
    uint32_t got[4] = {};
    // The list goes in with its capacity, 4, and comes back with the reply's count, so it is
    // rebuilt for each row.
    tagTALVEXIDList list{4, got};
    expectLogged([&] { return dev().addIPMOrderPlan(&add, &list); }, c.rc, c.line);
    EXPECT_EQ(list.udwNum, c.num);
    EXPECT_EQ(got[1], c.second);
    EXPECT_EQ(got[2], 0u);
  }
  // From here the simulated server gives its own answers again: the IDs expected next are those it
  // assigns, not canned ones.
  state("");

  uint32_t created[4] = {};
  tagTALVEXIDList made{4, created};
  // One plan is created per player, so three players yield IDs 200 to 202 and the fourth slot
  // stays 0.
  ASSERT_EQ(dev().addIPMOrderPlan(&add, &made), 0);
  EXPECT_EQ(made.udwNum, 3u);
  EXPECT_EQ(created[0], 200u);
  EXPECT_EQ(created[2], 202u);
  EXPECT_EQ(created[3], 0u);
  // The caller's room on entry bounds the IDs written.
  uint32_t one[2] = {0, 77};
  // Room for one ID, with 77 behind it as a sentinel. Three plans are created and the count comes
  // back as 3, yet only 203 is written. After the call the count can exceed the array, so a caller
  // must remember its own capacity when reading the IDs.
  tagTALVEXIDList small{1, one};
  ASSERT_EQ(dev().addIPMOrderPlan(&add, &small), 0);
  EXPECT_EQ(small.udwNum, 3u);
  EXPECT_EQ(one[0], 203u);
  EXPECT_EQ(one[1], 77u);

  // Deletion: "Num" kept, results only for the IDs sent.
  uint32_t gone[2] = {200, 201};
  tagTALVEXIDList ids{2, gone};
  tagTALVEXBatchResult results[3] = {};
  tagTALVEXBatchResultList out{0, results};
  ASSERT_EQ(dev().delIPMOrderPlan(&ids, &out), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE " + kP + R"(/OrderPlan {"OrderIDNum":2,"OrderIDList":[200,201]})");
  EXPECT_EQ(out.udwNum, 2u);
  EXPECT_EQ(results[1].udwID, 201u);
  EXPECT_EQ(results[1].udwResultCode, 0u);

  // The plans left are listed after what the list held.
  std::list<tagTALVEXIPMOrderPlanInfo> plans(1);
  tagTALVEXQueryCondList query{10, 0, 0, nullptr};
  tagTALVEXPageResult page{};
  ASSERT_EQ(dev().getIPMOrderPlanInfoList(&query, plans, &page), 0);
  EXPECT_EQ(page.udwTotal, 4u);
  ASSERT_EQ(plans.size(), 5u);
  EXPECT_EQ(std::next(plans.begin())->udwOrderID, 202u);
  EXPECT_STREQ(std::next(plans.begin())->szPlayerName, "player-3");
  EXPECT_STREQ(plans.back().szExecutionTime, "07:00");

  const std::string del = "DELETE " + kP + "/OrderPlan";
  // Unlike plan deletion, the reply's "Num" is reported unclamped: 3 for two IDs sent, although
  // only two results are filled. A missing "Result" gives 204 and an empty one 205, both with the
  // count already set.
  struct DelCase {
    const char *data;
    int rc;
    uint32_t num;
    const char *line;
  } dels[] = {
      {R"({"Num":3,"Result":[{"ID":1,"ResultCode":5},{"ID":2},{"ID":3}]})", 0, 3, nullptr},
      {R"({"Num":2})", 204, 2, "Parse response failed, Result Data is NULL"},
      {R"({"Num":2,"Result":[]})", 205, 2, "Parse response failed"},
  };
  for (const DelCase &c : dels) {
    SCOPED_TRACE(c.data);
    canned(del, c.data);
    std::memset(results, 0, sizeof results);
    out.udwNum = 0;
    expectLogged([&] { return dev().delIPMOrderPlan(&ids, &out); }, c.rc, c.line);
    EXPECT_EQ(out.udwNum, c.num);
    // Only the row that succeeds writes results, so the first code is 5 there and stays 0 from the
    // memset in the failing rows.
    EXPECT_EQ(results[0].udwResultCode, c.rc == 0 ? 5u : 0u);
    EXPECT_EQ(results[2].udwID, 0u);  // two IDs sent: two entries at most
  }
  tagTALVEXIDList none{0, nullptr};
  canned(del, R"({"Num":1,"Result":[{"ID":1}]})");
  // No IDs were sent, so the one result in the reply must be ignored. The check on the first slot
  // relies on the last row above having left the array zeroed.
  ASSERT_EQ(dev().delIPMOrderPlan(&none, &out), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kP + R"(/OrderPlan {"OrderIDNum":0})");
  EXPECT_EQ(results[0].udwID, 0u);

  canned("POST " + kP + "/OrderPlan/QueryByCondition",
         R"({"Total":1,"Offset":0,"Num":1,"OrderInfoList":[{"OrderID":9,"OrderType":3,"Value":4,)"
         R"("Enable":1,"EffectiveDate":"d","ExecutionTime":"12345678901234567890",)"
         R"("EffectiveWeek":"w","PlayerName":"p","UserName":"u"}]})");
  ASSERT_EQ(dev().getIPMOrderPlanInfoList(&query, plans, &page), 0);
  // The new record is the last one because listing appends. The 20-digit execution time must come
  // back as its first 15 characters; the other texts fit their fields.
  const tagTALVEXIPMOrderPlanInfo &p = plans.back();
  EXPECT_EQ(p.udwOrderID, 9u);
  EXPECT_EQ(p.udwOrderType, 3u);
  EXPECT_EQ(p.udwValue, 4u);
  EXPECT_EQ(p.udwEnable, 1u);
  EXPECT_STREQ(p.szEffectiveDate, "d");
  EXPECT_STREQ(p.szExecutionTime, "123456789012345");
  EXPECT_STREQ(p.szEffectiveWeek, "w");
  EXPECT_STREQ(p.szPlayerName, "p");
  EXPECT_STREQ(p.szUserName, "u");
}

// The first word a command prints, "" when it fails.
std::string firstWord(const std::string &command) {
  std::string out;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[256] = {};
  if (std::fgets(buf, sizeof buf, pipe) != nullptr) out = buf;
  // The exit status is known only after pclose has waited for the command, so output already read
  // is dropped here if the command failed.
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  // Without a space or newline the search returns npos and the whole text is kept, as with curl's
  // bare "200"; a sha256sum line is cut at the space before the file name.
  return out.substr(0, out.find_first_of(" \n"));
}

TEST_F(PublishPlans, MaterialUploadsInChunks) {
  // With chunks of 1024 bytes, the 2500-byte file below splits into 1024, 1024 and 452, hence
  // three chunks numbered from 0.
  state(R"("chunk_size":1024)");
  tagTALVEXIPMMediaMaterialInfo material{};
  copyText(material.szName, "clip.bin");
  material.llSize = 2500;
  material.udwOrgID = 4;
  tagTALVEXIPMUploadTaskInfo task{};
  ASSERT_EQ(dev().createMediaMaterialUploadTaskInfoList(&material, &task), 0);
  // The task ID contains a space, a slash and an ampersand, so it works in a path or query only if
  // it is percent-encoded.
  EXPECT_STREQ(task.szUploadTaskID, "task 200/a&b");
  EXPECT_EQ(task.udwSize, 2500u);
  ASSERT_EQ(task.udwChunkUploadStatusNum, 3u);
  EXPECT_EQ(task.astChunkUploadStatusList[2].udwChunkID, 2u);

  const std::string dir = http_test::makeTempDir();
  ASSERT_FALSE(dir.empty());
  const size_t sizes[3] = {1024, 1024, 452};
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) {
    files.push_back(dir + "/chunk" + std::to_string(i));
    // Opened in binary mode and closed at the end of each pass, so the bytes are flushed before
    // the upload reads the file.
    std::ofstream f(files.back(), std::ios::binary);
    // Multiplying by 7 runs through all 256 byte values, including zero and newline, in every
    // chunk. The i * 13 term gives each chunk a different start (0, 13, 26), so swapped chunks
    // would have different hashes.
    for (size_t k = 0; k < sizes[i]; ++k) f.put(static_cast<char>((k * 7 + i * 13) & 0xFF));
  }
  for (uint32_t i = 0; i < 3; ++i) {
    // Starts at 9 so that the expected 1 must have been written by the call.
    uint32_t status = 9;
    ASSERT_EQ(dev().uploadMediaMaterialChunk(i, task.szUploadTaskID, files[i].c_str(), &status), 0);
    EXPECT_EQ(status, 1u);
  }
  const std::string chunkTarget =
      "POST " + kP + "/MediaMaterial/Upload/task%20200%2Fa%26b/Chunk/2 ";
  // Only the start is compared, since the form body follows. The trailing space in the target
  // marks the end of the path, so the chunk number must be exactly 2.
  EXPECT_EQ(lastRequest().substr(0, chunkTarget.size()), chunkTarget);
  ASSERT_EQ(dev().getMediaMaterialUploadStatus(&task), 0);
  EXPECT_STREQ(task.szUploadTaskID, "task 200/a&b");
  EXPECT_EQ(task.udwStatus, 1u);
  EXPECT_EQ(task.astChunkUploadStatusList[1].udwUploadStatus, 1u);

  // What the server hashed is the file, and what curl sends as the same
  // form part.
  const std::string sdkHashes = stateOf("chunks");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string sum = firstWord("sha256sum " + files[i]);
    ASSERT_EQ(sum.size(), 64u);
    // The search text is the tail of the task ID, the chunk number and the hash, for instance
    // /a&b/0":" followed by 64 hex digits, which ties each hash to its own chunk.
    EXPECT_NE(sdkHashes.find("/a&b/" + std::to_string(i) + R"(":")" + sum), std::string::npos)
        << sdkHashes;
  }
  // Sends chunk 2 again to the same address. The response body is discarded and only the status
  // code is printed, which is what firstWord returns. If the library had framed the file
  // differently, the stored hash would now change.
  const std::string curl =
      "curl -s -o /dev/null -w '%{http_code}' --digest -u admin:admin123 -F file=@" + files[2] +
      " '" + sim_.url(kP + "/MediaMaterial/Upload/task%20200%2Fa%26b/Chunk/2") + "'";
  ASSERT_EQ(firstWord(curl), "200");
  EXPECT_EQ(stateOf("chunks"), sdkHashes);

  // A task ID with a control byte names no path: nothing is sent.
  const size_t before = sim_.requests().size();
  uint32_t status = 9;
  // Both a newline in the ID and a null ID end in 102 before any request, and the status keeps its
  // 9.
  EXPECT_EQ(dev().uploadMediaMaterialChunk(0, "task\n1", files[0].c_str(), &status), 102);
  EXPECT_EQ(dev().uploadMediaMaterialChunk(0, nullptr, files[0].c_str(), &status), 102);
  tagTALVEXIPMUploadTaskInfo bad{};
  // Byte 0x7f is a control character too, although it lies above the printable range, and it must
  // be refused like the newline.
  copyText(bad.szUploadTaskID, "a\x7f");
  EXPECT_EQ(dev().getMediaMaterialUploadStatus(&bad), 102);
  EXPECT_EQ(sim_.requests().size(), before);
  EXPECT_EQ(status, 9u);
  // The files go first because rmdir removes only an empty directory.
  for (const std::string &f : files) std::remove(f.c_str());
  rmdir(dir.c_str());
}

TEST_F(PublishPlans, MaterialRepliesAgainstTheRecords) {
  // The chunk list: at most 256 entries, never past the array.
  std::string chunks;
  // Builds 300 entries with IDs from 1000 up, more than the record's list takes, with a comma
  // before each entry except the first.
  for (int i = 0; i < 300; ++i) {
    chunks += std::string(i ? "," : "") + R"({"ChunkID":)" + std::to_string(i + 1000) +
              R"(,"UploadStatus":2})";
  }
  const std::string key = "POST " + kP + "/MediaMaterial";
  struct Case {
    std::string data;
    // The stored count is the smallest of "Num", the array length and 256: 300 entries give 256,
    // "Num" 5 with three entries gives 3, and no array gives 0.
    uint32_t num;
    uint32_t firstID;
  } cases[] = {
      {R"({"UploadTaskID":"T1","Size":7,"Num":300,"ChunkUploadStatusList":[)" + chunks + "]}", 256,
       1000},
      {R"({"UploadTaskID":"T1","Size":7,"Num":5,"ChunkUploadStatusList":[{"ChunkID":1},)"
       R"({"ChunkID":2},{"ChunkID":3}]})",
       3, 1},
      {R"({"Size":7,"Num":5})", 0, 55},
  };
  tagTALVEXIPMMediaMaterialInfo material{};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.num);
    canned(key, c.data);
    tagTALVEXIPMUploadTaskInfo task{};
    // The ID, status and first chunk are filled beforehand to see what a reply leaves alone. No
    // reply here has a status, so 6 stays; the last has neither task ID nor chunks, so "mine" and
    // 55 stay as well.
    copyText(task.szUploadTaskID, "mine");
    task.udwStatus = 6;
    task.astChunkUploadStatusList[0].udwChunkID = 55;
    ASSERT_EQ(dev().createMediaMaterialUploadTaskInfoList(&material, &task), 0);
    EXPECT_EQ(task.udwChunkUploadStatusNum, c.num);
    EXPECT_EQ(task.astChunkUploadStatusList[0].udwChunkID, c.firstID);
    EXPECT_EQ(task.udwSize, 7u);
    EXPECT_EQ(task.udwStatus, 6u);
    // A count of 0 occurs only in the row whose reply lacks "UploadTaskID".
    EXPECT_STREQ(task.szUploadTaskID, c.num == 0 ? "mine" : "T1");
  }
  state(R"("canned":{})");

  // Materials of one organisation, every field.
  std::list<tagTALVEXIPMMediaMaterialInfo> list;
  tagTALVEXPageResult page{};
  ASSERT_EQ(dev().getMediaMaterialInfoList(2, 10, 0, list, &page), 0);
  EXPECT_EQ(page.udwTotal, 2u);
  ASSERT_EQ(list.size(), 2u);
  const tagTALVEXIPMMediaMaterialInfo &m = list.front();
  EXPECT_EQ(m.udwID, 1u);
  EXPECT_STREQ(m.szName, "logo.png");
  EXPECT_EQ(m.llSize, 5000000000LL);
  EXPECT_EQ(m.udwOrgID, 2u);
  EXPECT_EQ(m.udwTime, 1700000001u);
  EXPECT_STREQ(m.szUserName, "admin");
  EXPECT_EQ(m.udwType, 1u);
  EXPECT_STREQ(m.szThumbnailPath, "/t/1.jpg");
  EXPECT_STREQ(m.szPreviewPath, "/p/1.jpg");
  std::string md5;
  for (int i = 0; i < 16; ++i) md5 += "0f";
  // One side is a std::string, so this compares the characters and not the address of the array.
  EXPECT_EQ(m.szMD5, md5);
  EXPECT_EQ(m.udwPageNum, 1u);
  EXPECT_EQ(list.back().udwPageNum, 0u);
  EXPECT_EQ(list.back().udwVideoTimeLength, 30u);
  // "Num" is 0 although the array holds an entry: nothing may be appended, so the list keeps its
  // two materials.
  canned("GET " + kP + "/MediaMaterial",
         R"({"Total":2,"Num":0,"MediaMaterialInfoList":[{"ID":1}]})");
  ASSERT_EQ(dev().getMediaMaterialInfoList(2, 10, 0, list, &page), 0);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(page.udwNum, 0u);

  // Deletion results stop at the IDs sent.
  uint32_t one[1] = {1};
  tagTALVEXIDList ids{1, one};
  tagTALVEXBatchResult results[2] = {};
  tagTALVEXBatchResultList out{0, results};
  canned("DELETE " + kP + "/MediaMaterial",
         R"({"Num":2,"Result":[{"ID":1,"ResultCode":4},{"ID":2,"ResultCode":5},{"ID":3}]})");
  // "Num" is 2 and the array holds three results, but one ID was sent, so one result is stored and
  // counted. The second slot stays untouched even though the array has room for it.
  ASSERT_EQ(dev().deleteMediaMaterial(2, &ids, &out), 0);
  EXPECT_EQ(out.udwNum, 1u);
  EXPECT_EQ(results[0].udwResultCode, 4u);
  EXPECT_EQ(results[1].udwID, 0u);
}

}  // namespace
}  // namespace ns_RirIRE
