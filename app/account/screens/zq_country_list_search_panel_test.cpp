// The region picker's search against a host of its own: typed and committed
// text shows its result, the cover dims the list while a search starts and
// its tap ends the search, Esc and an emptied field bring the whole list
// back, and a text found nowhere shows an empty result.
#include "app/account/screens/zq_country_list_search_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/localizer.h"

namespace zq_country_list_search_panel_test {

struct Shown {
  int wholeLists = 0;
  std::vector<std::vector<std::string>> results;  // "title/name" each
};

class FakeHost : public ZQCountryListSearchPanel::Host {
 public:
  FakeHost(ZQCountryList &list, Shown &shown) : list_(list), shown_(shown) {}
  ZQCountryList &countryList() override { return list_; }
  void showWholeList() override { ++shown_.wholeLists; }
  void showResult(const ZQCountrySections &result) override {
    std::vector<std::string> names;
    for (const auto &[title, list] : result)
      for (const auto &n : list) names.push_back(title + "/" + n);
    shown_.results.push_back(names);
  }

 private:
  ZQCountryList &list_;
  Shown &shown_;
};

class CountryListSearchPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"en"});
    list.loadData();
    window.resize(390, 700);
    bar = new QWidget(&window);
    bar->setGeometry(0, 0, 390, 64);
    panel = std::make_unique<ZQCountryListSearchPanel>(std::make_unique<FakeHost>(list, shown), bar,
                                                       &window);
    panel->layOut(64, 60, 390, QRect(0, 64, 390, 636));
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    panel.reset();
    platform::Localizer::resetPreferredLanguages();
  }
  QLineEdit *field() { return panel->searchTextField; }
  void focusField() {
    field()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(field()->hasFocus());
  }

  ZQCountryList list;
  Shown shown;
  QWidget window;
  QWidget *bar = nullptr;
  std::unique_ptr<ZQCountryListSearchPanel> panel;
};

TEST_F(CountryListSearchPanel, TypedAndCommittedTextShowsItsResult) {
  EXPECT_EQ(field()->geometry(), QRect(60, 28, 270, 28));
  EXPECT_EQ(field()->placeholderText(), "地区名称");
  focusField();
  EXPECT_TRUE(panel->coverView->isVisible());  // editing begins dimmed
  EXPECT_EQ(panel->coverView->geometry(), QRect(0, 64, 390, 636));

  QTest::keyClicks(field(), "hong");
  EXPECT_FALSE(panel->coverView->isVisible());
  ASSERT_EQ(shown.results.size(), 4u);  // one a key
  EXPECT_EQ(shown.results.back(), std::vector<std::string>{"H/Hong Kong SAR China"});

  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("ç"));
  field()->clear();  // not a search
  ASSERT_EQ(shown.results.size(), 4u);
  QCoreApplication::sendEvent(field(), &commit);
  EXPECT_EQ(shown.results.back(), std::vector<std::string>{"C/Curaçao"});

  // Setting the text is not a search.
  field()->setText("fr");
  EXPECT_EQ(shown.results.size(), 5u);
  EXPECT_EQ(shown.wholeLists, 0);

  // The clear button empties the field and shows the whole list, dimmed.
  QAction *clear = field()->findChild<QAction *>("clearTextAction");
  ASSERT_TRUE(clear);
  EXPECT_TRUE(clear->isVisible());
  clear->trigger();
  EXPECT_TRUE(field()->text().isEmpty());
  EXPECT_EQ(shown.wholeLists, 1);
  EXPECT_TRUE(panel->coverView->isVisible());

  // A tap on the cover ends the search.
  QTest::mouseClick(panel->coverView, Qt::LeftButton);
  EXPECT_FALSE(panel->coverView->isVisible());
  EXPECT_FALSE(field()->hasFocus());
  EXPECT_GT(shown.wholeLists, 1);
  EXPECT_TRUE(panel->result().empty());
}

TEST_F(CountryListSearchPanel, TextFoundNowhereShowsNothingAndEscOrAnEmptyEndBringsTheList) {
  focusField();
  QTest::keyClicks(field(), "zzq");
  ASSERT_FALSE(shown.results.empty());
  EXPECT_TRUE(shown.results.back().empty());
  EXPECT_TRUE(panel->result().empty());

  // Esc clears the text and the result and leaves nothing dimmed; the
  // focus change it makes asks for the list only once.
  QTest::keyClick(field(), Qt::Key_Escape);
  EXPECT_TRUE(field()->text().isEmpty());
  EXPECT_FALSE(field()->hasFocus());
  EXPECT_FALSE(panel->coverView->isVisible());
  EXPECT_EQ(shown.wholeLists, 1);

  // Editing ended with text keeps its result; with none, the whole list.
  focusField();
  QTest::keyClicks(field(), "ger");
  ASSERT_FALSE(panel->result().empty());
  panel->endEditing();
  EXPECT_EQ(shown.wholeLists, 1);
  EXPECT_FALSE(panel->result().empty());
  focusField();
  field()->clear();
  panel->endEditing();
  EXPECT_EQ(shown.wholeLists, 2);
  EXPECT_TRUE(panel->result().empty());
  EXPECT_FALSE(panel->coverView->isVisible());
}

}  // namespace zq_country_list_search_panel_test
