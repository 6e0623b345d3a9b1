// Configuration commands of a device logged in over ONVIF, through
// TALVEX_GetDevConfig / TALVEX_SetDevConfig against tools/onvif_sim.py: each
// reaches its ONVIF request and what it reads or writes comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_test_support.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/records/talvex_alarm_output_trigger.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/records/talvex_osd_config_records.h"
#include "sdk/records/talvex_stream_config_records.h"

using namespace ns_RirIRE;

namespace {

class OnvifConfigFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new onvif_test::OnvifSim;
    ASSERT_TRUE(sim_->start());
    ASSERT_TRUE(TALVEX_Init());
  }
  static void TearDownTestSuite() {
    EXPECT_TRUE(TALVEX_Cleanup());
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override { sim_->reset(); }
  void TearDown() override {
    if (user_ != nullptr) {
      EXPECT_TRUE(TALVEX_Logout(user_));
    }
    user_ = nullptr;
  }
  // Logs in with the scenario `config` merged in first.
  void login(const std::string &config = "{}") {
    sim_->config(config);
    tagTALVEXDevLoginInfoV30 info{};
    std::snprintf(info.szIPAddr, sizeof info.szIPAddr, "127.0.0.1");
    info.dwPort = sim_->port;
    std::snprintf(info.szUserName, sizeof info.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(info.szPassword, sizeof info.szPassword, "%s", onvif_test::kSimPassword);
    info.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    user_ = TALVEX_Login_V30(&info, &lock);
    ASSERT_NE(user_, nullptr) << TALVEX_GetLastError();
    // The flat login leaves the channel table to the first channel query.
    tagTALVEXVideoChlDetailInfoEx list[4] = {};
    int32_t n = 4;
    ASSERT_TRUE(TALVEX_QueryVideoChlDetailListEx(user_, &n, list)) << TALVEX_GetLastError();
  }
  template <typename Record>
  bool get(uint32_t command, Record &record, uint32_t channel = 1) {
    uint32_t returned = 0;
    return TALVEX_GetDevConfig(user_, channel, command, &record, sizeof record, &returned);
  }
  template <typename Record>
  bool set(uint32_t command, Record &record, uint32_t channel = 1) {
    return TALVEX_SetDevConfig(user_, channel, command, &record, sizeof record);
  }
  int count(const std::string &op) { return sim_->count(op); }

  static onvif_test::OnvifSim *sim_;
  void *user_ = nullptr;
};
onvif_test::OnvifSim *OnvifConfigFlow::sim_ = nullptr;

// The encoder's options: H.264 first, then JPEG, with the device's quality
// range (1..6 on the simulator).
TEST_F(OnvifConfigFlow, EncoderCapability) {
  login();
  auto cap = std::make_unique<tagTALVEXVideoEncodeCap>();
  std::memset(cap.get(), 0, sizeof *cap);
  uint32_t returned = 0;
  ASSERT_TRUE(TALVEX_GetDeviceCapability(user_, 1, 1, cap.get(), sizeof *cap, &returned))
      << TALVEX_GetLastError();
  ASSERT_EQ(cap->dwSectionNum, 2);
  EXPECT_EQ(cap->astSections[0].dwCodec, TALVEX_CODEC_H264);
  EXPECT_EQ(cap->astSections[1].dwCodec, TALVEX_CODEC_MJPEG);
  EXPECT_EQ(cap->astSections[0].dwResolutionNum, 32);
  EXPECT_EQ(cap->astSections[0].astResolutions[1].dwWidth, 176);
  EXPECT_EQ(cap->astSections[0].dwBitrateMax, 16384);
  EXPECT_EQ(cap->dwQualityMin, 1);
  EXPECT_EQ(cap->dwQualityMax, 6);
  cap->dwStreamType = 5;
  EXPECT_FALSE(TALVEX_GetDeviceCapability(user_, 1, 1, cap.get(), sizeof *cap, &returned));
  EXPECT_EQ(TALVEX_GetLastError(), 102);

  // An encoder with H.264 only reports one section.
  sim_->config(
      R"({"replies": {"GetVideoEncoderConfigurationOptions": "<trt:Options><tt:QualityRange><tt:Min>0</tt:Min><tt:Max>100</tt:Max></tt:QualityRange><tt:H264><tt:ResolutionsAvailable><tt:Width>640</tt:Width><tt:Height>480</tt:Height></tt:ResolutionsAvailable><tt:GovLengthRange><tt:Min>1</tt:Min><tt:Max>50</tt:Max></tt:GovLengthRange><tt:FrameRateRange><tt:Min>1</tt:Min><tt:Max>30</tt:Max></tt:FrameRateRange><tt:EncodingIntervalRange><tt:Min>1</tt:Min><tt:Max>1</tt:Max></tt:EncodingIntervalRange><tt:H264ProfilesSupported>Main</tt:H264ProfilesSupported></tt:H264></trt:Options>"}})");
  std::memset(cap.get(), 0, sizeof *cap);
  ASSERT_TRUE(TALVEX_GetDeviceCapability(user_, 1, 1, cap.get(), sizeof *cap, &returned))
      << TALVEX_GetLastError();
  EXPECT_EQ(cap->dwSectionNum, 1);
  EXPECT_EQ(cap->astSections[0].dwCodec, TALVEX_CODEC_H264);
  EXPECT_EQ(cap->astSections[0].astResolutions[0].dwHeight, 480);
  EXPECT_EQ(cap->dwQualityMax, 100);
}

// Media2 answers first; without it the Media service and the extension give
// the codec (H.265 only through the extension). The quality 3.5 or 4 over the
// range 1..6 is code 12.
TEST_F(OnvifConfigFlow, StreamInfoReads) {
  const struct {
    const char *config;
    int32_t codec;
    int32_t width;
    int media2;
  } cases[] = {
      {"{}", TALVEX_CODEC_H265, 1920, 1},
      {R"({"faults": {"Media2GetVideoEncoderConfigurations": "ActionNotSupported"}})",
       TALVEX_CODEC_H265, 1920, 1},
      {R"({"faults": {"Media2GetVideoEncoderConfigurations": "ActionNotSupported"},
           "plus_encoder": {"token": "VideoEncoder_1", "name": "e", "use": 1,
                            "encoding": "H264"}})",
       TALVEX_CODEC_H264, 1920, 1},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(c.config);
    tagTALVEXVideoStreamCfg info{};
    ASSERT_TRUE(get(120, info)) << c.config << " " << TALVEX_GetLastError();
    EXPECT_EQ(info.dwCodec, c.codec) << c.config;
    EXPECT_EQ(info.dwWidth, c.width) << c.config;
    EXPECT_EQ(info.dwHeight, 1080) << c.config;
    EXPECT_EQ(info.dwBitRate, 4096) << c.config;
    EXPECT_EQ(info.dwGovLength, 50) << c.config;
    EXPECT_EQ(info.dwQuality, 12) << c.config;
    EXPECT_EQ(info.dwEnable, 1) << c.config;
    EXPECT_EQ(count("Media2GetVideoEncoderConfigurations"), c.media2) << c.config;
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }
}

