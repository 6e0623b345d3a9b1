// A live pane whose pictures go into the window straight from the thread
// that decodes them, as the X server shows it (the screen's pixels, not a
// widget grab): the picture moves on, the pane's title and whatever else
// lies over the picture stay whole, pixel for pixel as the widgets draw
// them, and the pane's message once the stream stops shows at once, with
// no picture put over it; in the narrow window and the landscape one.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_pane_cpu_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace pane_direct_flow {

using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::LivePaneShown;

// The window's one pane (the camera's), or none.
const ZQLiveCollectionViewCell *thePane(FlowApp &app) {
  const std::vector<LivePaneShown> panes = appflow::livePanesShown(app);
  return panes.empty() ? nullptr : panes[0].cell;
}

QRect inWindow(FlowApp &app, const QWidget *w) {
  return QRect(w->mapTo(static_cast<QWidget *>(app.window()), QPoint(0, 0)), w->size());
}

// How many pixels of `r` differ between two grabs of the window.
int changedPixels(const QImage &a, const QImage &b, QRect r) {
  int changed = 0;
  r &= a.rect() & b.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

// How many pixels of `r` are of another colour in the two images, past a
// rounding's difference.
int differentPixels(const QImage &a, const QImage &b, QRect r) {
  int different = 0;
  r &= a.rect() & b.rect();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      different += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                   std::abs(qBlue(p) - qBlue(q)) > 2;
    }
  return different;
}

// The widgets stacked over the pane's picture (its title, its buttons, the
// window's) as each draws itself, drawn again only where one moved or a
// label's text changed: a widget's drawing is a paint, after which the
// pane plans its direct drawing anew.
struct OverPicture {
  struct Drawn {
    QWidget *widget;
    QRect at;  // in the window
    QString text;
    QImage image;
  };
  std::vector<Drawn> drawn;

  // True where something was drawn anew.
  bool refresh(FlowApp &app, const ZQLiveCollectionViewCell *cell) {
    const QRect pictureAt = inWindow(app, cell->playerView);
    // Stacked over the picture: the later siblings of the picture's view
    // and of each widget holding it, up to the window.
    std::vector<QWidget *> over;
    for (const QWidget *w = cell->playerView; w && !w->isWindow(); w = w->parentWidget()) {
      const QObjectList &siblings = w->parentWidget()->children();
      for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i)
        if (auto *s = qobject_cast<QWidget *>(siblings[i]);
            s && s->isVisible() && inWindow(app, s).intersects(pictureAt))
          over.push_back(s);
    }
    std::vector<Drawn> now;
    bool anew = false;
    for (QWidget *w : over) {
      const auto *label = qobject_cast<QLabel *>(w);
      Drawn d{w, inWindow(app, w), label ? label->text() : QString(), {}};
      for (const Drawn &was : drawn)
        if (was.widget == w && was.at == d.at && was.text == d.text) d.image = was.image;
      if (d.image.isNull()) {
        d.image = QImage(w->size(), QImage::Format_ARGB32_Premultiplied);
        d.image.fill(Qt::transparent);
        w->render(&d.image, QPoint(), QRegion(), QWidget::DrawChildren);
        anew = true;
      }
      now.push_back(std::move(d));
    }
    anew = anew || now.size() != drawn.size();
    drawn = std::move(now);
    return anew;
  }

  // Where the screen shows them otherwise than they draw themselves: each
  // pixel a widget draws opaque over the picture must be on the screen as
  // it draws it. "" when all are whole.
  std::string off(QRect pictureAt, const QImage &screen) const {
    std::string wrong;
    for (const Drawn &d : drawn) {
      int inked = 0, off = 0;
      for (int y = 0; y < d.image.height(); ++y)
        for (int x = 0; x < d.image.width(); ++x) {
          const QRgb c = d.image.pixel(x, y);
          const QPoint p = d.at.topLeft() + QPoint(x, y);
          if (qAlpha(c) != 255 || !pictureAt.contains(p) || !screen.rect().contains(p)) continue;
          ++inked;
          const QRgb s = screen.pixel(p);
          off += std::abs(qRed(s) - qRed(c)) > 2 || std::abs(qGreen(s) - qGreen(c)) > 2 ||
                 std::abs(qBlue(s) - qBlue(c)) > 2;
        }
      if (off > 0)
        wrong += d.widget->metaObject()->className() + std::string(" ") +
                 d.widget->objectName().toStdString() + ": " + std::to_string(off) + " of " +
                 std::to_string(inked) + " pixels off; ";
    }
    return wrong;
  }
};

// The window grabbed again and again for `seconds` while the pane's
// pictures go to the window straight: "" where what lies over the picture
// was whole in at least three grabs of four (a title whose bit rate
// changes, once a second, may be grabbed between its paint and this
// side's drawing of it), else what was off.
std::string wholeOverTime(FlowApp &app, const ZQLiveCollectionViewCell *cell, double seconds) {
  OverPicture over;
  int grabs = 0, offGrabs = 0;
  std::string wrong;
  const QRect pictureAt = inWindow(app, cell->playerView);
  app.waitUntil(
      [&] {
        if (over.refresh(app, cell)) {
          // Drawn anew: planned again once the view has painted.
          app.waitUntil([&] { return cell->playerView->presentsDirectly(); }, 5);
          return false;
        }
        if (!cell->playerView->presentsDirectly()) return false;
        const std::string now = over.off(pictureAt, appflow::grabWindow(app));
        ++grabs;
        if (!now.empty()) {
          ++offGrabs;
          wrong = now;
        }
        return false;
      },
      seconds);
  if (grabs >= 4 && offGrabs * 4 <= grabs) return "";
  return std::to_string(offGrabs) + " of " + std::to_string(grabs) +
         " grabs off while drawn straight, the last: " + wrong;
}

