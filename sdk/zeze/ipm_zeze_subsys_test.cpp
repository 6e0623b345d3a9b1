// Sub-systems, their bound devices and program database resources of a
// publishing server, through the ZEZE device's slots against the simulated
// server: the bodies with their passwords (which the server must be able to
// read), the key refresh, the lists handed out and their release, and the
// codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "sdk/records/talvex_id_result.h"
#include "sdk/records/talvex_ipm_records2.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kSub = "/ZEZE/V1.0/IPM/SubSystem";
const std::string kDb = "/ZEZE/V1.0/IPM/Program/Block/Database";
const char *const kRsaV11 = "/ZEZE/V1.1/System/Security/RSA";

template <size_t N>
void copyText(char (&dst)[N], const char *src) {
  std::snprintf(dst, N, "%s", src);
}

class OutsideSystems : public zeze_test::DisplayDeviceTest {
 protected:
  OutsideSystems() { family_ = "ipm2"; }
  void canned(const std::string &key, const std::string &data) {
    state(R"("canned":{")" + key + R"(":)" + data + "}");
  }
  // Logs in again with the key form `mode` and, when given, a key of its own.
  void keyForm(int32_t mode, const char *modulus = nullptr) {
    CLoginInfo info = sim_.loginInfo();
    info.m_enAuthMode = mode;
    if (modulus != nullptr) {
      info.m_strRSAPublicKeyE = "10001";
      info.m_strRSAPublicKeyN = modulus;
    }
    net_->setLoginInfo(info);
  }
  size_t requestsTo(const char *path) { return sim_.requestsTo(path).size(); }
  tagTALVEXIPMSubSystemInfo sub() {
    tagTALVEXIPMSubSystemInfo s{};
    s.bEnabled = 1;
    s.udwProtocolType = 3;
    s.udwSubSystemID = 0;
    copyText(s.szUserName, "svc");
    copyText(s.szPIN, "s3cret");
    s.stIPAddress.dwType = 4;
    copyText(s.stIPAddress.szIP, "10.1.2.3");
    s.stIPAddress.dwPort = 8443;
    return s;
  }
  tagTALVEXIPMDatabaseInfo db() {
    tagTALVEXIPMDatabaseInfo d{};
    d.udwType = 2;
    d.stIPAddress = {0, "db.local", 5432};
    copyText(d.szName, "signage");
    copyText(d.szUserName, "reader");
    copyText(d.szPIN, "dbpass");
    return d;
  }
};

