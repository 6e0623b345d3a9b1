// Live view walked with Tab, in the portrait and the landscape window, the
// third pane picked: no stop of the keyboard lands on a pane's recording
// mark, which draws nothing while the pane does not record; with the focus
// on it, the window drew it as an empty light-blue box in the pane's
// corner.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

namespace live_keyboard_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// Whether the focus is on a pane's recording mark that shows no recording.
bool onAnIdleMark() {
  auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
  if (!button || button->text() != "REC" || button->isChecked()) return false;
  for (QWidget *w = button->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<ZQLiveCollectionViewCell *>(w)) return true;
  return false;
}

class LiveKeyboardFlow : public appflow::AppCameraFlow {
 protected:
  void tabThroughLiveView(const std::string &flow, const std::vector<std::string> &window) {
    FlowOptions options = appflow::addedByTheProgram(port_);
    options.args.insert(options.args.end(), window.begin(), window.end());
    FlowApp app(flow, options);
    ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
    ASSERT_TRUE(app.waitUntil([&] { return appflow::livePanesShown(app).size() >= 4; }, 30));
    ASSERT_TRUE(appflow::waitForPictures(app, 4, 60)) << app.screenText();
    const std::vector<appflow::LivePaneShown> panes = appflow::livePanesShown(app);
    app.clickAt(panes[2].rect.center());
    app.pump(1);
    // Round every stop of the window and more: a stop per control.
    std::string marks;
    for (int stop = 1; stop <= 40; ++stop) {
      app.key(Qt::Key_Tab);
      app.pump(0.1);
      if (!onAnIdleMark()) continue;
      if (marks.empty()) app.shot("an empty mark over a pane");
      marks += " " + std::to_string(stop);
    }
    EXPECT_EQ(marks, "") << "Tabs that stop on a pane's idle recording mark, drawn as an empty "
                            "box over the pane";
    app.shot("after forty Tabs");
  }
};

}  // namespace live_keyboard_flow

using live_keyboard_flow::LiveKeyboardFlow;

TEST_F(LiveKeyboardFlow, TabNeverStopsOnAPanesIdleMarkInPortrait) {
  tabThroughLiveView("Tab through live view in portrait", {});
}

TEST_F(LiveKeyboardFlow, TabNeverStopsOnAPanesIdleMarkInLandscape) {
  tabThroughLiveView("Tab through live view in landscape", {"--window", "1280x712"});
}
