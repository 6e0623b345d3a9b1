#pragma once
// The files manager's grid: the days of the current filter, each a header
// with its date ("今天" beside today's) over its files' square thumbnails,
// as many to a row as the orientation takes, and the counts line under it.
// A click on a cell is handed to the screen, which opens the file or, in
// edit mode, picks it. Main thread only.

#include <QLabel>
#include <QObject>
#include <QSize>
#include <vector>

#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/files/zq_files_manager_model.h"

class QScrollArea;
class ZQFileMangerCollectionViewCell;

// A day's header: its date, and "今天" beside it on the current day.
class ZQFilesDayHeaderView : public ZQCollectionHeaderReusableView {
 public:
  explicit ZQFilesDayHeaderView(QWidget *parent = nullptr);
  QLabel *todayLabel;
  int ableLeft = 10;  // the labels' leading inset

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQFilesManagerGridPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The day groups of the current filter.
    virtual const std::vector<ZQDateOrderDataBean> &sections() = 0;
    // In edit mode the cells show their selection buttons.
    virtual bool editing() = 0;
    virtual void didSelectItemAtIndexPath(size_t section, size_t item) = 0;
    // The screen's width in points and its orientation.
    virtual int screenWidth() = 0;
    virtual bool landscape() = 0;
  };

  // The grid and the counts line in `sequenceByTime` on `contentView`.
  ZQFilesManagerGridPanel(Host &host, QWidget *contentView);
  ~ZQFilesManagerGridPanel() override;

  // The holder over the whole content, the grid `sideInset` in from each
  // side above the counts line.
  void place(int width, int height, int sideInset);
  // Headers and cells for the sections as they are now, each cell set anew.
  void reloadGrid();
  // Only their places: squares, rows and the headers' insets.
  void layoutGrid();

  // The grid as shown: one header per day, the cells of each day.
  const std::vector<ZQFilesDayHeaderView *> &headers() const { return headers_; }
  const std::vector<std::vector<ZQFileMangerCollectionViewCell *>> &sectionCells() const {
    return cells_;
  }
  QSize itemSize() const { return frame_; }

  QWidget *sequenceByTime = nullptr;  // holds the grid and the counts line
  QScrollArea *timeColloectionView = nullptr;
  QLabel *pictureNumLabel = nullptr;  // the counts line

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void configureCell(ZQFileMangerCollectionViewCell *cell, const ZQFileRef &file);

  Host &host_;
  QWidget *gridContent_ = nullptr;
  std::vector<ZQFilesDayHeaderView *> headers_;
  std::vector<std::vector<ZQFileMangerCollectionViewCell *>> cells_;
  QSize frame_;
};
