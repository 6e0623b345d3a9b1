#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_ptz_records.h"
#include "sdk/zeze/media_zeze_av_test_support.h"
#include "sdk/zeze/zeze_manager.h"

namespace ns_RirIRE {
namespace {

using zeze_av_test::answer;
using zeze_av_test::compact;
using zeze_av_test::jsonList;
using zeze_av_test::lastRequest;
using zeze_av_test::Seen;

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class PtzZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.start());
    ptz.init(&cache);
    ptz.setLoginInfo(zeze_av_test::simLogin(sim));
  }
  Seen seen(const std::string &path) {
    Seen s;
    EXPECT_TRUE(lastRequest(sim, path, s)) << path;
    return s;
  }
  zeze_test::SimDevice sim;
  CZezeDigestCache cache;
  CPTZZEZE ptz;
};

TEST_F(PtzZeze, MoveCommandsPutTheSpeedWhereTheCommandWantsIt) {
  struct Case {
    int32_t cmd;
    int32_t speed;
    int p1, p2, p3;
  } cases[] = {
      // every code of the command table, speed 6
      {0x0101, 6, 0, 0, 0},
      {0x0102, 6, 0, 0, 0},
      {0x0103, 6, 0, 0, 0},
      {0x0104, 6, 0, 0, 0},
      {0x0201, 6, 0, 0, 0},
      {0x0202, 6, 0, 0, 6},
      {0x0203, 6, 0, 0, 0},
      {0x0204, 6, 0, 0, 6},
      {0x0301, 6, 0, 0, 0},
      {0x0302, 6, 0, 0, 6},
      {0x0303, 6, 0, 0, 0},
      {0x0304, 6, 0, 0, 6},
      {0x0402, 6, 0, 6, 0},
      {0x0404, 6, 0, 6, 0},
      {0x0502, 6, 6, 0, 0},
      {0x0504, 6, 6, 0, 0},
      {0x0702, 6, 6, 6, 0},
      {0x0704, 6, 6, 6, 0},
      {0x0802, 6, 6, 6, 0},
      {0x0804, 6, 6, 6, 0},
      {0x0901, 6, 0, 0, 0},
      {0x0907, 6, 0, 0, 0},
      {0x0908, 6, 0, 0, 0},
      {0x0909, 6, 0, 0, 0},
      {0x0A01, 6, 0, 0, 0},
      {0x0A02, 6, 0, 0, 0},
      {0x0B01, 6, 0, 0, 0},
      {0x0B02, 6, 0, 0, 0},
      {0x0C01, 6, 0, 0, 0},
      {0x0C02, 6, 0, 0, 0},
      {0x0E01, 6, 0, 0, 0},
      {0x0E02, 6, 0, 0, 0},
      {0x1801, 6, 6, 0, 0},
      // other speeds pass unchanged; unknown codes carry no speed
      {0x0302, 9, 0, 0, 9},
      {0x0402, 4, 0, 4, 0},
      {0x0404, -3, 0, -3, 0},
      {0x0304, 0, 0, 0, 0},
      {0x0600, 6, 0, 0, 0},
      {-1, 6, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cmd);
    ASSERT_EQ(ptz.ctrlPTZMove(2, c.cmd, c.speed), 0);
    const Seen s = seen("/ZEZE/V1.0/Channels/2/PTZ/PTZCtrl");
    EXPECT_EQ(s.method, "PUT");
    EXPECT_EQ(compact(s.body), "{\"PTZCmd\":" + std::to_string(c.cmd) + ",\"Para1\":" +
                                   std::to_string(c.p1) + ",\"Para2\":" + std::to_string(c.p2) +
                                   ",\"Para3\":" + std::to_string(c.p3) + "}");
    EXPECT_NE(s.body.find('\n'), std::string::npos);  // sent formatted
  }
}

