// The network family's cloud, CDN and VPN operations and the system
// family's server operations against the simulated device: what each sends
// (method, path, body in member order), every field it fills, its codes,
// and the secrets (VPN PIN, data-server PIN, registration password) that
// reach the device encrypted with its key.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/records/talvex_server_records.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using zeze_test::kRsaV11;
using zeze_test::Seen;

class NetworkCloud : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    net_.init(&cache_);
    net_.setLoginInfo(sim_.loginInfo());
    sys_.init(&cache_);
    sys_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"network":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CNetworkZEZE net_;
  CSystemZEZE sys_;
  zeze_test::FamilyProbe probe_{sim_};
};

tagstTALVEXVPNClientInfo vpnRecord(const char *pin) {
  tagstTALVEXVPNClientInfo v{};
  v.udwEnabled = 1;
  v.udwCompatibilityMode = 3;
  v.udwAuthEnabled = 1;
  v.udwEncryptEnabled = 1;
  v.udwInterface = 2;
  std::strcpy(v.szLoginName, "dialer");
  std::strcpy(v.szPIN, pin);
  v.udwAddressType = 0;
  std::strcpy(v.szAddress, "203.0.113.5");
  v.udwPort = 1701;
  v.udwUNPSuccessd = 0;
  std::strcpy(v.szUNPShareIPAddr, "10.0.0.2");
  std::strcpy(v.szUNPShareMask, "255.0.0.0");
  std::strcpy(v.szUNPShareWayAddr, "10.0.0.1");
  return v;
}

