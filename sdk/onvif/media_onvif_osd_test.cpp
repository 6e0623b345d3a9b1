// On-screen display through the media service: the conversions, the fixed
// record read from and written to the simulated device's OSD list, and the
// extended list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/onvif/media_onvif.h"
#include "sdk/onvif/onvif_osd.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "soapH.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

// A position of `type`, with Pos when `pos` is given.
tt__OSDPosConfiguration position(char *type, tt__Vector *pos) {
  tt__OSDPosConfiguration p;
  p.Type = type;
  p.Pos = pos;
  return p;
}

TEST(OnvifOsdConvert, PositionsBothWays) {
  float px = 0.5f, py = 0.5f, mx = -1, my = -1;
  tt__Vector half, corner;
  half.x = &px;
  half.y = &py;
  corner.x = &mx;
  corner.y = &my;
  char upperRight[] = "UpperRight", custom[] = "Custom";
  const struct {
    tt__OSDPosConfiguration pos;
    int rc;
    int32_t x, y;
  } cases[] = {
      {position(upperRight, nullptr), 0, 10000, 0},
      {position(custom, &half), 0, 7500, 2500},
      {position(custom, &corner), 0, 0, 10000},
      {position(custom, nullptr), 102, -7, -7},
  };
  for (const auto &c : cases) {
    int32_t x = -7, y = -7;
    EXPECT_EQ(_getOSDPosition_(&c.pos, x, y), c.rc);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  int32_t x = 0, y = 0;
  EXPECT_EQ(_getOSDPosition_(nullptr, x, y), 102);
  float fx = 0, fy = 0;
  _convertOSDPosition_(7500, 2500, fx, fy);
  EXPECT_FLOAT_EQ(fx, 0.5f);
  EXPECT_FLOAT_EQ(fy, 0.5f);
  _convertOSDPosition_(0, 0, fx, fy);
  EXPECT_FLOAT_EQ(fx, -1.0f);
  EXPECT_FLOAT_EQ(fy, 1.0f);
}

TEST(OnvifOsdConvert, FormatTables) {
  int32_t code = -1;
  EXPECT_EQ(_getOSDDateFormat_("yyyy-MM-dd", &code), 0);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(_getOSDDateFormat_("dd.MM.yyyy", &code), 0);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(_getOSDDateFormat_("dd/MM/yyyy", &code), 0);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(_getOSDTimeFormat_("HH:mm:ss", &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(_getOSDTimeFormat_("hh:mm:ss tt", &code), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(_getOSDTimeFormat_("H:mm", &code), 102);
  EXPECT_EQ(code, 0);
  std::string text = "kept";
  EXPECT_EQ(_convertTimeFormat_(0, text), 0);
  EXPECT_EQ(text, "HH:mm:ss");
  EXPECT_EQ(_convertTimeFormat_(1, text), 0);
  EXPECT_EQ(text, "hh:mm:ss tt");
  EXPECT_EQ(_convertTimeFormat_(5, text), 102);
  EXPECT_EQ(text, "hh:mm:ss tt");
  EXPECT_EQ(_convertDateFormat_(7, text), 0);
  EXPECT_EQ(text, "dd MMMM, yyyy");
  EXPECT_EQ(_convertDateFormat_(8, text), 102);
}

class OnvifOsd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    media_.setLoginInfo(sim_->loginInfo());
    media_.setMediaUrl(sim_->url("/onvif/media_service"));
  }
  size_t count(const std::string &op) {
    size_t n = 0;
    for (const auto &e : sim_->journal()) n += e.op == op ? 1 : 0;
    return n;
  }
  static OnvifSim *sim_;
  CMediaOnvif media_;
};
OnvifSim *OnvifOsd::sim_ = nullptr;

TEST_F(OnvifOsd, NameTextAndClockFromTheDeviceList) {
  sim_->config(R"({"osds": [
      {"token": "1", "text_type": "Plain", "plain": "Cam 1", "pos": [0.5, 0.5]},
      {"token": "2", "text_type": "Plain", "plain": "Door", "pos_type": "UpperRight"},
      {"token": "3", "text_type": "DateAndTime", "date": "dd/MM/yyyy", "time": "hh:mm:ss tt",
       "pos": [-1, 1]},
      {"token": "4", "text_type": "DateAndTime", "date": "yyyy-MM-dd", "time": "HH:mm:ss"},
      {"token": "5", "text_type": "Date"}]})");
  tagTALVEXOSDConfig cfg = {};
  COnvifOSDTokenInfo tokens;
  ASSERT_EQ(media_.getOSDCfg("VideoSource_1", cfg, tokens), 0);
  EXPECT_STREQ(cfg.nameOSD.text, "Cam 1");
  EXPECT_EQ(cfg.nameOSD.locateX, 7500);
  EXPECT_EQ(tokens.nameToken, "1");
  EXPECT_STREQ(cfg.textOverlay[0].text, "Door");
  EXPECT_EQ(cfg.textOverlay[0].locateX, 10000);
  EXPECT_EQ(tokens.textTokens[0], "2");
  EXPECT_EQ(cfg.textNum, 1);
  EXPECT_EQ(cfg.timeOSD.enable, 1);
  EXPECT_EQ(cfg.timeOSD.dateFormat, 2);
  EXPECT_EQ(cfg.timeOSD.timeFormat, 1);
  EXPECT_EQ(cfg.timeOSD.locateX, 0);
  EXPECT_EQ(tokens.dateTimeToken, "3");
}

