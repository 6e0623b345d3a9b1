// A share code from one account to another, end to end on the cloud device
// service's share store (tools/cloud_sim.py over HTTPS): the owner creates
// the code with a share password, the detail screen draws its card, the
// card is saved as a PNG, the scanner's album path reads that file with
// zbar and opens the share password screen, and the second account, after
// one wrong password, takes the device with the right one.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/cloud/zq_cloud_service_test_support.h"
#include "app/devices/screens/zq_scan_qrcode_test_support.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_share_password_view_controller.h"
#include "app/share/zq_qr_code_list_state.h"
#include "app/share/zq_share_password_model.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/notification_center.h"
#include "testsupport/peer_process.h"

namespace {

const std::string kAccountDigest = ZQSharePasswordModel::digest("account-pw");

class ShareCodeScanSim : public scan_test::ScanScreensTest {
 protected:
  void SetUp() override {
    ScanScreensTest::SetUp();
    static const bool once = (registerShareScreens(), true);
    (void)once;
    store.isPushPsdGuide = true;
    ASSERT_TRUE(certs.ok());
    std::vector<std::string> args = {
        "/usr/bin/python3",      std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py",
        "--services-only",       "--services-tls",
        certs.path("local.pem"), certs.path("local.key")};
    for (const char *name : {"ann", "bob"}) {
      args.push_back("--services-user");
      args.push_back(std::string(name) + ":" + kAccountDigest);
    }
    ASSERT_TRUE(sim.start(args));
    std::istringstream ports(sim.waitLine("SERVICES ").value_or(""));
    int port = 0;
    ports >> port;
    ASSERT_GT(port, 0);
    zqcloud::ZQHttpApi::useStorage(&store);
    http = std::make_unique<ZQAfnetWorkManager>(
        ZQAfnetWorkManager::configuration(certs.path("ca.pem")));
    ZQAfnetWorkManager::useManager(http.get());
    store.writeAppModel(3);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    store.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    store.defaults().set(ZQPublicUtil::kChinaHostKey, host);
    for (const char *line : {"share-account ann eu", "share-account bob eu 13800000001",
                             "share-device jq-7 ann Porch viewer;admin SN-PORCH"})
      say(line);
    ZQQRDetailPlatform p;
    p.requestPhotoAccess = [](std::function<void(bool)> answer) { answer(true); };
    ZQQRDetailPlatform::install(p);
    // The real reader on the picked file.
    ZQScanQRCodeViewController::useAlbum([this](QWidget *) { return pickedPath; }, nullptr);
    token = platform::NotificationCenter::defaultCenter().addObserver(
        ZQSharePasswordModel::kAddShareDeviceEvent,
        [this](const platform::Notification &) { ++posted; });
  }
  void TearDown() override {
    platform::mainQueue()->drain();
    ZQQRDetailPlatform::install({});
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ScanScreensTest::TearDown();
  }
  void signIn(const std::string &name) {
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = name;
    user->password = kAccountDigest;
    store.writeUserInfo(user);
  }
  void say(const std::string &line) {
    ASSERT_TRUE(sim.writeInput(line + "\n"));
    ASSERT_TRUE(sim.waitLine("OK"));
  }
  nlohmann::json dump() {
    EXPECT_TRUE(sim.writeInput("share-dump\n"));
    const auto line = sim.waitLine("SHARESTORE ");
    EXPECT_TRUE(sim.waitLine("OK"));
    return nlohmann::json::parse(line.value_or("{}"));
  }
  // One cloud call run to its answer; true on success.
  bool answered(
      const std::function<void(zqcloud::ZQHttpApi::Handler, zqcloud::ZQHttpApi::Handler)> &call,
      QMTKHttpResponse *reply = nullptr) {
    bool done = false, ok = false;
    call(
        [&](const QMTKHttpResponse &r) {
          if (reply) *reply = r;
          done = true;
        },
        [&](const QMTKHttpResponse &r) {
          if (reply) *reply = r;
          ok = done = true;
        });
    EXPECT_TRUE(platform::ui::pumpUntil([&] { return done; }, 20));
    return ok;
  }
  // The bodies of the ShareSetAPP requests the service was sent.
  std::vector<nlohmann::json> shareSetBodies() {
    std::vector<nlohmann::json> out;
    std::istringstream lines(sim.output());
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("REQ ", 0) != 0) continue;
      nlohmann::json req = nlohmann::json::parse(line.substr(4), nullptr, false);
      if (req.is_object() && req["body"].is_object() && req["body"].value("t", "") == "ShareSetAPP")
        out.push_back(req["body"]);
    }
    return out;
  }

  cloud_test::Certificates certs{"zq_share_code_scan_sim_test"};
  testsupport::PeerProcess sim;
  std::unique_ptr<ZQAfnetWorkManager> http;
  foundation_test::ScratchFolder docs;
  platform::ObserverToken token;
  int posted = 0;
};

