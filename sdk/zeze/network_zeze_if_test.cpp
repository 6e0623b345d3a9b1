// The wired network setup against the simulated device: one row per case,
// each with the request it must send and what it must leave in the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/zeze/engine/zeze_envelope.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

constexpr unsigned char kUntouched = 0x5A;

struct Records {
  TALVEX_NIC_CAP_INFO_S cap;
  tagstTALVEXNetworkCardList cards;
  tagstTALVEXNetworkPorts ports;
  tagstTALVEXDNSList dns;
  tagstTALVEXNetworkBandWidth bw;
  tagstTALVEXWifiSnifferMacList sniffer;
  tagstTALVEXWiFiLinkStatus link;
  tagstTALVEXNetworkDiagInfo diag;
};

bool untouched(const void *p, size_t n) {
  const auto *b = static_cast<const unsigned char *>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i] != kUntouched) return false;
  }
  return true;
}
#define UNTOUCHED(field) untouched(&(field), sizeof(field))

template <size_t N>
void put(char (&field)[N], const char *text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

std::string compact(const std::string &text) {
  cJSON *doc = cJSON_Parse(text.c_str());
  char *out = doc ? cJSON_PrintUnformatted(doc) : nullptr;
  std::string s = out ? out : "<not JSON>";
  cJSON_free(out);
  cJSON_Delete(doc);
  return s;
}

// Body forms: 'F' formatted, 'C' on one line, 'N' none, '*' any (check reads it).
struct Row {
  const char *name;
  std::string data;  // "Data" of the reply ("" = the simulator's own answer)
  std::function<int(CNetworkZEZE &, Records &)> call;
  int rc;
  std::string method, path;
  char form;
  std::string body;
  std::function<void(Records &, const std::string &body)> check = {};
  std::string line = {};  // a text the log must show
};

class NetworkIfZezeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    net_.init(&cache_);
    net_.setLoginInfo(sim_.loginInfo());
  }
  struct Seen {
    std::string method, path, body;
  };
  Seen last() {
    Seen s;
    cJSON *log = sim_.log();
    const int n = cJSON_GetArraySize(log);
    const cJSON *e = n > 0 ? cJSON_GetArrayItem(log, n - 1) : nullptr;
    if (e != nullptr) {
      s.method = cJSON_GetObjectItem(e, "method")->valuestring;
      s.path = cJSON_GetObjectItem(e, "path")->valuestring;
      s.body = cJSON_GetObjectItem(e, "body")->valuestring;
    }
    cJSON_Delete(log);
    return s;
  }
  void runRow(const Row &row, bool fail) {
    SCOPED_TRACE(std::string(row.name) + (fail ? " (device refuses)" : ""));
    sim_.reset();
    if (fail || !row.data.empty()) {
      const std::string reply = fail ? R"({"Response":{"StatusCode":11201,"Data":{}}})"
                                     : R"({"Response":{"StatusCode":0,"Data":)" + row.data + "}}";
      sim_.config(R"({"routes":{")" + row.method + " " + row.path + R"(":{"json":)" + reply +
                  "}}}");
    }
    Records r;
    std::memset(&r, kUntouched, sizeof r);
    if (row.method == "PUT") std::memset(&r, 0, sizeof r);
    testing::internal::CaptureStdout();
    const int rc = row.call(net_, r);
    fflush(stdout);
    const std::string logged = testing::internal::GetCapturedStdout();
    const Seen seen = last();
    EXPECT_EQ(seen.method, row.method);
    EXPECT_EQ(seen.path, row.path);
    if (fail) {
      EXPECT_EQ(rc, 11201);
      if (row.method == "GET") {
        EXPECT_TRUE(untouched(&r, sizeof r)) << "a refused read wrote a field";
      }
      return;
    }
    EXPECT_EQ(rc, row.rc);
    if (!row.line.empty()) {
      EXPECT_NE(logged.find(row.line), std::string::npos) << logged;
    }
    switch (row.form) {
      case 'F':
        EXPECT_NE(seen.body.find('\n'), std::string::npos) << seen.body;
        EXPECT_EQ(compact(seen.body), row.body);
        break;
      case 'C': EXPECT_EQ(seen.body, row.body); break;
      case 'N': EXPECT_EQ(seen.body, ""); break;
      default: break;
    }
    if (row.check) row.check(r, seen.body);
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CNetworkZEZE net_;
};

