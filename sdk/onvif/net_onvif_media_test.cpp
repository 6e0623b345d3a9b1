// The ONVIF device object's stream, snapshot and replay addresses, record
// search and PTZ control against tools/onvif_sim.py.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_display_window_records.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/onvif/search_onvif.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/net_zeze_media.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

// The maker's camera: registration scopes and its camera type.
const char *kMakerCamera =
    R"({"scopes": [["Fixed", "onvif://www.onvif.org/register_status/1"],
        ["Fixed", "onvif://www.onvif.org/register_server/x"],
        ["Fixed", "onvif://www.onvif.org/regist_id/7"],
        ["Fixed", "onvif://www.onvif.org/type/IPC"]]})";

// One recording from 100 to 200 s: an event pair for the event search and
// one recording for the recording search.
const char *kOneRecording =
    R"({"search_replies": [{"state": "Completed", "results": [
        {"token": "Rec_A", "time": 100, "begin": 100, "end": 200},
        {"token": "Rec_A", "time": 200, "begin": 100, "end": 200}]}]})";

class NetOnvifMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    onvifSearchLimits().pauseMs = 1;
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override { sim_->reset(); }
  void login(const char *config = nullptr) {
    if (config != nullptr) sim_->config(config);
    dev_ = std::make_unique<CNetOnvif>();
    ASSERT_EQ(dev_->login(sim_->loginInfo(), 0, nullptr), 0);
  }
  int count(const std::string &op) {
    int n = 0;
    for (const auto &e : sim_->journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  static OnvifSim *sim_;
  std::unique_ptr<CNetOnvif> dev_;
};
OnvifSim *NetOnvifMedia::sim_ = nullptr;

// Addresses come back as the device sent them unless the connection is
// relayed; then stream addresses take the login host and RTSP port and the
// snapshot the login host and port, an IPv6 host in brackets.
TEST_F(NetOnvifMedia, AddressesRewrittenOnlyWhenRelayed) {
  login();
  int cloud = 0;
  const struct {
    uint32_t mode;
    bool viaCloud;
    const char *host;
    uint32_t v6;
    const char *live;
    const char *snap;
    const char *replay;
  } cases[] = {
      {0, false, "127.0.0.1", 0, "rtsp://127.0.0.3:554/h264", "http://127.0.0.3/snapshot.jpg",
       "rtsp://127.0.0.3:554/replay/Rec_A"},
      {1, false, "127.0.0.1", 0, "rtsp://127.0.0.3:554/h264", "http://127.0.0.3/snapshot.jpg",
       "rtsp://127.0.0.3:554/replay/Rec_A"},
      {2, false, "10.1.2.3", 0, "rtsp://10.1.2.3:8554/h264", "http://10.1.2.3:8080/snapshot.jpg",
       "rtsp://10.1.2.3:8554/replay/Rec_A"},
      {3, false, "::1", 1, "rtsp://[::1]:8554/h264", "http://[::1]:8080/snapshot.jpg",
       "rtsp://[::1]:8554/replay/Rec_A"},
      // A cloud login that reached the device directly: streams through the
      // port forward it came in by, the snapshot as the device sent it.
      {0, true, "127.0.0.1", 0, "rtsp://127.0.0.1:8554/h264", "http://127.0.0.3/snapshot.jpg",
       "rtsp://127.0.0.1:8554/replay/Rec_A"},
      {2, true, "10.1.2.3", 0, "rtsp://10.1.2.3:8554/h264", "http://10.1.2.3:8080/snapshot.jpg",
       "rtsp://10.1.2.3:8554/replay/Rec_A"},
  };
  for (const auto &c : cases) {
    dev_->setCloudHandle(c.viaCloud ? &cloud : nullptr);
    CLoginInfo info = dev_->getLoginInfo();
    info.m_dwConnectMode = c.mode;
    info.m_strServerIP = c.host;
    info.m_dwIPType = c.v6;
    info.m_dwRtspPort = 8554;
    info.m_dwPort = 8080;
    dev_->setLoginInfo(info);
    tagTALVEXPreviewInfo preview{};
    preview.dwChannelID = 1;
    std::string url, user, password;
    ASSERT_EQ(dev_->getLivingStreamUrl(&preview, url, user, password), 0) << c.host;
    EXPECT_EQ(url, c.live);
    EXPECT_TRUE(user.empty() && password.empty());
    ASSERT_EQ(dev_->getAudioComUrl(1, url), 0);
    EXPECT_EQ(url, c.live);
    ASSERT_EQ(dev_->getSnapShotUrl(1, 1, url), 0);
    EXPECT_EQ(url, c.snap);
    ASSERT_EQ(dev_->getReplayUrlByToken("Rec_A", url), 0);
    EXPECT_EQ(url, c.replay);
  }
  dev_->setCloudHandle(nullptr);
  EXPECT_EQ(dev_->makeKeyFrame(1, 0), 0);
  EXPECT_EQ(count("SetSynchronizationPoint"), 1);
  std::string url;
  EXPECT_EQ(dev_->getSnapShotUrl(2, 0, url), 102);
  EXPECT_EQ(dev_->makeKeyFrame(1, 2), 102);
}

// A snapshot is fetched only from the device's own host and port, so its
// credentials never go anywhere else; nothing is written for a refused one.
TEST_F(NetOnvifMedia, SnapshotFileOnlyFromTheDevice) {
  login();
  tagTALVEXPicFileInfo req{};
  std::strcpy(req.szURL, "http://127.0.0.9:1/snapshot.jpg");
  const std::string dir = ::testing::TempDir() + "/onvif_snap";
  std::snprintf(req.szFileName, sizeof req.szFileName, "%s/pic", dir.c_str());
  std::remove((dir + "/pic.jpg").c_str());  // left by an interrupted run
  EXPECT_EQ(dev_->saveSnapShotFileByURL(&req), 102);
  EXPECT_NE(access((dir + "/pic.jpg").c_str(), F_OK), 0);
  sim_->config(R"({"pages": {"/snap.jpg": "picture bytes"}})");
  std::snprintf(req.szURL, sizeof req.szURL, "%s", sim_->url("/snap.jpg").c_str());
  EXPECT_EQ(dev_->saveSnapShotFileByURL(&req), 0);
  EXPECT_EQ(access((dir + "/pic.jpg").c_str(), F_OK), 0);
  std::remove((dir + "/pic.jpg").c_str());
  rmdir(dir.c_str());
  std::memset(req.szFileName, 'a', sizeof req.szFileName - 1);
  EXPECT_EQ(dev_->saveSnapShotFileByURL(&req), 102);
}

// The replay address needs a recording found by a search of the channel;
// the recording kept is a recording's token, on a camera of the maker too,
// whose recording is named only by the recording search.
TEST_F(NetOnvifMedia, SearchKeepsTheRecordingForReplay) {
  const struct {
    const char *scopes;
    int32_t type;
  } cases[] = {{nullptr, 0}, {kMakerCamera, 1}};
  for (const auto &c : cases) {
    sim_->reset();
    login(c.scopes);
    sim_->config(kOneRecording);
    ASSERT_EQ(dev_->getDeviceType(), c.type);
    std::string url;
    EXPECT_EQ(dev_->getReplayUrl(1, url), 102);
    tagTALVEXFindCond cond{};
    cond.dwChannelID = 1;
    cond.tBeginTime = 0;
    cond.tEndTime = 1000;
    CRecordQryList found;
    ASSERT_EQ(dev_->getRecordFileList(&cond, &found), 0) << c.type;
    ASSERT_EQ(found.m_lstRecord.size(), 1u);
    EXPECT_EQ(found.m_lstRecord.front().tBeginTime, 100);
    EXPECT_EQ(found.m_lstRecord.front().tEndTime, 200);
    ASSERT_EQ(dev_->getReplayUrl(1, url), 0) << c.type;
    EXPECT_EQ(url, "rtsp://127.0.0.3:554/replay/Rec_A") << c.type;
    EXPECT_EQ(count("FindRecordings"), c.type == 1 ? 1 : 0);
  }
}

// Record types: out of range is refused, one with no name to search by is
// refused unsent, a known one is translated in the caller's condition and
// searched by its name.
TEST_F(NetOnvifMedia, RecordTypesOfTheExtensionSearch) {
  login(kMakerCamera);
  const struct {
    int32_t type;
    int32_t stream;
    int32_t result;
    int32_t after;
    const char *name;
  } cases[] = {
      {26, 2, 102, 26, nullptr},  {-1, 2, 102, -1, nullptr}, {20, 0, 102, 20, nullptr},
      {15, 0, 102, 15, nullptr},  {4, 0, 0, 2, "Motion"},    {0, 2, 0, 1, "Normal"},
      {7, 0, 0, 5, "SignalLoss"},
  };
  for (const auto &c : cases) {
    sim_->reset();
    tagTALVEXFindCond cond{};
    cond.dwChannelID = 1;
    cond.dwFileType = c.type;
    cond.dwStreamType = c.stream;
    cond.tEndTime = 1000;
    CRecordQryList found;
    EXPECT_EQ(dev_->getRecordFileList(&cond, &found), c.result) << c.type;
    EXPECT_EQ(cond.dwFileType, c.after) << c.type;
    const std::string body = sim_->lastBody("PlusStartRecordingSearch");
    if (c.name == nullptr) {
      EXPECT_TRUE(body.empty()) << c.type;
    } else {
      EXPECT_NE(body.find(std::string(">") + c.name + "<"), std::string::npos) << body;
    }
  }
}

// Event searches: the names of the event types, "And" or "Or"; an unknown
// type sends nothing.
TEST_F(NetOnvifMedia, EventSearchByNames) {
  login(kMakerCamera);
  auto cond = std::make_unique<tagTALVEXEventFindCond>();
  std::memset(cond.get(), 0, sizeof *cond);
  cond->stBaseCond.dwChannelID = 1;
  cond->stBaseCond.tEndTime = 1000;
  cond->dwEventTypeNum = 2;
  cond->adwEventType[0] = 2;
  cond->adwEventType[1] = 3;
  CRecordQryList found;
  ASSERT_EQ(dev_->getRecordListByEvent(cond.get(), &found), 0);
  const std::string body = sim_->lastBody("PlusStartRecordingSearch");
  EXPECT_NE(body.find(">And<"), std::string::npos) << body;
  EXPECT_NE(body.find(">Motion<"), std::string::npos) << body;
  EXPECT_NE(body.find(">DigitalInput<"), std::string::npos) << body;
  sim_->reset();
  cond->adwEventType[1] = 15;
  EXPECT_EQ(dev_->getRecordListByEvent(cond.get(), &found), -1);
  EXPECT_EQ(count("PlusStartRecordingSearch"), 0);
}

// Smart search: sensitivity 1..8 and cells of 0 or 1, else nothing is sent;
// a good condition asks for the "Smart" type over the whole grid.
TEST_F(NetOnvifMedia, SmartSearchChecksItsCondition) {
  login(kMakerCamera);
  struct {
    int32_t sensitivity;
    int32_t channel;
    int64_t begin;
    int64_t end;
    uint8_t grid[18 * 22];
  } cond = {};
  cond.channel = 1;
  cond.end = 1000;
  const struct {
    int32_t sensitivity;
    uint8_t cell;
    int32_t result;
  } cases[] = {{0, 1, 102}, {9, 1, 102}, {4, 2, 102}, {4, 1, 0}};
  for (const auto &c : cases) {
    sim_->reset();
    cond.sensitivity = c.sensitivity;
    cond.grid[17 * 22 + 21] = c.cell;
    std::string token;
    EXPECT_EQ(dev_->getRecordBySmart(&cond, token), c.result) << c.sensitivity;
    EXPECT_EQ(count("PlusStartRecordingSearch"), c.result == 0 ? 1 : 0);
    if (c.result == 0) {
      EXPECT_EQ(token, "PlusSearch_1");
      EXPECT_NE(sim_->lastBody("PlusStartRecordingSearch").find(">Smart<"), std::string::npos);
    }
  }
}

// Speed v = speed / 9 with the command's signs; each stop code's flags; a
// command outside the table is refused without a request.
TEST_F(NetOnvifMedia, MovesAndStops) {
  login();
  const struct {
    int32_t command;
    int32_t speed;
    const char *op;
    const char *has;
  } cases[] = {
      {0x0702, 9, "PTZContinuousMove", R"(<tt:PanTilt x="-1" y="1")"},
      {0x0502, 1, "PTZContinuousMove", R"(x="0.111)"},
      {0x0304, 9, "PTZContinuousMove", R"(<tt:Zoom x="-1")"},
      {0x0908, 0, "PTZStop", "<tptz:PanTilt>true</tptz:PanTilt><tptz:Zoom>false</tptz:Zoom>"},
      {0x0909, 0, "PTZStop", "<tptz:PanTilt>false</tptz:PanTilt><tptz:Zoom>true</tptz:Zoom>"},
      {0x0301, 0, "PTZStop", "<tptz:PanTilt>true</tptz:PanTilt><tptz:Zoom>true</tptz:Zoom>"},
      {0x0204, 9, "ImagingMove", "<tt:Speed>1</tt:Speed>"},
      {0x0202, 9, "ImagingMove", "<tt:Speed>-1</tt:Speed>"},
      {0x0907, 0, "ImagingStop", "VideoSource_1"},
  };
  for (const auto &c : cases) {
    sim_->reset();
    EXPECT_EQ(dev_->ctrlPTZMove(1, c.command, c.speed), 0) << c.command;
    std::string body;
    for (char ch : sim_->lastBody(c.op)) {
      if (ch != '\n' && ch != '\t') body += ch;
    }
    EXPECT_NE(body.find(c.has), std::string::npos) << c.command << " " << body;
  }
  sim_->reset();
  EXPECT_EQ(dev_->ctrlPTZMove(1, 0x0600, 9), 102);
  EXPECT_TRUE(sim_->journal().empty());
}

// One PTZ command reaches the maker's ZEZE PTZ request at most once: a
// command only ZEZE knows goes there once, a command the ONVIF PTZ service
// refuses falls back there once, and the ZEZE side's refusal comes back
// without a second try.
TEST_F(NetOnvifMedia, PtzCommandSendsOneZezeRequest) {
  const char *kRefused = R"({"status": 500, "json": {"StatusCode": 1, "StatusString": "no"}})";
  const std::string refuse =
      std::string(R"({"routes": {"PUT /ZEZE/V1.0/Channels/0/PTZ/PTZCtrl": )") + kRefused +
      R"(, "PUT /ZEZE/V1.0/Channels/1/PTZ/PTZCtrl": )" + kRefused + "}}";
  const struct {
    int32_t command;
    bool onvifFault;
    bool zezeRefuses;
    int zezeRequests;
    bool ok;
  } cases[] = {
      {0x0101, false, false, 1, true}, {0x0101, false, true, 1, false},
      {0x0702, false, false, 0, true}, {0x0702, true, false, 1, true},
      {0x0702, true, true, 1, false},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(c.onvifFault ? R"({"faults": {"PTZContinuousMove": "ActionNotSupported"}})" : nullptr);
    if (c.zezeRefuses) sim_->zezeConfig(refuse);
    const int32_t rc = dev_->ctrlPTZMove(1, c.command, 5);
    EXPECT_EQ(rc == 0, c.ok) << c.command << " " << rc;
    // Each request the object sends reaches the device answered (with its
    // Authorization line); the challenge round before it does not count.
    int sent = 0;
    cJSON *log = cJSON_Parse(sim_->fetch("/__zeze/log").c_str());
    for (cJSON *e = log ? log->child : nullptr; e != nullptr; e = e->next) {
      const cJSON *path = cJSON_GetObjectItem(e, "path");
      const std::string p = cJSON_IsString(path) ? path->valuestring : "";
      const std::string tail = "/PTZ/PTZCtrl";
      const bool ptz = p.size() > tail.size() && p.rfind("/ZEZE/V1.0/Channels/", 0) == 0 &&
                       p.compare(p.size() - tail.size(), tail.size(), tail) == 0;
      sent +=
          ptz && cJSON_GetObjectItem(cJSON_GetObjectItem(e, "headers"), "Authorization") != nullptr
              ? 1
              : 0;
    }
    cJSON_Delete(log);
    EXPECT_EQ(sent, c.zezeRequests)
        << c.command << " fault " << c.onvifFault << " refused " << c.zezeRefuses;
  }
}

// The heater-off text is sent in the form the node announces; a node
// without auxiliary commands is asked again next time.
TEST_F(NetOnvifMedia, AuxiliaryFollowsTheNode) {
  const struct {
    const char *aux;
    const char *sent;
  } cases[] = {{R"(["tt:Heater|Off"])", "tt:Heater|Off"},
               {R"(["Heater|Off"])", "Heater|Off"},
               {R"(["tt:Wiper|On"])", nullptr}};
  for (const auto &c : cases) {
    sim_->reset();
    login();
    sim_->config(std::string(R"({"ptz_node": {"token": "PTZNode_1", "name": "ptz",
        "max_presets": 256, "home": true, "aux": )") +
                 c.aux + "}}");
    dev_->ctrlPTZMove(1, 0x0C02, 0);
    dev_->ctrlPTZMove(1, 0x0C02, 0);
    EXPECT_EQ(count("PTZGetNode"), 1) << c.aux;
    EXPECT_EQ(count("PTZSendAuxiliaryCommand"), c.sent ? 2 : 0) << c.aux;
    if (c.sent != nullptr) {
      EXPECT_NE(sim_->lastBody("PTZSendAuxiliaryCommand").find(std::string(">") + c.sent + "<"),
                std::string::npos);
    }
  }
  sim_->reset();
  login(R"({"ptz_node": {"token": "PTZNode_1", "name": "ptz", "max_presets": 256,
      "home": true, "aux": []}})");
  dev_->ctrlPTZMove(1, 0x0A01, 0);
  dev_->ctrlPTZMove(1, 0x0A01, 0);
  EXPECT_EQ(count("PTZGetNode"), 2);
}

