// The system family's managed devices, recorder channels, typed channel
// records, time templates, logs, alarm logs and diagnosis packs against the
// simulated recorder: what each sends (method, path, body members in
// order), what it fills, its codes; the passwords under the device key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/http/http_test_support.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

// Registered at namespace scope so the environment is known before main() runs the tests.
// GoogleTest takes ownership of the pointer and deletes it, so nothing here may. The constant
// exists to give the call a place to run.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

// Fills a fixed char array. N is deduced from the field, so a plain pointer does not compile.
// Zeroing first and copying at most N - 1 bytes keeps the last byte zero: a text of N or more
// characters is cut, never left without a terminator, and no bytes of an earlier, longer value
// stay behind a shorter one.
template <size_t N>
void put(char (&field)[N], const std::string &text) {
  std::memset(field, 0, N);
  std::strncpy(field, text.c_str(), N - 1);
}

// The top-level member names of a JSON text, in order, joined by ",".
std::string members(const std::string &text) {
  // Text that does not parse, an empty body included, gives a null document and so the result "",
  // which is how the request table below says "no body". The text must be an object: array
  // elements carry no name, and e->string is read unchecked.
  cJSON *doc = cJSON_Parse(text.c_str());
  std::string out;
  for (const cJSON *e = doc ? doc->child : nullptr; e != nullptr; e = e->next)
    out += std::string(out.empty() ? "" : ",") + e->string;
  cJSON_Delete(doc);
  return out;
}

// Reprints a JSON text without whitespace, so a test can compare a whole body with one literal
// whatever layout the request was sent in. Member order is kept. Text that cannot be parsed gives
// "<not JSON>", which matches no expected body.
std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *p = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = p ? p : "<not JSON>";
  cJSON_free(p);
  cJSON_Delete(doc);
  return s;
}

// Fixture with a fresh simulated recorder and a fresh CSystemZEZE for each test. A test steers the
// device with state() and knobs(), makes a call, then reads back through seen() or last() what
// went over the wire.
class SystemManage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // simulator that did not start.
    ASSERT_TRUE(sim_.start());
    sys_.init(&cache_);
    sys_.setLoginInfo(sim_.loginInfo());
  }
  // Takes bare JSON members without outer braces and nests them where the simulator keeps this
  // family's data: "logs":[] becomes {"family_state":{"system_devices":{"logs":[]}}}. The text is
  // pasted in unescaped, so it must already be valid JSON.
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"system_devices":{)" + members + "}}}");
  }
  // Same convention as state(), for switches that bend the replies. The tests rely on an empty
  // string to switch earlier knobs off again, and on a new set replacing the old one.
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  struct Seen {
    std::string method, target, body;
  };
  // The requests the device saw, challenge repeats dropped.
  std::vector<Seen> seen() {
    // Digest authentication sends a request again after the challenge, so equal neighbours count
    // as one. Two deliberate identical calls in a row would merge as well; a test that counts
    // requests needs something different between them, or a reset().
    std::vector<Seen> out;
    cJSON *log = sim_.log();
    for (const cJSON *e = log ? log->child : nullptr; e != nullptr; e = e->next) {
      Seen s;
      s.method = cJSON_GetObjectItem(e, "method")->valuestring;
      s.target = cJSON_GetObjectItem(e, "path")->valuestring;
      const char *q = cJSON_GetObjectItem(e, "query")->valuestring;
      // The simulator logs the query apart from the path and without the "?". It is added back
      // only when there is a query, so targets compare directly with what the client asked for.
      if (*q) s.target += std::string("?") + q;
      s.body = cJSON_GetObjectItem(e, "body")->valuestring;
      if (!out.empty() && out.back().method == s.method && out.back().target == s.target &&
          out.back().body == s.body)
        continue;
      out.push_back(s);
    }
    cJSON_Delete(log);
    return out;
  }
  // Gives an empty Seen when nothing was logged, so a call that sent no request shows up as a
  // mismatch in the comparison and not as a read past an empty vector.
  Seen last() {
    auto all = seen();
    return all.empty() ? Seen{} : all.back();
  }
  // The plain text of a PIN under the simulator's key; "" when it does not
  // decrypt.
  std::string decrypt(const std::string &pin) {
    // Lets the simulator undo the encryption with its private key. The PIN goes into the JSON
    // unescaped, which works because Base64 has no quotes or backslashes.
    std::string reply;
    httpPostBody(sim_.url("/__sim/decrypt"), R"({"cipher":")" + pin + R"("})", reply);
    // The JSON is taken to start at the first brace, whatever stands before it in the reply. With
    // no brace an empty text is parsed, the document is null, and the cJSON lookups below accept
    // that and lead to "".
    const size_t brace = reply.find('{');
    cJSON *doc = cJSON_Parse(brace == std::string::npos ? "" : reply.c_str() + brace);
    const cJSON *p = cJSON_GetObjectItem(doc, "plain");
    std::string out = cJSON_IsString(p) ? p->valuestring : "";
    cJSON_Delete(doc);
    return out;
  }
  // Every "PIN" member (at any depth) of a request body.
  static std::vector<std::string> pins(const std::string &body) {
    std::vector<std::string> out;
    cJSON *doc = cJSON_Parse(body.c_str());
    // A std::function because the lambda has to call itself by name. It goes depth first, so the
    // PINs come out in document order and line up with the order of the records that were sent.
    std::function<void(const cJSON *)> walk = [&](const cJSON *n) {
      for (const cJSON *e = n ? n->child : nullptr; e != nullptr; e = e->next) {
        if (e->string && std::strcmp(e->string, "PIN") == 0 && cJSON_IsString(e))
          out.push_back(e->valuestring);
        walk(e);
      }
    };
    walk(doc);
    cJSON_Delete(doc);
    return out;
  }
  // Fetches the device's RSA key through a CSecurityZEZE of its own and hands it to sys_ with the
  // login data. The flag picks the call: getRSAPublicKeyEx leaves authentication mode 2,
  // getRSAPublicKey leaves 0. The fetch is logged like other requests, so a test that expects an
  // empty or exact log must reset the simulator afterwards. A failed ASSERT leaves only this
  // helper, not the calling test.
  void useKey(bool v11) {
    CSecurityZEZE keys;
    CLoginInfo info = sim_.loginInfo();
    ASSERT_EQ(v11 ? keys.getRSAPublicKeyEx(info, "", "") : keys.getRSAPublicKey(info, "", ""), 0);
    ASSERT_EQ(info.m_enAuthMode, v11 ? 2 : 0);
    sys_.setLoginInfo(info);
  }

  // Declaration order matters at teardown: members are destroyed in reverse, so sys_ goes before
  // the cache_ whose address it was given.
  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CSystemZEZE sys_;
};

// Builds a device record with fixed address, port and login, so the tests vary only what they are
// about: the name, the password that must come back out of the PIN, and the access protocol.
tagTALVEXDevAddInfo device(const char *name, const char *password, uint32_t protocol) {
  tagTALVEXDevAddInfo d{};
  d.udwReqSeq = 7;
  put(d.szName, name);
  put(d.szIP, "192.0.2.77");
  d.dwPort = 8000;
  put(d.szLoginName, "admin");
  put(d.szPassword, password);
  d.udwAccessProtocol = protocol;
  put(d.stGBInfo.szGBID, "3402");
  return d;
}

// ---- every request: method, path, body members, codes ----

