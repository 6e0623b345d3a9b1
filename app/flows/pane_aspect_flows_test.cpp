// A camera's picture keeps its shape in the program's video panes: added
// by address against the simulated four-channel recorder on 127.0.0.1
// (tools/liveview/sim_app_camera.sh, 16:9 streams), live view's panes (four
// and one, and the still a pane shows while its stream starts), the
// recordings screen's pane and a fisheye channel's pane show each picture
// letterboxed, bars in the pane's own colour above and below (or beside)
// it, measured on the screen's pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"
#include "testsupport/playback_fixture.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace pane_aspect_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::grabWindow;
using appflow::startAppCamera;
using appflow::waitForPictures;
using namespace std::chrono_literals;

// The simulated recorder's streams: main 1280x720, sub 640x360.
constexpr double kStreamAspect = 16.0 / 9.0;

// How many times the fisheye channel's ten-second clip plays on.
constexpr int kFisheyeClipRounds = 18;

FlowOptions aReturningUser() {
  FlowOptions options;
  options.consented = true;
  return options;
}

using PaneOnScreen = appflow::VideoPaneShown;

std::vector<PaneOnScreen> panesShown(FlowApp &app) { return appflow::videoPanesShown(app); }

bool near(QRgb a, QColor b, int tolerance = 6) {
  return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
         std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// What a pane shows, read from the screen's pixels: inside the pane's
// one-pixel margin, the runs of the bar colour from each edge inwards
// (their median over the pane's width or height: the pane's own labels
// lie over some of them) and the rectangle between, the picture.
struct Measured {
  int barTop = 0, barBottom = 0, barLeft = 0, barRight = 0;
  QRect picture;  // in the window
  double aspect() const {
    return picture.height() > 0 ? double(picture.width()) / picture.height() : 0;
  }
  std::string describe() const {
    std::ostringstream s;
    s << "bars top " << barTop << ", bottom " << barBottom << ", left " << barLeft << ", right "
      << barRight << "; picture " << picture.width() << "x" << picture.height() << " at "
      << picture.x() << "," << picture.y();
    return s.str();
  }
};

int median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// `over` are the rectangles of what the pane draws over its picture (its
// name and rate, its buttons): a column under one of them is not read for
// the bar at the end of the pane the text lies at (above or below the
// middle, or both for a text across it), a row not for the bar at its side.
// A column of bar alone (beside a narrow picture) says nothing of the bars
// above and below. A title along the bottom that has grown its rate covers
// most columns, and its letters lie in the bar: the columns clear of every
// text are read, and all columns only when fewer than eight are clear.
Measured measure(const QImage &image, QRect pane, QColor bar, const std::vector<QRect> &over) {
  const QRect inner = pane.adjusted(1, 1, -1, -1).intersected(image.rect());
  const QPoint middle = inner.center();
  auto isBar = [&](int x, int y) { return near(image.pixel(x, y), bar); };
  // Labels come as the extent of their letters (textsOver). A text as tall
  // as half the pane is a wrapped message whose letters cross few of its
  // rows: the medians see past it.
  auto columnCovered = [&](int x, bool atTop) {
    for (const QRect &r : over)
      if (x >= r.left() && x <= r.right() &&
          (atTop ? r.top() <= middle.y() : r.bottom() >= middle.y()))
        return true;
    return false;
  };
  auto rowCovered = [&](int y, bool atLeft) {
    for (const QRect &r : over)
      if (r.height() < inner.height() / 2 && y >= r.top() && y <= r.bottom() &&
          (atLeft ? r.left() <= middle.x() : r.right() >= middle.x()))
        return true;
    return false;
  };
  std::vector<int> tops, bottoms, allTops, allBottoms;
  for (int x = inner.left(); x <= inner.right(); ++x) {
    int t = 0, b = 0;
    while (t < inner.height() && isBar(x, inner.top() + t)) ++t;
    if (t == inner.height()) continue;
    while (b < inner.height() - t && isBar(x, inner.bottom() - b)) ++b;
    allTops.push_back(t);
    allBottoms.push_back(b);
    if (!columnCovered(x, true)) tops.push_back(t);
    if (!columnCovered(x, false)) bottoms.push_back(b);
  }
  constexpr size_t kFewColumns = 8;
  if (tops.size() < kFewColumns) tops = allTops;
  if (bottoms.size() < kFewColumns) bottoms = allBottoms;
  Measured m;
  m.barTop = median(tops);
  m.barBottom = std::min(median(bottoms), inner.height() - m.barTop);
  const int top = inner.top() + m.barTop, bottom = inner.bottom() - m.barBottom;
  std::vector<int> lefts, rights;
  for (int y = top; y <= bottom; ++y) {
    int l = 0, r = 0;
    while (l < inner.width() && isBar(inner.left() + l, y)) ++l;
    while (r < inner.width() - l && isBar(inner.right() - r, y)) ++r;
    if (!rowCovered(y, true)) lefts.push_back(l);
    if (!rowCovered(y, false)) rights.push_back(r);
  }
  m.barLeft = median(lefts);
  m.barRight = std::min(median(rights), inner.width() - m.barLeft);
  m.picture =
      QRect(QPoint(inner.left() + m.barLeft, top), QPoint(inner.right() - m.barRight, bottom));
  return m;
}

// The texts the window shows over `pane`.
// A label wider than its line (a pane's title spans the pane to cut a long
// name) covers only where its letters are drawn.
std::vector<QRect> textsOver(FlowApp &app, QRect pane) {
  std::vector<QRect> out;
  for (const appflow::Seen &v : app.seen()) {
    if (!v.rect.intersects(pane) || v.rect.contains(pane)) continue;
    QRect r = v.rect;
    if (auto *label = qobject_cast<QLabel *>(v.widget); label && !label->wordWrap()) {
      const int drawn = label->fontMetrics().horizontalAdvance(v.text) + 6;
      if (drawn < r.width()) {
        const Qt::Alignment a = label->alignment();
        const int left = a & Qt::AlignRight     ? r.right() - drawn
                         : a & Qt::AlignHCenter ? r.center().x() - drawn / 2
                                                : r.left();
        r = QRect(left, r.top(), drawn, r.height());
      }
    }
    out.push_back(r);
  }
  return out;
}

// Checks that `pane` (with the texts `over` it) shows a picture of `aspect`
// letterboxed in bars of `bar`: the bars on the sides the pane has to
// spare, the two of a pair within a pixel of each other, none on the
// others, and the picture between them of the stream's shape.
void expectLetterboxed(const QImage &image, const PaneOnScreen &pane,
                       const std::vector<QRect> &over, QColor bar, double aspect,
                       const std::string &what) {
  const Measured m = measure(image, pane.rect, bar, over);
  SCOPED_TRACE(what + ": pane " + std::to_string(pane.rect.width()) + "x" +
               std::to_string(pane.rect.height()) + ", bar " + bar.name().toStdString() + ", " +
               m.describe());
  const QRect inner = pane.rect.adjusted(1, 1, -1, -1);
  const double paneAspect = double(inner.width()) / inner.height();
  if (paneAspect < aspect * 0.97) {
    EXPECT_GT(m.barTop + m.barBottom, 2);
    EXPECT_LE(std::abs(m.barTop - m.barBottom), 1);
    EXPECT_LE(m.barLeft + m.barRight, 1);
  } else if (paneAspect > aspect * 1.03) {
    EXPECT_GT(m.barLeft + m.barRight, 2);
    EXPECT_LE(std::abs(m.barLeft - m.barRight), 1);
    EXPECT_LE(m.barTop + m.barBottom, 1);
  }
  EXPECT_NEAR(m.aspect() / aspect, 1.0, 0.03);
  // Not by its number of colours: a black and white pattern drawn in true
  // greys comes to 16 coarse ones.
  EXPECT_TRUE(appflow::holdsAPicture(image, m.picture)) << "no picture between the bars";
}

// The same, the texts over the pane read now.
void expectLetterboxed(FlowApp &app, const QImage &image, const PaneOnScreen &pane, QColor bar,
                       double aspect, const std::string &what) {
  expectLetterboxed(image, pane, textsOver(app, pane.rect), bar, aspect, what);
}

class PaneAspectFlow : public appflow::AppCameraFlow {
 protected:
  // Adds the recorder by the add screen's address form and opens its live
  // view with the form's 开始预览.
  void addAndPreview(FlowApp &app) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillAddressForm(app, port_, "admin", "admin123"));
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
  }
};