// Presets set, go and remove; 300 presets fill the 256 entries and report
// 300; a command outside set, remove and go is refused.
TEST_F(NetOnvifMedia, Presets) {
  login();
  tagTALVEXPTZPresetInfo preset{};
  preset.dwPresetID = 5;
  std::strcpy(preset.szPresetName, "gate");
  ASSERT_EQ(dev_->ctrlPTZPreset(1, 0, &preset), 0);
  auto list = std::make_unique<tagTALVEXPTZPresetList>();
  ASSERT_EQ(dev_->getPTZPresetList(1, list.get()), 0);
  ASSERT_EQ(list->dwSize, 1);
  EXPECT_EQ(list->astPreset[0].dwPresetID, 5);
  EXPECT_STREQ(list->astPreset[0].szPresetName, "gate");
  EXPECT_EQ(dev_->ctrlPTZPreset(1, 2, &preset), 0);
  EXPECT_EQ(count("PTZGotoPreset"), 1);
  EXPECT_EQ(dev_->ctrlPTZPreset(1, 1, &preset), 0);
  EXPECT_NE(dev_->getPTZPresetList(1, list.get()), 0);  // none left
  sim_->reset();
  EXPECT_EQ(dev_->ctrlPTZPreset(1, 3, &preset), 102);
  EXPECT_TRUE(sim_->journal().empty());

  sim_->config(R"({"ptz_presets": 300})");
  ASSERT_EQ(dev_->getPTZPresetList(1, list.get()), 0);
  EXPECT_EQ(list->dwSize, 300);
  EXPECT_EQ(list->astPreset[255].dwPresetID, 256);
  EXPECT_STREQ(list->astPreset[255].szPresetName, "preset256");
}

