// The sound of a live pane whose camera sends it in a format the player has
// no decoder for (the simulated recorder's channels with G.722 sound): the
// pane plays its pictures, and turning its sound on says why nothing is
// heard instead of staying mute; a recording of it holds the pictures and
// says so.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/kit/screens/zq_hud_view.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace live_sound_flow {

using appflow::FlowApp;
using appflow::FlowOptions;

// The first pane's title once it plays (it shows the stream's rate); empty
// before.
QString playingTitle(FlowApp &app) {
  for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
    if (p.title.startsWith("Demo camera 1") && p.title.contains("bps") &&
        p.cell->coverView->isHidden() && p.cell->coverView3->isHidden())
      return p.title;
  return {};
}

TEST(LiveSoundFlow, APaneWhoseSoundCannotBeDecodedSaysSoWhenItsSoundIsTurnedOn) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = appflow::startAppCamera(
      camera, peers.path(), {"SIM_CHANNELS=1", "SIM_STREAM_ARGS=--channel-audio g722"});
  ASSERT_GT(port, 0) << camera.errors();

  FlowOptions options = appflow::addedByTheProgram(port);
  options.env.push_back("SDL_AUDIODRIVER=dummy");  // a sound output to turn on
  FlowApp app("sound the player cannot decode", options);
  ASSERT_TRUE(app.waitUntil([&] { return !playingTitle(app).isEmpty(); }, 60)) << app.screenText();
  app.shot("the pane plays");

  ASSERT_TRUE(app.clickNamed("soundButton"));
  ASSERT_TRUE(app.waitFor("音频格式不支持(1522)", 20)) << app.screenText();
  EXPECT_FALSE(app.shows("开始扬声器")) << app.screenText();
  app.shot("its sound turned on: the format is not supported");
  // The pictures go on.
  app.pump(2);
  EXPECT_FALSE(playingTitle(app).isEmpty()) << app.screenText();
  camera.closeInput();
}

// Recording that pane: its file cannot take the sound either, so the
// recording goes on with the pictures and the window says it holds video
// only; stopped, it is saved as any other.
TEST(LiveSoundFlow, ARecordingOfSoundThePlayerCannotDecodeSaysItHoldsVideoOnly) {
  foundation_test::ScratchFolder peers;
  testsupport::PeerProcess camera;
  const int port = appflow::startAppCamera(
      camera, peers.path(), {"SIM_CHANNELS=1", "SIM_STREAM_ARGS=--channel-audio g722"});
  ASSERT_GT(port, 0) << camera.errors();

  FlowApp app("a recording without its sound", appflow::addedByTheProgram(port));
  ASSERT_TRUE(app.waitUntil([&] { return !playingTitle(app).isEmpty(); }, 60)) << app.screenText();
  ASSERT_TRUE(app.clickNamed("videoButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("录像仅含视频", 30)) << app.screenText();
  app.shot("recording: it holds video only");
  EXPECT_FALSE(app.shows("录像失败")) << app.screenText();
  // It records on, and the pane plays on.
  app.pump(2);
  EXPECT_FALSE(playingTitle(app).isEmpty()) << app.screenText();
  // The notice takes the clicks while it is up.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (QWidget *w : static_cast<QWidget *>(app.window())->findChildren<QWidget *>())
          if (dynamic_cast<ZQHudView *>(w) && w->isVisible()) return false;
        return true;
      },
      20));
  ASSERT_TRUE(app.clickNamed("videoButton")) << app.screenText();
  EXPECT_TRUE(app.waitFor("录像已保存", 30)) << app.screenText();
  app.shot("the recording saved");
  camera.closeInput();
}

}  // namespace live_sound_flow
