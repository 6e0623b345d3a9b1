// The settings screen's choice rows against a host of their own over a
// scratch store: a stored PTZ speed shown and preselected, a chosen row
// shown and stored through the host's delegate; rows outside the list or
// with no list open stored nowhere; the temperature unit read again and
// its row opening the unit screen.
#include "app/settings/screens/zq_option_choices_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/settings/screens/zq_option_row.h"
#include "app/settings/screens/zq_temperature_unit_view_controller.h"
#include "platform/ui/registry.h"

namespace zq_option_choices_panel_test {

struct Delegate : ZQBaseSelectViewDelegate {
  void didSelectRow(long) override {}
};

struct FakeHost : ZQOptionChoicesPanel::Host {
  ZQAppStorage &store;
  QWidget &list;
  platform::ui::ViewController &root;
  ZQBaseSelectViewDelegate &delegate;
  FakeHost(ZQAppStorage &s, QWidget &l, platform::ui::ViewController &r,
           ZQBaseSelectViewDelegate &d)
      : store(s), list(l), root(r), delegate(d) {}
  ZQAppStorage &storage() override { return store; }
  ZQOptionRow *addRow(const char *titleKey) override { return new ZQOptionRow(titleKey, &list); }
  platform::ui::ViewController *screen() override { return &root; }
  ZQBaseSelectViewDelegate *selectDelegate() override { return &delegate; }
};

class OptionChoicesPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::ui::ScreenRegistry::add("BaseSelectViewController",
                                      [] { return new ZQBaseSelectViewController; });
    root = new ZQBaseViewController;
    nav.pushViewController(root, false);
    nav.resize(375, 667);
    list.resize(375, 200);
    list.show();
  }
  ZQOptionChoicesPanel &make() {
    panel = std::make_unique<ZQOptionChoicesPanel>(
        std::make_unique<FakeHost>(store, list, *root, delegate));
    return *panel;
  }
  ZQOptionRow *row(const char *title) {
    for (QObject *child : list.children())
      if (auto *r = dynamic_cast<ZQOptionRow *>(child); r && r->objectName() == title) return r;
    return nullptr;
  }

  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  QWidget list;
  ZQBaseNavigationController nav;
  ZQBaseViewController *root = nullptr;
  Delegate delegate;
  std::unique_ptr<ZQOptionChoicesPanel> panel;
};

TEST_F(OptionChoicesPanel, StoredSpeedIsShownAndPreselectedAndAChoiceIsStored) {
  scratch.defaults->set("STORAGE_PTZ_REVOLUTION", int64_t{3});
  ZQOptionChoicesPanel &p = make();
  p.loadData();
  EXPECT_EQ(p.PTZRevolutions->text(), "3");
  EXPECT_EQ(p.captureModeLabel->text(), "1x");
  EXPECT_EQ(p.instantPlaybackTimeLabel->text(), "15s");
  ASSERT_TRUE(row("云台转速"));
  EXPECT_TRUE(row("抓拍张数")->firstInGroup);

  QTest::mouseClick(row("云台转速"), Qt::LeftButton);
  auto *select = dynamic_cast<ZQBaseSelectViewController *>(nav.topViewController());
  ASSERT_TRUE(select);
  EXPECT_EQ(select->selectedIndex, 2);
  EXPECT_EQ(select->stringList, p.PTZRevolutionData);
  EXPECT_EQ(select->navigationTitle, p.PTZRevolutionsTitleLabel->text());
  EXPECT_EQ(select->delegate, &delegate);
  p.didSelectRow(8);
  EXPECT_EQ(p.PTZRevolutions->text(), "9");
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_PTZ_REVOLUTION"), 9);
}

TEST_F(OptionChoicesPanel, RowsOutsideTheListOrNoListStoreNothing) {
  ZQOptionChoicesPanel &p = make();
  p.loadData();
  p.currentSelectType = 3;  // no list of this screen
  p.didSelectRow(0);
  p.onCaptureModeButtonClick();
  for (long outside : {-1L, 3L}) p.didSelectRow(outside);
  EXPECT_EQ(p.captureModeLabel->text(), "1x");
  EXPECT_EQ(p.PTZRevolutions->text(), "6");
  EXPECT_EQ(scratch.defaults->integerFor("STORAGE_CAPTURE_NUM"), 1);
}

TEST_F(OptionChoicesPanel, TemperatureIsReadAgainAndItsRowOpensTheUnitScreen) {
  ZQOptionChoicesPanel &p = make();
  p.refreshTemperature();
  EXPECT_EQ(p.temperatureLabel->text(), zqOptionTemperatureText(0));
  scratch.defaults->set("STORAGE_TEMPERATURE_UNIT", int64_t{1});
  p.refreshTemperature();
  EXPECT_TRUE(p.temperatureLabel->text().contains(QString::fromUtf8("（℉）")));
  QTest::mouseClick(row("温度温标"), Qt::LeftButton);
  EXPECT_TRUE(dynamic_cast<ZQTemperatureUnitViewController *>(nav.topViewController()));
}

}  // namespace zq_option_choices_panel_test
