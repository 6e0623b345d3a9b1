/*
 * Maps six routing identifiers to factories for the sign-up and the password recovery. Each
 * factory captures nothing and makes a new object when called, so every opening of a step starts
 * from a newly built screen. The strings repeat the class names letter for letter, uneven spelling
 * included, such as the lower-case c in "ZQcloudSignUp"; code that routes to a step has to use the
 * same spelling.
 */
#include "app/account/screens/account_sign_up_screens.h"

#include "app/account/screens/zq_cloud_forgot_password_code_screens.h"
#include "app/account/screens/zq_cloud_forgot_password_step_one_view_controller.h"
#include "app/account/screens/zq_cloud_sign_up_code_screens.h"
#include "app/account/screens/zq_cloud_sign_up_step_one_view_controller.h"
#include "platform/ui/registry.h"

void registerSignUpScreens() {
  using platform::ui::ScreenRegistry;
  ScreenRegistry::add("ZQcloudSignUpDomesticStepOneViewController",
                      [] { return new ZQcloudSignUpDomesticStepOneViewController; });
  ScreenRegistry::add("ZQcloudSignUpDomesticStepTwoViewController",
                      [] { return new ZQcloudSignUpDomesticStepTwoViewController; });
  ScreenRegistry::add("ZQcloudSignUpDomesticStepThreeViewController",
                      [] { return new ZQcloudSignUpDomesticStepThreeViewController; });
  ScreenRegistry::add("ZQCloudForgotPasswordStepOneViewController",
                      [] { return new ZQCloudForgotPasswordStepOneViewController; });
  ScreenRegistry::add("ZQCloudForgotPasswordViewController",
                      [] { return new ZQCloudForgotPasswordViewController; });
  ScreenRegistry::add("ZQCloudForgetPasswdHSetPsdViewController",
                      [] { return new ZQCloudForgetPasswdHSetPsdViewController; });
}
