// A plate imported into a recorder's vehicle library as its owner does it,
// against the simulated recorder (tools/zeze_sim.py) that recognises
// vehicles: the device's action sheet's 车牌导入 lists its libraries, a
// library's form takes the plate, 确定 sends it and the success page says so;
// and a face picture into a face library of a recorder that recognises
// faces: 人脸导入's library, its form's photo from the camera screen's album
// (a desktop without a camera is told so), cut to the face, a name, 确定.
// What the recorder received is read in its request log.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QListWidget>
#include <QRect>
#include <QString>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <filesystem>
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

// The simulated recorder, started, that recognises `what` ("Vehicle",
// "Face"): its device's sheet has that library's row.
void recognising(ns_RirIRE::zeze_test::SimDevice &sim, const std::string &what) {
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":1,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}},
    "routes":{"GET /ZEZE/V1.0/System/IntegrationInfo":{"json":{"Response":{"ResponseCode":0,
      "StatusCode":0,"StatusString":"OK","Data":{"Support)" +
             what + R"(Recognition":1,
      "SDKInfoList":[{"Type":"SDK3","Version":"2.0.0"}]}}}}}})");
}

// The program started on that recorder as scripts/run.sh starts it.
FlowOptions onTheRecorder(const ns_RirIRE::zeze_test::SimDevice &sim) {
  FlowOptions options;
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port), "--user", "admin"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  return options;
}

TEST(VehicleImportFlow, APlateTypedIntoALibrarysFormReachesTheRecorder) {
  ns_RirIRE::zeze_test::SimDevice sim;
  // A recorder that recognises vehicles: its sheet has the plate row.
  recognising(sim, "Vehicle");
  if (HasFatalFailure()) return;
  FlowApp app("a plate imported into a vehicle library", onTheRecorder(sim));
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

TEST(VehicleImportFlow, AFacePictureFromTheAlbumImportedIntoAFaceLibrary) {
  ns_RirIRE::zeze_test::SimDevice sim;
  recognising(sim, "Face");
  if (HasFatalFailure()) return;
  FlowOptions options = onTheRecorder(sim);
  FlowApp app("a face picture imported into a face library", options);
  // The drawn face, in the program's album.
  const std::filesystem::path album = app.home() / "Documents" / "Album";
  std::filesystem::create_directories(album);
  ASSERT_EQ(std::system(("/usr/bin/python3 " TALVEX_SOURCE_DIR "/tools/face_fixtures.py '" +
                         (album / "face.jpg").string() + "' > /dev/null")
                            .c_str()),
            0);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "设备管理", "共1台，在线1台"));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "人脸导入")) << app.screenText();
  app.shot("the device's actions");
  ASSERT_TRUE(app.click("人脸导入")) << app.screenText();
  ASSERT_TRUE(app.waitFor("Staff", 15)) << app.screenText();
  app.shot("the face libraries");
  ASSERT_TRUE(app.click("Staff")) << app.screenText();
  ASSERT_TRUE(app.waitFor("点击添加人脸照片", 10)) << app.screenText();
  app.shot("the member's form");
  // The photo's place opens the camera, whose album button the picture.
  ASSERT_TRUE(app.clickIcon("QPushButton", "cameraButton")) << app.screenText();
  // A desktop without a camera asks for none: the question says so and
  // goes with 确定.
  ASSERT_TRUE(app.waitFor("请将人脸放入摄像机拍摄区域内", 10)) << app.screenText();
  if (app.waitFor("相机访问授权", 5)) {
    app.shot("the camera asked for");
    ASSERT_TRUE(app.click("确定")) << app.screenText();
    ASSERT_TRUE(app.waitGone("相机访问授权", 5)) << app.screenText();
  }
  ASSERT_TRUE(app.clickIcon("QPushButton", "photoButton")) << app.screenText();
  QListWidget *grid = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (auto *g : app.window()->findChildren<QListWidget *>())
          if (g->isVisible() && g->count() == 1) grid = g;
        return grid != nullptr;
      },
      10))
      << app.screenText();
  app.pump(0.5);
  app.shot("the album");
  const QRect item = grid->visualItemRect(grid->item(0));
  app.clickAt(grid->viewport()->mapTo(app.window(), item.center()));
  // The picture cut to the face's square, then the form again.
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "sureButton"); }, 10))
      << app.screenText();
  app.pump(0.5);
  app.shot("the picture to cut");
  ASSERT_TRUE(app.clickIcon("QPushButton", "sureButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("姓名", 10)) << app.screenText();
  ASSERT_TRUE(app.fill("姓名", "Li Lei")) << app.screenText();
  app.shot("the member's form filled");
  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitFor("导入成功", 20)) << app.screenText();
  EXPECT_TRUE(app.shows("继续添加")) << app.screenText();
  app.shot("imported");
  // The recorder's library got the person: the name and the cut picture.
  std::vector<std::string> names;
  size_t pictureBytes = 0;
  const std::string people = "/ZEZE/V1.0/PeopleLibraries/1/People";
  for (const auto &a : sim.answeredUnder(people)) {
    const nlohmann::json body = nlohmann::json::parse(a.body, nullptr, false);
    if (a.method != "POST" || a.path != people || !body.is_object() ||
        !body.contains("PersonInfoList"))
      continue;
    for (const nlohmann::json &m : body["PersonInfoList"]) {
      names.push_back(QByteArray::fromPercentEncoding(
                          QByteArray::fromStdString(m.value("PersonName", std::string())))
                          .toStdString());
      pictureBytes = m.value("/ImageList/0/Data"_json_pointer, std::string()).size();
    }
  }
  EXPECT_EQ(names, std::vector<std::string>({"Li Lei"}));
  EXPECT_GT(pictureBytes, 1000u) << "no picture sent with the person";
  // 完成 goes back to the device list.
  ASSERT_TRUE(app.click("完成")) << app.screenText();
  EXPECT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  app.shot("back at the devices");
}

}  // namespace vehicle_import_flow
