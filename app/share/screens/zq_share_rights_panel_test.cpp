// What a share allows, against a host of its own over a model on recorded
// cloud calls: the kind sheet switching between the role list and the
// rights grid (each choice shown and laid out again, the ticks kept), and a
// role-only share, which has no kind row and no grid and whose list takes
// no tap from another table.
#include "app/share/screens/zq_share_rights_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_panel_test_support.h"
#include "app/share/zq_share_device_model.h"

namespace zq_share_rights_panel_test {

using namespace share_screen_test;

struct FakeHost : CountingHost<ZQShareRightsPanel::Host> {
  FakeHost(int *c, int *l) : CountingHost(c), layouts(l) {}
  int *layouts;
  void relayout() override { ++*layouts; }
};

class ShareRightsPanel : public SharePanelTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SharePanelTest::SetUp());
    rows = new QWidget(screen.get());
    rows->setGeometry(0, 0, 375, 132);
    content = new QWidget(screen.get());
    content->setGeometry(0, 0, 375, 600);
  }
  ZQShareRightsPanel &make(ZQShareTarget type, const std::string &roles) {
    makeModel(ZQShareMode::New, type, roles);
    panel = std::make_unique<ZQShareRightsPanel>(screen.get(), *model,
                                                 std::make_unique<FakeHost>(&changed, &layouts));
    panel->buildKindRow(rows);
    panel->buildEditor(content);
    panel->buildGrid();
    panel->refresh();
    screen->show();
    panel->layoutKindRow(QRect(0, 44, 375, panel->kindRowHeight()));
    panel->layoutEditor(132, 15, 345);
    return *panel;
  }
  // The kind sheet's action titled `title`, of the sheet made last.
  QAction *kindAction(const QString &title) {
    const QList<QMenu *> sheets = screen->findChildren<QMenu *>("shareKindSheet");
    if (sheets.isEmpty()) return nullptr;
    for (QAction *a : sheets.back()->actions())
      if (a->text() == title) return a;
    return nullptr;
  }

  QWidget *rows = nullptr, *content = nullptr;
  std::unique_ptr<ZQShareRightsPanel> panel;
  int layouts = 0;
};

TEST_F(ShareRightsPanel, TheKindSheetSwitchesEditorsShowsAndLaysOutEachAndKeepsTheTicks) {
  ZQShareRightsPanel &p = make(ZQShareTarget::Device, "admin;guest;viewer");
  ASSERT_TRUE(p.funcSharePerTypeCheckView);
  EXPECT_EQ(p.kindRowHeight(), 44);
  EXPECT_TRUE(p.funcSharePerTypeNoticeLab->isVisible());
  EXPECT_EQ(p.shareChoosePerTypeTextField->text(), "功能权限");
  QTest::mouseClick(p.funcSharePerTypeCheckView->funcShareCheckViewCells[1]->cellCheckCoverBtn,
                    Qt::LeftButton);

  QTest::mouseClick(p.shareChoosePerTypeBtn, Qt::LeftButton);
  QAction *role = kindAction("角色权限");
  ASSERT_TRUE(role);
  role->trigger();
  EXPECT_EQ(model->kind(), ZQShareDeviceModel::Kind::Role);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(layouts, 1);
  p.refresh();
  EXPECT_TRUE(p.userShareTypePerTableBgView->isVisible());
  EXPECT_FALSE(p.funcSharePerTypeCheckBgView->isVisible());
  EXPECT_FALSE(p.funcSharePerTypeNoticeLab->isVisible());
  EXPECT_EQ(p.sharePerTypeTitleLab->text(), "角色权限");
  // Heading, then three rows of 44.
  EXPECT_EQ(p.layoutEditor(100, 15, 345), 100 + 36 + 3 * 44);
  p.userSharePerTypeCheckedTableView->selectRowAtIndexPath({0, 1});
  EXPECT_EQ(model->chosenRole(), 1u);
  EXPECT_EQ(changed, 2);

  QTest::mouseClick(p.shareChoosePerTypeBtn, Qt::LeftButton);
  QAction *rights = kindAction("功能权限");
  ASSERT_TRUE(rights);
  rights->trigger();
  p.refresh();
  EXPECT_EQ(layouts, 2);
  EXPECT_TRUE(p.funcSharePerTypeCheckBgView->isVisible());
  const int bottom = p.layoutEditor(100, 15, 345);
  EXPECT_EQ(bottom, p.funcSharePerTypeCheckBgView->geometry().bottom() + 1);
  EXPECT_GT(p.funcSharePerTypeCheckBgView->y(), p.funcSharePerTypeNoticeLab->geometry().bottom());
  EXPECT_EQ(p.funcSharePerTypeCheckView->getFuncSharePermissionStrWithSubViewsCheckedStatus(),
            "1;0;1;0;0;0");
}

TEST_F(ShareRightsPanel, ARoleOnlyShareHasNoKindRowNoGridAndTakesNoTapFromAnotherTable) {
  ZQShareRightsPanel &p = make(ZQShareTarget::Platform, "admin;guest");
  EXPECT_EQ(p.kindRowHeight(), 0);
  EXPECT_EQ(p.funcSharePerTypeCheckView, nullptr);
  EXPECT_EQ(p.numberOfRowsInSection(p.userSharePerTypeCheckedTableView, 0), 2);
  platform::ui::TableView other;
  p.didSelectRowAtIndexPath(&other, {0, 1});
  EXPECT_EQ(model->chosenRole(), 0u);
  EXPECT_EQ(changed, 0);
  QWidget *cell = p.userSharePerTypeCheckedTableView->cellForRowAtIndexPath({0, 1});
  ASSERT_TRUE(cell);
  EXPECT_TRUE(ZQShareRightsPanel::getSubViewWithTag(10001, cell));
  EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10003, cell), nullptr);
  EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10000, nullptr), nullptr);
}

}  // namespace zq_share_rights_panel_test