TEST_F(NetworkCloud, RequestsBodiesAndCodes) {
  tagstTALVEXCloudInfo cloud{};
  cloud.bEnabled = 1;
  char active[64];
  uint32_t status = 0;
  tagstTALVEXCDNSrvInfo srv{};
  tagstTALVEXCDNRuleInfo rule{};
  CCDNChlQryList cdn;
  tagstTALVEXVPNClientInfo vpn = vpnRecord("vpn secret");
  tagstTALVEXMasterSlaveCfg ms{};
  tagstTALVEXIntelligentServerInfo ds{};
  ds.udwNum = 1;
  ds.astServers[0].udwIndex = 1;
  std::strcpy(ds.astServers[0].szAddress, "192.0.2.7");
  tagstTALVEXManagerServerCfg mgr{};
  struct Op {
    const char *name;
    std::function<int()> call;
    const char *method;
    const char *target;
    const char *body;  // compact body, "members:..." for the member order, "" none
  };
  const Op ops[] = {
      {"getNetWorkCloudInfo", [&] { return net_.getNetWorkCloudInfo(&cloud); }, "GET",
       "/ZEZE/V1.0/Network/Cloud", ""},
      {"setNetWorkCloudInfo", [&] { return net_.setNetWorkCloudInfo(&cloud); }, "PUT",
       "/ZEZE/V1.0/Network/Cloud", R"({"Enabled":1,"Domain":"cloud.example.net"})"},
      {"enableCloudState", [&] { return net_.enableCloudState(false); }, "PUT",
       "/ZEZE/V1.0/Network/Cloud", R"({"Enabled":0})"},
      {"getDevActiveCode", [&] { return net_.getDevActiveCode(active); }, "GET",
       "/ZEZE/V1.0/Network/Cloud", ""},
      {"triggerCloudDistribute", [&] { return net_.triggerCloudDistribute(); }, "PUT",
       "/ZEZE/V1.0/Network/Cloud/Distribution/Trigger", ""},
      {"getConvenientAccsStatus", [&] { return net_.getConvenientAccsStatus(&status); }, "GET",
       "/ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status", ""},
      {"setConvenientAccsStatus", [&] { return net_.setConvenientAccsStatus(2); }, "PUT",
       "/ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status", R"({"Enabled":2})"},
      {"unregistrationCloud", [&] { return net_.unregistrationCloud("owner"); }, "PUT",
       "/ZEZE/V1.0/Network/Cloud/Unregistration", R"({"UserName":"owner"})"},
      {"getCDNSrvInfo", [&] { return net_.getCDNSrvInfo(&srv); }, "GET",
       "/ZEZE/V1.0/Network/CDN/ServerInfo", ""},
      {"getCDNRule", [&] { return net_.getCDNRule(&rule); }, "GET", "/ZEZE/V1.0/Network/CDN/Rule",
       ""},
      {"getCDNChlList", [&] { return net_.getCDNChlList(&cdn); }, "GET",
       "/ZEZE/V1.0/Network/CDN/ChannelInfos", ""},
      {"getVPNClientInfo", [&] { return net_.getVPNClientInfo(255, &vpn); }, "GET",
       "/ZEZE/V1.0/NetWork/VPN/ClientInfo?CompatibilityMode=255", ""},
      {"setVPNClientInfo", [&] { return net_.setVPNClientInfo(&vpn); }, "PUT",
       "/ZEZE/V1.0/NetWork/VPN/ClientInfo",
       "members:Enabled,CompatibilityMode,AuthEnabled,EncryptEnabled,Interface,LoginName,PIN,"
       "RSAPublicKey,AddressType,Address,Port,UNPSuccessd,UNPShareIPAddr,UNPShareMask,"
       "UNPShareWayAddr"},
      {"getMasterSlaveCfg", [&] { return sys_.getMasterSlaveCfg(&ms); }, "GET",
       "/ZEZE/V1.0/System/MasterSlave/Mode", ""},
      {"setIntelligentServerInfo", [&] { return sys_.setIntelligentServerInfo(5, &ds); }, "PUT",
       "/ZEZE/V1.0/Channels/5/System/DataServers",
       R"({"Num":1,"DataServerList":[{"Index":1,"Enabled":0,"Protocol":0,"ServerAddr":)"
       R"({"Address":"192.0.2.7","Port":0},"DrivewayID":"","DirectionID":"","DeviceID":"",)"
       R"("AreaId":"","UserName":""}]})"},
      {"getIntelligentServerInfo", [&] { return sys_.getIntelligentServerInfo(5, &ds); }, "GET",
       "/ZEZE/V1.0/Channels/5/System/DataServers", ""},
      {"setManagerServerCfg", [&] { return sys_.setManagerServerCfg(&mgr); }, "PUT",
       "/ZEZE/V1.0/System/ManagerServers", R"({"Num":0})"},
      {"getManagerServerCfg", [&] { return sys_.getManagerServerCfg(&mgr); }, "GET",
       "/ZEZE/V1.0/System/ManagerServers", ""},
  };
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    EXPECT_EQ(op.call(), 0);
    Seen s;
    probe_.last(s);
    EXPECT_EQ(s.method, op.method);
    EXPECT_EQ(s.target, op.target);
    const std::string want = op.body;
    if (want.rfind("members:", 0) == 0) {
      EXPECT_EQ(s.members(), want.substr(8));
    } else if (!want.empty()) {
      EXPECT_EQ(s.compact(), want);
    } else {
      EXPECT_EQ(s.body, "");
    }
  }
  for (const Op &op : ops) {
    SCOPED_TRACE(op.name);
    knobs(R"("status":60005)");
    EXPECT_EQ(op.call(), 60005);
  }
}