TEST_F(SystemManage, RequestsAndCodes) {
  CDevInfoQryList devs;
  CDevChnQryList chns;
  CLogQryList logs;
  CLogQryListV30 logs30;
  CAlarmLogQryList alarms;
  // Limit first, then offset: {10, 0} appears in the target as Limit=10&Offset=0.
  tagTALVEXPageQuery page{10, 0};
  tagTALVEXPageResult result{};
  tagTALVEXQueryInfo qi[2] = {};
  qi[0].dwQryType = 1;
  put(qi[0].szQryData, "x");
  // Limit, offset, condition count, conditions, recursion. The count says 2, and the second entry
  // of qi stays zeroed.
  tagTALVEXQueryCondition cond{10, 0, 2, qi, 1};
  // A count of 2 with no list behind it. The call still sends a list; ChannelDetails checks that
  // it holds two empty objects.
  tagTALVEXQueryCondition bare{10, 0, 2, nullptr, 0};
  tagstTALVEXDeviceBasicInfo basic{};
  basic.dwDevID = 1;
  // Room for four streams, announced in udwStreamNum below. The calls write the device's own count
  // back into that field, and chn is shared by several calls.
  tagTALVEXChnStreamInfo streams[4] = {};
  tagTALVEXChnDetailInfo chn{};
  chn.udwChannelID = 7;
  chn.udwStreamNum = 4;
  chn.pstStreamInfoList = streams;
  int32_t ids[2] = {1, 2};
  // Count, type, IDs: the 5 goes into the query as Type=5, the IDs into the body.
  tagTALVEXDevBatchDelInfo del{2, 5, ids};
  tagTALVEXDevDelResult delOut[2] = {};
  tagTALVEXDevDelResultList delList{2, delOut};
  tagTALVEXLogFindCond lc{3, 450, 100, 200, 10, 0};
  tagstTALVEXAlarmLogCond ac{};
  ac.dwLimit = 10;
  tagstTALVEXAlarmLogCondV30 ac30{};
  int32_t alarmIds[2] = {7, 9};
  tagstTALVEXAlarmLogCheckInfo groups[2] = {};
  groups[0].dwNum = 2;
  groups[0].pdwAlarmIDList = alarmIds;
  tagstTALVEXAlarmLogCheckList check{2, groups};
  std::list<tagTALVEXDiagnosisInfo> diag;
  int32_t count = 0, status = 0, type = 0;
  char url[256];
  tagstTALVEXChnIDList idList{};
  tagstTALVEXChnBasicInfo basicChn{};
  std::list<int32_t> related;
  tagstTALVEXDevChnXWEncodeInfo xw{};
  tagstTALVEXDevChnEncodeInfo enc{};
  tagstTALVEXDevChnAudioInfo audio{};
  tagstTALVEXDevChnDecodeInfo dec{};
  std::list<tagTALVEXTimeTemplateBaseInfo> tpls;
  tagTALVEXTimeTemplateInfo tpl{};
  // The ID is part of the path for adding, changing and reading alike, and it matches the template
  // "4" that the loop below puts into the simulator.
  tpl.udwID = 4;
  uint32_t tplId = 0;
  uint32_t tplIds[1] = {4};
  tagTALVEXTimeTemplateIDList tplDel{1, tplIds};
  tagTALVEXBatchOperateResultInfo tplOut[1] = {};
  tagTALVEXBatchOperateResultList tplRes{1, 0, tplOut};
  // One row of the request table. The lambdas capture the locals above by reference, so rows share
  // these records, and what one call writes into them is there for the next.
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *members;  // top-level body members in order ("" none)
  };
  // The type argument has a value that means "no filter": 255 for getDevList and 0xFFFF for
  // getTimeTemplateListV2 leave the query out, while 6 gives ?Type=6 and 0 gives ?Type=0. Zero is
  // therefore a real type and not a way to ask for everything. Names placed in a query are
  // percent-encoded: "a b&c.tgz" travels as a%20b%26c.tgz.
  const Op ops[] = {
      {"getDevList", [&] { return sys_.getDevList(255, &devs); }, "GET",
       "/ZEZE/V1.0/Devices/System/BasicInfos", ""},
      {"getDevList typed", [&] { return sys_.getDevList(6, &devs); }, "GET",
       "/ZEZE/V1.0/Devices/System/BasicInfos?Type=6", ""},
      {"getDevListByPage", [&] { return sys_.getDevListByPage(0, &page, &result, &devs); }, "GET",
       "/ZEZE/V1.0/Devices/System/BasicInfos?Type=0&Limit=10&Offset=0", ""},
      {"getDevListByCondition", [&] { return sys_.getDevListByCondition(&cond, &result, &devs); },
       "POST", "/ZEZE/V1.0/Devices/System/BasicInfos/QueryByCondition?Limit=10&Offset=0",
       "Num,QueryInfoList,Recursion"},
      {"getDevDetailInfo", [&] { return sys_.getDevDetailInfo(1, &basic); }, "GET",
       "/ZEZE/V1.0/Devices/1/System/BasicInfos", ""},
      {"getXWDeviceInfo", [&] { return sys_.getXWDeviceInfo(&basic); }, "GET",
       "/ZEZE/V1.0/Devices/1/System/BasicInfos", ""},
      {"getChnDetailInfo", [&] { return sys_.getChnDetailInfo(&chn); }, "GET",
       "/ZEZE/V1.0/Channels/7/System/VideoDetailInfos", ""},
      {"getDevDevChnDetailInfoList",
       [&] { return sys_.getDevDevChnDetailInfoList(&chns, &bare, &result); }, "POST",
       "/ZEZE/V1.0/Channels/System/VideoDetailInfos/QueryByCondition?Limit=10&Offset=0",
       "Num,QueryInfoList,Recursion"},
      {"batchDelDevice", [&] { return sys_.batchDelDevice(&del, &delList); }, "DELETE",
       "/ZEZE/V1.0/Devices/System/BasicInfos?Type=5", "Num,Devices"},
      {"deleteXWDeviceInfo", [&] { return sys_.deleteXWDeviceInfo(3); }, "DELETE",
       "/ZEZE/V1.0/Devices/3/System/BasicInfos", ""},
      {"getLogInfoList", [&] { return sys_.getLogInfoList(&lc, &logs); }, "POST",
       "/ZEZE/V1.0/System/Logs", "QueryInfos,Num,Limit,Offset"},
      {"getLogInfoListV30", [&] { return sys_.getLogInfoListV30(&cond, &result, &logs30); }, "POST",
       "/ZEZE/V1.0/System/Logs", "Num,QueryInfos,Limit,Offset"},
      {"getAlarmLogList", [&] { return sys_.getAlarmLogList(&ac, &alarms, &count); }, "POST",
       "/ZEZE/V1.0/System/AlarmLogs", "Limit,Offset,Num,QueryInfos"},
      {"getAlarmLogList_V30", [&] { return sys_.getAlarmLogList_V30(&ac30, &alarms); }, "POST",
       "/ZEZE/V1.0/System/AlarmLogsEx", "Limit,SinceID,Num,Direction,QueryInfos"},
      {"checkAlarmLog", [&] { return sys_.checkAlarmLog(&check); }, "PUT",
       "/ZEZE/V1.0/Alarm/Chk/AlarmLogs", "ChkAlarmLogs"},
      {"getSysDiagnosisInfoList",
       [&] { return sys_.getSysDiagnosisInfoList(-5, 1700000000, &count, diag); }, "GET",
       "/ZEZE/V1.0/System/Diagnosis/Infos?Begin=-5&End=1700000000", ""},
      {"getSysDiagnosisFileUrl", [&] { return sys_.getSysDiagnosisFileUrl("a b&c.tgz", url); },
       "GET", "/ZEZE/V1.0/System/Diagnosis/FileURL?FileName=a%20b%26c.tgz", ""},
      {"getSysDiagnosisFileUrl bare", [&] { return sys_.getSysDiagnosisFileUrl(nullptr, url); },
       "GET", "/ZEZE/V1.0/System/Diagnosis/FileURL", ""},
      {"queryPackStatus", [&] { return sys_.queryPackStatus("/tmp/x y", &status); }, "GET",
       "/ZEZE/V1.0/System/Diagnosis/PackStatus?FilePath=%2Ftmp%2Fx%20y", ""},
      {"deleteChannel", [&] { return sys_.deleteChannel(&idList); }, "DELETE",
       "/ZEZE/V1.0/Channels/System/BasicInfos", "Num,ChannelList"},
      {"getXWEncodeChnList",
       [&] {
         // The caller supplies the path here, and it is requested exactly as given.
         return sys_.getXWEncodeChnList(
             "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos", &chns);
       },
       "GET", "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos", ""},
      {"getXWEncodeChnDetail", [&] { return sys_.getXWEncodeChnDetail(31, &xw); }, "GET",
       "/ZEZE/V1.0/Channels/31/System/Displayer/LocalVideoInChannelDetailInfo", ""},
      {"getEncodeChnDetail", [&] { return sys_.getEncodeChnDetail(7, &enc); }, "GET",
       "/ZEZE/V1.0/Channels/7/System/VideoDetailInfos", ""},
      {"getAudioChnDetail", [&] { return sys_.getAudioChnDetail(5, &audio); }, "GET",
       "/ZEZE/V1.0/Channels/5/System/AudioDetailInfos", ""},
      {"getDecodeChnDetail", [&] { return sys_.getDecodeChnDetail(6, &dec); }, "GET",
       "/ZEZE/V1.0/Channels/6/System/DecodeDetailInfos", ""},
      {"getRelatedChannelList", [&] { return sys_.getRelatedChannelList(7, related); }, "GET",
       "/ZEZE/V1.0/Channels/7/System/RelatedChannel", ""},
      {"getChnType", [&] { return sys_.getChnType(7, &type); }, "GET",
       "/ZEZE/V1.0/Channels/7/System/GeneralChannelInfo", ""},
      {"addTimeTemplate", [&] { return sys_.addTimeTemplate(&tpl, &tplId); }, "POST",
       "/ZEZE/V1.0/System/TimeTemplates/4",
       "ID,Name,LastChange,IsBuiltin,Type,Desc,WeekPlan,Exception"},
      {"modifyTimeTemplate", [&] { return sys_.modifyTimeTemplate(&tpl); }, "PUT",
       "/ZEZE/V1.0/System/TimeTemplates/4",
       "ID,Name,LastChange,IsBuiltin,Type,Desc,WeekPlan,Exception"},
      {"getTimeTemplate", [&] { return sys_.getTimeTemplate(&tpl); }, "GET",
       "/ZEZE/V1.0/System/TimeTemplates/4", ""},
      {"getTimeTemplateListV2", [&] { return sys_.getTimeTemplateListV2(0xFFFF, tpls); }, "GET",
       "/ZEZE/V1.0/System/TimeTemplates/BasicInfo", ""},
      {"getTimeTemplateListV2 typed", [&] { return sys_.getTimeTemplateListV2(0, tpls); }, "GET",
       "/ZEZE/V1.0/System/TimeTemplates/BasicInfo?Type=0", ""},
      {"batchDeleteTimeTemplate", [&] { return sys_.batchDeleteTimeTemplate(&tplDel, &tplRes); },
       "DELETE", "/ZEZE/V1.0/System/TimeTemplates", "Num,IDList"},
      {"getChannel", [&] { return sys_.getChannel(200, &basicChn); }, "GET",
       "/ZEZE/V1.0/Channels/200/System/BasicInfo", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    // The reset comes before state(), so a row starts from a known device with an empty log and
    // does not see what rows such as the deletes before it have done.
    sim_.reset();
    // A template and an added channel to read.
    state(R"("templates":{"4":{"ID":4,"Name":"t","Type":0,"WeekPlan":{"Num":0,"DayList":[]},
          "Exception":{"Num":0,"ExceptionDayList":[]}}},"chn_basic":{"200":{"Address":"a"}})");
    // The result is dropped on purpose: this first call is judged only by the request it leaves in
    // the log.
    op.call();
    const Seen s = last();
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    // Compares names and order together, so swapping two members in a request builder fails here
    // even though the JSON would mean the same.
    EXPECT_EQ(members(s.body), op.members) << s.body;
    // Two quite different codes in the reply's status, to show that the call hands the device's
    // code on unchanged and does not map it to one of its own. The row's request runs again for
    // each of them.
    for (int code : {11201, 3}) {
      knobs(R"("status":)" + std::to_string(code));
      EXPECT_EQ(op.call(), code);
    }
  }
  // The records hold raw pointers such as pudwChannelIndexList and pstPlayerInfo, so they go
  // through releaseRecord while the list can still reach them. Clearing straight afterwards keeps
  // later code from meeting a released record.
  for (auto &d : devs.m_lstDevInfo) CDevInfoQryList::releaseRecord(d);
  devs.m_lstDevInfo.clear();
}

