/*
 * Shows the host's day groups as headers and square cells inside a scroll area, with a counts line
 * below. reloadGrid matches the widgets to the groups, has layoutGrid place them and then fills
 * each cell from its file. headers_ and cells_ run parallel to the host's sections, so a widget's
 * position in them is the index handed back on a click. place sizes the scroll area, whose width
 * layoutGrid reads, so it comes before either of the other two.
 */
#include "app/files/screens/zq_files_manager_grid_panel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/screens/zq_files_manager_layout.h"
#include "app/foundation/zq_date_extensions.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// (year, month, day) of a "yyyy/MM/dd" day; zeros when it is none.
std::tuple<int, int, int> fmDayFields(const std::string &day) {
  int y = 0, m = 0, d = 0;
  char a = 0, b = 0;
  // All five conversions must succeed: "2024/04/15" gives 2024, 4 and 15, while "2024/04" stops
  // after three and gives zeros. The separators are read but not compared.
  if (std::sscanf(day.c_str(), "%d%c%d%c%d", &y, &a, &m, &b, &d) != 5) return {0, 0, 0};
  return {y, m, d};
}

}  // namespace

// ------------------------------------------------------------ day header

ZQFilesDayHeaderView::ZQFilesDayHeaderView(QWidget *parent)
    : ZQCollectionHeaderReusableView(parent), todayLabel(new QLabel(this)) {
  todayLabel->setObjectName("todayLabel");
  todayLabel->hide();
  zqSetRole(timeLabel, "listDetail");
  setStyleSheet(ZQKitStyle::sheet("ZQCollectionHeaderReusableView { background: $white; }"));
}

void ZQFilesDayHeaderView::resizeEvent(QResizeEvent *) {
  // The date label is only as wide as its text plus 4, so that todayLabel can start 8 beyond it.
  const int textWidth = timeLabel->fontMetrics().horizontalAdvance(timeLabel->text()) + 4;
  timeLabel->setGeometry(ableLeft, 0, textWidth, height());
  todayLabel->setGeometry(ableLeft + textWidth + 8, 0, std::max(0, width() - textWidth - ableLeft),
                          height());
}

// ------------------------------------------------------------ grid

ZQFilesManagerGridPanel::ZQFilesManagerGridPanel(Host &host, QWidget *contentView) : host_(host) {
  sequenceByTime = new QWidget(contentView);
  sequenceByTime->setObjectName("sequenceByTime");
  sequenceByTime->setAttribute(Qt::WA_StyledBackground);
  pictureNumLabel = new QLabel(sequenceByTime);
  pictureNumLabel->setObjectName("pictureNumLabel");
  pictureNumLabel->setAlignment(Qt::AlignCenter);
  pictureNumLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $hint; font-size: $captionSize; background: transparent;"));
  timeColloectionView = new QScrollArea(sequenceByTime);
  timeColloectionView->setObjectName("timeColloectionView");
  timeColloectionView->setFrameShape(QFrame::NoFrame);
  timeColloectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  timeColloectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zqSetRole(timeColloectionView, "clearScroll");
  gridContent_ = new QWidget;
  gridContent_->setObjectName("gridContent");
  gridContent_->setStyleSheet("QWidget#gridContent { background: transparent; }");
  // The scroll area takes ownership here. It is not set to resize its widget, so layoutGrid has to
  // size gridContent_ itself.
  timeColloectionView->setWidget(gridContent_);
}

// The views are the screen's children and go with it.
ZQFilesManagerGridPanel::~ZQFilesManagerGridPanel() {
  // The cells belong to gridContent_, not to the panel, and cells_ holds plain pointers: the panel
  // must be destroyed while they still exist.
  for (const auto &row : cells_)
    for (ZQFileMangerCollectionViewCell *cell : row) cell->removeEventFilter(this);
}

void ZQFilesManagerGridPanel::place(int width, int height, int sideInset) {
  constexpr int kCountsHeight = 30;
  sequenceByTime->setGeometry(0, 0, width, height);
  // A 375 × 600 holder without inset gives a grid of 375 × 570 and the counts line at y 570. The
  // cells stay where they are until the next layoutGrid.
  timeColloectionView->setGeometry(sideInset, 0, std::max(0, width - 2 * sideInset),
                                   std::max(0, height - kCountsHeight));
  pictureNumLabel->setGeometry(0, std::max(0, height - kCountsHeight), width, kCountsHeight);
}

void ZQFilesManagerGridPanel::configureCell(ZQFileMangerCollectionViewCell *cell,
                                            const ZQFileRef &file) {
  const bool editing = host_.editing();
  cell->setCellWithIsEdit(editing, *file);
  if (!editing) cell->setSelectionButton(false, false);
  // The brightness follows the button's checked state, so it is set after the calls that set up
  // the cell and its selection.
  cell->setBrightness(cell->selectedButton->isChecked());
}

