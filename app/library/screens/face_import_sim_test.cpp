// The drawn face picture, cut by the 375 x 667 window, sent as a person to
// tools/zeze_sim.py through the app's ZEZE client: a cut keeping the face
// box is imported and gets the success page; zoomed off the face, the device
// finds no face and the failure page says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_face_photo_flow.h"
#include "app/library/screens/zq_face_screen_tailoring_view_controller.h"
#include "app/library/screens/zq_import_result_pages.h"
#include "app/library/zq_library_records.h"
#include "platform/ui/screen_metrics.h"

namespace {

using nlohmann::json;
using platform::ui::ScreenMetrics;

class FaceImportSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    const std::string path = dir_->filePath("face.jpg").toStdString();
    const std::string command = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                                "/tools/face_fixtures.py " + path + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    photo_ = new QImage(QString::fromStdString(path));
  }
  static void TearDownTestSuite() {
    delete photo_;
    delete dir_;
  }
  void SetUp() override {
    ASSERT_FALSE(photo_->isNull());
    ASSERT_EQ(photo_->size(), QSize(4032, 3024));
    ASSERT_TRUE(sim.start());
    ZQPublicUtil::useStorage(&store);
    ScreenMetrics::setModePixelSize(QSize(750, 1334));
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(375, 667);
    nav->pushViewController(new platform::ui::ViewController, false);
    form = new platform::ui::ViewController;
    nav->pushViewController(form, false);
    screen = static_cast<ZQFaceScreenTailoringViewController *>(zqMakeFaceCropScreen(
        *photo_, [this](const std::vector<uint8_t> &jpeg) { sent.push_back(jpeg); }));
    nav->pushViewController(screen, false);
    nav->show();
    screen->loadViewIfNeeded();
  }
  void TearDown() override {
    ScreenMetrics::clearModePixelSize();
    ZQPublicUtil::useStorage(nullptr);
  }

  // Confirms, sends the picture as a person of library 1 and opens the
  // page the result calls for.
  ZQFaceImportResultPage *confirmAndImport() {
    sent.clear();
    screen->sureButton->click();
    EXPECT_EQ(sent.size(), 1u);
    if (sent.empty()) return nullptr;
    EXPECT_LE(sent[0].size(), 51200u);
    // The form's handler takes the photo and goes back to the form, which sends.
    nav->popToViewController(form, false);
    ZQFacePersonInfo person;
    person.LastChange = 1767139200;
    person.PersonName = "张三";
    person.faceImageInfo =
        ZQLibraryRecords::faceImage(std::string(sent[0].begin(), sent[0].end()), person.LastChange);
    int64_t code = 99;
    json reply;
    ZQZezeApi::setPeopleLibrariesInfo(zeze_app_test::deviceOn(sim), 1,
                                      ZQLibraryRecords::peopleBody(person),
                                      [&](int64_t c, const json &r) {
                                        code = c;
                                        reply = r;
                                      });
    const int64_t result = ZQLibraryRecords::personImportResult(code, reply);
    ZQFaceImportResultPage *page = nullptr;
    if (result == 0)
      page = new ZQFaceImportSuccessViewController;
    else
      page = new ZQFaceImportFailViewController;
    zqSetImportResultInputs(page, "员工", result, [] {});
    nav->pushViewController(page, false);
    page->loadViewIfNeeded();
    return page;
  }

  inline static QTemporaryDir *dir_ = nullptr;
  inline static QImage *photo_ = nullptr;
  zeze_app_test::SimDevice sim;
  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::unique_ptr<ZQBaseNavigationController> nav;
  platform::ui::ViewController *form = nullptr;
  ZQFaceScreenTailoringViewController *screen = nullptr;
  std::vector<std::vector<uint8_t>> sent;
};

TEST_F(FaceImportSim, CutCoveringTheFaceIsImported) {
  // The window's 3:4 middle of the photo, grown to whole pixels.
  EXPECT_EQ(screen->getSubImage().size(), QSize(2270, 3024));
  ZQFaceImportResultPage *page = confirmAndImport();
  ASSERT_TRUE(page);
  const QImage sentPicture =
      QImage::fromData(sent[0].data(), static_cast<int>(sent[0].size()), "JPEG");
  EXPECT_EQ(sentPicture.height(), 1080);
  EXPECT_NEAR(sentPicture.width(), 810, 1);
  auto *success = dynamic_cast<ZQFaceImportSuccessViewController *>(page);
  ASSERT_TRUE(success);
  EXPECT_EQ(success->navigationTitle->text().toStdString(), "员工");
  // Continue adding shows the form again.
  success->continueAddButton->click();
  EXPECT_EQ(nav->topViewController(), form);
}

TEST_F(FaceImportSim, ZoomedOffTheFaceTheDeviceFindsNone) {
  // Five times larger, then dragged until the window shows a top corner.
  for (int i = 0; i < 3; ++i) {
    screen->pinchView(ZQGestureState::kBegan, 2);
    screen->pinchView(ZQGestureState::kEnded, 1);
  }
  for (int i = 0; i < 20; ++i) {
    screen->panView(ZQGestureState::kBegan, 0, 0);
    screen->panView(ZQGestureState::kChanged, 400, 400);
    screen->panView(ZQGestureState::kEnded, 0, 0);
  }
  EXPECT_NEAR(screen->geometry().latestFrame().x, screen->layout().cropFrame.x, 1e-9);
  ZQFaceImportResultPage *page = confirmAndImport();
  ASSERT_TRUE(page);
  auto *fail = dynamic_cast<ZQFaceImportFailViewController *>(page);
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->errorLable->text().toStdString(), "图片未检测到人脸");
}

}  // namespace
