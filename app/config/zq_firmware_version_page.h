#pragma once
// The firmware version page's and the channel version list's rules, free of
// any UI: what the page's rows say for a record, which state a record's
// status puts the page in (and what that state writes back to the record),
// the status line and bar, the bottom bar's height, and a channel row's
// content. The page and the list (app/config/screens) only draw these.

#include <cstdint>
#include <optional>
#include <string>

class ZQUpgradeInfoBean;

// The two version rows, the "最新" label and the start button's container,
// as filled for a record when the page loads.
struct ZQVersionPageLabels {
  std::string firstCaption;
  std::string firstVersion;
  bool secondShown = false;
  std::string secondCaption;
  std::string secondVersion;
  bool newestShown = false;
  bool startShown = false;
  bool operator==(const ZQVersionPageLabels &) const = default;
};
ZQVersionPageLabels zqVersionPageLabels(bool isChannel, bool isNewFirmwareVersion,
                                        const std::string &firmwareVersion,
                                        const std::string &newFirmwareVersion);

// idle: neither newer firmware nor an upgrade (nothing but the rows);
// ready: the start button; running: bar and status; failed: bar, status and
// the start button for another try; done: the new version, nothing else.
enum class ZQVersionPageState { kIdle, kReady, kRunning, kFailed, kDone };

// What an end writes to the record.
enum class ZQVersionPageWrite { kNone, kMarkUpgrading, kEndSucceeded, kEndFailed };

// The message of an end; "%" stands for the device's name.
enum class ZQVersionPageToast {
  kNone,
  kUpgradeSucceeded,
  kDeviceSucceeded,
  kDeviceFinished,
  kDeviceFailed
};
const char *zqVersionPageToastKey(ZQVersionPageToast toast);  // "" for kNone

// One reading of the record as the page sees it.
struct ZQVersionPageInput {
  bool isChannel = false;
  int32_t dvrType = 0;  // the device's; unused on a channel page
  bool isNewFirmwareVersion = false;
  bool isUpgrading = false;
  std::optional<int64_t> status;
};

struct ZQVersionPageStep {
  ZQVersionPageState state = ZQVersionPageState::kIdle;
  ZQVersionPageWrite write = ZQVersionPageWrite::kNone;
  ZQVersionPageToast toast = ZQVersionPageToast::kNone;
  // Status 6: the second row gives way to the "最新" label.
  bool showsNewest = false;
  bool operator==(const ZQVersionPageStep &) const = default;
};
// The state table: a pure decision over one reading.
ZQVersionPageStep zqVersionPageStep(const ZQVersionPageInput &in);

// Reads the record, decides, and writes the step back. An end (success or
// failure) is taken with the record's claimUpgradeEnd, so the page and the
// manager's own polling report each end once: when the claim is lost the
// record is read again and nothing is written or shown for that end.
ZQVersionPageStep zqApplyVersionPageStep(ZQUpgradeInfoBean &record, bool isChannel,
                                         int32_t dvrType);

// The status line and the bar's value for a status and percent: the status
// text alone with a full bar below 1 %, else "text:(p%)" and p/100.
struct ZQVersionPageProgress {
  std::string text;
  double value = 1.0;
  bool operator==(const ZQVersionPageProgress &) const = default;
};
ZQVersionPageProgress zqVersionPageProgress(const std::string &statusText, int64_t percent);
// The same from the record's status code (its text from the status table).
ZQVersionPageProgress zqVersionPageProgressForStatus(int64_t status, int64_t percent);

// Which states show the bar, the status line and the start button.
struct ZQVersionPageVisibility {
  bool progress = false;
  bool status = false;
  bool start = false;
};
ZQVersionPageVisibility zqVersionPageVisibility(ZQVersionPageState state);

// The bottom bar's points: sensor-housing phones, the two large tablets
// (1668×2388, 2048×2732 pixels) and the rest, portrait or landscape.
int zqVersionPageBottomBarHeight(bool sensorHousing, bool largeTablet, bool landscape);

// One row of the channel version list.
struct ZQChannelVersionRow {
  bool redPointShown = false;
  bool nextPageShown = false;
  std::string versionText;  // "版本" + the version, else "最新"
  bool operator==(const ZQChannelVersionRow &) const = default;
};
ZQChannelVersionRow zqChannelVersionRow(bool isNewFirmwareVersion,
                                        const std::string &firmwareVersion);
