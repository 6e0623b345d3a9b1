// The ONVIF device object's login against tools/onvif_sim.py: scope sets,
// the maker's fixed addresses, a foreign maker, the channel table, and the
// version and mapping pages served by a static web server.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/media_zeze_records.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/zeze/zeze_domain.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;
using onvif_test::OnvifSimSuite;

class NetOnvifLogin : public OnvifSimSuite<NetOnvifLogin> {
 protected:
  int count(const std::string &op) { return sim_->count(op); }
};

std::string scopesJson(const std::vector<std::string> &paths) {
  std::string json = R"({"scopes": [)";
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i) json += ",";
    const bool bare = paths[i].find("://") != std::string::npos;
    json += R"(["Fixed", ")" + (bare ? paths[i] : "onvif://www.onvif.org/" + paths[i]) + R"("])";
  }
  return json + "]}";
}

// Maker and type come from the scopes; a video-management platform ends the
// login with 20 after the service addresses were set.
TEST_F(NetOnvifLogin, ScopesGiveMakerTypeAndResult) {
  const std::vector<std::string> reg = {"register_status/1", "register_server/x", "regist_id/7"};
  auto with = [&reg](std::vector<std::string> more) {
    std::vector<std::string> all = reg;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const struct {
    std::vector<std::string> scopes;
    int32_t maker;
    int32_t type;
    int32_t result;
  } cases[] = {
      {with({"type/IPC"}), 1, 1, 0},
      {with({"type/IPC", "type/IPC/Economic_FishEye"}), 1, 3, 0},
      {with({"type/IPC", "type/IPC_ACS"}), 1, 4, 0},
      {{"type/IPC", "type/IPC_ACS"}, -1, 0, 0},
      {{"type/IPC/Economic_FishEye"}, -1, 0, 0},
      {{"type/Economic_FishEye"}, 1, 3, 0},
      {{"type/Net_Video_Recorder"}, 1, 101, 0},
      {{"name/Network_Video_Encoder"}, 1, 301, 0},
      {{"name/Network_VMS"}, 1, 501, 20},
      {{"type/video_encoder", "name/Front Door"}, -1, 0, 0},
  };
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(scopesJson(c.scopes));
    CNetOnvif dev;
    EXPECT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), c.result) << c.scopes.back();
    EXPECT_EQ(dev.getManufacturer(), c.maker) << c.scopes.back();
    EXPECT_EQ(dev.getDeviceType(), c.type) << c.scopes.back();
  }
}

