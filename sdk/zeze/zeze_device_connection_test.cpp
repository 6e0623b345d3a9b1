// The connection the SDK keeps to a device: kept while the device keeps it,
// but never left open to a device that serves one connection at a time or
// closes after each reply, so that other clients (a browser, a second
// application) are served between the SDK's requests.
#include <cJSON.h>
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/engine/zeze_base.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

struct DeviceKind {
  const char *name;
  const char *config;
  bool keepsConnections;
  // Two requests at once first: the second connection is what the device
  // turns away.
  bool overlapFirst;
};

void PrintTo(const DeviceKind &kind, std::ostream *os) { *os << kind.name; }

const char kHeld[] = "/ZEZE/V1.0/System/Held";

class ZezeDeviceConnection : public ::testing::TestWithParam<DeviceKind> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    sim_.config(GetParam().config);
    base_.setLoginInfo(sim_.loginInfo());
    base_.init(&cache_);
  }
  int get(const std::string &path) {
    CZezeReply reply;
    return base_.zezeGetByHeader(path, reply);
  }
  // Another client asks the device for its connection counts; -1 when the
  // device turned it away.
  int resetsSeenByAnotherClient() {
    std::string reply;
    if (httpGet(sim_.url("/__sim/conns"), reply) != kHttpOk) return -1;
    cJSON *doc = cJSON_Parse(reply.c_str());
    const cJSON *n = cJSON_GetObjectItem(doc, "reset");
    const int resets = cJSON_IsNumber(n) ? n->valueint : -1;
    cJSON_Delete(doc);
    return resets;
  }
  // Client ports of the logged requests to `path`, in order, and how many of
  // them asked the device to close the connection.
  std::vector<int> portsOf(const std::string &path, int *askedClose = nullptr) {
    std::vector<int> ports;
    if (askedClose) *askedClose = 0;
    cJSON *log = sim_.log();
    const cJSON *e = nullptr;
    cJSON_ArrayForEach(e, log) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      const cJSON *port = cJSON_GetObjectItem(e, "peer_port");
      if (!cJSON_IsString(p) || path != p->valuestring || !cJSON_IsNumber(port)) continue;
      ports.push_back(port->valueint);
      const cJSON *c = cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Connection");
      if (askedClose && cJSON_IsString(c) && std::string(c->valuestring) == "close") ++*askedClose;
    }
    cJSON_Delete(log);
    return ports;
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CZezeBase base_;
};

TEST_P(ZezeDeviceConnection, OtherClientsServedBetweenRequests) {
  const DeviceKind &kind = GetParam();
  // The challenge round leaves a nonce cached: one exchange per request.
  ASSERT_EQ(get("/ZEZE/V1.0/System/DeviceInfo"), 0);
  if (kind.overlapFirst) {
    int rc[2] = {-1, -1};
    std::thread other([&] { rc[1] = get(kHeld); });
    rc[0] = get(kHeld);
    other.join();
    EXPECT_EQ(rc[0], 0);
    EXPECT_EQ(rc[1], 0);
    EXPECT_GE(resetsSeenByAnotherClient(), 1);
  }
  const int kRequests = 3;
  for (int i = 0; i < kRequests; ++i) {
    EXPECT_EQ(get("/ZEZE/V1.0/System/Conn" + std::to_string(i)), 0) << i;
    EXPECT_GE(resetsSeenByAnotherClient(), 0) << "another client turned away after request " << i;
  }
  std::set<int> ports;
  for (int i = 0; i < kRequests; ++i) {
    int askedClose = 0;
    const std::vector<int> p = portsOf("/ZEZE/V1.0/System/Conn" + std::to_string(i), &askedClose);
    ASSERT_EQ(p.size(), 1u) << i;
    ports.insert(p[0]);
    // The device's way is remembered: the SDK no longer hopes to keep it.
    EXPECT_EQ(askedClose, kind.keepsConnections ? 0 : 1) << i;
  }
  if (kind.keepsConnections) {
    // One connection from the first request on.
    const std::vector<int> first = portsOf("/ZEZE/V1.0/System/DeviceInfo");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(ports, std::set<int>{first.back()});
  } else {
    EXPECT_EQ(ports.size(), static_cast<size_t>(kRequests));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ZezeDeviceConnection,
    ::testing::Values(DeviceKind{"keeps_connections", "{}", true, false},
                      DeviceKind{"closes_after_each_reply", R"({"close_each":true})", false, false},
                      DeviceKind{"one_connection_at_a_time",
                                 R"({"connections":"one","routes":{"GET /ZEZE/V1.0/System/Held":)"
                                 R"({"hold_for_reset":10}}})",
                                 false, true}),
    [](const ::testing::TestParamInfo<DeviceKind> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ns_RirIRE