// ---- log type codes and names: one table ----

TEST(SystemLogTypes, Converters) {
  CSystemZEZE sys;
  // A call gets both outputs, whichever direction it converts. The one it does not use must keep
  // its starting value, so text and code are checked in each case.
  struct Case {
    const char *what;
    std::function<int(std::string &, int32_t &)> call;
    int rc;
    std::string text;
    int32_t code;
  };
  // Codes and names are not one to one. 519 gives "EnableAlarmOutput", but that name gives 518;
  // 575 gives "RebuildRAID", which gives 314. "Login" is 91 as a main type and 450 as a sub-type,
  // and names are case-sensitive. A single code replaces the text, while a list is appended to it:
  // "450,9999,451" turns "before" into "beforeLogin,,Logout", the unknown code leaving an empty
  // place. Leading commas and blanks are skipped; a list without any code gives 101.
  const Case cases[] = {
      {"main 0", [&](std::string &t, int32_t &) { return sys.convertLogTypeToString(0, t); }, 0,
       "AllTypes", -7},
      {"main 90", [&](std::string &t, int32_t &) { return sys.convertLogTypeToString(90, t); }, 102,
       "before", -7},
      {"sub 519", [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString(519, t); },
       0, "EnableAlarmOutput", -7},
      {"sub 575", [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString(575, t); },
       0, "RebuildRAID", -7},
      {"name EnableAlarmOutput",
       [&](std::string &, int32_t &c) { return sys.convertToLogSubType("EnableAlarmOutput", c); },
       0, "before", 518},
      {"name RebuildRAID",
       [&](std::string &, int32_t &c) { return sys.convertToLogSubType("RebuildRAID", c); }, 0,
       "before", 314},
      {"main Login", [&](std::string &, int32_t &c) { return sys.convertToLogType("Login", c); }, 0,
       "before", 91},
      {"sub Login", [&](std::string &, int32_t &c) { return sys.convertToLogSubType("Login", c); },
       0, "before", 450},
      {"main login", [&](std::string &, int32_t &c) { return sys.convertToLogType("login", c); },
       11, "before", -7},
      {"list 450,451",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString("450,451", t); }, 0,
       "beforeLogin,Logout", -7},
      {"list with unknown",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString("450,9999,451", t); },
       0, "beforeLogin,,Logout", -7},
      {"list only unknown",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString("9999", t); }, 0,
       "before", -7},
      {"list leading commas",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString(",,450", t); }, 0,
       "beforeLogin", -7},
      {"list blank",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString(" 451", t); }, 0,
       "beforeLogout", -7},
      {"list empty",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString("", t); }, 101,
       "before", -7},
      {"list commas",
       [&](std::string &t, int32_t &) { return sys.convertLogSubTypeToString(",,", t); }, 101,
       "before", -7},
      {"list null",
       [&](std::string &t, int32_t &) {
         // The cast gives the null the pointer type of the list conversion, so there is no doubt
         // about which overload is under test.
         return sys.convertLogSubTypeToString(static_cast<const char *>(nullptr), t);
       },
       101, "before", -7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Starting values that no conversion produces. They tell "left alone" apart from "set to empty
    // or zero", and the text also shows whether a call appends or replaces.
    std::string text = "before";
    int32_t code = -7;
    EXPECT_EQ(c.call(text, code), c.rc);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(code, c.code);
  }
}

// ---- managed devices ----