constexpr const char *kCapPath = "/ZEZE/V1.0/Network/Capabilities";
constexpr const char *kCardsPath = "/ZEZE/V1.0/Network/Interfaces";
constexpr const char *kPortsPath = "/ZEZE/V1.0/Network/Ports";
constexpr const char *kDNSPath = "/ZEZE/V1.0/Network/DNS";
constexpr const char *kBandPath = "/ZEZE/V1.0/Network/BandWidth";
constexpr const char *kSnifferPath = "/ZEZE/V1.0/Network/WiFiSniffer";
constexpr const char *kLinkPath = "/ZEZE/V1.0/NetWork/WiFi/LinkStatus";

std::string snifferResults(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) {
    s += std::string(i ? "," : "") + R"({"MAC":"m)" + std::to_string(i) + R"(","MaxSig":)" +
         std::to_string(i) + R"(,"MaxSigTime":"t"})";
  }
  return s + "]";
}

std::string cardJson(int id, const std::string &extra = "") {
  return R"({"ID":)" + std::to_string(id) + R"(,"Name":"eth)" + std::to_string(id) + "\"" + extra +
         "}";
}

std::string cards(int n, const std::string &extra = "") {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + cardJson(i + 1, extra);
  return s + "]";
}

const std::string kLong300(300, 'n');

// Every field of one interface, both ways.
const std::string kFullCard =
    R"({"ID":4294967295,"Name":")" + kLong300 +
    R"(","WorkMode":3,"IsInnerNIC":1,"InnerNICIPAddress":"10.0.0.2","InnerNICNetmask":"255.0.0.0",)"
    R"("InnerNICName":"inner0","MTU":9000,"MAC":"02:00:00:00:00:01","NegotiationMode":5,)"
    R"("IPv4":{"IPGetType":2,"AddressNum":1,"PPPoE":{"LoginName":"dsl-user","PIN":"ppp-Secret9"},)"
    R"("AddressList":[{"Address":"192.0.2.7","Gateway":"192.0.2.1","Netmask":"255.255.255.0"}]},)"
    R"("IPv6":{"IPGetType":1,"AddressNum":2,"AddressList":[null,{"Address":"2001:db8::7",)"
    R"("Gateway":"2001:db8::1","PrefixLenth":64}]}})";

