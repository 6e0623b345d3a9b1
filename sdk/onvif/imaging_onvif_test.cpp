// The imaging service object against tools/onvif_sim.py: settings read and
// written back whole (elements the SDK does not model included), options and
// focus moves.
#include "sdk/onvif/imaging_onvif.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "sdk/onvif/onvif_sim_test_support.h"

namespace ns_RirIRE {
namespace {

using onvif_test::OnvifSim;

std::string jsonText(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string compact(const std::string &body) {
  return std::regex_replace(body, std::regex(">\\s+<"), "><");
}

// The device's settings: every kind of element, modelled or not.
const std::string kBacklight =
    "<tt:BacklightCompensation><tt:Mode>OFF</tt:Mode></tt:BacklightCompensation>";
const std::string kExposure =
    "<tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:MinExposureTime>33</tt:MinExposureTime>"
    "</tt:Exposure>";
const std::string kFocus =
    "<tt:Focus><tt:AutoFocusMode>AUTO</tt:AutoFocusMode><tt:DefaultSpeed>0.5</tt:DefaultSpeed>"
    "</tt:Focus>";
const std::string kTail =
    "<tt:WideDynamicRange><tt:Mode>ON</tt:Mode><tt:Level>70</tt:Level></tt:WideDynamicRange>"
    "<tt:WhiteBalance><tt:Mode>AUTO</tt:Mode></tt:WhiteBalance>";
std::string defog(const std::string &mode, const std::string &level) {
  return "<tt:Extension><tt:Extension><tt:Extension><tt:Defogging><tt:Mode>" + mode +
         "</tt:Mode><tt:Level>" + level +
         "</tt:Level></tt:Defogging></tt:Extension></tt:Extension></tt:Extension>";
}
std::string settings(const std::string &ir = "<tt:IrCutFilter>AUTO</tt:IrCutFilter>",
                     const std::string &ext = defog("OFF", "10"),
                     const std::string &saturation = "<tt:ColorSaturation>45</tt:ColorSaturation>",
                     const std::string &focus = kFocus) {
  return kBacklight + "<tt:Brightness>55</tt:Brightness>" + saturation +
         "<tt:Contrast>60</tt:Contrast>" + kExposure + focus + ir +
         "<tt:Sharpness>35</tt:Sharpness>" + kTail + ext;
}

class OnvifImaging : public ::testing::Test {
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
    imaging_.setLoginInfo(sim_->loginInfo());
    imaging_.setImagingUrl(sim_->url("/onvif/imaging_service"));
  }
  void device(const std::string &xml) { sim_->config("{\"imaging_xml\": " + jsonText(xml) + "}"); }
  // The ImagingSettings content of the last write.
  std::string written() {
    std::smatch m;
    const std::string body = compact(sim_->lastBody("SetImagingSettings"));
    if (!std::regex_search(body, m,
                           std::regex("<timg:ImagingSettings>(.*)</timg:ImagingSettings>"))) {
      return "(none)";
    }
    return m[1];
  }
  static OnvifSim *sim_;
  CImagingOnvif imaging_;
};
OnvifSim *OnvifImaging::sim_ = nullptr;

TEST_F(OnvifImaging, SettingsReadEveryModelledElement) {
  device(settings());
  COnvifImagingSettings s;
  ASSERT_EQ(imaging_.getImagingSettings("VideoSource_1", s), 0);
  EXPECT_FLOAT_EQ(s.brightness, 55);
  EXPECT_FLOAT_EQ(s.colorSaturation, 45);
  EXPECT_FLOAT_EQ(s.contrast, 60);
  EXPECT_EQ(s.focusMode, 0);
  EXPECT_EQ(s.irCutFilterMode, 2);
  EXPECT_FLOAT_EQ(s.sharpness, 35);
  EXPECT_EQ(s.defoggingMode, "OFF");
  EXPECT_FLOAT_EQ(s.defoggingLevel, 10);

  // A reply without Sharpness leaves the caller's value.
  device("<tt:Brightness>1</tt:Brightness>");
  COnvifImagingSettings partial;
  partial.sharpness = 7;
  ASSERT_EQ(imaging_.getImagingSettings("VideoSource_1", partial), 0);
  EXPECT_FLOAT_EQ(partial.sharpness, 7);
  EXPECT_FLOAT_EQ(partial.brightness, 1);

  sim_->config(R"({"replies": {"GetImagingSettings": ""}})");
  EXPECT_EQ(imaging_.getImagingSettings("VideoSource_1", partial), -1);
  EXPECT_EQ(imaging_.setImagingSettings("VideoSource_1", 2, partial), -1);
  EXPECT_EQ(sim_->lastBody("SetImagingSettings"), "");
}

TEST_F(OnvifImaging, KindTwoRoundTripsWithTheUnmodelledElementsEchoed) {
  device(settings());
  COnvifImagingSettings s;
  s.brightness = 70;
  s.colorSaturation = 30;
  s.contrast = 20;
  s.sharpness = 10;
  ASSERT_EQ(imaging_.setImagingSettings("VideoSource_1", 2, s), 0);
  const std::string want = kBacklight +
                           "<tt:Brightness>70</tt:Brightness><tt:ColorSaturation>30"
                           "</tt:ColorSaturation><tt:Contrast>20</tt:Contrast>" +
                           kExposure + kFocus +
                           "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>10</tt:Sharpness>" +
                           kTail + defog("OFF", "10");
  EXPECT_EQ(written(), want);
  EXPECT_NE(compact(sim_->lastBody("SetImagingSettings"))
                .find("<timg:ForcePersistence>true</timg:ForcePersistence>"),
            std::string::npos);
  COnvifImagingSettings back;
  ASSERT_EQ(imaging_.getImagingSettings("VideoSource_1", back), 0);
  EXPECT_FLOAT_EQ(back.brightness, 70);
  EXPECT_FLOAT_EQ(back.colorSaturation, 30);
  EXPECT_FLOAT_EQ(back.sharpness, 10);
}

TEST_F(OnvifImaging, EachKindChangesOnlyItsElements) {
  COnvifImagingSettings s;
  s.brightness = 1;
  s.colorSaturation = 2;
  s.contrast = 3;
  s.sharpness = 4;
  s.focusMode = 1;
  s.irCutFilterMode = 1;
  s.defoggingMode = "AUTO-0123456789ABCD";  // 20 characters
  s.defoggingLevel = 80;
  const std::string noIr;
  const std::string noExt;
  const std::string noSat;
  const std::string manual =
      "<tt:Focus><tt:AutoFocusMode>MANUAL</tt:AutoFocusMode><tt:DefaultSpeed>0.5"
      "</tt:DefaultSpeed></tt:Focus>";
  const std::string five = kBacklight +
                           "<tt:Brightness>1</tt:Brightness><tt:ColorSaturation>45"
                           "</tt:ColorSaturation><tt:Contrast>3</tt:Contrast>" +
                           kExposure + kFocus +
                           "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>4</tt:Sharpness>" +
                           kTail + defog("OFF", "10");
  const std::string twoNoSat = kBacklight +
                               "<tt:Brightness>1</tt:Brightness><tt:ColorSaturation>2"
                               "</tt:ColorSaturation><tt:Contrast>3</tt:Contrast>" +
                               kExposure + kFocus +
                               "<tt:IrCutFilter>AUTO</tt:IrCutFilter><tt:Sharpness>4"
                               "</tt:Sharpness>" +
                               kTail + defog("OFF", "10");
  struct Case {
    const char *name;
    int kind;
    std::string device;
    std::string sent;
  } cases[] = {
      {"focus mode", 1, settings(),
       settings("<tt:IrCutFilter>AUTO</tt:IrCutFilter>", defog("OFF", "10"),
                "<tt:ColorSaturation>45</tt:ColorSaturation>", manual)},
      {"saturation sent though not reported", 2,
       settings("<tt:IrCutFilter>AUTO</tt:IrCutFilter>", defog("OFF", "10"), noSat), twoNoSat},
      {"defogging cut to 15 characters", 3, settings(),
       settings("<tt:IrCutFilter>AUTO</tt:IrCutFilter>", defog("AUTO-0123456789", "80"))},
      {"defogging absent", 3, settings("<tt:IrCutFilter>AUTO</tt:IrCutFilter>", noExt),
       settings("<tt:IrCutFilter>AUTO</tt:IrCutFilter>", noExt)},
      {"IR-cut filter", 4, settings(), settings("<tt:IrCutFilter>OFF</tt:IrCutFilter>")},
      {"IR-cut filter absent", 4, settings(noIr), settings(noIr)},
      {"saturation untouched", 5, settings(), five},
      {"unknown kind", 7, settings(), settings()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    device(c.device);
    ASSERT_EQ(imaging_.setImagingSettings("VideoSource_1", c.kind, s), 0);
    EXPECT_EQ(written(), c.sent);
  }
}

TEST_F(OnvifImaging, OptionsAndFocusMoves) {
  sim_->config(R"({"imaging_options": {"Brightness": [-1, 100], "Contrast": [5, 50],
                   "Sharpness": [0, 15]}})");
  COnvifImageOptions o;
  o.colorSaturation = {9, 9};
  ASSERT_EQ(imaging_.getImagingOptions("VideoSource_1", o), 0);
  EXPECT_FLOAT_EQ(o.brightness.min, -1);
  EXPECT_FLOAT_EQ(o.brightness.max, 100);
  EXPECT_FLOAT_EQ(o.contrast.min, 5);
  EXPECT_FLOAT_EQ(o.sharpness.max, 15);
  EXPECT_FLOAT_EQ(o.colorSaturation.max, 9);
  sim_->config(R"({"replies": {"GetOptions": ""}})");
  EXPECT_EQ(imaging_.getImagingOptions("VideoSource_1", o), -1);

  COnvifFocusMove move;
  move.absolutePosition = 3;
  move.continuousSpeed = -0.5f;
  ASSERT_EQ(imaging_.moveImagingFocus("VideoSource_1", move), 0);
  EXPECT_NE(compact(sim_->lastBody("ImagingMove"))
                .find("<timg:VideoSourceToken>VideoSource_1</timg:VideoSourceToken><timg:Focus>"
                      "<tt:Continuous><tt:Speed>-0.5</tt:Speed></tt:Continuous></timg:Focus>"),
            std::string::npos)
      << sim_->lastBody("ImagingMove");
  ASSERT_EQ(imaging_.stopImagingFocus("VideoSource_1"), 0);
  EXPECT_FALSE(sim_->lastBody("ImagingStop").empty());

  CImagingOnvif none;
  EXPECT_EQ(none.stopImagingFocus("VideoSource_1"), -1);
}

}  // namespace
}  // namespace ns_RirIRE
