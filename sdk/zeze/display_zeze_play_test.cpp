// Sequence resources, live view and playback on a pane, bindings, the
// streams of a wall and stopping them, through the ZEZE device's slots
// against the simulated decoder: paths, bodies, the logins as the decoder
// reads them, reply fields and codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayPlay : public zeze_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    CLoginInfo info = sim_.loginInfo();
    info.m_strLocalIP = "192.0.2.7";
    net_->setLoginInfo(info);
  }
};

tagTALVEXXWVideoInSource camera(bool login, const char *url = "rtsp://10.0.0.9:554/main") {
  tagTALVEXXWVideoInSource s{};
  s.udwVideoInChannelID = 3;
  std::strcpy(s.szURL, url);
  s.udwStreamID = 1;
  s.bHasCredential = login;
  std::strcpy(s.szLoginName, "viewer");
  std::strcpy(s.szPIN, "p1n-s3cret");
  s.udwTransMode = 1;
  s.udwIsMulticast = 0;
  s.udwType = 2;
  return s;
}

std::string member(const cJSON *obj, const char *name) {
  char *t = cJSON_PrintUnformatted(cJSON_GetObjectItem(obj, name));
  std::string s = t ? t : "<none>";
  cJSON_free(t);
  return s;
}

std::string names(const cJSON *obj) {
  std::string out;
  for (const cJSON *c = obj ? obj->child : nullptr; c; c = c->next) {
    out += (out.empty() ? "" : ",") + std::string(c->string);
  }
  return out;
}