TEST_F(OutsideSystems, SubSystemPasswordsReadableAtTheServer) {
  tagTALVEXIPMIPAddress backups[2] = {{1, "10.9.9.1", 80}, {2, "10.9.9.2", 81}};
  tagTALVEXIPMSubSystemInfo in = sub();
  in.udwBackupIPAddressNum = 2;
  in.pstBackupIPAddressList = backups;
  uint32_t id = 0;
  ASSERT_EQ(dev().addSubSystemCfg(&in, &id), 0);
  EXPECT_EQ(id, 200u);
  {
    zeze_test::Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method + " " + s.target, "POST " + kSub);
    EXPECT_EQ(s.members(),
              "Enabled,ProtocolType,SubSystemID,UserName,RSAPublicKey,PIN,IPAddress,"
              "BackupIPAddressNum,BackupIPAddressList");
    EXPECT_EQ(s.text("UserName"), "svc");
    EXPECT_NE(s.text("PIN"), "s3cret");
    EXPECT_EQ(probe_.decrypt(s.text("PIN")), "s3cret");
    char *addr = cJSON_PrintUnformatted(cJSON_GetObjectItem(s.doc, "IPAddress"));
    EXPECT_STREQ(addr, R"({"Type":4,"IP":"10.1.2.3","Port":8443})");
    cJSON_free(addr);
    char *list = cJSON_PrintUnformatted(cJSON_GetObjectItem(s.doc, "BackupIPAddressList"));
    EXPECT_STREQ(list,
                 R"([{"Type":1,"IP":"10.9.9.1","Port":80},{"Type":2,"IP":"10.9.9.2","Port":81}])");
    cJSON_free(list);
  }
  EXPECT_NE(stateOf("sub_systems").find(R"("PIN":"s3cret","Form":"rsa")"), std::string::npos);

  // Backups go out only with both a count and an array.
  struct Backup {
    uint32_t num;
    tagTALVEXIPMIPAddress *list;
  } noBackups[] = {{2, nullptr}, {0, backups}};
  for (const Backup &b : noBackups) {
    tagTALVEXIPMSubSystemInfo s = sub();
    s.udwBackupIPAddressNum = b.num;
    s.pstBackupIPAddressList = b.list;
    ASSERT_EQ(dev().addSubSystemCfg(&s, &id), 0);
    zeze_test::Seen seen;
    probe_.last(seen);
    EXPECT_EQ(seen.members(),
              "Enabled,ProtocolType,SubSystemID,UserName,RSAPublicKey,PIN,IPAddress");
  }

  // Keep-PIN: the key and an empty "PIN"; the server keeps the password.
  tagTALVEXIPMSubSystemInfo keep = sub();
  keep.bKeepPIN = 1;
  copyText(keep.szPIN, "ignored");
  copyText(keep.szUserName, "svc2");
  ASSERT_EQ(dev().modifySubSystemCfg(200, &keep), 0);
  {
    zeze_test::Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method + " " + s.target, "PUT " + kSub + "/200");
    EXPECT_EQ(s.members(), "Enabled,ProtocolType,SubSystemID,UserName,RSAPublicKey,PIN,IPAddress");
    EXPECT_EQ(s.text("PIN"), "");
  }
  const std::string kept = stateOf("sub_systems");
  EXPECT_NE(kept.find(R"("UserName":"svc2")"), std::string::npos) << kept;
  EXPECT_NE(kept.find(R"("PIN":"s3cret","Form":"rsa","Kept":1)"), std::string::npos) << kept;
  tagTALVEXIPMSubSystemInfo change = sub();
  copyText(change.szPIN, "n3w");
  ASSERT_EQ(dev().modifySubSystemCfg(200, &change), 0);
  EXPECT_NE(stateOf("sub_systems").find(R"("PIN":"n3w","Form":"rsa")"), std::string::npos);

  // Key form 1: the scrambled form, no key.
  keyForm(1);
  copyText(change.szPIN, "scr4mble");
  ASSERT_EQ(dev().modifySubSystemCfg(200, &change), 0);
  {
    zeze_test::Seen s;
    probe_.last(s);
    EXPECT_EQ(s.members(), "Enabled,ProtocolType,SubSystemID,UserName,PIN,IPAddress");
    EXPECT_EQ(s.text("UserName"), "svc");
  }
  EXPECT_NE(stateOf("sub_systems").find(R"("PIN":"scr4mble","Form":"scrambled")"),
            std::string::npos);

  // A key that cannot encrypt: 200, nothing sent, no empty "PIN".
  keyForm(2, "ZZ");
  const size_t before = sim_.requestCount();
  expectLogged([&] { return dev().addSubSystemCfg(&change, &id); }, 200,
               "Encrypt PIN failed, nothing sent");
  EXPECT_EQ(dev().modifySubSystemCfg(200, &change), 200);
  EXPECT_EQ(sim_.requestCount(), before);

  // A reply without an ID leaves the caller's.
  keyForm(0);
  canned("POST " + kSub, "{}");
  id = 77;
  ASSERT_EQ(dev().addSubSystemCfg(&change, &id), 0);
  EXPECT_EQ(id, 77u);
}