TEST_F(PtzZeze, ControlRequestsGoOutAsStored) {
  tagTALVEXPTZAreaInfo area{900, 800, 10, 20, 640, 480};  // centre outside the frame
  ASSERT_EQ(ptz.ptzAreaZoomOut(1, &area), 0);
  EXPECT_EQ(
      compact(seen("/ZEZE/V1.0/Channels/1/PTZ/AreaZoomOut").body),
      R"({"CenterPointX":900,"CenterPointY":800,"LengthX":10,"LengthY":20,"Width":640,"Height":480})");
  ASSERT_EQ(ptz.ptz3DPosition(1, &area), 0);
  ASSERT_EQ(ptz.ptzAreaZoomIn(1, &area), 0);
  EXPECT_EQ(seen("/ZEZE/V1.0/Channels/1/PTZ/Position3D").body,
            seen("/ZEZE/V1.0/Channels/1/PTZ/AreaZoomIn").body);

  tagTALVEXPTZHomePosInfo home{true, 1, 2, 30};
  ASSERT_EQ(ptz.setPTZGuardInfo(1, &home), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/1/PTZ/Guard").body),
            R"({"Enabled":1,"Mode":1,"Param":2,"Time":30})");

  // Channel -1: signed in "%d" paths, unsigned in "%u" paths.
  tagTALVEXPTZAbsolutePTInfo pt{12.5f, -3.25f};
  ASSERT_EQ(ptz.setPTZAbsolutePTInfo(-1, &pt), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/4294967295/PTZ/AbsoluteMove").body),
            R"({"Longitude":12.5,"Latitude":-3.25})");
  ASSERT_EQ(ptz.setPTZAbsoluteZoomInfo(-1, 4.5f), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/4294967295/PTZ/AbsoluteZoom").body),
            R"({"ZoomRatio":4.5})");
  int32_t dir = -2;
  ASSERT_EQ(ptz.PTZCalibrate(3, &dir), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/3/PTZ/Orientation").body), R"({"Direction":-2})");
  EXPECT_EQ(ptz.ctrlPTZMove(-1, 0x0901, 6), 0);
  seen("/ZEZE/V1.0/Channels/-1/PTZ/PTZCtrl");
  EXPECT_EQ(ptz.PTZCalibrate(3, nullptr), 102);
}

TEST_F(PtzZeze, ReadsLeaveMissingMembersAndFailuresAlone) {
  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/Capabilities", R"({"IsSupportPTZ":1})");
  tagTALVEXPTZCapInfo cap{};
  ASSERT_EQ(ptz.getPTZCapability(1, &cap), 0);
  EXPECT_TRUE(cap.bIsSupportPTZ);
  EXPECT_FALSE(cap.bIsSupportRecordPatrol);

  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/AbsoluteMove",
         R"({"Longitude":"10.5","Latitude":-7})");
  tagTALVEXPTZAbsolutePTInfo pt{1, 1};
  ASSERT_EQ(ptz.getPTZAbsolutePTInfo(1, &pt), 0);
  EXPECT_FLOAT_EQ(pt.fLongitude, 10.5f);
  EXPECT_FLOAT_EQ(pt.fLatitude, -7.f);

  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/LensAngle", R"({"HorizontalAngle":60.5})");
  tagTALVEXPTZLensAngle lens{0, 9};
  ASSERT_EQ(ptz.getPTZLensangle(1, &lens), 0);
  EXPECT_FLOAT_EQ(lens.fHorizontalAngle, 60.5f);
  EXPECT_FLOAT_EQ(lens.fVerticalAngle, 9.f);

  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/AbsoluteZoom", "{}", 23);
  float zoom = 2.f;
  EXPECT_EQ(ptz.getPTZAbsoluteZoomInfo(1, &zoom), 23);
  EXPECT_FLOAT_EQ(zoom, 2.f);
}

