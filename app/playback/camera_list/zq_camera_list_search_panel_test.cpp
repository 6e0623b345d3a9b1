// The pickers' search field on a host of its own, in both pickers' kinds:
// each changed text asks for the tree once, the same text or another
// sender asks nothing, a text set from code searches only where the host
// says so, and the icon moves to the field's start while editing and back
// to its centred place when the field is left empty (blanks counting as
// empty only where the host says so).
#include "app/playback/camera_list/zq_camera_list_search_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <ostream>
#include <string>
#include <vector>

namespace zq_camera_list_search_panel_test {

struct Kind {
  const char *name;
  bool searchesTextSetFromCode;
  bool blanksAreEmpty;
};

// The live and playback picker's search, and the recording picker's.
const Kind kKinds[] = {{"Live", true, false}, {"Recording", false, true}};

void PrintTo(const Kind &kind, std::ostream *out) { *out << kind.name; }

class KeywordHost : public ZQCameraListSearchPanel::Host {
 public:
  KeywordHost(const Kind &kind, std::vector<std::string> &asked) : kind_(kind), asked_(asked) {}
  void searchWithKeyword(const std::string &keyword) override { asked_.push_back(keyword); }
  bool isLandscape() override { return false; }
  bool searchesTextSetFromCode() const override { return kind_.searchesTextSetFromCode; }
  bool blanksAreEmpty() const override { return kind_.blanksAreEmpty; }

 private:
  const Kind kind_;
  std::vector<std::string> &asked_;
};

class CameraListSearchPanel : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    bar_.resize(390, 88);
    panel_.layout(60, 44, 270);
    bar_.show();
  }
  QWidget bar_;
  std::vector<std::string> asked_;
  ZQCameraListSearchPanel panel_{&bar_, std::make_unique<KeywordHost>(GetParam(), asked_)};
};

TEST_P(CameraListSearchPanel, EachChangedTextAsksForTheTreeOnce) {
  EXPECT_EQ(panel_.bgView->geometry(), QRect(60, 44 + 7, 270, 30));
  QTest::keyClicks(panel_.searchTextField, "Do");
  panel_.searchTextEditingChange(panel_.searchTextField);  // the same text again
  panel_.searchTextEditingChange(&bar_);                   // not the field
  panel_.searchTextEditingChange(nullptr);
  EXPECT_EQ(asked_, (std::vector<std::string>{"D", "Do"}));
  EXPECT_EQ(panel_.tempKeyword, "Do");
  // Set from code, the text searches at once or only when the field's
  // change is read.
  panel_.searchTextField->setText("");
  EXPECT_EQ(asked_.size(), GetParam().searchesTextSetFromCode ? 3u : 2u);
  panel_.searchTextEditingChange(panel_.searchTextField);
  EXPECT_EQ(asked_, (std::vector<std::string>{"D", "Do", ""}));
  EXPECT_EQ(panel_.tempKeyword, "");
}

TEST_P(CameraListSearchPanel, EditingMovesTheIconToTheStartAndAnEmptyFieldBack) {
  const double centred = panel_.leftConstrant;
  EXPECT_GT(centred, 11);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
  EXPECT_EQ(panel_.searchTextField->x(), static_cast<int>(centred) + 18 + 5);
  // A tap on the background starts editing.
  QTest::mouseClick(panel_.bgView, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(panel_.isEditing);
  EXPECT_EQ(panel_.searchImage->x(), 11);
  EXPECT_EQ(panel_.searchTextField->geometry(), QRect(11 + 18 + 5, 0, 270 - 34 - 5, 30));
  panel_.searchTextField->setText("x");
  panel_.textFieldDidEndEditing();
  EXPECT_TRUE(panel_.isEditing) << "a field with text keeps the icon at its start";
  EXPECT_EQ(panel_.searchImage->x(), 11);
  panel_.searchTextField->setText("   ");
  panel_.textFieldDidEndEditing();
  EXPECT_EQ(panel_.isEditing, !GetParam().blanksAreEmpty) << "blanks alone";
  EXPECT_EQ(panel_.searchImage->x(), GetParam().blanksAreEmpty ? static_cast<int>(centred) : 11);
  panel_.textFieldDidBeginEditing();
  panel_.searchTextField->clear();
  panel_.textFieldDidEndEditing();
  EXPECT_FALSE(panel_.isEditing);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
  // A layout keeps the centred place while the field is not edited.
  panel_.layout(60, 44, 270);
  EXPECT_EQ(panel_.searchImage->x(), static_cast<int>(centred));
}

INSTANTIATE_TEST_SUITE_P(Pickers, CameraListSearchPanel, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace zq_camera_list_search_panel_test
