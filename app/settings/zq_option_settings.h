#pragma once
// What the settings screen shows and stores, without drawing anything: the
// three choice lists and how a shown text maps to its stored value, the row
// preselected when a list opens, the app-lock status text, the temperature
// unit's name, where the lock row leads, what the two login-required alerts
// hand the cloud login, and the bar's height and insets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/account/zq_scan_qrcode_record.h"

class ZQAppStorage;

class ZQOptionSettings {
 public:
  // Which list the choice screen was opened for (`currentSelectType`).
  enum SelectType : uint64_t { kCaptureMode = 0, kInstantPlaybackTime = 1, kPTZRevolution = 2 };

  // The shown texts of a list, in order; empty for an unknown type.
  static std::vector<std::string> choices(uint64_t type);
  // The stored value of a shown text of that list; nothing when the text is
  // not one of its entries.
  static std::optional<int64_t> storedValue(uint64_t type, const std::string &text);
  // The shown text of a stored value ("%dx", "%ds", "%d").
  static std::string shownText(uint64_t type, int64_t value);
  // The entry whose stored value equals `stored`; 0 when none does.
  static int32_t selectedIndex(uint64_t type, int64_t stored);

  // The setting behind a list, read through the store's normalising reader
  // (an invalid value is replaced by its default and written back).
  static int64_t read(ZQAppStorage &storage, uint64_t type);
  // Stores the value of the chosen entry; false (nothing stored) for an
  // unknown type or row.
  static bool writeChoice(ZQAppStorage &storage, uint64_t type, long row);

  // The app-lock status key for the stored lock kind.
  static const char *lockStatusKey(int64_t kind);

  // The temperature unit's row text: a pattern with one "%@" and the key of
  // the unit's name.
  struct UnitText {
    const char *pattern;
    const char *nameKey;
  };
  static UnitText temperatureText(int64_t unit);

  // Where the lock row leads for the stored kind: a check screen's
  // identifier, or none, in which case 9000 is stored and the choice screen
  // opens at once.
  static std::optional<std::string> lockCheckScreen(int64_t kind);

  // What "去登录" hands the cloud login: after a scanned code (`oldPassword`)
  // the code's two parts and the recovery of that code; for manual recovery
  // empty parts and the reset of the device password.
  static ZQScanQRCodeRecord loginRecord(bool oldPassword, const std::string &currentString,
                                        const std::string &dataString);

  // The bar's height and its side insets.
  struct BarLayout {
    int height = 64;
    int leftInset = 11;
    int rightInset = 11;
    bool operator==(const BarLayout &) const = default;
  };
  static BarLayout barLayout(bool landscape, bool notched);
};