TEST_F(OnvifOsd, FirstPlainTextNamesTheChannelWithoutTokenOne) {
  const struct {
    const char *osds;
    const char *name;
    const char *overlay;
    int textNum;
  } cases[] = {
      {R"([{"token": "A", "text_type": "Plain", "plain": "a", "pos": [0, 0]},
           {"token": "B", "text_type": "Plain", "plain": "b", "pos": [0, 0]}])",
       "a", "b", 1},
      {R"([{"token": "A", "text_type": "Plain", "plain": "a", "pos": [0, 0]},
           {"token": "1", "text_type": "Plain", "plain": "one", "pos": [0, 0]}])",
       "one", "a", 1},
      {R"([{"token": "1", "text_type": "Plain", "plain": "one", "pos": [0, 0]}])", "one", "", 0},
  };
  for (const auto &c : cases) {
    sim_->config(std::string("{\"osds\": ") + c.osds + "}");
    tagTALVEXOSDConfig cfg = {};
    COnvifOSDTokenInfo tokens;
    ASSERT_EQ(media_.getOSDCfg("VideoSource_1", cfg, tokens), 0) << c.osds;
    EXPECT_STREQ(cfg.nameOSD.text, c.name) << c.osds;
    EXPECT_STREQ(cfg.textOverlay[0].text, c.overlay) << c.osds;
    EXPECT_EQ(cfg.textNum, c.textNum) << c.osds;
  }
}

TEST_F(OnvifOsd, DeviceWithoutOsdsAndTooManyPlainTexts) {
  tagTALVEXOSDConfig cfg = {};
  COnvifOSDTokenInfo tokens;
  tokens.nameToken = "stale";
  ASSERT_EQ(media_.getOSDCfg("VideoSource_1", cfg, tokens), 0);
  EXPECT_EQ(tokens.nameToken, "");
  EXPECT_EQ(cfg.nameOSD.enable, 0);
  EXPECT_EQ(cfg.timeOSD.enable, 0);
  EXPECT_EQ(cfg.timeOSD.locateX, 200);
  EXPECT_EQ(cfg.timeOSD.locateY, 200);
  EXPECT_EQ(cfg.timeOSD.dateFormat, 4);
  EXPECT_EQ(cfg.textNum, 0);

  std::string osds = "[";
  for (int i = 0; i < 9; ++i) {
    osds += std::string(i ? "," : "") + R"({"token": "T)" + std::to_string(i) +
            R"(", "text_type": "Plain", "plain": "p", "pos": [0, 0]})";
  }
  sim_->config("{\"osds\": " + osds + "]}");
  tagTALVEXOSDConfig many = {};
  ASSERT_EQ(media_.getOSDCfg("VideoSource_1", many, tokens), 0);
  EXPECT_EQ(many.textNum, 6);
  EXPECT_EQ(tokens.textTokens[5], "T6");

  sim_->config(R"({"osds": [{"token": null, "text_type": "Plain", "plain": "x"}]})");
  EXPECT_EQ(media_.getOSDCfg("VideoSource_1", many, tokens), -1);
}

