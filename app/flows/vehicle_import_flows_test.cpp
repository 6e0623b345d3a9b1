// A plate imported into a recorder's vehicle library as its owner does it,
// against the simulated recorder (tools/zeze_sim.py) that recognises
// vehicles: the device's action sheet's 车牌导入 lists its libraries, a
// library's form takes the plate, 确定 sends it and the success page says so;
// what the recorder received is read in its request log.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace vehicle_import_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// The plates the recorder was sent for library 1, decoded, in order.
std::vector<std::string> platesSent(ns_RirIRE::zeze_test::SimDevice &sim) {
  const std::string path = "/ZEZE/V1.0/VehicleLibraries/1/Vehicle";
  std::vector<std::string> out;
  for (const auto &a : sim.answeredUnder(path)) {
    if (a.path != path) continue;
    const nlohmann::json body = nlohmann::json::parse(a.body, nullptr, false);
    if (!body.is_object() || !body.contains("VehicleInfoList")) continue;
    for (const nlohmann::json &v : body["VehicleInfoList"]) {
      const std::string plate = v.value("/PlateAttr/Plate"_json_pointer, std::string());
      out.push_back(
          QByteArray::fromPercentEncoding(QByteArray::fromStdString(plate)).toStdString());
    }
  }
  return out;
}

TEST(VehicleImportFlow, APlateTypedIntoALibrarysFormReachesTheRecorder) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  // A recorder that recognises vehicles: its sheet has the plate row.
  sim.config(R"({"family_state":{"system":{"channels":1,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}},
    "routes":{"GET /ZEZE/V1.0/System/IntegrationInfo":{"json":{"Response":{"ResponseCode":0,
      "StatusCode":0,"StatusString":"OK","Data":{"SupportVehicleRecognition":1,
      "SDKInfoList":[{"Type":"SDK3","Version":"2.0.0"}]}}}}}})");
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port), "--user", "admin"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  FlowApp app("a plate imported into a vehicle library", options);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();

  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "车牌导入")) << app.screenText();
  EXPECT_FALSE(app.shows("人脸导入")) << app.screenText();
  app.shot("the device's actions");

  // The recorder's one library, then its form: 确定 waits for a plate.
  ASSERT_TRUE(app.click("车牌导入")) << app.screenText();
  ASSERT_TRUE(app.waitFor("Staff cars", 15)) << app.screenText();
  app.shot("the vehicle libraries");
  ASSERT_TRUE(app.click("Staff cars")) << app.screenText();
  ASSERT_TRUE(app.waitFor("车牌号", 10)) << app.screenText();
  EXPECT_FALSE(app.click("确定")) << "确定 acts with no plate";
  ASSERT_TRUE(app.fill("车牌号", "京A12345")) << app.screenText();
  app.shot("the plate typed");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitFor("导入成功", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("继续添加")) << app.screenText();
  app.shot("imported");
  EXPECT_EQ(platesSent(sim), std::vector<std::string>({"京A12345"}));
}

}  // namespace vehicle_import_flow
