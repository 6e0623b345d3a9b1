// The library lists and the person and plate forms over the app's ZEZE
// client on tools/zeze_sim.py: the lists and their refresh, what each form
// sends, and the result page each reply opens.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>

#include "app/facade/zq_zeze_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_library_import_detail_view_controller.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_face_import_view_controller.h"
#include "app/library/screens/zq_camera_view_controller.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"
#include "app/shell/zq_permission_access.h"
#include "platform/capture/capture.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"

namespace {

using nlohmann::json;
using Device = ZQZezeApi::Device;

class LibraryImportSim : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerLibraryScreens();
    ZQLibraryImportServices::current() = ZQLibraryImportServices::app();
    ASSERT_TRUE(sim.start());
    // The forms' pictures are small test pictures with no face to find.
    sim.config(R"({"face_check": false})");
    device = zeze_app_test::deviceOn(sim, "Door");
    nav = new ZQBaseNavigationController;
    nav->resize(375, 667);
    nav->pushViewController(new ZQStubViewController("Root"), false);
    zqkit::setKeyWindow(nav);
    nav->show();
  }
  void TearDown() override {
    zqkit::setKeyWindow(nullptr);
    delete nav;
    ZQLibraryImportServices::current() = ZQLibraryImportServices::app();
    BaseScreensTest::TearDown();
  }

  platform::ui::ViewController *top() const { return nav->topViewController(); }
  template <class P>
  bool pump(P p) {
    return platform::ui::pumpUntil(p, 8.0);
  }
  template <class S>
  S *push(S *screen) {
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    return screen;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  ZQFaceImportDetailViewController *personForm(int32_t library = 1) {
    auto *form = new ZQFaceImportDetailViewController;
    form->library = {library, "Staff"};
    form->deviceInfo = device;
    return push(form);
  }
  ZQCarImportDetailViewController *plateForm(int32_t library = 1) {
    auto *form = new ZQCarImportDetailViewController;
    form->library = {library, "Staff cars"};
    form->deviceInfo = device;
    return push(form);
  }
  // The page a form opened, once the reply has come.
  platform::ui::ViewController *resultPage(platform::ui::ViewController *form) {
    EXPECT_TRUE(pump([&] { return top() != form; }));
    return top();
  }
  static std::string smallJpeg() {
    QImage picture(64, 80, QImage::Format_RGB32);
    picture.fill(QColor("#D0A080"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 80);
    return bytes.toStdString();
  }
  // The bodies the device answered under `path`.
  std::vector<json> sent(const std::string &path) {
    std::vector<json> out;
    for (const auto &a : sim.answeredUnder(path))
      if (a.path == path) out.push_back(json::parse(a.body, nullptr, false));
    return out;
  }

  ns_RirIRE::zeze_test::SimDevice sim;
  Device device;
  ZQBaseNavigationController *nav = nullptr;
};

TEST_F(LibraryImportSim, TheManagersListShowsAndARefreshRunsOffTheMainThread) {
  auto *list = new ZQFaceImportViewController;
  list->openWith({ZQLibraryKind::Faces, device, R"([{"ID": 4, "Name": "Old"}])"});
  push(list);
  EXPECT_EQ(list->fileNames(), std::vector<std::string>{"Old"});
  EXPECT_EQ(list->faceFolderTableview()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(list->faceFolderTableview()->rowHeight(), 44);
  EXPECT_TRUE(list->tipView->isVisible());
  EXPECT_FALSE(list->noContentImage()->isVisible());

  std::atomic<int> onMain{-1};
  auto real = ZQLibraryImportServices::app().getPeopleLibrariesBasicInfo;
  ZQLibraryImportServices::current().getPeopleLibrariesBasicInfo =
      [&onMain, real](const Device &d, ZQZezeApi::ResultHandler h) {
        onMain = platform::mainQueue()->isMainThread() ? 1 : 0;
        real(d, std::move(h));
      };
  list->headerRereshingWithTimer();
  EXPECT_TRUE(list->isRefreshing());
  ASSERT_TRUE(pump([&] { return !list->isRefreshing(); }));
  EXPECT_EQ(onMain, 0) << "the blocking request ran on the main thread";
  EXPECT_EQ(list->fileNames(), std::vector<std::string>{"Staff"}) << "the simulator's library";
  EXPECT_EQ(list->faceFolderTableview()->numberOfRowsInSection(0), 1);
}

TEST_F(LibraryImportSim, AFailedRefreshKeepsTheRowsAndAnEmptyListShowsTheEmptyState) {
  auto *list = push(new ZQCarImportViewController);
  list->setDeviceInfo(device);
  list->headerRereshing();
  ASSERT_TRUE(pump([&] { return !list->isRefreshing(); }));
  EXPECT_EQ(list->fileNames(), std::vector<std::string>{"Staff cars"});

  zeze_app_test::route(sim, "GET /ZEZE/V1.0/VehicleLibraries/BasicInfo",
                       {{"json", zeze_app_test::envelope(5)}});
  list->headerRereshing();
  ASSERT_TRUE(pump([&] { return !list->isRefreshing(); }));
  EXPECT_EQ(list->fileNames(), std::vector<std::string>{"Staff cars"});
  EXPECT_TRUE(toasts().empty()) << "a failed refresh says nothing";

  zeze_app_test::route(sim, "GET /ZEZE/V1.0/VehicleLibraries/BasicInfo",
                       {{"json", zeze_app_test::envelope(0, {{"Num", 0}})}});
  list->headerRereshing();
  ASSERT_TRUE(pump([&] { return !list->isRefreshing(); }));
  EXPECT_TRUE(list->fileNames().empty()) << "a reply without the list key empties it";
  EXPECT_EQ(list->carFolderTableview()->numberOfRowsInSection(0), 0);
  EXPECT_TRUE(list->noContentImage()->isVisible());
  EXPECT_EQ(list->noContentLabel()->text().toStdString(), "当前无车牌库");
  EXPECT_FALSE(list->tipView->isVisible());
}

TEST_F(LibraryImportSim, ARowOpensItsLibrarysForm) {
  auto *list = new ZQCarImportViewController;
  list->setDeviceInfo(device);
  list->setFileList(json::array({{{"ID", 3}, {"Name", "A"}}, {{"ID", 9}, {"Name", "访客"}}}));
  push(list);
  list->carFolderTableview()->selectRowAtIndexPath({0, 1});
  auto *form = dynamic_cast<ZQCarImportDetailViewController *>(top());
  ASSERT_TRUE(form);
  form->loadViewIfNeeded();
  EXPECT_EQ(form->library.id, 9);
  EXPECT_EQ(form->deviceInfo, device);
  EXPECT_EQ(form->titleLable->text().toStdString(), "访客");
}

TEST_F(LibraryImportSim, APlateGoesPercentEncodedAndOpensTheSuccessPage) {
  auto *form = plateForm();
  EXPECT_FALSE(form->sureButton->isEnabled());
  form->carNumberTextField->setText(QString::fromUtf8("京A"));
  EXPECT_TRUE(form->sureButton->isEnabled());
  form->sureButtonClick();
  platform::ui::ViewController *page = resultPage(form);
  EXPECT_EQ(page->identifier(), "ZQFaceImportSuccessViewController");
  EXPECT_EQ(dynamic_cast<ZQFaceImportResultPage *>(page)->titleString, "Staff cars");
  std::vector<int> hud;
  for (const auto &c : presenter->calls())
    if (c.what == "hud") hud.push_back(c.kind);
  ASSERT_EQ(hud.size(), 2u) << "shown while sending, then dismissed";
  EXPECT_NE(hud[0], hud[1]);
  const auto bodies = sent("/ZEZE/V1.0/VehicleLibraries/1/Vehicle");
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0]["Num"], 1);
  EXPECT_EQ(bodies[0]["VehicleInfoList"][0]["PlateAttr"]["Plate"], "%e4%ba%ac%41");
}