TEST_F(PtzZeze, GuardReadThroughTheManagerMapsTheChannel) {
  answer(sim, "GET /ZEZE/V1.0/Channels/0/PTZ/Guard",
         R"({"Enabled":1,"Mode":2,"Param":3,"Time":40})");
  for (uint32_t type : {1u, 0u}) {
    SCOPED_TRACE(type);
    CZezeManager m;
    m.init(&cache);
    m.setLoginInfo(zeze_av_test::simLogin(sim, type));
    tagTALVEXPTZHomePosInfo home{};
    ASSERT_EQ(m.getPTZGuardInfo(1, &home), 0);
    Seen s;
    EXPECT_EQ(lastRequest(sim, "/ZEZE/V1.0/Channels/0/PTZ/Guard", s), type == 1);
    EXPECT_EQ(lastRequest(sim, "/ZEZE/V1.0/Channels/1/PTZ/Guard", s), type == 0);
    if (type == 1) {
      EXPECT_EQ(home.udwTime, 40u);
    }
    sim.reset();
    answer(sim, "GET /ZEZE/V1.0/Channels/0/PTZ/Guard", R"({"Time":40})");
  }
}

TEST_F(PtzZeze, PresetList) {
  const std::string path = "GET /ZEZE/V1.0/Channels/1/PTZ/Presets";
  auto list = std::make_unique<tagTALVEXPTZPresetList>();

  // 300 presets: 256 stored, the count stays the device's.
  const std::string longName(40, 'n');
  answer(sim, path, R"({"Nums":300,"PresetInfos":)" + jsonList(300, [&](int i) {
                      if (i == 1) return std::string(R"({"ID":2})");  // no name
                      return R"({"ID":)" + std::to_string(i + 1) + R"(,"Name":")" +
                             (i == 0 ? longName : "p" + std::to_string(i)) + "\"}";
                    }) + "}");
  std::memset(list.get(), 0, sizeof(*list));
  ASSERT_EQ(ptz.getPTZPresetList(1, list.get()), 0);
  EXPECT_EQ(list->dwSize, 300);
  EXPECT_EQ(std::string(list->astPreset[0].szPresetName), longName.substr(0, 31));
  EXPECT_EQ(list->astPreset[1].dwPresetID, 2);
  EXPECT_STREQ(list->astPreset[1].szPresetName, "");
  EXPECT_EQ(list->astPreset[255].dwPresetID, 256);
  EXPECT_STREQ(list->astPreset[255].szPresetName, "p255");

  struct Case {
    std::string data;
    int rc;
    int size;
  } cases[] = {
      {R"({"Nums":0,"PresetInfos":[{"ID":7}]})", 205, 0},
      {R"({"Nums":3})", 204, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    answer(sim, path, c.data);
    std::memset(list.get(), 0, sizeof(*list));
    list->dwSize = -5;
    EXPECT_EQ(ptz.getPTZPresetList(1, list.get()), c.rc);
    EXPECT_EQ(list->dwSize, c.size);
    EXPECT_EQ(list->astPreset[0].dwPresetID, 0);
  }
}

TEST_F(PtzZeze, PresetWrites) {
  tagTALVEXPTZPresetInfo p{};
  p.dwPresetID = 5;
  std::strcpy(p.szPresetName, "door");
  ASSERT_EQ(ptz.setPTZPreset(2, &p), 0);
  Seen s = seen("/ZEZE/V1.0/Channels/2/PTZ/Presets");
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(compact(s.body), R"({"ID":5,"Name":"door"})");
  // The recorder goes only to a preset it holds: before the delete.
  ASSERT_EQ(ptz.gotoPTZPreset(2, &p), 0);
  s = seen("/ZEZE/V1.0/Channels/2/PTZ/Presets/5/Goto");
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.body, "");
  ASSERT_EQ(ptz.deletePTZPreset(2, &p), 0);
  s = seen("/ZEZE/V1.0/Channels/2/PTZ/Presets/5");
  EXPECT_EQ(s.method, "DELETE");
  EXPECT_EQ(s.body, "");
}