TEST_F(SystemManage, DeviceListsAndDetails) {
  CDevInfoQryList list;
  ASSERT_EQ(sys_.getDevList(255, &list), 0);
  ASSERT_EQ(list.m_lstDevInfo.size(), 3u);
  auto it = list.m_lstDevInfo.begin();
  // The records are taken in the order the device lists them. The references point into the list's
  // own nodes.
  const tagstTALVEXDeviceBasicInfo &cam = *it++;
  EXPECT_EQ(cam.dwDevID, 1);
  EXPECT_STREQ(cam.szName, "Gate camera");
  EXPECT_STREQ(cam.szIP, "192.0.2.10");
  EXPECT_EQ(cam.dwPort, 80);
  EXPECT_EQ(cam.dwIsPTZNeeded, 1);
  EXPECT_EQ(cam.dwImageProtocol, 1);
  EXPECT_EQ(cam.udwOnvifTransportMode, 2u);
  EXPECT_STREQ(cam.szMacAddr, "00:11:22:33:44:55");
  ASSERT_NE(cam.pudwChannelIndexList, nullptr);
  EXPECT_EQ(cam.udwChannelIndexNum, 2u);
  EXPECT_EQ(cam.pudwChannelIndexList[1], 2u);
  // A block the device did not send leaves its pointer null, so code that walks a list has to test
  // pstSmartLockInfo and pstPlayerInfo before using them.
  EXPECT_EQ(cam.pstSmartLockInfo, nullptr);
  const tagstTALVEXDeviceBasicInfo &lock = *it++;
  ASSERT_NE(lock.pstSmartLockInfo, nullptr);
  EXPECT_STREQ(lock.pstSmartLockInfo->szSN, "LOCK-7");
  EXPECT_EQ(lock.pstSmartLockInfo->udwBatteryPercent, 55u);
  EXPECT_STREQ(lock.pstSmartLockInfo->szRoomName, "Room 101");
  const tagstTALVEXDeviceBasicInfo &player = *it;
  ASSERT_NE(player.pstPlayerInfo, nullptr);
  EXPECT_EQ(player.pstPlayerInfo->udwWidth, 1920u);
  EXPECT_STREQ(player.pstPlayerInfo->szManagementServerIP, "192.0.2.99");
  EXPECT_STREQ(player.szGBID, "34020000001320000001");
  // Ends the list's life and builds an empty one in the same storage. The references cam, lock and
  // player are dead from here on.
  list.~CDevInfoQryList();
  new (&list) CDevInfoQryList;

  // Counts: "Num" above the array, a huge channel index count, none.
  struct Case {
    const char *devices;
    int rc;
    size_t listed;
  };
  // In the first case the announced count decides the size: 4 with the list [5,6,7] gives four
  // entries, the last one 0. In the second, the record with 4097 is left out while the call still
  // succeeds, so only device 2 is listed. An empty array is an error of its own, 205.
  const Case cases[] = {
      {R"([{"ID":1,"ChannelIndexNum":4,"ChannelIndexList":[5,6,7]}])", 0, 1},
      // A count no device has: refused, nothing allocated, the next one kept.
      {R"([{"ID":1,"ChannelIndexNum":4097},{"ID":2,"SmartLockInfo":{"SN":"x"}}])", 0, 1},
      {R"([])", 205, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.devices);
    state(std::string(R"("devices":)") + c.devices);
    CDevInfoQryList l;
    EXPECT_EQ(sys_.getDevList(255, &l), c.rc);
    EXPECT_EQ(l.m_lstDevInfo.size(), c.listed);
    // Looks only at the first case. In the second the surviving record is device 2, and in the
    // third there is none.
    if (!l.m_lstDevInfo.empty() && l.m_lstDevInfo.front().dwDevID == 1) {
      EXPECT_EQ(l.m_lstDevInfo.front().udwChannelIndexNum, 4u);
      EXPECT_EQ(l.m_lstDevInfo.front().pudwChannelIndexList[3], 0u);
    }
  }
  // Drops the device list the last case put in, so that what follows talks to the simulator's
  // standard three devices again.
  sim_.reset();
  knobs(R"("missing":["BasicInfos"])");
  CDevInfoQryList l;
  // 204 stands for a member that is not in the reply, unlike the 205 above for an array that is
  // there but empty.
  EXPECT_EQ(sys_.getDevList(255, &l), 204);
  knobs("");

  // Page and condition.
  sim_.reset();
  // Two devices from offset 1 out of three: the page holds 2 while the total stays 3.
  tagTALVEXPageQuery page{2, 1};
  tagTALVEXPageResult res{};
  ASSERT_EQ(sys_.getDevListByPage(255, &page, &res, &l), 0);
  EXPECT_EQ(res.udwTotal, 3u);
  EXPECT_EQ(res.udwOffset, 1u);
  EXPECT_EQ(res.udwNum, 2u);
  // No conditions and no list. The body then has no "QueryInfoList" at all, where a count above
  // zero would bring one.
  tagTALVEXQueryCondition none{10, 0, 0, nullptr, 3};
  ASSERT_EQ(sys_.getDevListByCondition(&none, &res, &l), 0);
  EXPECT_EQ(compact(last().body), R"({"Num":0,"Recursion":3})");
  knobs(R"("num_off":2)");
  ASSERT_EQ(sys_.getDevListByCondition(&none, &res, &l), 0);
  EXPECT_EQ(res.udwNum, 3u);  // the array's size, not "Num" 5
  knobs("");

  // One device: in place; the channel index room is the caller's.
  tagstTALVEXDeviceBasicInfo one{};
  one.dwDevID = 1;
  uint32_t idx[1] = {};
  // For a single device the count goes both ways: in as the room behind pudwChannelIndexList, out
  // as what was filled. The device has two indexes, there is room for one, so one is written, the
  // count stays 1 and the call succeeds.
  one.udwChannelIndexNum = 1;
  one.pudwChannelIndexList = idx;
  // Marker values in fields this query is expected to leave alone; they would be overwritten if
  // the record were zeroed first.
  put(one.szPIN, "kept");
  put(one.szManufacture, "mine");
  ASSERT_EQ(sys_.getXWDeviceInfo(&one), 0);
  EXPECT_EQ(one.udwChannelIndexNum, 1u);
  EXPECT_EQ(idx[0], 1u);
  EXPECT_STREQ(one.szPIN, "kept");  // not read by this operation
  EXPECT_STREQ(one.szManufacture, "mine");
  EXPECT_EQ(one.dwUnused, 0);  // "IPAddress"."Type"
  EXPECT_STREQ(one.szIP, "192.0.2.10");
  one.udwChannelIndexNum = 0;
  // With no room at all the call fails with 130 but reports the number needed, 2. A caller can ask
  // with 0, allocate, and ask again.
  EXPECT_EQ(sys_.getXWDeviceInfo(&one), 130);
  EXPECT_EQ(one.udwChannelIndexNum, 2u);
  // Neither member is optional for a single device: without either of them the whole call fails
  // with 204.
  for (const char *member : {"IPAddress", "OnvifInfo"}) {
    knobs(std::string(R"("missing":[")") + member + R"("])");
    EXPECT_EQ(sys_.getXWDeviceInfo(&one), 204) << member;
  }
  knobs("");
  tagTALVEXPlayerInfo block{};
  tagstTALVEXDeviceBasicInfo det{};
  // The caller brings its own player block, and the data is written into it. The pointer must
  // still be the same afterwards; were it replaced by an allocated block, the caller's would stay
  // empty and the new one would have no owner.
  det.pstPlayerInfo = &block;
  ASSERT_EQ(sys_.getDevDetailInfo(3, &det), 0);
  EXPECT_EQ(det.pstPlayerInfo, &block);
  EXPECT_STREQ(block.szPlayerName, "Lobby");
  EXPECT_EQ(block.udwHeight, 1080u);
  for (auto &d : l.m_lstDevInfo) CDevInfoQryList::releaseRecord(d);
  l.m_lstDevInfo.clear();
}

TEST_F(SystemManage, AddModifyDeleteDevices) {
  CDevInfoQryList before;
  ASSERT_EQ(sys_.getDevList(255, &before), 0);
  // Two devices with different passwords, so a PIN in the wrong record is noticed. Only the second
  // gets channel indexes and a player block, since its member list is the one checked below.
  tagTALVEXDevAddInfo devs[2] = {device("Cam A", "pw-one", 1), device("Cam B", "pw-two", 3)};
  uint32_t indexes[2] = {3, 4};
  devs[1].udwChannelIndexNum = 2;
  devs[1].pudwChannelIndexList = indexes;
  tagTALVEXPlayerInfo player{};
  // This slot has an unhelpful name but does go over the wire: it is sent as "Vendor", which the
  // search for 11 below confirms.
  player.audwUnused[0] = 11;
  devs[1].pstPlayerInfo = &player;
  tagTALVEXDevBatchAddInfo add{2, 6, devs};
  char results[64];
  tagTALVEXDevAddResultList out{0, 2, results};
  // Both ways of obtaining the key must end in a PIN the device can read.
  for (bool v11 : {true, false}) {
    SCOPED_TRACE(v11);
    // Reset first, then fetch the key. The reset also takes away the devices added in the previous
    // pass, which the count after the loop depends on.
    sim_.reset();
    useKey(v11);
    ASSERT_EQ(sys_.batchAddDevice(&add, &out), 0);
    const Seen s = last();
    EXPECT_EQ(s.target, "/ZEZE/V1.0/Devices/System/BasicInfos?Type=6");
    // The PINs come in the order of the records, so index 0 belongs to "Cam A".
    const auto p = pins(s.body);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(decrypt(p[0]), "pw-one");
    EXPECT_EQ(decrypt(p[1]), "pw-two");
    cJSON *doc = cJSON_Parse(s.body.c_str());
    // members() names only the top level of an object, so the second array entry is printed to a
    // text of its own before its members are compared.
    const cJSON *second = cJSON_GetArrayItem(cJSON_GetObjectItem(doc, "BasicInfos"), 1);
    char *text = cJSON_PrintUnformatted(second);
    const std::string b = text;
    cJSON_free(text);
    cJSON_Delete(doc);
    EXPECT_EQ(members(b),
              "ReqSeq,AccessProtocol,Name,Type,SubType,ServerID,OrgID,Description,IsPTZNeeded,"
              "DeviceCode,CustomProtocolID,ChannelMaxNum,ChannelIndexNum,ChannelIndexList,"
              "PlayerInfo,LoginName,PIN,RSAPublicKey,IPAddress,GBInfo,SN,IMEI");
    EXPECT_NE(b.find(R"("Vendor":11)"), std::string::npos);
    // The key beside the PIN is the one it was encrypted with, as stored.
    const CLoginInfo key = sys_.getLoginInfo();
    // Matching the pieces as one string also pins their position: the key must be followed
    // directly by "IPAddress", and exponent and modulus must be the very strings held in the login
    // data, not reformatted.
    EXPECT_NE(b.find(R"("RSAPublicKey":{"RSAPublicKeyE":")" + key.m_strRSAPublicKeyE +
                     R"(","RSAPublicKeyN":")" + key.m_strRSAPublicKeyN + R"("},"IPAddress")"),
              std::string::npos);
  }
  // Added devices are listed.
  CDevInfoQryList after;
  ASSERT_EQ(sys_.getDevList(255, &after), 0);
  // Each pass adds two devices, yet the list grows by two and not four, because the second pass
  // began with a reset.
  EXPECT_EQ(after.m_lstDevInfo.size(), before.m_lstDevInfo.size() + 2);

  // Refused before anything is sent.
  sim_.reset();
  useKey(true);
  // A second reset, since fetching the key was itself a request and the log has to be empty for
  // the check that nothing was sent.
  sim_.reset();
  // A result list with no room is refused with 102 although the devices themselves are fine.
  tagTALVEXDevAddResultList empty{0, 0, results};
  EXPECT_EQ(sys_.batchAddDevice(&add, &empty), 102);
  tagTALVEXDevBatchAddInfo noList{2, 6, nullptr};
  EXPECT_EQ(sys_.batchAddDevice(&noList, &out), 102);
  devs[1].pudwChannelIndexList = nullptr;
  // The second device still announces two channel indexes but now has no list: 130, and the first
  // device is not sent either. A modify treats the same mismatch differently, see below.
  EXPECT_EQ(sys_.batchAddDevice(&add, &out), 130);
  tagTALVEXDevBatchDelInfo delNoList{2, 0, nullptr};
  tagTALVEXDevDelResultList delOut{0, nullptr};
  EXPECT_EQ(sys_.batchDelDevice(&delNoList, &delOut), 102);
  // The refusals above must come before the network: a half-valid batch that reached the device
  // could have been carried out in part.
  EXPECT_TRUE(seen().empty());

  // Modify: a PIN only with a password.
  tagTALVEXDevModifyInfo mod{};
  mod.udwDevID = 1;
  put(mod.szName, "Renamed");
  // A count without a list is no error here. The index members are simply left out, where the
  // batch add returns 130.
  mod.udwChannelIndexNum = 4;  // without a list: no index members
  ASSERT_EQ(sys_.modifyDeviceInfo(&mod), 0);
  // With an empty password neither "PIN" nor "RSAPublicKey" appears, so a rename does not send a
  // blank password.
  EXPECT_EQ(members(last().body),
            "AccessProtocol,Name,Type,SubType,ServerID,OrgID,Description,IsPTZNeeded,"
            "CustomProtocolID,ChannelMaxNum,LoginName,IPAddress");
  put(mod.szPassword, "new-pw");
  // Protocol 2 is what brings "OnvifInfo" into the body; with protocol 0 just before, it was
  // absent.
  mod.udwAccessProtocol = 2;
  ASSERT_EQ(sys_.modifyDeviceInfo(&mod), 0);
  EXPECT_EQ(decrypt(pins(last().body).at(0)), "new-pw");
  EXPECT_NE(members(last().body).find("PIN,RSAPublicKey,IPAddress,OnvifInfo"), std::string::npos);

  // Delete: a result per ID, never more entries than IDs sent.
  int32_t ids[2] = {1, 77};
  tagTALVEXDevBatchDelInfo del{2, 0, ids};
  tagTALVEXDevDelResult res[3] = {};
  // A marker in an entry that must not be written. The list has room for three, but only two IDs
  // are sent.
  res[2].dwID = -9;
  tagTALVEXDevDelResultList list{3, res};
  // Raises the "Num" in the reply by one, to 3. The path limits the knob to requests that match
  // it.
  knobs(R"("num_off":1,"knobs_path":"Devices/System")");
  ASSERT_EQ(sys_.batchDelDevice(&del, &list), 0);
  knobs("");
  // The count handed back is the device's claim, 3, while two entries were filled. Code that walks
  // the results has to stop at the number of IDs it sent and not at udwNum.
  EXPECT_EQ(list.udwNum, 3u);
  EXPECT_EQ(res[0].dwID, 1);
  EXPECT_EQ(res[0].dwResultCode, 0);
  // Device 77 does not exist. Its failure is reported in its own entry, and the call as a whole
  // still returns 0.
  EXPECT_EQ(res[1].dwResultCode, 60001);
  EXPECT_EQ(res[2].dwID, -9);
  EXPECT_EQ(compact(last().body), R"({"Num":2,"Devices":[1,77]})");
  EXPECT_EQ(sys_.deleteXWDeviceInfo(2), 0);
  tagstTALVEXDeviceBasicInfo gone{};
  gone.dwDevID = 2;
  EXPECT_EQ(sys_.getXWDeviceInfo(&gone), 60001);
  for (auto *l : {&before, &after}) {
    for (auto &d : l->m_lstDevInfo) CDevInfoQryList::releaseRecord(d);
    l->m_lstDevInfo.clear();
  }
}