// A cruise is created in two requests, the device's token used for the
// second; a command outside the five is refused.
TEST_F(NetOnvifMedia, Cruises) {
  login();
  auto cruise = std::make_unique<tagTALVEXPTZCruiseInfo>();
  std::memset(cruise.get(), 0, sizeof *cruise);
  cruise->dwCruiseID = 9;
  std::strcpy(cruise->szCruiseName, "round");
  cruise->dwActionNum = 1;
  cruise->astActions[0].dwPresetID = 3;
  ASSERT_EQ(dev_->ctrlPTZCruise(1, 0, cruise.get()), 0);
  EXPECT_EQ(count("PTZCreatePresetTour"), 1);
  EXPECT_NE(sim_->lastBody("PTZModifyPresetTour").find(R"(token="1")"), std::string::npos)
      << sim_->lastBody("PTZModifyPresetTour");
  auto list = std::make_unique<tagTALVEXPTZCruiseList>();
  ASSERT_EQ(dev_->getPTZCruiseList(1, list.get()), 0);
  ASSERT_EQ(list->dwSize, 1);
  EXPECT_EQ(list->astCruiseInfo[0].dwCruiseID, 1);
  EXPECT_STREQ(list->astCruiseInfo[0].szCruiseName, "round");
  sim_->reset();
  EXPECT_EQ(dev_->ctrlPTZCruise(1, 5, cruise.get()), 102);
  EXPECT_TRUE(sim_->journal().empty());
}

