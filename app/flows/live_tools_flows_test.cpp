// The live screen's hands-on tools on the simulated four-channel recorder
// whose first channel is a PTZ dome (tools/liveview/sim_app_camera.sh with
// SIM_PTZ_CHANNEL=1): a pane held and dragged onto another swaps the two,
// titles and pictures; one dragged up onto the dustbin empties and its
// stream stops; the PTZ panel on the dome pans while a hand holds the
// picture and stops on release, adds a preset and goes to it; the alarm
// output panel switches the recorder's output. What reached the recorder is
// read back from its request log.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/live/screens/zq_ptz_presets_table_cell.h"
#include "app/panes/zq_pane_ptz_control.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace live_tools_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::grabWindow;
using namespace std::chrono_literals;

QWidget *topOf(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

using PaneShown = appflow::LivePaneShown;

std::vector<PaneShown> panesShown(FlowApp &app) { return appflow::livePanesShown(app); }

// The panes with no cover over their pictures: playing. (Channels 2 and 4
// are black and white, too few colours for a picture count.)
int playingPanes(FlowApp &app) {
  int n = 0;
  for (const PaneShown &p : panesShown(app))
    if (p.cell->coverView->isHidden() && p.cell->coverView3->isHidden()) ++n;
  return n;
}

std::string describe(FlowApp &app) {
  std::string s;
  for (const PaneShown &p : panesShown(app))
    s += "  pane " + std::to_string(p.rect.width()) + "x" + std::to_string(p.rect.height()) +
         " at " + std::to_string(p.rect.x()) + "," + std::to_string(p.rect.y()) + ": \"" +
         p.title.toStdString() + "\"\n";
  return s;
}

QStringList titles(FlowApp &app) {
  QStringList out;
  for (const PaneShown &p : panesShown(app)) out << p.title.section('(', 0, 0);
  return out;
}

// How colourful the middle of a pane's picture is: the mean spread of its
// pixels' channels. Channel 1 plays SMPTE bars, channel 2 a black and white
// pinwheel, so the two pictures tell apart at a glance.
double colourfulness(const QImage &image, const QRect &pane) {
  const QRect r =
      pane.adjusted(pane.width() / 5, pane.height() / 4, -pane.width() / 5, -pane.height() / 4);
  double sum = 0;
  int n = 0;
  for (int y = r.top(); y < r.bottom(); y += 3)
    for (int x = r.left(); x < r.right(); x += 3) {
      const QRgb c = image.pixel(x, y);
      sum += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)});
      ++n;
    }
  return n ? sum / n : 0;
}

// The recorder's requests so far of `method` on a path that holds `part`,
// their bodies.
std::vector<QJsonObject> requestsTo(foundation_test::ScratchFolder &peers, int port,
                                    const std::string &method, const QString &part) {
  const std::string log =
      peers.run("curl -sf http://127.0.0.1:" + std::to_string(port) + "/__sim/log");
  std::vector<QJsonObject> out;
  for (const QJsonValue &v : QJsonDocument::fromJson(QByteArray::fromStdString(log)).array()) {
    const QJsonObject r = v.toObject();
    if (r.value("method").toString().toStdString() != method ||
        !r.value("path").toString().contains(part))
      continue;
    out.push_back(QJsonDocument::fromJson(r.value("body").toString().toUtf8()).object());
  }
  return out;
}

// The PTZ commands the recorder was sent for channel 1, in order.
std::vector<int> ptzCommands(foundation_test::ScratchFolder &peers, int port) {
  std::vector<int> out;
  for (const QJsonObject &body :
       requestsTo(peers, port, "PUT", "/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl"))
    out.push_back(body.value("PTZCmd").toInt());
  return out;
}

// How many of the RTSP server's sessions of a channel are open now (its
// log's OPEN lines less its CLOSE lines).
int openSessionsOf(foundation_test::ScratchFolder &peers, int channel) {
  const std::string mount = " /live/" + std::to_string(channel) + "/";
  const std::string cmd = "f='" + peers.path() + "/rtsp.out'; echo $(( $(grep -c 'SESSION OPEN" +
                          mount + "' \"$f\") - $(grep -c 'SESSION CLOSE" + mount + "' \"$f\") ))";
  return std::atoi(peers.run(cmd).c_str());
}

