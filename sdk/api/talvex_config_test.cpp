// Capability queries, configuration reads and writes by command code: every
// row of the three tables against a simulated device (a short buffer never
// reaches it, the exact size reaches the row's request), the codes without
// a row, and the common argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/api/talvex_config_rows.h"
#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

enum class Table { kCap, kGet, kSet };

const char *TableName(Table t) {
  return t == Table::kCap ? "cap" : t == Table::kGet ? "get" : "set";
}

constexpr uint32_t kChannel = 1;
constexpr uint32_t kWord = 2;  // the switch, reset type or mask index of word forms

// Where each code's exact-size call goes on a ZEZE device: the first request
// it sends ("METHOD /path"), or "onvif" (only the ONVIF device object serves
// it: 203 without a request). Codes whose family is not built yet are in
// talvex_config_unbuilt.txt instead.
const std::map<std::pair<Table, uint32_t>, std::string> &Expected() {
  // clang-format off
  static const std::map<std::pair<Table, uint32_t>, std::string> table = {
      {{Table::kCap, 1}, "onvif"},
      {{Table::kCap, 2}, "GET /ZEZE/V1.0/Channels/1/Media/OSDs/Capabilities"},
      {{Table::kCap, 3}, "GET /ZEZE/V1.0/Channels/1/Smart/Capabilities"},
      {{Table::kCap, 4}, "GET /ZEZE/V1.0/Channels/1/Media/Video/Capabilities"},
      {{Table::kCap, 5}, "GET /ZEZE/V1.0/Channels/1/Image/Capabilities"},
      {{Table::kCap, 6}, "GET /ZEZE/V1.0/Channels/1/Media/Audio/Capabilities"},
      {{Table::kCap, 7}, "GET /ZEZE/V1.0/Channels/1/Media/Snapshot/Capabilities"},
      {{Table::kCap, 10}, "GET /ZEZE/V1.0/Smart/FaceRecognition/Capabilities"},
      {{Table::kCap, 11}, "GET /ZEZE/V1.0/Network/Capabilities"},
      {{Table::kCap, 12}, "GET /ZEZE/V1.0/Alarm/Exceptions/Capabilities"},
      {{Table::kCap, 13}, "GET /ZEZE/V1.0/Channels/1/Alarm/Capabilities"},
      {{Table::kCap, 14}, "GET /ZEZE/V1.0/System/Capabilities"},
      {{Table::kGet, 100}, "GET /ZEZE/V1.0/System/DeviceInfo"},
      {{Table::kGet, 110}, "onvif"},
      {{Table::kGet, 112}, "GET /ZEZE/V1.0/System/Time/NTP"},
      {{Table::kGet, 120}, "onvif"},
      {{Table::kGet, 122}, "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/DetailInfos"},
      {{Table::kGet, 124}, "GET /ZEZE/V1.0/Channels/1/Media/Video/Mode"},
      {{Table::kGet, 140}, "onvif"},
      {{Table::kGet, 142}, "onvif"},
      {{Table::kGet, 144}, "GET /ZEZE/V1.0/Channels/1/Media/OSDs/Contents"},
      {{Table::kGet, 146}, "GET /ZEZE/V1.0/Channels/1/Media/OSDs/ContentStyle"},
      {{Table::kGet, 150}, "GET /ZEZE/V1.0/IO/OutputSwitches/BasicInfos"},
      {{Table::kGet, 153}, "onvif"},
      {{Table::kGet, 154}, "GET /ZEZE/V1.0/IO/OutputSwitches/AlarmStatus"},
      {{Table::kGet, 156}, "GET /ZEZE/V1.0/IO/InputSwitches/BasicInfos"},
      {{Table::kGet, 160}, "GET /ZEZE/V1.0/Channels/1/Image/Enhance"},
      {{Table::kGet, 162}, "GET /ZEZE/V1.0/Channels/1/Image/Advanced/Exposure"},
      {{Table::kGet, 164}, "GET /ZEZE/V1.0/Channels/1/Image/LampCtrl"},
      {{Table::kGet, 166}, "GET /ZEZE/V1.0/Channels/1/Image/WhiteBalance"},
      {{Table::kGet, 170}, "onvif"},
      {{Table::kGet, 172}, "GET /ZEZE/V1.0/NetWork/VPN/ClientInfo"},
      {{Table::kGet, 175}, "GET /ZEZE/V1.0/Network/DNS"},
      {{Table::kGet, 177}, "GET /ZEZE/V1.0/Network/Interfaces"},
      {{Table::kGet, 179}, "GET /ZEZE/V1.0/Network/Ports"},
      {{Table::kGet, 180}, "onvif"},
      {{Table::kGet, 190}, "onvif"},
      {{Table::kGet, 200}, "onvif"},
      {{Table::kGet, 202}, "onvif"},
      {{Table::kGet, 204}, "onvif"},
      {{Table::kGet, 210}, "GET /ZEZE/V1.0/Storage/Containers/DetailInfos"},
      {{Table::kGet, 230}, "onvif"},
      {{Table::kGet, 232}, "onvif"},
      {{Table::kGet, 234}, "onvif"},
      {{Table::kGet, 237}, "GET /ZEZE/V1.0/Channels/1/Image/Enhance"},
      {{Table::kGet, 240}, "GET /ZEZE/V1.0/Media/Audio/Input"},
      {{Table::kGet, 260}, "GET /ZEZE/V1.0/System/Time/DST"},
      {{Table::kGet, 270}, "GET /ZEZE/V1.0/Channels/1/Storage/Schedule/Record"},
      {{Table::kGet, 273}, "GET /ZEZE/V1.0/Channels/1/Media/Snapshot/Info"},
      {{Table::kGet, 280}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/WeekPlan"},
      {{Table::kGet, 282}, "GET /ZEZE/V1.0/Channels/1/Smart/CrossLineDetection/WeekPlan"},
      {{Table::kGet, 284}, "GET /ZEZE/V1.0/Channels/1/Smart/IntrusionDetection/WeekPlan"},
      {{Table::kGet, 286}, "GET /ZEZE/V1.0/Channels/1/Smart/AudioDetection/WeekPlan"},
      {{Table::kGet, 288}, "GET /ZEZE/V1.0/Channels/1/Smart/ObjTrack/WeekPlan"},
      {{Table::kGet, 290}, "GET /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/WeekPlan"},
      {{Table::kGet, 292}, "GET /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/WeekPlan"},
      {{Table::kGet, 298}, "GET /ZEZE/V1.0/Channels/1/Smart/DefocusDetection/WeekPlan"},
      {{Table::kGet, 300}, "GET /ZEZE/V1.0/Channels/1/Smart/SceneChange/WeekPlan"},
      {{Table::kGet, 302}, "GET /ZEZE/V1.0/Channels/1/Smart/FaceDetection/WeekPlans"},
      {{Table::kGet, 294}, "GET /ZEZE/V1.0/IO/InputSwitches/2/WeekPlan"},
      {{Table::kGet, 296}, "GET /ZEZE/V1.0/IO/OutputSwitches/2/WeekPlan"},
      {{Table::kGet, 320}, "GET /ZEZE/V1.0/Channels/Media/Records/Status"},
      {{Table::kGet, 330}, "GET /ZEZE/V1.0/IO/SerialPort"},
      {{Table::kGet, 340}, "GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/AudioDecodeStatuses"},
      {{Table::kGet, 400}, "GET /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/Rule"},
      {{Table::kGet, 410}, "GET /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/LinkageActions"},
      {{Table::kGet, 430}, "GET /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/LinkageActions"},
      {{Table::kGet, 450}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/LinkageActions"},
      {{Table::kGet, 420}, "GET /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/Rule"},
      {{Table::kGet, 432}, "GET /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Rule"},
      {{Table::kGet, 434}, "GET /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/BlackBody"},
      {{Table::kGet, 436}, "GET /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Correction"},
      {{Table::kGet, 438}, "GET /ZEZE/V1.0/System/MeasureUnits"},
      {{Table::kGet, 440}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/AreaType"},
      {{Table::kGet, 442}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Grid"},
      {{Table::kGet, 444}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Rectangle"},
      {{Table::kGet, 460}, "GET /ZEZE/V1.0/IO/InputSwitches/102/LinkageActions"},
      {{Table::kGet, 470}, "GET /ZEZE/V1.0/Storage/RAID"},
      {{Table::kGet, 471}, "GET /ZEZE/V1.0/Storage/Containers/RAID/HDD"},
      {{Table::kGet, 472}, "GET /ZEZE/V1.0/Storage/Containers/DetailInfos"},
      {{Table::kGet, 473}, "GET /ZEZE/V1.0/Storage/Containers/0/SmartInfo"},
      {{Table::kGet, 475}, "GET /ZEZE/V1.0/Storage/Containers/RAID/Status"},
      {{Table::kGet, 480}, "GET /ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status"},
      {{Table::kGet, 482}, "GET /ZEZE/V1.0/Channels/1/System/PhotoServer"},
      {{Table::kGet, 484}, "GET /ZEZE/V1.0/System/EnhancedFeatures/Config"},
      {{Table::kGet, 486}, "GET /ZEZE/V1.0/Channels/1/System/DataServers"},
      {{Table::kGet, 490}, "GET /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Interval"},
      {{Table::kGet, 492}, "GET /ZEZE/V1.0/System/ManagerServers"},
      {{Table::kGet, 494}, "GET /ZEZE/V1.0/Channels/1/System/VisibleRangeInfo"},
      {{Table::kGet, 496}, "GET /ZEZE/V1.0/System/Security/User/PIN/VertifyInfo"},
      {{Table::kGet, 498}, "GET /ZEZE/V1.0/Channels/1/Storage/Quota"},
      {{Table::kGet, 501}, "GET /ZEZE/V1.0/System/CustomProtocols/0"},
      {{Table::kGet, 503}, "GET /ZEZE/V1.0/System/CustomProtocols"},
      {{Table::kGet, 504}, "GET /ZEZE/V1.0/Channels/1/Storage/StoreStrategy"},
      {{Table::kGet, 508}, "GET /ZEZE/V1.0/Channels/1/Smart/AttributeMonitor"},
      {{Table::kGet, 510}, "GET /ZEZE/V1.0/PeopleLibraries/ImageCorrect"},
      {{Table::kGet, 512}, "GET /ZEZE/V1.0/System/Time/SyncMode"},
      {{Table::kGet, 514}, "GET /ZEZE/V1.0/Channels/1/Image/Scene/AutoSwitch"},
      {{Table::kGet, 516}, "GET /ZEZE/V1.0/Channels/1/Image/Scene/CurrentScene"},
      {{Table::kGet, 518}, "GET /ZEZE/V1.0/Channels/1/Image/Scene/DefaultScene"},
      {{Table::kGet, 520}, "GET /ZEZE/V1.0/Channels/1/Image/Scenes"},
      {{Table::kGet, 522}, "GET /ZEZE/V1.0/Channels/1/Image/Scenes/0"},
      {{Table::kGet, 524}, "GET /ZEZE/V1.0/Channels/1/Smart/AttributeCollect"},
      {{Table::kGet, 526}, "GET /ZEZE/V1.0/Channels/1/System/Time"},
      {{Table::kGet, 528}, "GET /ZEZE/V1.0/Channels/1/System/Time/NTP"},
      {{Table::kGet, 530}, "GET /ZEZE/V1.0/Channels/1/System/Time/SyncMode"},
      {{Table::kSet, 111}, "onvif"},
      {{Table::kSet, 113}, "PUT /ZEZE/V1.0/System/Time/NTP"},
      {{Table::kSet, 121}, "onvif"},
      {{Table::kSet, 123}, "PUT /ZEZE/V1.0/Channels/1/Media/Video/Streams/DetailInfos"},
      {{Table::kSet, 125}, "PUT /ZEZE/V1.0/Channels/1/Media/Video/Mode"},
      {{Table::kSet, 141}, "onvif"},
      {{Table::kSet, 143}, "onvif"},
      {{Table::kSet, 145}, "PUT /ZEZE/V1.0/Channels/1/Media/OSDs/Contents"},
      {{Table::kSet, 147}, "PUT /ZEZE/V1.0/Channels/1/Media/OSDs/ContentStyle"},
      {{Table::kSet, 151}, "PUT /ZEZE/V1.0/IO/OutputSwitches/0/BasicInfos"},
      {{Table::kSet, 152}, "onvif"},
      {{Table::kSet, 155}, "PUT /ZEZE/V1.0/IO/OutputSwitches/ManualAlarm"},
      {{Table::kSet, 161}, "PUT /ZEZE/V1.0/Channels/1/Image/Enhance"},
      {{Table::kSet, 163}, "PUT /ZEZE/V1.0/Channels/1/Image/Advanced/Exposure"},
      {{Table::kSet, 165}, "PUT /ZEZE/V1.0/Channels/1/Image/LampCtrl"},
      {{Table::kSet, 167}, "PUT /ZEZE/V1.0/Channels/1/Image/WhiteBalance"},
      {{Table::kSet, 168}, "PUT /ZEZE/V1.0/Channels/1/Image/ImageParamReset"},
      {{Table::kSet, 171}, "onvif"},
      {{Table::kSet, 173}, "PUT /ZEZE/V1.0/NetWork/VPN/ClientInfo"},
      {{Table::kSet, 174}, "PUT /ZEZE/V1.0/Network/DNS"},
      {{Table::kSet, 176}, "PUT /ZEZE/V1.0/Network/Interfaces"},
      {{Table::kSet, 178}, "PUT /ZEZE/V1.0/Network/Ports"},
      {{Table::kSet, 181}, "onvif"},
      {{Table::kSet, 182}, "onvif"},
      {{Table::kSet, 191}, "onvif"},
      {{Table::kSet, 201}, "onvif"},
      {{Table::kSet, 203}, "onvif"},
      {{Table::kSet, 205}, "onvif"},
      {{Table::kSet, 231}, "onvif"},
      {{Table::kSet, 233}, "onvif"},
      {{Table::kSet, 235}, "onvif"},
      {{Table::kSet, 236}, "PUT /ZEZE/V1.0/Channels/1/Image/Enhance"},
      {{Table::kSet, 241}, "PUT /ZEZE/V1.0/Media/Audio/Input"},
      {{Table::kSet, 261}, "PUT /ZEZE/V1.0/System/Time/DST"},
      {{Table::kSet, 271}, "PUT /ZEZE/V1.0/Channels/1/Storage/Schedule/Record"},
      {{Table::kSet, 272}, "PUT /ZEZE/V1.0/Channels/1/Media/Snapshot/Info"},
      {{Table::kSet, 281}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/WeekPlan"},
      {{Table::kSet, 283}, "PUT /ZEZE/V1.0/Channels/1/Smart/CrossLineDetection/WeekPlan"},
      {{Table::kSet, 285}, "PUT /ZEZE/V1.0/Channels/1/Smart/IntrusionDetection/WeekPlan"},
      {{Table::kSet, 287}, "PUT /ZEZE/V1.0/Channels/1/Smart/AudioDetection/WeekPlan"},
      {{Table::kSet, 289}, "PUT /ZEZE/V1.0/Channels/1/Smart/ObjTrack/WeekPlan"},
      {{Table::kSet, 291}, "PUT /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/WeekPlan"},
      {{Table::kSet, 293}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/WeekPlan"},
      {{Table::kSet, 299}, "PUT /ZEZE/V1.0/Channels/1/Smart/DefocusDetection/WeekPlan"},
      {{Table::kSet, 301}, "PUT /ZEZE/V1.0/Channels/1/Smart/SceneChange/WeekPlan"},
      {{Table::kSet, 303}, "PUT /ZEZE/V1.0/Channels/1/Smart/FaceDetection/WeekPlans"},
      {{Table::kSet, 295}, "PUT /ZEZE/V1.0/IO/InputSwitches/2/WeekPlan"},
      {{Table::kSet, 297}, "PUT /ZEZE/V1.0/IO/OutputSwitches/2/WeekPlan"},
      {{Table::kSet, 331}, "PUT /ZEZE/V1.0/IO/SerialPort"},
      {{Table::kSet, 341}, "PUT /ZEZE/V1.0/Channels/1/Media/Video/Streams/AudioDecodeStatuses"},
      {{Table::kSet, 401}, "PUT /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/Rule"},
      {{Table::kSet, 411}, "PUT /ZEZE/V1.0/Channels/1/Alarm/VideoLoss/LinkageActions"},
      {{Table::kSet, 431}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/LinkageActions"},
      {{Table::kSet, 451}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/LinkageActions"},
      {{Table::kSet, 421}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TamperDetection/Rule"},
      {{Table::kSet, 433}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Rule"},
      {{Table::kSet, 435}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/BlackBody"},
      {{Table::kSet, 437}, "PUT /ZEZE/V1.0/Channels/1/Alarm/TemperatureDetection/Correction"},
      {{Table::kSet, 439}, "PUT /ZEZE/V1.0/System/MeasureUnits"},
      {{Table::kSet, 441}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/AreaType"},
      {{Table::kSet, 443}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Grid"},
      {{Table::kSet, 445}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Areas/Rectangle"},
      {{Table::kSet, 461}, "PUT /ZEZE/V1.0/IO/InputSwitches/102/LinkageActions"},
      {{Table::kSet, 474}, "PUT /ZEZE/V1.0/Storage/Containers/0/SmartInfo"},
      {{Table::kSet, 476}, "PUT /ZEZE/V1.0/Storage/Containers/RAID/Status"},
      {{Table::kSet, 481}, "PUT /ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status"},
      {{Table::kSet, 483}, "PUT /ZEZE/V1.0/Channels/1/System/PhotoServer"},
      {{Table::kSet, 485}, "PUT /ZEZE/V1.0/System/EnhancedFeatures/Config"},
      {{Table::kSet, 487}, "PUT /ZEZE/V1.0/Channels/1/System/DataServers"},
      {{Table::kSet, 491}, "PUT /ZEZE/V1.0/Channels/1/Alarm/MotionDetection/Interval"},
      {{Table::kSet, 493}, "PUT /ZEZE/V1.0/System/ManagerServers"},
      {{Table::kSet, 495}, "PUT /ZEZE/V1.0/Channels/1/System/VisibleRangeInfo"},
      {{Table::kSet, 497}, "PUT /ZEZE/V1.0/System/Security/User/PIN/VertifyInfo"},
      {{Table::kSet, 499}, "PUT /ZEZE/V1.0/Channels/1/Storage/Quota"},
      {{Table::kSet, 502}, "PUT /ZEZE/V1.0/System/CustomProtocols/0"},
      {{Table::kSet, 505}, "PUT /ZEZE/V1.0/Channels/1/Storage/StoreStrategy"},
      {{Table::kSet, 506}, "PUT /ZEZE/V1.0/Image/BackFocus"},
      {{Table::kSet, 509}, "PUT /ZEZE/V1.0/Channels/1/Smart/AttributeMonitor"},
      {{Table::kSet, 513}, "PUT /ZEZE/V1.0/System/Time/SyncMode"},
      {{Table::kSet, 515}, "PUT /ZEZE/V1.0/Channels/1/Image/Scene/AutoSwitch"},
      {{Table::kSet, 517}, "PUT /ZEZE/V1.0/Channels/1/Image/Scene/CurrentScene"},
      {{Table::kSet, 519}, "PUT /ZEZE/V1.0/Channels/1/Image/Scene/DefaultScene"},
      {{Table::kSet, 521}, "PUT /ZEZE/V1.0/Channels/1/Image/Scenes"},
      {{Table::kSet, 523}, "PUT /ZEZE/V1.0/Channels/1/Image/Scenes/0"},
      {{Table::kSet, 525}, "PUT /ZEZE/V1.0/Channels/1/Smart/AttributeCollect"},
      {{Table::kSet, 527}, "PUT /ZEZE/V1.0/System/Time/DST"},
      {{Table::kSet, 529}, "PUT /ZEZE/V1.0/Channels/1/System/Time/NTP"},
      {{Table::kSet, 531}, "PUT /ZEZE/V1.0/Channels/1/System/Time/SyncMode"},
  };
  // clang-format on
  return table;
}

std::set<std::pair<Table, uint32_t>> ReadUnbuilt() {
  std::set<std::pair<Table, uint32_t>> out;
  std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/sdk/api/talvex_config_unbuilt.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string table;
    uint32_t code = 0;
    words >> table >> code;
    const Table t = table == "cap" ? Table::kCap : table == "get" ? Table::kGet : Table::kSet;
    out.insert({t, code});
  }
  return out;
}

std::span<const CTalvexConfigRow> Rows(Table t) {
  return t == Table::kCap   ? TalvexCapabilityRows()
         : t == Table::kGet ? TalvexGetConfigRows()
                            : TalvexSetConfigRows();
}

BOOL Invoke(Table t, void *handle, uint32_t code, std::vector<unsigned char> &buffer,
            uint32_t *returned) {
  const auto size = static_cast<uint32_t>(buffer.size());
  switch (t) {
    case Table::kCap:
      return TALVEX_GetDeviceCapability(handle, kChannel, code, buffer.data(), size, returned);
    case Table::kGet:
      return TALVEX_GetDevConfig(handle, kChannel, code, buffer.data(), size, returned);
    case Table::kSet: return TALVEX_SetDevConfig(handle, kChannel, code, buffer.data(), size);
  }
  return FALSE;
}

class ConfigTableTest : public SimSuite {
 protected:
  // The requests the device saw since `from`, as "METHOD /path".
  std::vector<std::string> requestsSince(size_t from) {
    std::vector<std::string> out;
    cJSON *arr = sim_.log();
    const int n = cJSON_GetArraySize(arr);
    for (int i = static_cast<int>(from); i < n; ++i) {
      const cJSON *e = cJSON_GetArrayItem(arr, i);
      out.push_back(std::string(cJSON_GetObjectItem(e, "method")->valuestring) + " " +
                    cJSON_GetObjectItem(e, "path")->valuestring);
    }
    cJSON_Delete(arr);
    return out;
  }
};

TEST(ConfigRows, TablesHoldEveryCommandOnce) {
  EXPECT_EQ(TalvexCapabilityRows().size(), 12u);
  EXPECT_EQ(TalvexGetConfigRows().size(), 94u);
  EXPECT_EQ(TalvexSetConfigRows().size(), 88u);
  for (Table t : {Table::kCap, Table::kGet, Table::kSet}) {
    std::set<uint32_t> seen;
    for (const CTalvexConfigRow &row : Rows(t)) {
      EXPECT_TRUE(seen.insert(row.code).second) << TableName(t) << " " << row.code;
      EXPECT_GT(row.need, 0u);
      EXPECT_NE(row.call, nullptr);
    }
  }
}

TEST_F(ConfigTableTest, EveryRowChecksItsBufferThenReachesItsRequest) {
  const std::set<std::pair<Table, uint32_t>> unbuilt = ReadUnbuilt();
  std::set<std::pair<Table, uint32_t>> stillUnbuilt;
  for (Table t : {Table::kCap, Table::kGet, Table::kSet}) {
    for (const CTalvexConfigRow &row : Rows(t)) {
      SCOPED_TRACE(std::string(TableName(t)) + " " + std::to_string(row.code));
      // One byte short: 102, the row's label with both sizes, nothing sent.
      std::vector<unsigned char> shortBuffer(row.need - 1, 0);
      uint32_t returned = 77;
      size_t before = sim_.requestCount();
      testing::internal::CaptureStdout();
      EXPECT_EQ(Invoke(t, handle(), row.code, shortBuffer, &returned), FALSE);
      const std::string log = testing::internal::GetCapturedStdout();
      EXPECT_EQ(TALVEX_GetLastError(), 102);
      const std::string sizes = std::string(row.label) + ". Invalid param, " +
                                (row.inBufferWording ? "in" : "out") + " buffer size : [ " +
                                std::to_string(row.need - 1) + " ] <  need size [ " +
                                std::to_string(row.need) + " ]";
      EXPECT_NE(log.find(sizes), std::string::npos) << log;
      EXPECT_EQ(sim_.requestCount(), before);
      EXPECT_EQ(returned, 77u);

      // The exact need: the row's request, or 203 without one.
      std::vector<unsigned char> buffer(row.need, 0);
      const bool wordForm =
          row.form == CTalvexArgForm::kChannelWord || row.form == CTalvexArgForm::kWordOnly ||
          row.form == CTalvexArgForm::kSwitchWord || row.form == CTalvexArgForm::kChannel100Word;
      if (wordForm) std::memcpy(buffer.data(), &kWord, sizeof kWord);
      // The serial port list reads into an array the caller owns.
      tagstTALVEXSerialPortInfo port{};
      if (t == Table::kGet && row.code == 330) {
        reinterpret_cast<tagstTALVEXSerialPortList *>(buffer.data())->pstPorts = &port;
      }
      before = sim_.requestCount();
      SetTalvexLastError(0);
      const BOOL ok = Invoke(t, handle(), row.code, buffer, &returned);
      const std::vector<std::string> sent = requestsSince(before);
      const int32_t error = ok ? 0 : TALVEX_GetLastError();
      const auto key = std::make_pair(t, row.code);
      const auto expected = Expected().find(key);
      if (sent.empty()) {
        EXPECT_EQ(ok, FALSE);
        EXPECT_EQ(error, 203);
        if (unbuilt.count(key) != 0) {
          stillUnbuilt.insert(key);
        } else {
          if (expected == Expected().end()) {
            ADD_FAILURE() << "no expectation: " << TableName(t) << " " << row.code << " none";
            continue;
          }
          EXPECT_EQ(expected->second, "onvif");
        }
      } else {
        EXPECT_EQ(unbuilt.count(key), 0u) << "served now: remove it from talvex_config_unbuilt.txt";
        if (expected == Expected().end()) {
          ADD_FAILURE() << "no expectation: " << TableName(t) << " " << row.code << " "
                        << sent.back();
          continue;
        }
        // A secret-carrying write fetches the device key first.
        EXPECT_NE(std::find(sent.begin(), sent.end(), expected->second), sent.end())
            << sent.front();
      }
    }
  }
  EXPECT_EQ(stillUnbuilt, unbuilt);
}

}  // namespace

namespace {

// Codes without a row answer -1 after the handle was found, and send nothing.
TEST_F(ConfigTableTest, CodesWithoutARowFailWithMinusOne) {
  const struct {
    Table table;
    uint32_t code;
  } cases[] = {{Table::kCap, 8},   {Table::kCap, 9},  {Table::kCap, 0},   {Table::kCap, 15},
               {Table::kGet, 101}, {Table::kGet, 8},  {Table::kSet, 101}, {Table::kSet, 211},
               {Table::kSet, 273}, {Table::kSet, 100}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(TableName(c.table)) + " " + std::to_string(c.code));
    std::vector<unsigned char> buffer(700000, 0);
    uint32_t returned = 5;
    const size_t before = sim_.requestCount();
    EXPECT_EQ(Invoke(c.table, handle(), c.code, buffer, &returned), FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), -1);
    EXPECT_EQ(returned, 5u);
    EXPECT_EQ(sim_.requestCount(), before);
  }
}

// The handle first, then the buffer, then the byte count; an unknown handle
// is 101200; a size failure leaves the buffer as it was.
TEST_F(ConfigTableTest, ArgumentsAreCheckedInOrder) {
  uint32_t returned = 0;
  std::vector<unsigned char> buffer(964, 0xAB);
  unsigned char *out = buffer.data();
  const uint32_t size = static_cast<uint32_t>(buffer.size());
  int unknownObject = 0;
  void *const unknown = &unknownObject;
  void *const dev = handle();
  const struct {
    std::function<BOOL()> call;
    int32_t error;
  } cases[] = {
      {[&] { return TALVEX_GetDeviceCapability(nullptr, 1, 4, nullptr, size, nullptr); }, 102},
      {[&] { return TALVEX_GetDeviceCapability(dev, 1, 4, nullptr, size, &returned); }, 102},
      {[&] { return TALVEX_GetDeviceCapability(dev, 1, 4, out, size, nullptr); }, 102},
      {[&] { return TALVEX_GetDeviceCapability(unknown, 1, 4, out, size, &returned); }, 101200},
      {[&] { return TALVEX_GetDevConfig(nullptr, 1, 122, nullptr, size, nullptr); }, 102},
      {[&] { return TALVEX_GetDevConfig(dev, 1, 122, nullptr, size, &returned); }, 102},
      {[&] { return TALVEX_GetDevConfig(dev, 1, 122, out, size, nullptr); }, 102},
      {[&] { return TALVEX_GetDevConfig(unknown, 1, 122, out, size, &returned); }, 101200},
      {[&] { return TALVEX_GetDevConfig(unknown, 1, 9999, out, 0, &returned); }, 101200},
      {[&] { return TALVEX_GetDevConfig(dev, 1, 122, out, 963, &returned); }, 102},
      {[&] { return TALVEX_SetDevConfig(nullptr, 1, 123, nullptr, size); }, 102},
      {[&] { return TALVEX_SetDevConfig(dev, 1, 123, nullptr, size); }, 102},
      {[&] { return TALVEX_SetDevConfig(unknown, 1, 123, out, size); }, 101200},
      {[&] { return TALVEX_SetDevConfig(dev, 1, 123, out, 900); }, 102},
  };
  const size_t before = sim_.requestCount();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetTalvexLastError(0);
    EXPECT_EQ(cases[i].call(), FALSE) << i;
    EXPECT_EQ(TALVEX_GetLastError(), cases[i].error) << i;
  }
  EXPECT_EQ(sim_.requestCount(), before);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0xAB), static_cast<long>(buffer.size()));
}

// Code 10 stores 256 bytes returned whatever the device answered; code 5
// leaves the count as the caller set it.
TEST_F(ConfigTableTest, BytesReturnedOnlyForItsTwoCodes) {
  std::vector<unsigned char> face(256, 0);
  uint32_t returned = 3;
  EXPECT_EQ(TALVEX_GetDeviceCapability(handle(), 1, 10, face.data(), 256, &returned), TRUE);
  EXPECT_EQ(returned, 256u);
  sim_.config(R"({"knobs": {"status": 4, "knobs_path": ".*FaceRecognition.*"}})");
  returned = 3;
  EXPECT_EQ(TALVEX_GetDeviceCapability(handle(), 1, 10, face.data(), 256, &returned), FALSE);
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_EQ(returned, 256u);
  sim_.config(R"({"knobs": {}})");
  std::vector<unsigned char> image(15108, 0);
  returned = 3;
  EXPECT_EQ(TALVEX_GetDeviceCapability(handle(), 1, 5, image.data(), 15108, &returned), TRUE);
  EXPECT_EQ(returned, 3u);
}

// The image correction of library pictures arrives whole in its record.
TEST_F(ConfigTableTest, ImageCorrectionRoundTrips) {
  TALVEX_IMAGE_CORRECT_PARAM_S param{};
  uint32_t returned = 0;
  ASSERT_EQ(TALVEX_GetDevConfig(handle(), 1, 510, &param, sizeof param, &returned), TRUE);
  EXPECT_TRUE(param.bEnabled);
  EXPECT_EQ(param.udwFaceWidth, 80u);
  EXPECT_EQ(param.udwMaxImageSize, 2048u);
  EXPECT_FLOAT_EQ(param.fBlackAndWhiteThreshold, 0.5f);
}

// A success leaves the last error of an earlier failure in place.
TEST_F(ConfigTableTest, SuccessLeavesTheLastError) {
  SetTalvexLastError(4242);
  tagTALVEXImagingEnhance enhance{};
  uint32_t returned = 0;
  EXPECT_EQ(TALVEX_GetDevConfig(handle(), 1, 237, &enhance, sizeof enhance, &returned), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 4242);
}

// The word forms send the caller's first word: the reset type after the
// channel, the convenient-access switch whatever the channel.
TEST_F(ConfigTableTest, FirstWordFormsSendTheWord) {
  uint32_t word = 1;
  ASSERT_EQ(TALVEX_SetDevConfig(handle(), 3, 168, &word, sizeof word), TRUE)
      << TALVEX_GetLastError();
  std::vector<std::string> sent = sim_.requestsTo("/ZEZE/V1.0/Channels/3/Image/ImageParamReset");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(R"(\"Type\":1)"), std::string::npos) << sent[0];

  ASSERT_EQ(TALVEX_SetDevConfig(handle(), 77, 481, &word, sizeof word), TRUE)
      << TALVEX_GetLastError();
  sent = sim_.requestsTo("/ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find(R"(\"Enabled\":1)"), std::string::npos) << sent[0];
}

}  // namespace