TEST_F(SystemManage, ChannelDetails) {
  tagTALVEXChnStreamInfo streams[1] = {};
  tagTALVEXChnDetailInfo chn{};
  chn.udwChannelID = 7;
  // Unlike the channel indexes of a device, the stream count comes back as the device's number, 2,
  // although only one stream fitted and only one was written. It has to be set to the real room
  // again before the record is reused.
  chn.udwStreamNum = 1;  // room for one stream
  chn.pstStreamInfoList = streams;
  ASSERT_EQ(sys_.getChnDetailInfo(&chn), 0);
  EXPECT_EQ(chn.udwStreamNum, 2u);
  EXPECT_EQ(streams[0].udwEncodeFormat, 1u);
  EXPECT_STREQ(chn.szDevName, "Gate camera");
  EXPECT_EQ(chn.udwPermission, 15u);
  EXPECT_EQ(chn.bPtzSupport, true);
  knobs(R"("missing":["VMSCommon"])");
  chn.udwStreamNum = 1;  // the device's count came back: the room is the caller's to give
  EXPECT_EQ(sys_.getChnDetailInfo(&chn), 204);
  CDevChnQryList q;
  tagTALVEXQueryCondition cond{10, 0, 2, nullptr, 0};
  tagTALVEXPageResult res{};
  EXPECT_EQ(sys_.getDevDevChnDetailInfoList(&q, &cond, &res), 204);
  // The reply did hold channels, but one without its required member fails the query, and no
  // partial list is left.
  EXPECT_TRUE(q.m_lstEncode.empty());
  // The count of the condition decides how many entries are sent. With no list behind it, they go
  // out as empty objects.
  EXPECT_EQ(compact(last().body), R"({"Num":2,"QueryInfoList":[{},{}],"Recursion":0})");
  knobs("");
  ASSERT_EQ(sys_.getDevDevChnDetailInfoList(&q, &cond, &res), 0);
  ASSERT_EQ(q.m_lstEncode.size(), 2u);
  EXPECT_EQ(q.m_lstEncode.front().dwStreamNum, 2);
  EXPECT_EQ(q.m_lstEncode.front().dwDevID, 1);
  EXPECT_EQ(q.m_lstEncode.back().astStreamInfo[0].udwEncodeFormat, 1u);
}

// ---- channels taken in, with passwords under the device key ----

TEST_F(SystemManage, ChannelsAddReadModifyDelete) {
  tagstTALVEXChnBasicInfo c{};
  put(c.szAddress, "192.0.2.5");
  put(c.szPassword, "chan-pw");
  // Two remote indexes in one request make the device create two channels, so two IDs, 200 and
  // 201, are expected back.
  c.uwRemoteIndexNum = 2;
  c.audwRemoteIndexList[0] = 1;
  c.audwRemoteIndexList[1] = 2;
  tagstTALVEXChnIDList ids{};
  // No key held: learned before the first request.
  ASSERT_EQ(sys_.addChannel(&c, &ids), 0);
  auto all = seen();
  // Exactly two requests: sys_ holds no key yet, so it fetches one before it can encrypt the
  // password, and only then sends the channel.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].target, "/ZEZE/V1.1/System/Security/RSA");
  EXPECT_EQ(members(all[1].body),
            "AddType,AddressType,Address,DDNSAddress,Port,LoginName,PIN,RSAPublicKey,"
            "AccessProtocol,Num,RemoteIndexList,GBInfo,IsPTZNeeded");
  EXPECT_EQ(decrypt(pins(all[1].body).at(0)), "chan-pw");
  EXPECT_EQ(ids.udwNum, 2u);
  EXPECT_EQ(ids.audwChannelIDList[1], 201u);

  tagstTALVEXChnBasicInfo got{};
  ASSERT_EQ(sys_.getChannel(200, &got), 0);
  EXPECT_STREQ(got.szAddress, "192.0.2.5");
  // 3 is sent as true and 2 further down as false, so this is not the usual test for non-zero.
  // Callers should stay with 0 and 1.
  c.bLongHaulEnabled = 3;
  ASSERT_EQ(sys_.modifyChannel(200, &c), 0);
  // The tab is part of the search because this request is sent in cJSON's indented layout. Tests
  // that do not care about layout go through compact() or members().
  EXPECT_NE(last().body.find("\"LongHaulEnabled\":\ttrue"), std::string::npos);
  EXPECT_EQ(members(last().body),
            "AddressType,Address,DDNSAddress,Port,LoginName,PIN,RSAPublicKey,AccessProtocol,"
            "AddType,RemoteIndex,IsPTZNeeded,GBInfo,LongHaulEnabled");
  ASSERT_EQ(sys_.getChannel(200, &got), 0);
  EXPECT_EQ(got.bLongHaulEnabled, 1);
  c.bLongHaulEnabled = 2;
  ASSERT_EQ(sys_.modifyChannel(200, &c), 0);
  EXPECT_NE(last().body.find("\"LongHaulEnabled\":\tfalse"), std::string::npos);
  ASSERT_EQ(sys_.deleteChannel(&ids), 0);
  // The IDs filled by addChannel go straight into the delete, and the count in the list tells how
  // many of them are sent.
  EXPECT_EQ(compact(last().body), R"({"Num":2,"ChannelList":[200,201]})");
  EXPECT_EQ(sys_.getChannel(200, &got), 60001);

  // Bounds: refused, nothing sent.
  sim_.reset();
  // 513 is too many both for remote indexes and for the IDs of a delete. Either is turned down
  // with 102 before a request is built.
  c.uwRemoteIndexNum = 513;
  EXPECT_EQ(sys_.addChannel(&c, &ids), 102);
  ids.udwNum = 513;
  EXPECT_EQ(sys_.deleteChannel(&ids), 102);
  // A reply claiming more IDs than the list holds fills no more than it holds.
  c.uwRemoteIndexNum = 0;
  // Without remote indexes one channel is created, so "Num" is 1 and the knob makes it 601.
  knobs(R"("num_off":600,"knobs_path":"Channels/System/BasicInfos")");
  ids.udwNum = 0;
  EXPECT_EQ(sys_.addChannel(&c, &ids), 0);
  // udwNum carries the device's figure even where it exceeds the list, so it must not serve as a
  // loop bound unchecked. Given to deleteChannel as it stands, such a count would be refused like
  // the 513 above.
  EXPECT_EQ(ids.udwNum, 601u);
}

TEST_F(SystemManage, KeyRefreshAndFailedEncryption) {
  tagstTALVEXChnBasicInfo c{};
  put(c.szPassword, "after-rekey");
  tagstTALVEXChnIDList ids{};
  useKey(true);
  sim_.reset();
  // The device changes its key after the client has fetched one, so the key sys_ holds is stale.
  // This has to follow useKey(), which would otherwise pick up the new key.
  sim_.post("/__sim/rekey");
  ASSERT_EQ(sys_.addChannel(&c, &ids), 0);
  std::vector<std::string> targets;
  for (const auto &s : seen()) targets.push_back(s.target);
  // The whole recovery in order: the add is refused, the key is fetched again, the add is
  // repeated. The caller sees only the success.
  EXPECT_EQ(targets, (std::vector<std::string>{"/ZEZE/V1.0/Channels/System/BasicInfos",
                                               "/ZEZE/V1.1/System/Security/RSA",
                                               "/ZEZE/V1.0/Channels/System/BasicInfos"}));
  EXPECT_EQ(decrypt(pins(last().body).at(0)), "after-rekey");
  // Refused twice: the second 60068 is the result.
  sim_.reset();
  // Now the add is refused with the stale-key code however often it is sent. The count of three
  // shows there is one retry and no loop: add, key, add. The key request in between keeps seen()
  // from merging the two adds.
  knobs(R"("status":60068,"knobs_path":"Channels/System/BasicInfos")");
  EXPECT_EQ(sys_.addChannel(&c, &ids), 60068);
  EXPECT_EQ(seen().size(), 3u);
  // A key that cannot encrypt: nothing is sent.
  sim_.reset();
  CLoginInfo bad = sys_.getLoginInfo();
  // A modulus far too small to hold a padded password. Encryption fails locally with 200, and the
  // channel must not go out without its PIN.
  bad.m_strRSAPublicKeyN = "12";
  sys_.setLoginInfo(bad);
  EXPECT_EQ(sys_.addChannel(&c, &ids), 200);
  tagTALVEXDevAddInfo devs[1] = {device("X", "p", 0)};
  tagTALVEXDevBatchAddInfo add{1, 0, devs};
  char results[8];
  tagTALVEXDevAddResultList out{0, 1, results};
  EXPECT_EQ(sys_.batchAddDevice(&add, &out), 200);
  EXPECT_TRUE(seen().empty());
}

