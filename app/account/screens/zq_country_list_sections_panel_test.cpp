// The region picker's list against a host of its own: the whole list with
// its index bar and calling codes, a search's result without the bar, a tap
// handing the row's name over, and nothing shown or nothing tapped.
#include "app/account/screens/zq_country_list_sections_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/account/screens/zq_country_list_view_controller.h"
#include "platform/foundation/localizer.h"

namespace zq_country_list_sections_panel_test {

// What the host was told, kept in the fixture because the panel owns the host. phoneCodes goes the
// other way: the test sets it and the host answers with it.
struct Seen {
  std::vector<std::string> chosen;
  int layouts = 0, drags = 0;
  bool phoneCodes = true;
};

// Both texts are empty when there is no cell at the path.
struct CellText {
  std::string name, phone;
};

// layOut() is counted but places nothing, so the tests have to place the panel themselves.
class FakeHost : public ZQCountryListSectionsPanel::Host {
 public:
  FakeHost(const ZQCountryList &list, Seen &seen) : list_(list), seen_(seen) {}
  const ZQCountryList &countryList() override { return list_; }
  bool showsPhoneCode() override { return seen_.phoneCodes; }
  void rowChosen(const std::string &name) override { seen_.chosen.push_back(name); }
  void layOut() override { ++seen_.layouts; }
  void listDragged() override { ++seen_.drags; }

 private:
  const ZQCountryList &list_;
  Seen &seen_;
};

class CountryListSectionsPanel : public testing::Test {
 protected:
  void SetUp() override {
    // The names expected below are English, so the language is set before the tables are loaded.
    platform::Localizer::setPreferredLanguages({"en"});
    list.loadData();
    parent.resize(390, 700);
    panel = std::make_unique<ZQCountryListSectionsPanel>(std::make_unique<FakeHost>(list, seen),
                                                         &parent);
    // Without a shown parent isVisible() would be false for every child, whatever the panel did.
    parent.show();
  }
  void TearDown() override {
    // The panel's destructor reaches into views that `parent` owns, so it runs while they still
    // exist.
    panel.reset();
    platform::Localizer::resetPreferredLanguages();
  }
  // The panel is placed after reload(), once the index bar is shown or hidden, since the list's
  // width depends on it.
  void showAndPlace(const ZQCountrySections &sections, bool searching) {
    panel->show(sections, searching);
    panel->reload();
    panel->layOut(QRect(0, 64, 390, 636));
    panel->layOutNoResult(parent.size());
    QCoreApplication::processEvents();
  }
  CellText cellAt(platform::ui::IndexPath path) {
    auto *cell =
        static_cast<ZQCountryTableViewCell *>(panel->tableView->cellForRowAtIndexPath(path));
    if (!cell) return {};
    return {cell->nameLabel->text().toStdString(), cell->phoneLabel->text().toStdString()};
  }