TEST_F(PtzZeze, PatrolBodies) {
  tagTALVEXPTZCruiseInfo c{};
  c.dwCruiseID = 3;
  std::strcpy(c.szCruiseName, "round");
  c.dwActionNum = 2;
  c.astActions[0] = {11, 30, 4, 1};
  c.astActions[1] = {12, 40, 5, 2};
  ASSERT_EQ(ptz.addPTZCruise(1, &c), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols").body),
            R"({"ID":3,"Name":"round","Num":2,"Actions":[)"
            R"({"ID":1,"Type":1538,"Para1":4,"PresetID":11,"Duration":30},)"
            R"({"ID":2,"Type":1538,"Para1":5,"PresetID":12,"Duration":40}]})");
  ASSERT_EQ(ptz.modifyPTZCruise(1, &c), 0);
  EXPECT_EQ(seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols/3").method, "PUT");

  c.dwActionNum = 0;
  ASSERT_EQ(ptz.addPTZCruise(1, &c), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols").body),
            R"({"ID":3,"Name":"round","Num":0,"Actions":[]})");

  // More actions than a patrol record holds are refused, nothing is sent.
  const size_t before = sim.requestCount();
  c.dwActionNum = 33;
  EXPECT_EQ(ptz.addPTZCruise(1, &c), 102);
  c.dwActionNum = -1;
  EXPECT_EQ(ptz.modifyPTZCruise(1, &c), 102);
  EXPECT_EQ(sim.requestCount(), before);

  ASSERT_EQ(ptz.stopPTZCruise(1, &c), 0);
  Seen s = seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols/3/Stop");
  EXPECT_EQ(s.method, "PUT");
  EXPECT_EQ(s.body, " ");
  ASSERT_EQ(ptz.startPTZCruise(1, &c), 0);
  EXPECT_EQ(seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols/3/Start").body, "");
  ASSERT_EQ(ptz.deletePTZCruise(1, &c), 0);
  EXPECT_EQ(seen("/ZEZE/V1.0/Channels/1/PTZ/Patrols/3").method, "DELETE");
}

TEST_F(PtzZeze, PatrolReads) {
  const std::string path = "GET /ZEZE/V1.0/Channels/1/PTZ/Patrols";
  auto list = std::make_unique<tagTALVEXPTZCruiseList>();

  // The second patrol has no actions: 204 with the first one complete.
  answer(
      sim, path,
      R"({"Num":2,"PatrolInfos":[)"
      R"({"ID":1,"Name":"a","Num":2,"Actions":[{"ID":1,"Para1":2,"PresetID":3,"Duration":4},{"ID":5,"Para1":6,"PresetID":7,"Duration":8}]},)"
      R"({"ID":9,"Name":"b","Num":1}]})");
  std::memset(list.get(), 0, sizeof(*list));
  EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 204);
  EXPECT_EQ(list->dwSize, 2);
  EXPECT_EQ(list->astCruiseInfo[0].astActions[1].dwDuration, 8);
  EXPECT_EQ(list->astCruiseInfo[0].astActions[1].dwActionID, 5);
  EXPECT_EQ(list->astCruiseInfo[1].dwCruiseID, 9);

  // No "Num": nothing walked.
  answer(sim, path, R"({"PatrolInfos":[{"ID":1,"Actions":[]}]})");
  std::memset(list.get(), 0, sizeof(*list));
  EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 0);
  EXPECT_EQ(list->dwSize, 0);
  EXPECT_EQ(list->astCruiseInfo[0].dwCruiseID, 0);

  // 40 patrols of 40 actions each: the record's capacities hold.
  const std::string actions =
      jsonList(40, [](int i) { return R"({"ID":)" + std::to_string(i) + "}"; });
  answer(sim, path, R"({"Num":40,"PatrolInfos":)" + jsonList(40, [&](int i) {
                      return R"({"ID":)" + std::to_string(i) + R"(,"Num":40,"Actions":)" + actions +
                             "}";
                    }) + "}");
  std::memset(list.get(), 0, sizeof(*list));
  EXPECT_EQ(ptz.getPTZCruiseList(1, list.get()), 0);
  EXPECT_EQ(list->astCruiseInfo[31].dwCruiseID, 31);
  EXPECT_EQ(list->astCruiseInfo[31].astActions[31].dwActionID, 31);

  // One patrol: the path carries the record's number; a missing "Num"
  // walks the count the caller left.
  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/Patrols/7",
         R"({"Name":"x","Actions":[{"ID":1},{"ID":2},{"ID":3}]})");
  tagTALVEXPTZCruiseInfo one{};
  one.dwCruiseID = 7;
  one.dwActionNum = 2;
  EXPECT_EQ(ptz.getPTZCuriseInfo(1, &one), 0);
  EXPECT_EQ(one.astActions[1].dwActionID, 2);
  EXPECT_EQ(one.astActions[2].dwActionID, 0);
  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/Patrols/7", R"({"Name":"y"})");
  EXPECT_EQ(ptz.getPTZCuriseInfo(1, &one), 204);
  EXPECT_STREQ(one.szCruiseName, "y");
}