TEST_F(LibraryImportSim, APlateRefusedInResponseCodeOpensTheFailurePage) {
  json refused = zeze_app_test::envelope(0, json::object());
  refused["Response"]["ResponseCode"] = 7;
  zeze_app_test::route(sim, "POST /ZEZE/V1.0/VehicleLibraries/1/Vehicle", {{"json", refused}});
  auto *form = plateForm();
  form->carNumberTextField->setText("A1");
  form->sureButtonClick();
  platform::ui::ViewController *page = resultPage(form);
  EXPECT_EQ(page->identifier(), "ZQFaceImportFailViewController");
  EXPECT_EQ(dynamic_cast<ZQFaceImportFailViewController *>(page)->errorCode, 7);
  EXPECT_EQ(form->carNumberTextField->text(), "A1") << "the plate stays for another try";
}

TEST_F(LibraryImportSim, APlatesChecksComeBeforeAnythingIsSent) {
  auto *form = plateForm();
  form->carNumberTextField->setText("  ");
  EXPECT_TRUE(form->sureButton->isEnabled()) << "spaces enable the button";
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  form->sureButtonClick();
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  form->sureButtonClick();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"当前网络不可用", "不能为空"}));
  EXPECT_EQ(top(), form);
  form->carNumberTextField->setText(
      QString::fromUtf8("京京京京京京京京京京京京京京京京京京京京京京"));
  EXPECT_EQ(form->carNumberTextField->text().size(), 21) << "63 bytes";
  form->carNumberTextField->clear();
  EXPECT_FALSE(form->sureButton->isEnabled());
  EXPECT_TRUE(sent("/ZEZE/V1.0/VehicleLibraries/1/Vehicle").empty());
}

