#include "cloud/sdk/cloud_base.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include "cloud/sdk/cloud_settings.h"

#include "cloud/sdk/skyhaven_test_support.h"
#include "wire/http_auth.h"
#include "testsupport/peer_process.h"

using namespace ns_RirIRE;

namespace {

// ---- the envelope, the port list: no network ----

struct EnvelopeCase {
  const char *reply;
  bool dataRequired;
  int32_t code;
};

TEST(CloudEnvelope, CodesOfTheReplyTable) {
  const EnvelopeCase cases[] = {
      {R"({"result":0,"data":{}})", true, 0},
      {R"({"result":"0","data":{}})", true, 0},
      {R"({"data":{}})", true, 1},
      {R"({"result":true,"data":{}})", true, 1},
      {R"({"result":"abc","data":{}})", true, 0},
      {R"({"result":46})", true, 116},
      {R"({"result":50})", true, 115},
      {R"({"result":17})", true, 1},
      {R"({"result":"15"})", true, 21},
      {"WWW-Authenticate: Basic realm=\"x\"\r\n{\"result\":0,\"data\":[]} trailing", true, 0},
      {R"({"result":0})", true, 9},
      {R"({"result":0})", false, 0},
      {"not json", true, 9},
      {"", true, 9},
      {"{ broken", true, 9},
  };
  for (const auto &c : cases) {
    cJSON *root = nullptr, *data = nullptr;
    EXPECT_EQ(CCloudBase::parseResponse(c.reply, c.dataRequired, &root, &data), c.code) << c.reply;
    if (c.code == 0) {
      EXPECT_NE(root, nullptr);
      EXPECT_EQ(data != nullptr, c.dataRequired);
    } else {
      EXPECT_EQ(root, nullptr);
    }
    cJSON_Delete(root);
  }
}

TEST(CloudEnvelope, ConvertedCloudResults) {
  const std::map<int32_t, int32_t> table = {{15, 21},  {16, 22},  {18, 23},  {22, 111},
                                            {43, 112}, {44, 113}, {45, 114}, {46, 116},
                                            {47, 117}, {48, 118}, {49, 119}, {50, 115}};
  for (int32_t r = -2; r < 60; ++r) {
    auto it = table.find(r);
    EXPECT_EQ(CCloudBase::convertCloudErrorCode(r), it == table.end() ? 1 : it->second) << r;
  }
}

struct PortCase {
  const char *names, *local, *nat;
  int32_t code;
  std::map<int, std::pair<int, int>> slots;  // written slots when code 0
};

TEST(CloudPortList, DecodedIntoTheServiceSlots) {
  const PortCase cases[] = {
      {"http;rtsp", "80;554", "8080;5540", 0, {{0, {80, 8080}}, {3, {554, 5540}}}},
      {"http;;rtsp;", ";80;;554", "8080;5540", 0, {{0, {80, 8080}}, {3, {554, 5540}}}},
      {"ftp;onvif", "21;8000", "2121;8001", 0, {{9, {8000, 8001}}}},
      {"stun_tunnel;Http", "1;2", "3;4", 0, {{8, {1, 3}}}},
      {"http;x", "a;1", "b;2", 0, {{0, {0, 0}}}},
      {"http;rtsp", "80", "8080;5540", 13, {}},
      {nullptr, "80", "8080", 4, {}},
  };
  for (const auto &c : cases) {
    INT32 local[255], nat[255];
    for (int i = 0; i < 255; ++i) local[i] = nat[i] = 99;
    EXPECT_EQ(CCloudBase::decodePortList(c.names, c.local, c.nat, local, nat), c.code)
        << (c.names ? c.names : "(null)");
    for (int i = 0; i < 255; ++i) {
      int wantL = 99, wantN = 99;
      if (c.code == 0) {
        auto it = c.slots.find(i);
        wantL = it == c.slots.end() ? 0 : it->second.first;
        wantN = it == c.slots.end() ? 0 : it->second.second;
      }
      ASSERT_EQ(local[i], wantL) << i;
      ASSERT_EQ(nat[i], wantN) << i;
    }
  }
  EXPECT_EQ(CCloudBase::getPortIndex("replay"), 5);
  EXPECT_EQ(CCloudBase::getPortIndex("RTSP"), 255);
}

TEST(CloudPathNames, EncodedOrRefused) {
  std::string out;
  EXPECT_TRUE(EncodePathName("cam 1/../x?y", out));
  EXPECT_EQ(out, "cam%201%2F..%2Fx%3Fy");
  for (const char *bad : {"", ".", ".."}) EXPECT_FALSE(EncodePathName(bad, out)) << bad;
}

// Start and stop share one request; each keeps its own lines, under the
// class's name, when the send or the reply fails.
int g_exchangeRc = 0;
const char *g_exchangeReply = "";
std::string g_exchangeBody;

int fakeExchange(const std::string &, const std::string *body, std::string &reply) {
  g_exchangeBody = body ? *body : "";
  reply = g_exchangeReply;
  return g_exchangeRc;
}

TEST(CloudPullStatus, BodiesCodesAndLogLines) {
  struct Case {
    bool start;
    int rc;
    const char *reply;
    int32_t code;
    const char *line;
  } cases[] = {
      {true, 0, R"({"result":0,"data":{"RequestID":"r-7"}})", 0, nullptr},
      {true, 14, "", 14,
       "[CloudBase-%](startPullStream) Http Put Start Pull Stream fail, retcode: 14, url: "
       "https://cloud.test/ZEZE/V1.0/Live/L1/Pull/Status, response length: 0\n"},
      {true, 0, R"({"result":0})", 9,
       "[CloudBase-%](startPullStream) Start pull Stream fail, Parse response fail, retcode : 9, "
       "url : https://cloud.test/ZEZE/V1.0/Live/L1/Pull/Status, response length : 12\n"},
      {false, 0, R"({"result":0})", 0, nullptr},
      {false, 14, "", 14,
       "[CloudBase-%](stopPullStream) Http Put Stop Pull Stream fail, retcode: 14, url: "
       "https://cloud.test/ZEZE/V1.0/Live/L1/Pull/Status, response length: 0\n"},
      {false, 0, "none", 9,
       "[CloudBase-%](stopPullStream) Parse response fail, retcode : 9, url : "
       "https://cloud.test/ZEZE/V1.0/Live/L1/Pull/Status, response length : 4\n"},
  };
  SetCloudExchange(fakeExchange);
  CCloudBase b;
  b.setLoginInfo("https://cloud.test", "alice", "pw");
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.start ? "start " : "stop ") + std::to_string(c.rc) + c.reply);
    g_exchangeRc = c.rc;
    g_exchangeReply = c.reply;
    std::string id = "old";
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.start ? b.startPullStream("L1", "client-9", id) : b.stopPullStream("L1", "r-7"),
              c.code);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_exchangeBody, c.start ? R"({"ClientID":"client-9","Status":1})"
                                      : R"({"RequestID":"r-7","Status":3})");
    if (c.start) {
      EXPECT_EQ(id, c.code == 0 ? "r-7" : "old");
    }
    if (c.line == nullptr) {
      EXPECT_EQ(out, "");
      continue;
    }
    // The call's line comes last: its file name and, past the line number,
    // the rest to the letter.
    const std::string line = c.line;
    const std::string head = line.substr(0, line.find('%'));
    const std::string tail = line.substr(head.size() + 1);
    ASSERT_GT(out.size(), head.size() + tail.size()) << out;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
    size_t number = out.size() - tail.size();
    while (number > 0 && isdigit(static_cast<unsigned char>(out[number - 1]))) --number;
    ASSERT_GE(number, head.size()) << out;
    EXPECT_EQ(out.substr(number - head.size(), head.size()), head) << out;
  }
  SetCloudExchange(nullptr);
}