TEST_F(OutsideSystems, StaleKeyFetchedOnceForSubSystemsNeverForDatabases) {
  tagTALVEXIPMSubSystemInfo in = sub();
  uint32_t id = 0;
  ASSERT_EQ(dev().addSubSystemCfg(&in, &id), 0);  // learns the key first
  tagTALVEXIPMDatabaseInfo d = db();
  uint32_t dbID = 0;
  ASSERT_EQ(dev().creatDatabaseResource(&d, &dbID), 0);
  const std::vector<std::string> learnt{kRsaV11, kSub, kDb};
  EXPECT_EQ(probe_.paths(), learnt);

  // A stale key: one fetch and one more request, which the server reads.
  sim_.post("/__sim/rekey");
  copyText(in.szPIN, "after");
  ASSERT_EQ(dev().modifySubSystemCfg(200, &in), 0);
  std::vector<std::string> expected = learnt;
  expected.insert(expected.end(), {kSub + "/200", kRsaV11, kSub + "/200"});
  EXPECT_EQ(probe_.paths(), expected);
  EXPECT_NE(stateOf("sub_systems").find(R"("PIN":"after")"), std::string::npos);

  // A database's refused key goes back to the caller as it is.
  sim_.post("/__sim/rekey");
  expectLogged([&] { return dev().modifyDatabaseCfg(dbID, &d); }, 60068,
               "(modifyDatabaseCfg) operation fail, retcode : 60068");
  expected.push_back(kDb + "/" + std::to_string(dbID));
  EXPECT_EQ(probe_.paths(), expected);
  // The add wrapper logs a refusal it cannot mend.
  knobs(R"("status":60005)");
  expectLogged([&] { return dev().addSubSystemCfg(&in, &id); }, 60005,
               "(addSubSystemCfg) Parse responce fail, retcode : 60005");
}

TEST_F(OutsideSystems, SubSystemReads) {
  tagTALVEXIPMIPAddress backups[3] = {{1, "b1", 1}, {2, "b2", 2}, {3, "b3", 3}};
  tagTALVEXIPMSubSystemInfo in = sub();
  in.udwBackupIPAddressNum = 3;
  in.pstBackupIPAddressList = backups;
  uint32_t id = 0;
  ASSERT_EQ(dev().addSubSystemCfg(&in, &id), 0);

  tagTALVEXIPMIPAddress room[3] = {};
  tagTALVEXIPMSubSystemInfo got{};
  got.udwBackupIPAddressNum = 1;
  got.pstBackupIPAddressList = room;
  ASSERT_EQ(dev().getSubSystemCfg(id, &got), 0);
  EXPECT_EQ(lastRequest(), "GET " + kSub + "/200 ");
  EXPECT_EQ(got.bEnabled, 1);
  EXPECT_EQ(got.udwProtocolType, 3u);
  EXPECT_EQ(got.udwSubSystemID, 200u);
  EXPECT_STREQ(got.szUserName, "svc");
  EXPECT_STREQ(got.szPIN, "******");
  EXPECT_EQ(got.stIPAddress.dwType, 4);
  EXPECT_STREQ(got.stIPAddress.szIP, "10.1.2.3");
  EXPECT_EQ(got.stIPAddress.dwPort, 8443);
  EXPECT_EQ(got.udwBackupIPAddressNum, 1u);
  EXPECT_STREQ(room[0].szIP, "b1");
  EXPECT_STREQ(room[1].szIP, "");
  tagTALVEXIPMSubSystemInfo noRoom{};
  noRoom.pstBackupIPAddressList = room;
  ASSERT_EQ(dev().getSubSystemCfg(id, &noRoom), 0);
  EXPECT_EQ(noRoom.udwBackupIPAddressNum, 0u);
  // A capacity without an array has no room either.
  tagTALVEXIPMSubSystemInfo noArray{};
  noArray.udwBackupIPAddressNum = 2;
  ASSERT_EQ(dev().getSubSystemCfg(id, &noArray), 0);
  EXPECT_EQ(noArray.udwBackupIPAddressNum, 2u);
  EXPECT_EQ(noArray.pstBackupIPAddressList, nullptr);

  tagTALVEXIPMSubSystemStatus status{9, 9};
  ASSERT_EQ(dev().getSubSystemStatus(id, &status), 0);
  EXPECT_EQ(lastRequest(), "GET " + kSub + "/200/Status ");
  EXPECT_EQ(status.udwStatus, 1u);
  EXPECT_EQ(status.udwOfflineReason, 0u);

  // Listed records own their backup arrays, sized by what is present.
  canned("GET " + kSub,
         R"({"SubSystemNum":3,"SubSystemInfoList":[{"Enabled":1,"SubSystemID":5,"UserName":"a",)"
         R"("PIN":"x","IPAddress":{"Type":1,"IP":"h","Port":2},"BackupIPAddressNum":1000000,)"
         R"("BackupIPAddressList":[{"Type":1,"IP":"c1","Port":3},{"IP":"c2"}]},)"
         R"({"SubSystemID":6,"BackupIPAddressNum":2}]})");
  std::list<tagTALVEXIPMSubSystemInfo> list;
  int32_t num = -5;
  ASSERT_EQ(dev().getSubSystemCfgList(&num, list), 0);
  EXPECT_EQ(num, 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().udwBackupIPAddressNum, 2u);
  ASSERT_NE(list.front().pstBackupIPAddressList, nullptr);
  EXPECT_STREQ(list.front().pstBackupIPAddressList[1].szIP, "c2");
  EXPECT_EQ(list.front().pstBackupIPAddressList[1].dwPort, 0);
  EXPECT_STREQ(list.front().stIPAddress.szIP, "h");
  EXPECT_EQ(list.back().udwSubSystemID, 6u);
  EXPECT_STREQ(list.back().stIPAddress.szIP, "");
  EXPECT_EQ(list.back().udwBackupIPAddressNum, 2u);
  EXPECT_EQ(list.back().pstBackupIPAddressList, nullptr);
  for (auto &s : list) releaseIPMSubSystemInfo(s);

  const char *nothing[] = {R"({"SubSystemNum":0,"SubSystemInfoList":[{"SubSystemID":1}]})",
                           R"({"SubSystemNum":-1,"SubSystemInfoList":[{"SubSystemID":1}]})",
                           R"({"SubSystemNum":2})"};
  for (const char *data : nothing) {
    SCOPED_TRACE(data);
    canned("GET " + kSub, data);
    std::list<tagTALVEXIPMSubSystemInfo> none;
    num = 7;
    expectLogged([&] { return dev().getSubSystemCfgList(&num, none); }, 11,
                 "SubSystemInfoList is NULL or SubSystemNum is 0");
    EXPECT_EQ(num, 7);
    EXPECT_TRUE(none.empty());
  }
}