TEST_F(PtzZeze, TrackPatrols) {
  const std::string longName(70, 't');
  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/RecordedPatrols",
         R"({"Num":2,"RecordedPatrolInfos":[{"ID":4000000000,"Name":")" + longName +
             R"("},{"ID":2,"Name":"b"},{"ID":3}]})");
  auto list = std::make_unique<tagTALVEXPTZTrackList>();
  std::memset(list.get(), 0, sizeof(*list));
  ASSERT_EQ(ptz.getPTZTrackCruiseList(1, list.get()), 0);
  EXPECT_EQ(list->astTrackInfo[0].udwTrackID, 4000000000u);
  EXPECT_EQ(std::string(list->astTrackInfo[0].szTrackName), longName.substr(0, 63));
  EXPECT_EQ(list->astTrackInfo[2].udwTrackID, 0u);  // beyond "Num"

  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/RecordedPatrols", R"({"Num":2})");
  EXPECT_EQ(ptz.getPTZTrackCruiseList(1, list.get()), 204);

  tagTALVEXPTZTrackInfo t = list->astTrackInfo[0];
  ASSERT_EQ(ptz.addPTZTrackCruise(1, &t), 0);
  EXPECT_EQ(compact(seen("/ZEZE/V1.0/Channels/1/PTZ/RecordedPatrols").body),
            R"({"ID":4000000000,"Name":")" + longName.substr(0, 63) + "\"}");

  struct Case {
    int (CPTZZEZE::*op)(int32_t, tagTALVEXPTZTrackInfo *);
    const char *suffix;
    const char *method;
    const char *body;
  } cases[] = {
      {&CPTZZEZE::startPTZTrackCruise, "/Start", "PUT", ""},
      {&CPTZZEZE::stopPTZTrackCruise, "/Stop", "PUT", ""},
      {&CPTZZEZE::startRecordTrackCruise, "/StartRecord", "PUT", ""},
      {&CPTZZEZE::stopRecordPTZTrackCruise, "/StopRecord", "PUT", " "},
      {&CPTZZEZE::deletePTZTrackCruise, "", "DELETE", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.suffix);
    ASSERT_EQ((ptz.*c.op)(1, &t), 0);
    const Seen s =
        seen(std::string("/ZEZE/V1.0/Channels/1/PTZ/RecordedPatrols/4000000000") + c.suffix);
    EXPECT_EQ(s.method, c.method);
    EXPECT_EQ(s.body, c.body);
  }

  answer(sim, "GET /ZEZE/V1.0/Channels/1/PTZ/Patrols/ActionStatus", R"({"Status":2,"ID":5})");
  tagTALVEXPTZActionStatus st{};
  ASSERT_EQ(ptz.getPTZTrackStatus(1, &st), 0);
  EXPECT_EQ(st.dwStatus, 2);
  EXPECT_EQ(st.dwID, 5);
}

}  // namespace
}  // namespace ns_RirIRE