TEST_F(NetworkCloud, CloudRecordsReadEveryField) {
  state(R"("cloud":{"Enabled":1,"Type":2,"Domain":"d","DeviceName":"n","UserName":"u",
      "Passwd":"p","ConStatus":3,"ErrorCode":4,"RegisterCode":"r","RandomCode":"rnd",
      "RegisterStatus":5,"ActiveCode":")" +
        std::string(70, 'a') + R"(","RedirectServer":"rs"})");
  tagstTALVEXCloudInfo c{};
  ASSERT_EQ(net_.getNetWorkCloudInfo(&c), 0);
  EXPECT_EQ(c.bEnabled, 1);
  EXPECT_EQ(c.udwType, 2u);
  EXPECT_STREQ(c.szDomain, "d");
  EXPECT_STREQ(c.szDeviceName, "n");
  EXPECT_STREQ(c.szUserName, "u");
  EXPECT_STREQ(c.szPasswd, "p");
  EXPECT_EQ(c.udwConStatus, 3u);
  EXPECT_EQ(c.udwErrorCode, 4u);
  EXPECT_STREQ(c.szRegisterCode, "r");
  EXPECT_STREQ(c.szRandomCode, "rnd");
  EXPECT_EQ(c.udwRegisterStatus, 5u);
  EXPECT_EQ(std::string(c.szActiveCode), std::string(63, 'a'));
  EXPECT_STREQ(c.szRedirectServer, "rs");
  char active[64] = {};
  ASSERT_EQ(net_.getDevActiveCode(active), 0);
  EXPECT_EQ(std::string(active), std::string(63, 'a'));
  // Enabled with every other field empty: the bind of a device.
  tagstTALVEXCloudInfo bind{};
  bind.bEnabled = 1;
  ASSERT_EQ(net_.setNetWorkCloudInfo(&bind), 0);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(s.compact(), R"({"Enabled":1,"Domain":""})");
  // A domain that fills its field without a closing NUL goes out as the
  // field holds it: the device name behind it is not sent along.
  tagstTALVEXCloudInfo full{};
  std::memset(full.szDomain, 'd', sizeof full.szDomain);
  std::strcpy(full.szDeviceName, "cam");
  ASSERT_EQ(net_.setNetWorkCloudInfo(&full), 0);
  Seen sent;
  probe_.last(sent);
  EXPECT_EQ(sent.compact(),
            R"({"Enabled":0,"Domain":")" + std::string(sizeof full.szDomain, 'd') + R"("})");

  uint32_t status = 0;
  ASSERT_EQ(net_.getConvenientAccsStatus(&status), 0);
  EXPECT_EQ(status, 1u);
  tagstTALVEXCDNSrvInfo srv{};
  ASSERT_EQ(net_.getCDNSrvInfo(&srv), 0);
  EXPECT_EQ(srv.udwState, 1u);
  EXPECT_FLOAT_EQ(srv.fSurplusFlux, 12.5f);
  EXPECT_STREQ(srv.szServerDomain, "cdn.example.net");
  tagstTALVEXCDNRuleInfo rule{};
  ASSERT_EQ(net_.getCDNRule(&rule), 0);
  EXPECT_EQ(rule.bEnabled, 1);
  EXPECT_EQ(rule.udwProtocolType, 2u);
}

TEST_F(NetworkCloud, CDNChannelListBoundsAndCodes) {
  state(R"("cdn_channels":[{"ID":1,"StreamType":0,"StreamURL":"u1"},{"ID":2,"StreamType":1,
      "StreamURL":""},{"ID":3,"StreamType":1,"StreamURL":"u3"}],"cdn_num":5)");
  CCDNChlQryList q;
  ASSERT_EQ(net_.getCDNChlList(&q), 0);
  ASSERT_EQ(q.m_lstCDNChlInfo.size(), 3u);
  EXPECT_EQ(q.m_lstCDNChlInfo.back().udwID, 3u);
  EXPECT_EQ(q.m_lstCDNChlInfo.back().udwStreamType, 1u);
  EXPECT_STREQ(q.m_lstCDNChlInfo.back().szStreamURL, "u3");
  struct Case {
    const char *state, *knobs;
    int rc;
    size_t size;
  } cases[] = {
      {R"("cdn_num":2)", R"("status":null)", 0, 2},
      {R"("cdn_num":0)", R"("status":null)", 11, 0},
      {R"("cdn_num":null)", R"("missing":["Num"])", 11, 0},
      {R"("cdn_num":null)", R"("missing":["CDNChannelInfoList"])", 204, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    state(std::string(c.state) + R"(,"cdn_channels":[{"ID":1},{"ID":2},{"ID":3}])");
    knobs(c.knobs);
    CCDNChlQryList l;
    EXPECT_EQ(net_.getCDNChlList(&l), c.rc);
    EXPECT_EQ(l.m_lstCDNChlInfo.size(), c.size);
  }
}