// The simulator holds an openssl-made key; openssl itself reads the PIN.
TEST_F(SystemManage, OpensslDecryptsTheCapturedPin) {
  const std::string dir = http_test::makeTempDir();
  const std::string key = dir + "/device.pem";
  // An independent check: the simulator's decryption could share a misunderstanding with the
  // client, while openssl reads the PIN by the standard. The key file stays here so the same
  // private key can be used below.
  ASSERT_EQ(testsupport::runToEnd({"/usr/bin/openssl", "genrsa", "-out", key, "1024"}), 0);
  sim_.post("/__sim/key", http_test::readFile(key));
  for (bool v11 : {true, false}) {
    SCOPED_TRACE(v11);
    // The simulator must keep the loaded key across this reset, or the decryption with the key
    // file would fail.
    sim_.reset();
    useKey(v11);
    tagstTALVEXChnBasicInfo c{};
    // A different text per pass. Both passes write to the same plain.txt, so a result left from
    // the first one cannot satisfy the second.
    put(c.szPassword, v11 ? "hex-exponent" : "decimal-exponent");
    tagstTALVEXChnIDList ids{};
    ASSERT_EQ(sys_.addChannel(&c, &ids), 0);
    const std::string pin = pins(last().body).at(0);
    http_test::writeFile(dir + "/pin.b64", pin);
    // -A makes openssl read the Base64 as one line. The PIN has no line breaks, and at 128 bytes
    // for a 1024-bit key it is 172 characters, longer than the lines openssl expects otherwise.
    ASSERT_EQ(testsupport::runToEnd({"/usr/bin/openssl", "base64", "-d", "-A", "-in",
                                     dir + "/pin.b64", "-out", dir + "/pin.bin"}),
              0);
    ASSERT_EQ(testsupport::runToEnd({"/usr/bin/openssl", "pkeyutl", "-decrypt", "-inkey", key,
                                     "-pkeyopt", "rsa_padding_mode:pkcs1", "-in", dir + "/pin.bin",
                                     "-out", dir + "/plain.txt"}),
              0);
    EXPECT_EQ(http_test::readFile(dir + "/plain.txt"), c.szPassword);
  }
  std::filesystem::remove_all(dir);
}

// ---- typed channel records ----

TEST_F(SystemManage, TypedChannelRecords) {
  CDevChnQryList q;
  ASSERT_EQ(sys_.getXWEncodeChnList(
                "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos", &q),
            0);
  ASSERT_EQ(q.m_lstXWEncode.size(), 2u);
  EXPECT_EQ(q.m_lstXWEncode.front().dwChnType, 8);
  EXPECT_EQ(q.m_lstXWEncode.front().dwDevID, 9);
  EXPECT_EQ(q.m_lstXWEncode.front().dwVideoInPortType, 2);
  EXPECT_EQ(q.m_lstXWEncode.back().dwDevID, 0);  // no "VMSCommon": left
  EXPECT_EQ(sys_.getXWEncodeChnList(nullptr, &q), 102);
  // Two entries arrive while "Num" says 0, and the call reports 205 as for an empty list. This
  // query goes by "Num", unlike getDevListByCondition, which counts the array.
  knobs(R"("num_off":-2)");
  EXPECT_EQ(sys_.getXWEncodeChnList(
                "/ZEZE/V1.0/Channels/System/Displayer/LocalVideoInChannelDetailInfos", &q),
            205);
  knobs("");
  tagstTALVEXDevChnXWEncodeInfo xw{};
  // The single-channel read does not touch dwChnType, so the caller's 5 survives. In the list
  // query the same field is filled, with 8.
  xw.dwChnType = 5;
  ASSERT_EQ(sys_.getXWEncodeChnDetail(31, &xw), 0);
  EXPECT_EQ(xw.dwChnType, 5);
  EXPECT_STREQ(xw.szName, "Wall in 1");
  tagstTALVEXDevChnEncodeInfo enc{};
  ASSERT_EQ(sys_.getEncodeChnDetail(7, &enc), 0);
  EXPECT_EQ(enc.dwStreamNum, 2);
  EXPECT_EQ(enc.astStreamInfo[1].udwEncodeFormat, 2u);
  EXPECT_EQ(enc.dwAudioResID, 3);
  EXPECT_EQ(enc.dwChlIndex, 0);
  tagstTALVEXDevChnAudioInfo audio{};
  ASSERT_EQ(sys_.getAudioChnDetail(5, &audio), 0);
  EXPECT_EQ(audio.dwChnType, 4);
  EXPECT_EQ(audio.dwAssociatedResID, 7);
  // Decode lists stop at 64; a missing one keeps the caller's entries.
  tagstTALVEXDevChnDecodeInfo dec{};
  // A marker right behind the three resolutions the device sends, to show that the rest of the
  // array is not cleared.
  dec.audwResolutionSet[3] = 77;
  ASSERT_EQ(sys_.getDecodeChnDetail(6, &dec), 0);
  EXPECT_EQ(dec.dwChnType, 3);
  // The last slot is used as well: entry 63 holds 163. Together with the count of 64, it shows the
  // cut is made at the end of the array and not before it.
  EXPECT_EQ(dec.audwScreenSet[63], 163u);
  EXPECT_EQ(dec.dwScreenNum, 64);  // the 65th screen goes nowhere
  EXPECT_EQ(dec.dwResolutionNum, 3);
  EXPECT_EQ(dec.audwResolutionSet[2], 3u);
  EXPECT_EQ(dec.audwResolutionSet[3], 77u);
  EXPECT_EQ(dec.dwResolutionDefault, 3);
  // The knob has to use the member name exactly as it is on the wire, "ResulotionSet"; otherwise
  // the list would still arrive and overwrite the 55 below.
  knobs(R"("missing":["ResulotionSet"])");
  dec.audwResolutionSet[0] = 55;
  ASSERT_EQ(sys_.getDecodeChnDetail(6, &dec), 0);
  EXPECT_EQ(dec.audwResolutionSet[0], 55u);
  EXPECT_EQ(dec.dwResolutionNum, 3);
  knobs("");
  std::list<int32_t> related;
  ASSERT_EQ(sys_.getRelatedChannelList(7, related), 0);
  EXPECT_EQ(related, (std::list<int32_t>{8, 9}));
  // A channel without related ones gives 205, so callers have to tell this code apart from a real
  // failure.
  EXPECT_EQ(sys_.getRelatedChannelList(6, related), 205);
  int32_t type = -1;
  knobs(R"("strings":true)");
  ASSERT_EQ(sys_.getChnType(5, &type), 0);
  EXPECT_EQ(type, 4);
}

// ---- time templates ----