TEST_F(OutsideSystems, SubSystemDeletes) {
  uint32_t three[3] = {200, 201, 5};
  tagTALVEXIDList ids{3, three};
  tagTALVEXIDResult results[3] = {};
  tagTALVEXIDResultList out{3, results};
  tagTALVEXIPMSubSystemInfo in = sub();
  uint32_t id = 0;
  ASSERT_EQ(dev().addSubSystemCfg(&in, &id), 0);
  ASSERT_EQ(dev().deleteSubSystemCfg(&ids, &out), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kSub + R"( {"SubSystemNum":3,"SubSystemList":[200,201,5]})");
  EXPECT_EQ(out.dwNum, 3);
  EXPECT_EQ(results[0].dwID, 200);
  EXPECT_EQ(results[0].dwResultCode, 0);
  EXPECT_EQ(results[2].dwResultCode, 40004);

  const std::string key = "DELETE " + kSub;
  struct Case {
    const char *data;
    int32_t room;
    int rc;
    int32_t num;
    const char *line;
  } cases[] = {
      {R"({"Num":3,"Result":[{"ID":1},{"ID":2},{"ID":3}]})", 2, -1, 3,
       "deleteSubSystemCfg memory is not enough or dwSize is 0"},
      {R"({"Num":3,"Result":[]})", 2, -1, 0,
       "deleteSubSystemCfg memory is not enough or dwSize is 0"},
      {R"({"Num":3})", 2, 204, 2,
       "deleteSubSystemCfg, Result Data is NULL, url : /ZEZE/V1.0/IPM/SubSystem"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    canned(key, c.data);
    std::memset(results, 0, sizeof results);
    out.dwNum = c.room;
    expectLogged([&] { return dev().deleteSubSystemCfg(&ids, &out); }, c.rc, c.line);
    EXPECT_EQ(out.dwNum, c.num);
    EXPECT_EQ(results[0].dwID, 0);
  }
  // A count without IDs is refused before anything is sent.
  tagTALVEXIDList noArray{2, nullptr};
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().deleteSubSystemCfg(&noArray, &out), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  tagTALVEXIDList none{0, nullptr};
  canned(key, R"({"Num":0,"Result":[]})");
  EXPECT_EQ(dev().deleteSubSystemCfg(&none, &out), -1);
  EXPECT_EQ(lastRequest(), "DELETE " + kSub + R"( {"SubSystemNum":0,"SubSystemList":[]})");

  state("");
  ASSERT_EQ(dev().addSubSystemCfg(&in, &id), 0);
  ASSERT_EQ(dev().deleteSubSystem(id), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kSub + "/200 ");
  EXPECT_EQ(stateOf("sub_systems"), "{}");
}

TEST_F(OutsideSystems, DeviceBindings) {
  tagTALVEXIPMDeviceBindInfo devices[2] = {{11, "cam-a"}, {12, "cam-b"}};
  tagTALVEXIPMDeviceBindInfoList bind{2, devices};
  tagTALVEXBatchResult batch[2] = {};
  tagTALVEXBatchStatusResultList bound{9, 2, batch};
  ASSERT_EQ(dev().bindDeviceList(7, &bind, &bound), 0);
  EXPECT_EQ(
      lastRequest(),
      "POST " + kSub +
          R"(/7/DeviceBind {"DeviceNum":2,"DeviceList":[{"DeviceID":11,"RelativeDeviceCode":"cam-a"},)"
          R"({"DeviceID":12,"RelativeDeviceCode":"cam-b"}]})");
  EXPECT_EQ(bound.udwStatus, 0u);
  EXPECT_EQ(bound.udwNum, 2u);
  EXPECT_EQ(batch[1].udwReqSeq, 1u);
  EXPECT_EQ(batch[1].udwID, 12u);

  std::list<tagTALVEXIPMDeviceBindInfo> list;
  uint32_t num = 0;
  ASSERT_EQ(dev().getDeviceBindList(7, &num, list), 0);
  EXPECT_EQ(lastRequest(), "GET " + kSub + "/7/DeviceBind ");
  EXPECT_EQ(num, 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list.back().szRelativeDeviceCode, "cam-b");

  tagTALVEXIPMDeviceBindInfo changed[1] = {{12, "cam-c"}};
  tagTALVEXIPMDeviceBindInfoList change{1, changed};
  tagTALVEXIDResult results[2] = {};
  tagTALVEXIDResultList out{2, results};
  ASSERT_EQ(dev().modifyBindDeviceList(7, &change, &out), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kSub +
                               R"(/7/DeviceBind {"DeviceNum":1,"DeviceList":[{"DeviceID":12,)"
                               R"("RelativeDeviceCode":"cam-c"}]})");
  EXPECT_EQ(out.dwNum, 1);
  EXPECT_EQ(results[0].dwID, 12);

  tagTALVEXIPMBindDeviceID where{7, 12};
  tagTALVEXIPMDeviceBindInfo one{0, "keep"};
  ASSERT_EQ(dev().getBindDevice(&where, &one), 0);
  EXPECT_EQ(lastRequest(), "GET " + kSub + "/7/DeviceBind/12 ");
  EXPECT_EQ(one.udwDeviceID, 12u);
  EXPECT_STREQ(one.szRelativeDeviceCode, "cam-c");
  tagTALVEXIPMDeviceBindInfo set{12, "cam-d"};
  ASSERT_EQ(dev().modifyBindDevice(&where, &set), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kSub + R"(/7/DeviceBind/12 {"DeviceID":12,"RelativeDeviceCode":"cam-d"})");

  uint32_t gone[2] = {11, 99};
  tagTALVEXIDList ids{2, gone};
  out.dwNum = 2;
  ASSERT_EQ(dev().unBindDeviceList(7, &ids, &out), 0);
  EXPECT_EQ(lastRequest(),
            "DELETE " + kSub + R"(/7/DeviceBind {"DeviceNum":2,"DeviceList":[11,99]})");
  EXPECT_EQ(out.dwNum, 2);
  EXPECT_EQ(results[1].dwResultCode, 40004);
  EXPECT_EQ(stateOf("bindings"), R"({"7":[{"DeviceID":12,"RelativeDeviceCode":"cam-d"}]})");

  // The three reply forms against the caller's arrays.
  const std::string path = kSub + "/7/DeviceBind";
  struct Case {
    const char *name;
    std::string key, data;
    std::function<int()> call;
    int rc;
    int64_t num;
    const char *line;
  } cases[] = {
      {"bind, one room", "POST " + path,
       R"({"Status":1,"Num":2,"Result":[{"ReqSeq":0,"ID":1},{"ReqSeq":1,"ID":2}]})",
       [&] {
         bound = {0, 1, batch};
         return dev().bindDeviceList(7, &bind, &bound);
       },
       130, 2, "bindDeviceList udwDevNum is 0 or memory is not enough"},
      {"bind, no result", "POST " + path, R"({"Status":1,"Num":2})",
       [&] {
         bound = {0, 2, batch};
         return dev().bindDeviceList(7, &bind, &bound);
       },
       204, 0, "bindDeviceList pJsResult is NULL"},
      {"modify, empty", "PUT " + path, R"({"Num":2,"Result":[]})",
       [&] {
         out = {2, results};
         return dev().modifyBindDeviceList(7, &change, &out);
       },
       130, 0, "modifyBindDeviceList dwNum is 0 or memory is not enough"},
      {"modify, no result", "PUT " + path, R"({"Num":2})",
       [&] {
         out = {2, results};
         return dev().modifyBindDeviceList(7, &change, &out);
       },
       204, 0, "modifyBindDeviceList pJsResult is NULL"},
      {"unbind, empty", "DELETE " + path, R"({"Num":2,"Result":[]})",
       [&] {
         out = {2, results};
         return dev().unBindDeviceList(7, &ids, &out);
       },
       -1, 0, "unBindDeviceList memory is not enough or dwSize is 0"},
      {"unbind, no result", "DELETE " + path, R"({"Num":2})",
       [&] {
         out = {2, results};
         return dev().unBindDeviceList(7, &ids, &out);
       },
       204, 2,
       "unBindDeviceList, Result Data is NULL, url : /ZEZE/V1.0/IPM/SubSystem/7/DeviceBind"},
      {"unbind, no array", "DELETE " + path, R"({"Num":1,"Result":[{"ID":1}]})",
       [&] {
         out = {2, nullptr};
         return dev().unBindDeviceList(7, &ids, &out);
       },
       -1, 1, "unBindDeviceList memory is not enough or dwSize is 0"},
      {"list, three of two", "GET " + path,
       R"({"DeviceNum":3,"DeviceList":[{"DeviceID":1,"RelativeDeviceCode":"x"},{"DeviceID":2}]})",
       [&] {
         list.clear();
         return dev().getDeviceBindList(7, &num, list);
       },
       0, 2, nullptr},
      {"list, none", "GET " + path, R"({"DeviceNum":0,"DeviceList":[{"DeviceID":1}]})",
       [&] {
         num = 2;
         return dev().getDeviceBindList(7, &num, list);
       },
       -1, 2, "getDeviceBindList udwDeviceNum is 0"},
      {"list, missing", "GET " + path, R"({"DeviceNum":1})",
       [&] {
         num = 2;
         return dev().getDeviceBindList(7, &num, list);
       },
       205, 2, "getDeviceBindList pJsDeviceList is NULL"},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    canned(c.key, c.data);
    std::memset(batch, 0, sizeof batch);
    std::memset(results, 0, sizeof results);
    expectLogged(c.call, c.rc, c.line);
    const std::string name = c.name;
    const int64_t got = name.rfind("bind,", 0) == 0  ? bound.udwNum
                        : name.rfind("list", 0) == 0 ? num
                                                     : out.dwNum;
    EXPECT_EQ(got, c.num);
    EXPECT_EQ(batch[0].udwID, 0u);
    EXPECT_EQ(results[0].dwID, 0);
  }
  EXPECT_EQ(bound.udwStatus, 1u);  // read before the results are looked at
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list.front().szRelativeDeviceCode, "x");
  EXPECT_STREQ(list.back().szRelativeDeviceCode, "");

  // A count without entries is refused before anything is sent.
  tagTALVEXIPMDeviceBindInfoList holes{2, nullptr};
  tagTALVEXIDList noIDs{1, nullptr};
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().bindDeviceList(7, &holes, &bound), 102);
  EXPECT_EQ(dev().modifyBindDeviceList(7, &holes, &out), 102);
  EXPECT_EQ(dev().unBindDeviceList(7, &noIDs, &out), 102);
  EXPECT_EQ(sim_.requestCount(), before);
  tagTALVEXIPMDeviceBindInfoList empty{0, nullptr};
  canned("POST " + path, R"({"Num":0,"Result":[]})");
  EXPECT_EQ(dev().bindDeviceList(7, &empty, &bound), 130);
  EXPECT_EQ(lastRequest(), "POST " + path + R"( {"DeviceNum":0,"DeviceList":[]})");
}

