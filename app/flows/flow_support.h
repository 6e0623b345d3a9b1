// What many flows do on the way to what they check: start the simulated
// recorder, open and fill the add screen's address form, read the window's
// pixels and the video panes on them. Each returns what a flow asserts,
// with the window's text when a step fails.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

class QMenu;
class QWidget;
class ZQLiveCollectionViewCell;
class ZQPanePlayerView;

namespace appflow {

// The simulated recorder of four channels, each its own test picture
// (tools/liveview/sim_app_camera.sh, its files under `work`), with the
// script's settings in `env` ("SIM_CHANNELS=17", "SIM_PTZ_CHANNEL=1"); its
// port, 0 if it did not start. Closing the process's input stops it.
int startAppCamera(testsupport::PeerProcess &camera, const std::string &work,
                   const std::vector<std::string> &env = {});

// A flow on the simulated recorder: started before each test with the
// script's settings the flow names, stopped after it.
class AppCameraFlow : public ::testing::Test {
 protected:
  // The script's settings ("SIM_PTZ_CHANNEL=1"), none by default.
  virtual std::vector<std::string> cameraSettings() const { return {}; }
  void SetUp() override {
    port_ = startAppCamera(camera_, peers_.path(), cameraSettings());
    ASSERT_GT(port_, 0) << camera_.errors();
  }
  void TearDown() override { camera_.closeInput(); }
  // The program started on the recorder as scripts/run.sh starts it.
  FlowOptions onTheRecorder() const;

