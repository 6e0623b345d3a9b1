// The region picker's choice against a host of its own, with the account
// simulator answering the phone-support question: a supported row handed
// over at once, an unsupported one after the flow's switch question, the
// strip's region after a cancelled row, the face import asking nothing, and
// a failed request or a reply to a panel gone choosing nothing.
#include "app/account/screens/zq_country_list_choice_panel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/cloud/zq_account_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_country_list_choice_panel_test {

struct Seen {
  std::vector<std::string> chosen;  // "name code phone yes|no"
  int errors = 0;
  ZQCountryListMarks marks;
  std::string defaultCode = "CN";
};

class FakeHost : public ZQCountryListChoicePanel::Host {
 public:
  FakeHost(const ZQCountryList &list, Seen &seen, QWidget &parent)
      : list_(list), seen_(seen), parent_(parent) {}
  ZQCountryListMarks marks() override { return seen_.marks; }
  const ZQCountryList &countryList() override { return list_; }
  std::string defaultCountryCode() override { return seen_.defaultCode; }
  void chosen(const std::string &name, const std::string &code, const std::string &phoneCode,
              bool supportsPhone) override {
    seen_.chosen.push_back(name + " " + code + " " + phoneCode + (supportsPhone ? " yes" : " no"));
  }
  void showError(const QMTKHttpResponse &) override { ++seen_.errors; }
  QWidget *alertParent() override { return &parent_; }

 private:
  const ZQCountryList &list_;
  Seen &seen_;
  QWidget &parent_;
};

class CountryListChoicePanel : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = new account_test::AccountWorld;
    ASSERT_TRUE(world->start()) << "account simulator or certificates missing";
  }
  static void TearDownTestSuite() {
    delete world;
    world = nullptr;
  }
  void SetUp() override {
    platform::Localizer::setPreferredLanguages({"en"});
    ZQPublicUtil::useStorage(world->storage.get());
    setQMTKPresenter(nullptr);
    list.loadData();
    parent.resize(390, 700);
    parent.show();
    panel =
        std::make_unique<ZQCountryListChoicePanel>(std::make_unique<FakeHost>(list, seen, parent));
  }
  void TearDown() override {
    panel.reset();
    ZQPublicUtil::useStorage(nullptr);
    platform::Localizer::resetPreferredLanguages();
  }
  // Runs the main loop until the service's answer has been acted on.
  bool settle() {
    return platform::ui::pumpUntil(
        [&] { return !seen.chosen.empty() || seen.errors > 0 || asked(); }, 30);
  }
  bool asked() const { return panel && panel->switchAlert && panel->switchAlert->isVisible(); }
  void answer(const char *button) {
    ASSERT_TRUE(asked());
    for (QAbstractButton *b : panel->switchAlert->buttons())
      if (b->text() == QString::fromUtf8(button)) return b->click();
    ADD_FAILURE() << "no button " << button;
  }

  static account_test::AccountWorld *world;
  ZQCountryList list;
  Seen seen;
  QWidget parent;
  std::unique_ptr<ZQCountryListChoicePanel> panel;
};
account_test::AccountWorld *CountryListChoicePanel::world = nullptr;

TEST_F(CountryListChoicePanel, RowsAndTheStripAreHandedOverAsTheServiceAndTheFlowSay) {
  seen.marks.isLoginType = true;
  panel->chooseRow("China");
  ASSERT_TRUE(settle());
  EXPECT_EQ(world->nextRequest()["query"], "country_code=CN");
  EXPECT_EQ(seen.chosen, std::vector<std::string>{"China CN +86 yes"});

  // Unsupported: the login's question; a cancel chooses nothing.
  seen.chosen.clear();
  panel->chooseRow("France");
  ASSERT_TRUE(settle());
  world->nextRequest();
  EXPECT_EQ(panel->switchAlert->text().toStdString(),
            "该地区不支持手机号登录，是否切换至用户名或邮箱登录");
  answer("取消");
  EXPECT_TRUE(seen.chosen.empty());

  // The strip hands the current region over, not the cancelled row.
  panel->chooseDefault();
  ASSERT_TRUE(settle());
  EXPECT_EQ(world->nextRequest()["query"], "country_code=CN");
  EXPECT_EQ(seen.chosen, std::vector<std::string>{"China CN +86 yes"});

  // The same question again, switched this time.
  seen.chosen.clear();
  QMessageBox *first = panel->switchAlert;
  panel->chooseRow("Japan");
  ASSERT_TRUE(settle());
  world->nextRequest();
  EXPECT_EQ(panel->switchAlert, first);
  answer("切换");
  EXPECT_EQ(seen.chosen, std::vector<std::string>{"Japan JP +81 no"});

  // The face import asks nothing.
  seen.chosen.clear();
  seen.marks = {};
  seen.marks.isFaceimportType = true;
  panel->chooseRow("Germany");
  EXPECT_EQ(seen.chosen, std::vector<std::string>{"Germany DE +49 no"});
}

TEST_F(CountryListChoicePanel, FailedRequestOrAPanelGoneChoosesNothing) {
  seen.marks.isSignUpType = true;
  // A name without a code, or no current region, asks nothing.
  panel->chooseRow("Atlantis");
  seen.defaultCode = "";
  panel->chooseDefault();
  EXPECT_TRUE(seen.chosen.empty());

  world->command("next {\"Result\": 5, \"Description\": \"busy\"}", "NEXT");
  panel->chooseRow("China");
  ASSERT_TRUE(settle());
  world->nextRequest();
  EXPECT_EQ(seen.errors, 1);
  EXPECT_TRUE(seen.chosen.empty());
  EXPECT_FALSE(asked());

  // The answer reaches a panel gone: nothing is handed over, the
  // indicator is put away.
  auto presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
  presenter->clear();
  panel->chooseRow("China");
  panel.reset();
  world->nextRequest();
  ASSERT_TRUE(platform::ui::pumpUntil(
      [&] {
        return !presenter->calls().empty() &&
               presenter->calls().back().kind == static_cast<int>(QMTKHudState::Hidden);
      },
      30));
  EXPECT_TRUE(seen.chosen.empty());
}

}  // namespace zq_country_list_choice_panel_test
