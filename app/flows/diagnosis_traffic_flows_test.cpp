// The service pages as a person on a computer uses them: the scanner asked
// for on a computer without a camera opens on its picture choice and says
// why, and its back button returns to the add page; the simulated ZEZE recorder on 127.0.0.1 added
// by address, its diagnosis pack exported from its row in the device
// management, the pack handed to the desktop's share sheet and kept as a
// gzip'd tar in the app's documents folder until the page is left, exported
// again and saved into a folder through the sheet's folder dialog, titled
// with the app's name; and the
// settings' traffic page shows its six figures as sizes with their units
// (nothing played here, so none counted yet) and its real explanation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/application.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace diagnosis_traffic_flow {

using appflow::FlowApp;
using appflow::Seen;
namespace fs = std::filesystem;

// The names `tar tzf` lists in the archive, one a line; "" when it cannot
// be read as one.
std::string tarListing(const fs::path &archive) {
  std::string out;
  const std::string command = "tar tzf '" + archive.string() + "' 2>/dev/null";
  FILE *p = popen(command.c_str(), "r");
  char line[256];
  while (p && fgets(line, sizeof line, p)) out += line;
  if (p && pclose(p) != 0) return "";
  return out;
}

// The packs in the app's documents folder.
std::vector<fs::path> packsIn(const fs::path &folder) {
  std::vector<fs::path> packs;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file()) packs.push_back(entry.path());
  return packs;
}

// The texts of the traffic page's six figures, by their object names.
QStringList trafficFigures(FlowApp &app) {
  QStringList figures;
  for (const char *section : {"Mobile", "Wifi"})
    for (const char *when : {"today", "month", "all"}) {
      const QString name = QString(when) + section + "TrafficLabel";
      for (QLabel *label : app.window()->findChildren<QLabel *>(name))
        if (label->isVisible()) figures << label->text();
    }
  return figures;
}

// The folder dialog the sheet's 存储到文件夹 opens runs its own loop: this
// answers it from inside, as the person at it does, once it is up: the
// folder's path typed into its name field and Enter. `answered` ends ""
// when the dialog took the folder and was titled with the app's name (the
// title told once the dialog is answered, so that it does not stay open).
void answerFolderDialog(FlowApp &app, const fs::path &folder, std::string *answered) {
  *answered = "the folder dialog never opened";
  QTimer::singleShot(0, [&app, folder, answered] {
    QFileDialog *dialog = app.waitForFileDialog();
    if (!dialog) return;
    app.shot("the folder dialog");
    const QString appName = QString::fromStdString(platform::Application::displayName());
    const std::string titleFault = dialog->windowTitle() == appName
                                       ? ""
                                       : "the dialog is titled \"" +
                                             dialog->windowTitle().toStdString() + "\", not " +
                                             appName.toStdString();
    const std::string typed = app.answerFileDialog(dialog, QString::fromStdString(folder.string()));
    *answered = typed.empty() ? titleFault : typed;
  });
}

}  // namespace diagnosis_traffic_flow

