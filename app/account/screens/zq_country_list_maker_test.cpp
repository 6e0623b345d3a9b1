// The sign-up and recovery screens' country seam gives them the real list,
// told what their flow wants, answering through the seam's callback.
#include "app/account/screens/zq_country_list_maker.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/account/screens/zq_country_list_seam.h"
#include "app/account/screens/zq_country_list_view_controller.h"

namespace {

// Follows one request through the seam and back: the flags and region go in through the request,
// and a choice fired by hand comes out as four separate values.
TEST(CountryListMaker, TheSeamMakesTheListWithTheFlowsMarksAndItsChoiceComesBack) {
  zqInstallCountryListMaker();
  ZQCountryListRequest request;
  request.isBackPwdType = true;
  request.isEmailType = true;
  request.defaultCountryCode = "GB";
  std::unique_ptr<platform::ui::ViewController> screen(zqMakeCountryList(request));
  auto *list = dynamic_cast<ZQCountryListViewController *>(screen.get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isBackPwdType);
  // Left unset in the request, so this shows that the recovery mark does not leak into the sign-up
  // one.
  EXPECT_FALSE(list->isSignUpType);
  EXPECT_TRUE(list->isEmailType);
  EXPECT_EQ(list->defaultCountryCode(), "GB");

  // A cross-cast: the view controller and the callback interface are separate bases of the same
  // object.
  auto *selecting = dynamic_cast<ZQCountryListSelecting *>(screen.get());
  ASSERT_NE(selecting, nullptr);
  std::string got;
  selecting->addDidSelectCountryBlock([&](const std::string &name, const std::string &code,
                                          const std::string &phone, bool phoneOk) {
    got = name + "|" + code + "|" + phone + "|" + (phoneOk ? "yes" : "no");
  });
  ASSERT_TRUE(list->countrySelectedBlock);
  // Fires the stored callback directly, with no row tapped.
  list->countrySelectedBlock({"United Kingdom", "GB", "+44", true});
  EXPECT_EQ(got, "United Kingdom|GB|+44|yes");
  // The maker is process-wide, so it is cleared for later tests.
  zqSetCountryListMaker(nullptr);
}

}  // namespace