TEST_F(DisplayPlay, SequenceResourcesRoundTrip) {
  tagTALVEXXWVideoInInfo sources[2] = {{0, camera(true), 4}, {1, camera(false), 0}};
  tagTALVEXXWSeqResInfo res{};
  res.stBasicInfo.udwID = 999;
  std::strcpy(res.stBasicInfo.szName, "gates");
  std::strcpy(res.stBasicInfo.szDesc, "all gates");
  res.stBasicInfo.bEnabled = true;
  res.udwIntervalTime = 30;
  res.udwVideoInNum = 2;
  res.pJsVideoInList = sources;
  res.udwManageType = 1;
  uint32_t change = 0;
  ASSERT_EQ(dev().addXWSeqResource(&res, &change), 0);
  EXPECT_EQ(res.stBasicInfo.udwID, 1u);
  EXPECT_EQ(change, 101u);
  cJSON *body = lastBody();
  EXPECT_EQ(names(body), "Name,Desc,Enabled,IntervalTime,ManageType,VideoInList");
  EXPECT_EQ(member(body, "Enabled"), "1");
  const cJSON *list = cJSON_GetObjectItem(body, "VideoInList");
  EXPECT_EQ(names(cJSON_GetArrayItem(list, 0)),
            "RSAPublicKey,LoginName,PIN,Index,VideoInChannelID,StreamID,URL,TransMode,"
            "IsMulticast,Preset,Type");
  EXPECT_EQ(names(cJSON_GetArrayItem(list, 1)),
            "Index,VideoInChannelID,StreamID,URL,TransMode,IsMulticast,Preset,Type");
  cJSON_Delete(body);
  // The decoder read the login in clear after decrypting it.
  const std::string stored = modelOf("seq_res");
  EXPECT_NE(stored.find(R"("LoginName":"viewer","PIN":"p1n-s3cret","Form":"rsa")"),
            std::string::npos)
      << stored;

  // A change with the scrambled form.
  CLoginInfo scrambled = sim_.loginInfo();
  scrambled.m_enAuthMode = 1;
  net_->setLoginInfo(scrambled);
  std::strcpy(sources[0].stVideoInSource.szPIN, "other pin");
  ASSERT_EQ(dev().modifyXWSeqResource(&res, &change), 0);
  EXPECT_EQ(lastRequest().substr(0, 43), "PUT /ZEZE/V1.0/System/Displayer/SequenceRes");
  body = lastBody();
  EXPECT_EQ(names(cJSON_GetArrayItem(cJSON_GetObjectItem(body, "VideoInList"), 0)).substr(0, 15),
            "LoginName,PIN,I");
  cJSON_Delete(body);
  EXPECT_NE(modelOf("seq_res").find(R"("LoginName":"viewer","PIN":"other pin","Form":"scrambled")"),
            std::string::npos);

  // The list: capacity 0 first, then enough.
  uint32_t num = 0;
  tagTALVEXXWSeqResBasicInfo basics[2] = {};
  EXPECT_EQ(logged([&] { return dev().getXWSeqResList(&num, basics); }), 18);
  EXPECT_EQ(num, 1u);
  EXPECT_TRUE(inLog("pstSequenceResInfoList memory is not enough"));
  num = 2;
  ASSERT_EQ(dev().getXWSeqResList(&num, basics), 0);
  EXPECT_EQ(num, 1u);
  EXPECT_EQ(basics[0].udwID, 1u);
  EXPECT_EQ(basics[0].udwOrderNO, 1u);
  EXPECT_STREQ(basics[0].szName, "gates");
  EXPECT_TRUE(basics[0].bEnabled);

  // One source read into room for one: 18 with the fields already read.
  tagTALVEXXWVideoInInfo back[2] = {};
  std::strcpy(back[0].stVideoInSource.szLoginName, "mine");
  tagTALVEXXWSeqResInfo read{};
  read.stBasicInfo.udwID = 1;
  read.udwVideoInNum = 1;
  read.pJsVideoInList = back;
  EXPECT_EQ(logged([&] { return dev().getXWSeqResource(&read); }), 18);
  EXPECT_EQ(read.udwVideoInNum, 2u);
  EXPECT_EQ(read.udwIntervalTime, 30u);
  EXPECT_STREQ(read.stBasicInfo.szDesc, "all gates");
  EXPECT_TRUE(inLog("pstSeqResInfo->pJsVideoInList memory is not enough, "));
  read.udwVideoInNum = 2;
  ASSERT_EQ(dev().getXWSeqResource(&read), 0);
  EXPECT_EQ(back[0].udwPreset, 4u);
  EXPECT_STREQ(back[0].stVideoInSource.szURL, "rtsp://10.0.0.9:554/main");
  EXPECT_STREQ(back[0].stVideoInSource.szLoginName, "mine");
  EXPECT_EQ(back[1].udwIndex, 1u);

  ASSERT_EQ(dev().deleteXWSeqResource(1, &change), 0);
  EXPECT_EQ(lastRequest(), "DELETE /ZEZE/V1.0/System/Displayer/SequenceRes/1 ");
  EXPECT_EQ(logged([&] { return dev().deleteXWSeqResource(1, &change); }), 40004);
  EXPECT_TRUE(inLog("operation fail, retcode : 40004"));
  // A count without its array is refused before anything is sent.
  res.pJsVideoInList = nullptr;
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().addXWSeqResource(&res, &change), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(DisplayPlay, LiveStartUrlForms) {
  struct Case {
    uint32_t urlMode;
    uint32_t transMode;
    const char *url;
    int rc;
    const char *sentUrl;
    int tcpMode;
  };
  const Case cases[] = {
      {1, 1, "rtsp://10.0.0.9:8554/live", 0, "udp://192.0.2.7:8554/", 0},
      {1, 0, "rtsp://10.0.0.9:8554/live", 0, "tcp://192.0.2.7:8554/", 0},
      {1, 0, "", 0, "tcp://192.0.2.7:0/", 0},
      {1, 0, "x:99999999999/live", 0, "tcp://192.0.2.7:2147483647/", 0},
      {1, 0, "nocolon", 102, nullptr, 0},
      {0, 1, "rtsp://10.0.0.9:554/main", 0, "rtsp://10.0.0.9:554/main", 1},
      {2, 1, "rtsp://10.0.0.9:554/main", 0, "rtsp://10.0.0.9:554/main", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url);
    tagTALVEXXWDisplayerID pane{1, 2, 3};
    tagTALVEXXWVideoSource vs{};
    vs.stVideoInSource = camera(false, c.url);
    vs.stVideoInSource.udwTransMode = c.transMode;
    vs.udwURLMode = c.urlMode;
    uint32_t task = 77;
    const size_t before = sim_.requestCount();
    ASSERT_EQ(logged([&] { return dev().startXWRealPlay(&pane, &vs, &task); }), c.rc);
    if (c.rc != 0) {
      EXPECT_TRUE(inLog("startXWRealPlay: szRealplayURL"));
      EXPECT_TRUE(inLog("Parse responce fail, retcode : 102"));
      EXPECT_EQ(task, 77u);
      EXPECT_LE(sim_.requestCount(), before + 2);  // at most the key fetch
      continue;
    }
    EXPECT_NE(task, 77u);
    cJSON *body = lastBody();
    const cJSON *src = cJSON_GetObjectItem(body, "VideoSource");
    EXPECT_EQ(names(src), "RSAPublicKey,VideoInID,StreamID,URL,TransMode,TCPMode,IsMulticast,Type");
    EXPECT_EQ(member(src, "URL"), std::string("\"") + c.sentUrl + "\"");
    EXPECT_EQ(member(src, "TCPMode"), std::to_string(c.tcpMode));
    cJSON_Delete(body);
  }
}

TEST_F(DisplayPlay, PaneLiveListedAndStopped) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  tagTALVEXXWContentInfo text{};
  std::strcpy(text.szContent, "gate 3");
  text.udwFontSize = 16;
  tagTALVEXXWVideoSource vs{};
  vs.stVideoInSource = camera(true, "rtsp://10.0.0.9:8554/live");
  vs.udwURLMode = 1;
  vs.pstContentInfo = &text;
  uint32_t task = 0;
  ASSERT_EQ(dev().startXWRealPlay(&pane, &vs, &task), 0);
  EXPECT_EQ(task, 17u);
  EXPECT_EQ(
      lastRequest().rfind(
          "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StartLive {", 0),
      0u);
  cJSON *body = lastBody();
  const cJSON *src = cJSON_GetObjectItem(body, "VideoSource");
  EXPECT_EQ(names(src),
            "RSAPublicKey,VideoInID,StreamID,URL,LoginName,PIN,TransMode,TCPMode,IsMulticast,Type,"
            "ContentInfo");
  EXPECT_EQ(member(src, "ContentInfo"),
            R"({"Content":"gate 3","Font":0,"FontSize":16,"FontColor":0,"Position":0})");
  EXPECT_EQ(probe_.decrypt(cJSON_GetObjectItem(src, "PIN")->valuestring), "p1n-s3cret");
  cJSON_Delete(body);

  tagTALVEXXWSteamInfoList streams;
  ASSERT_EQ(dev().getXWStreamList(1, &streams), 0);
  ASSERT_EQ(streams.lstSteamInfo.size(), 1u);
  const tagTALVEXXWSteamInfo &s = streams.lstSteamInfo.front();
  EXPECT_EQ(s.udwTaskNo, 17u);
  EXPECT_EQ(s.stDest.udwWindowID, 2u);
  EXPECT_EQ(s.stDest.udwPaneID, 3u);
  EXPECT_STREQ(s.stSrc.szIPAddress, "10.0.0.9");
  EXPECT_EQ(s.stStreamAttr.stResolution.udwHeight, 1080u);
  EXPECT_EQ(s.stStreamAttr.udwIsInvalidAfterReboot, 1u);
  ASSERT_EQ(dev().getXWStreamList(1, &streams), 0);
  EXPECT_EQ(streams.lstSteamInfo.size(), 2u);  // appended, never cleared

  ASSERT_EQ(dev().stopXWRealPlay(&pane, task), 0);
  EXPECT_EQ(
      lastRequest(),
      R"(PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StopLive {"TaskNo":17})");
  EXPECT_EQ(modelOf("tasks"), "{}");
  EXPECT_EQ(logged([&] { return dev().getXWStreamList(1, &streams); }), 11);
  EXPECT_TRUE(inLog("findXWStreamList fail, StreamInfos Num is 0, "));
  EXPECT_EQ(dev().stopXWRealPlay(&pane, task), 40004);

  ASSERT_EQ(dev().startXWRealPlay(&pane, &vs, &task), 0);
  ASSERT_EQ(dev().stopXWRealPlayWithoutTaskNo(&pane), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StopLiveForInter ");
  EXPECT_EQ(modelOf("tasks"), "{}");
}

TEST_F(DisplayPlay, StreamListReplies) {
  struct Case {
    const char *data;
    int rc;
    size_t appended;
    const char *line;
  };
  const char *item = R"({"TaskNo":5,"Src":{},"Dest":{},"Resolution":{}})";
  const std::string three =
      std::string(R"({"Num":1,"StreamInfos":[)") + item + "," + item + "," + item + "]}";
  const std::string noDest =
      std::string(R"({"Num":2,"StreamInfos":[)") + item + R"(,{"Src":{},"Resolution":{}}]})";
  const std::string numZero = std::string(R"({"Num":0,"StreamInfos":[)") + item + "]}";
  const Case cases[] = {
      {numZero.c_str(), 11, 0, "StreamInfos Num is 0"},
      {three.c_str(), 0, 3, nullptr},
      {noDest.c_str(), -1, 1, "findXWStreamList fail, Dest is NULL"},
      {R"({"Num":1})", -1, 0, "findXWStreamList fail, StreamInfos is NULL"},
      {R"({"Num":1,"StreamInfos":[{"Dest":{},"Resolution":{}}]})", -1, 0, "Src is NULL"},
      {R"({"Num":1,"StreamInfos":[{"Src":{},"Dest":{}}]})", -1, 0, "Resolution is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    model(std::string(R"("stream_infos":)") + c.data);
    tagTALVEXXWSteamInfoList streams;
    EXPECT_EQ(logged([&] { return dev().getXWStreamList(2, &streams); }), c.rc);
    EXPECT_EQ(streams.lstSteamInfo.size(), c.appended);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
}

TEST_F(DisplayPlay, PlaybackControlledAndStopped) {
  tagTALVEXXWDisplayerID pane{2, 1, 4};
  tagTALVEXXWPlaybackSource pb{};
  pb.udwVideoInID = 9;
  std::strcpy(pb.szURL, "rtsp://10.0.0.9:554/rec");
  pb.bHasCredential = true;
  std::strcpy(pb.szLoginName, "viewer");
  std::strcpy(pb.szPIN, "p1n-s3cret");
  pb.llBegin = 1700000000;
  pb.llEnd = 1700003600;
  uint32_t task = 0;
  ASSERT_EQ(dev().startXWPlayback(&pane, &pb, &task), 0);
  cJSON *body = lastBody();
  const cJSON *ch = cJSON_GetObjectItem(body, "Channels");
  ASSERT_TRUE(cJSON_IsObject(ch));
  EXPECT_EQ(names(ch),
            "VideoInID,URL,LoginName,PIN,RSAPublicKey,TransMode,IsMulticast,Begin,End,ManageType");
  EXPECT_EQ(member(ch, "End"), "1700003600");
  cJSON_Delete(body);
  EXPECT_NE(modelOf("tasks").find(R"("PIN":"p1n-s3cret")"), std::string::npos);

  tagTALVEXXWPlaybackCtrlInfo ctrl{task, 3, 2};
  ASSERT_EQ(dev().ctrlXWPlayback(&pane, &ctrl), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/2/Scenes/Windows/1/Panes/4/ControlPlayback "
            R"({"Channels":{"TaskNo":)" +
                std::to_string(task) + R"(,"ControlType":3,"ControlParam":2}})");
  // A device refusal stays one.
  knobs(R"("status":5)");
  EXPECT_EQ(dev().ctrlXWPlayback(&pane, &ctrl), 5);
  knobs(R"("status":null)");
  ASSERT_EQ(dev().stopXWPlayback(&pane, task), 0);
  EXPECT_EQ(modelOf("tasks"), "{}");
  // An envelope without "Data" is how some decoders say done; a reply that
  // is no envelope is not.
  model(R"("control_data":false)");  // the model starts afresh
  ASSERT_EQ(dev().startXWPlayback(&pane, &pb, &task), 0);
  ctrl.udwTaskNo = task;
  EXPECT_EQ(logged([&] { return dev().ctrlXWPlayback(&pane, &ctrl); }), 0);
  EXPECT_FALSE(inLog("operation fail")) << log_;
  model(R"("control_data":"junk")");
  ASSERT_EQ(dev().startXWPlayback(&pane, &pb, &task), 0);
  ctrl.udwTaskNo = task;
  EXPECT_EQ(logged([&] { return dev().ctrlXWPlayback(&pane, &ctrl); }), 202);
  EXPECT_TRUE(inLog("(ctrlXWPlayback) operation fail, retcode : 202")) << log_;
}

TEST_F(DisplayPlay, Bindings) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  tagTALVEXXWVideoSource vs{};
  vs.stVideoInSource = camera(false);
  vs.udwManageType = 6;
  uint32_t change = 0;
  ASSERT_EQ(dev().createXWLiveBind(&pane, &vs, &change), 0);
  EXPECT_EQ(change, 101u);
  cJSON *body = lastBody();
  EXPECT_EQ(names(body), "WindowID,PaneID,VideoInSource");
  EXPECT_EQ(names(cJSON_GetObjectItem(body, "VideoInSource")),
            "VideoInChannelID,StreamID,RSAPublicKey,URL,TransMode,IsMulticast,Type,ManageType");
  cJSON_Delete(body);

  auto seq = std::make_unique<tagTALVEXXWSequenceSourceList>();
  *seq = {};
  seq->udwWindowID = 2;
  seq->udwVideoInSourceNum = 2;
  seq->astVideoInSourceList[0] = {10, 1, camera(true)};
  seq->astVideoInSourceList[1] = {20, 0, camera(false)};
  ASSERT_EQ(dev().createXWSeqBind(1, seq.get(), &change), 0);
  EXPECT_EQ(change, 102u);
  body = lastBody();
  EXPECT_EQ(names(body), "WindowID,RSAPublicKey,VideoInSourceList");
  const cJSON *list = cJSON_GetObjectItem(body, "VideoInSourceList");
  EXPECT_EQ(names(cJSON_GetArrayItem(list, 0)),
            "VideoInChannelID,StreamID,LoginName,PIN,URL,TransMode,IsMulticast,Type,Preset,"
            "SequenceInterval");
  cJSON_Delete(body);
  EXPECT_NE(modelOf("seq_binds").find(R"("PIN":"p1n-s3cret","Form":"rsa")"), std::string::npos);

  seq->udwVideoInSourceNum = 0;
  ASSERT_EQ(dev().createXWSeqBind(1, seq.get(), &change), 0);
  body = lastBody();
  EXPECT_EQ(member(body, "VideoInSourceList"), "[]");
  cJSON_Delete(body);
  // A count past the record's 128 entries is refused before sending.
  seq->udwVideoInSourceNum = 129;
  const size_t before = sim_.requestCount();
  EXPECT_EQ(dev().createXWSeqBind(1, seq.get(), &change), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(DisplayPlay, RefusedKeyBringsOneFetchAndOneRetry) {
  tagTALVEXXWDisplayerID pane{1, 2, 3};
  tagTALVEXXWVideoSource vs{};
  vs.stVideoInSource = camera(true);
  uint32_t task = 0;
  ASSERT_EQ(dev().startXWRealPlay(&pane, &vs, &task), 0);  // the key is learnt first
  knobs(R"("refuse_key_once":true)");
  const size_t before = sim_.requestsTo(zeze_test::kRsaV11).size();
  ASSERT_EQ(dev().startXWRealPlay(&pane, &vs, &task), 0);
  EXPECT_EQ(task, 18u);
  EXPECT_GT(sim_.requestsTo(zeze_test::kRsaV11).size(), before);
  EXPECT_EQ(
      sim_.requestsTo("/ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/Windows/2/Panes/3/StartLive")
          .size(),
      4u);  // each start challenged once: two, then the refused one and its retry
}

}  // namespace
}  // namespace ns_RirIRE