TEST_F(OutsideSystems, DatabaseResources) {
  // Key form 0 (a device without the V1.1 key): the key is learnt first.
  sim_.config(R"({"rsa_v11":false})");
  tagTALVEXIPMDatabaseInfo d = db();
  uint32_t id = 5;
  ASSERT_EQ(dev().creatDatabaseResource(&d, &id), 0);
  EXPECT_EQ(id, 200u);
  {
    zeze_test::Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method + " " + s.target, "POST " + kDb);
    EXPECT_EQ(s.members(), "ID,Type,IPAddress,Name,UserName,RSAPublicKey,PIN");
    EXPECT_EQ(s.text("UserName"), "reader");
    EXPECT_EQ(probe_.decrypt(s.text("PIN")), "dbpass");
  }
  EXPECT_NE(stateOf("databases").find(R"("PIN":"dbpass","Form":"rsa")"), std::string::npos);

  tagTALVEXIPMDatabaseInfo got{};
  copyText(got.szPIN, "x");
  ASSERT_EQ(dev().getDatabaseCfg(200, &got), 0);
  EXPECT_EQ(lastRequest(), "GET " + kDb + "/200 ");
  EXPECT_EQ(got.udwID, 200u);
  EXPECT_EQ(got.udwType, 2u);
  EXPECT_EQ(got.stIPAddress.dwPort, 5432);
  EXPECT_STREQ(got.stIPAddress.szIP, "db.local");
  EXPECT_STREQ(got.szName, "signage");
  EXPECT_STREQ(got.szUserName, "reader");
  EXPECT_STREQ(got.szPIN, "******");

  keyForm(1);
  copyText(d.szPIN, "other");
  ASSERT_EQ(dev().modifyDatabaseCfg(200, &d), 0);
  {
    zeze_test::Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method + " " + s.target, "PUT " + kDb + "/200");
    EXPECT_EQ(s.members(), "ID,Type,IPAddress,Name,UserName,PIN");
  }
  EXPECT_NE(stateOf("databases").find(R"("PIN":"other","Form":"scrambled")"), std::string::npos);

  keyForm(0, "ZZ");
  const size_t before = sim_.requestCount();
  expectLogged([&] { return dev().creatDatabaseResource(&d, &id); }, 200,
               "Encrypt PIN failed, nothing sent");
  EXPECT_EQ(dev().modifyDatabaseCfg(200, &d), 200);
  EXPECT_EQ(sim_.requestCount(), before);

  ASSERT_EQ(dev().deleteDatabaseResource(200), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kDb + "/200 ");
  EXPECT_EQ(stateOf("databases"), "{}");
}