// A server address from a reply is followed only to a service host, over
// https and without user information, however the address is dressed up.
TEST(CloudServerCheck, OnlyServiceHostsOverHttps) {
  CCloudSettings settings;
  settings.extraServiceHosts = {"fd00::5"};
  SetCloudSettings(settings);
  const struct {
    const char *url;
    bool allowed;
  } cases[] = {
      {"https://cloud-1.skyhaven.invalid/api", true},
      {"HTTPS://CLOUD-2.skyhaven.invalid:8443/x?y=1", true},
      {"https://[fd00::5]:443/", true},
      {"http://cloud-1.skyhaven.invalid/", false},
      {"https://user@cloud-1.skyhaven.invalid/", false},
      {"https://cloud-1.skyhaven.invalid.evil.example/", false},
      {"https://evil.example/?h=cloud-1.skyhaven.invalid", false},
      {"https://evil.example#@cloud-1.skyhaven.invalid", false},
      {"https://[fd00::5/", false},
      {"https://", false},
      {"cloud-1.skyhaven.invalid", false},
  };
  for (const auto &c : cases) EXPECT_EQ(IsAllowedCloudServer(c.url), c.allowed) << c.url;
  SetCloudSettings(CCloudSettings{});
}

// ---- requests against the simulator ----

class CloudBaseLive : public skytest::CloudFixture {
 protected:
  void SetUp() override {
    skytest::CloudFixture::SetUp();
    loadAccount();
    base_.setLoginInfo(url(), "alice", "pw-alice");
  }
  CCloudBase base_;
};

