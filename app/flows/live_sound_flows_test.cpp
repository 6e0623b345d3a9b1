// The sound of a live pane whose camera sends it in a format the player has
// no decoder for (the simulated recorder's channels with G.722 sound): the
// pane plays its pictures, and turning its sound on says why nothing is
// heard instead of staying mute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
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

}  // namespace live_sound_flow