TEST_F(OutsideSystems, TableData) {
  tagTALVEXIPMDatabaseInfo d = db();
  uint32_t id = 0;
  ASSERT_EQ(dev().creatDatabaseResource(&d, &id), 0);
  std::list<tagTALVEXIPMTableData> tables;
  uint32_t num = 9;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(dev().getTableDataList(id, "SELECT name, room FROM staff", &num, tables), 0);
  const std::string log = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("66666, szTableName:staff, udwFieldNum:2,udwRowNum:2"), std::string::npos);
  EXPECT_EQ(lastRequest(),
            "POST " + kDb + R"(/200/Data {"Command":"SELECT name, room FROM staff"})");
  EXPECT_EQ(num, 1u);
  ASSERT_EQ(tables.size(), 1u);
  const tagTALVEXIPMTableData &t = tables.front();
  EXPECT_STREQ(t.szTableName, "staff");
  ASSERT_EQ(t.udwFieldNum, 2u);
  EXPECT_STREQ(t.pszFieldNameList[1], "room");
  ASSERT_EQ(t.udwRowNum, 2u);
  ASSERT_EQ(t.pstRowDataList[1].udwColumnNum, 2u);
  EXPECT_STREQ(t.pstRowDataList[1].pszColumnDataList[0], "Bo");

  const std::string key = "POST " + kDb + "/200/Data";
  const std::string longText(300, 'v');
  canned(key, R"({"DataNum":2,"DataInfoList":[{"TableName":"a","FieldNum":3,)"
              R"("FieldNameList":["f1","f2",")" +
                  longText +
                  R"(","f4","f5"],"RowNum":5,"RowDataList":[{"ColumnNum":4,)"
                  R"("ColumnDataList":[")" +
                  longText + R"(",7,"c"]},{"ColumnNum":1}]}]})");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(dev().getTableDataList(200, "q", &num, tables), 0);
  const std::string log2 = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(log2.find("66666, szTableName:a, udwFieldNum:3,udwRowNum:2"), std::string::npos);
  EXPECT_EQ(num, 1u);
  ASSERT_EQ(tables.size(), 2u);
  const tagTALVEXIPMTableData &a = tables.back();
  EXPECT_EQ(std::strlen(a.pszFieldNameList[2]), 255u);
  EXPECT_EQ(a.pstRowDataList[0].udwColumnNum, 3u);
  EXPECT_EQ(std::strlen(a.pstRowDataList[0].pszColumnDataList[0]), 255u);
  EXPECT_STREQ(a.pstRowDataList[0].pszColumnDataList[1], "");
  EXPECT_STREQ(a.pstRowDataList[0].pszColumnDataList[2], "c");
  EXPECT_EQ(a.pstRowDataList[1].udwColumnNum, 1u);
  EXPECT_EQ(a.pstRowDataList[1].pszColumnDataList, nullptr);

  canned(key, R"({"DataNum":1,"DataInfoList":[{"TableName":"b","FieldNum":3}]})");
  ASSERT_EQ(dev().getTableDataList(200, "q", &num, tables), 0);
  EXPECT_EQ(tables.back().udwFieldNum, 3u);
  EXPECT_EQ(tables.back().pszFieldNameList, nullptr);
  EXPECT_EQ(tables.back().pstRowDataList, nullptr);

  canned(key, R"({"DataNum":0,"DataInfoList":[{"TableName":"c"}]})");
  expectLogged([&] { return dev().getTableDataList(200, "q", &num, tables); }, 205,
               "get DataInfoList Jason size is NULL");
  EXPECT_EQ(num, 0u);
  canned(key, R"({"DataNum":3})");
  num = 8;
  ASSERT_EQ(dev().getTableDataList(200, "q", &num, tables), 0);
  EXPECT_EQ(num, 8u);
  EXPECT_EQ(tables.size(), 3u);

  // More names than one reply may hand out: 105, nothing appended.
  std::string names;
  for (int i = 0; i < 40000; ++i) names += std::string(i ? "," : "") + "\"n\"";
  canned(key,
         R"({"DataNum":2,"DataInfoList":[{"TableName":"x","FieldNum":40000,"FieldNameList":[)" +
             names + R"(]},{"TableName":"y","FieldNum":40000,"FieldNameList":[)" + names + "]}]}");
  num = 8;
  expectLogged([&] { return dev().getTableDataList(200, "q", &num, tables); }, 105, nullptr);
  EXPECT_EQ(num, 8u);
  EXPECT_EQ(tables.size(), 3u);

  knobs(R"("status":60005)");
  expectLogged([&] { return dev().getTableDataList(200, "q", &num, tables); }, 60005,
               "(getTableDataList) operation fail, retcode : 60005");
  for (auto &table : tables) releaseIPMTableData(table);
  EXPECT_EQ(tables.front().pstRowDataList, nullptr);
}

}  // namespace
}  // namespace ns_RirIRE