// Both reads failing is a failure with the Media service's code.
TEST_F(OnvifConfigFlow, StreamInfoBothReadsFailing) {
  login(R"({"faults": {"Media2GetVideoEncoderConfigurations": "ActionNotSupported",
                       "GetVideoEncoderConfiguration": "InvalidArgVal",
                       "PlusGetVideoEncoderConfiguration": "InvalidArgVal"}})");
  tagTALVEXVideoStreamCfg info{};
  info.dwCodec = 77;
  EXPECT_FALSE(get(120, info));
  EXPECT_NE(TALVEX_GetLastError(), 0);
  EXPECT_EQ(info.dwCodec, 77);
}

// Writing: the quality code becomes the device's quality over its range, an
// H.265 request goes out through the extension; an H.265 request the device
// does not offer is refused before anything is written, and a refused
// extension write fails an H.265 request only.
TEST_F(OnvifConfigFlow, StreamInfoWrites) {
  const struct {
    const char *config;
    int32_t codec;
    bool ok;
    int32_t error;
    int mediaWrites;
    const char *plusEncoding;  // in the extension write, "" none expected
  } cases[] = {
      {"{}", TALVEX_CODEC_H265, true, 0, 1, "H265"},
      {"{}", TALVEX_CODEC_H264, true, 0, 1, ""},
      {R"({"plus_encoder_options": ["H264"]})", TALVEX_CODEC_H265, false, 102, 0, ""},
      {R"({"faults": {"PlusSetVideoEncoderConfiguration": "InvalidArgVal"}})", TALVEX_CODEC_H265,
       false, -2, 1, "H265"},
      {R"({"faults": {"PlusSetVideoEncoderConfiguration": "InvalidArgVal"}})", TALVEX_CODEC_H264,
       true, 0, 1, ""},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(c.config);
    tagTALVEXVideoStreamCfg info{};
    info.dwCodec = c.codec;
    info.dwWidth = 1280;
    info.dwHeight = 720;
    info.dwFrameRate = 15;
    info.dwBitRate = 2048;
    info.dwGovLength = 30;
    info.dwQuality = 12;
    EXPECT_EQ(set(121, info), c.ok) << c.config << " " << c.codec;
    if (c.error > 0) {
      EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config;
    } else if (c.error < 0) {
      EXPECT_NE(TALVEX_GetLastError(), 0) << c.config;
    }
    EXPECT_EQ(count("SetVideoEncoderConfiguration"), c.mediaWrites) << c.config;
    if (c.mediaWrites != 0) {
      const std::string body = sim_->lastBody("SetVideoEncoderConfiguration");
      EXPECT_NE(body.find("<tt:Width>1280</tt:Width>"), std::string::npos) << body;
      EXPECT_NE(body.find("<tt:Encoding>H264</tt:Encoding>"), std::string::npos) << body;
      // 1 + 5 * (6 - 1) / 9
      EXPECT_NE(body.find("<tt:Quality>3.77"), std::string::npos) << body;
    }
    if (*c.plusEncoding != '\0') {
      const std::string plus = sim_->lastBody("PlusSetVideoEncoderConfiguration");
      EXPECT_NE(plus.find(c.plusEncoding), std::string::npos) << plus;
    }
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }
}

// Identity texts with the name scope undecoded; every text ends in NUL.
TEST_F(OnvifConfigFlow, DeviceInformation) {
  const std::string model(80, 'M');
  login(R"({"scopes": [["Fixed", "onvif://www.onvif.org/type/video_encoder"],
                       ["Configurable", "onvif://www.onvif.org/name/Front%20Door"],
                       ["Configurable", "onvif://www.onvif.org/name/Second"]],
            "device_info": {"Manufacturer": "SimVendor", "Model": ")" +
        model + R"(", "FirmwareVersion": "1.2.3", "SerialNumber": "SN0001",
                            "HardwareId": "HW-9"}})");
  tagTALVEXDeviceCfg cfg;
  std::memset(&cfg, 'x', sizeof cfg);
  ASSERT_TRUE(get(100, cfg)) << TALVEX_GetLastError();
  EXPECT_STREQ(cfg.szDeviceName, "Front%20Door");
  EXPECT_EQ(std::string(cfg.szDeviceModel), model.substr(0, 63));
  EXPECT_STREQ(cfg.szSerialNumber, "SN0001");
  EXPECT_STREQ(cfg.szFirmwareVersion, "1.2.3");
  EXPECT_STREQ(cfg.szManufacturer, "SimVendor");
  EXPECT_STREQ(cfg.szMACAddress, "00:11:22:33:44:55");

  // The interface query failing ends the read with the texts already there.
  sim_->config(R"({"faults": {"GetNetworkInterfaces": "InvalidArgVal"}})");
  std::memset(&cfg, 0, sizeof cfg);
  EXPECT_FALSE(get(100, cfg));
  EXPECT_STREQ(cfg.szDeviceName, "Front%20Door");
  EXPECT_STREQ(cfg.szSerialNumber, "SN0001");
  EXPECT_STREQ(cfg.szMACAddress, "");

  // Without a name scope the name is empty and the read succeeds.
  sim_->reset();
  sim_->config(R"({"scopes": [["Fixed", "onvif://www.onvif.org/type/video_encoder"]]})");
  std::memset(&cfg, 'x', sizeof cfg);
  ASSERT_TRUE(get(100, cfg)) << TALVEX_GetLastError();
  EXPECT_STREQ(cfg.szDeviceName, "");
  EXPECT_STREQ(cfg.szDeviceModel, "SIM-CAM-1");
}