// The maker's scope sets on a device serving only its fixed paths: a
// recorder takes the fixed addresses without asking for capabilities; the
// camera set lacks the registration scopes, so it is a foreign maker's
// device that finds the same paths through GetCapabilities and looks for
// Media2.
// A device that sends every reply in chunks is read whole whatever the
// chunks' size, a chunk line across the end of a read included.
TEST_F(NetOnvifLogin, RepliesInChunksOfAnySizeAreReadWhole) {
  for (int piece : {7, 4093, 65536}) {
    SCOPED_TRACE(piece);
    sim_->reset();
    sim_->config(R"({"chunked": )" + std::to_string(piece) + "}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
    std::string name;
    ASSERT_EQ(dev.getDevName(name), 0);
    EXPECT_EQ(name, "Front Door");
    EXPECT_EQ(dev.logout(), 0);
  }
}

TEST_F(NetOnvifLogin, MakerSetsTakeFixedPathsForeignAsksCapabilities) {
  const struct {
    const char *set;
    int32_t type;
    int capabilities;
    int media2Lookups;
  } cases[] = {{"maker_nvr", 101, 0, 0}, {"maker_ipc", 0, 1, 1}};
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(std::string(R"({"maker_paths": true, "scope_set": ")") + c.set + "\"}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << c.set;
    EXPECT_EQ(dev.getDeviceType(), c.type) << c.set;
    EXPECT_EQ(count("GetCapabilities"), c.capabilities) << c.set;
    EXPECT_EQ(count("GetServices") > 0, c.media2Lookups > 0) << c.set;
    EXPECT_EQ(dev.getLoginInfo().m_dwDeviceType, static_cast<uint32_t>(c.type));
    EXPECT_EQ(dev.m_oZezeManager.getLoginInfo().m_dwDeviceType, static_cast<uint32_t>(c.type));
  }
}

// The channel table: both profiles land on the one video source as main and
// sub stream; skipping the channel query sends no profile request.
TEST_F(NetOnvifLogin, ProfilesBecomeStreamsOfTheirSource) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  EXPECT_EQ(dev.getVideoChnNum(), 1);
  dev.withVideoIn([](const std::map<int32_t, CVideoIn> &table) {
    ASSERT_EQ(table.size(), 1u);
    const CVideoIn &in = table.begin()->second;
    EXPECT_EQ(in.videoSourceToken, "VideoSource_1");
    EXPECT_EQ(in.audioSourceToken, "AudioSource_1");
    EXPECT_EQ(in.status, 1);
    ASSERT_EQ(in.streams.size(), 2u);
    EXPECT_EQ(in.streams[0].profileToken, "Profile_1");
    EXPECT_EQ(in.streams[0].streamType, 0);
    EXPECT_EQ(in.streams[1].streamType, 1);
  });
  EXPECT_EQ(dev.getChnIDByToken("VideoSource_1"), 1);
  EXPECT_EQ(dev.getChnIDByToken("nobody"), -1);
  EXPECT_EQ(dev.findChannelByAudioToken("AudioSource_1"), 1);

  sim_->reset();
  CNetOnvif skipping;
  ASSERT_EQ(skipping.login(sim_->loginInfo(), 1, nullptr), 0);
  EXPECT_EQ(count("GetProfiles") + count("GetProfiles2"), 0);
}

// A login up to the first stream address sends each of its requests once
// (the device's clock is read once, and every signed request is dated on
// it), over no more connections than the link keeps: one for a near device,
// several at once for a far one; a later login of the same object does not
// ask for the version page again.
TEST_F(NetOnvifLogin, EachRequestOnceOnFewConnections) {
  const std::multiset<std::string> later = {
      "GetSystemDateAndTime", "GetScopes",         "GetCapabilities",
      "GetNetworkProtocols",  "GetServices",       "GetVideoSources",
      "GetAudioSources",      "Media2GetProfiles", "GetStreamUri"};
  std::multiset<std::string> first = later;
  first.insert("GET");
  const std::multiset<std::string> *wants[] = {&first, &later};
  const struct {
    int offset;
    const char *latency;  // seconds of every answer
    bool far;
  } cases[] = {{0, "0", false}, {3600, "0", false}, {0, "0.03", true}, {-3600, "0.03", true}};
  for (const auto &c : cases) {
    const int offset = c.offset;
    CNetOnvif dev;
    for (const std::multiset<std::string> *want : wants) {
      sim_->reset();
      sim_->config(R"({"clock_offset": )" + std::to_string(offset) + R"(, "latency": )" +
                   c.latency + "}");
      ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << offset;
      tagTALVEXPreviewInfo preview{};
      preview.dwChannelID = 1;
      std::string url, user, password;
      ASSERT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 0) << offset;
      EXPECT_FALSE(url.empty());
      std::multiset<std::string> ops;
      std::set<int> connections;
      for (const OnvifSim::Entry &e : sim_->journal()) {
        ops.insert(e.op);
        if (e.op != "GET") connections.insert(e.conn);
      }
      EXPECT_EQ(ops, *want) << offset;
      EXPECT_LE(connections.size(), COnvifLink::kMaxIdle) << offset;
      // A loaded machine may make the simulator look far, never near.
      const bool near = dev.m_onvifManager.link().near();
      if (c.far) {
        EXPECT_FALSE(near);
      }
      if (near) {
        EXPECT_EQ(connections.size(), 1u) << offset;
      } else {
        EXPECT_GE(connections.size(), 2u) << offset;
      }
    }
  }
}

