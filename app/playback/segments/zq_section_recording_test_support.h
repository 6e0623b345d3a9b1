#pragma once
// The segment overview on a navigation stack, over the screens' fake model
// (recordings 2024-03-10 09:00–10:30 and 10:40–12:00, the device's clock at
// 12:00:30) on a notched phone, opened at 10:00, with a stand-in player
// that answers the picture pass.

#include <QCoreApplication>
#include <QImage>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/playback/segments/zq_section_playing_test_support.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/system/qmtk_file_util.h"
#include "platform/ui/screen_metrics.h"
#include "app/panes/screens/zq_live_pane_grid.h"

namespace section_overview_test {

using section_playing_test::at;
using section_playing_test::timeAt;
using Overview = ZQSectionRecordingViewController;

inline std::string hms(const tagVEXTALTime &t) {
  char out[16];
  std::snprintf(out, sizeof out, "%02u:%02u:%02u", t.dwHour, t.dwMinute, t.dwSecond);
  return out;
}

class OverviewTest : public section_playing_test::SectionPlayingTest {
 protected:
  void SetUp() override {
    SectionPlayingTest::SetUp();
    clock_->setWall(at("12:00:30"));
    pane_->sectionRecordFrameImageList.removeAllObjects();
    platform::ui::ScreenMetrics::setModePixelSize(QSize(1125, 2436));
  }
  void TearDown() override {
    nav_ = nullptr;
    navWindow_.reset();
    zqkit::setKeyWindow(nullptr);
    SectionPlayingTest::TearDown();
  }

  // The overview pushed over a root screen, as the recordings screen opens
  // it, its first search done.
  Overview &open(QSize size = {375, 812}) {
    navWindow_ = std::make_unique<QWidget>();
    navWindow_->resize(size);
    zqkit::setKeyWindow(navWindow_.get());
    platform::ui::ScreenMetrics::setStatusBarOrientation(orientationOf(size));
    auto *layout = new QVBoxLayout(navWindow_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    nav_ = new ZQBaseNavigationController(navWindow_.get());
    layout->addWidget(nav_);
    nav_->pushViewController(new ZQStubViewController("root"), false);
    auto *overview = new Overview;
    overview->entries().recordModel = model_;
    overview->entries().recordCellBean = pane_;
    overview->entries().playbackTime = timeAt("10:00:00");
    overview->entries().backRecordingBlock = [this] { ++backs_; };
    nav_->pushViewController(overview, false);
    navWindow_->show();
    settle();
    return *overview;
  }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      platform::mainQueue()->drain();
    }
  }
  // The stand-in player: each picture asked for is written to Save and
  // the pass told, until the pass has finished; `noPicture` positions get
  // none. The test clock moves only after an answer, to wake the pass's
  // poll: moved while the pass thread is starved of CPU it would give up
  // on segments the player answered.
  void answerPictures(Overview &o, std::set<int32_t> noPicture = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool answered = false;
    while (!o.cut().isEndSetProgress.load() && std::chrono::steady_clock::now() < deadline) {
      if (pane_->hasSectionCopyYUV.load()) {
        const auto list = pane_->sectionRecordFrameImageList.snapshot();
        const int32_t p = pane_->sectionCopyIndex.load();
        ZQPlayDataBean &segment = *list.at(static_cast<size_t>(p));
        if (!noPicture.count(p)) {
          const std::string file =
              QMTKFileUtil::documentsPath() + "/Save/" +
              ZQPublicUtil::getDateStringWithTimeStruct(segment.sectionStartTime) + ".png";
          QImage picture(64, 36, QImage::Format_RGB32);
          picture.fill(Qt::darkCyan);
          picture.save(QString::fromStdString(file));
          segment.sectionPictureFile = file;
        }
        segment.hasCopyYUV = true;
        pane_->hasSectionCopyYUV = false;
        answered = true;
      }
      if (answered) seconds(0.1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      settle();
    }
  }
  std::vector<std::string> starts(Overview &o) const {
    std::vector<std::string> out;
    for (const auto &s : o.cut().segments()) out.push_back(hms(s->sectionStartTime));
    return out;
  }
  ZQLiveCollectionViewCell *cell(Overview &o, int64_t item) {
    return o.collectionView->cellForItem(item);
  }

  std::unique_ptr<QWidget> navWindow_;
  ZQBaseNavigationController *nav_ = nullptr;
  int backs_ = 0;
};

}  // namespace section_overview_test