TEST_F(SystemManage, TimeTemplatesRoundTripWithinTheirCaps) {
  // Deliberately overfilled, to show which counts are cut on the way out and which are passed on
  // as they are.
  tagTALVEXTimeTemplateInfo t{};
  t.udwID = 12;
  put(t.szName, "Night");
  put(t.szDesc, "only at night");
  // Any flag value but 0 and 1 is unusual here; 3 must be sent as 1 and come back as 1.
  t.bIsBuiltin = 3;
  t.udwType = 2;
  t.stWeekPlan.bEnabled = 1;
  t.stWeekPlan.udwNum = 10;  // sent as 10, eight day plans
  for (auto &d : t.stWeekPlan.astDayPlan) {
    d.udwID = 1;
    d.udwNum = 9;  // eight sections
    for (auto &s : d.astTimeSection) {
      put(s.szBeginTime, "00:00:00");
      put(s.szEndTime, "06:00:00");
      s.udwArmingType = 1;
    }
  }
  t.stException.udwNum = 40;  // sent as 32
  for (auto &d : t.stException.astExceptionDay) {
    put(d.szDate, "2026-12-24");
    d.udwNum = 20;  // sent as 16
  }
  uint32_t id = 0;
  ASSERT_EQ(sys_.addTimeTemplate(&t, &id), 0);
  EXPECT_EQ(id, 12u);
  const std::string body = compact(last().body);
  EXPECT_NE(body.find(R"("IsBuiltin":1,)"), std::string::npos);
  // The two counts are handled differently: the week plan's 10 goes out untouched with eight day
  // plans behind it, while the exceptions' 40 is reduced to 32.
  EXPECT_NE(body.find(R"("WeekPlan":{"Enabled":1,"Num":10,)"), std::string::npos);
  EXPECT_NE(body.find(R"("Exception":{"Enabled":0,"Num":32,)"), std::string::npos);

  tagTALVEXTimeTemplateInfo back{};
  back.udwID = 12;
  ASSERT_EQ(sys_.getTimeTemplate(&back), 0);
  EXPECT_STREQ(back.szDesc, "only at night");
  EXPECT_EQ(back.bIsBuiltin, 1);
  // A count read back can be larger than the array it describes: 10 for the days and 9 for the
  // sections, with the last filled entry at index 7 in both. Loops over a template must be bounded
  // by the array too.
  EXPECT_EQ(back.stWeekPlan.udwNum, 10u);
  EXPECT_EQ(back.stWeekPlan.astDayPlan[7].udwNum, 9u);
  EXPECT_STREQ(back.stWeekPlan.astDayPlan[7].astTimeSection[7].szEndTime, "06:00:00");
  EXPECT_EQ(back.stException.udwNum, 32u);
  EXPECT_EQ(back.stException.astExceptionDay[31].udwNum, 16u);
  // The exception days were given counts but no times, so their sections come back as empty
  // strings.
  EXPECT_STREQ(back.stException.astExceptionDay[31].astTimeSection[15].szBeginTime, "");

  std::list<tagTALVEXTimeTemplateBaseInfo> list;
  ASSERT_EQ(sys_.getTimeTemplateListV2(0xFFFF, list), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list.front().szName, "Night");

  // A week plan without "Num".
  knobs(R"("missing":["Num"],"knobs_path":"TimeTemplates/12")");
  // The count is required inside a template: without it the read fails with 113.
  EXPECT_EQ(sys_.getTimeTemplate(&back), 113);
  knobs("");
  // Delete: results never beyond the IDs sent.
  uint32_t ids[1] = {12};
  tagTALVEXTimeTemplateIDList del{1, ids};
  tagTALVEXBatchOperateResultInfo res[2] = {};
  // A marker behind the one ID that is sent, although the result list has room for two and the
  // device claims two.
  res[1].udwID = 99;
  tagTALVEXBatchOperateResultList out{2, 0, res};
  knobs(R"("num_off":1,"knobs_path":"TimeTemplates$")");
  ASSERT_EQ(sys_.batchDeleteTimeTemplate(&del, &out), 0);
  // Here the count is corrected to the one entry filled. batchDelDevice, in contrast, hands back
  // the device's inflated number.
  EXPECT_EQ(out.udwNum, 1u);
  EXPECT_EQ(res[0].udwID, 12u);
  EXPECT_EQ(res[1].udwID, 99u);
  knobs("");
  // The only template is gone, and an empty list is reported as 11 and not as success.
  EXPECT_EQ(sys_.getTimeTemplateListV2(0xFFFF, list), 11);
}

// ---- logs ----

TEST_F(SystemManage, OperationLogs) {
  // "conditions" is the number of query entries expected in the body, and "third" the text of the
  // entry after the two times, if there is one.
  struct Case {
    int32_t main, sub;
    int rc;
    size_t conditions;
    const char *third;
  };
  // Main type 90 and sub-type 1000 mean "no condition": 90/1000 sends just the two times, 3/1000
  // adds "Operation", and 3/450 adds the sub-type's name as a fourth entry. Codes that are neither
  // these nor known, such as 999 or 12345, are refused with 102 and not sent as an unfiltered
  // query.
  const Case cases[] = {
      {90, 1000, 0, 2, nullptr},  {3, 1000, 0, 3, "Operation"},   {3, 450, 0, 4, "Operation"},
      {90, 999, 102, 0, nullptr}, {12345, 1000, 102, 0, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.main) + "/" + std::to_string(c.sub));
    sim_.reset();
    tagTALVEXLogFindCond cond{c.main, c.sub, 1700000000, 1700086400, 50, 0};
    CLogQryList list;
    EXPECT_EQ(sys_.getLogInfoList(&cond, &list), c.rc);
    if (c.rc != 0) {
      EXPECT_TRUE(seen().empty());
      continue;
    }
    cJSON *doc = cJSON_Parse(last().body.c_str());
    const cJSON *q = cJSON_GetObjectItem(doc, "QueryInfos");
    EXPECT_EQ(static_cast<size_t>(cJSON_GetArraySize(q)), c.conditions);
    EXPECT_EQ(cJSON_GetObjectItem(doc, "Num")->valueint, static_cast<int>(c.conditions));
    // The times travel as decimal strings and not as JSON numbers.
    EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(q, 0), "QryData")->valuestring,
                 "1700000000");
    if (c.third) {
      EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(q, 2), "QryData")->valuestring, c.third);
    }
    cJSON_Delete(doc);
    // The entry with an unknown sub-type name is dropped, only it.
    ASSERT_EQ(list.m_lstLogInfo.size(), 2u);
    EXPECT_EQ(list.m_lstLogInfo.front().dwMainType, 3);
    EXPECT_EQ(list.m_lstLogInfo.front().dwSubType, 450);
    EXPECT_EQ(list.m_lstLogInfo.back().udwResult, 7u);
    EXPECT_EQ(list.m_lstLogInfo.back().dwMainType, 1);
  }
  // The whole body, on one line: the times, then the type names.
  sim_.reset();
  tagTALVEXLogFindCond both{3, 450, 1700000000, 1700086400, 50, 7};
  CLogQryList some;
  ASSERT_EQ(sys_.getLogInfoList(&both, &some), 0);
  // Compared without compact(), so this also fixes the layout on the wire. QryCondition 3 carries
  // the begin time and 4 the end time.
  EXPECT_EQ(last().body,
            R"({"QueryInfos":[{"QryType":4,"QryCondition":3,"QryData":"1700000000"},)"
            R"({"QryType":4,"QryCondition":4,"QryData":"1700086400"},)"
            R"({"QryType":5,"QryCondition":0,"QryData":"Operation"},)"
            R"({"QryType":6,"QryCondition":0,"QryData":"Login"}],"Num":4,"Limit":50,"Offset":7})");
  // No entries.
  state(R"("logs":[])");
  tagTALVEXLogFindCond cond{90, 1000, 0, 1, 50, 0};
  CLogQryList list;
  // No entries at all is code 11. An entry dropped for its unknown name, as above, does not count
  // as an error.
  EXPECT_EQ(sys_.getLogInfoList(&cond, &list), 11);
}

TEST_F(SystemManage, OperationLogsV30) {
  tagTALVEXQueryInfo q[3] = {};
  // Type 6 takes codes and sends their names, for a list as well as for a single code. The time
  // entry, type 4, is passed through as written.
  q[0].dwQryType = 6;
  put(q[0].szQryData, "450,451");
  q[1].dwQryType = 6;
  put(q[1].szQryData, "452");
  q[2].dwQryType = 4;
  q[2].dwQryCondition = 3;
  put(q[2].szQryData, "1700000000");
  tagTALVEXQueryCondition cond{20, 5, 3, q, 0};
  tagTALVEXPageResult res{};
  CLogQryListV30 list;
  ASSERT_EQ(sys_.getLogInfoListV30(&cond, &res, &list), 0);
  EXPECT_EQ(compact(last().body),
            R"({"Num":3,"QueryInfos":[{"QryType":6,"QryCondition":0,"QryData":"Login,Logout"},)"
            R"({"QryType":6,"QryCondition":0,"QryData":"AddUser"},)"
            R"({"QryType":4,"QryCondition":3,"QryData":"1700000000"}],"Limit":20,"Offset":5})");
  EXPECT_EQ(res.udwTotal, 3u);
  EXPECT_EQ(res.udwOffset, 5u);
  // The page result counts what the device sent, 3, while the list holds 2 because one entry was
  // dropped. Paging has to advance by udwNum and not by the size of the list, or it would fetch
  // entries twice.
  EXPECT_EQ(res.udwNum, 3u);
  ASSERT_EQ(list.m_lstLogInfo.size(), 2u);
  EXPECT_EQ(list.m_lstLogInfo.back().dwSubType, 451);
  EXPECT_STREQ(list.m_lstLogInfo.back().szDetailInfo, "bye");
  tagTALVEXQueryCondition none{20, 0, 0, nullptr, 0};
  ASSERT_EQ(sys_.getLogInfoListV30(&none, &res, &list), 0);
  // Without conditions "QueryInfos" is left out altogether, and only its count is sent.
  EXPECT_EQ(members(last().body), "Num,Limit,Offset");
  state(R"("logs":[])");
  // Cleared so that the total of the earlier query cannot be mistaken for a result of this one.
  res = {};
  EXPECT_EQ(sys_.getLogInfoListV30(&none, &res, &list), 11);
  EXPECT_EQ(res.udwTotal, 0u);
}

// ---- alarm logs ----