// Whatever the maker and type the scopes give, a far device ends its login
// with what a near one does: the same maker and type, the same service
// addresses and stream address, and each request at most once (a far
// device's capabilities and services may be read before its scopes tell
// whether they are wanted).
TEST_F(NetOnvifLogin, FarDeviceLogsInAsANearOne) {
  const std::string makerAccess = scopesJson(
      {"register_status/1", "register_server/x", "regist_id/7", "type/IPC", "type/IPC_ACS"});
  const struct {
    std::string scenario;
    int32_t maker;
    int32_t type;
    const char *media;   // the media address's path ("" for none)
    const char *media2;  // the Media2 address's path ("" for none)
  } cases[] = {
      {"{}", -1, 0, "/onvif/media_service", "/onvif/media2_service"},
      {R"({"media2_only": true})", -1, 0, "", "/onvif/media2_service"},
      {R"({"maker_paths": true, "scope_set": "maker_nvr"})", 1, 101, "/onvif/media", ""},
      {R"({"maker_paths": true, "scope_set": "maker_ipc"})", -1, 0, "/onvif/media",
       "/onvif/media2"},
      {makerAccess, 1, 4, "/onvif/media_service", ""},
      {makerAccess.substr(0, makerAccess.size() - 1) + R"(, "media2_only": true})", 1, 4, "",
       "/onvif/media2_service"},
  };
  auto path = [](const std::string &url) {
    const size_t host = url.find("://");
    const size_t at = host == std::string::npos ? 0 : url.find('/', host + 3);
    return at == std::string::npos ? std::string() : url.substr(at);
  };
  for (const auto &c : cases) {
    std::multiset<std::string> nearOps;
    std::string nearSeen;
    for (const char *latency : {"0", "0.03"}) {
      const std::string what = c.scenario + " latency " + latency;
      sim_->reset();
      sim_->config(c.scenario);
      sim_->config(std::string(R"({"latency": )") + latency + "}");
      CNetOnvif dev;
      ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << what;
      tagTALVEXPreviewInfo preview{};
      preview.dwChannelID = 1;
      std::string url, user, password;
      ASSERT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 0) << what;
      EXPECT_FALSE(url.empty()) << what;
      EXPECT_EQ(dev.getManufacturer(), c.maker) << what;
      EXPECT_EQ(dev.getDeviceType(), c.type) << what;
      const COnvifManager &manager = dev.m_onvifManager;
      EXPECT_EQ(path(manager.getMediaUrl()), c.media) << what;
      EXPECT_EQ(path(manager.getMedia2Url()), c.media2) << what;
      const std::string seen = url + " " + manager.getEventsUrl() + " " + manager.getPTZUrl() +
                               " " + manager.getImagingUrl() + " " + manager.getSearchUrl() + " " +
                               manager.getTalvexPlusUrl();
      std::multiset<std::string> ops;
      for (const OnvifSim::Entry &e : sim_->journal()) ops.insert(e.op);
      if (nearOps.empty()) {
        nearOps = ops;
        nearSeen = seen;
        continue;
      }
      EXPECT_EQ(seen, nearSeen) << what;
      // What the far login asked beyond the near one's requests.
      std::multiset<std::string> more = ops;
      for (const std::string &op : nearOps) {
        const auto at = more.find(op);
        EXPECT_NE(at, more.end()) << what << ": " << op << " not asked";
        if (at != more.end()) more.erase(at);
      }
      for (const std::string &op : more) {
        EXPECT_TRUE(op == "GetCapabilities" || op == "GetServices") << what << ": " << op;
        EXPECT_EQ(ops.count(op), 1u) << what << ": " << op;
      }
    }
  }
}

