// Snapshots, recordings and the local files on a desktop: against the
// simulated four-channel recorder on 127.0.0.1 (tools/liveview/sim_app_camera.sh)
// a snapshot in live view sounds its shutter (SDL's disk driver stands for
// the sound card), says so and opens in the local files; the picture viewer
// pages with the arrow keys and with drags; the export lands in the
// desktop's pictures folder under the snapshot's own name. On a desktop
// without a sound output or a microphone live view's sound and talk say
// so, and a recording made in live view plays to its end and from the
// start again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/files/screens/zq_picture_view_controller.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"
#include "app/kit/screens/zq_hud_view.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/shell/screens/zq_app_window.h"
#include "platform/foundation/foundation_test_support.h"
#include "testsupport/peer_process.h"

// Named: the flows build as one unit, where anonymous names meet.
namespace files_flow {

namespace fs = std::filesystem;
using appflow::FlowApp;
using appflow::FlowOptions;
using appflow::startAppCamera;
using namespace std::chrono_literals;

QWidget *top(FlowApp &app) { return static_cast<QWidget *>(app.window()); }

// The visible widget of type T the window shows, the first found.
template <typename T>
T *shown(FlowApp &app) {
  for (QWidget *w : top(app)->findChildren<QWidget *>())
    if (auto *t = dynamic_cast<T *>(w); t && t->isVisible()) return t;
  return nullptr;
}

QPoint centreOf(FlowApp &app, const QWidget *w) { return appflow::centreIn(w, top(app)); }

// The local files' grid cells the window shows, pictures or recordings.
std::vector<ZQFileMangerCollectionViewCell *> cellsShown(FlowApp &app, bool videos) {
  std::vector<ZQFileMangerCollectionViewCell *> out;
  for (QWidget *w : top(app)->findChildren<QWidget *>()) {
    auto *cell = dynamic_cast<ZQFileMangerCollectionViewCell *>(w);
    if (!cell || !cell->isVisible() || cell->visibleRegion().isEmpty()) continue;
    if (cell->fileBean.isVideo == videos && !cell->fileBean.path.empty()) out.push_back(cell);
  }
  // In reading order.
  std::sort(out.begin(), out.end(), [&](QWidget *a, QWidget *b) {
    const QPoint pa = a->mapTo(top(app), QPoint(0, 0)), pb = b->mapTo(top(app), QPoint(0, 0));
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return out;
}

// Until no progress or toast view lies over the window (it takes the
// clicks while it is there).
bool waitForNoHud(FlowApp &app) {
  return app.waitUntil(
      [&] {
        for (QWidget *w : top(app)->findChildren<QWidget *>())
          if (dynamic_cast<ZQHudView *>(w) && w->isVisible()) return false;
        return true;
      },
      20);
}

std::vector<uint8_t> readAll(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The loudest sample SDL's disk driver has written so far.
int loudest(const fs::path &sound) {
  const std::vector<uint8_t> bytes = readAll(sound);
  int peak = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(uint16_t(bytes[i] | (bytes[i + 1] << 8))))));
  return peak;
}

class FilesFlow : public appflow::AppCameraFlow {
 protected:
  void SetUp() override {
    AppCameraFlow::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directories(pictures());
  }

  fs::path pictures() const { return fs::path(peers_.path()) / "desktop" / "Bilder"; }
  fs::path videos() const { return fs::path(peers_.path()) / "desktop" / "Filme"; }
  fs::path sound() const { return fs::path(peers_.path()) / "speaker.raw"; }