std::vector<Row> rows() {
  using R = Records;
  using N = CNetworkZEZE;
  return {
      {"capability",
       R"({"WorkModeNum":10,"WorkModeList":[1,2,3,4,5,6,7,8,9,10],"NICNum":3,)"
       R"("PortWorkModeNum":2,"PortWorkModeList":[7]})",
       [](N &n, R &r) { return n.getDevNICCap(&r.cap); }, 0, "GET", kCapPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.cap.udwWorkModeNum, 10u);
         for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(r.cap.audwWorkModeList[i], i + 1);
         EXPECT_EQ(r.cap.udwNICNum, 3u);
         EXPECT_EQ(r.cap.udwPortWorkModeNum, 2u);
         EXPECT_EQ(r.cap.audwPortWorkModeList[0], 7u);
         EXPECT_TRUE(UNTOUCHED(r.cap.audwPortWorkModeList[1]));  // beyond the list
         EXPECT_TRUE(UNTOUCHED(r.cap.szReserved));
       }},
      {"capability, nothing", "{}", [](N &n, R &r) { return n.getDevNICCap(&r.cap); }, 0, "GET",
       kCapPath, 'N', "", [](R &r, const std::string &) { EXPECT_TRUE(UNTOUCHED(r.cap)); }},
      {"all fields of an interface",
       R"({"Num":1,"DefaultRouteNIC":1,"WorkMode":2,"NetworkInterfaceList":[)" + kFullCard + "]}",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 0, "GET", kCardsPath, 'N', "",
       [](R &r, const std::string &) {
         const auto &c = r.cards.astCards[0];
         EXPECT_EQ(r.cards.udwNum, 1u);
         EXPECT_EQ(r.cards.udwDefaultRouteNIC, 1u);
         EXPECT_EQ(r.cards.udwWorkMode, 2u);
         EXPECT_EQ(c.udwID, 4294967295u);
         EXPECT_EQ(std::string(c.szName), kLong300.substr(0, 255));
         EXPECT_EQ(c.udwWorkMode, 3u);
         EXPECT_EQ(c.bIsInnerNIC, 1);
         EXPECT_STREQ(c.szInnerNICIPAddress, "10.0.0.2");
         EXPECT_STREQ(c.szInnerNICNetmask, "255.0.0.0");
         EXPECT_STREQ(c.szInnerNICName, "inner0");
         EXPECT_EQ(c.udwMTU, 9000u);
         EXPECT_STREQ(c.szMAC, "02:00:00:00:00:01");
         EXPECT_EQ(c.udwNegotiationMode, 5u);
         EXPECT_EQ(c.udwIPv4GetType, 2u);
         EXPECT_STREQ(c.szPPPoELoginName, "dsl-user");
         EXPECT_STREQ(c.szPPPoEPIN, "ppp-Secret9");
         EXPECT_EQ(c.udwIPv4AddressNum, 1u);
         EXPECT_STREQ(c.astIPv4Addresses[0].szAddress, "192.0.2.7");
         EXPECT_STREQ(c.astIPv4Addresses[0].szGateway, "192.0.2.1");
         EXPECT_STREQ(c.astIPv4Addresses[0].szNetmask, "255.255.255.0");
         EXPECT_TRUE(UNTOUCHED(c.astIPv4Addresses[1]));
         EXPECT_EQ(c.udwIPv6GetType, 1u);
         EXPECT_EQ(c.udwIPv6AddressNum, 2u);
         EXPECT_TRUE(UNTOUCHED(c.astIPv6Addresses[0]));  // a missing item is skipped
         EXPECT_STREQ(c.astIPv6Addresses[1].szAddress, "2001:db8::7");
         EXPECT_STREQ(c.astIPv6Addresses[1].szGateway, "2001:db8::1");
         EXPECT_EQ(c.astIPv6Addresses[1].udwPrefixLength, 64u);
         EXPECT_TRUE(UNTOUCHED(c.szReserved));
         EXPECT_TRUE(UNTOUCHED(r.cards.astCards[1]));
       }},
      {"ten interfaces fill eight", R"({"Num":10,"NetworkInterfaceList":)" + cards(10) + "}",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 0, "GET", kCardsPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.cards.udwNum, 10u);
         EXPECT_EQ(r.cards.astCards[7].udwID, 8u);
         EXPECT_STREQ(r.cards.astCards[7].szName, "eth8");
         EXPECT_TRUE(UNTOUCHED(r.cards.astCards[7].udwIPv4GetType));  // no "IPv4": fine
       }},
      {"no interface list", R"({"Num":1})",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 204, "GET", kCardsPath, 'N', "",
       [](R &r, const std::string &) { EXPECT_EQ(r.cards.udwNum, 1u); },
       "Parse pJsNetworkcardsinfo fail,pJsNetWorkcardList is NULL"},
      {"a missing interface", R"({"Num":2,"NetworkInterfaceList":[{"ID":1},null]})",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 204, "GET", kCardsPath, 'N', "",
       [](R &r, const std::string &) { EXPECT_EQ(r.cards.astCards[0].udwID, 1u); },
       "Parse getDeviceNetWorkCardsInfo fail"},
      {"IPv4 without its addresses",
       R"({"Num":2,"NetworkInterfaceList":)" + cards(2, R"(,"IPv4":{"IPGetType":1})") + "}",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 204, "GET", kCardsPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.cards.astCards[0].udwIPv4GetType, 1u);
         EXPECT_TRUE(UNTOUCHED(r.cards.astCards[1]));
       },
       "Parse pJsIPV4AddressInfoList fail"},
      {"IPv4 with a missing address",
       R"({"NetworkInterfaceList":)" + cards(1, R"(,"IPv4":{"AddressList":[1]})") + "}",
       [](N &n, R &r) { return n.getNetworkCardInfo(&r.cards); }, 204, "GET", kCardsPath, 'N', "",
       nullptr, "Parse pJsIPV4AddressInfoList fail"},
      {"write interfaces", "",
       [](N &n, R &r) {
         r.cards.udwNum = 1;
         r.cards.udwDefaultRouteNIC = 1;
         r.cards.udwWorkMode = 2;
         auto &c = r.cards.astCards[0];
         c.udwID = 3;
         put(c.szName, "eth3");
         c.udwWorkMode = 4;
         c.bIsInnerNIC = 1;
         put(c.szInnerNICIPAddress, "10.0.0.2");
         put(c.szInnerNICNetmask, "255.0.0.0");
         put(c.szInnerNICName, "in");
         c.udwMTU = 1500;
         put(c.szMAC, "02:00:00:00:00:03");
         c.udwNegotiationMode = 4294967295u;
         c.udwIPv4GetType = 2;
         put(c.szPPPoELoginName, "dsl");
         put(c.szPPPoEPIN, "pw");
         c.udwIPv4AddressNum = 1;
         put(c.astIPv4Addresses[0].szAddress, "192.0.2.3");
         put(c.astIPv4Addresses[0].szGateway, "192.0.2.1");
         put(c.astIPv4Addresses[0].szNetmask, "255.255.255.0");
         c.udwIPv6GetType = 1;
         c.udwIPv6AddressNum = 1;
         c.astIPv6Addresses[0].udwPrefixLength = 64;
         put(c.astIPv6Addresses[0].szAddress, "2001:db8::3");
         put(c.astIPv6Addresses[0].szGateway, "2001:db8::1");
         return n.setNetworkCardInfo(&r.cards);
       },
       0, "PUT", kCardsPath, 'F',
       R"({"Num":1,"DefaultRouteNIC":1,"WorkMode":2,"NetworkInterfaceList":[{"ID":3,"Name":"eth3",)"
       R"("WorkMode":4,"IsInnerNIC":true,"InnerNICIPAddress":"10.0.0.2","InnerNICNetmask":"255.0.0.0",)"
       R"("InnerNICName":"in","MTU":1500,"MAC":"02:00:00:00:00:03","NegotiationMode":4294967295,)"
       R"("IPv4":{"IPGetType":2,"AddressNum":1,"PPPoE":{"LoginName":"dsl","PIN":"pw"},)"
       R"("AddressList":[{"Address":"192.0.2.3","Gateway":"192.0.2.1","Netmask":"255.255.255.0"}]},)"
       R"("IPv6":{"IPGetType":1,"AddressNum":1,"AddressList":[{"Address":"2001:db8::3",)"
       R"("Gateway":"2001:db8::1","PrefixLenth":64}]}}]})"},
      {"counts above the arrays send the arrays", "",
       [](N &n, R &r) {
         r.cards.udwNum = 9;
         for (auto &c : r.cards.astCards) {
           c.udwIPv4AddressNum = 12;
           c.udwIPv6AddressNum = 4000000000u;
         }
         return n.setNetworkCardInfo(&r.cards);
       },
       0, "PUT", kCardsPath, '*', "",
       [](R &, const std::string &body) {
         cJSON *doc = cJSON_Parse(body.c_str());
         ASSERT_NE(doc, nullptr);
         EXPECT_EQ(cJSON_GetObjectItem(doc, "Num")->valuedouble, 9);
         const cJSON *list = cJSON_GetObjectItem(doc, "NetworkInterfaceList");
         ASSERT_EQ(cJSON_GetArraySize(list), 8);
         const cJSON *c = cJSON_GetArrayItem(list, 7);
         const cJSON *v4 = cJSON_GetObjectItem(c, "IPv4");
         EXPECT_EQ(cJSON_GetObjectItem(v4, "AddressNum")->valuedouble, 12);
         EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(v4, "AddressList")), 8);
         const cJSON *v6 = cJSON_GetObjectItem(c, "IPv6");
         EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(v6, "AddressList")), 8);
         EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItem(c, "IsInnerNIC")));
         cJSON_Delete(doc);
       }},
      {"ports", R"({"HTTPPort":"8080","HTTPSPort":4294967297,"RTSPPort":554})",
       [](N &n, R &r) { return n.getDevPort(&r.ports); }, 0, "GET", kPortsPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.ports.udwHTTPPort, 8080u);
         EXPECT_EQ(r.ports.udwHTTPSPort, 1u);  // the low 32 bits
         EXPECT_EQ(r.ports.udwRTSPPort, 554u);
         EXPECT_TRUE(UNTOUCHED(r.ports.szReserved));
       }},
      {"write ports", "",
       [](N &n, R &r) {
         r.ports = {8080, 4294967295u, 554, {}};
         return n.setDevPort(&r.ports);
       },
       0, "PUT", kPortsPath, 'F', R"({"HTTPPort":8080,"HTTPSPort":4294967295,"RTSPPort":554})"},
      {"telnet on", "", [](N &n, R &) { return n.enableTelnet(true); }, 0, "PUT",
       "/ZEZE/V1.0/Network/Telnet", 'C', R"({"Enabled":1})"},
      {"telnet off", "", [](N &n, R &) { return n.enableTelnet(false); }, 0, "PUT",
       "/ZEZE/V1.0/Network/Telnet", 'C', R"({"Enabled":0})"},
      {"DNS",
       R"({"Num":5,"DNSList":[{"AddressType":1,"IPAddress":"192.0.2.53","IPv6Address":")" +
           std::string(70, '6') + R"("},{"AddressType":2,"IPAddress":"x"},{"AddressType":9}]})",
       [](N &n, R &r) { return n.getDeviceDNSInfo(&r.dns); }, 0, "GET", kDNSPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.dns.udwNum, 5u);
         EXPECT_EQ(r.dns.astServers[0].udwAddressType, 1u);
         EXPECT_STREQ(r.dns.astServers[0].szIPAddress, "192.0.2.53");
         EXPECT_EQ(std::string(r.dns.astServers[0].szIPv6Address), std::string(63, '6'));
         EXPECT_EQ(r.dns.astServers[1].udwAddressType, 2u);
         EXPECT_TRUE(UNTOUCHED(r.dns.astServers[1].szIPv6Address));
         EXPECT_TRUE(UNTOUCHED(r.dns.szReserved));
       }},
      {"no DNS list", R"({"Num":1})", [](N &n, R &r) { return n.getDeviceDNSInfo(&r.dns); }, 204,
       "GET", kDNSPath, 'N', "", nullptr, "Parse pJsDNSList fail,DNSList is NULL"},
      {"a missing DNS server", R"({"Num":2,"DNSList":[{"AddressType":1},"x"]})",
       [](N &n, R &r) { return n.getDeviceDNSInfo(&r.dns); }, 204, "GET", kDNSPath, 'N', "",
       [](R &r, const std::string &) { EXPECT_EQ(r.dns.astServers[0].udwAddressType, 1u); },
       "Parse pJsDNSList fail"},
      {"write DNS, count above the array", "",
       [](N &n, R &r) {
         r.dns.udwNum = 3;
         r.dns.astServers[0].udwAddressType = 0;
         put(r.dns.astServers[0].szIPAddress, "192.0.2.53");
         r.dns.astServers[1].udwAddressType = 1;
         put(r.dns.astServers[1].szIPv6Address, "2001:db8::53");
         return n.setDeviceDNSInfo(&r.dns);
       },
       0, "PUT", kDNSPath, 'F',
       R"({"Num":3,"DNSList":[{"AddressType":0,"IPAddress":"192.0.2.53","IPv6Address":""},)"
       R"({"AddressType":1,"IPAddress":"","IPv6Address":"2001:db8::53"}]})"},
      {"bandwidth", "", [](N &n, R &r) { return n.getNetWorkBandWidth(&r.bw); }, 0, "GET",
       kBandPath, 'N', "",
       [](R &r, const std::string &) {
         const uint32_t want[] = {90, 10, 30, 50, 120, 20, 40, 60};
         const uint32_t got[] = {r.bw.udwTotalInput,   r.bw.udwLiveInput,   r.bw.udwReplayInput,
                                 r.bw.udwFreeInput,    r.bw.udwTotalOutput, r.bw.udwLiveOutput,
                                 r.bw.udwReplayOutput, r.bw.udwFreeOutput};
         for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << i;
         EXPECT_EQ(r.bw.dwCurrentStreamNum, 3);
         EXPECT_EQ(r.bw.dwTotalStreamNum, 64);
       }},
      {"bandwidth without stream counts",
       R"({"Live":{"Input":4294967295,"Output":1},"ReplayAndDownload":{"Input":2},"Free":{}})",
       [](N &n, R &r) { return n.getNetWorkBandWidth(&r.bw); }, 0, "GET", kBandPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.bw.udwLiveInput, 4294967295u);
         EXPECT_EQ(r.bw.udwTotalInput, r.bw.udwLiveInput + 2u + r.bw.udwFreeInput);  // wraps
         EXPECT_TRUE(UNTOUCHED(r.bw.udwFreeInput));
         EXPECT_TRUE(UNTOUCHED(r.bw.dwCurrentStreamNum));
         EXPECT_TRUE(UNTOUCHED(r.bw.dwTotalStreamNum));
       }},
      {"bandwidth without Free",
       R"({"Live":{"Input":10,"Output":20},"ReplayAndDownload":{"Input":30,"Output":40}})",
       [](N &n, R &r) { return n.getNetWorkBandWidth(&r.bw); }, 204, "GET", kBandPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.bw.udwLiveInput, 10u);
         EXPECT_EQ(r.bw.udwReplayOutput, 40u);
         EXPECT_TRUE(UNTOUCHED(r.bw.udwTotalInput));
         EXPECT_TRUE(UNTOUCHED(r.bw.udwTotalOutput));
       },
       "Free Data is NULL"},
      {"bandwidth without Live", "{}", [](N &n, R &r) { return n.getNetWorkBandWidth(&r.bw); }, 204,
       "GET", kBandPath, 'N', "", [](R &r, const std::string &) { EXPECT_TRUE(UNTOUCHED(r.bw)); },
       "Live Data is NULL"},
      {"bandwidth without replay", R"({"Live":{}})",
       [](N &n, R &r) { return n.getNetWorkBandWidth(&r.bw); }, 204, "GET", kBandPath, 'N', "",
       nullptr, "ReplayAndDownload Data is NULL"},
      {"sniffer", "", [](N &n, R &r) { return n.getWifiSnifferMacInfo(7, &r.sniffer); }, 0, "GET",
       kSnifferPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.sniffer.dwNums, 2);
         EXPECT_STREQ(r.sniffer.astMacs[0].szMAC, "02:11:22:33:44:55");
         EXPECT_EQ(r.sniffer.astMacs[0].wMaxSig, 70);
         EXPECT_STREQ(r.sniffer.astMacs[1].szMaxSigTime, "2026-01-02 03:04:09");
         EXPECT_TRUE(UNTOUCHED(r.sniffer.astMacs[2]));
       }},
      {"sniffer, 200 results", R"({"Nums":200,"SnifferResults":)" + snifferResults(200) + "}",
       [](N &n, R &r) { return n.getWifiSnifferMacInfo(0, &r.sniffer); }, 0, "GET", kSnifferPath,
       'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.sniffer.dwNums, 200);
         EXPECT_STREQ(r.sniffer.astMacs[127].szMAC, "m127");
         EXPECT_EQ(r.sniffer.astMacs[127].wMaxSig, 127);
       }},
      {"sniffer, a missing result", R"({"Nums":3,"SnifferResults":[{"MAC":"a"},null,{"MAC":"c"}]})",
       [](N &n, R &r) { return n.getWifiSnifferMacInfo(0, &r.sniffer); }, 0, "GET", kSnifferPath,
       'N', "",
       [](R &r, const std::string &) {
         EXPECT_STREQ(r.sniffer.astMacs[0].szMAC, "a");
         EXPECT_TRUE(UNTOUCHED(r.sniffer.astMacs[2]));  // the loop ended
       },
       "Get Wifi SnifferMacInfo. Enter count null"},
      {"sniffer without results", R"({"Nums":5})",
       [](N &n, R &r) { return n.getWifiSnifferMacInfo(0, &r.sniffer); }, -1, "GET", kSnifferPath,
       'N', "", [](R &r, const std::string &) { EXPECT_EQ(r.sniffer.dwNums, 5); },
       "MACs Info is NULL"},
      {"Wi-Fi link", "", [](N &n, R &r) { return n.getWiFiLinkStatus(&r.link); }, 0, "GET",
       kLinkPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.link.bConnected, 1);
         EXPECT_STREQ(r.link.szSSID, "sim-wlan");
         EXPECT_STREQ(r.link.szIPAddress, "192.0.2.80");
         EXPECT_STREQ(r.link.szNetmask, "255.255.255.0");
         EXPECT_STREQ(r.link.szGateway, "192.0.2.1");
         EXPECT_EQ(r.link.udwSignalPercent, 77u);
         EXPECT_EQ(r.link.szGateway[63], 0);  // zero-filled to the end
       }},
      {"Wi-Fi link, long and missing texts",
       R"({"Connected":0,"SSID":")" + std::string(70, 's') + R"(","Netmask":7,"Gateway":"g"})",
       [](N &n, R &r) { return n.getWiFiLinkStatus(&r.link); }, 0, "GET", kLinkPath, 'N', "",
       [](R &r, const std::string &) {
         EXPECT_EQ(r.link.bConnected, 0);
         EXPECT_EQ(std::string(r.link.szSSID), std::string(63, 's'));  // ends in NUL
         EXPECT_STREQ(r.link.szIPAddress, "");
         EXPECT_STREQ(r.link.szNetmask, "");  // not a string
         EXPECT_STREQ(r.link.szGateway, "g");
         for (const char *f :
              {r.link.szSSID, r.link.szIPAddress, r.link.szNetmask, r.link.szGateway})
           EXPECT_EQ(f[63], 0);
         EXPECT_TRUE(UNTOUCHED(r.link.udwSignalPercent));
       }},
      {"network diagnosis", "",
       [](N &n, R &r) {
         r.diag.udwSize = 1440;
         r.diag.udwNum = 3600;
         r.diag.udwDuration = 5;
         put(r.diag.szUrl, "https://test.example.net/a?b=1&c=\"d\"");
         return n.setNetworkDiagnosis(&r.diag);
       },
       0, "PUT", "/ZEZE/V1.0/System/NetworkTomography", 'C',
       R"({"Size":1440,"Num":3600,"Duration":5,"Url":"https://test.example.net/a?b=1&c=\"d\""})"},
      {"network diagnosis, a full URL field", "",
       [](N &n, R &r) {
         std::memset(r.diag.szUrl, 'u', sizeof r.diag.szUrl);  // no NUL at all
         return n.setNetworkDiagnosis(&r.diag);
       },
       0, "PUT", "/ZEZE/V1.0/System/NetworkTomography", 'C',
       R"({"Size":0,"Num":0,"Duration":0,"Url":")" + std::string(260, 'u') + R"("})"},
  };
}