// A recorder's and a decoder's video outputs are read once, near or far (a
// far one's beside its channels): a recorder that refuses them logs in with
// none, a decoder fails with the refusal's code; the port list is read once.
TEST_F(NetOnvifLogin, VideoOutputsOnceNearOrFar) {
  const std::string outputs =
      R"("video_outputs": [{"token": "VideoOutput_1", "ext": null},
                           {"token": "VideoOutput_2", "ext": null}])";
  const struct {
    const char *type;
    bool refused;
    bool fails;
    int32_t outputs;
  } cases[] = {{"type/Net_Video_Recorder", false, false, 2},
               {"type/Net_Video_Recorder", true, false, 0},
               {"Network_Video_Decoder", false, false, 2},
               {"Network_Video_Decoder", true, true, 0}};
  for (const auto &c : cases) {
    int32_t nearResult = 0;
    for (const char *latency : {"0", "0.03"}) {
      const std::string what =
          std::string(c.type) + (c.refused ? " refused" : "") + " latency " + latency;
      sim_->reset();
      sim_->config(scopesJson({c.type}));
      sim_->config("{" + outputs + R"(, "latency": )" + latency +
                   (c.refused ? R"(, "faults": {"GetVideoOutputs": "ActionNotSupported"})" : "") +
                   "}");
      CNetOnvif dev;
      const int32_t result = dev.login(sim_->loginInfo(), 0, nullptr);
      if (c.fails) {
        EXPECT_NE(result, 0) << what;
        if (nearResult == 0) nearResult = result;
        EXPECT_EQ(result, nearResult) << what;
      } else {
        ASSERT_EQ(result, 0) << what;
        EXPECT_EQ(dev.getVideoOutNum(), c.outputs) << what;
      }
      EXPECT_EQ(count("GetVideoOutputs"), 1) << what;
      EXPECT_EQ(count("GetNetworkProtocols"), 1) << what;
    }
  }
}

// A device that serves one connection at a time turns the calls made at
// the same time away but one: they are asked again, one after another, and
// the login ends as on any other device. A relayed connection asks for no
// pages, so the calls beside the scopes are the first it turns away.
TEST_F(NetOnvifLogin, DeviceServingOneConnectionAtATime) {
  const struct {
    uint32_t connectMode;
    std::vector<const char *> once;  // each answered once
  } cases[] = {
      {0,
       {"GET", "GetScopes", "GetCapabilities", "GetNetworkProtocols", "GetServices",
        "GetVideoSources", "GetAudioSources", "Media2GetProfiles", "GetStreamUri"}},
      {2,
       {"GetScopes", "GetCapabilities", "GetServices", "GetVideoSources", "GetAudioSources",
        "Media2GetProfiles", "GetStreamUri"}},
  };
  for (const auto &c : cases) {
    sim_->reset();
    // Far enough for calls made at the same time.
    sim_->config(R"({"one_connection": true, "latency": 0.03})");
    CLoginInfo info = sim_->loginInfo();
    info.m_dwConnectMode = c.connectMode;
    CNetOnvif dev;
    ASSERT_EQ(dev.login(info, 0, nullptr), 0) << c.connectMode;
    tagTALVEXPreviewInfo preview{};
    preview.dwChannelID = 1;
    std::string url, user, password;
    ASSERT_EQ(dev.getLivingStreamUrl(&preview, url, user, password), 0) << c.connectMode;
    EXPECT_FALSE(url.empty());
    EXPECT_TRUE(dev.m_onvifManager.link().oneAtATime()) << c.connectMode;
    dev.withVideoIn([](const std::map<int32_t, CVideoIn> &table) {
      ASSERT_EQ(table.size(), 1u);
      EXPECT_EQ(table.begin()->second.audioSourceToken, "AudioSource_1");
      EXPECT_EQ(table.begin()->second.streams.size(), 2u);
    });
    for (const char *op : c.once) EXPECT_EQ(count(op), 1) << op << " " << c.connectMode;
    // The clock may have been turned away beside the version page (the
    // device's clock agrees with ours here).
    EXPECT_LE(count("GetSystemDateAndTime"), 1) << c.connectMode;
    EXPECT_EQ(count("GET"), c.connectMode == 0 ? 1 : 0) << c.connectMode;
  }
}