TEST_F(ShareCodeScanSim, CardScannedFromItsPictureSharesTheDeviceWithTheRightPassword) {
  // The owner's code, made through the call the share screen uses.
  signIn("ann");
  const std::string sharePassword = "porch-pw1";
  ASSERT_TRUE(answered([&](auto e, auto s) {
    zqcloud::ZQHttpApi::generateQRCodeWithDeviceName(
        "jq-7", "viewer", "3600", ZQSharePasswordModel::digest(sharePassword), "false", e, s);
  }));
  zqshare::ZQQRCodeListState list;
  QMTKHttpResponse fetched;
  ASSERT_TRUE(answered([](auto e, auto s) { zqcloud::ZQHttpApi::getQRCodeWithErrorHandler(e, s); },
                       &fetched));
  list.applyFetch(fetched, true, false);
  ASSERT_EQ(list.dataArray().size(), 1u);
  const std::string qrid = list.dataArray()[0]->shareQRid;
  ASSERT_EQ(qrid.size(), 8u);
  ASSERT_TRUE(dump()["codes"].contains(qrid));

  // Its card, drawn by the detail screen and saved as a picture.
  auto *detail = new ZQDeviceQRCodeDetailViewController;
  detail->qrCodeBean = list.dataArray()[0];
  nav->pushViewController(detail, false);
  detail->loadViewIfNeeded();
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(detail->nameLabel->text(), "Porch");
  ASSERT_TRUE(detail->qrCodeBean->qrcodeImage);
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->width(), 280);
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->height(), 360);
  const std::string png = docs / "share-card.png";
  {
    std::optional<std::string> bytes = detail->qrCodeBean->qrcodeImage->encodePNG();
    ASSERT_TRUE(bytes);
    std::ofstream(png, std::ios::binary) << *bytes;
  }
  nav->popToRootViewControllerAnimated(false);
  ASSERT_TRUE(settlesAt(1));

  // The other account picks that picture in the scanner's album.
  signIn("bob");
  auto *scan = scanner(ZQScanQRCodeKind::AddDevice);
  pickedPath = png;
  scan->onEnterAlbumClick();
  ASSERT_TRUE(settlesAt(3));
  ASSERT_EQ(topIdentifier(), "ZQDeviceSharePasswordViewController");
  auto *password = dynamic_cast<ZQDeviceSharePasswordViewController *>(top());
  ASSERT_TRUE(password);
  EXPECT_EQ(password->sendQrid().toStdString(), qrid);
  password->loadViewIfNeeded();

  // A wrong password: the service refuses, a toast, the screen stays.
  presenter->clear();
  password->passwordField->setText("porch-pw2");
  password->okButton->click();
  ASSERT_TRUE(platform::ui::pumpUntil([&] { return !toasts().empty(); }, 20));
  EXPECT_NE(toasts()[0].find("用户名、密码不匹配"), std::string::npos) << toasts()[0];
  EXPECT_EQ(top(), password);
  EXPECT_TRUE(password->okButton->isEnabled());
  EXPECT_EQ(posted, 0);

  // The right one: the device is shared, the event posted once, back to the root.
  presenter->clear();
  password->passwordField->setText(QString::fromStdString(sharePassword));
  password->okButton->click();
  ASSERT_TRUE(settlesAt(1));
  platform::ui::pumpFor(0.05);
  EXPECT_EQ(toasts(), std::vector<std::string>{"共享成功"});
  EXPECT_EQ(posted, 1);

  const auto bodies = shareSetBodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[0].value("qrid", ""), qrid);
  EXPECT_EQ(bodies[0].value("cp", ""), ZQSharePasswordModel::digest("porch-pw2"));
  EXPECT_EQ(bodies[1].value("cp", ""), ZQSharePasswordModel::digest(sharePassword));
  EXPECT_EQ(sim.output().find(sharePassword), std::string::npos);
  EXPECT_EQ(sim.output().find("porch-pw2"), std::string::npos);
  EXPECT_EQ(dump()["scanned"]["bob"], nlohmann::json::array({"jq-7"}));

  // The second account's device list now holds the shared device.
  QMTKHttpResponse devices;
  ASSERT_TRUE(answered(
      [](auto e, auto s) { zqcloud::ZQHttpApi::getDeviceInfoListWithDeviceName("", e, s); },
      &devices));
  ASSERT_TRUE(devices.data);
  const auto *records = std::get_if<YYRecordList>(&*devices.data);
  ASSERT_TRUE(records);
  bool found = false;
  for (const auto &r : *records)
    if (auto d = std::dynamic_pointer_cast<ZQCloudDeviceInfoBean>(r);
        d && d->deviceJqName == "jq-7") {
      found = true;
      EXPECT_EQ(d->deviceName, "Porch");
    }
  EXPECT_TRUE(found);
}

}  // namespace