// NTP: the DHCP list when the device takes NTP from DHCP; a write with bit
// 0 of the flag set asks for DHCP.
TEST_F(OnvifConfigFlow, NtpReadAndWrite) {
  login(
      R"({"replies": {"GetNTP": "<tds:NTPInformation><tt:FromDHCP>true</tt:FromDHCP><tt:NTPFromDHCP><tt:Type>IPv4</tt:Type><tt:IPv4Address>10.0.0.1</tt:IPv4Address></tt:NTPFromDHCP><tt:NTPManual><tt:Type>DNS</tt:Type><tt:DNSname>pool.example</tt:DNSname></tt:NTPManual></tds:NTPInformation>"}})");
  tagTALVEXNTPCfg ntp{};
  ntp.dwAddressType = 9;
  ASSERT_TRUE(get(110, ntp)) << TALVEX_GetLastError();
  EXPECT_EQ(ntp.dwDHCPFlag, 1);
  EXPECT_EQ(ntp.dwAddressType, 0);
  EXPECT_STREQ(ntp.szAddress, "10.0.0.1");

  sim_->config(R"({"replies": {}})");
  sim_->reset();
  tagTALVEXNTPCfg manual{};
  ASSERT_TRUE(get(110, manual)) << TALVEX_GetLastError();
  EXPECT_EQ(manual.dwDHCPFlag, 0);
  EXPECT_EQ(manual.dwAddressType, 2);
  EXPECT_STREQ(manual.szAddress, "pool.ntp.example");

  const struct {
    int32_t flag;
    const char *fromDhcp;
    bool manualSent;
  } writes[] = {{0, "false", true}, {3, "true", false}, {1, "true", false}};
  for (const auto &w : writes) {
    tagTALVEXNTPCfg out{};
    out.dwDHCPFlag = w.flag;
    out.dwAddressType = 2;
    std::snprintf(out.szAddress, sizeof out.szAddress, "time.example");
    ASSERT_TRUE(set(111, out)) << TALVEX_GetLastError();
    const std::string body = sim_->lastBody("SetNTP");
    EXPECT_NE(body.find(std::string("FromDHCP>") + w.fromDhcp), std::string::npos) << body;
    EXPECT_EQ(body.find("time.example") != std::string::npos, w.manualSent) << body;
  }
}

// Scopes that make the device one of the maker's cameras (type 1) or
// recorders (type 101).
const char *const kMakerCamera =
    R"({"scopes": [["Fixed", "onvif://www.onvif.org/register_status/1"],
                   ["Fixed", "onvif://www.onvif.org/register_server/x"],
                   ["Fixed", "onvif://www.onvif.org/regist_id/7"],
                   ["Fixed", "onvif://www.onvif.org/type/IPC"]]})";
const char *const kMakerRecorder = R"({"maker_paths": true, "scope_set": "maker_nvr"})";

// The fixed OSD record: date and time, the OSD with token "1" as the
// channel name, the other texts as overlays, positions on the 0..10000 grid.
TEST_F(OnvifConfigFlow, OsdRecordReadAndChecks) {
  login(R"({"osds": [
      {"token": "OSD_3", "text_type": "Plain", "plain": "hello", "pos": [0.5, -0.5]},
      {"token": "OSD_1", "text_type": "DateAndTime", "date": "yyyy-MM-dd",
       "time": "HH:mm:ss", "pos": [-1, 1]},
      {"token": "1", "text_type": "Plain", "plain": "Gate", "pos": [0, 0]}]})");
  tagTALVEXOSDConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  ASSERT_TRUE(get(140, cfg)) << TALVEX_GetLastError();
  EXPECT_EQ(cfg.timeOSD.enable & 0xff, 1);
  EXPECT_EQ(cfg.timeOSD.locateX, 0);
  EXPECT_EQ(cfg.timeOSD.locateY, 0);
  EXPECT_STREQ(cfg.nameOSD.text, "Gate");
  EXPECT_EQ(cfg.nameOSD.locateX, 5000);
  ASSERT_EQ(cfg.textNum, 1);
  EXPECT_STREQ(cfg.textOverlay[0].text, "hello");
  EXPECT_EQ(cfg.textOverlay[0].locateX, 7500);
  EXPECT_EQ(cfg.textOverlay[0].locateY, 7500);

  // Positions are checked before anything is sent: only the first six
  // overlays count.
  const struct {
    int32_t timeX, nameY, overlayY, textNum;
    bool ok;
  } cases[] = {
      {10000, 0, 0, 1, true}, {10001, 0, 0, 1, false}, {0, -1, 0, 1, false},
      {0, 0, -1, 6, false},   {0, 0, 20000, 5, true},
  };
  for (const auto &c : cases) {
    sim_->reset();
    tagTALVEXOSDConfig out = cfg;
    out.timeOSD.locateX = c.timeX;
    out.nameOSD.locateY = c.nameY;
    out.textNum = static_cast<int16_t>(c.textNum);
    out.textOverlay[5].locateY = c.overlayY;
    EXPECT_EQ(set(141, out), c.ok) << c.timeX << " " << c.nameY << " " << c.overlayY;
    if (!c.ok) {
      EXPECT_EQ(TALVEX_GetLastError(), 102);
      EXPECT_EQ(count("GetOSDs"), 0);
    }
  }
  // A device refusing the OSD read is not written to.
  sim_->reset();
  sim_->config(R"({"faults": {"GetOSDs": "InvalidArgVal"}})");
  EXPECT_FALSE(set(141, cfg));
  EXPECT_NE(TALVEX_GetLastError(), 102);
  EXPECT_EQ(count("SetOSD") + count("CreateOSD") + count("DeleteOSD"), 0);
}