// Area commands: a rectangle dragged right to left asks the zoom-out
// command, and so does the area zoom-out.
TEST_F(NetOnvifMedia, AreaCommands) {
  login();
  struct {
    int32_t bx, by, ex, ey;
  } drag = {8000, 5000, 2000, 5000};
  ASSERT_EQ(dev_->operatePTZArea(1, &drag), 0);
  EXPECT_NE(sim_->lastBody("PlusOperatePtzArea").find("PtzAreaOut"), std::string::npos)
      << sim_->lastBody("PlusOperatePtzArea");
  tagTALVEXPTZAreaInfo area{};
  area.udwCenterPointX = 5000;
  area.udwCenterPointY = 5000;
  area.udwLengthX = 2000;
  area.udwLengthY = 1000;
  const struct {
    int32_t (CNetOnvif::*op)(int32_t, tagTALVEXPTZAreaInfo *);
    const char *command;
  } cases[] = {{&CNetOnvif::ptzAreaZoomIn, "PtzAreaIn"},
               {&CNetOnvif::ptz3DPosition, "PtzAreaIn"},
               {&CNetOnvif::ptzAreaZoomOut, "PtzAreaOut"}};
  for (const auto &c : cases) {
    sim_->reset();
    ASSERT_EQ(((*dev_).*(c.op))(1, &area), 0);
    EXPECT_NE(sim_->lastBody("PlusOperatePtzArea").find(c.command), std::string::npos)
        << sim_->lastBody("PlusOperatePtzArea");
  }
}

