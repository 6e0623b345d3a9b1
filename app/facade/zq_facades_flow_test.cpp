// Both facades in one process, as the app runs them: a ZEZE camera
// (tools/zeze_sim.py, its stream on tools/rtsp_server.py with Digest) and a
// VMP recorder (tools/vmp_sim.py) log in through the device manager's seam,
// play at the same time into the caller's callbacks, the camera's stream is
// recorded to an MP4 that ffprobe reads, and both log out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_sdk.h"
#include "app/facade/zq_sdk_live.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/paths.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"
#include "vextal/base/sdk_client.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;
using vextal::testing::VmpOpsSim;

std::atomic<int> cameraPictures{0}, recorderPictures{0};

void onCameraPicture(void *, tagTALVEXPictureDataV30 *p, void *) {
  if (p && p->dwPicWidth > 0) ++cameraPictures;
}
void onCameraFrame(void *, tagTALVEXParseVideoData *, void *) {}
void onCameraAudio(void *, tagTALVEXWaveData *, void *) {}
void onCameraData(void *, uint8_t *, int32_t, int32_t, void *) {}

void onRecorderPicture(int32_t, void *data, void *, int32_t) {
  if (static_cast<tagVEXTALPictureData *>(data)->ulWidth > 0) ++recorderPictures;
}
void onRecorderData(int32_t, void *, void *, int32_t) {}
void onRecorderSource(int32_t, const uint8_t *, uint32_t, uint32_t, uint32_t, void *) {}
void onRecorderMsg(int32_t, VEXTAL_PLAYER_RUN_INFO_S *, void *) {}

bool waitFor(const std::atomic<int> &counter, int atLeast) {
  for (int i = 0; i < 300 && counter.load() < atLeast; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return counter.load() >= atLeast;
}

std::shared_ptr<ZQDeviceInfoBean> lanDevice(int port, const std::string &password,
                                            const std::string &protocol) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  auto l = std::make_shared<ZQLocalDeviceInfoBean>();
  l->ip = "127.0.0.1";
  l->port = port;
  l->deviceUserName = "admin";
  l->password = password;
  l->sdkTypeProtocol = protocol;
  l->deviceName = protocol + " device";
  d->setLocalDeviceInfo(l);
  return d;
}

class FacadesFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TALVEX_Init());
    if (vextal::SDK_Client() == nullptr) {
      ASSERT_EQ(ZQSDK::init(), 0);
    }
    ZQPublicUtil::useStorage(&store_);
    store_.networkStatus = 1;
    platform::Paths::setAppHome(s_.folder.path());
    if (const char *home = std::getenv("APP_HOME")) appHome_ = home;
    setenv("APP_HOME", s_.folder.path().c_str(), 1);
    ZQDeviceInfoManager::setLogOutDevicequeue([](std::function<void()> work) { work(); });
  }
  void TearDown() override {
    ZQDeviceInfoManager::setLogOutDevicequeue(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    platform::Paths::setAppHome("");
    if (appHome_)
      setenv("APP_HOME", appHome_->c_str(), 1);
    else
      unsetenv("APP_HOME");
    TALVEX_Cleanup();
  }

  ScratchStorage s_;
  ZQAppStorage store_{*s_.defaults};
  std::optional<std::string> appHome_;
};