// The numbered OSD list: IDs from the device's tokens and tokens from the
// IDs by device type ("0" for ID 1 on a camera, "00102" for ID 3 on
// channel 1 of a recorder).
TEST_F(OnvifConfigFlow, OsdListTokens) {
  login(R"({"osds": [
      {"token": "0", "text_type": "Plain", "plain": "one", "pos": [-1, 1]},
      {"token": "00202", "text_type": "Plain", "plain": "three", "pos": [0, 0]},
      {"token": "abc", "text_type": "Plain", "plain": "odd", "pos": [0, 0]}]})");
  tagTALVEXOSDTextList list{};
  for (auto &e : list.astTexts) e.udwID = 77;
  ASSERT_TRUE(get(142, list)) << TALVEX_GetLastError();
  ASSERT_EQ(list.udwNum, 3u);
  EXPECT_EQ(list.astTexts[0].udwID, 1u);
  EXPECT_EQ(list.astTexts[1].udwID, 3u);
  EXPECT_EQ(list.astTexts[2].udwID, 77u);
  EXPECT_STREQ(list.astTexts[1].szText, "three");
  EXPECT_EQ(list.astTexts[1].dwLocateX, 5000);
  EXPECT_TRUE(TALVEX_Logout(user_));
  user_ = nullptr;

  const struct {
    const char *config;
    uint32_t id;
    const char *token;
  } writes[] = {{kMakerCamera, 1, "token=\"0\""}, {kMakerRecorder, 3, "token=\"00102\""}};
  for (const auto &w : writes) {
    sim_->reset();
    login(w.config);
    tagTALVEXOSDTextList out{};
    out.udwNum = 1;
    out.astTexts[0] = {w.id, 1, 100, 200, "text"};
    ASSERT_TRUE(set(143, out)) << TALVEX_GetLastError();
    const std::string body = sim_->lastBody("SetOSD");
    EXPECT_NE(body.find(w.token), std::string::npos) << body;
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }

  // A count of 10 writes 8 entries; a bad ID or position writes nothing.
  sim_->reset();
  login(kMakerCamera);
  tagTALVEXOSDTextList many{};
  many.udwNum = 10;
  for (uint32_t i = 0; i < 8; ++i) many.astTexts[i] = {i + 1, 1, 0, 0, "t"};
  ASSERT_TRUE(set(143, many)) << TALVEX_GetLastError();
  EXPECT_EQ(count("SetOSD"), 8);
  for (const auto &bad :
       {tagTALVEXOSDTextEntry{0, 1, 0, 0, "t"}, tagTALVEXOSDTextEntry{9, 1, 0, 0, "t"},
        tagTALVEXOSDTextEntry{2, 1, 0, -1, "t"}}) {
    sim_->reset();
    tagTALVEXOSDTextList one{};
    one.udwNum = 2;
    one.astTexts[0] = {1, 1, 0, 0, "t"};
    one.astTexts[1] = bad;
    EXPECT_FALSE(set(143, one));
    EXPECT_EQ(TALVEX_GetLastError(), 102);
    EXPECT_EQ(count("SetOSD"), 0);
  }
}

// Picture settings scale over each announced range both ways; a setting
// the device announces no range for is neither read nor changed.
TEST_F(OnvifConfigFlow, ImageScaling) {
  login(R"({"imaging_options": {"Brightness": [0, 100], "ColorSaturation": [0, 0],
                                "Contrast": [-100, 100], "Sharpness": [0, 100]},
            "imaging": {"Brightness": 50, "ColorSaturation": 45, "Contrast": 0,
                        "Sharpness": 100}})");
  tagTALVEXImageCfg cfg{};
  cfg.dwSaturation = 77;
  ASSERT_TRUE(get(160, cfg)) << TALVEX_GetLastError();
  EXPECT_EQ(cfg.dwBrightness, 127);
  EXPECT_EQ(cfg.dwContrast, 127);
  EXPECT_EQ(cfg.dwSaturation, 77);
  EXPECT_EQ(cfg.dwSharpness, 255);
  ASSERT_TRUE(get(160, cfg));
  EXPECT_EQ(count("GetOptions"), 1);
  EXPECT_EQ(count("GetImagingSettings"), 2);

  tagTALVEXImageCfg out{};
  out.dwBrightness = 51;
  out.dwContrast = 255;
  out.dwSaturation = 200;
  out.dwSharpness = 0;
  ASSERT_TRUE(set(161, out)) << TALVEX_GetLastError();
  const std::string body = sim_->lastBody("SetImagingSettings");
  EXPECT_NE(body.find("Brightness>20<"), std::string::npos) << body;
  EXPECT_NE(body.find("Contrast>100<"), std::string::npos) << body;
  EXPECT_NE(body.find("ColorSaturation>45<"), std::string::npos) << body;
  EXPECT_NE(body.find("Sharpness>0<"), std::string::npos) << body;
  tagTALVEXImageCfg back{};
  ASSERT_TRUE(get(160, back));
  EXPECT_EQ(back.dwBrightness, 51);
  EXPECT_EQ(back.dwContrast, 255);
  EXPECT_EQ(back.dwSharpness, 0);

  // Without a brightness range the device's brightness goes back unchanged.
  EXPECT_TRUE(TALVEX_Logout(user_));
  user_ = nullptr;
  sim_->reset();
  login(R"({"imaging_options": {"ColorSaturation": [0, 100], "Contrast": [0, 100],
                                "Sharpness": [0, 100]},
            "imaging": {"Brightness": 50, "ColorSaturation": 45, "Contrast": 0,
                        "Sharpness": 100}})");
  out.dwSaturation = 255;
  ASSERT_TRUE(set(161, out)) << TALVEX_GetLastError();
  const std::string kept = sim_->lastBody("SetImagingSettings");
  EXPECT_NE(kept.find("Brightness>50<"), std::string::npos) << kept;
  EXPECT_NE(kept.find("ColorSaturation>100<"), std::string::npos) << kept;
}