TEST_F(PaneAspectFlow, LiveViewKeepsThePicturesShapeInFourPanesAndInOne) {
  FlowApp app("live view keeps the picture's shape", aReturningUser());
  addAndPreview(app);
  // Four panes of about 3:2 on the phone-shaped window: bars above and
  // below each 16:9 picture.
  ASSERT_TRUE(waitForPictures(app, 4, 60)) << app.screenText();
  app.shot("four panes playing");
  {
    const QImage image = grabWindow(app);
    const std::vector<PaneOnScreen> panes = panesShown(app);
    ASSERT_EQ(panes.size(), 4u);
    for (const PaneOnScreen &p : panes)
      expectLetterboxed(app, image, p, p.view->palette().color(QPalette::Window), kStreamAspect,
                        "four panes");
  }
  // The layout button's choice of one pane: the pane grows to the width
  // of the window and the picture with it, still in its shape once the
  // main stream plays there.
  ASSERT_TRUE(app.clickIcon("QWidget", "screenButton"));
  app.shot("the layouts");
  ASSERT_TRUE(app.clickIcon("QWidget", "screenButton_1"));
  ASSERT_TRUE(app.waitUntil([&] { return panesShown(app).size() == 1; }, 10));
  ASSERT_TRUE(waitForPictures(app, 1, 30));
  // The pane's stream starts again, at the main stream: until it plays the
  // pane says so ("启流中", "解码中") over the picture.
  // Meanwhile it shows the channel's still picture, which keeps the
  // picture's shape too. A grab can catch the window in the middle of the
  // resize, the pane's four-pane picture stretched to its new size for a
  // frame: the still is looked for on every such screen while the pane
  // starts, and if none shows it in its shape the last one is checked.
  struct StillSeen {
    QImage image;
    PaneOnScreen pane;
    std::vector<QRect> over;
    QColor bar;
  };
  std::optional<StillSeen> still;
  bool stillInShape = false;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        const bool starting = app.shows("启流中") || app.shows("解码中");
        if (starting && !stillInShape) {
          const QImage image = grabWindow(app);
          for (QWidget *w : static_cast<QWidget *>(app.window())->findChildren<QWidget *>()) {
            auto *cell = dynamic_cast<ZQLiveCollectionViewCell *>(w);
            if (!cell || !cell->isVisible() || !cell->playerView) continue;
            const QRect r(cell->mapTo(static_cast<QWidget *>(app.window()), QPoint(0, 0)),
                          cell->size());
            if (r.width() < 380 || !appflow::holdsAPicture(image, r)) continue;
            // The still lies on the pane's cover, in the cover's colour.
            const QWidget *cover = cell->coverView;
            still =
                StillSeen{image,
                          {cell->playerView, r},
                          textsOver(app, r),
                          (cover ? cover : cell->playerView)->palette().color(QPalette::Window)};
            const Measured m = measure(image, r, still->bar, still->over);
            stillInShape = std::abs(m.aspect() / kStreamAspect - 1.0) < 0.03 &&
                           std::abs(m.barTop - m.barBottom) <= 1;
            if (stillInShape) app.shot("one pane starting, its still");
          }
        }
        return !starting;
      },
      30))
      << app.screenText();
  if (still)
    expectLetterboxed(still->image, still->pane, still->over, still->bar, kStreamAspect,
                      "the still of one pane");
  ASSERT_TRUE(waitForPictures(app, 1, 30));
  // The starting texts can be gone a moment before the main stream's
  // first picture takes the pane: the check is on the pane once a
  // picture of the stream's shape stands there, within a while.
  app.waitUntil(
      [&] {
        const std::vector<PaneOnScreen> shown = panesShown(app);
        if (shown.size() != 1) return false;
        const Measured m = measure(grabWindow(app), shown[0].rect,
                                   shown[0].view->palette().color(QPalette::Window),
                                   textsOver(app, shown[0].rect));
        return std::abs(m.aspect() / kStreamAspect - 1.0) < 0.03;
      },
      15);
  app.shot("one pane playing");
  const QImage image = grabWindow(app);
  const std::vector<PaneOnScreen> panes = panesShown(app);
  ASSERT_EQ(panes.size(), 1u);
  EXPECT_GT(panes[0].rect.width(), 380);
  expectLetterboxed(app, image, panes[0], panes[0].view->palette().color(QPalette::Window),
                    kStreamAspect, "one pane");
}