  ZQCountryList list;
  Seen seen;
  QWidget parent;
  std::unique_ptr<ZQCountryListSectionsPanel> panel;
};

TEST_F(CountryListSectionsPanel, WholeListIsIndexedAndSearchResultIsNot) {
  showAndPlace(list.countryDic(), false);
  EXPECT_FALSE(panel->isSearching());
  // Section 25 is therefore the first one past the end, which the other test uses.
  EXPECT_EQ(panel->indexArray().size(), 25u);
  EXPECT_EQ(panel->indexBar->titles(), panel->indexArray());
  EXPECT_TRUE(panel->indexBar->isVisible());
  EXPECT_FALSE(panel->noResultLabel->isVisible());
  // The list gives up the bar's 20 pixels: 390 - 20 = 370, where the bar begins.
  EXPECT_EQ(panel->tableView->geometry(), QRect(0, 64, 370, 636));
  EXPECT_EQ(panel->indexBar->geometry(), QRect(370, 64, 20, 636));
  EXPECT_EQ(cellAt({0, 0}).name, "Afghanistan");
  EXPECT_EQ(cellAt({0, 0}).phone, "+93");
  // Checks that reload() asked for a layout, without fixing how often.
  EXPECT_GE(seen.layouts, 1);

  // A tap hands the row's name over.
  QTest::mouseClick(panel->tableView->cellForRowAtIndexPath({0, 0}), Qt::LeftButton);
  EXPECT_EQ(seen.chosen, std::vector<std::string>{"Afghanistan"});

  // A search's result, without calling codes: no index bar, the list full
  // width.
  seen.phoneCodes = false;
  // Held in a variable because the panel keeps a pointer to the sections it shows.
  const ZQCountrySections found = list.searchResult("land");
  showAndPlace(found, true);
  EXPECT_TRUE(panel->isSearching());
  EXPECT_FALSE(panel->indexBar->isVisible());
  EXPECT_EQ(panel->tableView->width(), 390);
  EXPECT_EQ(panel->tableView->numberOfSections(), static_cast<int>(found.size()));
  // Taken from the result itself, so the check does not depend on which country comes first.
  const std::string first = found.begin()->second.front();
  EXPECT_EQ(cellAt({0, 0}).name, first);
  // The host's answer is read when a cell is filled, so the change takes effect with the reload.
  EXPECT_EQ(cellAt({0, 0}).phone, "");
  QTest::mouseClick(panel->tableView->cellForRowAtIndexPath({0, 0}), Qt::LeftButton);
  EXPECT_EQ(seen.chosen.back(), first);

  // Dragging the list is reported; a plain move is not.
  QWidget *viewport = panel->tableView->viewport();
  QTest::mouseMove(viewport, {20, 20});
  EXPECT_EQ(seen.drags, 0);
  QTest::mousePress(viewport, Qt::LeftButton, {}, {20, 20});
  // The panel looks at buttons(), the buttons held during the move, so the event is built by hand
  // with the left one there. button() stays NoButton, as a move is caused by none.
  QMouseEvent drag(QEvent::MouseMove, QPointF(20, 60), viewport->mapToGlobal(QPointF(20, 60)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &drag);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, {20, 60});
  // The press and the release around the move do not count as dragging.
  EXPECT_EQ(seen.drags, 1);
}

TEST_F(CountryListSectionsPanel, NothingShownSaysSoAndTapsOutsideTheRowsChooseNothing) {
  const ZQCountrySections nothing;
  // Even the whole list, when its table could not be read, shows no bar.
  for (bool searching : {true, false}) {
    // Names the failing pass, since both run the same checks.
    SCOPED_TRACE(searching);
    showAndPlace(nothing, searching);
    EXPECT_TRUE(panel->noResultLabel->isVisible());
    EXPECT_EQ(panel->noResultLabel->text(), "未搜索到结果");
    EXPECT_FALSE(panel->indexBar->isVisible());
    EXPECT_EQ(panel->tableView->numberOfSections(), 0);
    // The panel's own arithmetic for a parent 700 high: 350 - 61 = 289, with the division rounded
    // down.
    const int centre = 700 / 2 - 700 * 50 / 568;
    EXPECT_EQ(panel->noResultLabel->y() + panel->noResultLabel->height() / 2, centre);
  }
  // Real sections are shown again, so it is the bounds that turn the paths away and not an empty
  // list. The paths lie before and past the sections, then before and past the rows of section 0,
  // and go straight to the delegate method because no click lands on them.
  showAndPlace(list.countryDic(), false);
  for (platform::ui::IndexPath path :
       {platform::ui::IndexPath{-1, 0}, platform::ui::IndexPath{25, 0},
        platform::ui::IndexPath{0, -1}, platform::ui::IndexPath{0, 500}})
    panel->didSelectRowAtIndexPath(panel->tableView, path);
  EXPECT_TRUE(seen.chosen.empty());
}

}  // namespace zq_country_list_sections_panel_test