// Privacy masks: numbered by the last read; a write changes, creates or
// leaves each area by its number, within the channel's capacity, and the
// masks are numbered again afterwards.
TEST_F(OnvifConfigFlow, PrivacyMasks) {
  login(R"({"masks_stateful": true, "plus_mask_options": {"max": 4, "types": ["Rectangle"]},
            "plus_masks": [
              {"token": "A", "points": [[-1, 1], [0, 1], [0, 0], [-1, 0]]},
              {"token": "B", "points": [[0, 0], [1, 0], [1, -1], [0, -1]]},
              {"token": "C", "points": [[-0.5, 0.5], [0.5, 0.5], [0.5, -0.5], [-0.5, -0.5]]}]})");
  tagTALVEXPrivacyMaskCfg cfg{};
  ASSERT_TRUE(get(180, cfg)) << TALVEX_GetLastError();
  ASSERT_EQ(cfg.dwCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cfg.astAreas[i].dwIndex, i + 1);
    EXPECT_EQ(cfg.astAreas[i].dwEnable, 1);
  }
  EXPECT_EQ(cfg.astAreas[0].dwBottomRightX, 5000);
  EXPECT_EQ(cfg.astAreas[1].dwTopLeftX, 5000);
  EXPECT_EQ(cfg.astAreas[2].dwTopLeftY, 2500);

  // Area 1 unchanged, area 2 moved, two new areas; capacity 4 drops the rest.
  tagTALVEXPrivacyMaskCfg out = cfg;
  out.dwCount = 6;
  out.astAreas[1].dwTopLeftX = 6000;
  for (int i = 2; i < 6; ++i) out.astAreas[i] = {1, 100 * i, 100, 100 * i + 50, 200, 0};
  ASSERT_TRUE(set(181, out)) << TALVEX_GetLastError();
  EXPECT_EQ(count("PlusSetPrivacyMask"), 1);
  EXPECT_EQ(count("PlusCreatePrivacyMask"), 2);
  tagTALVEXPrivacyMaskCfg after{};
  ASSERT_TRUE(get(180, after));
  ASSERT_EQ(after.dwCount, 5);
  EXPECT_EQ(after.astAreas[1].dwTopLeftX, 6000);
  EXPECT_EQ(after.astAreas[3].dwTopLeftX, 200);
  EXPECT_EQ(after.astAreas[4].dwTopLeftX, 300);
  EXPECT_EQ(after.astAreas[4].dwIndex, 5);

  // Deleting number 1 takes mask A; the next read numbers B as 1.
  int32_t number = 1;
  ASSERT_TRUE(TALVEX_SetDevConfig(user_, 1, 182, &number, sizeof number)) << TALVEX_GetLastError();
  EXPECT_FALSE(TALVEX_SetDevConfig(user_, 1, 182, &number, sizeof number));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  tagTALVEXPrivacyMaskCfg renumbered{};
  ASSERT_TRUE(get(180, renumbered));
  ASSERT_EQ(renumbered.dwCount, 4);
  EXPECT_EQ(renumbered.astAreas[0].dwTopLeftX, 6000);
  EXPECT_EQ(renumbered.astAreas[0].dwIndex, 1);

  // Bad rectangles are refused before any request.
  const tagTALVEXPrivacyMaskArea bad[] = {{1, 500, 0, 400, 100, 0},
                                          {1, 0, 500, 100, 400, 0},
                                          {1, 0, 0, 10001, 100, 0},
                                          {1, -1, 0, 100, 100, 0}};
  for (const auto &b : bad) {
    sim_->reset();
    tagTALVEXPrivacyMaskCfg one{};
    one.dwCount = 1;
    one.astAreas[0] = b;
    EXPECT_FALSE(set(181, one));
    EXPECT_EQ(TALVEX_GetLastError(), 102);
    EXPECT_TRUE(sim_->journal().empty());
  }
}

// A channel without mask support refuses writes and deletes.
TEST_F(OnvifConfigFlow, PrivacyMasksWithoutSupport) {
  const struct {
    const char *config;
    int32_t error;  // -1: the service's code
  } cases[] = {
      {R"({"plus_mask_options": {"max": 0, "types": ["Rectangle"]}})", 203},
      {R"({"plus_mask_options": {"max": 4, "types": ["Triangle"]}})", -1},
      {R"({"faults": {"PlusGetPrivacyMaskOptions": "ActionNotSupported"}})", -1},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(c.config);
    tagTALVEXPrivacyMaskCfg one{};
    one.dwCount = 1;
    one.astAreas[0] = {1, 0, 0, 100, 100, 0};
    EXPECT_FALSE(set(181, one)) << c.config;
    if (c.error > 0) {
      EXPECT_EQ(TALVEX_GetLastError(), c.error) << c.config;
    }
    int32_t number = 1;
    EXPECT_FALSE(TALVEX_SetDevConfig(user_, 1, 182, &number, sizeof number));
    EXPECT_EQ(count("PlusCreatePrivacyMask") + count("PlusDeletePrivacyMask"), 0);
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }
}

// The analytics of a camera: a motion module and rule with a cell grid in
// the simulator's own cell-motion text, and a tamper module and rule.
std::string analytics(const char *scopes, const char *motionModule) {
  std::string json = std::string(scopes);
  json.pop_back();
  if (json.size() > 1) json += ",";
  json += std::string(R"( "motion_cells": [[0, 0], [5, 7], [17, 21]],
    "analytics": {"modules": [
      {"name": ")") +
          motionModule + R"(", "type": "tt:CellMotionEngine",
       "simple": [["Sensitivity", "60"]],
       "elements": [["Layout", "<tt:CellLayout Columns=\"22\" Rows=\"18\"/>"]]},
      {"name": "MyTamperDetecModule", "type": "tt:TamperEngine",
       "simple": [["Sensitivity", "30"]]}],
     "rules": [
      {"name": "MyMotionDetectorRule", "type": "tt:CellMotionDetector",
       "simple": [["MinCount", "198"], ["AlarmOnDelay", "5000"], ["AlarmOffDelay", "1000"],
                  ["ActiveCells", "@cells"]]},
      {"name": "MyTamperDetectorRule", "type": "tt:TamperDetector", "simple": []}]}})";
  return json;
}

