// The login end to end on both simulators: the account service
// (tools/cloud_sim_account.py) answers the login and the device manager's
// list requests, the device service (tools/cloud_sim.py --services-only)
// receives the phone's registration and then its push switches.
#include <gtest/gtest.h>

#include <sstream>

#include "app/cloud/zq_account_adapters.h"
#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_login_test_support.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_login_model.h"

using namespace account_test;
using namespace cloud_login_test;

TEST(LoginFlow, DevicesFromTheAccountServiceThenMobileInfoThenSwitches) {
  AccountWorld world;
  ASSERT_TRUE(world.start()) << "account simulator or certificates missing";
  const nlohmann::json user = AccountWorld::user();
  world.command("user " + user.dump(), "USER ");
  world.command("devices 2", "DEVICES");

  testsupport::PeerProcess services;
  const std::string digest = user["Password"];
  ASSERT_TRUE(
      services.start({"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", world.certs.path("srv.pem"),
                      world.certs.path("srv.key"), "--services-ports", "1", "--services-user",
                      "ann lee:" + digest}));
  auto ports = services.waitLine("SERVICES ");
  ASSERT_TRUE(ports);
  const std::string deviceHost = "127.0.0.1:" + *ports;

  ZQAppStorage &storage = *world.storage;
  storage.defaults().set("ZQ_DEFAULT_HOST_FOREIGN", platform::Value(deviceHost));
  storage.writePushToken(std::string("PT"));
  zqcloud::ZQHttpApi::useStorage(&storage);
  zqAccountUseStorage(&storage);
  ZQDeviceInfoBean::Environment env;
  env.storage = &storage;
  ZQDeviceInfoBean::setEnvironment(env);
  {
    CloudFakes fakes(world.scratch->folder.path(), [](ZQDeviceManagerServices &s) {
      s.httpsApi = std::make_shared<zqaccount::ZQAccountDeviceQueries>();
    });
    zqCloudAccountServices().deviceService = nullptr;  // the real client
    fakes.alarms->pushList = {cloudDeviceWithSerial(std::string(30, 'S'))};

    bool done = false, ok = false;
    ZQLoginModel model;
    model.loginWithAccount(
        "ann lee", digest, [&](const QMTKHttpResponse &) { done = true; },
        [&](const QMTKHttpResponse *r) { done = true, ok = r != nullptr; });
    auto sawSwitches = [&] { return services.output().find("BatchAlarmSet") != std::string::npos; };
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return done && sawSwitches(); }, 30));
    EXPECT_TRUE(ok);
    ZQDeviceInfoManager &devices = *fakes.world->mgr;
    EXPECT_TRUE(platform::mainQueue()->runUntil(
        [&] { return devices.getAllCloudDeviceInfo().size() == 2; }, 30));

    // The account service: the login, then the signed count and page.
    struct Want {
      const char *path, *query, *token;
    };
    const Want wants[] = {{"/API/v1/Login", "", "none"},
                          {"/API/v1/0/DevicesCount", "", "ok"},
                          {"/API/v1/0/Devices", "PageSize=50&CurrentPage=1", "ok"}};
    for (const Want &w : wants) {
      nlohmann::json req = world.nextRequest();
      EXPECT_EQ(req["path"], w.path);
      EXPECT_EQ(req["query"], w.query);
      EXPECT_EQ(req["token"], w.token);
    }
    // The device service: the registration, then the switches, both under
    // the account's pair.
    std::vector<std::string> seen;
    std::istringstream lines(services.output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      nlohmann::json req = nlohmann::json::parse(line.substr(4), nullptr, false);
      const std::string path = req.value("path", "");
      if (path.find("notice") != std::string::npos) continue;
      const nlohmann::json body = req.value("body", nlohmann::json());
      seen.push_back(req.value("method", "") + " " + path + " " +
                     (body.is_object() ? body.value("t", "") + " " + body.value("u", "") : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"POST v2/s MobileInfo ann lee",
                                              "PUT ZEZE/V1.0/MobilePhone/BatchAlarmSet  ann lee"}));
  }
  ZQDeviceInfoBean::setEnvironment({});
  zqcloud::ZQHttpApi::useStorage(nullptr);
}
