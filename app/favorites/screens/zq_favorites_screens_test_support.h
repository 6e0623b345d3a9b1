#pragma once
// The favourites section inside a side menu, a phone-sized window, on the
// real presenters over stores in a scratch home, for the screens' tests.

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <memory>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/favorites/screens/favorites_screens.h"
#include "app/favorites/screens/zq_favorites_camera_list_view_controller.h"
#include "app/favorites/screens/zq_favorites_channel_view_controller.h"
#include "app/favorites/screens/zq_favorites_scratch_home.h"
#include "app/favorites/screens/zq_favorites_view_controller.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/side_menu_container.h"

namespace favorites_test {

class FavoritesScreensTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    registerKitScreens();
    registerFavoritesScreens();
    instantBefore = platform::ui::Animations::instant();
    platform::ui::Animations::setInstant(true);
    store.networkStatus = 2;
    home = std::make_unique<ZQFavoritesScratchHome>(store);
  }
  void TearDown() override {
    menu.reset();
    settle();
    home.reset();
    platform::ui::Animations::setInstant(instantBefore);
    BaseScreensTest::TearDown();
  }
  // What a test changes for itself goes back as it found it: the next test
  // may expect instant animations, or a screen's stand-in.
  bool instantBefore = true;
  platform::ui::ScreenRegistry::Scoped registrations;

  ZQFavoritesViewController &open() {
    menu = std::make_unique<platform::ui::SideMenuContainer>();
    menu->resize(390, 844);
    auto *section =
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier("FavoritesNavigationController");
    nav = dynamic_cast<ZQBaseNavigationController *>(section);
    menu->setContentViewController(section);
    menu->show();
    settle();
    groups = dynamic_cast<ZQFavoritesViewController *>(nav->viewControllers().first());
    return *groups;
  }
  // The tree builders' queues and the main queue run dry.
  static void settle() {
    for (int i = 0; i < 3; ++i) {
      platform::DispatchQueue::global(platform::QueuePriority::High)->waitUntilEmpty();
      platform::DispatchQueue::global()->waitUntilEmpty();
      platform::mainQueue()->drain();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  platform::ui::ViewController *top() {
    return nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().last() : nullptr;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    presenter->clear();
    return out;
  }
  // Typed as an input method commits it (Chinese included).
  static void type(QLineEdit *field, const QString &text) {
    field->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
  }
  template <class Cell>
  static Cell *cellOf(platform::ui::TableView *table, int row) {
    table->scrollToRowAtIndexPath({0, row});
    return dynamic_cast<Cell *>(table->cellForRowAtIndexPath({0, row}));
  }
  // Taps the tree's row whose node has this name.
  static bool tapTreeRow(ZQFavoritesCameraListViewController &picker, const std::string &name) {
    const auto &rows = picker.shownRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->name == name) {
        picker.treeView()->selectRowAtIndexPath({0, static_cast<int>(i)});
        return true;
      }
    return false;
  }

  std::unique_ptr<ZQFavoritesScratchHome> home;
  std::unique_ptr<platform::ui::SideMenuContainer> menu;
  ZQBaseNavigationController *nav = nullptr;
  ZQFavoritesViewController *groups = nullptr;
};

}  // namespace favorites_test
