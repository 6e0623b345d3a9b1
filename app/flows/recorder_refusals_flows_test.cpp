// What the simulated four-channel recorder (tools/liveview/sim_app_camera.sh)
// refuses, as a person meets it in live view and playback: image settings
// its cameras do not have, and a recording its replay server will not
// stream. Each refusal is told in words of what happened and what to do,
// not as another fault.
#include <gtest/gtest.h>

#include <QString>
#include <ctime>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace recorder_refusals_flow {

using appflow::FlowApp;

// An RTSP server that answers OPTIONS and refuses every other request with
// 503, as a recorder with no replay stream left does.
const char kRefusingRtspServer[] = R"PY(
import re, socket, sys, threading
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(8)
print("PORT %d" % s.getsockname()[1], flush=True)
def serve(c):
    buf = b""
    while True:
        data = c.recv(65536)
        if not data:
            break
        buf += data
        while b"\r\n\r\n" in buf:
            head, _, buf = buf.partition(b"\r\n\r\n")
            m = re.search(rb"CSeq:\s*(\d+)", head, re.I)
            cseq = m.group(1) if m else b"0"
            if head.startswith(b"OPTIONS"):
                c.sendall(b"RTSP/1.0 200 OK\r\nCSeq: " + cseq +
                          b"\r\nPublic: OPTIONS, DESCRIBE, SETUP, PLAY, TEARDOWN\r\n\r\n")
            else:
                c.sendall(b"RTSP/1.0 503 Service Unavailable\r\nCSeq: " + cseq + b"\r\n\r\n")
    c.close()
def accept():
    while True:
        threading.Thread(target=serve, args=(s.accept()[0],), daemon=True).start()
threading.Thread(target=accept, daemon=True).start()
sys.stdin.read()
)PY";

class RecorderRefusalsFlow : public appflow::AppCameraFlow {
 protected:
  bool simConfig(const std::string &json) {
    int status = -1;
    peers_.run("curl -sf -X PUT --data-binary '" + json +
                   "' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
               &status);
    return status == 0;
  }
};

}  // namespace recorder_refusals_flow

using namespace recorder_refusals_flow;

TEST_F(RecorderRefusalsFlow, ImageSettingsACameraDoesNotHaveSaySo) {
  // Every camera answers its image capabilities with "not supported" (8).
  std::string routes;
  for (int channel = 1; channel <= 4; ++channel)
    routes += std::string(channel > 1 ? ", " : "") + "\"GET /ZEZE/V1.0/Channels/" +
              std::to_string(channel) +
              "/Image/Capabilities\": {\"json\": {\"Response\": {\"ResponseCode\": 0, "
              "\"StatusCode\": 8, \"StatusString\": \"Not Supported\", \"Data\": {}}}}";
  ASSERT_TRUE(simConfig("{\"routes\": {" + routes + "}}"));
  FlowApp app("image settings a camera does not have", appflow::addedByTheProgram(port_));
  // The picked pane plays (its title shows the stream's rate): a pane
  // still loading answers the tools with 正在加载中，请稍后.
  ASSERT_TRUE(app.waitUntil(
      [&] {
        for (const appflow::LivePaneShown &p : appflow::livePanesShown(app))
          if (p.title.startsWith("Demo camera 1") && p.title.contains("bps")) return true;
        return false;
      },
      60))
      << app.screenText();
  // A pane whose first picture is still on its way says so, and the person
  // asks again once it plays.
  bool answered = false;
  for (int tries = 0; tries < 5 && !answered; ++tries) {
    ASSERT_TRUE(app.clickNamed("imageSettingButton")) << app.screenText();
    ASSERT_TRUE(app.waitUntil(
        [&] { return app.shows("设备不支持(8)") || app.shows("正在加载中，请稍后"); }, 20))
        << app.screenText();
    answered = app.shows("设备不支持(8)");
    if (!answered) {
      app.waitGone("正在加载中，请稍后", 10);
      app.pump(1);
    }
  }
  EXPECT_TRUE(answered) << app.screenText();
  app.shot("not supported");
  EXPECT_FALSE(app.shows("图像参数获取失败，请重试")) << app.screenText();
  EXPECT_FALSE(app.shows("亮度")) << app.screenText();
}

TEST_F(RecorderRefusalsFlow, APlaybackTheRecorderRefusesSaysSo) {
  testsupport::PeerProcess refusing;
  ASSERT_TRUE(refusing.start({"/usr/bin/python3", "-c", kRefusingRtspServer}));
  const int refusingPort = refusing.waitPort();
  ASSERT_GT(refusingPort, 0) << refusing.errors();
  FlowApp app("a playback the recorder refuses", appflow::addedByTheProgram(port_));
  ASSERT_TRUE(app.waitFor("Demo camera 1", 60)) << app.screenText();
  // A recording of a minute ago, which the replay server refuses to send.
  const long base = static_cast<long>(std::time(nullptr)) - 90;
  ASSERT_TRUE(simConfig("{\"stream_base\": \"rtsp://127.0.0.1:" + std::to_string(refusingPort) +
                        "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, "
                        "\"Begin\": " +
                        std::to_string(base) + ", \"End\": " + std::to_string(base + 120) + "}]}"));
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  EXPECT_TRUE(app.waitFor("回放能力超出限制(2004)，请稍后再试", 40)) << app.screenText();
  app.shot("the refusal on the pane");
  EXPECT_FALSE(app.shows("实况流资源已满(2004)")) << app.screenText();
  refusing.closeInput();
}
