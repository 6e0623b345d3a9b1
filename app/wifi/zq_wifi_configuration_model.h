#pragma once
// The multicast configuration screen without widgets: the user types the
// name and password of the Wi-Fi network a new camera is to join, and a
// start hands them, laid out as a small block, to the multicast sender,
// which repeats them until the user stops or leaves. The model holds what
// the screen shows (its look), runs the checks before a start (each
// refusal a plain toast), remembers the password per network name and
// answers whether leaving has to ask first. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/wifi/ulink_sender.h"
#include "app/wifi/zq_wifi_add_dev_metrics.h"

class ZQWiFiPasswordCache;

// The block the camera decodes: 0x01 0x03, the name's byte count and bytes,
// the password's byte count and bytes, 0x00 (counts kept to 8 bits).
std::vector<uint8_t> zqWiFiConfigurationBlock(const std::string &ssid, const std::string &password);

enum class ZQWiFiEncryptionType { WPA, None };

// What the screen shows; the screen copies it onto its widgets.
struct ZQWiFiConfigurationLook {
  bool isStart = false;  // running: the start view and the animation show
  ZQWiFiEncryptionType type = ZQWiFiEncryptionType::WPA;
  std::string ssidText;
  std::string passwordText;
  bool passwordVisible = true;  // the password field and its reveal button
  // A remembered password that was filled in stays masked, its reveal
  // button hidden, until the user edits the field.
  bool revealButtonVisible = true;
  bool passwordRevealed = false;  // the reveal button's selected state
  bool startEnabled = true;       // the start button accepts touches
  bool inputsEnabled = true;      // fields, type and reveal buttons
  bool operator==(const ZQWiFiConfigurationLook &) const = default;
};

// The screen's four layout lengths in points for one orientation.
struct ZQWiFiConfigurationInsets {
  int navigationHeight = 64;
  int leftBarButtonLeft = 0;
  int rightSpace = 15;
  int bottomSpace = 0;
  bool operator==(const ZQWiFiConfigurationInsets &) const = default;
};

class ZQWiFiConfigurationModel {
 public:
  // UTF-16 units each field holds at most.
  static constexpr int kFieldLimit = 63;
  static constexpr int kMinPasswordLength = 8;
  // Real seconds a stop waits for the sender's thread at most.
  static constexpr double kStopWaitSeconds = 5.0;

  enum class BackAction { Pop, AskToStop };

  // A null sink factory: UDP through the Wi-Fi interface.
  explicit ZQWiFiConfigurationModel(ZQWiFiPasswordCache &cache,
                                    UlinkSinkFactory sinkFactory = nullptr);
  ~ZQWiFiConfigurationModel();

  const ZQWiFiConfigurationLook &look() const { return look_; }
  // The texts taken at the last start.
  const std::string &ssidString() const { return ssidString_; }
  const std::string &passwordString() const { return passwordString_; }
  UlinkSender &sender() { return *sender_; }

  // The joined network's name, and its remembered password.
  void loadData();
  void setSSIDText(const std::string &text);
  // An edit by the user: the reveal button shows again.
  void setPasswordText(const std::string &text);
  // The encryption-type sheet: 0 "WPA/WPA2", 1 "无", anything else cancels.
  void chooseType(int index);
  void toggleReveal();
  // The start / stop button.
  void startOrStop();
  // The back button: leaving while the burst goes out asks first.
  BackAction back() const;
  // The screen went away: the burst stops and the look is the stopped one.
  void leave();

  static bool isASCIICode(const std::string &text);
  // Status-bar orientation as the screens number it (1, 2 portrait; 3, 4
  // landscape); nothing for any other value (the layout stays as it is).
  static std::optional<ZQWiFiConfigurationInsets> insetsFor(
      int orientation, const zq_live::ZQLiveScreenProfile &screen);

 private:
  void fillRememberedPassword();
  void start();
  void stopConfig();
  // Back to the stopped look; the texts and the type stay.
  void showStopped();

  ZQWiFiPasswordCache &cache_;
  std::unique_ptr<UlinkSender> sender_;
  ZQWiFiConfigurationLook look_;
  std::string ssidString_;
  std::string passwordString_;
};