// The ONVIF camera (tools/onvif_sim.py) handing out GStreamer's RTSP
// stream of a moving ball (tools/rtsp_server.py), added by address and
// played from the form's 开始预览.
class PaneDirectFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startStream(0)) << stream_.errors();
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"zeze": false, "stream_uri": "rtsp://127.0.0.1:)" +
                std::to_string(streamPort_) + R"(/h264"})");
  }

  bool startStream(int port) {
    if (!stream_.start({"/usr/bin/python3",
                        std::string(TALVEX_SOURCE_DIR) + "/tools/rtsp_server.py", "--auth",
                        "digest", "--user", ns_RirIRE::onvif_test::kSimUser, "--password",
                        ns_RirIRE::onvif_test::kSimPassword, "--port", std::to_string(port),
                        "--size", "640x360", "--fps", "25"}))
      return false;
    const int got = stream_.waitPort();
    if (got <= 0) return false;
    streamPort_ = got;
    return port == 0 || got == port;
  }

  void addAndOpen(FlowApp &app) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillOnvifAddressForm(app, sim_.port, ns_RirIRE::onvif_test::kSimUser,
                                              ns_RirIRE::onvif_test::kSimPassword));
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
    ASSERT_TRUE(app.waitFor("实况", 60)) << app.screenText();
  }

  // The pane plays straight into the window: its picture moves on as the
  // server shows it, and what lies over it stays whole.
  void playsWhole(FlowApp &app, const std::string &shape) {
    SCOPED_TRACE(shape);
    const ZQLiveCollectionViewCell *cell = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (cell = thePane(app)) != nullptr; }, 30));
    // Planned once the view has painted a picture itself.
    EXPECT_TRUE(app.waitUntil([&] { return cell->playerView->presentsDirectly(); }, 60))
        << "the pane's pictures do not go to the window straight";
    const ZQPaneCpuView *view = cell->playerView->cpuView();
    ASSERT_NE(view, nullptr);
    const QRect picture = inWindow(app, view);
    // The ball moves: two grabs a moment apart differ over the picture.
    QImage before = appflow::grabWindow(app), now;
    const bool moves = app.waitUntil(
        [&] {
          now = appflow::grabWindow(app);
          if (changedPixels(before, now, picture) > 20) return true;
          before = now;
          return false;
        },
        20);
    app.shot(shape + ": playing");
    EXPECT_TRUE(moves) << "the picture stands still";
    EXPECT_EQ(wholeOverTime(app, cell, 3), "");
    // The pointer moved over the picture (the landscape window's bars come
    // back with it) while the pictures go on: what shows over the picture
    // stays whole.
    app.hover(picture.center() + QPoint(7, 5));
    EXPECT_EQ(wholeOverTime(app, cell, 3), "") << "the pointer moved";
    app.shot(shape + ": the pointer over the picture");
  }

  // The stream stops: the pane's message shows on the screen whole as soon
  // as the pane says it, no picture put over it.
  void messageShowsAtOnce(FlowApp &app, const std::string &shape) {
    SCOPED_TRACE(shape);
    const ZQLiveCollectionViewCell *cell = thePane(app);
    ASSERT_NE(cell, nullptr);
    const int port = streamPort_;
    stream_.stop();
    ASSERT_TRUE(app.waitUntil([&] { return cell->coverView3->isVisible(); }, 40));
    const QRect pane = inWindow(app, cell);
    // Long enough for Qt's own paint to reach the screen, not for a
    // picture's period to pass twice.
    app.pump(0.1);
    const QImage first = appflow::grabWindow(app);
    // As Qt draws the window itself, the pane's picture drawn by its own
    // paint.
    const QImage drawn = static_cast<QWidget *>(app.window())
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(differentPixels(first, drawn, pane), 0)
        << "the message " << cell->errorLabel->text().toStdString() << " is not shown whole";
    app.pump(1);
    const QImage later = appflow::grabWindow(app);
    app.shot(shape + ": the stream stopped, the pane's message");
    EXPECT_EQ(changedPixels(first, later, pane), 0) << "something still draws over the message";
    ASSERT_TRUE(startStream(port)) << stream_.errors();
  }

  ns_RirIRE::onvif_test::OnvifSim sim_;
  testsupport::PeerProcess stream_;
  int streamPort_ = 0;
};

TEST_F(PaneDirectFlow, APanePlaysStraightIntoTheWindowWithItsTitleWholeAndItsMessageAtOnce) {
  FlowOptions options;
  options.consented = true;
  FlowApp app("a pane plays straight into the window", options);
  addAndOpen(app);
  if (HasFatalFailure()) return;
  QWidget *window = static_cast<QWidget *>(app.window());
  const QSize narrow = window->size();
  playsWhole(app, "narrow");
  if (HasFatalFailure()) return;
  messageShowsAtOnce(app, "narrow");
  if (HasFatalFailure()) return;
  window->resize(QSize(1280, 712));
  ASSERT_TRUE(app.waitUntil([&] { return window->size() == QSize(1280, 712); }, 10));
  playsWhole(app, "landscape");
  if (HasFatalFailure()) return;
  messageShowsAtOnce(app, "landscape");
  if (HasFatalFailure()) return;
  // Back to the narrow window: planned again at the pane's new place.
  window->resize(narrow);
  ASSERT_TRUE(app.waitUntil([&] { return window->size() == narrow; }, 10));
  playsWhole(app, "narrow again");
}

}  // namespace pane_direct_flow
