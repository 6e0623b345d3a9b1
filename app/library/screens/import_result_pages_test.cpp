// The import result pages read back from their widgets: messages by result
// code, the two buttons' handlers, done, the bar by screen class and the
// refused edge swipe.
#include <gtest/gtest.h>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/library/screens/library_screens.h"
#include "app/library/screens/zq_face_import_result_view_controllers.h"
#include "app/library/screens/zq_import_result_pages.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::ScreenMetrics;

class ImportResultPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = (registerImportResultScreens(), true);
    (void)registered;
  }
  void TearDown() override { ScreenMetrics::clearModePixelSize(); }

  template <class Page>
  Page *push(const char *identifier, int64_t code, std::function<void()> handler,
             QSize size = {375, 667}) {
    nav = std::make_unique<ZQBaseNavigationController>();
    nav->resize(size);
    root = new platform::ui::ViewController;
    nav->pushViewController(root, false);
    form = new platform::ui::ViewController;
    nav->pushViewController(form, false);
    auto *made = ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier);
    auto *page = dynamic_cast<Page *>(made);
    EXPECT_TRUE(page) << identifier;
    zqSetImportResultInputs(made, "员工", code, std::move(handler));
    nav->pushViewController(made, false);
    nav->show();
    made->loadViewIfNeeded();
    return page;
  }

  std::unique_ptr<ZQBaseNavigationController> nav;
  platform::ui::ViewController *root = nullptr, *form = nullptr;
};

TEST_F(ImportResultPages, FailureShowsTheMessageOfItsCode) {
  const struct {
    int64_t code;
    const char *text;
  } cases[] = {{1009, "导入图片分辨率超过1920*1080"},
               {1, "通用执行失败"},
               {-1, "通用执行失败"},
               {1002, "图片未检测到人脸"},
               {1020, "人脸照片，编码后的大小和实际接收到的长度不一致"},
               {404, "未知错误(404)"}};
  for (const auto &c : cases) {
    auto *page =
        push<ZQFaceImportFailViewController>("ZQFaceImportFailViewController", c.code, nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->errorLable->text().toStdString(), c.text) << c.code;
    EXPECT_EQ(page->navigationLable->text().toStdString(), "员工");
    EXPECT_TRUE(page->sureButton->isEnabled());
  }
}

TEST_F(ImportResultPages, SecondButtonRunsTheHandlerThenShowsTheForm) {
  int cleared = 0;
  auto *ok = push<ZQFaceImportSuccessViewController>("ZQFaceImportSuccessViewController", 0,
                                                     [&] { ++cleared; });
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->navigationTitle->text().toStdString(), "员工");
  ok->continueAddButton->click();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(nav->topViewController(), form);

  int again = 0;
  auto *fail = push<ZQFaceImportFailViewController>("ZQFaceImportFailViewController", 1002,
                                                    [&] { ++again; });
  fail->reImportButton->click();
  EXPECT_EQ(again, 1);
  EXPECT_EQ(nav->topViewController(), form);

  // No handler: nothing happens.
  fail = push<ZQFaceImportFailViewController>("ZQFaceImportFailViewController", 1002, nullptr);
  fail->reImportButton->click();
  EXPECT_EQ(nav->topViewController(), fail);
}

TEST_F(ImportResultPages, DoneAndBackGoToTheRootAndTheSwipeNeverStarts) {
  auto *ok = push<ZQFaceImportSuccessViewController>("ZQFaceImportSuccessViewController", 0, [] {});
  EXPECT_FALSE(ok->gestureRecognizerShouldBegin(nav->interactivePopGestureRecognizer()));
  EXPECT_FALSE(nav->interactivePopGestureRecognizer()->begin());
  EXPECT_EQ(nav->topViewController(), ok);
  ok->sureButton->click();
  EXPECT_EQ(nav->topViewController(), root);

  ok = push<ZQFaceImportSuccessViewController>("ZQFaceImportSuccessViewController", 0, [] {});
  ok->navigationBar()->backButton->click();
  EXPECT_EQ(nav->topViewController(), root);

  auto *fail = push<ZQFaceImportFailViewController>("ZQFaceImportFailViewController", 1002, [] {});
  EXPECT_FALSE(fail->navigationBar()->backButton->isVisibleTo(fail));
  fail->sureButton->click();
  EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(ImportResultPages, BarBySceenClassAndOrientation) {
  const struct {
    QSize mode, size;
    int top, left;
  } cases[] = {{{750, 1334}, {375, 667}, 64, 0},
               {{1125, 2436}, {375, 812}, 88, 0},
               {{1125, 2436}, {812, 375}, 64, 44},
               {{750, 1334}, {667, 375}, 64, 0}};
  for (const auto &c : cases) {
    ScreenMetrics::setModePixelSize(c.mode);
    auto *page =
        push<ZQFaceImportFailViewController>("ZQFaceImportFailViewController", 1, {}, c.size);
    EXPECT_EQ(page->topNavigationViewHight(), c.top) << c.size.width();
    EXPECT_EQ(page->letfBarBtnLeftConstrait(), c.left) << c.size.width();
    EXPECT_GT(page->sureButton->geometry().top(), page->errorLable->geometry().bottom());
  }
}

}  // namespace