TEST_F(NetworkIfZezeTest, EveryOperation) {
  for (const Row &row : rows()) runRow(row, false);
}

TEST_F(NetworkIfZezeTest, RefusedRequests) {
  for (const Row &row : rows()) {
    if (row.data.empty() || row.rc == 0) runRow(row, true);
  }
}

TEST_F(NetworkIfZezeTest, SimulatorKeepsWhatWasWritten) {
  tagstTALVEXDNSList dns{};
  dns.udwNum = 1;
  put(dns.astServers[0].szIPAddress, "198.51.100.53");
  ASSERT_EQ(net_.setDeviceDNSInfo(&dns), 0);
  tagstTALVEXDNSList back{};
  ASSERT_EQ(net_.getDeviceDNSInfo(&back), 0);
  EXPECT_EQ(back.udwNum, 1u);
  EXPECT_STREQ(back.astServers[0].szIPAddress, "198.51.100.53");
  auto list = std::make_unique<tagstTALVEXNetworkCardList>();
  ASSERT_EQ(net_.getNetworkCardInfo(list.get()), 0);
  EXPECT_EQ(list->udwNum, 2u);
  EXPECT_STREQ(list->astCards[1].astIPv6Addresses[0].szAddress, "2001:db8::c");
  EXPECT_EQ(list->astCards[1].astIPv6Addresses[0].udwPrefixLength, 64u);
}