// A recorder added by its address answers over a LAN without a gateway:
// its plate goes though the network reads as none.
TEST_F(LibraryImportSim, APlateGoesToARecorderOnALanWithoutAGateway) {
  ZQDeviceInfoManager &devices = ZQDeviceInfoManager::sharedInstance();
  ASSERT_TRUE(device->isLocalDevice());
  devices.deviceInfoList.addObject(device);
  auto *form = plateForm();
  form->carNumberTextField->setText("A1");
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  form->sureButtonClick();
  platform::ui::ViewController *page = resultPage(form);
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  devices.deviceInfoList.removeObject(device);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->identifier(), "ZQFaceImportSuccessViewController");
  EXPECT_TRUE(toasts().empty()) << toasts().front();
  EXPECT_EQ(sent("/ZEZE/V1.0/VehicleLibraries/1/Vehicle").size(), 1u);
}

TEST_F(LibraryImportSim, APersonWithAPhotoOpensTheSuccessPageAndContinuingClearsTheForm) {
  auto *form = personForm();
  const std::string jpeg = smallJpeg();
  form->nameTextField->setText(QString::fromUtf8("张三"));
  form->didSelectPhoto(jpeg);
  EXPECT_FALSE(form->isCanBackToOtherController());
  form->sureButtonClick();
  platform::ui::ViewController *page = resultPage(form);
  EXPECT_EQ(page->identifier(), "ZQFaceImportSuccessViewController");
  EXPECT_EQ(dynamic_cast<ZQFaceImportResultPage *>(page)->titleString, "Staff");
  const auto bodies = sent("/ZEZE/V1.0/PeopleLibraries/1/People");
  ASSERT_EQ(bodies.size(), 1u);
  const json &person = bodies[0]["PersonInfoList"][0];
  EXPECT_EQ(person["PersonName"], "张三");
  EXPECT_EQ(person["Region"]["Nation"], "");
  EXPECT_EQ(person["ImageList"][0]["Size"], (jpeg.size() + 2) / 3 * 4);

  form->reSetData();
  EXPECT_TRUE(form->isCanBackToOtherController());
  EXPECT_TRUE(form->photoImageData.empty());
  EXPECT_EQ(form->sexLabel->text().toStdString(), "请选择性别");
}

