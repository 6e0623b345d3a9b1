#pragma once
// What the base screens' tests share: a settings store in a scratch folder
// that the base screens use, a presenter that records toasts and the HUD,
// and the display, network and language put back after each test.

#include <gtest/gtest.h>

#include <memory>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/screen_metrics.h"

class BaseScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    ZQPublicUtil::useStorage(&store);
    setQMTKPresenter(nullptr);
    presenter = std::dynamic_pointer_cast<QMTKRecordingPresenter>(qmtkPresenter());
    languages = platform::Localizer::preferredLanguages();
  }
  void TearDown() override {
    ZQPublicUtil::useStorage(nullptr);
    platform::ui::ScreenMetrics::clearModePixelSize();
    platform::ui::ScreenMetrics::setStatusBarOrientation(std::nullopt);
    platform::Reachability::setStatus(platform::kReachabilityUnknown);
    platform::Localizer::setPreferredLanguages(languages);
  }

  // The user's first language, as the app's language tests read it.
  void setLanguage(const std::string &language) {
    store.saveObject("AppleLanguages", platform::Value(platform::Value::Array{language}));
    platform::Localizer::setPreferredLanguages({language});
  }

  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  std::vector<std::string> languages;
};
