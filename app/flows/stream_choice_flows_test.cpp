// Live view's stream choice as a person opens it on a recorder: every
// option's title is drawn inside its button. (The program ships Chinese
// string tables only, so an English desktop shows these titles in Chinese
// too; the English titles' fit is the screen tests' and shots'.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <string>

#include "app/flows/flow_app.h"
#include "app/live/screens/zq_live_option_button.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;
using ns_RirIRE::zeze_test::SimDevice;
using zq_live_layout::ZQLiveOptionButton;

// The options shown whose drawn lines run past their button's sides.
std::string titlesOutside() {
  std::string out;
  int shown = 0;
  for (QWidget *top : QApplication::topLevelWidgets())
    for (QWidget *w : top->findChildren<QWidget *>()) {
      // The option buttons carry no meta-object of their own.
      auto *b = dynamic_cast<ZQLiveOptionButton *>(w);
      if (!b || !b->isVisible() || b->text().isEmpty()) continue;
      ++shown;
      const zq_live_layout::ZQFittedTitle fitted = b->fittedTitle();
      const QFontMetrics metrics(fitted.font);
      for (const QString &line : fitted.lines)
        if (metrics.horizontalAdvance(line) > b->width() - 4)
          out += "  \"" + line.toStdString() + "\" in " + std::to_string(b->width()) + " px\n";
    }
  if (shown == 0) out = "no option shown";
  return out;
}

void openStreamChoice(const std::string &lang, const std::string &flow) {
  SimDevice sim;
  ASSERT_TRUE(sim.start());
  sim.config(R"({"family_state":{"system":{"channels":4,
      "sdk_infos":[{"Type":"SDK3","Version":"2.0.0"}]}}})");
  FlowOptions options;
  options.lang = lang;
  // The program's own add of a LAN device: it agrees, enters without an
  // account, adds the recorder and opens live view on its channels.
  options.args = {"--add-device", "127.0.0.1:" + std::to_string(sim.port), "--user", "admin"};
  options.env = {"TALVEX_PASSWORD=admin123"};
  FlowApp app(flow, options);
  ASSERT_TRUE(app.waitFor("Camera 001", 60)) << app.screenText();
  app.shot("live view on the recorder");
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("streamButton"); }, 20))
      << app.screenText();
  app.pump(0.5);
  app.shot("the stream choice");
  EXPECT_EQ(titlesOutside(), "") << app.screenText();
}

}  // namespace

TEST(StreamChoiceFlow, TheOptionsTitlesFitTheirButtons) {
  openStreamChoice("zh_CN.UTF-8", "the stream options fit their buttons");
}