TEST_F(FacadesFlow, ACameraAndARecorderPlayTogetherAndTheCameraIsRecorded) {
  testsupport::PeerProcess rtsp;
  ASSERT_TRUE(rtsp.start({"/usr/bin/python3", TALVEX_SOURCE_DIR "/tools/rtsp_server.py", "--auth",
                          "digest", "--user", "admin", "--password", "admin123"}));
  const int rtspPort = rtsp.waitPort();
  ASSERT_GT(rtspPort, 0) << rtsp.errors();
  SimDevice camera;
  ASSERT_TRUE(camera.start());
  camera.config(R"({"live_rsa": "refuse",)"
                R"("family_state":{"system":{"device_info":{"DeviceType":0},"channels":1}},)"
                R"("routes": {"GET /ZEZE/V1.0/Channels/1/Media/Video/Streams/0/LiveStreamURL":)"
                R"({"json": {"Response": {"ResponseCode": 0, "StatusCode": 0,)"
                R"("StatusString": "OK", "Data": {"URL": "rtsp://127.0.0.1:)" +
                std::to_string(rtspPort) +
                R"(/h264", "LoginName": "admin", "PIN": "admin123"}}}}}})");
  VmpOpsSim recorder;
  recorder.config(R"({"media": {"kind": "h264", "audio": "pcmu", "seconds": 4, "pt": 96},
                      "payloads": [[2, 96], [1, 0]]})");

  auto cam = lanDevice(camera.port, "admin123", "SDK3");
  cam->setIsSupportZEZE(true);
  auto nvr = lanDevice(recorder.web, "secret", "SDK2");
  ZQFacadeDeviceLogin seam;
  ZQError camError, nvrError;
  seam.loginOnPath(cam, "SDK3", camError);
  seam.loginOnPath(nvr, "SDK2", nvrError);
  ASSERT_EQ(camError.code, 0) << camError.message;
  ASSERT_EQ(nvrError.code, 0) << nvrError.message;
  EXPECT_EQ(cam->DVRType(), 0);
  EXPECT_EQ(nvr->DVRType(), 1);
  ASSERT_EQ(cam->channelList().size(), 1u);
  ASSERT_FALSE(nvr->channelList().empty());

  auto camChannel = cam->channelList()[0];
  camChannel->previewInfoBean()->setLiveStreamType(1);
  auto nvrChannel = nvr->channelList()[0];
  nvrChannel->channelDetailInfo()->setStatusCode(1);
  nvrChannel->previewInfoBean()->setLiveStreamType(1);
  std::thread cameraStart([&] {
    ZQTalvexSDK::startLiveWithChannlInfo(camChannel, cam, onCameraPicture, onCameraFrame,
                                         onCameraAudio, onCameraData);
  });
  ZQSDK::startLiveWithChannlInfo(nvrChannel, nvr, onRecorderPicture, onRecorderData, onRecorderData,
                                 onRecorderSource, onRecorderMsg, onRecorderData);
  cameraStart.join();
  void *camStream = camChannel->previewInfoBean()->streamHandle1();
  ASSERT_NE(camStream, nullptr) << camChannel->previewInfoBean()->lastErrorCode();
  ASSERT_GT(nvrChannel->previewInfoBean()->streamHandle(), 0)
      << nvrChannel->previewInfoBean()->lastErrorCode();
  EXPECT_TRUE(waitFor(recorderPictures, 1));
  ASSERT_TRUE(waitFor(cameraPictures, 3));

  ASSERT_EQ(mkdir((QMTKFileUtil::documentsPath() + "/Save").c_str(), 0700), 0);
  ASSERT_TRUE(ZQTalvexSDK::writeMp4WithStreamHandle(camStream, camChannel, "flow", false));
  ASSERT_TRUE(waitFor(cameraPictures, cameraPictures.load() + 30));
  EXPECT_TRUE(ZQTalvexSDK::closeMp4WithStreamHandle(camStream));
  ZQTalvexSDK::stopLiveSDK3(camChannel, cam);
  ZQSDK::stopLive(nvrChannel, nvr);
  std::string codecs;
  EXPECT_EQ(
      testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                             "stream=codec_name", "-of", "csv=p=0", camChannel->mp4FileName()},
                            std::chrono::seconds(60), &codecs),
      0);
  EXPECT_NE(codecs.find("h264"), std::string::npos) << codecs;

  seam.logoutDevice(cam);
  seam.logoutDevice(nvr);
  EXPECT_EQ(cam->userId1(), nullptr);
  EXPECT_EQ(nvr->userId(), -1);
}

}  // namespace