// Such a device may not yet have seen the last connection close when the
// scopes are asked for alone: a scopes call whose connection closed with no
// answer is asked again.
TEST_F(NetOnvifLogin, ScopesWhoseConnectionClosedAreAskedAgain) {
  for (const char *latency : {"0", "0.03"}) {
    sim_->reset();
    sim_->config(std::string(R"({"faults": {"GetScopes": "drop_once"}, "latency": )") + latency +
                 "}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << latency;
    EXPECT_EQ(count("GetScopes"), 2) << latency;
  }
}

// The channel list asks for each turning channel's PTZ options once, and
// they say whether it turns (a refusal leaves it fixed).
TEST_F(NetOnvifLogin, ChannelListAsksEachChannelsPtzOptions) {
  std::string profiles;
  std::string sources;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    profiles += std::string(i > 1 ? "," : "") + R"({"token": "P_)" + n +
                R"(", "name": "main", "fixed": true, "encoding": "H264", "encoding2": "H264",
                   "width": 640, "height": 360, "fps": 25, "fps2": 25.0, "bitrate": 512,
                   "gov": 25, "encoder": "VideoEncoder_1", "source": "VideoSource_)" +
                n + R"("})";
    sources += std::string(i > 1 ? "," : "") + R"("VideoSource_)" + n + R"(")";
  }
  const struct {
    const char *faults;
    int32_t ptz;
  } cases[] = {{R"({"Media2GetProfiles": "ActionNotSupported"})", 1},
               {R"({"Media2GetProfiles": "ActionNotSupported",
                    "PTZGetConfigurationOptions": "ActionNotSupported"})",
                0}};
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(R"({"zeze": false, "video_sources": [)" + sources + R"(], "profiles": [)" +
                 profiles + R"(], "faults": )" + c.faults + "}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << c.faults;
    tagTALVEXVideoChlDetailInfo list[3] = {};
    int32_t filled = 3;
    ASSERT_EQ(dev.queryVideoChlList(&filled, list), 0) << c.faults;
    EXPECT_EQ(filled, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(list[i].dwChannelID, i + 1);
      EXPECT_EQ(list[i].dwStreamNum, 1);
      EXPECT_EQ(list[i].bPtzSupported, c.ptz) << c.faults << " " << i;
    }
    EXPECT_EQ(count("PTZGetConfigurationOptions"), 3) << c.faults;
  }
}

