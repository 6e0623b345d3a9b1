/*
 * Checks the screen rules with plain values, so no screen is opened. Replies are built by hand and
 * passed through the reporters, with the expected code texts read from the real code table. Policy
 * addresses use made-up hosts, which shows that the host passed in is the one used.
 */
#include "app/kit/zq_base_screen_rules.h"

#include <gtest/gtest.h>

#include "app/codes/zq_code_manager.h"
#include "app/net/zq_afnet_work_manager.h"

using Mode = std::optional<std::pair<int, int>>;

TEST(ZQNavigationBarMetrics, NotchedOnlyForTheSixModesComparedExactly) {
  // The near miss 1125 x 2435 would expose a range test used in place of equality.
  const std::pair<Mode, bool> cases[] = {
      {std::pair{828, 1792}, true},   {std::pair{1125, 2436}, true},
      {std::pair{1242, 2688}, true},  {std::pair{1080, 2340}, true},
      {std::pair{1170, 2532}, true},  {std::pair{1284, 2778}, true},
      {std::pair{2436, 1125}, false},  // width and height are not swapped
      {std::pair{750, 1334}, false},  {std::pair{1125, 2435}, false},
      {std::nullopt, false},  // no current mode
  };
  for (const auto &[mode, notched] : cases) {
    // A missing mode prints as -1x-1 on failure.
    EXPECT_EQ(ZQNavigationBarMetrics::isNotchedScreen(mode), notched)
        << (mode ? mode->first : -1) << "x" << (mode ? mode->second : -1);
  }
}

TEST(ZQNavigationBarMetrics, HeightAndInsetsByOrientation) {
  struct Case {
    int orientation;
    bool notched;
    // Empty means the orientation has no answer and equals only another empty value, so a default
    // bar of 64, 0 would fail the rows for 0 and 5.
    std::optional<ZQNavigationBarMetrics> metrics;
  };
  const Case cases[] = {
      {1, true, ZQNavigationBarMetrics{88, 0}},
      {2, true, ZQNavigationBarMetrics{88, 0}},
      {1, false, ZQNavigationBarMetrics{64, 0}},
      {2, false, ZQNavigationBarMetrics{64, 0}},
      {3, true, ZQNavigationBarMetrics{64, 44}},
      {4, true, ZQNavigationBarMetrics{64, 44}},
      {3, false, ZQNavigationBarMetrics{64, 0}},
      {4, false, ZQNavigationBarMetrics{64, 0}},
      {0, true, std::nullopt},
      {5, false, std::nullopt},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ZQNavigationBarMetrics::forOrientation(c.orientation, c.notched), c.metrics)
        << c.orientation << " notched " << c.notched;
  }
}

// A refusal whose code the app has no text for says the cloud's reason.
TEST(ZQHttpErrorText, ACodeWithoutATextSaysTheReasonGiven) {
  // The table has no text for code 2, so the reply's info is expected with the code in brackets,
  // the same from all three reporters since only code 25 is special.
  QMTKHttpResponse r;
  r.status = 1;
  r.apiErrorCode = 2;
  r.info = "user or password wrong";
  for (ZQHttpErrorReporter reporter : {ZQHttpErrorReporter::Toast, ZQHttpErrorReporter::ProgressHud,
                                       ZQHttpErrorReporter::MobileCode})
    EXPECT_EQ(ZQHttpErrorText::textForResponse(r, reporter), "user or password wrong(2)");
  // With no reason given either, a generic text takes its place, still followed by the code.
  r.info.clear();
  EXPECT_EQ(ZQHttpErrorText::textForResponse(r, ZQHttpErrorReporter::Toast), "未知错误(2)");
}

TEST(ZQHttpErrorText, EachReporterPicksItsText) {
  // Each reply carries the network text as info, so returning info where a code's text belongs
  // would fail.
  auto reply = [](int64_t status, int32_t code) {
    QMTKHttpResponse r;
    r.status = status;
    r.apiErrorCode = code;
    r.info = "网络不可用，请检查网络设置";
    return r;
  };
  // Read from the table rather than spelled out, so rewording a code's text leaves these cases
  // valid.
  const std::string codeText16 = app::ZQCodeManager::httpApiErrorByCode(16);
  const std::string codeText25 = app::ZQCodeManager::httpApiErrorByCode(25);
  struct Case {
    int64_t status;
    int32_t code;
    ZQHttpErrorReporter reporter;
    std::string text;
  };
  // Code 25 gives the table's text for Toast and ProgressHud but its own text for MobileCode.
  // Status 0 is handled like 1, not like a network failure.
  const Case cases[] = {
      {2, 16, ZQHttpErrorReporter::Toast, "网络不可用，请检查网络设置"},
      {1, 16, ZQHttpErrorReporter::Toast, codeText16},
      {1, 25, ZQHttpErrorReporter::Toast, codeText25},
      {2, 16, ZQHttpErrorReporter::ProgressHud, "网络不可用，请检查网络设置"},
      {1, 25, ZQHttpErrorReporter::ProgressHud, codeText25},
      // A network failure keeps its own text, even with code 25.
      {2, 25, ZQHttpErrorReporter::MobileCode, "网络不可用，请检查网络设置"},
      {1, 25, ZQHttpErrorReporter::MobileCode, "手机号码不正确"},
      {0, 25, ZQHttpErrorReporter::MobileCode, "手机号码不正确"},
      {1, 16, ZQHttpErrorReporter::MobileCode, codeText16},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ZQHttpErrorText::textForResponse(reply(c.status, c.code), c.reporter), c.text)
        << "status " << c.status << " code " << c.code << " reporter "
        << static_cast<int>(c.reporter);
  }
  EXPECT_FALSE(ZQHttpErrorText::dismissesHud(ZQHttpErrorReporter::Toast));
  EXPECT_TRUE(ZQHttpErrorText::dismissesHud(ZQHttpErrorReporter::ProgressHud));
  EXPECT_TRUE(ZQHttpErrorText::dismissesHud(ZQHttpErrorReporter::MobileCode));
}

TEST(ZQPolicyPages, AddressByAppModelAndLanguage) {
  struct Case {
    ZQPolicyDocument document;
    int64_t appModel;
    bool english;
    const char *address;
  };
  const auto privacy = ZQPolicyDocument::PrivacyPolicy;
  const auto terms = ZQPolicyDocument::TermsOfService;
  // On models 2 and 3 the English flag adds nothing to the path, while on model 1 it adds the en
  // folder.
  const Case cases[] = {
      {privacy, 1, true, "https://cn.host/doc/en/privacypolicy.html"},
      {privacy, 1, false, "https://cn.host/doc/privacypolicy.html"},
      {privacy, 3, true, "https://intl.host/doc/privacypolicy.html"},
      {privacy, 3, false, "https://intl.host/doc/privacypolicy.html"},
      {terms, 1, true, "https://cn.host/doc/en/termsofservice.html"},
      {terms, 1, false, "https://cn.host/doc/termsofservice.html"},
      {terms, 2, true, "https://intl.host/doc/termsofservice.html"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(ZQPolicyPages::address(c.document, c.appModel, c.english, "cn.host", "intl.host"),
              c.address);
  }
  // Compares the characters; a plain equality check on these results would compare pointers.
  EXPECT_STREQ(ZQPolicyPages::titleKey(privacy), "隐私政策");
  EXPECT_STREQ(ZQPolicyPages::titleKey(terms), "服务协议");
}