TEST_F(PaneAspectFlow, PlaybackPanesKeepThePicturesShape) {
  // The recorder's one recording of channel 1 (640x360), from a minute and
  // a half ago, served by the replay server at the recorder's replay
  // address of channel 1, whatever start the recordings screen asks for.
  testsupport::PlaybackRecording recording("h264", 120);
  ASSERT_FALSE(recording.path().empty());
  const long base = static_cast<long>(std::time(nullptr)) - 90;
  testsupport::PeerProcess replay;
  ASSERT_TRUE(replay.start({"/usr/bin/python3",
                            std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_replay_server.py",
                            "--user", "admin", "--password", "admin123", "--mount-pattern",
                            "/c1/b[0-9]+/e[0-9]+/.*?/replay", "--file", recording.path(), "--base",
                            std::to_string(base)}));
  const int replayPort = replay.waitPort();
  ASSERT_GT(replayPort, 0) << replay.errors();

  FlowApp app("playback panes keep the picture's shape", aReturningUser());
  addAndPreview(app);
  ASSERT_TRUE(waitForPictures(app, 4, 60)) << app.screenText();
  // From here the recorder hands out the replay server's addresses, and
  // its recording.
  const std::string config =
      "{\"stream_base\": \"rtsp://127.0.0.1:" + std::to_string(replayPort) +
      "\", \"records\": [{\"FileName\": \"rec\", \"RecordType\": 128, \"Begin\": " +
      std::to_string(base) + ", \"End\": " + std::to_string(base + 120) + "}]}";
  int status = -1;
  peers_.run("curl -sf -X PUT --data-binary '" + config +
                 "' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
             &status);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(app.click("查看回放")) << app.screenText();
  ASSERT_TRUE(app.waitFor("回放", 10)) << app.screenText();
  // The recordings screen on the selected channel, one pane of about
  // 10:9: bars above and below the recording's 16:9 pictures.
  ASSERT_TRUE(waitForPictures(app, 1, 30)) << app.screenText();
  app.shot("playback playing");
  const QImage image = grabWindow(app);
  const std::vector<PaneOnScreen> panes = panesShown(app);
  ASSERT_EQ(panes.size(), 1u);
  expectLetterboxed(app, image, panes[0], panes[0].view->palette().color(QPalette::Window),
                    double(testsupport::kRecordingWidth) / testsupport::kRecordingHeight,
                    "playback");
  replay.closeInput();
}