// Home, absolute move and status.
TEST_F(NetOnvifMedia, HomeAbsoluteStatus) {
  login();
  const float position[3] = {0.5f, -0.25f, 0.75f};
  ASSERT_EQ(dev_->absoluteMovePTZ(1, const_cast<float *>(position)), 0);
  struct {
    float pan, tilt, zoom;
    int32_t ptState, zoomState;
  } status = {};
  ASSERT_EQ(dev_->getPTZStatus(1, &status), 0);
  EXPECT_FLOAT_EQ(status.pan, 0.5f);
  EXPECT_FLOAT_EQ(status.tilt, -0.25f);
  EXPECT_FLOAT_EQ(status.zoom, 0.75f);
  ASSERT_EQ(dev_->ctrlPTZHomePosition(1, 1), 0);
  ASSERT_EQ(dev_->getPTZStatus(1, &status), 0);
  EXPECT_FLOAT_EQ(status.pan, 0.0f);
  EXPECT_EQ(dev_->ctrlPTZHomePosition(1, 0), 0);
  EXPECT_EQ(count("PTZSetHomePosition"), 1);
  EXPECT_EQ(dev_->ctrlPTZGuardInfo(1, 2, nullptr), 102);
}

// Alarm sources: a video source gives its channel, an unknown one leaves
// the channel alone, types without a channel are not touched.
TEST_F(NetOnvifMedia, AlarmSourceToChannel) {
  login();
  const struct {
    uint32_t type;
    const char *token;
    uint32_t channel;
    uint16_t index;
  } cases[] = {{1, "VideoSource_1", 1, 9},
               {1, "nobody", 77, 9},
               {12, "AudioSource_1", 1, 9},
               {7, "VideoSource_1", 77, 9},
               {1012, "VideoEncoder_2", 1, 1}};
  for (const auto &c : cases) {
    tagTALVEXAlarmInfo alarm{};
    alarm.dwAlarmType = c.type;
    alarm.dwChannel = 77;
    alarm.wIndex = 9;
    std::string token = c.token;
    EXPECT_EQ(dev_->parseChnAndMode(&token[0], &alarm), 0);
    EXPECT_EQ(alarm.dwChannel, c.channel) << c.type << c.token;
    EXPECT_EQ(alarm.wIndex, c.index) << c.type << c.token;
  }
}

