#pragma once
// What a device-password flow hands the cloud login ("SCAN_QRCODE_INFO"):
// the date text and device data of the retrieval and which of the two
// follow-ups to run. It holds device data, so it stays in memory: the flow
// that opens the login writes it, the login takes it once, and every exit
// of the flow clears it. It never goes to the settings file; a record an
// older version left there is removed unread.

#include <string>

class ZQAppStorage;

struct ZQScanQRCodeRecord {
  std::string currentString;
  std::string dataString;
  bool isNeedJumpToBackPWD = false;
  bool isNeedJumpToReSetDevicePwd = false;
  bool operator==(const ZQScanQRCodeRecord &) const = default;

  static constexpr const char *kSettingsKey = "SCAN_QRCODE_INFO";

  // The record in use; the reset value (empty texts, both flags off) when
  // none was written.
  static ZQScanQRCodeRecord current();
  static void write(const ZQScanQRCodeRecord &record);
  static void reset();
  // Removes a record left in the settings file.
  static void purgeSettings(ZQAppStorage &storage);
};