TEST(DiagnosisTrafficFlow,
     TheScannerWithoutACameraSaysSoThePackIsExportedAndTheTrafficPageShowsFigures) {
  using namespace diagnosis_traffic_flow;
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  // A recorder whose pack is made at once.
  sim.config(R"({"family_state": {"system": {"channels": 1,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]},
      "diagnosis": {"script": {"pack_status": [2]}}}})");
  appflow::FlowOptions options;
  options.consented = true;
  FlowApp app("the diagnosis pack exported and the traffic counted", options);

  // The scanner on a computer without a camera opens on its picture choice
  // and says why; its back button returns to the add page.
  ASSERT_TRUE(app.waitFor("去添加")) << app.screenText();
  ASSERT_TRUE(app.click("去添加"));
  ASSERT_TRUE(app.waitFor("免注册添加设备")) << app.screenText();
  ASSERT_TRUE(app.click("免注册添加设备"));
  ASSERT_TRUE(app.waitFor("这台电脑没有可用于扫码的摄像头，请选择二维码图片", 20))
      << app.screenText();
  EXPECT_FALSE(app.shows("相机访问授权")) << app.screenText();
  app.shot("the scanner without a camera");
  ASSERT_TRUE(app.click("我知道了")) << app.screenText();  // the scanner's guide
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QPushButton", "backButton"); }, 5))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("IP/域名添加", 10)) << app.screenText();

  // The camera added by address.
  ASSERT_TRUE(app.click("IP/域名添加"));
  ASSERT_TRUE(app.waitFor("请输入IP地址/域名")) << app.screenText();
  ASSERT_TRUE(app.fill("地址", "127.0.0.1"));
  ASSERT_TRUE(app.fill("端口", QString::number(sim.port)));
  ASSERT_TRUE(app.fill("用户名", "admin"));
  ASSERT_TRUE(app.fill("密码", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();

  // Its diagnosis pack, from its row's actions in the device management.
  ASSERT_TRUE(appflow::openSectionByKitMenuButton(app, "设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 15)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "dmMoreButton"); }, 10));
  ASSERT_TRUE(app.clickIcon("QPushButton", "dmMoreButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "导出诊断信息")) << app.screenText();
  app.shot("the device's actions");
  ASSERT_TRUE(app.click("导出诊断信息"));
  // A recorder: the device's own pack, or one of its channels'.
  ASSERT_TRUE(app.waitFor("Camera 001", 15)) << app.screenText();
  app.shot("the recorder and its channels");
  ASSERT_TRUE(app.click("我的设备"));
  ASSERT_TRUE(app.waitFor("未下载", 15)) << app.screenText();
  app.shot("the diagnosis page");
  ASSERT_TRUE(app.click("导出"));
  // Handed to the desktop's share sheet once it is down.
  ASSERT_TRUE(app.waitFor("存储到文件夹", 60)) << app.screenText();
  EXPECT_TRUE(app.shows("拷贝")) << app.screenText();
  app.shot("the pack in the share sheet");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("存储到文件夹", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("已下载", 10)) << app.screenText();
  app.shot("the pack downloaded");

  // The pack in the app's documents folder, a gzip'd tar that reads.
  const fs::path folder = app.home() / "Documents" / "DiagnosisFiles";
  const std::vector<fs::path> packs = packsIn(folder);
  ASSERT_EQ(packs.size(), 1u) << folder;
  EXPECT_NE(tarListing(packs.front()), "") << packs.front();

  // Exported again, the pack kept is handed to the sheet once more, and
  // saved into a folder of the person's choosing through its dialog.
  const fs::path chosen = app.home() / "Exported";
  fs::create_directories(chosen);
  ASSERT_TRUE(app.click("导出"));
  ASSERT_TRUE(appflow::settled(app, "存储到文件夹", 30)) << app.screenText();
  std::string answered;
  answerFolderDialog(app, chosen, &answered);
  ASSERT_TRUE(app.click("存储到文件夹"));
  EXPECT_EQ(answered, "");
  ASSERT_TRUE(app.waitGone("存储到文件夹", 10)) << app.screenText();
  const std::vector<fs::path> saved = packsIn(chosen);
  ASSERT_EQ(saved.size(), 1u) << chosen;
  EXPECT_EQ(saved.front().filename(), packs.front().filename());
  EXPECT_NE(tarListing(saved.front()), "") << saved.front();
  app.shot("the pack saved into a folder");

  // Leaving asks, and the packs go with a yes.
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("退出界面将清除已下载的诊断信息，确定退出？", 10)) << app.screenText();
  app.shot("leaving asks");
  ASSERT_TRUE(app.click("确定"));
  ASSERT_TRUE(app.waitGone("当日诊断信息", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("Camera 001", 10)) << app.screenText();
  EXPECT_TRUE(packsIn(folder).empty());
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();

  // The traffic page: the six figures as sizes with their units, and the
  // page's own explanation rather than its key.
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton")) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "选项")) << app.screenText();
  ASSERT_TRUE(app.click("选项"));
  ASSERT_TRUE(app.waitFor("流量统计", 10)) << app.screenText();
  ASSERT_TRUE(app.click("流量统计"));
  ASSERT_TRUE(app.waitFor("清空数据", 10)) << app.screenText();
  ASSERT_TRUE(app.waitFor("移动数据流量", 10)) << app.screenText();
  app.pump(0.5);
  app.shot("the traffic page");
  const QStringList figures = trafficFigures(app);
  ASSERT_EQ(figures.size(), 6) << figures.join(" | ").toStdString();
  const QRegularExpression size("^[0-9]+(\\.[0-9]+)? (B|KB|MB|GB|TB)$");
  for (const QString &figure : figures)
    EXPECT_TRUE(size.match(figure).hasMatch()) << figure.toStdString();
  EXPECT_TRUE(app.shows("流量统计只计算本应用")) << app.screenText();
  EXPECT_FALSE(app.shows("流量统计提示")) << app.screenText();
  for (const char *row : {"今日", "本月", "总计", "WiFi流量"})
    EXPECT_TRUE(app.shows(row)) << row << ": " << app.screenText();
}