// Another program's window on the same screen, for a flow that moves the
// keyboard focus away from the program's window and back through the X
// server (which has no window manager to ask).
class OtherWindow {
 public:
  OtherWindow() {
    window_.setTitle("another program");
    window_.setGeometry(10, 10, 200, 120);
  }
  void takeTheFocus(FlowApp &app) {
    window_.show();
    window_.requestActivate();
    ASSERT_TRUE(app.waitUntil([&] { return !topOf(app)->isActiveWindow(); }, 10))
        << "the program's window kept the focus";
  }
  // The hand let go over this window: the release goes here.
  void release(FlowApp &app) {
    QTest::mouseRelease(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    app.pump(0.1);
  }
  void giveBackTheFocus(FlowApp &app) {
    window_.hide();
    app.windowHandle()->requestActivate();
    ASSERT_TRUE(app.waitUntil([&] { return topOf(app)->isActiveWindow(); }, 10))
        << "the program's window never got the focus";
  }

 private:
  QWindow window_;
};

class LiveToolsFlow : public appflow::AppCameraFlow {
 protected:
  std::vector<std::string> cameraSettings() const override { return {"SIM_PTZ_CHANNEL=1"}; }
};

TEST_F(LiveToolsFlow, PanesSwapAndGoToTheBinAndTheDomeIsSteeredFromItsPane) {
  FlowApp app("panes swap and go to the bin, the dome is steered", onTheRecorder());
  ASSERT_TRUE(app.waitFor("Demo camera 4", 60)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton"); }, 20));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickIcon("QWidget", "screenButton_4"); }, 10));
  ASSERT_TRUE(app.waitUntil([&] { return panesShown(app).size() == 4; }, 30)) << describe(app);
  ASSERT_TRUE(app.waitUntil([&] { return playingPanes(app) == 4; }, 60)) << describe(app);
  ASSERT_EQ(titles(app),
            QStringList({"Demo camera 1", "Demo camera 2", "Demo camera 3", "Demo camera 4"}))
      << describe(app);
  app.shot("four panes playing");
  double barsFirst = 0, pinwheelSecond = 0;
  {
    const QImage image = grabWindow(app);
    const std::vector<PaneShown> panes = panesShown(app);
    barsFirst = colourfulness(image, panes[0].rect);
    pinwheelSecond = colourfulness(image, panes[1].rect);
    ASSERT_GT(barsFirst, pinwheelSecond + 40)
        << "bars " << barsFirst << ", pinwheel " << pinwheelSecond;
  }

  // Held, then dragged onto the second pane: the two swap, each picture
  // with its title.
  {
    const std::vector<PaneShown> panes = panesShown(app);
    app.drag(panes[0].rect.center(), panes[1].rect.center(), Qt::LeftButton, 12, 0.6);
  }
  ASSERT_TRUE(app.waitUntil(
      [&] {
        return titles(app) ==
               QStringList({"Demo camera 2", "Demo camera 1", "Demo camera 3", "Demo camera 4"});
      },
      10))
      << describe(app);
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QImage image = grabWindow(app);
        const std::vector<PaneShown> panes = panesShown(app);
        return colourfulness(image, panes[1].rect) > colourfulness(image, panes[0].rect) + 40;
      },
      20))
      << describe(app);
  app.shot("the first pane dragged onto the second: swapped");

  // Dragged up onto the dustbin over the head bar: the pane empties and
  // its stream stops; the others play on.
  ASSERT_TRUE(app.waitUntil([&] { return openSessionsOf(peers_, 4) > 0; }, 10));
  {
    const std::vector<PaneShown> panes = panesShown(app);
    const PaneShown &fourth = panes[3];
    // The pane's top must rise a quarter of its height above the grid's.
    const int rise = fourth.rect.y() - panes[0].rect.y() + fourth.rect.height() / 2;
    const QPoint from = fourth.rect.center();
    QWidget *bin = nullptr;
    app.press(from);
    app.pump(0.6);
    for (int i = 1; i <= 12; ++i) {
      const QPoint at = from - QPoint(0, rise * i / 12);
      QMouseEvent move(QEvent::MouseMove, QPointF(at), app.windowHandle()->mapToGlobal(QPointF(at)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QGuiApplication::sendEvent(app.windowHandle(), &move);
      app.pump(0.03);
    }
    for (QWidget *w : topOf(app)->findChildren<QWidget *>("deleteView"))
      if (w->isVisible()) bin = w;
    ASSERT_TRUE(bin) << "no dustbin while a pane is dragged";
    app.shot("the fourth pane held over the open dustbin");
    EXPECT_EQ(bin->property("backgroundColor").toString(), "#EF2538");
    app.release(from - QPoint(0, rise));
  }
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const QStringList now = titles(app);
        return now.size() == 4 && now[3].isEmpty() && now[0] == "Demo camera 2";
      },
      10))
      << describe(app);
  ASSERT_TRUE(app.waitUntil([&] { return openSessionsOf(peers_, 4) == 0; }, 20))
      << "channel 4's stream still open";
  EXPECT_GT(openSessionsOf(peers_, 1), 0);
  app.shot("the fourth pane emptied in the dustbin");

  // The dome's pane picked, the PTZ panel opens it alone with its arrows.
  app.clickAt(panesShown(app)[1].rect.center());
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("ptzButton"); }, 10)) << describe(app);
  ASSERT_TRUE(app.waitFor("云台控制", 10)) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return panesShown(app).size() == 1; }, 10)) << describe(app);
  // Its title names the device too now.
  ASSERT_TRUE(titles(app).first().endsWith("Demo camera 1")) << describe(app);
  app.shot("the PTZ panel on the dome");

  // Held on the picture's right edge the dome pans right until the hand
  // lets go: the start goes out at the press, the stop at the release.
  const QRect pane = panesShown(app).front().rect;
  const QPoint right(pane.right() - pane.width() / 10, pane.center().y());
  const size_t before = ptzCommands(peers_, port_).size();
  auto since = [&] {
    const std::vector<int> all = ptzCommands(peers_, port_);
    return std::vector<int>(all.begin() + static_cast<long>(std::min(before, all.size())),
                            all.end());
  };
  app.press(right);
  ASSERT_TRUE(app.waitUntil([&] { return !since().empty(); }, 10));
  app.shot("the picture held on its right: panning");
  // Held a while, it keeps turning: no stop until the hand lets go.
  app.pump(1);
  std::vector<int> sent = since();
  ASSERT_FALSE(sent.empty());
  const int pan = sent.front();
  EXPECT_EQ(pan, zq_live::ZQPtzCommand::kRight);
  for (int command : sent) EXPECT_EQ(command, pan) << "a stop before the release";
  app.release(right);
  ASSERT_TRUE(app.waitUntil([&] { return since().size() > sent.size(); }, 10));
  EXPECT_EQ(since().back(), zq_live::ZQPtzCommand::kStop) << "the release sends the stop";

  // Held again, and another window takes the focus before the hand lets go:
  // the release goes to that window, never to the program's, yet the dome
  // stops as the focus leaves. The same for a held zoom.
  {
    namespace ZQPtzCommand = zq_live::ZQPtzCommand;
    OtherWindow other;
    auto heldUntilTheFocusGoes = [&](const QPoint &at, int start) {
      other.giveBackTheFocus(app);
      app.pump(1);  // what the last step sent reaches the recorder
      const size_t held = since().size();
      app.press(at);
      ASSERT_TRUE(app.waitUntil([&] { return since().size() > held; }, 10));
      EXPECT_EQ(since().back(), start);
      other.takeTheFocus(app);
      ASSERT_TRUE(app.waitUntil(
          [&] { return since().size() > held + 1 && since().back() == ZQPtzCommand::kStop; }, 10))
          << "the dome kept moving after the focus left";
      const size_t stopped = since().size();
      other.release(app);
      app.pump(0.5);
      EXPECT_EQ(since().size(), stopped) << "a move after the stop";
    };
    heldUntilTheFocusGoes(right, ZQPtzCommand::kRight);
    if (HasFatalFailure()) return;
    app.shot("held, the focus gone to another window: stopped");
    other.giveBackTheFocus(app);
    ASSERT_TRUE(app.clickNamed("PTZButtonZoom"));
    ASSERT_TRUE(app.waitUntil([&] { return app.iconOf("QPushButton", "PTZAddButton"); }, 10));
    heldUntilTheFocusGoes(appflow::centreIn(app.iconOf("QPushButton", "PTZAddButton"), topOf(app)),
                          ZQPtzCommand::kZoomIn);
    if (HasFatalFailure()) return;
    other.giveBackTheFocus(app);
    ASSERT_TRUE(app.clickNamed("PTZButtonZoom"));
    ASSERT_TRUE(app.waitUntil([&] { return !app.iconOf("QPushButton", "PTZAddButton"); }, 10));
  }

  // A preset added: on a recorder it takes the first free number and is
  // named by it, with no name asked for.
  ASSERT_TRUE(app.clickNamed("PTZButtonCtrl"));
  ASSERT_TRUE(app.waitUntil(
      [&] { return !requestsTo(peers_, port_, "PUT", "/Channels/1/PTZ/Presets/1").empty(); }, 15))
      << app.screenText();
  EXPECT_EQ(requestsTo(peers_, port_, "PUT", "/Channels/1/PTZ/Presets/1").back().value("Name"),
            QString::fromUtf8("预置位001"));
  ASSERT_TRUE(app.waitFor(QString::fromUtf8("添加成功"), 10)) << app.screenText();
  app.shot("a preset added");
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("PTZButtonPreset"); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("预置位管理", 15)) << app.screenText();
  ASSERT_TRUE(app.waitFor(QString::fromUtf8("预置位001"), 10)) << app.screenText();
  ZQPtzPresetsTableCell *row = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (auto *c : topOf(app)->findChildren<ZQPtzPresetsTableCell *>())
          if (c->isVisible() && c->ptzPersetName()->text() == QString::fromUtf8("预置位001"))
            row = c;
        return row != nullptr;
      },
      5));
  app.pump(0.5);  // the sheet slides up
  app.clickAt(appflow::centreIn(row->ptzPersetButton(), topOf(app)));
  app.shot("the presets sheet, the preset chosen");
  ASSERT_TRUE(app.click("转到预置位"));
  ASSERT_TRUE(app.waitUntil(
      [&] { return !requestsTo(peers_, port_, "PUT", "/Channels/1/PTZ/Presets/1/Goto").empty(); },
      10))
      << app.screenText();
  ASSERT_TRUE(app.waitGone("预置位管理", 10));

  // Out of the PTZ panel, the alarm output panel lists the dome's siren
  // and its switch turns it on on the recorder.
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("ptzButton"); }, 10)) << app.screenText();
  ASSERT_TRUE(app.waitGone("云台控制", 10));
  ASSERT_TRUE(app.waitUntil([&] { return app.clickNamed("alarmOutButton"); }, 10));
  ASSERT_TRUE(app.waitFor("告警输出", 15)) << app.screenText();
  // Rows are numbered, whatever the recorder calls its outputs.
  ASSERT_TRUE(app.waitFor(QString::fromUtf8("告警输出1"), 10)) << app.screenText();
  ZQAlarmOutTableViewCell *output = nullptr;
  for (auto *c : topOf(app)->findChildren<ZQAlarmOutTableViewCell *>())
    if (c->isVisible()) output = c;
  ASSERT_TRUE(output);
  app.pump(0.5);  // the panel slides up
  app.shot("the alarm outputs");
  // The siren is off; its row's switch turns it on (run mode 2) on the
  // recorder, output 1 of channel 1.
  ASSERT_FALSE(output->alarmOutSwitch->isOn());
  app.clickAt(appflow::centreIn(output->alarmOutSwitch, topOf(app)));
  const QString siren = "/IO/OutputSwitches/101/BasicInfos";
  ASSERT_TRUE(app.waitUntil([&] { return !requestsTo(peers_, port_, "PUT", siren).empty(); }, 10))
      << app.screenText();
  EXPECT_EQ(requestsTo(peers_, port_, "PUT", siren).back().value("RunMode").toInt(), 2);
  ASSERT_TRUE(app.waitUntil([&] { return output->alarmOutSwitch->isOn(); }, 10));
  app.shot("the siren switched");
}

}  // namespace live_tools_flow