void ZQFilesManagerGridPanel::reloadGrid() {
  const auto &sections = host_.sections();
  while (headers_.size() > sections.size()) {
    // Deleting a child widget also takes it out of its parent, so gridContent_ won't delete it
    // again.
    delete headers_.back();
    headers_.pop_back();
  }
  while (headers_.size() < sections.size()) {
    auto *header = new ZQFilesDayHeaderView(gridContent_);
    // A child added to a parent that is already visible stays hidden until shown; the same goes
    // for new cells.
    header->show();
    headers_.push_back(header);
  }
  cells_.resize(sections.size());
  const int todayYear = NSDate__::getYearNumber(), todayMonth = NSDate__::getMonthNumber(),
            todayDay = NSDate__::getDayNumber();
  const QString todayColour =
      themeColorWithName("navigation.backgroundcolor.portrait").name(QColor::HexRgb);
  for (size_t s = 0; s < sections.size(); ++s) {
    const ZQDateOrderDataBean &group = sections[s];
    ZQFilesDayHeaderView *header = headers_[s];
    const auto [y, m, d] = fmDayFields(group.date);
    // Rebuilt from the numbers, so "2024/4/5" reads 2024/04/05. A date that doesn't parse reads
    // 0000/00/00 and can't match today.
    header->timeLabel->setText(QString::asprintf("%04d/%02d/%02d", y, m, d));
    const bool today = y == todayYear && m == todayMonth && d == todayDay;
    // Set both ways because headers are reused: one that stood for today may now stand for another
    // day.
    header->todayLabel->setVisible(today);
    if (today) {
      header->todayLabel->setText(localizedText("今天"));
      header->todayLabel->setStyleSheet(
          ZQKitStyle::sheet("color: %1; font-size: $detailSize; background: transparent;")
              .arg(todayColour));
    }
    auto &row = cells_[s];
    while (row.size() > group.list.size()) {
      delete row.back();
      row.pop_back();
    }
    while (row.size() < group.list.size()) {
      auto *cell = new ZQFileMangerCollectionViewCell(gridContent_);
      cell->installEventFilter(this);
      cell->show();
      row.push_back(cell);
    }
  }
  // Has to wait until headers_ and cells_ match the sections, since it places what those two hold.
  layoutGrid();
  for (size_t s = 0; s < sections.size(); ++s)
    for (size_t i = 0; i < sections[s].list.size(); ++i)
      configureCell(cells_[s][i], sections[s].list[i]);
}

void ZQFilesManagerGridPanel::layoutGrid() {
  const bool landscape = host_.landscape();
  const int gridWidth = std::max(1, timeColloectionView->width());
  // For a width of 375 in portrait this is 92.5. The floor of 10 keeps the divisor below positive
  // on very narrow screens.
  const double side = std::max(10.0, zqFilesItemSide(host_.screenWidth(), landscape));
  // Side insets (a notched phone turned) leave room for fewer squares: the
  // row then wraps one earlier, as a flow layout does.
  const int columns = std::max(
      1, std::min(zqFilesItemsPerRow(landscape), static_cast<int>((gridWidth + 1) / (side + 1))));
  // The width left over is shared between the columns: 375 with four squares of 92.5 leaves 5 over
  // three gaps, about 1.67 each. A single column has no gap, and the test avoids dividing by zero.
  // The column count allows at least 1 between squares: 376 / 93.5 gives 4, while a landscape
  // screen of 812 with a grid of 724 gives 725 / 115.86, so 6 instead of 7.
  const double gap = columns > 1 ? (gridWidth - columns * side) / (columns - 1) : 0;
  // The cell size drops the fraction, 92.5 to 92, but positions below use the full side, so the
  // error doesn't add up along a row: x runs 0, 94, 188.
  frame_ = QSize(static_cast<int>(side), static_cast<int>(side));
  const int notchedInset = landscape && zqCurrentFilesScreenKind() == ZQFilesScreenKind::Notched;
  // Portrait headers start at 10, landscape ones at 44 on a notched screen and at 0 on others.
  const int ableLeft = !landscape ? 10 : notchedInset ? 44 : 0;
  int y = 0;
  for (size_t s = 0; s < headers_.size() && s < cells_.size(); ++s) {
    headers_[s]->ableLeft = ableLeft;
    headers_[s]->setGeometry(0, y, gridWidth, ZQCollectionHeaderReusableView::kHeight);
    y += ZQCollectionHeaderReusableView::kHeight;
    const auto &row = cells_[s];
    for (size_t i = 0; i < row.size(); ++i) {
      const int col = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
      const int x = static_cast<int>(std::lround(col * (side + gap)));
      const int top = y + static_cast<int>(std::lround(line * (side + gap)));
      row[i]->setGeometry(x, top, frame_.width(), frame_.height());
    }
    // Rounds up: 5 files in 4 columns make (5 + 3) / 4 = 2 lines. A day without files makes 0 and
    // takes only its header and footer.
    const int lines = static_cast<int>((row.size() + columns - 1) / columns);
    y += static_cast<int>(std::lround(lines * (side + gap)));
    y += 10;  // the day's footer
  }
  gridContent_->resize(gridWidth, std::max(y, 1));
}

bool ZQFilesManagerGridPanel::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Qt sends the release to the widget that was pressed, with a position relative to it, so a
    // press dragged off the cell falls outside rect() and is no tap.
    if (mouse->button() == Qt::LeftButton && widget && widget->rect().contains(mouse->pos())) {
      for (size_t s = 0; s < cells_.size(); ++s) {
        const auto it = std::find(cells_[s].begin(), cells_[s].end(), widget);
        if (it != cells_[s].end()) {
          host_.didSelectItemAtIndexPath(s, static_cast<size_t>(it - cells_[s].begin()));
          // Consumes the release, so the cell itself doesn't receive it.
          return true;
        }
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