TEST_F(NetworkCloud, VPNReadsEveryFieldAndItsPINDecryptsAtTheDevice) {
  tagstTALVEXVPNClientInfo v{};
  ASSERT_EQ(net_.getVPNClientInfo(255, &v), 0);
  EXPECT_EQ(v.udwEnabled, 1u);
  EXPECT_EQ(v.udwCompatibilityMode, 255u);
  EXPECT_EQ(v.udwAuthEnabled, 1u);
  EXPECT_EQ(v.udwEncryptEnabled, 0u);
  EXPECT_EQ(v.udwInterface, 1u);
  EXPECT_STREQ(v.szLoginName, "vpn-user");
  EXPECT_STREQ(v.szPIN, "");  // the device does not hand it back
  EXPECT_EQ(v.udwAddressType, 0u);
  EXPECT_STREQ(v.szAddress, "198.51.100.9");
  EXPECT_EQ(v.udwPort, 1723u);
  EXPECT_EQ(v.udwUNPSuccessd, 1u);
  EXPECT_STREQ(v.szUNPShareIPAddr, "10.8.0.2");
  EXPECT_STREQ(v.szUNPShareMask, "255.255.255.0");
  EXPECT_STREQ(v.szUNPShareWayAddr, "10.8.0.1");

  // A module without a key learns it before the first secret.
  tagstTALVEXVPNClientInfo w = vpnRecord("VpnSecret1");
  sim_.reset();
  testing::internal::CaptureStdout();
  ASSERT_EQ(net_.setVPNClientInfo(&w), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(log.find("VpnSecret1"), std::string::npos);
  EXPECT_EQ(probe_.paths(),
            (std::vector<std::string>{kRsaV11, "/ZEZE/V1.0/NetWork/VPN/ClientInfo"}));
  Seen s;
  probe_.last(s);
  EXPECT_EQ(probe_.decrypt(s.text("PIN")), "VpnSecret1");
  // An empty PIN stays empty, the key goes with it.
  tagstTALVEXVPNClientInfo e = vpnRecord("");
  ASSERT_EQ(net_.setVPNClientInfo(&e), 0);
  Seen t;
  probe_.last(t);
  EXPECT_EQ(t.text("PIN"), "");
  EXPECT_NE(t.compact().find("RSAPublicKeyN"), std::string::npos);
  // After a rekey one refusal brings one fetch and one retry; a second is
  // returned.
  sim_.post("/__sim/rekey");
  sim_.post("/__sim/reset");
  EXPECT_EQ(net_.setVPNClientInfo(&w), 0);
  EXPECT_EQ(probe_.paths(), (std::vector<std::string>{"/ZEZE/V1.0/NetWork/VPN/ClientInfo", kRsaV11,
                                                      "/ZEZE/V1.0/NetWork/VPN/ClientInfo"}));
  knobs(R"("status":60068)");
  EXPECT_EQ(net_.setVPNClientInfo(&w), 60068);
}

TEST_F(NetworkCloud, TriggerIsAPutWithoutBody) {
  ASSERT_EQ(net_.triggerCloudDistribute(), 0);
  ASSERT_EQ(net_.triggerCloudDistribute(), 0);
  cJSON *log = sim_.log();
  const cJSON *e = cJSON_GetArrayItem(log, cJSON_GetArraySize(log) - 1);
  EXPECT_STREQ(cJSON_GetObjectItem(e, "method")->valuestring, "PUT");
  EXPECT_STREQ(cJSON_GetObjectItem(e, "body")->valuestring, "");
  cJSON_Delete(log);
}

// ---- servers ----

TEST_F(NetworkCloud, MasterSlaveFillsEachAddressAndLogsWhatIsMissing) {
  tagstTALVEXMasterSlaveCfg ms{};
  ASSERT_EQ(sys_.getMasterSlaveCfg(&ms), 0);
  EXPECT_EQ(ms.udwMode, 1u);
  EXPECT_EQ(ms.udwStatus, 2u);
  EXPECT_EQ(ms.stAddress.udwAddressType, 0u);
  EXPECT_STREQ(ms.stAddress.szAddress, "192.0.2.10");
  EXPECT_EQ(ms.udwHotStandbyMode, 1u);
  EXPECT_EQ(ms.udwOldHotStandbyMode, 0u);
  const tagstTALVEXHotStandbyParam &p = ms.stHotStandbyParam;
  EXPECT_EQ(p.udwVirtualRouterID, 51u);
  EXPECT_EQ(p.udwCleanupFlag, 1u);
  EXPECT_STREQ(p.szVirtualNETMask, "255.255.255.0");
  EXPECT_STREQ(p.stVirtualAddress.szAddress, "192.0.2.100");
  EXPECT_STREQ(p.stMasterAddress.szAddress, "192.0.2.10");
  EXPECT_EQ(p.stBackupAddress.udwAddressType, 1u);
  EXPECT_STREQ(p.stBackupAddress.szAddress, "2001:db8::11");

  knobs(R"("missing":["HotStandbyParam"])");
  tagstTALVEXMasterSlaveCfg bare{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(sys_.getMasterSlaveCfg(&bare), 0);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("HotStandbyParam Data is NULL"), std::string::npos);
  EXPECT_EQ(bare.udwMode, 1u);
  EXPECT_EQ(bare.stHotStandbyParam.udwVirtualRouterID, 0u);
}

TEST_F(NetworkCloud, DataServersSendTheirPINsOnlyWhenFlagged) {
  tagstTALVEXIntelligentServerInfo ds{};
  ds.udwNum = 3;
  for (int i = 0; i < 3; ++i) {
    tagstTALVEXDataServerInfo &d = ds.astServers[i];
    d.udwIndex = i;
    d.bEnabled = 1;
    d.udwProtocol = 2;
    std::strcpy(d.szTollgateID, "T");
    std::strcpy(d.szAddress, "192.0.2.8");
    d.udwPort = 8000 + i;
    std::strcpy(d.szUserName, "user");
  }
  ds.astServers[1].bPINFlag = 1;
  std::strcpy(ds.astServers[1].szPIN, "DataPinSecret");
  ds.astServers[2].bPINFlag = 1;  // empty PIN, sent empty
  std::strcpy(ds.astServers[0].szCameraID, "");
  testing::internal::CaptureStdout();
  ASSERT_EQ(sys_.setIntelligentServerInfo(2, &ds), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("DataPinSecret"), std::string::npos);
  EXPECT_EQ(probe_.paths(),
            (std::vector<std::string>{kRsaV11, "/ZEZE/V1.0/Channels/2/System/DataServers"}));
  Seen s;
  probe_.last(s);
  const cJSON *list = cJSON_GetObjectItem(s.doc, "DataServerList");
  auto members = [](const cJSON *o) {
    std::string out;
    for (const cJSON *c = o->child; c; c = c->next)
      out += std::string(out.empty() ? "" : ",") + c->string;
    return out;
  };
  EXPECT_EQ(members(cJSON_GetArrayItem(list, 0)),
            "Index,Enabled,Protocol,TollgateID,ServerAddr,DrivewayID,DirectionID,DeviceID,AreaId,"
            "UserName");
  EXPECT_EQ(members(cJSON_GetArrayItem(list, 1)),
            "Index,Enabled,Protocol,TollgateID,ServerAddr,DrivewayID,DirectionID,DeviceID,AreaId,"
            "UserName,PIN,RSAPublicKey");
  EXPECT_EQ(probe_.decrypt(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 1), "PIN")->valuestring),
            "DataPinSecret");
  EXPECT_STREQ(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 2), "PIN")->valuestring, "");

  tagstTALVEXIntelligentServerInfo back{};
  ASSERT_EQ(sys_.getIntelligentServerInfo(2, &back), 0);
  EXPECT_EQ(back.udwNum, 3u);
  const tagstTALVEXDataServerInfo &b = back.astServers[2];
  EXPECT_EQ(b.udwIndex, 2u);
  EXPECT_EQ(b.bEnabled, 1);
  EXPECT_EQ(b.udwProtocol, 2u);
  EXPECT_STREQ(b.szTollgateID, "T");
  EXPECT_STREQ(b.szAddress, "192.0.2.8");
  EXPECT_EQ(b.udwPort, 8002u);
  EXPECT_STREQ(b.szUserName, "user");
  EXPECT_STREQ(b.szPIN, "");
  // A device's longer list is cut to 4; a missing list is Num 0.
  state(R"("data_servers":{"2":{"Num":6,"DataServerList":[{"Index":0},{"Index":1},{"Index":2},
      {"Index":3},{"Index":4},{"Index":5}]}})");
  ASSERT_EQ(sys_.getIntelligentServerInfo(2, &back), 0);
  EXPECT_EQ(back.udwNum, 4u);
  EXPECT_EQ(back.astServers[3].udwIndex, 3u);
  knobs(R"("missing":["DataServerList"])");
  ASSERT_EQ(sys_.getIntelligentServerInfo(2, &back), 0);
  EXPECT_EQ(back.udwNum, 0u);
}

