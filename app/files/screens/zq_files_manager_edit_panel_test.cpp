// The files manager's edit mode against a host of its own: entering it lets
// go of earlier picks, a tapped cell is picked and let go with the title
// counting, select all takes the filter's files and unselecting clears
// every kind; with an empty filter (a
// recording picked, the pictures shown) select all does nothing at all.
#include "app/files/screens/zq_files_manager_edit_panel.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"

namespace zq_files_manager_edit_panel_test {

ZQFileRef file(bool video) {
  auto f = std::make_shared<ZQFileBean>();
  f->isVideo = video;
  f->path = video ? "/nonexistent/a.mp4" : "/nonexistent/a.jpg";
  return f;
}

class Host : public ZQFilesManagerEditPanel::Host {
 public:
  std::vector<ZQFileRef> &selection() override { return picked; }
  std::vector<ZQFileRef> filterFiles() override { return picturesOnly ? pictures : allFiles(); }
  size_t filterCount() override { return filterFiles().size(); }
  std::vector<ZQFileRef> allFiles() override {
    std::vector<ZQFileRef> all = videos;
    all.insert(all.end(), pictures.begin(), pictures.end());
    return all;
  }
  void editModeChanged() override { ++modeChanges; }
  void setTitle(const QString &t) override { title = t; }
  void refreshView() override { ++refreshes; }
  std::vector<ZQFileRef> picked, videos, pictures;
  bool picturesOnly = false;
  QString title;
  int modeChanges = 0, refreshes = 0;
};

class FilesManagerEditPanel : public ::testing::Test {
 protected:
  QWidget screen_, bar_;
  Host host_;
  ZQFilesManagerEditPanel panel_{host_, &bar_, &screen_};
  QString picked(size_t n) const { return QString("%1(%2)").arg(panel_.navigationTitle).arg(n); }
};

TEST_F(FilesManagerEditPanel, PicksByTapAndBySelectAllAndUnselectingClearsEveryKind) {
  host_.videos = {file(true)};
  host_.pictures = {file(false), file(false)};
  const ZQFileRef earlier = host_.videos[0];
  earlier->isSelected = true;
  host_.picked = {earlier};
  panel_.onEditButtonClick();
  EXPECT_TRUE(panel_.isEdit);
  EXPECT_TRUE(host_.picked.empty());
  EXPECT_FALSE(earlier->isSelected);
  EXPECT_EQ(host_.modeChanges, 1);
  EXPECT_TRUE(panel_.editButton->isHidden());
  EXPECT_FALSE(panel_.shutDownButton->isHidden());
  EXPECT_FALSE(panel_.bottomView->isHidden());

  ZQFileMangerCollectionViewCell cell(&screen_);
  cell.setCellWithIsEdit(true, *host_.pictures[0]);
  panel_.toggle(&cell, host_.pictures[0]);
  EXPECT_EQ(host_.picked, std::vector<ZQFileRef>{host_.pictures[0]});
  EXPECT_TRUE(cell.isDarkened());
  EXPECT_EQ(host_.title, picked(1));
  EXPECT_TRUE(panel_.bottomDeleteButton->isEnabled());
  panel_.toggle(&cell, host_.pictures[0]);
  EXPECT_TRUE(host_.picked.empty());
  EXPECT_FALSE(host_.pictures[0]->isSelected);
  EXPECT_EQ(host_.title, picked(0));
  EXPECT_FALSE(panel_.bottomShareButton->isEnabled());

  // The pictures alone, then every file; unselecting lets go of all.
  host_.picturesOnly = true;
  panel_.bottomSelectedAllButton->click();
  EXPECT_EQ(host_.picked.size(), 2u);
  EXPECT_FALSE(host_.videos[0]->isSelected);
  host_.picturesOnly = false;
  panel_.onSelectedAllButtonClick();
  EXPECT_EQ(host_.picked.size(), 3u);
  EXPECT_TRUE(host_.videos[0]->isSelected);
  panel_.updateEditButtons();
  EXPECT_TRUE(panel_.bottomSelectedAllButton->isChecked());
  panel_.onSelectedAllButtonClick();
  EXPECT_TRUE(host_.picked.empty());
  for (const ZQFileRef &f : host_.allFiles()) EXPECT_FALSE(f->isSelected);
  EXPECT_EQ(host_.refreshes, 3);

  panel_.shutDownEditButtonClick();
  EXPECT_FALSE(panel_.isEdit);
  EXPECT_EQ(host_.modeChanges, 2);
  EXPECT_FALSE(panel_.editButton->isHidden());
  EXPECT_TRUE(panel_.bottomView->isHidden());
  const QString title = host_.title;
  panel_.updateTitle();
  EXPECT_EQ(host_.title, title) << "outside edit mode the title is not counted";
}

TEST_F(FilesManagerEditPanel, SelectAllWithAnEmptyFilterDoesNothing) {
  host_.videos = {file(true)};
  panel_.onEditButtonClick();
  // A recording picked, then the picture filter, which has none.
  host_.videos[0]->isSelected = true;
  host_.picked = host_.videos;
  host_.picturesOnly = true;
  host_.refreshes = 0;
  panel_.bottomSelectedAllButton->click();
  EXPECT_EQ(host_.picked, host_.videos);
  EXPECT_TRUE(host_.videos[0]->isSelected);
  EXPECT_FALSE(panel_.bottomSelectedAllButton->isChecked());
  EXPECT_EQ(host_.refreshes, 0);
}

}  // namespace zq_files_manager_edit_panel_test
