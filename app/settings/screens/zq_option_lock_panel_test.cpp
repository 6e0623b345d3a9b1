// The settings screen's app lock row against a host of its own over a
// scratch store: the status for each stored kind, no lock (or an unknown
// kind) opening the choice screen at once with 9000 stored, and a set lock
// asking its check first, which only a passed check gets past.
#include "app/settings/screens/zq_option_lock_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/screens/zq_option_row.h"

namespace zq_option_lock_panel_test {

struct FakeHost : ZQOptionLockPanel::Host {
  ZQAppStorage &store;
  QWidget &list;
  platform::ui::ViewController &root;
  QObject &delegate;
  FakeHost(ZQAppStorage &s, QWidget &l, platform::ui::ViewController &r, QObject &d)
      : store(s), list(l), root(r), delegate(d) {}
  ZQAppStorage &storage() override { return store; }
  ZQOptionRow *addRow(const char *titleKey) override { return new ZQOptionRow(titleKey, &list); }
  platform::ui::ViewController *screen() override { return &root; }
  QObject *checkDelegate() override { return &delegate; }
};

class OptionLockPanel : public testing::Test {
 protected:
  void SetUp() override {
    root = new ZQBaseViewController;
    nav.pushViewController(root, false);
    list.resize(375, 200);
    list.show();
    panel = std::make_unique<ZQOptionLockPanel>(
        std::make_unique<FakeHost>(store, list, *root, delegate));
  }
  QString top() const { return nav.topViewController()->identifier(); }

  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  QWidget list;
  ZQBaseNavigationController nav;
  ZQBaseViewController *root = nullptr;
  QObject delegate;
  std::unique_ptr<ZQOptionLockPanel> panel;
};

TEST_F(OptionLockPanel, NoLockOrAnUnknownKindOpensTheChoiceAtOnce) {
  const struct {
    int64_t kind;
    const char *status;
  } cases[] = {{0, "状态：无密码保护"},
               {42, "状态：无密码保护"},
               {9001, "状态：数字密码保护中"},
               {9002, "状态：手势密码保护中"}};
  for (const auto &c : cases) {
    scratch.defaults->set("kPasswordType", c.kind);
    panel->refresh();
    EXPECT_EQ(panel->passwordLabel->text(), QString::fromUtf8(c.status)) << c.kind;
  }
  for (int64_t kind : {int64_t{0}, int64_t{42}}) {
    scratch.defaults->set("kPasswordType", kind);
    QTest::mouseClick(list.findChild<QWidget *>(QString::fromUtf8("密码保护")), Qt::LeftButton);
    EXPECT_EQ(top(), "ZQPasswordProtectionViewController") << kind;
    EXPECT_EQ(scratch.defaults->integerFor("kPasswordType"), 9000);
    nav.popToRootViewControllerAnimated(false);
  }
}

TEST_F(OptionLockPanel, ASetLockAsksItsCheckAndOnlyAPassGetsPast) {
  scratch.defaults->set("kPasswordType", int64_t{9001});
  panel->onPasswordProtectionClick();
  ASSERT_EQ(top(), "ZQTextPWDCheckViewController");
  platform::ui::ViewController *check = nav.topViewController();
  const ZQLockCheckInput *input = zqInputOf<ZQLockCheckInput>(check);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->showBackButton);
  EXPECT_EQ(input->delegate, &delegate);
  panel->checkAnswered(false);
  EXPECT_EQ(nav.topViewController(), check);
  panel->checkAnswered(true);
  EXPECT_EQ(top(), "ZQPasswordProtectionViewController");
  EXPECT_EQ(scratch.defaults->integerFor("kPasswordType"), 9001);
}

}  // namespace zq_option_lock_panel_test
