// The segment overview's pane grid: the panes' looks and the cells'
// events. The grid's divisor is the playback rules'
// (zq_section_overview_layout.h).
#include "app/playback/segments/zq_section_overview_grid_panel.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/playback/zq_section_overview_layout.h"
#include "platform/foundation/localizer.h"

using SectionOverviewGrid = ZQSectionOverviewGridPanel;

namespace {

void overviewCellBackground(ZQLiveCollectionViewCell *cell, std::uint32_t rgb) {
  const QString hex = ZQKitStyle::hex(rgb);
  cell->containView->setStyleSheet(
      ZQKitStyle::withBackground(cell->containView->styleSheet(), hex));
  cell->containView->setProperty("backgroundColor", hex);
}

// "yyyy/MM/dd HH:mm:ss" of a time record.
std::string overviewTimeString(const tagVEXTALTime &t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04u/%02u/%02u %02u:%02u:%02u", t.dwYear, t.dwMonth, t.dwDay,
                t.dwHour, t.dwMinute, t.dwSecond);
  return text;
}

}  // namespace

SectionOverviewGrid::ZQSectionOverviewGridPanel(QObject *parent, ZQSectionOverviewGridHost &host)
    : QObject(parent), host_(host) {}

void SectionOverviewGrid::selectCell(ZQLiveCollectionViewCell *cell, bool selected) {
  if (!cell) return;
  overviewCellBackground(cell,
                         selected ? ZQKitPalette::kPaneFrameChosen : ZQKitPalette::kPaneFrame);
  cell->isSelected = selected;
  cell->setSelected(selected);
}

int64_t SectionOverviewGrid::numberOfItemsInSection() const {
  return static_cast<int64_t>(peers_.cut->segments().size());
}

QSize SectionOverviewGrid::sizeForItemAtIndexPath(int64_t) const {
  const int d = zq_playback::zqSectionOverviewGridDivisor(peers_.cut->segments().size());
  const ZQLivePaneGrid *grid = host_.overviewGrid();
  return QSize(grid->width() / d, grid->height() / d);
}

void SectionOverviewGrid::configureCell(ZQLiveCollectionViewCell *cell, int64_t item) {
  const zq_playback::ZQSectionSegments list = peers_.cut->segments();
  if (!cell || item < 0 || item >= static_cast<int64_t>(list.size())) return;
  const auto &segment = list[static_cast<size_t>(item)];
  if (!segment) return;
  const ZQLivePaneGrid::CellPictures pictures = ZQLivePaneGrid::cellPictures(cell);
  zqkit::setTag(cell->playerView, 2);
  zqkit::setTag(cell->coverView, 1001);
  cell->addButton->hide();
  cell->percentageLable->hide();
  if (pictures.errorBackgrandView) pictures.errorBackgrandView->hide();
  if (pictures.backgrandView) pictures.backgrandView->hide();
  cell->coverView3->hide();
  cell->refreshButton->hide();
  cell->cellSetDelegate(this, host_.screenState().paneCount(), {0, item}, nullptr, false,
                        peers_.cut->segmentCount());
  if (pictures.startLiveImage) pictures.startLiveImage->clear();
  cell->coverView->show();
  cell->indicatorView->show();
  cell->indicatorView->startAnimating();
  selectCell(cell, item == peers_.cut->selectedRow());
  cell->infoLabel->setText(QString::fromStdString(overviewTimeString(segment->sectionStartTime)));
  cell->infoLabel->show();
  if (!segment->sectionPictureFile.empty() && pictures.startLiveImage) {
    const QImage picture = QImageReader(QString::fromStdString(segment->sectionPictureFile)).read();
    if (!picture.isNull()) {
      // A wide picture (or a hybrid recorder's) fills the pane; a tall one
      // fits inside it on black.
      const auto &device = host_.deviceInfoBean();
      const bool fill = picture.height() <= picture.width() || (device && device->isHNVRDevice());
      pictures.startLiveImage->setScaledContents(fill);
      pictures.startLiveImage->setAlignment(Qt::AlignCenter);
      if (fill)
        zqSetRole(pictures.startLiveImage, "clear");
      else
        zqSetRole(pictures.startLiveImage, "blackGround");
      pictures.startLiveImage->setPixmap(
          fill ? QPixmap::fromImage(picture)
               : QPixmap::fromImage(picture).scaled(cell->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
      cell->indicatorView->hide();
      cell->indicatorView->stopAnimating();
      segment->isEnadble = true;
    }
  }
  if (segment->lastSectionErrorCode != 0) {
    cell->coverView->hide();
    cell->coverView3->show();
    cell->errorLabel->setText(
        QString::fromStdString(platform::Localizer::localizedString("当前时间无画面")));
    cell->errorLabel->show();
    segment->isEnadble = false;
  }
}

void SectionOverviewGrid::didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) {
  host_.didSelectedCellWithIndexPath(indexPath);
}

void SectionOverviewGrid::screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) {
  host_.screenNumberTo1FromNumber(number, indexPath);
}
