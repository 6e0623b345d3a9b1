// The region picker's strip against a host of its own: shown for a code
// naming a region with its name and calling code, hidden (taking no room)
// for any other code, and a tap on it reported.
#include "app/account/screens/zq_country_list_region_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>

#include "platform/foundation/localizer.h"

namespace zq_country_list_region_panel_test {

struct Seen {
  bool phoneCodes = true;
  int taps = 0;
};

class FakeHost : public ZQCountryListRegionPanel::Host {
 public:
  FakeHost(const ZQCountryList &list, Seen &seen) : list_(list), seen_(seen) {}
  const ZQCountryList &countryList() override { return list_; }
  bool showsPhoneCode() override { return seen_.phoneCodes; }
  void regionTapped() override { ++seen_.taps; }

 private:
  const ZQCountryList &list_;
  Seen &seen_;
};

class CountryListRegionPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"en"});
    list.loadData();
    parent.resize(390, 700);
    panel =
        std::make_unique<ZQCountryListRegionPanel>(std::make_unique<FakeHost>(list, seen), &parent);
    parent.show();
  }
  void TearDown() override {
    panel.reset();
    platform::Localizer::resetPreferredLanguages();
  }

  ZQCountryList list;
  Seen seen;
  QWidget parent;
  std::unique_ptr<ZQCountryListRegionPanel> panel;
};

TEST_F(CountryListRegionPanel, KnownRegionShowsItsStripAndATapIsReported) {
  panel->show("FR");
  EXPECT_EQ(panel->layOut(64, 390), 33);
  ASSERT_TRUE(panel->currentRegionView->isVisible());
  EXPECT_EQ(panel->currentRegionView->geometry(), QRect(0, 64, 390, 33));
  EXPECT_TRUE(panel->currentRegionLabel->text().contains("当前网络所属地区："));
  EXPECT_TRUE(panel->currentRegionLabel->text().contains("France"));
  EXPECT_EQ(panel->currentRegionPhoneLabel->text(), "+33");
  EXPECT_EQ(panel->currentRegionPhoneLabel->geometry().right(), 390 - 20 - 1);

  QTest::mouseClick(panel->currentRegionView, Qt::LeftButton);
  EXPECT_EQ(seen.taps, 1);

  // Where the list shows no calling codes, neither does the strip.
  seen.phoneCodes = false;
  panel->show("CN");
  EXPECT_TRUE(panel->currentRegionLabel->text().contains("China"));
  EXPECT_TRUE(panel->currentRegionPhoneLabel->text().isEmpty());
}

TEST_F(CountryListRegionPanel, CodeNamingNoRegionHidesTheStripAndTakesNoRoom) {
  panel->show("CN");
  for (const char *code : {"", "C", "XX"}) {
    SCOPED_TRACE(code);
    panel->show(code);
    EXPECT_FALSE(panel->isShown());
    EXPECT_FALSE(panel->currentRegionView->isVisible());
    EXPECT_EQ(panel->layOut(64, 390), 0);
  }
}

}  // namespace zq_country_list_region_panel_test
