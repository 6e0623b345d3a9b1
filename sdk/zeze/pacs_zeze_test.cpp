// The access-control family against the simulated device: what each
// operation sends (method, path, body bytes and member order), every field
// it reads, its codes and its log lines.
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

// ---- pass records, pictures, attendance records ----------------------------------

TEST_F(PacsZeze, PassRecordQueryBodiesAndReading) {
  // Fifty conditions are two more than a request carries. QryCondition alternates between 3 and 4,
  // so the expected body also shows that the order is kept.
  tagTALVEXPagedQueryCondition conds[50];
  for (int i = 0; i < 50; ++i) conds[i] = Cond(4, 3 + (i % 2), "1700000100");
  struct Case {
    const char *name;
    uint32_t num, limit;
    const char *body;  // compact; sent formatted
    uint32_t delivered;
  } cases[] = {
      {"the app's query", 2, 1,
       R"({"Num":2,"QueryInfoList":[{"QryType":4,"QryCondition":3,"QryData":"1700000100"},)"
       R"({"QryType":4,"QryCondition":4,"QryData":"1700000100"}],"Limit":1,"Offset":0})",
       1},
      {"no conditions", 0, 10, R"({"Num":0,"Limit":10,"Offset":0})", 2},
  };
  // The device holds two records, so a limit of 1 delivers one and a limit of 10 delivers both.
  // With no conditions "QueryInfoList" is left out altogether, although the pointer passed is not
  // null.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    tagTALVEXPagedQuery q{c.num, conds, c.limit, 0};
    tagTALVEXQueryResultInfo result{};
    CPersonVerifyInfoList list;
    ASSERT_EQ(pacs_.getPassRecordList(&q, &result, &list), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Controller/PassRecord");
    // The whole text is compared, so member order and layout count as well as the values.
    // Formatted turns the compact text of the table into the layout that is sent.
    EXPECT_EQ(s.body, Formatted(c.body));
    EXPECT_EQ(result.udwNum, c.delivered);
    EXPECT_EQ(list.m_lstRecord.size(), c.delivered);
  }
  // More than 48 conditions: "Num" as given, 48 objects.
  tagTALVEXPagedQuery many{50, conds, 5, 0};
  tagTALVEXQueryResultInfo result{};
  CPersonVerifyInfoList list;
  ASSERT_EQ(pacs_.getPassRecordList(&many, &result, &list), 0);
  Seen s;
  last(s);
  // The count is not corrected to match the list: 50 is announced while 48 objects travel.
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 50);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "QueryInfoList")), 48);
  // Conditions promised but not given: refused before sending.
  const size_t before = sim_.requestCount();
  tagTALVEXPagedQuery none{2, nullptr, 1, 0};
  // The code alone would not show whether a request went out first, so the simulator's request
  // counter is compared as well.
  EXPECT_EQ(pacs_.getPassRecordList(&none, &result, &list), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// Checks one full record first, then how the delivered number follows from the claimed count and
// the array. A query with no conditions and a limit of 10 reaches both stored records.
TEST_F(PacsZeze, PassRecordsCarryTheirFourArrays) {
  tagTALVEXPagedQuery q{0, nullptr, 10, 0};
  tagTALVEXQueryResultInfo result{};
  CPersonVerifyInfoList list;
  ASSERT_EQ(pacs_.getPassRecordList(&q, &result, &list), 0);
  EXPECT_EQ(result.udwTotal, 2u);
  EXPECT_EQ(result.udwOffset, 0u);
  ASSERT_EQ(result.udwNum, 2u);
  const tagTALVEXPersonVerification &r = list.m_lstRecord.front();
  EXPECT_STREQ(r.Reference, "ref-1");
  EXPECT_EQ(r.Timestamp, 1700000100u);
  // Each count is asserted before its array is indexed, so a record without the element ends the
  // test instead of reading an entry that was not filled.
  ASSERT_EQ(r.FaceInfoNum, 1u);
  EXPECT_STREQ(r.FaceInfoList[0].FaceImage.URL, "/pic/a_b 1.jpg");
  ASSERT_EQ(r.CardInfoNum, 1u);
  EXPECT_STREQ(r.CardInfoList[0].CardID, "CARD-21");
  ASSERT_EQ(r.GateInfoNum, 1u);
  EXPECT_EQ(r.GateInfoList[0].OutPersonCnt, 5u);
  ASSERT_EQ(r.LibMatInfoNum, 1u);
  EXPECT_STREQ(r.LibMatInfoList[0].MatchPersonInfo.PersonName, "Matched");

  // "Num" off the array, a missing array, "Num" 0: never past the elements.
  struct Case {
    // The offset is added to the true count of 2: plus 3 claims 5 but delivers the 2 there are,
    // minus 1 delivers 1, minus 2 delivers none. Numbers sent as text do not count as a count, so
    // nothing is delivered.
    const char *knobs;
    uint32_t delivered;
  } cases[] = {
      {R"("num_off": 3, "knobs_path": "PassRecord$")", 2},
      {R"("num_off": -1, "knobs_path": "PassRecord$")", 1},
      {R"("missing": ["ACSPassRecordList"])", 0},
      {R"("num_off": -2, "knobs_path": "PassRecord$")", 0},
      {R"("strings": true)", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    // Clears the knobs of the previous case, so that each case runs under its own alone.
    sim_.config(R"({"knobs": null})");
    knobs(c.knobs);
    // The nines stand for old content. The cases that deliver nothing still expect udwNum 0, which
    // shows that the call overwrites the count rather than leaving it.
    tagTALVEXQueryResultInfo res{9, 9, 9};
    CPersonVerifyInfoList got;
    // All these replies succeed, even the one without an array. The attendance queries further
    // down answer the same conditions with an error code.
    ASSERT_EQ(pacs_.getPassRecordList(&q, &res, &got), 0);
    EXPECT_EQ(res.udwNum, c.delivered);
    EXPECT_EQ(got.m_lstRecord.size(), c.delivered);
  }
}

// Follows the two calls a caller makes: the first without room to learn the size, the second with
// a buffer of that size. After that come replies with unusable or misleading sizes, and paths that
// are refused before sending.
TEST_F(PacsZeze, VerificationPicturePathIsEncodedAndSizedByTheCaller) {
  std::string encoded;
  // Slashes and dots pass through, while underscore, hyphen and tilde are escaped along with the
  // space and the query signs. The last input is one two-byte UTF-8 character, and each byte is
  // escaped separately.
  struct Enc {
    const char *in, *out;
  } encodings[] = {
      {"/pic/a_b 1.jpg", "/pic/a%5Fb%201.jpg"},
      {"x-y~z?&=", "x%2Dy%7Ez%3F%26%3D"},
      {"\xc3\xa9", "%C3%A9"},
  };
  for (const Enc &e : encodings) {
    ASSERT_TRUE(encodeUrlPath(e.in, encoded, 511));
    EXPECT_EQ(encoded, e.out);
  }
  EXPECT_FALSE(encodeUrlPath(nullptr, encoded, 511));

  // A 1000-byte picture (Base64 1336 characters).
  std::string raw(1000, '\0');
  // Since 7 is odd, the products run through all 256 byte values before repeating, so 1000 bytes
  // include zeros and values above 127, which a text copy would spoil.
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(i * 7);
  const std::string b64 = B64(raw);
  state(R"("pictures": {"/pic/a_b 1.jpg": ")" + b64 + R"("})");

  // Size 0 and no buffer ask for the room needed. The answer is code 130 with the length of the
  // Base64 text, 1336, and not the 1000 bytes of the picture: 334 groups of three bytes become
  // four characters each.
  tagTALVEXFileInfo file{};
  std::string log =
      logOf([&] { EXPECT_EQ(pacs_.getPerosonVerifyPic("/pic/a_b 1.jpg", &file), 130); });
  EXPECT_EQ(file.Size, b64.size());
  EXPECT_STREQ(file.Name, "");
  EXPECT_NE(log.find("getPerosonVerifyPic failed, udwSize too less."), std::string::npos);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "GET");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Controller/PassRecord/Picture?Path=/pic/a%5Fb%201.jpg");

  // The buffer takes the size just reported, which is enough for the text and so more than the
  // decoded picture needs. On success Size changes its meaning to the decoded length.
  std::vector<unsigned char> buf(file.Size);
  file.Data = buf.data();
  ASSERT_EQ(pacs_.getPerosonVerifyPic("/pic/a_b 1.jpg", &file), 0);
  ASSERT_EQ(file.Size, raw.size());
  EXPECT_EQ(std::memcmp(buf.data(), raw.data(), raw.size()), 0);
  // The name is the part of the requested path after its last slash, in its unescaped form.
  EXPECT_STREQ(file.Name, "a_b 1.jpg");

  // "Size" as text or 0: 210; an unknown path: the device's code.
  struct Case {
    // An unusable "Size" and missing "Data" return the same code, so only the log line tells which
    // of the two stopped the call.
    const char *knobs;
    int rc;
    const char *line;
  } cases[] = {
      {R"("strings": true)", 210, "failed, Size:0"},
      {R"("missing": ["Size"])", 210, "failed, Size:0"},
      {R"("missing": ["Data"])", 210, "failed, Base64Decode Size:0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    sim_.config(R"({"knobs": null})");
    knobs(c.knobs);
    tagTALVEXFileInfo f{};
    // A successful or refused call may change Size, so the room is set anew on a fresh record for
    // each case.
    f.Size = static_cast<uint32_t>(buf.size());
    f.Data = buf.data();
    log = logOf([&] { EXPECT_EQ(pacs_.getPerosonVerifyPic("/pic/a_b 1.jpg", &f), c.rc); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
  sim_.config(R"({"knobs": null})");
  // "Size" off the text: one more or less still decodes the text there is;
  // the largest number asks for that much room and writes nothing.
  struct Sized {
    const char *state;
    int rc;
    uint32_t size;
  } sized[] = {{R"("picture_size_delta": 1)", 130, 1337},
               {R"("picture_size_delta": -1)", 0, 1000},
               {R"("picture_size_delta": 0, "picture_size": 4294967295)", 130, 4294967295u}};
  // The room is 1336. A stated size of 1337 does not fit, so the call returns 130 and reports
  // 1337. A stated 1335 fits, and the full text is still decoded to 1000 bytes. 4294967295 is
  // reported back unchanged.
  for (const Sized &c : sized) {
    SCOPED_TRACE(c.state);
    // The family's state is replaced whole: the picture goes with it.
    state(std::string(c.state) + R"(, "pictures": {"/pic/a_b 1.jpg": ")" + b64 + R"("})");
    // The fill value makes a write visible: a refused call must leave the first byte at 0xEE.
    std::vector<unsigned char> room(1336, 0xEE);
    tagTALVEXFileInfo f{};
    f.Size = static_cast<uint32_t>(room.size());
    f.Data = room.data();
    EXPECT_EQ(pacs_.getPerosonVerifyPic("/pic/a_b 1.jpg", &f), c.rc);
    EXPECT_EQ(f.Size, c.size);
    if (c.rc != 0) {
      EXPECT_EQ(room[0], 0xEE);
    }
    if (c.rc == 0) {
      EXPECT_EQ(std::memcmp(room.data(), raw.data(), raw.size()), 0);
    }
  }
  state(R"("picture_size": null, "picture_size_delta": 0)");
  tagTALVEXFileInfo f{};
  // The record offers no room here, yet the device's code comes back and not 130, so the reply's
  // status is looked at before the size.
  EXPECT_EQ(pacs_.getPerosonVerifyPic("/pic/none.jpg", &f), 40004);

  // A path whose encoding passes 511 characters: 102, nothing sent.
  const size_t before = sim_.requestCount();
  // Each underscore grows to three characters, so 171 of them give 513 and pass the limit, whereas
  // 170 would give 510 and fit.
  EXPECT_EQ(pacs_.getPerosonVerifyPic(std::string(171, '_').c_str(), &f), 102);
  EXPECT_EQ(pacs_.getPerosonVerifyPic(nullptr, &f), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

// Covers the request, the fields of a record, and the codes for replies that deliver nothing. Here
// an empty result is an error, not a success with an empty list.
TEST_F(PacsZeze, AttendanceRecordsQueryAndCodes) {
  auto q = std::make_unique<tagTALVEXQueryConditionList>();
  q->dwLimit = 10;
  q->dwOffset = 0;
  // The count is set to 60 while the loop fills 48 entries, the most that are sent. The request
  // repeats the 60 and lists 48.
  q->dwNum = 60;
  for (int i = 0; i < 48; ++i) q->astQueryInfoList[i] = Cond(3, 1, "Ada");
  tagTALVEXQueryResultInfo result{};
  std::list<tagTALVEXAttendanceRecord> list;
  ASSERT_EQ(pacs_.getAttendanceRecordList(q.get(), list, &result), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/AttendanceRecords");
  // The order differs from the pass record query, which puts its condition list before the limit
  // and offset.
  EXPECT_EQ(s.members(), "Num,Limit,Offset,QueryInfoList");
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 60);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "QueryInfoList")), 48);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(result.udwTotal, 2u);
  EXPECT_EQ(result.udwNum, 2u);
  const tagTALVEXAttendanceRecord &a = list.front();
  EXPECT_STREQ(a.szDate, "2026-12-01");
  EXPECT_STREQ(a.szPersonName, "Ada");
  EXPECT_STREQ(a.szPersonNumber, "S-1");
  EXPECT_STREQ(a.szPersonDept, "Lab");
  EXPECT_STREQ(a.szChannelName, "Gate A");
  EXPECT_EQ(a.udwFirstPassTime, 1700000000u);
  EXPECT_EQ(a.udwLastPassTime, 1700030000u);

  // With no conditions the list still goes out as an empty array, where the pass record query
  // drops the member.
  q->dwNum = 0;
  list.clear();
  ASSERT_EQ(pacs_.getAttendanceRecordList(q.get(), list, &result), 0);
  last(s);
  EXPECT_EQ(s.body, Formatted(R"({"Num":0,"Limit":10,"Offset":0,"QueryInfoList":[]})"));

  // The device holds two records. An offset of 8 claims 10 and appends 2, minus 1 appends 1, and
  // minus 2 brings the count to 0, which is refused. A missing total gives 205, a missing list
  // 204, and the device's own status is passed on.
  struct Case {
    const char *knobs;
    int rc;
    const char *line;
    size_t appended;
  } cases[] = {
      {R"("num_off": 8, "knobs_path": "Attendance")", 0, "", 2},
      {R"("num_off": -1, "knobs_path": "Attendance")", 0, "", 1},
      {R"("num_off": -2, "knobs_path": "Attendance")", 205,
       "findAttendanceRecordList, Get real row fail", 0},
      {R"("missing": ["Total"])", 205, "findAttendanceRecordList, Get total real row fail", 0},
      {R"("missing": ["AttendanceRecordList"])", 204,
       "findAttendanceRecordList, Get alarm log data fail", 0},
      {R"("status": 11211)", 11211, "operation fail, retcode : 11211", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    sim_.config(R"({"knobs": null})");
    knobs(c.knobs);
    // Emptied so that the size afterwards is what this call appended.
    list.clear();
    tagTALVEXQueryResultInfo r{};
    const std::string log =
        logOf([&] { EXPECT_EQ(pacs_.getAttendanceRecordList(q.get(), list, &r), c.rc); });
    // An empty expected line is found in any log, so the two successful cases make no demand on
    // the log.
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(list.size(), c.appended);
  }
  sim_.config(R"({"knobs": null})");
  // A device with no records at all takes the same path as a count of 0: code 205 and the same log
  // line.
  state(R"("attendance_records": [])");
  const std::string log =
      logOf([&] { EXPECT_EQ(pacs_.getAttendanceRecordList(q.get(), list, &result), 205); });
  EXPECT_NE(log.find("findAttendanceRecordList, Get real row fail"), std::string::npos);
}

// ---- doors, alarm points, locks -------------------------------------------------------

TEST_F(PacsZeze, DoorOperationsSendWhatTheyShould) {
  // Result codes start at -1, so a result written by the call can be told from one that was left
  // alone. The simulated device knows door 5 but not door 9.
  tagTALVEXIDResultInfo entries[2] = {{5, -1, {}}, {9, -1, {}}};
  tagTALVEXIDResultList ids{2, entries};
  // An empty batch with a null pointer is valid; it sends "Num" 0 and an empty "IDs" array.
  tagTALVEXIDResultList none{0, nullptr};
  tagTALVEXDoorDetailInfo door{};
  // The record is flat, but the organisation, device, channel and permission members are sent
  // nested in "VMSCommon", and the attendance flag goes out as the number 1.
  door.udwID = 5;
  std::snprintf(door.szName, sizeof door.szName, "Main");
  door.udwStatus = 1;
  std::snprintf(door.szDoorNo, sizeof door.szDoorNo, "D-5b");
  door.udwDoorDirect = 2;
  door.udwDoorStatus = 3;
  door.bIsAttendanceSite = true;
  door.udwOrgID = 4;
  door.udwDevID = 2;
  std::snprintf(door.szDevName, sizeof door.szDevName, "Ctl");
  door.udwChlIndex = 1;
  door.udwPermission = 15;
  tagTALVEXDoorLockInfo lock{3, "SN-1", "IMEI-1"};
  uint32_t devId = 0;
  // The calls capture the records above by reference and run only in the loop, in table order. The
  // checks after the loop rely on what they wrote, and the lock is added before it is removed.
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method, *target;
    const char *body;  // compact JSON, "" for a zero-byte body
  } ops[] = {
      {"alarmPointCtrl", [&] { return pacs_.alarmPointCtrl(6, 3); }, "PUT",
       "/ZEZE/V1.0/PACS/AlarmPoint/6/Control", R"({"Action":3})"},
      {"doorCtrl", [&] { return pacs_.doorCtrl(5, -2); }, "PUT", "/ZEZE/V1.0/PACS/Door/5/Control",
       R"({"Action":-2})"},
      {"doorBatchCtrl", [&] { return pacs_.doorBatchCtrl(1, &ids); }, "PUT",
       "/ZEZE/V1.0/PACS/Door/BatchControl", R"({"Num":2,"IDs":[5,9],"Action":1})"},
      {"alarmPointBatchCtrl(0)", [&] { return pacs_.alarmPointBatchCtrl(4, &none); }, "PUT",
       "/ZEZE/V1.0/PACS/AlarmPoint/BatchControl", R"({"Num":0,"IDs":[],"Action":4})"},
      {"remoteOpened", [&] { return pacs_.remoteOpened(); }, "PUT",
       "/ZEZE/V1.0/PACS/Controller/RemoteOpened", ""},
      {"modifyDoorDetailInfo", [&] { return pacs_.modifyDoorDetailInfo(5, &door); }, "PUT",
       "/ZEZE/V1.0/PACS/Door/5/DetailInfos",
       R"({"ID":5,"Name":"Main","Status":1,"DoorNo":"D-5b","DoorDirect":2,"DoorStatus":3,)"
       R"("IsAttendanceSite":1,"VMSCommon":{"OrgID":4,"DevID":2,"DevName":"Ctl","ChlIndex":1,)"
       R"("Permission":15}})"},
      {"addDoorLocks", [&] { return pacs_.addDoorLocks(12, &lock, &devId); }, "POST",
       "/ZEZE/V1.0/PACS/Org/12/Room/SmartLock", R"({"Type":3,"SN":"SN-1","IMEI":"IMEI-1"})"},
      {"unboundDoorLocks", [&] { return pacs_.unboundDoorLocks(12); }, "DELETE",
       "/ZEZE/V1.0/PACS/Org/12/Room/SmartLock", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    ASSERT_EQ(op.call(), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    // An empty entry means a request with no body at all, so it is compared with an empty string
    // and not formatted as JSON.
    EXPECT_EQ(s.body, *op.body ? Formatted(op.body) : std::string());
  }
  // Filled by addDoorLocks through its pointer argument, so it can only be checked once the loop
  // has run.
  EXPECT_EQ(devId, 900u);
  // Results by position: door 9 is unknown to the device.
  EXPECT_EQ(ids.dwNum, 2);
  // The batch call itself returned 0 in the loop although one door failed, so a caller has to look
  // at the code of each entry.
  EXPECT_EQ(entries[0].dwID, 5);
  EXPECT_EQ(entries[0].dwResultCode, 0);
  EXPECT_EQ(entries[1].dwID, 9);
  EXPECT_EQ(entries[1].dwResultCode, 40004);
  // The modified door reads back.
  tagTALVEXDoorDetailInfo back{};
  // Relies on the modify call in the loop having been stored by the device.
  ASSERT_EQ(pacs_.getDoorDetailInfo(5, &back), 0);
  EXPECT_STREQ(back.szDoorNo, "D-5b");
  EXPECT_EQ(back.udwDoorStatus, 3u);
  EXPECT_TRUE(back.bIsAttendanceSite);
  EXPECT_EQ(back.udwOrgID, 4u);
}

// The entries are both input and output. The number of results written is limited by what was sent
// as well as by what the reply claims, and the list's count is lowered when fewer come back.
TEST_F(PacsZeze, BatchControlStopsAtTheEntriesSentAndTheResults) {
  // Two sent and a huge claim still writes 2. Three sent with an offset of minus 2 writes 1 and
  // lowers the count to 1. Without "Num" the number sent is used. Without "Result" the call fails
  // with the count and entries left as they were.
  struct Case {
    const char *name;
    int32_t count;
    const char *knobs;
    int rc;
    int32_t countAfter;
    int written;
  } cases[] = {
      {"as sent", 2, "", 0, 2, 2},
      {"reply claims more", 2, R"("num_off": 2147483000)", 0, 2, 2},
      {"reply claims fewer", 3, R"("num_off": -2)", 0, 1, 1},
      {"no Num", 3, R"("missing": ["Num"])", 0, 3, 3},
      {"no Result", 2, R"("missing": ["Result"])", 204, 2, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    sim_.config(R"({"knobs": null})");
    // The knobs are limited to the batch route. A case without knobs skips the call, since its
    // text would otherwise begin with a comma.
    if (*c.knobs) knobs(std::string(c.knobs) + R"(, "knobs_path": "BatchControl")");
    // The fourth entry lies beyond the largest count used, 3, and serves as a guard behind the
    // entries that may be written.
    tagTALVEXIDResultInfo e[4] = {{5, -1, {}}, {7, -1, {}}, {99, -1, {}}, {-5, -5, {}}};
    tagTALVEXIDResultList list{c.count, e};
    EXPECT_EQ(pacs_.doorBatchCtrl(1, &list), c.rc);
    EXPECT_EQ(list.dwNum, c.countAfter);
    // Compares two truth values: an entry has left -1 exactly when its index is below the expected
    // number. The index test keeps the guard entry out of it, as its code is -5 from the start;
    // its id is checked separately below.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(e[k].dwResultCode != -1 && k < 3, k < c.written) << k;
    EXPECT_EQ(e[3].dwID, -5);
  }
  sim_.config(R"({"knobs": null})");
  tagTALVEXIDResultList bad{-1, nullptr};
  // A negative count is refused outright, before the null pointer could matter.
  EXPECT_EQ(pacs_.doorBatchCtrl(1, &bad), 102);
}

// Reads single doors and alarm points, then the door list with its filters, and last the channel
// lists through the manager.
TEST_F(PacsZeze, DoorAndAlarmPointDetailsAndLists) {
  tagstTALVEXDevChnDaInfo da{};
  // The alarm point call does not set the channel type: the 42 given here is still there
  // afterwards. The door call further down does set it, starting from 0.
  da.dwChnType = 42;
  ASSERT_EQ(pacs_.getAlarmPointChlDetailInfo(6, &da), 0);
  EXPECT_EQ(da.dwChannelID, 6);
  EXPECT_EQ(da.dwDevID, 2);
  EXPECT_EQ(da.dwChnType, 42);
  EXPECT_STREQ(da.szName, "Fence");
  EXPECT_STREQ(da.szPointCode, "P-6");
  EXPECT_STREQ(da.szAreaCode, "A-1");
  EXPECT_EQ(da.udwPointStatus, 4u);
  tagstTALVEXDevChnDaInfo door{};
  ASSERT_EQ(pacs_.getDoorChnDetail(7, &door), 0);
  EXPECT_EQ(door.dwChnType, 7);
  EXPECT_STREQ(door.szPointCode, "D-7");
  EXPECT_EQ(door.dwOrgID, 3);
  EXPECT_EQ(door.udwOfflineReason, 2u);

  tagTALVEXDoorDetailInfo d{};
  ASSERT_EQ(pacs_.getDoorDetailInfo(5, &d), 0);
  EXPECT_EQ(d.udwID, 5u);
  EXPECT_STREQ(d.szName, "Front door");
  EXPECT_EQ(d.udwStatus, 1u);
  EXPECT_EQ(d.udwDevID, 2u);
  EXPECT_EQ(d.udwOrgID, 1u);
  EXPECT_EQ(d.udwChlIndex, 1u);
  EXPECT_STREQ(d.szDevName, "Controller A");
  EXPECT_EQ(d.udwPermission, 15u);
  EXPECT_STREQ(d.szDoorNo, "D-5");
  EXPECT_EQ(d.udwDoorDirect, 1u);
  EXPECT_EQ(d.udwDoorStatus, 2u);
  EXPECT_TRUE(d.bIsAttendanceSite);

  // No "VMSCommon": 205 with the top-level members written; a JSON true is
  // read as set.
  knobs(R"("missing": ["VMSCommon"], "true": true)");
  tagTALVEXDoorDetailInfo partial{};
  const std::string log = logOf([&] { EXPECT_EQ(pacs_.getDoorDetailInfo(5, &partial), 205); });
  EXPECT_NE(log.find("pJsVMSCommon is NULL"), std::string::npos);
  EXPECT_STREQ(partial.szDoorNo, "D-5");
  EXPECT_TRUE(partial.bIsAttendanceSite);
  EXPECT_EQ(partial.udwDevID, 0u);
  std::list<tagTALVEXDoorDetailInfo> doors;
  // The same missing "VMSCommon" that fails a single read is accepted in a list: both doors
  // arrive, with the nested members left at 0.
  ASSERT_EQ(pacs_.getDoorDetailInfoList(0, 0, doors), 0);
  EXPECT_EQ(doors.size(), 2u);
  EXPECT_EQ(doors.front().udwDevID, 0u);
  sim_.config(R"({"knobs": null})");

  // Both query parameters always go out; the device filters by them.
  struct Case {
    // A parameter of 0 does not filter. The single stored door belongs to device 2 and
    // organisation 1, so device 5 or organisation 3 finds nothing, and that is reported as 205 and
    // not as an empty success.
    uint32_t dev, org;
    size_t found;
    int rc;
  } cases[] = {{0, 0, 1, 0}, {2, 1, 1, 0}, {5, 1, 0, 205}, {2, 3, 0, 205}};
  state(R"("doors": {"5": {"ID": 5, "VMSCommon": {"DevID": 2, "OrgID": 1}, "DoorNo": "D-5"}})");
  for (const Case &c : cases) {
    doors.clear();
    EXPECT_EQ(pacs_.getDoorDetailInfoList(c.dev, c.org, doors), c.rc);
    EXPECT_EQ(doors.size(), c.found);
    Seen s;
    last(s);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/Door/DetailInfos?DevID=" + std::to_string(c.dev) +
                            "&OrgID=" + std::to_string(c.org));
  }

  // The channel lists through the manager's paths, with and without DevID.
  CZezeManager manager;
  // The manager is a separate object from the one the other checks use, so it needs its own setup
  // and login before it can query.
  manager.init(&cache_);
  manager.setLoginInfo(sim_.loginInfo());
  struct List {
    // Device 0 asks for all devices. Kind 6 has two channels, one of them on device 5; kind 7 has
    // a single one, on device 2.
    uint32_t dev, kind;
    size_t found;
  } lists[] = {{0, 6, 2}, {5, 6, 1}, {2, 7, 1}, {0, 7, 1}};
  for (const List &l : lists) {
    CDevChnQryList q;
    ASSERT_EQ(manager.getDevChnList(l.dev, l.kind, &q), 0);
    // Stops the test on a wrong size, because front on an empty list is undefined.
    ASSERT_EQ(q.m_lstDa.size(), l.found);
    EXPECT_EQ(q.m_lstDa.front().dwChnType, static_cast<int32_t>(l.kind));
  }
}

// ---- verification templates ---------------------------------------------------------

TEST_F(PacsZeze, VerificationTemplatesReadCappedAndWriteBack) {
  // Ten days of which the first has three sections declared and two given,
  // the second none, the third nine modes.
  std::string days;
  // The first day tests a claim larger than its list, the second a claim with no list, and the
  // other eight more modes than a section keeps. Ten days in all exceed the day limit of 8.
  for (int i = 0; i < 10; ++i) {
    std::string day = R"({"ID": )" + std::to_string(i + 1);
    if (i == 0) {
      day +=
          R"(, "Num": 3, "TimeSectionInfos": [)"
          R"({"Begin": "08:00", "End": "12:00", "VerifyModeNum": 3, "VerifyModeList": [1, 3, 5]},)"
          R"({"Begin": "13:00", "End": "18:00", "VerifyModeNum": 1, "VerifyModeList": [2]}]})";
    } else if (i == 1) {
      day += R"(, "Num": 4})";
    } else {
      day += R"(, "Num": 1, "TimeSectionInfos": [{"Begin": "00:00", "End": "23:59",)"
             R"( "VerifyModeNum": 9, "VerifyModeList": [1, 2, 3, 4, 5, 6, 7, 8, 9]}]})";
    }
    days += (i ? "," : "") + day;
  }
  state(R"("templates": {"3": {"ID": 3, "Name": "Busy", "LastChange": 77, "WeekPlan": )"
        R"({"Enabled": 1, "Num": 10, "Days": [)" +
        days + "]}}}");
  auto t = std::make_unique<tagTALVEXVerifyTemplateInfo>();
  ASSERT_EQ(pacs_.getVerifyTemplateCfg(3, t.get()), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/VerifyTemplates/3");
  EXPECT_EQ(t->udwID, 3u);
  EXPECT_STREQ(t->szName, "Busy");
  EXPECT_EQ(t->udwLastChange, 77u);
  EXPECT_TRUE(t->bEnabled);
  // The first eight days are kept and the rest dropped, so the last entry has ID 8. Below them the
  // counts are settled in the same way: 3 claimed with 2 given leaves 2, 4 claimed with no list
  // leaves 0, and nine modes leave 6.
  ASSERT_EQ(t->udwNum, 8u);
  EXPECT_EQ(t->astDays[7].udwID, 8u);
  ASSERT_EQ(t->astDays[0].udwNum, 2u);
  const tagTALVEXVerifyTimeSection &first = t->astDays[0].astTimeSection[0];
  EXPECT_STREQ(first.szBegin, "08:00");
  EXPECT_STREQ(first.szEnd, "12:00");
  ASSERT_EQ(first.udwVerifyModeNum, 3u);
  EXPECT_EQ(first.audwVerifyModeList[0], 1u);
  EXPECT_EQ(first.audwVerifyModeList[1], 3u);
  EXPECT_EQ(first.audwVerifyModeList[2], 5u);
  EXPECT_EQ(t->astDays[1].udwNum, 0u);
  EXPECT_EQ(t->astDays[2].astTimeSection[0].udwVerifyModeNum, 6u);
  EXPECT_EQ(t->astDays[2].astTimeSection[0].audwVerifyModeList[5], 6u);

  // Written back: a section keeps its count with at most six modes; a record
  // of twelve days sends eight.
  t->astDays[2].astTimeSection[0].udwVerifyModeNum = 9;
  t->udwNum = 12;
  ASSERT_EQ(pacs_.modifyVerifyTemplateCfg(3, t.get()), 0);
  last(s);
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/VerifyTemplates/3");
  EXPECT_EQ(s.members(), "ID,Name,LastChange,WeekPlan");
  // A line break followed by a tab shows that the body is sent in the formatted layout.
  EXPECT_NE(s.body.find("\n\t"), std::string::npos);
  const cJSON *plan = cJSON_GetObjectItem(s.doc, "WeekPlan");
  EXPECT_EQ(cJSON_GetObjectItem(plan, "Enabled")->valueint, 1);
  EXPECT_EQ(cJSON_GetObjectItem(plan, "Num")->valueint, 8);
  const cJSON *sentDays = cJSON_GetObjectItem(plan, "Days");
  ASSERT_EQ(cJSON_GetArraySize(sentDays), 8);
  const cJSON *sec = cJSON_GetArrayItem(
      cJSON_GetObjectItem(cJSON_GetArrayItem(sentDays, 2), "TimeSectionInfos"), 0);
  // The two counts behave differently: the day count was cut to 8 to match its list, while the
  // mode count stays 9 beside a list of 6.
  EXPECT_EQ(cJSON_GetObjectItem(sec, "VerifyModeNum")->valueint, 9);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(sec, "VerifyModeList")), 6);
  // The exact text of the first day pins the member order and the section count of 2, although the
  // device had declared 3. The printed text is allocated by cJSON and has to be released with
  // cJSON_free.
  char *printed = cJSON_PrintUnformatted(cJSON_GetArrayItem(sentDays, 0));
  EXPECT_STREQ(printed,
               R"({"ID":1,"Num":2,"TimeSectionInfos":[{"Begin":"08:00","End":"12:00",)"
               R"("VerifyModeNum":3,"VerifyModeList":[1,3,5]},{"Begin":"13:00","End":"18:00",)"
               R"("VerifyModeNum":1,"VerifyModeList":[2]}]})");
  cJSON_free(printed);

  // "Enabled" as a JSON true reads as set; a plan without days gives -1.
  knobs(R"("true": true)");
  ASSERT_EQ(pacs_.getVerifyTemplateCfg(3, t.get()), 0);
  EXPECT_TRUE(t->bEnabled);
  sim_.config(R"({"knobs": null})");
  struct Case {
    // The first line ends with a space and the second does not, just as the two log formats do.
    // Only the member named is missing, so each case reaches its own check.
    const char *missing, *line;
  } cases[] = {{"WeekPlan", "WeekPlan is NULL,url: /ZEZE/V1.0/PACS/VerifyTemplates/3 "},
               {"Days", "Days is NULL,url: /ZEZE/V1.0/PACS/VerifyTemplates/3"}};
  for (const Case &c : cases) {
    knobs(std::string(R"("missing": [")") + c.missing + R"("])");
    const std::string log = logOf([&] { EXPECT_EQ(pacs_.getVerifyTemplateCfg(3, t.get()), -1); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
  sim_.config(R"({"knobs": null})");
}

// The device holds two templates and the array has three entries, so a room of 3 returns 2, a room
// of 1 returns 1 and a room of 0 returns 0. A claim lowered by one gives 1, and a missing list
// gives 0 with success.
TEST_F(PacsZeze, TemplateBasicListStopsAtTheCallersRoom) {
  tagTALVEXVerifyTmplBasicInfo entries[3]{};
  struct Case {
    uint32_t room;
    const char *knobs;
    uint32_t count;
  } cases[] = {{3, "", 2},
               {1, "", 1},
               {0, "", 0},
               {3, R"("num_off": -1)", 1},
               {3, R"("missing": ["List"])", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + c.knobs);
    sim_.config(R"({"knobs": null})");
    if (*c.knobs) knobs(c.knobs);
    tagTALVEXVerifyTmplBasicInfoList list{c.room, entries};
    // Clears what the previous case stored; the list above only points at these entries, so it
    // sees the cleared state.
    std::memset(entries, 0, sizeof entries);
    ASSERT_EQ(pacs_.getVerifyTmplBasicInfoList(&list), 0);
    Seen s;
    last(s);
    EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/VerifyTemplates/BasicInfo");
    EXPECT_EQ(list.udwNum, c.count);
    if (c.count > 0) {
      EXPECT_EQ(entries[0].udwID, 1u);
      EXPECT_STREQ(entries[0].szName, "Office hours");
      EXPECT_EQ(entries[0].udwLastChange, 1700000000u);
    }
    // The first entry after the expected count must still be zero, which shows that nothing was
    // written past it. A count of 3 would leave no such entry, and the line would then compare the
    // last one with itself.
    EXPECT_EQ(entries[c.count < 3 ? c.count : 2].udwID, c.count < 3 ? 0u : entries[2].udwID);
  }
}

// ---- attendance and visit logs ---------------------------------------------------------

TEST_F(PacsZeze, LogQueriesNameAlarmTypes) {
  auto q = std::make_unique<tagTALVEXQueryConditionList>();
  q->dwLimit = 20;
  q->dwOffset = 0;
  q->dwNum = 3;
  // Types 8 and 16 have their numbers turned into alarm names before sending, so "1001,1002"
  // becomes "IllegalLogin,SysIllegalLogin". The third condition has the same 1001 under type 3 and
  // goes out unchanged.
  q->astQueryInfoList[0] = Cond(8, 1, "1001,1002");
  q->astQueryInfoList[1] = Cond(16, 2, "100001");
  q->astQueryInfoList[2] = Cond(3, 1, "1001");
  tagTALVEXQueryResultInfo result{};
  std::list<tagACSVisitLogInfo> visits;
  ASSERT_EQ(pacs_.getACSVisitLogList(q.get(), visits, &result), 0);
  Seen s;
  last(s);
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.target, "/ZEZE/V1.0/PACS/VisitLogs");
  // This query puts the limit and offset before "Num" and calls its list "QueryInfos", unlike the
  // attendance record query.
  EXPECT_EQ(s.body,
            Formatted(R"({"Limit":20,"Offset":0,"Num":3,"QueryInfos":[)"
                      R"({"QryType":8,"QryCondition":1,"QryData":"IllegalLogin,SysIllegalLogin"},)"
                      R"({"QryType":16,"QryCondition":2,"QryData":"DeviceFailure"},)"
                      R"({"QryType":3,"QryCondition":1,"QryData":"1001"}]})"));
  ASSERT_EQ(visits.size(), 1u);
  const tagACSVisitLogInfo &v = visits.front();
  EXPECT_EQ(v.udwLogID, 1u);
  EXPECT_EQ(v.udwVisitorID, 31u);
  EXPECT_STREQ(v.szVisitorName, "Vera");
  EXPECT_STREQ(v.szVisitorCompany, "Acme");
  EXPECT_STREQ(v.szVisitorPhone, "555-0111");
  EXPECT_STREQ(v.szCardNo, "V-1");
  EXPECT_EQ(v.udwIntervieweeID, 2u);
  EXPECT_STREQ(v.szIntervieweeName, "Ada");
  EXPECT_STREQ(v.szIntervieweeDept, "Lab");
  EXPECT_EQ(v.tScheduleStartTime, 1700001000);
  EXPECT_EQ(v.tRealStartTime, 1700001200);
  EXPECT_EQ(v.udwStatus, 1u);

  // A list that names nothing: the describer's code, nothing sent.
  struct Bad {
    int32_t type;
    const char *line;
  } bad[] = {{8, "findACSAttendanceLogList fail,enType is invaild,retcode: 102"},
             {16, "findACSAttendanceLogList fail,enSubType is invaild,retcode: 102"}};
  for (const Bad &b : bad) {
    const size_t before = sim_.requestCount();
    // A lone comma holds no number to translate. The call returns 101 while the logged text ends
    // with 102, and both are checked.
    q->astQueryInfoList[0] = Cond(b.type, 1, ",");
    std::list<tagTALVEXACSAttendanceLogInfo> logs;
    const std::string log =
        logOf([&] { EXPECT_EQ(pacs_.getACSAttendanceLogList(q.get(), logs, &result), 101); });
    EXPECT_NE(log.find(b.line), std::string::npos) << log;
    EXPECT_EQ(sim_.requestCount(), before);
  }
  // "Num" above 48 goes out as given with 48 conditions; 0 or below, none.
  for (int i = 0; i < 48; ++i) q->astQueryInfoList[i] = Cond(3, 1, "x");
  // The count is signed and sent as it is, so even -4 appears in the request, but the conditions
  // follow only a positive count.
  for (int32_t num : {60, 0, -4}) {
    q->dwNum = num;
    ASSERT_EQ(pacs_.getACSVisitLogList(q.get(), visits, &result), 0);
    last(s);
    EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, num);
    EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(s.doc, "QueryInfos")), num > 0 ? 48 : 0);
  }
}

// Pictures arrive as Base64 and are held in memory behind the entry's Data pointer, so each entry
// is released before its list is emptied. The test also covers the size limit and the failing
// replies.
TEST_F(PacsZeze, AttendanceLogEntriesOwnTheirPictures) {
  auto q = std::make_unique<tagTALVEXQueryConditionList>();
  // make_unique zeroes the rest of the record, so the query has offset 0 and no conditions.
  q->dwLimit = 20;
  tagTALVEXQueryResultInfo result{};
  std::list<tagTALVEXACSAttendanceLogInfo> logs;
  ASSERT_EQ(pacs_.getACSAttendanceLogList(q.get(), logs, &result), 0);
  ASSERT_EQ(logs.size(), 2u);
  tagTALVEXACSAttendanceLogInfo &a = logs.front();
  EXPECT_EQ(a.udwAlarmType, 1001u);
  EXPECT_EQ(a.tTimeStamp, 1700000300);
  EXPECT_STREQ(a.szDoorName, "Front door");
  EXPECT_STREQ(a.szDoorNo, "D-5");
  EXPECT_EQ(a.udwDoorDirect, 1u);
  EXPECT_STREQ(a.szCardNo, "C-77");
  EXPECT_STREQ(a.szPersonName, "Ada");
  EXPECT_STREQ(a.szPersonPhone, "555-0101");
  EXPECT_STREQ(a.szPersonDept, "Lab");
  EXPECT_EQ(a.udwCardStatus, 1u);
  EXPECT_EQ(a.udwMaskFlag, 1u);
  EXPECT_FLOAT_EQ(a.fTemperature, 36.6f);
  EXPECT_EQ(a.udwMatchStatus, 2u);
  ASSERT_EQ(a.stPersonImage.Size, 6u);
  EXPECT_EQ(std::memcmp(a.stPersonImage.Data, "\x01\x02\x03\x04\x05\x06", 6), 0);
  EXPECT_STREQ(a.stPersonImage.Name, "p.jpg");
  ASSERT_EQ(a.stSnapshotImage.Size, 3u);
  EXPECT_EQ(std::memcmp(a.stSnapshotImage.Data, "\xff\xd8\xff", 3), 0);
  const tagTALVEXACSAttendanceLogInfo &b = logs.back();
  EXPECT_EQ(b.udwAlarmType, 65535u);
  // The second entry has no pictures and is still delivered; its pointer stays null and its size
  // 0.
  EXPECT_EQ(b.stPersonImage.Data, nullptr);
  EXPECT_EQ(b.stSnapshotImage.Size, 0u);
  for (auto &e : logs) releasePacsRecord(&e);

  // Pictures at the cap: 524288 bytes are kept; 524289 (the same length of
  // text) are decoded and dropped, a longer text is not decoded at all.
  for (size_t bytes : {size_t{524288}, size_t{524289}, size_t{524292}}) {
    // Base64 turns three bytes into four characters, so 524288 and 524289 bytes both give 699052
    // characters and only decoding tells them apart. 524292 bytes give 699056, which is already
    // too long as text.
    SCOPED_TRACE(bytes);
    std::string raw(bytes, 'J');
    const std::string b64 = B64(raw);
    // The picture's "Size" is the length of the Base64 text, not of the picture. No person picture
    // is given, so its log line is expected in all three rounds.
    state(R"("attendance_logs": [{"AlarmType": "DiskOffline", "CompareInfo": {"SnapshotImage": )"
          R"({"Name": "big.jpg", "Size": )" +
          std::to_string(b64.size()) + R"(, "Data": ")" + b64 + R"("}}}])");
    // The entries were released at the end of the previous round or before the loop, so emptying
    // the list loses no picture memory.
    logs.clear();
    std::string log;
    log = logOf([&] { ASSERT_EQ(pacs_.getACSAttendanceLogList(q.get(), logs, &result), 0); });
    ASSERT_EQ(logs.size(), 1u);
    tagTALVEXACSAttendanceLogInfo &e = logs.front();
    EXPECT_EQ(e.udwAlarmType, 605u);
    EXPECT_NE(log.find("Get Person Image is NULL"), std::string::npos);
    if (bytes == 524288) {
      // An oversized picture costs only the picture: the call still succeeds and the entry arrives
      // with its alarm type and a size of 0.
      ASSERT_EQ(e.stSnapshotImage.Size, bytes);
      EXPECT_EQ(std::memcmp(e.stSnapshotImage.Data, raw.data(), bytes), 0);
    } else {
      EXPECT_EQ(e.stSnapshotImage.Size, 0u);
      EXPECT_NE(log.find(bytes == 524289 ? "Get Snapshot Image is too big, PersonImageSize = 524289"
                                         : "Get Snapshot Image is too big or PersonImageSize is 0, "
                                           "udwDecodeSize = 699056"),
                std::string::npos)
          << log.substr(0, 2000);
    }
    releasePacsRecord(&e);
  }

  // The last round left one log in the device, so an offset of minus 1 brings the count to 0 and
  // is refused.
  struct Case {
    const char *knobs;
    int rc;
    const char *line;
  } cases[] = {
      {R"("num_off": -1, "knobs_path": "Logs")", 205,
       "findACSAttendanceLogList, Get real row fail"},
      {R"("missing": ["Total"])", 205, "findACSAttendanceLogList, Get total real row fail"},
      {R"("missing": ["ACSAttendanceLogList"])", 204,
       "findACSAttendanceLogList, Get alarm log data fail"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.knobs);
    sim_.config(R"({"knobs": null})");
    knobs(c.knobs);
    logs.clear();
    tagTALVEXQueryResultInfo r{};
    const std::string log =
        logOf([&] { EXPECT_EQ(pacs_.getACSAttendanceLogList(q.get(), logs, &r), c.rc); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log.substr(0, 2000);
    // A refused reply appends nothing, so there is nothing to release here.
    EXPECT_TRUE(logs.empty());
  }
}

// ---- replies no simulated store gives: empty arrays beside a count ------------------

TEST_F(PacsZeze, EmptyArraysBesideACount) {
  // These replies are set directly on a route, because a simulated store keeps its count and its
  // array in step. The records below are valid inputs with a count of 1, so that each call gets as
  // far as the reply.
  auto cond = std::make_unique<tagTALVEXQueryConditionList>();
  tagTALVEXQueryResultInfo result{};
  std::list<tagTALVEXAttendanceRecord> records;
  std::list<tagTALVEXACSAttendanceLogInfo> logs;
  std::list<tagTALVEXACSCardInfo> cards;
  // Status 0, limit 10 and offset 0 have to agree with the query in the card routes of the table,
  // or the prepared reply would not be the one used.
  tagTALVEXACSCardQuery query{0, 10, 0};
  uint32_t ids[1] = {70};
  tagTALVEXACSIDList idList{1, ids};
  tagTALVEXACSCardDeleteResultInfo dres[1]{};
  tagTALVEXACSCardDeleteResultList dout{1, 0, dres, {}};
  tagTALVEXACSPersonCardInfo pc[1]{};
  tagTALVEXACSPersonCardList bind{1, pc};
  tagTALVEXACSCardResultInfo bres[1]{};
  tagTALVEXACSCardResultList bout{1, 0, bres, {}};
  std::list<tagTALVEXDoorDetailInfo> doors;
  struct Case {
    // The route names the method and the path with its query. An empty array beside a positive
    // count gives 205, while for cards a missing array gives 204.
    const char *route;
    const char *data;
    std::function<int()> call;
    int rc;
    const char *line;
  } cases[] = {
      {"POST /ZEZE/V1.0/PACS/AttendanceRecords",
       R"({"Num": 2, "Total": 2, "AttendanceRecordList": []})",
       [&] { return pacs_.getAttendanceRecordList(cond.get(), records, &result); }, 205,
       "findAttendanceRecordList, Get alarm log size fail"},
      {"POST /ZEZE/V1.0/PACS/AttendanceLogs",
       R"({"Num": 2, "Total": 2, "ACSAttendanceLogList": []})",
       [&] { return pacs_.getACSAttendanceLogList(cond.get(), logs, &result); }, 205,
       "findACSAttendanceLogList, Get alarm log size fail"},
      {"GET /ZEZE/V1.0/PACS/Card?Status=0&Limit=10&Offset=0",
       R"({"Num": 2, "Total": 2, "ACSCardList": []})",
       [&] { return pacs_.getACSCardList(&query, cards, &result); }, 205,
       "Get alarm log size fail, url : /ZEZE/V1.0/PACS/Card?Status=0&Limit=10&Offset=0"},
      {"GET /ZEZE/V1.0/PACS/Card?Status=0&Limit=10&Offset=0", R"({"Num": 2, "Total": 2})",
       [&] { return pacs_.getACSCardList(&query, cards, &result); }, 204,
       "Get alarm log data fail, url : /ZEZE/V1.0/PACS/Card?Status=0&Limit=10&Offset=0"},
      {"DELETE /ZEZE/V1.0/PACS/Card", R"({"Num": 1, "Status": 0, "Result": []})",
       [&] { return pacs_.deleteACSCardList(&idList, &dout); }, 205, "Get result size fail"},
      {"POST /ZEZE/V1.0/PACS/Person/1/Card", R"({"Num": 1, "Status": 0, "Result": []})",
       [&] { return pacs_.bindACSPersonCard(1, &bind, &bout); }, 205,
       "Get result size fail, url : /ZEZE/V1.0/PACS/Person/1/Card"},
      {"GET /ZEZE/V1.0/PACS/Person/1/Card", R"({"Num": 1})",
       [&] {
         std::list<tagTALVEXACSPersonCardInfo> l;
         return pacs_.getACSPersonCardList(1, l);
       },
       205, "ACSPersonCardList info is NULL, url : /ZEZE/V1.0/PACS/Person/1/Card"},
      {"GET /ZEZE/V1.0/PACS/Door/DetailInfos?DevID=0&OrgID=0", R"({"Num": 0, "DetailInfos": [{}]})",
       [&] { return pacs_.getDoorDetailInfoList(0, 0, doors); }, 205,
       "findDoorDetailInfoList, Get real row fail"},
      {"GET /ZEZE/V1.0/PACS/VerifyTemplates/BasicInfo", R"({"Num": 1})",
       [&] {
         tagTALVEXVerifyTmplBasicInfo e[1]{};
         tagTALVEXVerifyTmplBasicInfoList l{1, e};
         const int rc = pacs_.getVerifyTmplBasicInfoList(&l);
         // Folds two checks into one result: the call must succeed and lower the count from 1 to
         // 0. The value -7 makes a wrong count fail the comparison of return codes.
         return rc == 0 && l.udwNum == 0 ? 0 : -7;
       },
       0, "get pJsList is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.route);
    // Both response codes are 0, so the request itself counts as successful and the result depends
    // on "Data" alone.
    sim_.config(std::string(R"({"routes": {")") + c.route + R"(": {"json": {"Response": )" +
                R"({"ResponseCode": 0, "StatusCode": 0, "StatusString": "OK", "Data": )" + c.data +
                "}}}}}");
    const std::string log = logOf([&] { EXPECT_EQ(c.call(), c.rc); });
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    // Removes the prepared reply before the next case; two of the card cases use the same route
    // with different data.
    sim_.config(std::string(R"({"routes": {")") + c.route + R"(": null}})");
  }
  // The lists are shared by all the cases and none is emptied in between, so this shows that no
  // failing call appended anything, including the door reply whose array held an object beside a
  // count of 0.
  EXPECT_TRUE(records.empty());
  EXPECT_TRUE(logs.empty());
  EXPECT_TRUE(cards.empty());
  EXPECT_TRUE(doors.empty());
}

}  // namespace
}  // namespace ns_RirIRE