// Motion: sensitivity, minimum count (a percentage on the maker's cameras),
// alarm delay in seconds and the cell grid read and written back; the
// grid the device receives is the one it would send. Tamper: sensitivity.
TEST_F(OnvifConfigFlow, MotionAndTamper) {
  const struct {
    const char *scopes;
    int32_t readCount;
    int32_t write;
    const char *sent;
  } cases[] = {
      {kMakerCamera, 50, 1, "4"},
      {"{}", 198, 50, "50"},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(analytics(c.scopes, "MyCellMotionModule"));
    auto motion = std::make_unique<tagTALVEXMotionAlarmCfg>();
    std::memset(motion.get(), 0, sizeof *motion);
    // Every cell comes from the device's grid.
    motion->awCells[3][3] = 1;
    ASSERT_TRUE(get(200, *motion)) << TALVEX_GetLastError();
    EXPECT_EQ(motion->dwSensitivity, 60);
    EXPECT_EQ(motion->dwMinCount, c.readCount);
    EXPECT_EQ(motion->dwAlarmDelay, 5);
    int active = 0;
    for (const auto &row : motion->awCells) {
      for (uint16_t cell : row) active += cell;
    }
    EXPECT_EQ(active, 3);
    EXPECT_EQ(motion->awCells[5][7], 1);
    EXPECT_EQ(motion->awCells[17][21], 1);

    motion->awCells[0][0] = 0;
    motion->awCells[9][10] = 1;
    motion->dwAlarmDelay = 7;
    motion->dwSensitivity = 80;
    motion->dwMinCount = c.write;
    // Twice with the same record: the count sent is the same.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(set(201, *motion)) << TALVEX_GetLastError();
      EXPECT_EQ(motion->dwMinCount, c.write);
      cJSON *state = cJSON_Parse(sim_->fetch("/__sim/state").c_str());
      ASSERT_NE(state, nullptr);
      const cJSON *rule =
          cJSON_GetObjectItem(cJSON_GetObjectItem(state, "rules_written"), "MyMotionDetectorRule");
      ASSERT_NE(rule, nullptr);
      EXPECT_STREQ(cJSON_GetObjectItem(rule, "MinCount")->valuestring, c.sent);
      EXPECT_STREQ(cJSON_GetObjectItem(rule, "AlarmOnDelay")->valuestring, "7000");
      EXPECT_STREQ(cJSON_GetObjectItem(rule, "AlarmOffDelay")->valuestring, "1000");
      char *cells = cJSON_PrintUnformatted(cJSON_GetObjectItem(state, "motion_cells_written"));
      EXPECT_STREQ(cells, "[[5,7],[9,10],[17,21]]");
      cJSON_free(cells);
      cJSON_Delete(state);
    }
    const std::string modules = sim_->lastBody("ModifyAnalyticsModules");
    EXPECT_NE(modules.find("\"80\""), std::string::npos) << modules;
    EXPECT_NE(modules.find("CellLayout"), std::string::npos) << modules;

    tagTALVEXTamperAlarmCfg tamper{};
    ASSERT_TRUE(get(190, tamper)) << TALVEX_GetLastError();
    EXPECT_EQ(tamper.dwSensitivity, 30);
    tamper.dwSensitivity = 45;
    ASSERT_TRUE(set(191, tamper)) << TALVEX_GetLastError();
    EXPECT_NE(sim_->lastBody("ModifyAnalyticsModules").find("\"45\""), std::string::npos);
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }

  // Without a module named for motion the read and the write fail with -1.
  sim_->reset();
  login(analytics("{}", "MyCellEngine"));
  auto motion = std::make_unique<tagTALVEXMotionAlarmCfg>();
  std::memset(motion.get(), 0, sizeof *motion);
  EXPECT_FALSE(get(200, *motion));
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_FALSE(set(201, *motion));
  EXPECT_EQ(count("ModifyRules"), 0);
}