// Track cruises: the capability is asked once when unknown; a created
// track's name comes back cut to 7 characters; none offered gives 203.
TEST_F(NetOnvifMedia, TrackCruises) {
  login(R"({"plus_tracks": ["Track_9"], "plus_track_created": "TrackWithALongName"})");
  COnvifTrackNameList names{};
  ASSERT_EQ(dev_->getPTZTrackCruiseList(1, &names), 0);
  ASSERT_EQ(names.count, 1);
  EXPECT_STREQ(names.names[0], "Track_9");
  char name[64] = "Track_9";
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1001, name), 0);
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1003, name), 0);
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1005, name), 0);
  EXPECT_STREQ(name, "TrackWi");
  EXPECT_EQ(count("PlusGetTrackOptions"), 1);
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1007, name), 102);
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1001, static_cast<tagTALVEXPTZTrackInfo *>(nullptr)), 203);

  sim_->reset();
  login(R"({"plus_track_max": 0})");
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1001, name), 203);
  EXPECT_EQ(dev_->ptzTrackCruise(1, 0x1001, name), 203);
  // The list knows the answer too: a device that offers none is not asked
  // again.
  EXPECT_EQ(dev_->getPTZTrackCruiseList(1, &names), 203);
  EXPECT_EQ(dev_->getPTZTrackCruiseList(1, &names), 203);
  EXPECT_EQ(count("PlusGetTrackOptions"), 1);
  EXPECT_EQ(count("PlusOperateTrack"), 0);
  EXPECT_EQ(count("PlusGetTracks"), 0);
}

