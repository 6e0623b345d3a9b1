// Adding a device by its HomeDNS name as a person does it in the program:
// the add form's HomeDNS tab, with the DDNS server the deployment names
// (tools/cloud_sim.py's cloud device service over HTTPS, checked against a
// CA made here) and a name it resolves to the simulated ZEZE recorder, both
// on 127.0.0.1; then the device in the device management's list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <string>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/shell/screens/zq_app_window.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/test_certificates.h"

namespace ddns_add_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

class DdnsAddFlow : public ::testing::Test {
 protected:
  // The lookup key the program holds until a deployment stores its own.
  static constexpr const char *kDdnsKey = "talvex-ddns-lookup";
  static constexpr const char *kName = "porch-cam";

  static QWidget *visibleNamed(FlowApp &app, const char *name) {
    for (QWidget *w : app.window()->findChildren<QWidget *>(name))
      if (w->isVisible() && !w->visibleRegion().isEmpty()) return w;
    return nullptr;
  }

  // Whether `text` has stopped moving with its left edge inside the window
  // (a screen sliding back after the side menu).
  static bool settledAtLeft(FlowApp &app, const QString &text) {
    QRect last;
    int still = 0;
    return app.waitUntil(
        [&] {
          QRect now;
          for (const appflow::Seen &v : app.seen())
            if (v.text == text) now = v.rect;
          if (now.isNull() || !app.window()->rect().contains(now)) return false;
          still = now == last ? still + 1 : 0;
          last = now;
          app.pump(0.05);
          return still >= 4;
        },
        10);
  }

  void SetUp() override {
    ASSERT_TRUE(certs_.ok()) << "openssl could not make the certificates";
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"family_state":{"system":{"channels":4,
        "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
    ASSERT_TRUE(
        cloud_.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/cloud_sim.py",
                      "--services-only", "--services-tls", certs_.path("local.pem"),
                      certs_.path("local.key"), "--services-ports", "1", "--ddns-key", kDdnsKey}));
    auto line = cloud_.waitLine("SERVICES ");
    ASSERT_TRUE(line);
    server_ = "127.0.0.1:" + line->substr(line->find(' ') + 1);
    // The name resolves to the recorder.
    ASSERT_TRUE(cloud_.writeInput(std::string("ddns ") + kName + " 127.0.0.1 " +
                                  std::to_string(sim_.port) + "\n"));
    ASSERT_TRUE(cloud_.waitLine("OK"));
  }

  FlowOptions options() const {
    FlowOptions o;
    o.consented = true;
    o.args = {"--cloud-ca", certs_.path("ca.pem")};
    o.jsonSettings = {{"ZQ_CLOUD_DDNS_SERVERS", "[\"" + server_ + "\"]"}};
    return o;
  }

  testsupport::TestCertificates certs_{"ddns_add_flow"};
  ns_RirIRE::zeze_test::SimDevice sim_;
  testsupport::PeerProcess cloud_;
  std::string server_;
};

}  // namespace ddns_add_flow

using namespace ddns_add_flow;

TEST_F(DdnsAddFlow, AddARecorderByItsHomeDnsName) {
  FlowApp app("add a recorder by its HomeDNS name", options());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(app.click("HomeDNS")) << app.screenText();
  ASSERT_TRUE(app.waitFor("请输入域名", 5)) << app.screenText();
  // The service and the deployment's DDNS server, chosen for the user.
  EXPECT_TRUE(app.shows("服务")) << app.screenText();
  EXPECT_TRUE(app.shows(QString::fromStdString(server_))) << app.screenText();
  app.shot("the HomeDNS form");

  // The server's choice lists the deployment's server; picking it keeps it.
  ASSERT_TRUE(visibleNamed(app, "jqDDNSServiceButton")) << app.screenText();
  app.clickAt(appflow::centreIn(visibleNamed(app, "jqDDNSServiceButton"), app.window()));
  QMenu *choice = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (choice = appflow::openPopupMenu()); }, 5))
      << app.screenText();
  // The menu's rows are actions, not widgets the flow reads: its title and
  // rows are checked on the menu, and the server picked with the keys.
  QStringList rows;
  for (QAction *a : choice->actions()) rows << a->text();
  EXPECT_EQ(rows, QStringList({"选择服务器地址", QString::fromStdString(server_), "取消"}));
  app.shot("the server's choice");
  ASSERT_TRUE(appflow::chooseMenuRowByKeys(app, 1));
  EXPECT_TRUE(app.shows(QString::fromStdString(server_))) << app.screenText();

  ASSERT_TRUE(app.fill("设备名称", "门口录像机")) << app.screenText();
  ASSERT_TRUE(app.fill("域名", kName)) << app.screenText();
  ASSERT_TRUE(app.fill("用户名", "admin")) << app.screenText();
  ASSERT_TRUE(app.fill("密码", "admin123")) << app.screenText();
  app.shot("the form filled in");
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 30)) << app.screenText();
  app.shot("added");
  // The program's own lookup (its account, beside the device SDK's at the
  // login) asked the chosen server for the name.
  bool programAsked = false;
  while (auto asked = cloud_.waitLine("REQ ", std::chrono::seconds(2)))
    if (asked->find("GetDevInfo") != std::string::npos &&
        asked->find(std::string("\"n\": \"") + kName + "\"") != std::string::npos &&
        asked->find("\"talvex_ddns_lookup\"") != std::string::npos)
      programAsked = true;
  EXPECT_TRUE(programAsked);

  // The device in the device management's list, online.
  ASSERT_TRUE(app.waitFor("实况", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("ZQBaseNavigationMenuButton"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.clickIcon("ZQBaseNavigationMenuButton"));
  ASSERT_TRUE(app.waitFor("设备管理", 10)) << app.screenText();
  app.pump(0.5);  // the menu slides in
  ASSERT_TRUE(app.click("设备管理"));
  ASSERT_TRUE(app.waitFor("共1台，在线1台", 10)) << app.screenText();
  EXPECT_TRUE(app.shows("门口录像机")) << app.screenText();
  // The menu slides out of the way before the picture.
  ASSERT_TRUE(settledAtLeft(app, "共1台，在线1台")) << app.screenText();
  app.shot("the device list");
}