  // A returning user whose desktop has its own pictures and videos folders
  // and whose sound card writes into a file.
  FlowOptions desktop() const {
    FlowOptions options;
    options.consented = true;
    options.env = {"XDG_PICTURES_DIR=" + pictures().string(), "XDG_VIDEOS_DIR=" + videos().string(),
                   "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound().string()};
    return options;
  }

  // Adds the recorder by the add screen's address form, opens its live
  // view with the form's 开始预览 and waits for the panes' pictures.
  void addAndPreview(FlowApp &app) {
    ASSERT_TRUE(appflow::openAddressForm(app));
    ASSERT_TRUE(appflow::fillAddressForm(app, port_, "admin", "admin123"));
    ASSERT_TRUE(app.click("开始预览")) << app.screenText();
    // A pane that plays shows its stream's rate.
    ASSERT_TRUE(app.waitFor("Mbps", 60)) << app.screenText();
  }
};

}  // namespace files_flow

using namespace files_flow;

TEST_F(FilesFlow, ASnapshotIsHeardPagedAndExportedToTheDesktopsPictures) {
  FlowApp app("a snapshot is heard, paged and exported", desktop());
  addAndPreview(app);
  app.shot("live view playing");

  // Two snapshots of the selected pane: the first says so and sounds the
  // shutter on the sound card.
  const fs::path saved = app.home() / "Documents" / "Save";
  auto snapshots = [&] {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(saved, error))
      if (entry.path().extension() == ".jpg") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  ASSERT_TRUE(app.clickNamed("cameraButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("图片已保存", 20)) << app.screenText();
  app.shot("the snapshot's toast");
  EXPECT_TRUE(app.waitUntil([&] { return loudest(sound()) > 8000; }, 10))
      << "the shutter was not heard: loudest sample " << loudest(sound());
  ASSERT_TRUE(app.waitUntil([&] { return snapshots().size() == 1; }, 10));
  {
    // The test stream's bars as they are: white 255, black 0.
    const fs::path first = saved / snapshots().front();
    fs::copy_file(first, fs::path(app.shots()) / "the snapshot.jpg",
                  fs::copy_options::overwrite_existing);
    const QImage snap(QString::fromStdString(first.string()));
    ASSERT_FALSE(snap.isNull());
    auto grey = [&](double x, double y) {
      int sum = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          sum += qGray(snap.pixel(int(x * snap.width()) + dx, int(y * snap.height()) + dy));
      return sum / 25;
    };
    EXPECT_GE(grey(0.04, 0.5), 248) << "the first bar, white";
    EXPECT_LE(grey(0.21, 0.71), 8) << "the black under the yellow bar";
  }
  ASSERT_TRUE(app.clickNamed("cameraButton")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return snapshots().size() == 2; }, 20)) << app.screenText();

  // 查看 on the next snapshot's toast opens the local files, the pictures
  // there.
  ASSERT_TRUE(app.clickNamed("cameraButton")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return snapshots().size() == 3; }, 20)) << app.screenText();
  ASSERT_TRUE(app.waitUntil(
      [&] {
        auto *toast = shown<ZQToastView>(app);
        return toast && toast->alpha() > 0.9;
      },
      10));
  ASSERT_TRUE(app.click("查看")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return cellsShown(app, false).size() == 3; }, 20))
      << app.screenText();
  app.shot("the local files");

  // The first picture of the grid opens first; ← and → page whole
  // pictures.
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
  app.clickAt(centreOf(app, cellsShown(app, false).front()));
  ZQPictureViewController *viewer = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (viewer = shown<ZQPictureViewController>(app)); }, 10))
      << app.screenText();
  ASSERT_TRUE(app.waitFor("1/3", 10)) << app.screenText();
  const int page = viewer->pageList->width();
  auto offset = [&] { return viewer->pageList->horizontalScrollBar()->value(); };
  app.shot("the viewer on the newest picture");
  app.key(Qt::Key_Right);
  EXPECT_TRUE(app.waitFor("2/3", 5)) << app.screenText();
  EXPECT_EQ(offset(), page);
  app.key(Qt::Key_Right);
  EXPECT_TRUE(app.waitFor("3/3", 5)) << app.screenText();
  app.key(Qt::Key_Left);
  EXPECT_TRUE(app.waitFor("2/3", 5)) << app.screenText();
  EXPECT_EQ(offset(), page);
  app.shot("paged with the keys");

  // A drag to the right brings the previous picture, not the side menu; to
  // the left the next.
  const QRect pager(viewer->pageList->mapTo(top(app), QPoint(0, 0)), viewer->pageList->size());
  const int y = pager.center().y();
  app.drag(QPoint(pager.left() + pager.width() / 4, y), QPoint(pager.right() - 20, y));
  EXPECT_TRUE(app.waitFor("1/3", 5)) << app.screenText();
  EXPECT_FALSE(app.shows("设备列表")) << app.screenText();
  app.shot("dragged to the right");
  app.drag(QPoint(pager.right() - pager.width() / 4, y), QPoint(pager.left() + 20, y));
  EXPECT_TRUE(app.waitFor("2/3", 5)) << app.screenText();
  EXPECT_EQ(offset(), page);
  app.shot("dragged to the left");

  // Exported to the album: the desktop's pictures folder, under the
  // picture's own time-stamped name.
  const std::string shownName = viewer->fileBean->fileName;
  ASSERT_TRUE(app.clickNamed("exportButton")) << app.screenText();
  // Both texts name the folder a person finds the picture in.
  const QString folder = QString::fromStdString(pictures().string());
  ASSERT_TRUE(app.waitFor("确认导出到" + folder + "？", 10)) << app.screenText();
  app.shot("export asked");
  ASSERT_TRUE(app.click("确认")) << app.screenText();
  ASSERT_TRUE(app.waitFor("导出文件成功，已保存到" + folder, 10)) << app.screenText();
  app.shot("exported");
  EXPECT_TRUE(fs::exists(pictures() / shownName)) << shownName;
  EXPECT_EQ(readAll(pictures() / shownName), readAll(saved / shownName));
  const std::vector<std::string> kept = snapshots();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), shownName), 1);
  EXPECT_FALSE(fs::exists(app.home() / "Documents" / "Album"));
}