// The device's own pages decide the connection kind and ports: LAN (kind
// 0), NAT (kind 1), neither (the caller's ports, RTSP 554). A relayed
// connection never fetches them.
TEST_F(NetOnvifLogin, MappingPagesGiveKindAndPorts) {
  const std::string port = std::to_string(sim_->port);
  const struct {
    std::string mapping;
    uint32_t connectMode;
    uint32_t kind;
    uint32_t rtsp;
    int pageGets;
    uint32_t mappingMode;
  } cases[] = {
      {R"({"HTTPPort":")" + port +
           R"(","NATHTTPPort":"1","IPAddr":["127.0.0.1"],"RTSPPort":"8554","ONVIFPort":")" + port +
           R"("})",
       0, 0, 8554, 2, 0},
      {R"({"HTTPPort":"1","NATHTTPPort":")" + port +
           R"(","IPAddr":["10.1.1.1"],"NATRTSPPort":"9554","NATONVIFPort":")" + port + R"("})",
       0, 1, 9554, 2, 1},
      {R"({"HTTPPort":"1","NATHTTPPort":"2","IPAddr":["127.0.0.1"],"RTSPPort":"7"})", 0, 0, 554, 2,
       0},
      {R"({"HTTPPort":"1"})", 2, 2, 554, 0, 0},
  };
  // A far device's scopes are read while its mapping page is on its way,
  // once all the same.
  for (const auto &c : cases) {
    for (const char *latency : {"0", "0.03"}) {
      const std::string what = c.mapping + " latency " + latency;
      sim_->reset();
      sim_->config(R"({"pages": {"/Version.html": {"URL": "map.json"}, "/map.json": )" + c.mapping +
                   R"(}, "latency": )" + latency + "}");
      CLoginInfo info = sim_->loginInfo();
      info.m_dwConnectMode = c.connectMode;
      CNetOnvif dev;
      ASSERT_EQ(dev.login(info, 1, nullptr), 0) << what;
      const CLoginInfo after = dev.getLoginInfo();
      EXPECT_EQ(after.m_dwConnectMode, c.kind) << what;
      EXPECT_EQ(after.m_dwRtspPort, c.rtsp) << what;
      EXPECT_EQ(after.m_dwPort, static_cast<uint32_t>(sim_->port)) << what;
      EXPECT_EQ(count("GET"), c.pageGets) << what;
      EXPECT_EQ(count("GetScopes"), 1) << what;
      // The port list only when the pages gave no ports.
      EXPECT_EQ(count("GetNetworkProtocols"), 0) << what;
      // Both pages over one connection.
      std::set<int> pageConnections;
      for (const OnvifSim::Entry &e : sim_->journal()) {
        if (e.op == "GET") pageConnections.insert(e.conn);
      }
      EXPECT_EQ(pageConnections.size(), c.pageGets > 0 ? 1u : 0u) << what;
      uint32_t mode = 7;
      dev.getConnectMode(&mode);
      EXPECT_EQ(mode, c.mappingMode) << what;
    }
  }
}

// A mapping page that moves the ONVIF port to another device: the scopes
// and the service addresses come from there, near or far (a far device's
// scopes, read at the login port while its mapping page was on its way,
// are not kept).
TEST_F(NetOnvifLogin, MappingPageMovingTheOnvifPort) {
  OnvifSim moved;
  ASSERT_TRUE(moved.start());
  const std::string port = std::to_string(sim_->port);
  const std::string movedPort = std::to_string(moved.port);
  for (const char *latency : {"0", "0.03"}) {
    sim_->reset();
    sim_->config(R"({"pages": {"/Version.html": {"URL": "map.json"}, "/map.json": {"HTTPPort": ")" +
                 port + R"(", "IPAddr": ["127.0.0.1"], "ONVIFPort": ")" + movedPort +
                 R"("}}, "latency": )" + latency + "}");
    moved.reset();
    moved.config(scopesJson({"type/Net_Video_Recorder"}));
    moved.config(std::string(R"({"latency": )") + latency + "}");
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << latency;
    EXPECT_EQ(dev.getLoginInfo().m_dwPort, static_cast<uint32_t>(moved.port)) << latency;
    EXPECT_EQ(dev.getDeviceType(), 101) << latency;
    EXPECT_NE(dev.m_onvifManager.getMediaUrl().find(":" + movedPort + "/"), std::string::npos)
        << dev.m_onvifManager.getMediaUrl();
    EXPECT_EQ(moved.count("GetScopes"), 1) << latency;
    EXPECT_LE(sim_->count("GetScopes"), 1) << latency;
    EXPECT_EQ(moved.count("GetProfiles") + moved.count("Media2GetProfiles"), 1) << latency;
    EXPECT_EQ(sim_->count("GetProfiles") + sim_->count("Media2GetProfiles"), 0) << latency;
  }
}

