#pragma once
// The newer flow's settings step without widgets: the four rows (camera
// name, network, password, registration code) written straight into the
// set-up model, the network and its remembered password read afresh, the
// connect buttons' state, the checks before going on, and the password
// remembered per network once the user went on. The layout of the step's
// view comes with it as frames.

#include <string>

#include "app/wifi/zq_wifi_add_dev_layouts.h"
#include "app/wifi/zq_wifi_add_dev_model.h"
#include "app/wifi/zq_wifi_setting_form.h"

class ZQWiFiAddDevSettingForm {
 public:
  static constexpr long kRowCount = 4;
  struct Row {
    const char *title, *placeholder;  // localisation keys
  };
  static const Row kRows[kRowCount];

  // The services give the network state, the joined network's name and the
  // remembered passwords (the keychain cache in the app).
  ZQWiFiAddDevSettingForm(ZQWiFiAddDevModelRef model, ZQWifiSettingServices services);

  const ZQWiFiAddDevModelRef &model() const { return model_; }

  // A fresh start of the step: the default name, the joined network, its
  // remembered password and no registration code.
  void resetInputs(const std::string &defaultDevName);
  // The joined network's name while on Wi-Fi, else "".
  std::string checkCurrentWiFiSSID() const;
  // The remembered password of the model's network; "" for none, a blank
  // one or no network.
  std::string checkCacheWiFiPWD() const;
  // Back from the system settings: the network and its password again.
  void updateCurrentSSID();

  // The model's value shown in a row ("" for a row number outside 0-3).
  std::string rowValue(long row) const;
  // The user's edit of a row. True when the password row has to show the
  // model's password again: a new network name brings its remembered one
  // or clears it.
  bool textFieldEdited(long row, const std::string &text);
  // None of the four values empty or blank.
  bool connectEnabled() const;
  // The password, then the registration code; the first failing check
  // shows its toast and nothing changes.
  bool verifyInputs() const;
  // Stores the model's password under its network's name.
  void rememberPassword() const;

 private:
  ZQWiFiAddDevModelRef model_;
  ZQWifiSettingServices services_;
};

// The settings view's frames: the reminders, the table (its background as
// wide as the content, the rows inside the side insets), the find-code
// button in the scrolling content; the bottom area at the bottom of the
// view's superview (`superWidth` x `superHeight`), the buttons and the
// notice inside it.
struct ZQWiFiSettingViewLayout {
  double rowHeight = 0;
  ZQWiFiRect mainRemind, subRemind, tableBg, table, findRegCode;
  ZQWiFiRect bottomArea;
  ZQWiFiRect autoConnect, notice, manualConnect;
  double bottomViewsFilledH = 0;
  double contentHeight = 0;
};
ZQWiFiSettingViewLayout zqWiFiSettingViewLayout(const ZQWiFiAddDevMetrics &m, double superWidth,
                                                double superHeight, const std::string &noticeText,
                                                const ZQWiFiFont &noticeFont,
                                                const ZQWiFiTextMeasure &measure);
