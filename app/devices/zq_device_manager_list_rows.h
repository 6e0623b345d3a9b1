#pragma once
// The rows of a device's action list: which actions a device offers in its
// present state (by kind and DVR type), their fixed order, icons, titles
// and usage events, and where the panel sits for a number of rows on a
// screen of a given size.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZQDeviceInfoBean;

namespace zq_device_manager_list {

// Row types; the rows always show in the order of kPlaceOrder.
enum RowType : int {
  kLive = 0,
  kEdit = 1,
  kNetworkTest = 2,
  kUpgrade = 3,
  kBindToCloud = 4,
  kAlarmOut = 5,
  kDiagnosisExport = 6,
  kFaceImport = 7,
  kCarImport = 8,
  kShare = 9,
  kRename = 10,
  kDelete = 11,
  kReloadChannel = 12,
};
inline constexpr int kPlaceOrder[] = {
    kReloadChannel,   kLive,       kEdit,      kNetworkTest, kUpgrade, kBindToCloud, kAlarmOut,
    kDiagnosisExport, kFaceImport, kCarImport, kShare,       kRename,  kDelete};

struct RowInfo {
  std::string icon;   // picture name; "" for an unknown type
  std::string title;  // localisation key; "" for an unknown type
  std::string event;  // usage event id; "" for none
  bool eventForDevicesOnly = false;
};
RowInfo rowInfo(int type);

// The switches the builders hand over, before the list's own conditions.
struct Switches {
  bool reloadChannel = false, live = false, edit = true, networkTest = false, upgrade = false,
       bindToCloud = false, alarmOut = false, diagnosis = false, faceImport = false,
       carImport = false, share = false, rename = false, del = true;
};
Switches switchesForDevice(ZQDeviceInfoBean &device, bool plentiful);
// The rows made from the switches, in place order: the update-channels row
// only in large-list mode, no speed test, cloud upgrade or alarm output for
// an access-control device.
std::vector<int> rowsOf(const Switches &s, bool plentiful, bool isACSDevice);
std::vector<int> rowsForDevice(ZQDeviceInfoBean &device, bool plentiful);
// A favourite group, or one channel of a group (isChannelFavorites).
std::vector<int> rowsForFavorite(bool isChannelFavorites);

// --- geometry, in points
inline constexpr int kHeaderHeight = 45;
inline constexpr int kRowHeight = 50;

// Notched phones and the two large tablets, by the mode's pixel size.
bool isNotchedPhone(int pixelWidth, int pixelHeight);
bool isLargeTablet(int pixelWidth, int pixelHeight);
// The bottom inset: 34 on notched phones (21 when made in landscape), 20 on
// the large tablets, 0 elsewhere or without a known mode.
int bottomInset(std::optional<std::pair<int, int>> modePixels, bool landscape);
// The left inset and the narrowing of the header and rows: notched phones
// in landscape keep 44 points clear on each side.
int sideInset(std::optional<std::pair<int, int>> modePixels, bool landscape);

struct Frame {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Frame &o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};
struct Placement {
  Frame panel;
  Frame scroll;
  int contentHeight = 0;  // every row, scrolled when it exceeds the scroll frame
  int visibleRows = 0;
};
// The panel for `rows` rows on a screen of `width` × `height` with the
// bottom inset: whole rows only, the rest scrolls.
Placement placementFor(int width, int height, int inset, int rows);

}  // namespace zq_device_manager_list