TEST_F(OnvifOsd, WriteCreatesModifiesAndDeletes) {
  sim_->config(R"({"osds": [
      {"token": "1", "text_type": "Plain", "plain": "Cam 1", "pos": [0, 0], "font": true},
      {"token": "3", "text_type": "DateAndTime", "date": "yyyy-MM-dd", "time": "HH:mm:ss",
       "pos": [0, 0]}]})");
  tagTALVEXOSDConfig cfg = {};
  COnvifOSDTokenInfo tokens;
  ASSERT_EQ(media_.getOSDCfg("VideoSource_1", cfg, tokens), 0);
  snprintf(cfg.nameOSD.text, sizeof(cfg.nameOSD.text), "Gate");
  cfg.nameOSD.locateX = 7500;
  cfg.nameOSD.locateY = 2500;
  cfg.textNum = 1;
  cfg.textOverlay[0].enable = 1;
  snprintf(cfg.textOverlay[0].text, sizeof(cfg.textOverlay[0].text), "New");
  cfg.timeOSD.enable = 0;
  ASSERT_EQ(media_.setOSDCfgs("VideoSource_1", cfg, tokens), 0);
  const std::string set = sim_->lastBody("SetOSD");
  EXPECT_NE(set.find("PlainText>Gate<"), std::string::npos) << set;
  EXPECT_NE(set.find("Type>Custom<"), std::string::npos) << set;
  EXPECT_EQ(set.find("FontColor"), std::string::npos) << set;
  EXPECT_NE(sim_->lastBody("CreateOSD").find("PlainText>New<"), std::string::npos);
  EXPECT_EQ(tokens.textTokens[0].rfind("OSD_", 0), 0u) << tokens.textTokens[0];
  EXPECT_NE(sim_->lastBody("DeleteOSD").find(">3<"), std::string::npos);

  // A disabled part without a token sends nothing.
  tagTALVEXOSDConfig off = {};
  COnvifOSDTokenInfo none;
  const size_t before = sim_->journal().size();
  ASSERT_EQ(media_.setOSDCfgs("VideoSource_1", off, none), 0);
  EXPECT_EQ(sim_->journal().size(), before + 1);  // the probe only
}

TEST_F(OnvifOsd, ExtendedListReadsEightAndWritesByToken) {
  std::string osds = R"([{"token": "D", "text_type": "DateAndTime", "date": "yyyy-MM-dd",
      "time": "HH:mm:ss", "pos": [0, 0]},
      {"token": "N", "text_type": "DateAndTime", "date": "yyyy-MM-dd"},
      {"token": "I", "type": "Image", "pos": [0.5, 0.5]},
      {"token": "C", "text_type": "Plain", "plain": "c", "pos_type": "Custom"})";
  for (int i = 0; i < 6; ++i) osds += R"(,{"token": "x", "text_type": "Plain", "plain": "x"})";
  sim_->config("{\"osds\": " + osds + "]}");
  std::vector<COnvifOSDTextCfg> list;
  ASSERT_EQ(media_.getOsdCfgEx("VideoSource_1", list), 0);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].type, 0);
  EXPECT_EQ(list[0].text, "yyyy-MM-dd.HH:mm:ss");
  EXPECT_EQ(list[1].text, "");
  EXPECT_EQ(list[2].type, 0);
  EXPECT_EQ(list[2].position.min, 7500);
  EXPECT_EQ(list[3].type, 1);
  EXPECT_EQ(list[3].position.min, 0);
  EXPECT_EQ(list[3].position.max, 0);

  std::vector<COnvifOSDTextCfg> write(4);
  write[0].token = "a";
  write[0].text = "dd/MM/yyyy.HH:mm:ss";
  write[1].token = "b";
  write[1].text = "HH:mm:ss";
  write[2].token = "refused";
  write[2].type = 1;
  write[3].token = "d";
  sim_->config(R"({"refuse_osd": "refused"})");
  const size_t before = count("SetOSD");
  EXPECT_EQ(media_.setOsdCfgEx("VideoSource_1", write), 102);
  EXPECT_EQ(count("SetOSD"), before + 3);
  const auto journal = sim_->journal();
  std::vector<std::string> sets;
  for (const auto &e : journal) {
    if (e.op == "SetOSD") sets.push_back(e.body);
  }
  ASSERT_GE(sets.size(), 2u);
  EXPECT_NE(sets[0].find("DateFormat>dd/MM/yyyy<"), std::string::npos) << sets[0];
  EXPECT_NE(sets[0].find("TimeFormat>HH:mm:ss<"), std::string::npos) << sets[0];
  EXPECT_NE(sets[1].find("DateFormat>HH:mm:ss<"), std::string::npos) << sets[1];
}

}  // namespace
}  // namespace ns_RirIRE