// Channel lookups and the channel-state updates of ZEZE channel alarms.
TEST_F(NetOnvifLogin, ChannelLookupsAndUpdates) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  std::string token;
  EXPECT_EQ(dev.getProfileToken(1, 1, token), 0);
  EXPECT_EQ(token, "Profile_2");
  EXPECT_EQ(dev.getProfileToken(1, 2, token), 102);
  EXPECT_EQ(dev.getProfileToken(2, 0, token), 102);
  const struct {
    int32_t channel;
    int32_t type;
    int32_t result;
    int32_t status;
    int32_t streams;
  } cases[] = {{1, 201, 0, 1, 2},  {1, 207, 0, 2, 0}, {2, 207, 102, 2, 0},
               {1, 99, 102, 2, 0}, {1, 205, 0, 1, 2}, {0, 201, 102, 1, 2}};
  for (const auto &c : cases) {
    EXPECT_EQ(dev.updateVideoChlInfo(c.channel, c.type), c.result) << c.type;
    tagTALVEXVideoChlDetailInfo info{};
    ASSERT_EQ(dev.queryVideoChlInfo(1, &info), 0);
    EXPECT_EQ(info.enStatus, c.status) << c.type;
    EXPECT_EQ(info.dwStreamNum, c.streams) << c.type;
  }
  tagTALVEXVideoChlDetailInfo info{};
  EXPECT_EQ(dev.queryVideoChlInfo(2, &info), 102);

  // A channel's profile information is a copy of its video-input record.
  CVideoIn profile;
  ASSERT_EQ(dev.getChnProfileInfo(1, &profile), 0);
  EXPECT_EQ(profile.videoSourceToken, "VideoSource_1");
  EXPECT_EQ(profile.streams.size(), 2u);
  EXPECT_EQ(dev.getChnProfileInfo(2, &profile), 102);
  EXPECT_EQ(dev.getChnProfileInfo(1, nullptr), 102);
}

// Reboot, factory default and the device name go to the ONVIF device
// service; an alarm-input query needs the caller's holder.
TEST_F(NetOnvifLogin, DeviceCommandsThroughTheDeviceService) {
  CNetOnvif dev;
  ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0);
  EXPECT_EQ(dev.reboot(), 0);
  EXPECT_EQ(count("SystemReboot"), 1);
  EXPECT_EQ(dev.resetSystemFactory(1), 0);
  EXPECT_EQ(count("SetSystemFactoryDefault"), 1);
  EXPECT_EQ(dev.modifyDeviceName("gate"), 0);
  EXPECT_EQ(count("SetScopes"), 1);
  EXPECT_EQ(dev.getAlarmInputInfo(nullptr), 102);
}

BOOL fakeDdns(char * /*url*/, char *name, char * /*password*/, char *address, UINT32 *port) {
  if (std::string(name) != "cam1") return 0;
  std::snprintf(address, kDdnsAddressSize, "127.0.0.1");
  *port = 8080;
  return 1;
}

// A DDNS name goes through the replaceable DDNS query (by default "not
// available"): its answer gives the address and the HTTP port, and the
// connection is a mapped one.
TEST_F(NetOnvifLogin, DdnsNameThroughTheReplaceableQuery) {
  CLoginInfo info = sim_->loginInfo();
  info.m_strServerIP = "ddns.invalid/cam1";
  {
    CNetOnvif dev;
    EXPECT_NE(dev.login(info, 1, nullptr), 0);
  }
  const DdnsQueryFunction previous = SetDdnsQueryFunction(fakeDdns);
  // The device's own port list, read later in the login, would replace an
  // HTTP port: this one names only its RTSP port.
  sim_->config(R"({"protocols": [["RTSP", true, [554]]]})");
  CNetOnvif dev;
  EXPECT_EQ(dev.login(info, 1, nullptr), 0);
  EXPECT_EQ(dev.getLoginInfo().m_strServerIP, "127.0.0.1");
  EXPECT_EQ(dev.getHttpPort(), 8080);
  EXPECT_EQ(dev.getLoginInfo().m_dwConnectMode, 1u);
  SetDdnsQueryFunction(previous);
}