TEST_F(SystemManage, AlarmLogs) {
  tagstTALVEXAlarmLogCond cond{};
  cond.dwLimit = 10;
  cond.dwNum = 2;
  // Type 8 holds alarm codes and is translated to names, so "1,2" goes out as
  // "MotionAlarmOn,MotionAlarmOff". Type 3 is sent unchanged.
  cond.astQryInfo[0].dwQryType = 8;
  put(cond.astQryInfo[0].szQryData, "1,2");
  cond.astQryInfo[1].dwQryType = 3;
  put(cond.astQryInfo[1].szQryData, "as is");
  CAlarmLogQryList list;
  int32_t total = 0;
  ASSERT_EQ(sys_.getAlarmLogList(&cond, &list, &total), 0);
  // The device's overall number of matches, not the two entries of this page.
  EXPECT_EQ(total, 120);
  EXPECT_EQ(compact(last().body),
            R"({"Limit":10,"Offset":0,"Num":2,"QueryInfos":[)"
            R"({"QryType":8,"QryCondition":0,"QryData":"MotionAlarmOn,MotionAlarmOff"},)"
            R"({"QryType":3,"QryCondition":0,"QryData":"as is"}]})");
  cJSON *doc = cJSON_Parse(last().body.c_str());
  const cJSON *q = cJSON_GetObjectItem(doc, "QueryInfos");
  const std::string names = cJSON_GetObjectItem(cJSON_GetArrayItem(q, 0), "QryData")->valuestring;
  EXPECT_EQ(names, "MotionAlarmOn,MotionAlarmOff");
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(q, 1), "QryData")->valuestring, "as is");
  cJSON_Delete(doc);
  ASSERT_EQ(list.m_lstAlarmLog.size(), 2u);
  const tagstTALVEXAlarmLogInfo &a = list.m_lstAlarmLog.front();
  EXPECT_EQ(a.dwAlarmType, 605);
  EXPECT_EQ(a.dwAlarmSubType, 0xFFFF);
  EXPECT_EQ(a.tAlarmTime, 1700000300);
  EXPECT_EQ(a.bAlarmChecked, true);
  EXPECT_EQ(a.bIsAlarmSnapExisted, true);
  EXPECT_STREQ(a.szAlarmDetail, "");  // only the V30 query reads it
  // 0xFFFF is the value for a type that could not be determined. The entry stays in the list,
  // where the operation log query drops such entries.
  EXPECT_EQ(list.m_lstAlarmLog.back().dwAlarmType, 0xFFFF);

  // Codes.
  cond.astQryInfo[0].szQryData[0] = '\0';
  EXPECT_EQ(sys_.getAlarmLogList(&cond, &list, &total), 101);
  // A negative count is taken as no conditions. The call goes on, and "QueryInfos" is still in the
  // body.
  cond.dwNum = -1;
  knobs(R"("missing":["Total"])");
  total = 0;
  // "Total" is required with 205 as its code, whereas the absent log array below gives 204.
  EXPECT_EQ(sys_.getAlarmLogList(&cond, &list, &total), 205);
  EXPECT_EQ(members(last().body), "Limit,Offset,Num,QueryInfos");
  knobs(R"("missing":["AlarmLogs"])");
  EXPECT_EQ(sys_.getAlarmLogList(&cond, &list, &total), 204);
  knobs("");

  tagstTALVEXAlarmLogCondV30 v30{};
  // The largest possible count, with the array filled so that each entry is valid. The call must
  // stop at the 48 conditions the request can carry.
  v30.udwNum = 0xFFFFFFFF;
  for (auto &c : v30.astQueryInfo) c.dwQryType = 1;
  CAlarmLogQryList l30;
  ASSERT_EQ(sys_.getAlarmLogList_V30(&v30, &l30), 0);
  doc = cJSON_Parse(last().body.c_str());
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(doc, "QueryInfos")), 48);
  cJSON_Delete(doc);
  ASSERT_EQ(l30.m_lstAlarmLog.size(), 2u);
  EXPECT_STREQ(l30.m_lstAlarmLog.front().szAlarmDetail, "person");
  state(R"("alarm_logs":[])");
  CAlarmLogQryList none;
  // An empty result is a success for this query, unlike the log queries, which return 11.
  EXPECT_EQ(sys_.getAlarmLogList_V30(&v30, &none), 0);
  EXPECT_TRUE(none.m_lstAlarmLog.empty());

  int32_t ids[2] = {7, 9};
  // The second group stays zeroed. The list announces two groups, but the body has only the one
  // with IDs in it.
  tagstTALVEXAlarmLogCheckInfo groups[2] = {};
  groups[0].dwNum = 2;
  groups[0].pdwAlarmIDList = ids;
  put(groups[0].szAlarmCheckDesc, "ok");
  tagstTALVEXAlarmLogCheckList check{2, groups};
  ASSERT_EQ(sys_.checkAlarmLog(&check), 0);
  EXPECT_EQ(compact(last().body), R"({"ChkAlarmLogs":[{"AlarmID":[7,9],"AlarmCheckDesc":"ok"}]})");
}

// ---- diagnosis packs ----

TEST_F(SystemManage, DiagnosisPacks) {
  std::list<tagTALVEXDiagnosisInfo> packs;
  int32_t count = 0;
  ASSERT_EQ(sys_.getSysDiagnosisInfoList(0, 1700000600, &count, packs), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_STREQ(packs.back().szFileName, "diag_2.tgz");
  EXPECT_EQ(packs.back().dwSize, 4096);
  char url[256] = {};
  ASSERT_EQ(sys_.getSysDiagnosisFileUrl("diag_2.tgz", url), 0);
  EXPECT_STREQ(url, "/ZEZE/V1.0/System/Diagnosis/Files/diag_2.tgz");
  // Polled until done: 1, 1, then 2.
  std::vector<int32_t> polled;
  // The limit of five keeps the test finite should the device never report 2, the value for a
  // finished pack.
  for (int32_t status = 0; status != 2 && polled.size() < 5;) {
    ASSERT_EQ(sys_.queryPackStatus("diag_2.tgz", &status), 0);
    polled.push_back(status);
  }
  EXPECT_EQ(polled, (std::vector<int32_t>{1, 1, 2}));

  // To memory: exactly the buffer, and one byte over it.
  tagTALVEXFileStreamInfo info{};
  put(info.szUrl, url);
  char buffer[10];
  // Filled with a known byte, so a partial write shows up. The buffer has no place for a
  // terminator, and its length has to come from dwBufferLen.
  std::memset(buffer, 'z', sizeof buffer);
  info.lpBuffer = buffer;
  info.dwBufferLen = 10;
  ASSERT_EQ(sys_.downloadFileStream(sim_.url(url).c_str(), &info), 0);
  EXPECT_EQ(info.dwBufferLen, 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  // One byte more than the buffer takes.
  state(R"("pack":"0123456789A")");
  std::memset(buffer, 'z', sizeof buffer);
  info.dwBufferLen = 10;
  EXPECT_EQ(sys_.downloadFileStream(sim_.url(url).c_str(), &info), 102);
  // A pack that does not fit leaves both the length and the buffer as they were; the data is not
  // cut to size. Zero room is refused with the same code.
  EXPECT_EQ(info.dwBufferLen, 10);
  EXPECT_EQ(std::string(buffer, 10), std::string(10, 'z'));
  info.dwBufferLen = 0;
  EXPECT_EQ(sys_.downloadFileStream(sim_.url(url).c_str(), &info), 102);

  // To a file.
  const std::string dir = http_test::makeTempDir();
  // From here the target is a file, so the buffer length of 0 set just before no longer stands in
  // the way. The path is given without an extension, and the pack ends up under it with ".tgz"
  // added.
  info.bySaveToFile = 1;
  put(info.szFilePath, dir + "/pack");
  ASSERT_EQ(sys_.downloadFileStream(sim_.url(url).c_str(), &info), 0);
  EXPECT_EQ(http_test::readFile(dir + "/pack.tgz"), "0123456789A");
  std::filesystem::remove_all(dir);
}

// apache2 behind Digest serves the pack: byte for byte, a real gzip tar,
// owner-only; a 404 leaves no file.
TEST_F(SystemManage, DiagnosisPackFromApache) {
  http_test::Apache apache;
  ASSERT_TRUE(apache.start());
  const std::string dir = http_test::makeTempDir();
  http_test::writeFile(dir + "/syslog.txt", "device log line\n");
  const std::string served = apache.docRoot() + "/digest/diag.tgz";
  // -C makes tar store the bare name "syslog.txt", which the listing below looks for as a whole
  // line.
  ASSERT_EQ(testsupport::runToEnd({"/bin/tar", "czf", served, "-C", dir, "syslog.txt"}), 0);
  // Readable for the server even if it runs under another user or the umask is strict.
  chmod(served.c_str(), 0644);

  CLoginInfo info = sim_.loginInfo();
  // The simulator's login data is kept apart from port and user, so the download authenticates
  // against apache and not against the simulated device.
  info.m_dwPort = static_cast<uint32_t>(apache.port);
  info.m_strUserName = "alice";
  info.m_strPassword = "s3cret";
  sys_.setLoginInfo(info);
  tagTALVEXFileStreamInfo stream{};
  put(stream.szUrl, "/digest/diag.tgz");
  stream.bySaveToFile = 1;
  put(stream.szFilePath, dir + "/name");
  // The scheme is written in capitals, so the download must accept it regardless of case.
  const std::string address =
      "HTTP://127.0.0.1:" + std::to_string(apache.port) + "/digest/diag.tgz";
  ASSERT_EQ(sys_.downloadFileStream(address.c_str(), &stream), 0);
  EXPECT_EQ(http_test::readFile(dir + "/name.tgz"), http_test::readFile(served));
  struct stat st = {};
  ASSERT_EQ(stat((dir + "/name.tgz").c_str(), &st), 0);
  // The pack holds device logs, so the mode must be exactly 0600, whatever the umask of the
  // process.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(testsupport::runToEnd(
                {"/bin/sh", "-c", "tar tzf '" + dir + "/name.tgz' | grep -qx syslog.txt"}),
            0);

  // The good download has to go first, because the failing one uses the same target name and the
  // check below asks whether that file exists.
  std::filesystem::remove(dir + "/name.tgz");
  put(stream.szUrl, "/digest/none.tgz");
  const std::string missing =
      "HTTP://127.0.0.1:" + std::to_string(apache.port) + "/digest/none.tgz";
  EXPECT_NE(sys_.downloadFileStream(missing.c_str(), &stream), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/name.tgz"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ns_RirIRE
