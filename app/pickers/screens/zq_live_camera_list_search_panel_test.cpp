// The picker's search field on a host of its own: each new text asks for
// the tree once, and the icon moves to the field's start while editing
// and back to its centred place when the field is left empty.
#include "app/pickers/screens/zq_live_camera_list_search_panel.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zq_live_camera_list_search_panel_test {

class KeywordHost : public ZQLiveCameraListSearchPanel::Host {
 public:
  explicit KeywordHost(std::vector<std::string> &asked) : asked_(asked) {}
  void searchWithKeyword(const std::string &keyword) override { asked_.push_back(keyword); }
  bool isLandscape() override { return false; }

 private:
  std::vector<std::string> &asked_;
};

class LiveCameraListSearchPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    bar_.resize(390, 88);
    panel_.layout(60, 44, 270);
    bar_.show();
  }
  QWidget bar_;
  std::vector<std::string> asked_;
  ZQLiveCameraListSearchPanel panel_{&bar_, std::make_unique<KeywordHost>(asked_)};
};

TEST_F(LiveCameraListSearchPanel, EachNewTextAsksForTheTreeOnce) {
  EXPECT_EQ(panel_.bgView->geometry(), QRect(60, 44 + 7, 270, 30));
  QTest::keyClicks(panel_.searchTextField, "Do");
  panel_.searchTextEditingChange(panel_.searchTextField);  // the same text again
  panel_.searchTextEditingChange(&bar_);                   // not the field
  EXPECT_EQ(asked_, (std::vector<std::string>{"D", "Do"}));
  EXPECT_EQ(panel_.tempKeyword, "Do");
  panel_.searchTextField->clear();
  EXPECT_EQ(asked_.back(), "");
}

TEST_F(LiveCameraListSearchPanel, EditingMovesTheIconToTheStartAndAnEmptyFieldBack) {
  const double centred = panel_.leftConstrant;
  EXPECT_GT(centred, 11);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
  // A tap on the background starts editing.
  QTest::mouseClick(panel_.bgView, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(panel_.isEditing);
  EXPECT_EQ(panel_.searchImage->x(), 11);
  panel_.searchTextField->setText("x");
  panel_.textFieldDidEndEditing();
  EXPECT_TRUE(panel_.isEditing) << "a field with text keeps its place";
  EXPECT_EQ(panel_.searchImage->x(), 11);
  panel_.searchTextField->clear();
  panel_.textFieldDidEndEditing();
  EXPECT_FALSE(panel_.isEditing);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
}

}  // namespace zq_live_camera_list_search_panel_test