// The maker's own requests of an ONVIF-logged device: its ZEZE manager
// talks to tools/zeze_sim.py here, the ONVIF services to the ONVIF
// simulator.
class NetOnvifZeze : public NetOnvifMedia {
 protected:
  void SetUp() override {
    NetOnvifMedia::SetUp();
    ASSERT_TRUE(zeze_.start());
    login();
    zeze_.config(R"({"live_rsa": "refuse", "live_user": "viewer", "live_pin": "pin-1",
        "stream_base": "rtsp://10.9.9.9:554", "nat_ip": "198.51.100.7"})");
    relay(0);
  }
  // Points the ZEZE manager at the ZEZE simulator, and gives the object
  // connection kind `mode`.
  void relay(uint32_t mode) {
    CLoginInfo info = dev_->getLoginInfo();
    info.m_dwConnectMode = mode;
    info.m_dwRtspPort = 8554;
    dev_->setLoginInfo(info);
    info.m_dwPort = static_cast<uint32_t>(zeze_.port);
    info.m_strUserName = "admin";
    info.m_strPassword = "admin123";
    dev_->m_oZezeManager.setLoginInfo(info);
  }
  zeze_test::SimDevice zeze_;
};

// A stream the ONVIF profiles do not have comes from the ZEZE manager, its
// credentials marked for this call: the plain form hands them out in clear.
TEST_F(NetOnvifZeze, LiveFallbackMarksItsOwnCredentials) {
  tagTALVEXPreviewInfo preview{};
  preview.dwChannelID = 1;
  preview.dwStreamType = 2;
  std::string url, user, password;
  SetZezeLiveCredDecoded(0);
  ASSERT_EQ(dev_->getLivingStreamUrl(&preview, url, user, password), 0);
  EXPECT_EQ(url.rfind("rtsp://10.9.9.9:554", 0), 0u) << url;
  EXPECT_EQ(user, "viewer");
  EXPECT_EQ(password, "pin-1");
  EXPECT_EQ(ZezeLiveCredDecoded(), 1);
}

