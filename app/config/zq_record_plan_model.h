#pragma once
// The record plan editor's choices without its screen: the day flags
// (Monday first), the two type flags ("全部" continuous, "运动检测" motion),
// the record type they give (1 all, 0 motion, 5 none chosen, -1 unknown),
// a recorder's chosen channels, the rows of the three choice menus and what
// a tap on one does, the summaries under the rows and the choice sheet's
// height.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZQRecordPlanModel {
 public:
  enum Menu : uint64_t { kChannels = 0, kType = 1, kDays = 2 };
  enum AllState { kNone = 0, kSome = 1, kAll = 2 };
  using Translate = std::function<std::string(const std::string &)>;

  std::vector<int32_t> timeCheckArray = std::vector<int32_t>(7, 0);
  std::vector<int32_t> typeCheckArray = {0, 0};
  int32_t recordType = -1;
  // A recorder's channels in the tree's order: true when chosen.
  std::vector<bool> channelCheckArray;
  bool isRecorder = false;

  // A channel opened with the plan read from it: the type read ticks its row.
  void loadChannel(const std::vector<int32_t> &days, int32_t type);
  // A recorder opens with every channel chosen and the plan its channels
  // hold: the form shows what the recorder holds. Days (or types) its
  // channels hold differently open unchosen, summarised "各通道不同" until
  // that menu is changed.
  void loadRecorder(size_t channels, const std::vector<int32_t> &days, int32_t type,
                    bool daysDiffer = false, bool typesDiffer = false);
  bool daysDiffer = false;
  bool typesDiffer = false;

  // What closing a menu does: the type follows the flags (5 when none).
  void refresh();
  // "全部", "运动检测", "各通道不同" or empty: a localisation key.
  std::string typeSummaryKey() const;
  // The chosen days' translated names joined by "、" (the names the day
  // menu's rows show, so a Chinese page never reads "Mon"), or the
  // translated "每天", "工作日", "周末" or "各通道不同"; empty when none.
  std::string daySummary(const Translate &tr) const;

  size_t rowCount(Menu menu) const;
  // Row 0 of the channel and day menus is the select-all row.
  bool rowTicked(Menu menu, size_t row) const;
  AllState allState(Menu menu) const;
  void toggle(Menu menu, size_t row);

  bool hasChosenChannel() const;
  std::vector<size_t> chosenChannels() const;  // indexes into the channels
  // The channel row's summary: the translated "全部" with every channel
  // chosen, else the chosen channels' `names` joined by "、"; empty when
  // none.
  std::string channelSummary(const std::vector<std::string> &names, const Translate &tr) const;
  // Why the form may not be written yet, a localisation key: a plan without
  // a record type ("请选择录像类型") or without a day ("请选择录像时间")
  // writes no section on any day, wiping what the device records; empty
  // when it may.
  std::string saveRefusalKey() const;

 private:
  std::vector<int32_t> &flagsOf(Menu menu);
};

// "Mon" ... "Sun" for 0 ... 6, or the keys "周一" ... "周日"; empty otherwise.
std::string zqRecordPlanDayName(int index, bool chinese);

// The choice sheet's height in points: `bottomInset` below the button,
// never more than the screen height less 45.
int zqRecordPlanSheetHeight(ZQRecordPlanModel::Menu menu, size_t channels, int bottomInset,
                            int screenHeight);
// The space under the sheet's button: 34 portrait / 21 landscape on a
// phone with a sensor housing, 20 on the large tablets, else 0.
int zqRecordPlanBottomInset(bool sensorHousing, bool landscape, bool largeTablet);