// "VideoSourceNumber/" sets the channel count; a count above 1024 or below 0
// is not believed.
TEST_F(NetOnvifLogin, VideoSourceNumberScope) {
  const struct {
    const char *number;
    int32_t channels;
  } cases[] = {{"4", 4}, {"1024", 1024}, {"1025", 1}, {"9999999", 1}, {"-3", 1}};
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(scopesJson({"type/video_encoder", std::string("VideoSourceNumber/") + c.number}));
    CNetOnvif dev;
    ASSERT_EQ(dev.login(sim_->loginInfo(), 0, nullptr), 0) << c.number;
    EXPECT_EQ(dev.getVideoChnNum(), c.channels) << c.number;
  }
}

TEST(NetOnvifPageLog, ShowsAtMost200EscapedBytes) {
  const struct {
    std::string page;
    std::string shown;
  } cases[] = {
      {"{\"URL\":\"/m\"}", "{\"URL\":\"/m\"}"},
      {std::string("a\nb\x01\\", 5), "a\\x0ab\\x01\\\\"},
      {std::string(300, 'x'), std::string(200, 'x')},
      {std::string(199, 'x') + "\n", std::string(199, 'x')},
  };
  for (const auto &c : cases) EXPECT_EQ(CNetOnvif::pageForLog(c.page), c.shown);
}

class NetOnvifPages : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ::testing::TempDir() + "net_onvif_pages_" + std::to_string(::getpid());
    ASSERT_EQ(std::system(("mkdir -p " + root_).c_str()), 0);
  }
  void TearDown() override { (void)std::system(("rm -rf " + root_).c_str()); }
  void write(const std::string &name, const std::string &text) {
    std::ofstream(root_ + "/" + name) << text;
  }
  std::string root_;
};

// The version page names the mapping page; its ports decide LAN (kind 0),
// NAT (kind 1) or neither (204, presets kept). Pages above 64 KiB are not
// read.
TEST_F(NetOnvifPages, VersionAndMappingPages) {
  write("Version.html", R"({"URL":"mapping.html"})");
  write("big.html", "{\"URL\":\"/m\",\"pad\":\"" + std::string(70 * 1024, 'p') + "\"}");
  testsupport::StaticHttpServer server(root_);
  ASSERT_GT(server.port(), 0);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  CNetOnvif dev;
  CLoginInfo info;
  info.m_strServerIP = "127.0.0.1";
  dev.setLoginInfo(info);
  std::string path;
  ASSERT_EQ(dev.parseVersionHtml(base + "/Version.html", path), 0);
  EXPECT_EQ(path, "/mapping.html");
  EXPECT_NE(dev.parseVersionHtml(base + "/big.html", path), 0);

  const struct {
    const char *page;
    int32_t input;
    int32_t result;
    uint32_t kind;
    int32_t rtsp;
    int32_t onvif;
  } cases[] = {
      {R"({"HTTPPort":"80","NATHTTPPort":"8080","IPAddr":["10.0.0.9","127.0.0.1"],
          "RTSPPort":"554","ONVIFPort":"8000","NATRTSPPort":"1554","NATONVIFPort":"18000"})",
       80, 0, 0, 554, 8000},
      {R"({"HTTPPort":"80","NATHTTPPort":"8080","IPAddr":["127.0.0.1"],
          "NATRTSPPort":"1554","NATONVIFPort":"18000"})",
       8080, 0, 1, 1554, 18000},
      {R"({"HTTPPort":"80","IPAddr":["10.0.0.9"],"RTSPPort":"1"})", 80, 204, 0, 554, 80},
      {"not json", 80, 204, 0, 554, 80},
  };
  for (const auto &c : cases) {
    write("mapping.html", c.page);
    CNetOnvif one;
    one.setLoginInfo(info);
    int32_t rtsp = 554;
    int32_t onvif = c.input;
    EXPECT_EQ(one.parseMappingHtml(c.input, base + "/mapping.html", rtsp, onvif), c.result)
        << c.page;
    EXPECT_EQ(one.getLoginInfo().m_dwConnectMode, c.kind) << c.page;
    EXPECT_EQ(rtsp, c.rtsp) << c.page;
    EXPECT_EQ(onvif, c.onvif) << c.page;
  }
}

}  // namespace
}  // namespace ns_RirIRE