// The maker's record address: rewritten when relayed; the playback's
// record address takes the ONVIF replay address first, the maker's when the
// channel has no recording, unrewritten.
TEST_F(NetOnvifZeze, RecordAddresses) {
  tagTALVEXPlayBackInfo cond{};
  cond.dwChannelID = 1;
  cond.tBeginTime = 100;
  cond.tEndTime = 200;
  std::string url;
  relay(2);
  ASSERT_EQ(dev_->getRecordStreamUrlByCond(&cond, url), 0);
  EXPECT_EQ(url.rfind("rtsp://127.0.0.1:8554/", 0), 0u) << url;
  const tagTALVEXPlayBackInfo *constCond = &cond;
  ASSERT_EQ(dev_->getRecordStreamUrlByCond(constCond, url), 0);
  EXPECT_EQ(url.rfind("rtsp://10.9.9.9:554/", 0), 0u) << url;
  ASSERT_EQ(dev_->getRecordDownloadUrl(constCond, url), 0);
  EXPECT_EQ(url.rfind("rtsp://10.9.9.9:554/", 0), 0u) << url;
  // A cloud login that reached the device directly: through its port forward.
  relay(0);
  int cloud = 0;
  dev_->setCloudHandle(&cloud);
  ASSERT_EQ(dev_->getRecordStreamUrlByCond(constCond, url), 0);
  EXPECT_EQ(url.rfind("rtsp://127.0.0.1:8554/", 0), 0u) << url;
  dev_->setCloudHandle(nullptr);
  relay(2);

  sim_->config(kOneRecording);
  tagTALVEXFindCond find{};
  find.dwChannelID = 1;
  find.tEndTime = 1000;
  CRecordQryList found;
  ASSERT_EQ(dev_->getRecordFileList(&find, &found), 0);
  ASSERT_EQ(dev_->getRecordStreamUrlByCond(constCond, url), 0);
  EXPECT_EQ(url, "rtsp://127.0.0.1:8554/replay/Rec_A");
  ASSERT_EQ(dev_->getRecordDownloadUrl(constCond, url), 0);
  EXPECT_EQ(url, "rtsp://127.0.0.1:8554/replay/Rec_A");
}

// Window changes reach the maker's video-wall requests, with or without a
// last-change output.
TEST_F(NetOnvifZeze, WindowChangesReachTheMakersRequests) {
  tagTALVEXXWSceneWndInfo w{};
  std::strcpy(w.szName, "north");
  uint32_t change = 0;
  ASSERT_EQ(dev_->createXWWnd(3, &w, &change), 0);
  std::strcpy(w.szName, "south");
  w.udwModifyMask = 0x10;
  change = 0;
  ASSERT_EQ(dev_->modifyXWWndInfo(3, &w, &change), 0);
  EXPECT_NE(change, 0u);
  std::strcpy(w.szName, "east");
  ASSERT_EQ(dev_->modifyXWWndInfo(3, &w), 0);
  tagTALVEXXWSceneWndInfo back{};
  back.udwID = w.udwID;
  ASSERT_EQ(dev_->getXWWndInfo(3, &back), 0);
  EXPECT_STREQ(back.szName, "east");
}

// The ZEZE manager's code passes up and the caller's buffer stays as it
// was.
TEST_F(NetOnvifZeze, PlaybackAddressFailurePassesUp) {
  tagTALVEXPlaybackUrlCond cond{};
  cond.udwChannelID = 1;
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_NE(dev_->getPlaybackUrl(&cond, buffer, sizeof buffer), 0);
  EXPECT_EQ(buffer[0], 'x');
}

// A long nonce of the maker's side is kept in the object's Digest context,
// which its ZEZE families write up to their whole cache size into.
TEST_F(NetOnvifZeze, LongNonceOfTheMakersSide) {
  zeze_.config(R"({"nonce_len": 900})");
  tagTALVEXChlDeviceInfo info{};
  EXPECT_EQ(dev_->getDevChlBasicInfo(1, &info), 0);
  EXPECT_EQ(dev_->getDevChlBasicInfo(1, &info), 0);
}

// The phone's NAT address is cut to the caller's buffer; a channel's device
// information comes from the maker's request.
TEST_F(NetOnvifZeze, NatAddressAndChannelInformation) {
  char nat[8];
  ASSERT_EQ(dev_->getNatIPAddr_V30(sizeof nat, nat), 0);
  EXPECT_STREQ(nat, "198.51.");
  char whole[64];
  ASSERT_EQ(dev_->getNatIPAddr_V30(sizeof whole, whole), 0);
  EXPECT_STREQ(whole, "198.51.100.7");
  tagTALVEXChlDeviceInfo info{};
  EXPECT_EQ(dev_->getDevChlBasicInfo(1, &info), 0);
  EXPECT_EQ(info.dwChannelID, 0);
}

}  // namespace
}  // namespace ns_RirIRE