TEST_F(LibraryImportSim, ARefusedFaceOpensTheFailurePageWithItsCode) {
  struct Row {
    const char *name;
    json response;
    int64_t code;
  };
  json withFace = zeze_app_test::envelope(
      0, {{"PersonList", json::array({{{"FaceList", json::array({{{"ResultCode", 1002}}})}}})}});
  withFace["Response"]["ResponseCode"] = 1;
  json withoutFace = zeze_app_test::envelope(0, json::object());
  withoutFace["Response"]["ResponseCode"] = 3;
  const std::vector<Row> rows = {{"the face's result", withFace, 1002},
                                 {"no face result: the response code", withoutFace, 3},
                                 {"the status code", zeze_app_test::envelope(40021), 40021}};
  for (const Row &row : rows) {
    zeze_app_test::route(sim, "POST /ZEZE/V1.0/PeopleLibraries/1/People", {{"json", row.response}});
    auto *form = personForm();
    form->didSelectPhoto(smallJpeg());
    form->sureButtonClick();
    platform::ui::ViewController *page = resultPage(form);
    EXPECT_EQ(page->identifier(), "ZQFaceImportFailViewController") << row.name;
    EXPECT_EQ(dynamic_cast<ZQFaceImportFailViewController *>(page)->errorCode, row.code)
        << row.name;
    EXPECT_FALSE(form->photoImageData.empty()) << "the entries stay";
    nav->popToRootViewControllerAnimated(false);
  }
}

TEST_F(LibraryImportSim, ThePersonFormsChecksAndLimits) {
  auto *form = personForm();
  auto *swipe = nav->interactivePopGestureRecognizer();
  EXPECT_TRUE(form->gestureRecognizerShouldBegin(swipe)) << "untouched";
  EXPECT_TRUE(form->sureButton->isEnabled());
  platform::Reachability::setStatus(platform::kReachabilityNotReachable);
  form->sureButtonClick();
  platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  form->sureButtonClick();
  EXPECT_EQ(toasts(), (std::vector<std::string>{"当前网络不可用", "请添加图片信息"}));
  EXPECT_EQ(top(), form);

  form->nameTextField->setText(QString::fromUtf8("张张张张张张张张张张张张张张张张张张张张张张"));
  EXPECT_EQ(form->nameTextField->text().size(), 21);
  form->certificatesNumberTextField->setText("123456789012345678901");
  EXPECT_EQ(form->certificatesNumberTextField->text(), "12345678901234567890");

  form->sexButtonClick();
  ASSERT_TRUE(form->sexAlert);
  const auto buttons = form->sexAlert->buttons();
  ASSERT_EQ(buttons.size(), 4);
  for (QAbstractButton *b : buttons)
    if (b->text() == QString::fromUtf8("女")) b->click();
  EXPECT_EQ(form->faceGender, 2);
  EXPECT_EQ(form->sexLabel->text().toStdString(), "女");

  form->countryButtonClick();
  ASSERT_TRUE(form->countryList);
  EXPECT_TRUE(form->countryList->isFaceimportType);
  form->countryList->countrySelectedBlock({"中国", "CN", "+86", false});
  EXPECT_EQ(form->countryLabel->text().toStdString(), "中国");
  EXPECT_EQ(form->visibleForm().countryText, "中国");

  // Entries make leaving ask first, and stop the swipe.
  EXPECT_FALSE(form->gestureRecognizerShouldBegin(swipe));
  form->backViewController();
  ASSERT_TRUE(form->showAlert);
  form->alertViewClickedButtonAtIndex(form->showAlert, 0);
  EXPECT_EQ(top(), form);
  form->alertViewClickedButtonAtIndex(form->showAlert, 1);
  EXPECT_NE(top(), form);
}

}  // namespace