// The PPPoE password goes to the device and comes back from it, but never
// into a log line, even with the bodies logged for a developer.
TEST_F(NetworkIfZezeTest, PPPoEPasswordNeverLogged) {
  const std::string pin = "pppoe-Secret-77";
  sim_.config(R"({"routes":{"GET /ZEZE/V1.0/Network/Interfaces":{"json":{"Response":{)"
              R"("StatusCode":0,"Data":{"Num":1,"NetworkInterfaceList":[{"ID":1,"IPv4":{"PPPoE":)"
              R"({"LoginName":"dsl","PIN":")" +
              pin + R"("}}}]}}}}}})");
  setZezeBodyLogging(true);
  auto list = std::make_unique<tagstTALVEXNetworkCardList>();
  testing::internal::CaptureStdout();
  const int getRc = net_.getNetworkCardInfo(list.get());
  list->udwNum = 1;
  const int setRc = net_.setNetworkCardInfo(list.get());
  fflush(stdout);
  const std::string logged = testing::internal::GetCapturedStdout();
  setZezeBodyLogging(false);
  EXPECT_EQ(getRc, 204);  // the interface has no IPv4 addresses
  EXPECT_EQ(setRc, 0);
  EXPECT_STREQ(list->astCards[0].szPPPoEPIN, pin.c_str());
  EXPECT_NE(logged.find("response"), std::string::npos) << logged;  // bodies were logged
  EXPECT_EQ(logged.find(pin), std::string::npos) << logged;
  EXPECT_NE(sim_.requestsTo("/ZEZE/V1.0/Network/Interfaces").back().find(pin), std::string::npos);
}

}  // namespace
}  // namespace ns_RirIRE