// Relay outputs: at most 64; on a recorder "AlarmOutput_D<n>_<m>" names
// channel n, any other token keeps the channel the service gave.
TEST_F(OnvifConfigFlow, RelayOutputs) {
  std::string relays;
  for (int i = 0; i < 70; ++i) {
    relays += R"(<tds:RelayOutputs token=\"R_)" + std::to_string(i) +
              R"(\"><tt:Properties><tt:Mode>Bistable</tt:Mode><tt:DelayTime>PT2S</tt:DelayTime>)"
              R"(<tt:IdleState>closed</tt:IdleState></tt:Properties></tds:RelayOutputs>)";
  }
  login(std::string(R"({"replies": {"GetRelayOutputs": ")") + relays + "\"}}");
  auto list = std::make_unique<tagstTALVEXAlarmOutputList>();
  std::memset(list.get(), 0, sizeof *list);
  ASSERT_TRUE(get(150, *list, 0)) << TALVEX_GetLastError();
  EXPECT_EQ(list->dwNum, 64);
  EXPECT_STREQ(list->astAlarmOutputs[63].szName, "R_63");
  EXPECT_EQ(list->astAlarmOutputs[0].dwRunMode, 2);
  EXPECT_EQ(list->astAlarmOutputs[0].dwDuration, 2);
  EXPECT_TRUE(TALVEX_Logout(user_));
  user_ = nullptr;

  const char *const tokens[] = {"AlarmOutput_D3_1",   "AlarmOutput_2",     "AlarmOutput_D0_1",
                                "AlarmOutput_D256_1", "AlarmOutput_D3x_1", "Relay_1"};
  std::string plus = R"("plus_relays": [)";
  for (const char *t : tokens) {
    plus += std::string(R"({"token": ")") + t + R"(", "idle": "open", "delay_ms": 1000},)";
  }
  plus.back() = ']';
  const struct {
    std::string config;
    int32_t firstChannel;
  } cases[] = {
      {R"({"maker_paths": true, "scope_set": "maker_nvr", )" + plus + "}", 3},
      {std::string(kMakerCamera).substr(0, std::strlen(kMakerCamera) - 1) + ", " + plus + "}", 0},
  };
  for (const auto &c : cases) {
    sim_->reset();
    login(c.config);
    std::memset(list.get(), 0, sizeof *list);
    ASSERT_TRUE(get(150, *list, 1)) << TALVEX_GetLastError();
    ASSERT_EQ(list->dwNum, 6);
    EXPECT_EQ(list->astAlarmOutputs[0].dwChannel, c.firstChannel) << c.config;
    for (int i = 1; i < 6; ++i) EXPECT_EQ(list->astAlarmOutputs[i].dwChannel, 0) << i;
    EXPECT_FALSE(get(150, *list, 9));
    EXPECT_EQ(TALVEX_GetLastError(), 102);

    tagTALVEXAlarmOutputInfo out{};
    std::snprintf(out.szName, sizeof out.szName, "AlarmOutput_2");
    out.dwRunMode = 1;
    out.dwDuration = 5;
    ASSERT_TRUE(set(151, out)) << TALVEX_GetLastError();
    EXPECT_NE(sim_->lastBody("SetRelayOutputSettings").find("AlarmOutput_2"), std::string::npos);
    tagTALVEXTriggerAlarmOutput trigger{};
    std::snprintf(trigger.szName, sizeof trigger.szName, "AlarmOutput_D3_1");
    ASSERT_TRUE(set(152, trigger)) << TALVEX_GetLastError();
    const std::string state = sim_->lastBody("SetRelayOutputState");
    EXPECT_NE(state.find("AlarmOutput_D3_1"), std::string::npos) << state;
    EXPECT_NE(state.find("active"), std::string::npos) << state;
    EXPECT_TRUE(TALVEX_Logout(user_));
    user_ = nullptr;
  }
}

// Alarm inputs of the device and of a channel; the manual-alarm state of
// the output switches through the maker's protocol, by channel.
TEST_F(OnvifConfigFlow, AlarmInputs) {
  login(R"({"digital_inputs": ["In_1", "In_2"], "plus_inputs": 70})");
  auto list = std::make_unique<tagTALVEXAlarmInputCfgList>();
  std::memset(list.get(), 0, sizeof *list);
  ASSERT_TRUE(get(153, *list, 0)) << TALVEX_GetLastError();
  ASSERT_EQ(list->dwNum, 2);
  EXPECT_STREQ(list->astAlarmInputs[1].szName, "In_2");
  std::memset(list.get(), 0, sizeof *list);
  ASSERT_TRUE(get(153, *list, 1)) << TALVEX_GetLastError();
  EXPECT_EQ(list->dwNum, 64);
  EXPECT_STREQ(list->astAlarmInputs[63].szName, "AlarmIn_64");
  EXPECT_FALSE(get(153, *list, 9));
  EXPECT_EQ(TALVEX_GetLastError(), 102);

  auto status = std::make_unique<tagTALVEXAlarmOutputStatusList>();
  std::memset(status.get(), 0, sizeof *status);
  // A device without the maker's status page.
  sim_->zezeConfig(
      R"({"routes": {"GET /ZEZE/V1.0/IO/OutputSwitches/AlarmStatus": {"status": 404, "body": ""}}})");
  EXPECT_FALSE(get(154, *status, 2));
  EXPECT_EQ(TALVEX_GetLastError(), 1);

  // Output switches 1, 201, 202 and 301 are on channels 0, 2, 2 and 3.
  sim_->config(R"({"pages": {"/ZEZE/V1.0/IO/OutputSwitches/AlarmStatus":
      {"Response": {"ResponseCode": 0, "StatusCode": 0, "Data": {"AlarmStatusList": [
        {"ID": 1, "AlarmStatus": 0}, {"ID": 201, "AlarmStatus": 1},
        {"ID": 202, "AlarmStatus": 0}, {"ID": 301, "AlarmStatus": 0}]}}}}})");
  ASSERT_TRUE(get(154, *status, 2)) << TALVEX_GetLastError();
  ASSERT_EQ(status->dwSize, 2);
  EXPECT_EQ(status->astStatus[0].dwID, 201);
  EXPECT_EQ(status->astStatus[1].dwID, 202);
  std::memset(status.get(), 0, sizeof *status);
  ASSERT_TRUE(get(154, *status, 0)) << TALVEX_GetLastError();
  EXPECT_EQ(status->dwSize, 4);
  EXPECT_EQ(status->astStatus[3].dwChannel, 3);
  status->dwSize = 77;
  EXPECT_FALSE(get(154, *status, 5));
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(status->dwSize, 77);
}

std::string interfaceReply(int prefix, const std::string &address) {
  return R"({"replies": {"GetNetworkInterfaces": "<tds:NetworkInterfaces token=\"eth0\"><tt:Enabled>true</tt:Enabled><tt:Info><tt:Name>eth0</tt:Name><tt:HwAddress>00:11:22:33:44:55</tt:HwAddress><tt:MTU>1400</tt:MTU></tt:Info><tt:IPv4><tt:Enabled>true</tt:Enabled><tt:Config><tt:Manual><tt:Address>)" +
         address + "</tt:Address><tt:PrefixLength>" + std::to_string(prefix) +
         R"(</tt:PrefixLength></tt:Manual><tt:DHCP>false</tt:DHCP></tt:Config></tt:IPv4></tds:NetworkInterfaces>"}})";
}

// IPv4 settings: the prefix length as a dotted mask both ways; a mask that is
// not exactly one of the table's is refused before anything is sent.
TEST_F(OnvifConfigFlow, NetworkSettings) {
  login();
  tagTALVEXNetworkCfg cfg{};
  ASSERT_TRUE(get(170, cfg)) << TALVEX_GetLastError();
  EXPECT_EQ(cfg.dwMTU, 1500);
  EXPECT_FALSE(cfg.bDHCP);
  EXPECT_STREQ(cfg.szIPv4Address, "192.168.1.64");
  EXPECT_STREQ(cfg.szIPv4Gateway, "192.168.1.1");
  EXPECT_STREQ(cfg.szIPv4SubnetMask, "255.255.255.0");

  sim_->config(interfaceReply(0, "10.0.0.5"));
  tagTALVEXNetworkCfg zero{};
  std::snprintf(zero.szIPv4SubnetMask, sizeof zero.szIPv4SubnetMask, "keep");
  EXPECT_FALSE(get(170, zero));
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  EXPECT_EQ(zero.dwMTU, 1400);
  EXPECT_STREQ(zero.szIPv4Address, "10.0.0.5");
  EXPECT_STREQ(zero.szIPv4SubnetMask, "keep");

  sim_->config(interfaceReply(16, std::string(40, '7')));
  tagTALVEXNetworkCfg longer{};
  ASSERT_TRUE(get(170, longer));
  EXPECT_EQ(std::string(longer.szIPv4Address), std::string(31, '7'));
  EXPECT_STREQ(longer.szIPv4SubnetMask, "255.255.0.0");

  const struct {
    const char *mask;
    bool ok;
  } writes[] = {{"255.255.255.0", true}, {"255.255.255.000", false}, {"0.0.0.0", false},
                {"255.0.255.0", false},  {" 255.0.0.0", false},      {"255.255.255.252", true}};
  for (const auto &w : writes) {
    sim_->reset();
    tagTALVEXNetworkCfg out{};
    out.dwMTU = 1500;
    std::snprintf(out.szIPv4Address, sizeof out.szIPv4Address, "10.1.2.3");
    std::snprintf(out.szIPv4Gateway, sizeof out.szIPv4Gateway, "10.1.2.1");
    std::snprintf(out.szIPv4SubnetMask, sizeof out.szIPv4SubnetMask, "%s", w.mask);
    EXPECT_EQ(set(171, out), w.ok) << w.mask;
    EXPECT_EQ(count("SetNetworkInterfaces"), w.ok ? 1 : 0) << w.mask;
    if (!w.ok) {
      EXPECT_EQ(TALVEX_GetLastError(), 102);
      continue;
    }
    const std::string body = sim_->lastBody("SetNetworkInterfaces");
    EXPECT_NE(body.find("10.1.2.3"), std::string::npos) << body;
    int32_t length = 0;
    ASSERT_EQ(CNetOnvif::getPrefixLengthByMask(w.mask, length), 0);
    EXPECT_NE(body.find("PrefixLength>" + std::to_string(length) + "<"), std::string::npos) << body;
  }
}

