// The favourites section as a person uses it: a new group named in the
// kit's question inside the window, Esc leaving it unnamed and Enter
// taking the typed name on to the channels.
#include <gtest/gtest.h>

#include <QString>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"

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