// The extent of what is not black along row `y` of `r`: a fisheye circle's
// width on its padding.
int litWidth(const QImage &image, QRect r, int y) {
  auto lit = [&](int x) {
    const QRgb c = image.pixel(x, y);
    return std::max({qRed(c), qGreen(c), qBlue(c)}) > 48;
  };
  int left = r.left(), right = r.right();
  while (left <= right && !lit(left)) ++left;
  while (right >= left && !lit(right)) --right;
  return right - left + 1;
}

TEST_F(PaneAspectFlow, AFisheyeCircleStaysRoundInAPane) {
  // Channel 1 plays tools/fisheye_gen.py's stream: 640x480, the circle of
  // 480 in its middle on black.
  const std::string dir = peers_.path() + "/fisheye";
  int status = -1;
  peers_.run("mkdir -p '" + dir + "' && /usr/bin/python3 '" + std::string(TALVEX_SOURCE_DIR) +
                 "/tools/fisheye_gen.py' --out '" + dir + "' --frames 250 --gop 25 >/dev/null 2>&1",
             &status);
  ASSERT_EQ(status, 0);
  {
    std::ifstream in(dir + "/fisheye.aus", std::ios::binary);
    const std::string aus((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string clip;
    for (size_t at = 0; at + 4 <= aus.size();) {
      const size_t len = (size_t(uint8_t(aus[at])) << 24) | (size_t(uint8_t(aus[at + 1])) << 16) |
                         (size_t(uint8_t(aus[at + 2])) << 8) | size_t(uint8_t(aus[at + 3]));
      ASSERT_LE(at + 4 + len, aus.size());
      clip.append(aus, at + 4, len);
      at += 4 + len;
    }
    // The server plays its file once per client: ten seconds of clip end
    // before a loaded machine has shown the other panes and the guide, and
    // the pane then says it gets no stream. The clip, which starts on a key
    // frame with its parameter sets, repeats to three minutes, longer than
    // the waits below together, at no more encoding.
    std::ofstream annexB(dir + "/fisheye.h264", std::ios::binary);
    for (int round = 0; round < kFisheyeClipRounds; ++round)
      annexB.write(clip.data(), static_cast<std::streamsize>(clip.size()));
  }
  peers_.run("ffmpeg -loglevel error -y -r 25 -f h264 -i '" + dir + "/fisheye.h264' -c copy '" +
                 dir + "/fisheye.mp4'",
             &status);
  ASSERT_EQ(status, 0);
  testsupport::PeerProcess fisheye;
  ASSERT_TRUE(fisheye.start(
      {"/usr/bin/python3", std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py", "--auth",
       "digest", "--user", "admin", "--password", "admin123", "--file", dir + "/fisheye.mp4"}));
  const int fisheyePort = fisheye.waitPort();
  ASSERT_GT(fisheyePort, 0) << fisheye.errors();
  std::string routes;
  for (int stream = 0; stream < 3; ++stream)
    routes += std::string(stream ? ", " : "") + "\"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/" +
              std::to_string(stream) +
              "/LiveStreamURL\": {\"json\": {\"Response\": {\"ResponseCode\": 0, "
              "\"StatusCode\": 0, \"StatusString\": \"OK\", \"Data\": {\"URL\": "
              "\"rtsp://127.0.0.1:" +
              std::to_string(fisheyePort) +
              "/file\", \"LoginName\": \"admin\", \"PIN\": \"admin123\"}}}}";
  peers_.run("curl -sf -X PUT --data-binary '{\"routes\": {" + routes +
                 "}}' http://127.0.0.1:" + std::to_string(port_) + "/__sim/config",
             &status);
  ASSERT_EQ(status, 0);

  FlowApp app("a fisheye circle stays round in a pane", aReturningUser());
  addAndPreview(app);
  // The fisheye picture brings the fisheye mode's first-time guide over
  // the panes: read, and put away.
  ASSERT_TRUE(app.waitFor("我知道了", 60)) << app.screenText();
  app.shot("the fisheye guide");
  ASSERT_TRUE(app.click("我知道了"));
  ASSERT_TRUE(waitForPictures(app, 4, 30)) << app.screenText();
  // A pane shows its first still, then its stream: on a loaded machine the
  // fisheye's dewarped picture can come a few seconds after the others.
  // The panes and the texts over them are read with the picture they are
  // measured in: a pane laid out again between the reads, or the selected
  // pane's title growing its rate, would be measured against another
  // moment's pixels.
  struct PaneRead {
    PaneOnScreen pane;
    std::vector<QRect> over;
    Measured measured;
    bool fisheye() const { return std::abs(measured.aspect() / (4.0 / 3.0) - 1) <= 0.03; }
  };
  QImage image;
  std::vector<PaneRead> read;
  auto fisheyePanesRead = [&] {
    read.clear();
    image = grabWindow(app);
    for (const PaneOnScreen &p : panesShown(app)) {
      std::vector<QRect> over = textsOver(app, p.rect);
      const Measured m = measure(image, p.rect, p.view->palette().color(QPalette::Window), over);
      read.push_back({p, std::move(over), m});
    }
    return std::count_if(read.begin(), read.end(), [](const PaneRead &r) { return r.fisheye(); });
  };
  app.waitUntil([&] { return fisheyePanesRead() == 1; }, 60);
  app.shot("four panes, one of them the fisheye");
  int fisheyePanes = 0;
  for (const PaneRead &r : read) {
    if (!r.fisheye()) continue;
    ++fisheyePanes;
    // The 4:3 picture beside bars, and its circle as wide as it is high.
    expectLetterboxed(image, r.pane, r.over, r.pane.view->palette().color(QPalette::Window),
                      4.0 / 3.0, "the fisheye pane");
    const QRect picture = r.measured.picture;
    const int width = litWidth(image, picture, picture.center().y());
    EXPECT_NEAR(double(width) / picture.height(), 1.0, 0.03)
        << "circle " << width << " wide in a picture " << picture.height() << " high";
  }
  EXPECT_EQ(fisheyePanes, 1) << [&] {
    std::string described;
    for (const PaneRead &r : read) described += r.measured.describe() + "\n";
    return described + app.screenText();
  }();
  fisheye.closeInput();
}

}  // namespace pane_aspect_flow