TEST_F(NetworkCloud, ManagerServersEncryptTheRegistrationPassword) {
  tagstTALVEXManagerServerCfg cfg{};
  cfg.udwNum = 6;  // sends 4
  for (int i = 0; i < 4; ++i) {
    tagstTALVEXManagerServerInfo &m = cfg.astServers[i];
    m.udwIndex = i;
    m.udwMngProtocol = 1;
    std::strcpy(m.szDeviceID, "DEV");
    std::strcpy(m.szServerID, "SRV");
    std::strcpy(m.szDeviceName, "NAME");
    std::strcpy(m.szAddress, "192.0.2.9");
    m.udwPort = 5060;
    std::strcpy(m.szVideoChlID, "V");
    std::strcpy(m.szAudioChlID, "A");
    m.udwExpire = 3600;
  }
  std::strcpy(cfg.astServers[3].szRegPassword, "RegSecret");
  ASSERT_EQ(sys_.setManagerServerCfg(&cfg), 0);
  Seen s;
  probe_.last(s);
  EXPECT_EQ(cJSON_GetObjectItem(s.doc, "Num")->valueint, 4);
  const cJSON *list = cJSON_GetObjectItem(s.doc, "ManagerServersList");
  ASSERT_EQ(cJSON_GetArraySize(list), 4);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 0), "RegPassword"), nullptr);
  EXPECT_EQ(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 0), "RSAPublicKey"), nullptr);
  EXPECT_EQ(
      probe_.decrypt(cJSON_GetObjectItem(cJSON_GetArrayItem(list, 3), "RegPassword")->valuestring),
      "RegSecret");
  tagstTALVEXManagerServerCfg back{};
  ASSERT_EQ(sys_.getManagerServerCfg(&back), 0);
  EXPECT_EQ(back.udwNum, 4u);
  const tagstTALVEXManagerServerInfo &m = back.astServers[3];
  EXPECT_EQ(m.udwIndex, 3u);
  EXPECT_EQ(m.udwMngProtocol, 1u);
  EXPECT_STREQ(m.szDeviceID, "DEV");
  EXPECT_STREQ(m.szServerID, "SRV");
  EXPECT_STREQ(m.szDeviceName, "NAME");
  EXPECT_STREQ(m.szAddress, "192.0.2.9");
  EXPECT_EQ(m.udwPort, 5060u);
  EXPECT_STREQ(m.szVideoChlID, "V");
  EXPECT_STREQ(m.szAudioChlID, "A");
  EXPECT_EQ(m.udwExpire, 3600u);
  EXPECT_STREQ(m.szRegPassword, "");
  // After a rekey the device's refusal is returned: these writes do not
  // retry.
  sim_.post("/__sim/rekey");
  EXPECT_EQ(sys_.setManagerServerCfg(&cfg), 60068);
}

}  // namespace
}  // namespace ns_RirIRE
