// The files manager's grid against a host of its own: a header per day with
// "today" only on today's, the cells four to a row upright, a click on a
// cell handed to the host and a press dragged off it not, and a reload with
// fewer days dropping their headers and cells.
#include "app/files/screens/zq_files_manager_grid_panel.h"

#include <QScrollArea>
#include <QTest>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/screens/zq_files_manager_test_support.h"

namespace zq_files_manager_grid_panel_test {

using namespace fm_test;

class Host : public ZQFilesManagerGridPanel::Host {
 public:
  const std::vector<ZQDateOrderDataBean> &sections() override { return days; }
  bool editing() override { return false; }
  void didSelectItemAtIndexPath(size_t section, size_t item) override {
    taps.emplace_back(section, item);
  }
  int screenWidth() override { return 375; }
  bool landscape() override { return false; }
  std::vector<ZQDateOrderDataBean> days;
  std::vector<std::pair<size_t, size_t>> taps;
};

ZQDateOrderDataBean day(const char *date, size_t files) {
  ZQDateOrderDataBean group;
  group.date = date;
  for (size_t i = 0; i < files; ++i) {
    auto file = std::make_shared<ZQFileBean>();
    file->path = std::string("/nonexistent/") + date + std::to_string(i) + ".jpg";
    file->creationDate = date;
    group.list.push_back(file);
  }
  return group;
}

using FilesManagerGridPanel = FilesScreenTest;

TEST_F(FilesManagerGridPanel, DaysShowTheirCellsAndOnlyAClickOnACellIsHandedOn) {
  Host host;
  host.days = {day("2024/04/15", 5), day("2024/04/14", 1)};
  QWidget content;
  content.resize(375, 600);
  ZQFilesManagerGridPanel panel(host, &content);
  panel.place(375, 600, 0);
  content.show();
  panel.reloadGrid();
  ASSERT_EQ(panel.headers().size(), 2u);
  EXPECT_EQ(panel.headers()[0]->timeLabel->text(), QString("2024/04/15"));
  EXPECT_FALSE(panel.headers()[0]->todayLabel->isHidden());
  EXPECT_TRUE(panel.headers()[1]->todayLabel->isHidden());
  const auto &cells = panel.sectionCells();
  ASSERT_EQ(cells[0].size(), 5u);
  EXPECT_EQ(panel.itemSize(), QSize(92, 92));
  EXPECT_EQ(cells[0][3]->y(), cells[0][0]->y());
  EXPECT_GT(cells[0][4]->y(), cells[0][0]->y());

  QTest::mouseClick(cells[1][0], Qt::LeftButton);
  EXPECT_EQ(host.taps, (std::vector<std::pair<size_t, size_t>>{{1, 0}}));
  // Pressed on a cell and let go beyond it: no tap.
  QTest::mousePress(cells[0][2], Qt::LeftButton);
  QTest::mouseRelease(cells[0][2], Qt::LeftButton, {}, QPoint(-20, -20));
  EXPECT_EQ(host.taps.size(), 1u);

  host.days = {day("2024/04/13", 2)};
  panel.reloadGrid();
  ASSERT_EQ(panel.headers().size(), 1u);
  EXPECT_EQ(panel.headers()[0]->timeLabel->text(), QString("2024/04/13"));
  EXPECT_TRUE(panel.headers()[0]->todayLabel->isHidden());
  ASSERT_EQ(panel.sectionCells().size(), 1u);
  EXPECT_EQ(panel.sectionCells()[0].size(), 2u);
}

}  // namespace zq_files_manager_grid_panel_test
