// The favourites section as a person uses it: a new group named in the
// kit's question inside the window, Esc leaving it unnamed and Enter
// taking the typed name on to the channels; live view's ☆ asks a name the
// same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace favorites_flows {

appflow::FlowOptions returningUser() {
  appflow::FlowOptions options;
  options.consented = true;
  return options;
}

}  // namespace favorites_flows

TEST(FavoritesFlow, ANewGroupIsNamedInTheQuestionEscLeavesAndEnterTakesTheName) {
  appflow::FlowApp app("name a favourites group", favorites_flows::returningUser());
  // With no device yet the app asks to add one first: not now.
  ASSERT_TRUE(app.waitFor("我知道了")) << app.screenText();
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(appflow::openSectionByMenuButton(app, "收藏夹", "收藏夹"));
  app.shot("the favourites");

  // Esc leaves the question and adds nothing.
  ASSERT_TRUE(app.clickNamed("addButton"));
  ASSERT_TRUE(app.waitFor("请输入名称", 10)) << app.screenText();
  app.shot("the name question");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("请输入名称", 10)) << app.screenText();

  // The field has the focus: the typed name and Enter go on to choosing
  // the group's channels (none yet, with no device added).
  ASSERT_TRUE(app.clickNamed("addButton"));
  ASSERT_TRUE(app.waitFor("请输入名称", 10)) << app.screenText();
  app.type("Front door");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("请输入名称", 10)) << app.screenText();
  EXPECT_TRUE(app.waitFor("您还未添加设备", 10)) << app.screenText();
  app.shot("the group's channels to choose");
}

// Live view's ☆ names the panes shown as a group in a question of its own:
// its field has the focus as it opens, so the name is typed at once; Esc
// leaves it and keeps nothing, Enter keeps the typed name and the ☆ is on.
TEST(FavoritesFlow, LiveViewsStarAsksTheNameWithTheFocusInItsFieldAndTakesEscAndEnter) {
  ns_RirIRE::zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"nat_ip": "127.0.0.1", "family_state": {"system": {"channels": 2,
      "sdk_infos": [{"Type": "SDK3", "Version": "2.0.0"}]}}})");
  appflow::FlowApp app("live view's star names the group", favorites_flows::returningUser());
  ASSERT_TRUE(appflow::openAddressForm(app));
  ASSERT_TRUE(appflow::fillAddressForm(app, sim.port, "admin", "admin123"));
  ASSERT_TRUE(app.click("保存"));
  ASSERT_TRUE(app.waitFor("设备添加成功", 60)) << app.screenText();
  ASSERT_TRUE(appflow::settled(app, "查看回放", 20)) << app.screenText();
  auto star = [&] {
    return qobject_cast<QPushButton *>(app.iconOf("QPushButton", "collectionButton"));
  };
  auto fieldFocused = [] {
    QWidget *focused = QApplication::focusWidget();
    return focused && focused->objectName() == "favortiesTextField";
  };

  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("collectionButton"); }, 20));
  ASSERT_TRUE(app.waitFor("请输入名称", 10)) << app.screenText();
  EXPECT_TRUE(app.waitUntil(fieldFocused, 5)) << "the name field has no focus";
  app.type("Door");
  app.shot("the name typed at once");
  app.key(Qt::Key_Escape);
  ASSERT_TRUE(app.waitGone("请输入名称", 10)) << "Esc left the question open";
  ASSERT_TRUE(star());
  EXPECT_FALSE(star()->isChecked()) << "Esc kept a group";
  EXPECT_TRUE(app.shows("查看回放")) << "Esc left live view\n" << app.screenText();

  ASSERT_TRUE(app.clickNamed("collectionButton"));
  ASSERT_TRUE(app.waitFor("请输入名称", 10)) << app.screenText();
  EXPECT_TRUE(app.waitUntil(fieldFocused, 5)) << "the name field has no focus";
  app.type("Door");
  app.key(Qt::Key_Return);
  ASSERT_TRUE(app.waitGone("请输入名称", 10)) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return star() && star()->isChecked(); }, 10));
  app.shot("the group kept, the star on");
}