// Another maker's camera serves no ZEZE page: the base record of an ONVIF
// login comes from its GetDeviceInformation, its name scope and its video
// sources, read right after the login as the app does, whether the port
// answers ZEZE or not, with Media or Media2 only; no ZEZE device page is
// asked, and the login's own kind (how the motion count is shown) stays.
TEST_F(OnvifConfigFlow, BaseInfoComesFromOnvif) {
  const struct {
    const char *config;
    int32_t type;
  } cases[] = {
      {R"({"zeze": false})", 1},
      {R"({"zeze": false, "media2_only": true})", 1},
      {R"({"zeze": false, "video_sources": ["VideoSource_1", "VideoSource_2"]})", 101},
      {"{}", 1},
  };
  const std::string page = "/ZEZE/V1.0/System/DeviceInfo";
  for (const auto &c : cases) {
    sim_->reset();
    sim_->config(c.config);
    sim_->zezeConfig(R"({"routes": {"GET /ZEZE/V1.0/System/DeviceInfo": {"status": 404}}})");
    tagTALVEXDevLoginInfoV30 info{};
    std::snprintf(info.szIPAddr, sizeof info.szIPAddr, "127.0.0.1");
    info.dwPort = sim_->port;
    std::snprintf(info.szUserName, sizeof info.szUserName, "%s", onvif_test::kSimUser);
    std::snprintf(info.szPassword, sizeof info.szPassword, "%s", onvif_test::kSimPassword);
    info.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
    tagTALVEXLoginLockInfo lock{};
    user_ = TALVEX_Login_V30(&info, &lock);
    ASSERT_NE(user_, nullptr) << c.config << " " << TALVEX_GetLastError();
    tagTALVEXDeviceBaseInfo base{};
    ASSERT_TRUE(TALVEX_GetDeviceBaseInfo(user_, &base)) << c.config << " " << TALVEX_GetLastError();
    EXPECT_EQ(base.dwDeviceType, c.type) << c.config;
    EXPECT_STREQ(base.szSerialNumber, "SN0001") << c.config;
    EXPECT_STREQ(base.szDeviceModel, "SIM-CAM-1") << c.config;
    EXPECT_STREQ(base.szFirmwareVersion, "1.2.3") << c.config;
    EXPECT_STREQ(base.szManufacturer, "SimVendor") << c.config;
    EXPECT_STREQ(base.szDeviceName, "Front Door") << c.config;
    // The channels are the camera's sources; a port without ZEZE is not
    // asked for the ZEZE channel list either.
    tagTALVEXVideoChlDetailInfoEx list[4] = {};
    int32_t n = 4;
    ASSERT_TRUE(TALVEX_QueryVideoChlDetailListEx(user_, &n, list)) << TALVEX_GetLastError();
    EXPECT_EQ(n, c.type == 101 ? 2 : 1) << c.config;
    EXPECT_EQ(list[0].dwChannelID, 1) << c.config;
    const bool zeze = std::string(c.config) == "{}";
    const std::string channels = "/ZEZE/V1.0/Channels/System/ChannelDetailInfos";
    EXPECT_EQ(sim_->zezeCount("GET " + page), 0) << c.config;
    int asked = 0;
    // Of the maker's own requests, a port without ZEZE gets its version
    // page and, that missing, the ZEZE integration page once: no key
    // request, no NAT address.
    std::vector<std::string> maker;
    for (const auto &e : sim_->journal()) {
      EXPECT_NE(e.path, page) << c.config;
      asked += e.path == channels ? 1 : 0;
      if (e.path.rfind("/ZEZE/", 0) == 0 || e.path == "/Version.html") maker.push_back(e.path);
    }
    if (!zeze) {
      EXPECT_EQ(asked, 0) << c.config;
      EXPECT_EQ(maker,
                (std::vector<std::string>{"/Version.html", "/ZEZE/V1.0/System/IntegrationInfo"}))
          << c.config;
    } else {
      // The maker's own camera is still asked for its key.
      EXPECT_GE(sim_->zezeCount("GET /ZEZE/V1.1/System/Security/RSA"), 1);
    }
    TALVEX_Logout(user_);
    user_ = nullptr;
  }

  login(analytics("{}", "MyCellMotionModule"));
  tagTALVEXDeviceBaseInfo base{};
  ASSERT_TRUE(TALVEX_GetDeviceBaseInfo(user_, &base)) << TALVEX_GetLastError();
  auto motion = std::make_unique<tagTALVEXMotionAlarmCfg>();
  std::memset(motion.get(), 0, sizeof *motion);
  ASSERT_TRUE(get(200, *motion)) << TALVEX_GetLastError();
  EXPECT_EQ(motion->dwMinCount, 198);
}

}  // namespace