namespace {

TEST_F(LibraryImportSim, LandscapeOnANotchedPhoneMovesTheListAndItsRowsInward) {
  platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  auto *list = new ZQFaceImportViewController;
  list->setFileList(json::array({{{"ID", 1}, {"Name", "A"}}, {{"ID", 2}, {"Name", "B"}}}));
  push(list);
  EXPECT_EQ(list->topNavigationViewHight, 88);
  EXPECT_EQ(list->letfBarBtnLeftConstrait, 0);
  for (int row : {0, 1}) {
    auto *portraitCell = dynamic_cast<ZQFaceImportViewControllerCell *>(
        list->faceFolderTableview()->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(portraitCell);
    EXPECT_EQ(portraitCell->letfBarBtnLeftConstrait, 10) << "row " << row;
  }
  nav->resize(812, 375);
  platform::ui::pumpFor(0.01);
  EXPECT_EQ(list->topNavigationViewHight, 64);
  EXPECT_EQ(list->letfBarBtnLeftConstrait, 44);
  EXPECT_EQ(list->faceFolderTableview()->x(), 44);
  auto *cell = dynamic_cast<ZQFaceImportViewControllerCell *>(
      list->faceFolderTableview()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->letfBarBtnLeftConstrait, 54);
}

}  // namespace

namespace {

class CameraGranting : public ZQPermissionSystem {
 public:
  void requestCaptureAccess(bool, std::function<void(bool)> answer) override { answer(true); }
  void requestPhotoAuthorization(std::optional<ZQPhotoAccessLevel>,
                                 std::function<void(int)> answer) override {
    answer(kAuthorized);
  }
  int locationAuthorizationStatus() override { return 0; }
  int locationAccuracyAuthorization() override { return 0; }
  void openApplicationSettings() override {}
};

// The whole way of a face: the form's camera photographs the drawn face, the
// crop screen cuts it, the form sends it and the device finds the face.
TEST_F(LibraryImportSim, AFacePhotographedAndCutFromTheFormIsImported) {
  QTemporaryDir dir;
  const std::string picture = dir.filePath("face.jpg").toStdString();
  const std::string command = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                              "/tools/face_fixtures.py " + picture + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ZQPermissionAccess::setSystem(std::make_shared<CameraGranting>());
  platform::capture::CaptureDevice::useCameras(
      {{platform::capture::DevicePosition::Back, picture}});
  sim.config(R"({"face_check": true})");

  auto *form = personForm();
  form->nameTextField->setText(QString::fromUtf8("张三"));
  form->cameraButton();
  auto *camera = dynamic_cast<ZQCameraViewController *>(top());
  ASSERT_TRUE(camera);
  camera->loadViewIfNeeded();
  camera->shotButton()->click();
  ASSERT_TRUE(pump([&] { return dynamic_cast<ZQFaceScreenTailoringViewController *>(top()); }));
  auto *crop = dynamic_cast<ZQFaceScreenTailoringViewController *>(top());
  crop->loadViewIfNeeded();
  crop->sureButton->click();
  EXPECT_TRUE(pump([&] { return top() == form; }));
  EXPECT_FALSE(form->photoImageData.empty());
  EXPECT_LE(form->photoImageData.size(), 51200u);
  EXPECT_FALSE(form->addPhotoTipLable->isVisible()) << "the hint goes once a photo is held";

  form->sureButtonClick();
  platform::ui::ViewController *page = resultPage(form);
  ZQPermissionAccess::setSystem(nullptr);
  platform::capture::CaptureDevice::resetCameras();
  EXPECT_EQ(page->identifier(), "ZQFaceImportSuccessViewController");
  EXPECT_EQ(sent("/ZEZE/V1.0/PeopleLibraries/1/People").size(), 1u);
}

}  // namespace

namespace {

void libraryDrag(QWidget *viewport, int fromY, int toY) {
  const QPointF a(100, fromY), b(100, toY);
  QMouseEvent press(QEvent::MouseButtonPress, a, viewport->mapToGlobal(a), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, b, viewport->mapToGlobal(b), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  QCoreApplication::sendEvent(viewport, &release);
}

TEST_F(LibraryImportSim, PullingTheListDownRefreshesIt) {
  int asked = 0;
  ZQLibraryImportServices::current().getCarLibrariesBasicInfo =
      [&asked](const Device &, ZQZezeApi::ResultHandler h) {
        ++asked;
        h(0, {{"Data", {{"VehicleLibList", json::array({{{"ID", 5}, {"Name", "New"}}})}}}});
      };
  auto *list = push(new ZQCarImportViewController);
  QWidget *viewport = list->carFolderTableview()->viewport();
  libraryDrag(viewport, 10, 30);
  EXPECT_FALSE(list->isRefreshing()) << "a short drag is no pull";
  libraryDrag(viewport, 10, 100);
  EXPECT_TRUE(list->isRefreshing());
  EXPECT_TRUE(list->refreshHeader->isVisible());
  ASSERT_TRUE(pump([&] { return !list->isRefreshing(); }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(list->fileNames(), std::vector<std::string>{"New"});
  EXPECT_FALSE(list->refreshHeader->isVisible());
}

}  // namespace