TEST_F(FilesFlow, WithoutSoundDevicesLiveViewSaysSoAndARecordingPlaysToItsEndAndAgain) {
  // A desktop without a sound output (a driver SDL does not have).
  FlowOptions options = desktop();
  options.env.resize(2);
  options.env.push_back("SDL_AUDIODRIVER=talvex-none");
  FlowApp app("without sound devices, and a recording played twice", options);
  addAndPreview(app);

  // The sound stays off and says why; talk, on a machine without a
  // microphone, says there is none, with no permission box.
  ASSERT_TRUE(app.clickNamed("soundButton")) << app.screenText();
  EXPECT_TRUE(app.waitFor("未检测到声音输出设备，无法播放声音", 10)) << app.screenText();
  app.shot("no sound output");
  bool microphone = false;
  std::error_code error;
  for (const auto &entry : fs::directory_iterator("/dev/snd", error)) {
    const std::string name = entry.path().filename().string();
    microphone = microphone || (name.rfind("pcmC", 0) == 0 && name.back() == 'c');
  }
  if (!microphone) {
    ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
    ASSERT_TRUE(app.clickNamed("voiceIntercomButton")) << app.screenText();
    EXPECT_TRUE(app.waitFor("未检测到麦克风，无法语音对讲", 10)) << app.screenText();
    app.shot("no microphone");
  }
  EXPECT_FALSE(app.shows("麦克风访问授权")) << app.screenText();
  EXPECT_FALSE(app.shows("系统设置")) << app.screenText();
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();

  // Four seconds recorded from the selected pane.
  ASSERT_TRUE(app.clickNamed("videoButton")) << app.screenText();
  app.pump(4.5);
  app.shot("recording");
  ASSERT_TRUE(app.clickNamed("videoButton")) << app.screenText();
  ASSERT_TRUE(app.waitFor("录像已保存", 20)) << app.screenText();
  ASSERT_TRUE(app.click("查看")) << app.screenText();
  ASSERT_TRUE(app.waitUntil([&] { return cellsShown(app, true).size() == 1; }, 20))
      << app.screenText();
  app.shot("the local files");
  ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
  app.clickAt(centreOf(app, cellsShown(app, true).front()));
  ZQVideoViewController *player = nullptr;
  ASSERT_TRUE(app.waitUntil([&] { return (player = shown<ZQVideoViewController>(app)); }, 10));
  auto time = [&] { return player->startTimeLabel->text(); };
  // A tap on the black below the picture brings the faded controls back.
  auto showControls = [&] {
    app.waitUntil([&] { return !player->playControlView->isVisible(); }, 6);
    if (player->playControlView->isVisible()) return;
    ASSERT_TRUE(waitForNoHud(app)) << app.screenText();
    const QRect screen(player->mapTo(top(app), QPoint(0, 0)), player->size());
    app.clickAt(QPoint(screen.center().x(), screen.top() + screen.height() * 4 / 5));
  };
  const QString end = player->endTimeLabel->text();
  ASSERT_GE(player->slider->maximum(), 3) << end.toStdString();
  ASSERT_TRUE(app.waitUntil([&] { return time() == "00:00:02"; }, 10)) << time().toStdString();
  app.shot("playing");

  // At its end the player rests at the start, ready to play.
  ASSERT_TRUE(app.waitUntil([&] { return !player->isPlaying; }, 20)) << time().toStdString();
  showControls();
  ASSERT_TRUE(app.waitUntil([&] { return player->pauseButton->isVisible(); }, 5));
  app.shot("played to its end");
  EXPECT_EQ(time(), "00:00:00");
  EXPECT_EQ(player->slider->value(), 0);
  EXPECT_FALSE(player->pauseButton->isChecked());

  // ▶ once plays it from the start again.
  app.clickAt(centreOf(app, player->pauseButton));
  EXPECT_TRUE(app.waitUntil([&] { return player->isPlaying; }, 5)) << app.screenText();
  EXPECT_TRUE(app.waitUntil([&] { return time() == "00:00:01"; }, 10)) << time().toStdString();
  app.shot("playing again");

  // The knob is dragged along while it plays: the time shows where it is.
  showControls();
  const QRect groove(player->slider->mapTo(top(app), QPoint(0, 0)), player->slider->size());
  const double at = double(player->slider->value()) / player->slider->maximum();
  const QPoint knob(groove.left() + 7 + int(at * (groove.width() - 14)), groove.center().y());
  app.drag(knob, QPoint(groove.left() + 7 + (groove.width() - 14) * 3 / 4, groove.center().y()));
  app.shot("the knob dragged");
  EXPECT_GE(player->slider->value(), player->slider->maximum() / 2);
  EXPECT_EQ(time().toStdString(), ZQVideoPlayerRules::timeText(player->slider->value()));
}