TEST_F(CloudBaseLive, LoginHashesAndCutsThePassword) {
  sim(R"(rest {"accounts": {"bob": {"password": ")" + std::string(70, 'x') + R"("}}})");
  CCloudBase b;
  ASSERT_EQ(b.loginCloud(url(), "bob", std::string(70, 'x'), true), 0);
  const std::string md5 = md5Hex(std::string(63, 'x'));
  EXPECT_EQ(nextRequest(), "POST /v2/s - {\"cf\":\"false\",\"u\":\"bob\",\"p\":\"" + md5 +
                               "\",\"t\":\"Register\"}");
  EXPECT_EQ(b.getCloudPasswd(), md5);
  EXPECT_EQ(b.getCloudUserName(), "bob");
  EXPECT_EQ(b.getCloudSrvUrl(), url());
  // Unhashed: the first 63 characters as they stand, refused by this cloud.
  EXPECT_EQ(b.loginCloud(url(), "bob", std::string(63, 'y'), false), 22);
  EXPECT_EQ(b.getCloudPasswd(), md5);
}

TEST_F(CloudBaseLive, LoginReplyMembers) {
  struct Case {
    const char *reply;
    const char *user, *server;  // server: nullptr = the one passed in
  } cases[] = {
      {R"({"result":0,"data":{}})", "", nullptr},
      {R"({"result":0,"data":{"u":"carol","sa":"https://127.0.0.1:1"}})", "carol",
       "https://127.0.0.1:1"},
      {R"({"result":0,"data":{"u":"carol","sa":"http://127.0.0.1:1"}})", "carol", nullptr},
      {R"({"result":0,"data":{"u":"carol","sa":"https://elsewhere.example:1"}})", "carol", nullptr},
      {R"({"result":0,"data":{"u":5,"sa":7}})", "", nullptr},
  };
  for (const auto &c : cases) {
    sim(std::string("next ") + c.reply);
    CCloudBase b;
    ASSERT_EQ(b.loginCloud(url(), "x", "pw", false), 0) << c.reply;
    EXPECT_EQ(b.getCloudUserName(), c.user);
    EXPECT_EQ(b.getCloudSrvUrl(), c.server ? c.server : url()) << c.reply;
  }
}

TEST_F(CloudBaseLive, PlainHttpAndOtherSchemesAreNeverContacted) {
  CCloudBase b;
  EXPECT_EQ(b.loginCloud("http://" + sim_.url(), "alice", "pw-alice", false), -1);
  EXPECT_EQ(b.loginCloud("ftp://" + sim_.url(), "alice", "pw-alice", false), -1);
  std::string addr;
  uint32_t port = 0;
  EXPECT_EQ(CCloudBase::getDDNSInfo("http://" + sim_.url() + "/v3/s", "d", "", addr, &port), -1);
  // A bare host is taken as https.
  EXPECT_EQ(b.loginCloud(sim_.url(), "alice", "pw-alice", false), 0);
  // The refused ones never reached the service: this is its first request.
  EXPECT_EQ(nextRequest().substr(0, 10), "POST /v2/s");
}

TEST_F(CloudBaseLive, TransportFailuresPassThrough) {
  testsupport::RefusingPort refusing;
  CCloudBase b;
  b.setLoginInfo("https://127.0.0.1:" + std::to_string(refusing.port()), "alice", "pw");
  EXPECT_EQ(b.loginCloud(b.getCloudSrvUrl(), "alice", "pw", false), 200);
  std::list<tagSKYHAVENDevInfo> list;
  EXPECT_EQ(b.getCloudDevList(list), 200);
  tagSKYHAVENDevNatInfo nat{};
  EXPECT_EQ(b.getCloudNatInfo("cam1", b.getCloudSrvUrl(), 0, 0, &nat), 14);
  std::string id;
  int32_t lms = 0;
  EXPECT_EQ(b.getLiveID("SN1", 1, 0, 0, 0, id, &lms), 14);
  EXPECT_EQ(b.startPullStream("live", "client", id), 200);
  // The certificate of a CA we do not trust is a failure, never ignored.
  ns_RirIRE::SetCloudSettings(ns_RirIRE::CCloudSettings{});
  EXPECT_EQ(base_.getCloudDevList(list), -1);
}

TEST_F(CloudBaseLive, NatQueryChoosesTheEntryAndFillsTheRecord) {
  sim(R"(rest {"accounts": {"alice": {"password": "pw-alice", "nat": {"d": [)"
      R"({"sc": ["x"], "pl": "http", "lp": "1", "np": "2", "li": "first", "ki": "https://elsewhere.example"},)"
      R"({"sc": [], "pl": "http;rtsp", "lp": "80", "np": "8080", "li": "second", "du": ";x",)"
      R"( "ki": "https://127.0.0.1:9"}]}}}})");
  tagSKYHAVENDevNatInfo nat;
  std::memset(&nat, 0, sizeof(nat));
  std::strcpy(nat.szLoginUser, "keep");
  std::strcpy(nat.szServerAddr, "keep");
  nat.dwLocalPort[0] = 5;
  // Option 0: the entry without a server list; two names and one port
  // leave the ports as they were.
  ASSERT_EQ(base_.getCloudNatInfo("d", url(), 0, 0, &nat), 0);
  EXPECT_STREQ(nat.szLocalIP, "second");
  EXPECT_EQ(nat.dwLocalPort[0], 5);
  EXPECT_STREQ(nat.szLoginUser, "keep");
  EXPECT_STREQ(nat.szServerAddr, "https://127.0.0.1:9");
  EXPECT_EQ(nextRequest(), "GET /v2/m/d alice -");
  // Option 1: the first entry; its server address is no service host.
  std::strcpy(nat.szServerAddr, "keep");
  ASSERT_EQ(base_.getCloudNatInfo("d", url(), 1, 1, &nat), 0);
  EXPECT_STREQ(nat.szLocalIP, "first");
  EXPECT_EQ(nat.dwLocalPort[0], 1);
  EXPECT_EQ(nat.dwNatPort[0], 2);
  EXPECT_STREQ(nat.szServerAddr, "keep");
  EXPECT_EQ(nextRequest(), "GET /v4/m/d alice -");
  // Every entry with a server list: option 0 takes the last.
  sim(R"(next {"result":0,"data":[{"sc":[1],"pl":"http","lp":"1","np":"1","li":"a"},)"
      R"({"sc":[2],"pl":"http","lp":"1","np":"1","li":"b"}]})");
  ASSERT_EQ(base_.getCloudNatInfo("d", url(), 0, 0, &nat), 0);
  EXPECT_STREQ(nat.szLocalIP, "b");
  base_.setPresetAccountFlag(true);
  EXPECT_EQ(base_.getCloudNatInfo("d", url(), 1, 0, &nat), 0);
  nextRequest();
  EXPECT_EQ(nextRequest(), "GET /v6/m/d alice -");
}

TEST_F(CloudBaseLive, NatQueryRecordAndFailures) {
  tagSKYHAVENDevNatInfo nat;
  std::memset(&nat, 0, sizeof(nat));
  ASSERT_EQ(base_.getCloudNatInfo("cam1", url(), 0, 0, &nat), 0);
  EXPECT_EQ(nat.dwLocalPort[0], 80);
  EXPECT_EQ(nat.dwNatPort[0], 8080);
  EXPECT_EQ(nat.dwLocalPort[3], 554);
  EXPECT_EQ(nat.dwNatPort[3], 5540);
  EXPECT_STREQ(nat.szLoginUser, "admin");
  EXPECT_STREQ(nat.szDynamicPasswd, "dyn");
  EXPECT_STREQ(nat.szEncryptKey, "key");
  EXPECT_STREQ(nat.szCloudTime, "1700000000");
  EXPECT_STREQ(nat.szOnlineStatus, "true");
  struct Case {
    const char *script;  // nullptr: no script
    const char *device;
    int32_t code;
  } cases[] = {
      {nullptr, "nobody", 12},
      {R"(next {"result":0,"data":[{"pl":"http","lp":"1"}]})", "cam1", 9},
      {"next-status 401", "cam1", 34},
      {"next-status 500", "cam1", 1},
      {"next <html>", "cam1", 9},
      {nullptr, "..", 4},
      {R"(next {"result":44})", "cam1", 113},
  };
  for (const auto &c : cases) {
    if (c.script) sim(c.script);
    EXPECT_EQ(base_.getCloudNatInfo(c.device, url(), 0, 0, &nat), c.code) << c.device;
  }
  CCloudBase stranger;
  stranger.setLoginInfo(url(), "alice", "wrong");
  EXPECT_EQ(stranger.getCloudNatInfo("cam1", url(), 0, 0, &nat), 34);
}

TEST_F(CloudBaseLive, DeviceList) {
  std::list<tagSKYHAVENDevInfo> list;
  tagSKYHAVENDevInfo before{};
  std::strcpy(before.szDevName, "kept");
  list.push_back(before);
  ASSERT_EQ(base_.getCloudDevList(list), 0);
  ASSERT_EQ(list.size(), 3u);
  auto it = std::next(list.begin());
  EXPECT_STREQ(it->szDevUserName, "cam1");
  EXPECT_STREQ(it->szDevName, "Front");
  EXPECT_STREQ(it->szDevModel, "IPC");
  EXPECT_EQ(it->dwOrgID, 7);
  EXPECT_EQ(it->dwDevPort, 8080);
  EXPECT_EQ(it->bOnline, 1);
  EXPECT_EQ(it->dwConnectMode, 3);
  EXPECT_EQ(it->dwDistributeFlag, 1);
  EXPECT_EQ(it->dwDevType, 2);
  ++it;
  EXPECT_STREQ(it->szDevName, "");
  EXPECT_EQ(it->bOnline, 0);
  base_.setCloudDevBaseInfoList(list);
  EXPECT_EQ(base_.devBaseInfo().back().serialNum, "SN2");

  CCloudBase stranger;
  stranger.setLoginInfo(url(), "alice", "wrong");
  EXPECT_EQ(stranger.getCloudDevList(list), 401);
  sim(R"(next {"result":0,"data":[]})");
  EXPECT_EQ(base_.getCloudDevList(list), 12);
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(CloudBaseLive, DdnsLookup) {
  sim(R"(rest {"ddns": {"door": {"ip": "127.0.0.9", "np": "8000;554"}, "noport": {"ip": "1.2.3.4", "np": ""}}})");
  std::string addr = "untouched";
  uint32_t port = 7;
  ASSERT_EQ(CCloudBase::getDDNSInfo(sim_.url() + "/v3/s", "door", "secret", addr, &port), 0);
  EXPECT_EQ(addr, "127.0.0.9");
  EXPECT_EQ(port, 8000u);
  const std::string req = nextRequest();
  EXPECT_EQ(req.find("secret"), std::string::npos);
  EXPECT_NE(req.find(md5Hex("skyhaven_ddns_lookupdoor")), std::string::npos);
  // An answer without a port is a failed lookup.
  addr = "untouched";
  EXPECT_EQ(CCloudBase::getDDNSInfo(sim_.url() + "/v3/s", "noport", "", addr, &port), -1);
  EXPECT_EQ(addr, "untouched");
  EXPECT_EQ(port, 8000u);
  EXPECT_EQ(CCloudBase::getDDNSInfo(sim_.url() + "/v3/s", "none", "", addr, &port), 111);
}

TEST_F(CloudBaseLive, RelayRequests) {
  std::string id;
  int32_t lms = 0;
  ASSERT_EQ(base_.getLiveID("SN 1", 2, 3, 4, 5, id, &lms), 0);
  EXPECT_EQ(nextRequest(),
            "GET /ZEZE/V1.0/Device/SN%201/LiveID?CID=2&CSN=&SID=3&CM=4&LMC=5 alice -");
  EXPECT_EQ(id, "live-SN 1-2");
  EXPECT_EQ(lms, 4);
  std::string rtmp;
  sim(R"(rest {"rtmp": "rtmp://127.0.0.1:1/live/{id}"})");
  ASSERT_EQ(base_.getRtmpUrl("L1", 1, rtmp), 0);
  EXPECT_EQ(rtmp, "rtmp://127.0.0.1:1/live/L1");
  nextRequest();
  std::string rid;
  ASSERT_EQ(base_.startPullStream("L1", "client-9", rid), 0);
  EXPECT_EQ(nextRequest(),
            "POST /ZEZE/V1.0/Live/L1/Pull/Status alice {\"ClientID\":\"client-9\",\"Status\":1}");
  int32_t status = 0;
  ASSERT_EQ(base_.getPushStreamStatus("L1", &status), 0);
  EXPECT_EQ(status, 1);
  nextRequest();
  std::map<std::string, std::string> list = {{"zz", "a"}, {rid, "L1"}, {std::string(40, 'b'), "c"}};
  int32_t nd = 0;
  ASSERT_EQ(base_.keepAlivePullStream("client-9", list, &nd), 0);
  EXPECT_EQ(nd, 2);
  EXPECT_EQ(nextRequest(), "PUT /ZEZE/V1.0/Live/client-9/Pull/Keepalive alice {\"RIL\":[\"" +
                               std::string(31, 'b') + "\",\"" + rid + "\",\"zz\"]}");
  ASSERT_EQ(base_.keepAlivePullStream("client-9", {}, &nd), 0);
  EXPECT_EQ(nextRequest(), "PUT /ZEZE/V1.0/Live/client-9/Pull/Keepalive alice {}");
  ASSERT_EQ(base_.stopPullStream("L1", rid), 0);
  EXPECT_EQ(nextRequest(), "PUT /ZEZE/V1.0/Live/L1/Pull/Status alice {\"RequestID\":\"" + rid +
                               "\",\"Status\":3}");
  EXPECT_EQ(base_.stopPullStream("L1", rid), 117);
  EXPECT_EQ(base_.getLiveID("..", 1, 0, 0, 0, id, &lms), 4);
  sim("next-status 401");
  EXPECT_EQ(base_.getLiveID("SN1", 1, 0, 0, 0, id, &lms), 14);
}

TEST_F(CloudBaseLive, RecordingRequests) {
  sim(R"(rest {"times": [{"BT": 10, "ET": "20"}, {"ET": 5}], "m3u8": {"OBT": 1.5, "OET": "2.5", "M3u8": "#EXTM3U"}})");
  tagSKYHAVENFindVideoTimeCond cond{3, 1.9, 100.25};
  std::list<tagSKYHAVENVideoTimeBlock> blocks;
  ASSERT_EQ(base_.getCloudVideoTimeList(cond, "SN1", blocks), 0);
  EXPECT_EQ(nextRequest(), "GET /ZEZE/V1.0/device/SN1/ObjectTimeInfo?CID=3&BT=1&ET=100 alice -");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks.front().dBeginTime, 10);
  EXPECT_EQ(blocks.front().dEndTime, 20);
  EXPECT_EQ(blocks.back().dBeginTime, 0);
  sim(R"(next {"result":0,"data":[]})");
  ASSERT_EQ(base_.getCloudVideoTimeList(cond, "SN1", blocks), 0);
  EXPECT_EQ(blocks.size(), 2u);
  nextRequest();

  char buf[8];
  std::memset(buf, 'q', sizeof(buf));
  tagSKYHAVENVideoM3u8Info info{0, 0, 0, sizeof(buf), buf};
  // Without "Expire": the times read before it are written, the buffer not.
  EXPECT_EQ(base_.getCloudVideoM3u8Info(cond, "SN1", &info), 12);
  EXPECT_EQ(nextRequest(),
            "GET /ZEZE/V1.0/Device/SN1/StreamObjectInfo?CID=3&BT=1.900000&ET=100.250000 alice -");
  EXPECT_EQ(info.dBeginTime, 1.5);
  EXPECT_EQ(info.dEndTime, 2.5);
  EXPECT_EQ(buf[0], 'q');
  sim(R"(rest {"m3u8": {"OBT": 1, "OET": 2, "Expire": 3, "M3u8": "#EXTM3U-long-text"}})");
  ASSERT_EQ(base_.getCloudVideoM3u8Info(cond, "SN1", &info), 0);
  EXPECT_STREQ(buf, "#EXTM3U");
  EXPECT_EQ(info.dExpireTime, 3);
}

TEST_F(CloudBaseLive, NoAccountRenewal) {
  SKYHAVEN_Init();
  char id[] = "phone-1";
  SKYHAVEN_SetClientID(id);
  CCloudBase b;
  b.setLoginInfo(url(), "aeqfdlhdq_fguohzu", "7b3e");
  std::string user, pw;
  ASSERT_EQ(b.updateNoAccountUserInfo(user, pw), 0);
  EXPECT_EQ(user, "renewed_user");
  EXPECT_EQ(pw, "renewed_pw");
  EXPECT_EQ(b.getCloudUserName(), "aeqfdlhdq_fguohzu");
  const std::string req = nextRequest();
  const size_t tm = req.find("\"tm\":\"");
  ASSERT_NE(tm, std::string::npos) << req;
  const std::string time = req.substr(tm + 6, req.find('"', tm + 6) - tm - 6);
  EXPECT_NE(req.find("\"mi\":\"phone-1\""), std::string::npos);
  EXPECT_NE(req.find(md5Hex("aeqfdlhdq_fguohzuphone-1" + time)), std::string::npos);
  SKYHAVEN_Cleanup();
}

TEST_F(CloudBaseLive, LogLinesCarryNoBodyOrSecret) {
  testing::internal::CaptureStdout();
  sim(R"(next {"result":0,"data":[{"pl":"http","dp":"dyn-secret","ek":"key-secret"}]})");
  tagSKYHAVENDevNatInfo nat{};
  EXPECT_EQ(base_.getCloudNatInfo("cam1", url(), 0, 0, &nat), 9);
  CCloudBase b;
  EXPECT_EQ(b.loginCloud(url(), "alice", "the-password", false), 22);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("getCloudNatInfo. Parse fail"), std::string::npos) << out;
  for (const char *secret : {"dyn-secret", "key-secret", "the-password", "pw-alice"})
    EXPECT_EQ(out.find(secret), std::string::npos) << secret;
}

}  // namespace
