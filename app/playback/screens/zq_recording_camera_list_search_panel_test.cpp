// The recording picker's search field on a host of its own: each changed
// text asks for the tree once, the same text or another sender asks
// nothing, and the icon moves to the field's start while editing and back
// to its centred place only when the field is left blank.
#include "app/playback/screens/zq_recording_camera_list_search_panel.h"

#include <gtest/gtest.h>

#include <QTest>

namespace zq_recording_camera_list_search_panel_test {

class KeywordHost : public ZQRecordingCameraListSearchPanel::Host {
 public:
  KeywordHost(std::vector<std::string> &asked, bool &land) : asked_(asked), land_(land) {}
  void searchWithKeyword(const std::string &keyword) override { asked_.push_back(keyword); }
  bool isLandscape() override { return land_; }

 private:
  std::vector<std::string> &asked_;
  bool &land_;
};

class RecordingCameraListSearchPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    bar_.resize(390, 88);
    panel_.layout(60, 44, 270);
    bar_.show();
  }
  QWidget bar_;
  std::vector<std::string> asked_;
  bool land_ = false;
  ZQRecordingCameraListSearchPanel panel_{&bar_, std::make_unique<KeywordHost>(asked_, land_)};
};

TEST_F(RecordingCameraListSearchPanel, EachChangedTextAsksForTheTreeOnce) {
  EXPECT_EQ(panel_.bgView->geometry(), QRect(60, 44 + 7, 270, 30));
  QTest::keyClicks(panel_.searchTextField, "Ga");
  panel_.searchTextEditingChange(panel_.searchTextField);  // the same text again
  panel_.searchTextEditingChange(&bar_);                   // not the field
  panel_.searchTextEditingChange(nullptr);
  EXPECT_EQ(asked_, (std::vector<std::string>{"G", "Ga"}));
  EXPECT_EQ(panel_.tempKeyword, "Ga");
  // Set from code, the text is taken only when the field's change is read.
  panel_.searchTextField->setText("");
  EXPECT_EQ(asked_.size(), 2u);
  panel_.searchTextEditingChange(panel_.searchTextField);
  EXPECT_EQ(asked_.back(), "");
}

TEST_F(RecordingCameraListSearchPanel, EditingMovesTheIconAndOnlyABlankFieldPutsItBack) {
  const double centred = panel_.leftConstrant;
  EXPECT_GT(centred, 11);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
  // A tap on the background starts editing.
  QTest::mouseClick(panel_.bgView, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(panel_.isEditing);
  EXPECT_EQ(panel_.searchImage->x(), 11);
  panel_.searchTextField->setText("x");
  panel_.textFieldDidEndEditing();
  EXPECT_TRUE(panel_.isEditing) << "a field with text keeps the icon at its start";
  EXPECT_EQ(panel_.searchImage->x(), 11);
  panel_.searchTextField->setText("   ");
  panel_.textFieldDidEndEditing();
  EXPECT_FALSE(panel_.isEditing) << "blanks are no text";
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
}

}  // namespace zq_recording_camera_list_search_panel_test
