#pragma once
// The typed inputs of the settings and service screens (app/settings/screens)
// and of the choices screen they open (app/kit/screens), opened with ZQOpen
// (app/kit/screens/zq_open.h). Screens that take nothing have an empty input
// that only names them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"

class QObject;

// What the QR scanner of a device password recovery asks of the screen at
// its stack's root (the settings screen) as it pops back to it without a
// cloud login: the login alert of its password button, or of an older
// device's code with the code's two parts. Handed to the running screen
// with zqHandInput (app/kit/screens/zq_open.h); a stand-in root keeps it.
enum class ZQScanRecoveryAlert {
  Edit,         // the password button: the recovery goes on by hand after the login
  OldPassword,  // an older device's code: it goes on with the code's parts
};
struct ZQScanRecoveryReturnInput {
  ZQScanRecoveryAlert alert = ZQScanRecoveryAlert::Edit;
  std::string dataString;     // the scanned code's data (OldPassword)
  std::string currentString;  // the scanned code's time (OldPassword)
};

// A recorder's diagnosis choice: the recorder itself or one of its channels.
struct ZQDeviceListInput {
  static constexpr const char *kIdentifier = "ZQDeviceListViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// The diagnosis export of one device.
struct ZQDiagnosisExportInput {
  static constexpr const char *kIdentifier = "ZQDiagnosisExportViewController";
  std::shared_ptr<ZQDeviceInfoBean> device;
};

// The pick of one text of a list; the row tapped goes to the delegate the
// opener sets on the screen.
struct ZQBaseSelectInput {
  static constexpr const char *kIdentifier = "BaseSelectViewController";
  std::string title;
  std::vector<std::string> texts;
  int32_t selectedIndex = 0;
};

// Which secret the app lock's check asks for.
enum class ZQLockCheckKind { Text, Gesture };

// The app lock's check: over the settings (with a back button) or as the
// lock over the app (without). The delegate (held weakly) hears the result.
struct ZQLockCheckInput {
  ZQLockCheckKind kind = ZQLockCheckKind::Text;
  bool showBackButton = false;
  QObject *delegate = nullptr;
  std::string identifier() const {
    return kind == ZQLockCheckKind::Gesture ? "ZQGeustruePWDCheckViewController"
                                            : "ZQTextPWDCheckViewController";
  }
};

// The app lock's choice: none, a numeric or a gesture secret.
struct ZQPasswordProtectionInput {
  static constexpr const char *kIdentifier = "ZQPasswordProtectionViewController";
};

// Setting a new numeric secret.
struct ZQModifyTextPasswordInput {
  static constexpr const char *kIdentifier = "ZQModifyTextPasswordViewController";
};

// Changing the numeric secret set.
struct ZQReSetTextPasswordInput {
  static constexpr const char *kIdentifier = "ZQReSetTextPasswordProtectionViewController";
};

// Drawing a new gesture secret.
struct ZQModifyGesturePasswordInput {
  static constexpr const char *kIdentifier = "ZQModifyGesturePasswordViewController";
};

// The data traffic of the app's streams.
struct ZQTrafficStatisticsInput {
  static constexpr const char *kIdentifier = "ZQTrafficStatisticsViewController";
};

// The about page.
struct ZQAboutInput {
  static constexpr const char *kIdentifier = "ZQAboutViewController";
};

// The help's introduction of the app's functions.
struct ZQFunctionIntroduceInput {
  static constexpr const char *kIdentifier = "ZQFunctionIntroduceViewController";
};

// The customer service's contacts.
struct ZQServiceInput {
  static constexpr const char *kIdentifier = "ZQServiceViewController";
};

// The feedback mail form.
struct ZQFeedBackInput {
  static constexpr const char *kIdentifier = "ZQFeedBackViewController";
};

// The user experience programme's form.
struct ZQExperienceInput {
  static constexpr const char *kIdentifier = "ZQExperienceViewController";
};

// How the user-guide video is presented: the screen's modalPresentationStyle.
enum class ZQPlayVideoPresentation { FullScreen = 0 };

// The user-guide video.
struct ZQPlayVideoInput {
  static constexpr const char *kIdentifier = "ZQPlayVideoViewController";
  ZQPlayVideoPresentation presentation = ZQPlayVideoPresentation::FullScreen;
};
