#include "app/config/zq_record_plan_model.h"

#include <algorithm>

void ZQRecordPlanModel::loadChannel(const std::vector<int32_t> &days, int32_t type) {
  isRecorder = false;
  daysDiffer = typesDiffer = false;
  timeCheckArray.assign(7, 0);
  for (size_t i = 0; i < 7 && i < days.size(); ++i) timeCheckArray[i] = days[i] ? 1 : 0;
  recordType = type;
  typeCheckArray = {0, 0};
  if (type == 1) typeCheckArray[0] = 1;
  if (type == 0) typeCheckArray[1] = 1;
  refresh();
}

void ZQRecordPlanModel::loadRecorder(size_t channels, const std::vector<int32_t> &days,
                                     int32_t type, bool differentDays, bool differentTypes) {
  loadChannel(differentDays ? std::vector<int32_t>(7, 0) : days, differentTypes ? -1 : type);
  isRecorder = true;
  daysDiffer = differentDays;
  typesDiffer = differentTypes;
  channelCheckArray.assign(channels, true);
}

void ZQRecordPlanModel::refresh() {
  if (typeCheckArray[0] == 1)
    recordType = 1;
  else if (typeCheckArray[1] == 1)
    recordType = 0;
  else
    recordType = 5;
}

std::string ZQRecordPlanModel::typeSummaryKey() const {
  if (typesDiffer) return "各通道不同";
  if (typeCheckArray[0] == 1) return "全部";
  if (typeCheckArray[1] == 1) return "运动检测";
  return "";
}

std::string ZQRecordPlanModel::daySummary(const Translate &tr) const {
  if (daysDiffer) return tr("各通道不同");
  auto flagged = [&](size_t i) { return timeCheckArray[i] != 0; };
  size_t count = 0;
  std::string text;
  for (size_t i = 0; i < 7; ++i) {
    if (!flagged(i)) continue;
    if (count++) text += "、";
    text += tr(zqRecordPlanDayName(static_cast<int>(i), true));
  }
  const bool weekdays =
      count == 5 && flagged(0) && flagged(1) && flagged(2) && flagged(3) && flagged(4);
  const bool weekend = count == 2 && flagged(5) && flagged(6);
  if (count == 7) return tr("每天");
  if (weekdays) return tr("工作日");
  if (weekend) return tr("周末");
  return text;
}

size_t ZQRecordPlanModel::rowCount(Menu menu) const {
  switch (menu) {
    case kChannels: return channelCheckArray.size() + 1;
    case kType: return 2;
    case kDays: return 8;
  }
  return 0;
}

bool ZQRecordPlanModel::rowTicked(Menu menu, size_t row) const {
  if (menu == kType) return row < 2 && typeCheckArray[row] != 0;
  if (row == 0) return allState(menu) == kAll;
  if (menu == kChannels) return row - 1 < channelCheckArray.size() && channelCheckArray[row - 1];
  return row - 1 < 7 && timeCheckArray[row - 1] != 0;
}

ZQRecordPlanModel::AllState ZQRecordPlanModel::allState(Menu menu) const {
  size_t chosen = 0, all = 0;
  if (menu == kChannels) {
    all = channelCheckArray.size();
    chosen =
        static_cast<size_t>(std::count(channelCheckArray.begin(), channelCheckArray.end(), true));
  } else if (menu == kDays) {
    all = 7;
    chosen = 7 - static_cast<size_t>(std::count(timeCheckArray.begin(), timeCheckArray.end(), 0));
  } else {
    return kNone;
  }
  if (all > 0 && chosen == all) return kAll;
  return chosen ? kSome : kNone;
}

std::vector<int32_t> &ZQRecordPlanModel::flagsOf(Menu menu) {
  return menu == kType ? typeCheckArray : timeCheckArray;
}

void ZQRecordPlanModel::toggle(Menu menu, size_t row) {
  // A change is the user's choice for every chosen channel.
  if (menu == kType) typesDiffer = false;
  if (menu == kDays) daysDiffer = false;
  if (menu == kType) {
    // A ticked type stays ticked: the tick only moves.
    if (row > 1 || typeCheckArray[row] != 0) return;
    typeCheckArray[row] = 1;
    typeCheckArray[1 - row] = 0;
    recordType = row == 0 ? 1 : 0;
    return;
  }
  if (row == 0) {
    const bool chooseAll = allState(menu) != kAll;
    if (menu == kChannels)
      channelCheckArray.assign(channelCheckArray.size(), chooseAll);
    else
      flagsOf(menu).assign(7, chooseAll ? 1 : 0);
    return;
  }
  if (menu == kChannels) {
    if (row - 1 < channelCheckArray.size())
      channelCheckArray[row - 1] = !channelCheckArray[row - 1];
    return;
  }
  auto &flags = flagsOf(menu);
  if (row - 1 < flags.size()) flags[row - 1] = flags[row - 1] ? 0 : 1;
}

bool ZQRecordPlanModel::hasChosenChannel() const {
  return std::find(channelCheckArray.begin(), channelCheckArray.end(), true) !=
         channelCheckArray.end();
}

std::vector<size_t> ZQRecordPlanModel::chosenChannels() const {
  std::vector<size_t> out;
  for (size_t i = 0; i < channelCheckArray.size(); ++i)
    if (channelCheckArray[i]) out.push_back(i);
  return out;
}

std::string ZQRecordPlanModel::channelSummary(const std::vector<std::string> &names,
                                              const Translate &tr) const {
  if (allState(kChannels) == kAll) return tr("全部");
  std::string text;
  for (size_t i : chosenChannels()) {
    if (i >= names.size()) continue;
    if (!text.empty()) text += "、";
    text += names[i];
  }
  return text;
}

std::string ZQRecordPlanModel::saveRefusalKey() const {
  if (typeCheckArray[0] != 1 && typeCheckArray[1] != 1) return "请选择录像类型";
  if (std::count(timeCheckArray.begin(), timeCheckArray.end(), 0) == 7) return "请选择录像时间";
  return "";
}

std::string zqRecordPlanDayName(int index, bool chinese) {
  static const char *const kEnglish[] = {"Mon", "Tue", "Wed", "Thur", "Fri", "Sat", "Sun"};
  static const char *const kChinese[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
  if (index < 0 || index > 6) return "";
  return chinese ? kChinese[index] : kEnglish[index];
}

int zqRecordPlanSheetHeight(ZQRecordPlanModel::Menu menu, size_t channels, int bottomInset,
                            int screenHeight) {
  int height = 490 + bottomInset;
  if (menu == ZQRecordPlanModel::kType) height = 190 + bottomInset;
  if (menu == ZQRecordPlanModel::kChannels && channels <= 7)
    height = 50 * static_cast<int>(channels) + 140 + bottomInset;
  return std::min(height, screenHeight - 45);
}

int zqRecordPlanBottomInset(bool sensorHousing, bool landscape, bool largeTablet) {
  if (sensorHousing) return landscape ? 21 : 34;
  return largeTablet ? 20 : 0;
}