  foundation_test::ScratchFolder peers_;
  testsupport::PeerProcess camera_;
  int port_ = 0;
};

// The replay server of the recording `file` on `port` (0: a free one), its
// pictures stamped from `base` (seconds since the epoch) on, at the paths
// the simulated recorder hands out; the password the recorder's.
bool startReplayServer(testsupport::PeerProcess &replay, const std::string &file, long base,
                       int port);

// The date and time the shown recordings screen's tool bar shows
// ("yyyy-MM-dd HH:mm:ss"); empty when it shows none.
std::string recordingsTimeShown(FlowApp &app);

// The moment a "yyyy-MM-dd HH:mm:ss" on the desktop's clock names; -1 for
// another text.
long desktopMoment(const std::string &text);

// One step of the camera startAppCamera started, once it is done:
// "switch-off" (its RTSP server and the front before it gone),
// "switch-on" (both back on their ports) or "password=NEW" (the device's
// own account the front takes from its next start: a password changed on
// the recorder).
bool cameraStep(testsupport::PeerProcess &camera, const std::string &step);

// A window manager (openbox) on the flows' X server, as a desktop has one:
// the window gets a frame, and Qt learns the frame's size from it. Started
// before the program; null when it did not come up. Ended with the flow.
std::unique_ptr<testsupport::PeerProcess> startWindowManager();

// The program started on the recorder at `port` as scripts/run.sh starts
// it: its own add of the device, the password from the environment.
FlowOptions addedByTheProgram(int port);

// From the launch's no-device prompt to the add screen's address form.
::testing::AssertionResult openAddressForm(FlowApp &app);

// The open address form filled in for a device on this host.
::testing::AssertionResult fillAddressForm(FlowApp &app, int port, const QString &user,
                                           const QString &password);

// The popup menu the program shows, if any.
QMenu *openPopupMenu();

// Clicks the button drawn at the end of the form row titled `title`: the
// one right of the title, level with it; false when there is none.
bool clickRowButton(FlowApp &app, const QString &title);

// The menu of the form row titled `title` (its button clicked), once it
// shows; in `menu` when given.
::testing::AssertionResult openRowMenu(FlowApp &app, const QString &title, QMenu **menu = nullptr);

// The open menu's row `downs` rows below the first picked with the keys, as
// a person does, and the menu gone.
::testing::AssertionResult chooseMenuRowByKeys(FlowApp &app, int downs);

// The open address form filled in for a device on this host that speaks
// ONVIF, its 媒体流协议 set by the keys to 协议3 (ZEZE/ONVIF), as a person
// adds such a camera.
::testing::AssertionResult fillOnvifAddressForm(FlowApp &app, int port, const QString &user,
                                                const QString &password);

// Whether `text` is shown whole inside the window and has stopped moving
// (a sheet or a menu sliding in), within `seconds`.
bool settled(FlowApp &app, const QString &text, double seconds = 10);

// The centre of point 1 to 9 of the visible gesture pad, in the window.
QPoint gesturePadPoint(FlowApp &app, int number);

// One stroke through the gesture pad's points in order, the button held
// all the way, as a hand draws a pattern.
void drawPattern(FlowApp &app, const std::vector<int> &numbers);

// The screen where the main window is, in the window's own coordinates:
// the panes draw their pictures through OpenGL, which a widget grab misses.
QImage grabWindow(FlowApp &app);

// How many coarse colours the rectangle holds: a picture has many, a bare
// pane or its message one or two.
size_t colourCount(const QImage &image, QRect r);

// A video surface the window shows, where it is in the window.
struct VideoPaneShown {
  ZQPanePlayerView *view = nullptr;
  QRect rect;
};

// The video surfaces the window shows, not under a cover or a screen
// pushed over them.
std::vector<VideoPaneShown> videoPanesShown(FlowApp &app);

// Whether the rectangle holds a picture rather than a pane's cover. Not by
// its number of colours alone: the cover's spinner and texts come to some
// 25 coarse colours, a black and white test pattern to about as many. A
// cover is one colour but for its texts, while no colour fills four fifths
// of a picture, black around a fisheye's circle included.
bool holdsAPicture(const QImage &image, QRect r);

// A live view pane the window shows: where, and the title written over its
// picture.
struct LivePaneShown {
  ZQLiveCollectionViewCell *cell = nullptr;
  QRect rect;  // in the window
  QString title;
};

// The live view panes the window shows, left to right and top to bottom.
std::vector<LivePaneShown> livePanesShown(FlowApp &app);

// Whether a pane's title draws `shown` of its whole `title` short of its
// later parts: the rate or the stream left off where a part starts (after
// a space or at its bracket), not in the middle of one.
bool paneTitleShortAtAPart(const QString &shown, const QString &title);

// Waits until at least `count` of the shown video surfaces hold a picture.
bool waitForPictures(FlowApp &app, size_t count, double seconds);

// The step's picture (FlowApp::shot); a window larger than the flows'
// screen is drawn whole from its widgets in place of the screen's part.
fs::path shotWhole(FlowApp &app, const std::string &step);

// The texts of the main window that are cut: wider (or, wrapped, taller)
// than their label or button, or cut by a parent or the window's edge;
// one line each, "" when every text shows whole. A widget inside a
// scrolled area counts whole, as a person scrolls to its rows.
std::string textsCutOff(const std::vector<Seen> &seen, const QWidget *top);

// Where a seen label or button draws its plain text (in the window);
// empty for a widget that draws none of its own.
QRect drawnTextRect(const Seen &v);

// Texts of the main window drawn over each other: two whose drawn
// rectangles cross, neither inside the other's widget; "" when none.
std::string textsOverlapping(const std::vector<Seen> &seen, const QWidget *top);

// The kit's bar menu button, once it shows (within `seconds`), clicked,
// and the side menu's row `section` clicked once the menu has settled.
::testing::AssertionResult openSectionByKitMenuButton(FlowApp &app, const QString &section,
                                                      double seconds = 10);

// An alarm event's gallery opened by its row's picture button, once the
// gallery shows at least `count` pictures: their squares in `squares`, in
// the grid's order.
::testing::AssertionResult openAlarmPictures(FlowApp &app, size_t count,
                                             std::vector<QWidget *> &squares);

// The side menu brought out as a person does without a menu button: a
// rightward drag over the content's left part.
void dragOutSideMenu(FlowApp &app);

// The side menu dragged out and its row `section` clicked once the menu
// has slid in; false when the row never showed or took no click.
bool openSectionFromSideMenu(FlowApp &app, const QString &section);

// The side menu's row `section` by the bar's menu button (the kit's, or
// the recordings' own), a tap first bringing back bars a full-window
// picture hid; succeeds once the screen shows `shown`.
::testing::AssertionResult openSectionByMenuButton(FlowApp &app, const QString &section,
                                                   const QString &shown);

// Bytes written as lower-case hex, two digits each.
std::string hexOfBytes(const std::string &bytes);

// The Wi-Fi lab (tools/wifi_lab.py) from a flow inside it
// (runFlowInWiFiLab): one lab command ("join home", "log receiver", ...)
// and its answer's lines; nothing when the lab said no.
std::optional<std::string> wifiLabCommand(const std::vector<std::string> &words);

// The lab's wl0 is a veth, which the kernel's class folder shows as wired;
// shown as a Wi-Fi card's, with its "wireless" folder, on a copy of the
// folder mounted over it in the flow's own mount namespace (the one
// `ip netns exec` gave it). False when it could not be.
bool showWiFiLabLinkAsWireless();

// NetworkManager (tools/nm_mock.py on a bus of the flow's own) with wl0 as
// its Wi-Fi device "wlan": the program reads the joined network from it.
class WiFiLabNetworkManager {
 public:
  WiFiLabNetworkManager();
  ~WiFiLabNetworkManager();
  // Started, wl0 activated; false with the mock's output in `why`.
  bool start(std::string *why);
  // One of the mock's commands ("ap wlan home <hex> <bssid>", "active wlan
  // home", "active wlan -").
  bool run(const std::string &command);
  // An access point of wl0 named by these bytes.
  bool addAccessPoint(const std::string &name, const std::string &ssid, const std::string &bssid);
  // The bus the program is pointed at: DBUS_SYSTEM_BUS_ADDRESS.
  const std::string &bus() const { return bus_; }

 private:
  std::unique_ptr<testsupport::PeerProcess> nm_;
  std::string bus_;
};

}  // namespace appflow
