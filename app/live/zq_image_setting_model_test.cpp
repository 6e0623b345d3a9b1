// The image settings model: capabilities from the SDK record and the ZEZE
// reply, values from both, and reads and saves on both device paths
// against the ZEZE device simulator ("SDK3" through the device SDK, "SDK2"
// over the app's own ZEZE client).
#include "app/live/zq_image_setting_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "platform/foundation/main_queue.h"
#include "sdk/api/talvex_sdk_api.h"
#include "vextal/core/vmp_sim_ops_test_support.h"

namespace {

using nlohmann::json;
using ImgModel = ZQImageSettingModel;

// Path tails, not full paths: `asked` compares only the end of a request's path, so one constant
// serves whatever channel number stands before it.
constexpr const char *kImageSetTestCaps = "/Image/Capabilities";
constexpr const char *kImageSetTestEnhance = "/Image/Enhance";

// Puts the six flags in mode order, so an expected row reads by index: {0, 1, 0, 0, 1, 0} means
// modes 1 and 4 are offered.
std::vector<bool> imageSetRotationFlags(const ImgModel &m) {
  return {m.isSupportNormal,      m.isSupportVertical,    m.isSupportHorizontal,
          m.isSupportHorzAndVert, m.isSupportRightRotate, m.isSupportLeftRotate};
}

// ---- capabilities and values, no device

TEST(ImageSettingRecords, SdkRecordMarksAtMostSixteenListedModes) {
  // `count` goes into the record as it stands, even when it disagrees with `list`. With count 2
  // and list {1, 4, 5}, modes 1 and 4 are marked and 5 lies past the count. A negative count acts
  // like zero. `rotation` follows the count alone: one listed mode of 6 or -1 still gives true,
  // though no flag is set.
  struct Case {
    int32_t count;
    std::vector<int32_t> list;
    bool rotation;
    std::vector<bool> flags;
  } cases[] = {
      {0, {1, 2}, false, {0, 0, 0, 0, 0, 0}},
      {-3, {1, 2}, false, {0, 0, 0, 0, 0, 0}},
      {2, {1, 4, 5}, true, {0, 1, 0, 0, 1, 0}},
      {1, {6}, true, {0, 0, 0, 0, 0, 0}},
      {1, {-1}, true, {0, 0, 0, 0, 0, 0}},
      // 20 claimed: only the 16 entries of the list are looked at.
      {20, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0}, true, {1, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    // The record starts zeroed, so the 2D flag, which is not set below, must come out false.
    auto cap = std::make_unique<tagTALVEXImageCapabilities>();
    cap->udwImageRotationModeNum = c.count;
    // Copies without a bound check, so a case may list at most the 16 modes the record has room
    // for.
    std::copy(c.list.begin(), c.list.end(), cap->udwImageRotationModeList);
    cap->bSupportSharpness = 1;
    // 2 instead of 1, to show that a nonzero value other than 1 also counts as support.
    cap->bSupport3DNoiseReduce = 2;
    ImgModel m;
    m.initWithImageCapability(*cap);
    EXPECT_EQ(m.isSupportImageRotation, c.rotation) << c.count;
    EXPECT_EQ(imageSetRotationFlags(m), c.flags) << c.count;
    EXPECT_TRUE(m.isSupportSharpness);
    EXPECT_FALSE(m.isSupport2DNoiseReduce);
    EXPECT_TRUE(m.isSupport3DNoiseReduce);
  }
}

TEST(ImageSettingRecords, ZezeEnhanceUsesNoMoreThanTheList) {
  // The number of modes read is the smaller of the claimed count and the list's length: 9 claimed
  // with {0, 3} marks both, 1 claimed with {2, 5} marks only 2. In the junk row, 4294967297 is
  // 2^32 + 1, whose low 32 bits are 1, the same mode that 1.9 gives when cut to a whole number. A
  // list that is text, or a reply that is no object, turns rotation off altogether.
  struct Case {
    json enhance;
    bool rotation, two, three, sharp;
    std::vector<bool> flags;
  } cases[] = {
      {{{"ImageRotationModeNum", 9}, {"ImageRotationModeList", {0, 3}}, {"IsSupportSharpness", 1}},
       true,
       false,
       false,
       true,
       {1, 0, 0, 1, 0, 0}},
      {{{"ImageRotationModeNum", 1},
        {"ImageRotationModeList", {2, 5}},
        {"IsSupport2DNoiseReduce", 1},
        {"IsSupport3DNoiseReduce", 1}},
       true,
       true,
       true,
       false,
       {0, 0, 1, 0, 0, 0}},
      // A device's junk: modes out of range or not numbers, a list that is
      // not one, flags as texts.
      {{{"ImageRotationModeNum", 3},
        {"ImageRotationModeList", {"1", 4294967297LL, 1.9}},
        {"IsSupport2DNoiseReduce", "1"}},
       true,
       false,
       false,
       false,
       {0, 1, 0, 0, 0, 0}},
      {{{"ImageRotationModeNum", 2}, {"ImageRotationModeList", "0,1"}},
       false,
       false,
       false,
       false,
       {0, 0, 0, 0, 0, 0}},
      {json::array(), false, false, false, false, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    ImgModel m;
    m.initWithDic(c.enhance);
    EXPECT_EQ(m.isSupportImageRotation, c.rotation) << c.enhance;
    EXPECT_EQ(m.isSupport2DNoiseReduce, c.two) << c.enhance;
    EXPECT_EQ(m.isSupport3DNoiseReduce, c.three) << c.enhance;
    EXPECT_EQ(m.isSupportSharpness, c.sharp) << c.enhance;
    EXPECT_EQ(imageSetRotationFlags(m), c.flags) << c.enhance;
  }
}

TEST(ImageSettingRecords, ValuesFromTheDictionaryAndTheRecord) {
  ImgModel m;
  // One key of the seven is left out and one holds text, so both ways of getting 0 are covered in
  // a single call.
  m.initParamentsWithDic(json{{"Brightness", 10},
                              {"Contrast", 20},
                              {"Saturation", "30"},
                              {"ImageRotation", 3},
                              {"2DNoiseReduce", 4.7},
                              {"3DNoiseReduce", -2}});
  EXPECT_EQ(m.brightness, 10);
  EXPECT_EQ(m.contrast, 20);
  EXPECT_EQ(m.saturation, 0);  // not a number
  EXPECT_EQ(m.sharpness, 0);   // absent
  EXPECT_EQ(m.imageRotation, 3);
  // A fraction is cut, not rounded: 4.7 gives 4.
  EXPECT_EQ(m.towDNoiseReduce, 4);
  // Negative values pass through unchanged; the model does not clamp.
  EXPECT_EQ(m.threeDNoiseReduce, -2);

  tagTALVEXImagingEnhance cfg{};
  cfg.udwBrightness = 1;
  cfg.udwContrast = 2;
  cfg.udwSaturation = 3;
  cfg.udwSharpness = 4;
  cfg.udwImageRotation = 5;
  cfg.udw2DNoiseReduce = 6;
  // The largest unsigned 32-bit value has to arrive as 4294967295 and not as -1, so it must be
  // widened to the model's 64-bit field without passing through a signed 32-bit type.
  cfg.udw3DNoiseReduce = 0xFFFFFFFFu;
  m.initParamentsWithImageCfg(cfg);
  // The same model still held the dictionary's values, so this also shows that the record replaces
  // all seven, for example sharpness 0 by 4.
  EXPECT_EQ(std::vector<int64_t>({m.brightness, m.contrast, m.saturation, m.sharpness,
                                  m.imageRotation, m.towDNoiseReduce, m.threeDNoiseReduce}),
            std::vector<int64_t>({1, 2, 3, 4, 5, 6, 4294967295LL}));
}

TEST(ImageSettingRecords, OneModelPerChannelWhileTheChannelLives) {
  auto a = std::make_shared<ZQChannelInfoBean>();
  auto b = std::make_shared<ZQChannelInfoBean>();
  auto ma = ImgModel::imageSettingModel(a);
  ASSERT_NE(ma, nullptr);
  EXPECT_EQ(ImgModel::imageSettingModel(a), ma);
  EXPECT_NE(ImgModel::imageSettingModel(b), ma);
  // A weak pointer, so that the test's own watch on the model does not keep it alive.
  std::weak_ptr<ImgModel> gone = ma;
  ma.reset();
  // Both owners have to go, the local pointer above and the channel here, before the model can be
  // freed.
  a.reset();
  ImgModel::imageSettingModel(b);  // prunes the dead channel's row
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(ImgModel::imageSettingModel(nullptr), nullptr);
}

// ---- on the ZEZE device simulator

class ImageSettingSim : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so the tests share one initialised SDK; the matching cleanup
  // follows the last of them.
  static void SetUpTestSuite() { ASSERT_TRUE(TALVEX_Init()); }
  static void TearDownTestSuite() { TALVEX_Cleanup(); }
  void SetUp() override {
    // The simulator has to be up before a test logs in or builds a device on it. The recording
    // presenter then catches toasts and HUD changes for the assertions.
    ASSERT_TRUE(sim_.start());
    setQMTKPresenter(shown_);
    channel_ = std::make_shared<ZQChannelInfoBean>();
    // Index 1 is what makes the requests go to "/Channels/1/", the path the canned answers below
    // are registered for.
    channel_->channelDetailInfo()->setChannelIndex(1);
  }
  void TearDown() override {
    // Logs out only if a handle is still held. An "SDK2" device has none here, and loops that log
    // out themselves set the handle to null so that it is not logged out twice.
    if (device_ && device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    setQMTKPresenter(nullptr);
  }
  void sdk3() {
    device_ = zeze_app_test::sdk3LoginOn(sim_);
    // The SDK path needs a live login handle; on failure the device's last error code is printed.
    ASSERT_NE(device_->userId1(), nullptr) << device_->lastErrorCode();
  }
  // No SDK login on this path: the type set here is what sends the model to its own ZEZE client.
  void sdk2() {
    device_ = zeze_app_test::deviceOn(sim_, "cam");
    device_->setSdkType("SDK2");
  }
  // Callers pass only the inner image object, such as {"enhance": ...}; the nesting the
  // simulator's configuration expects is added here.
  void state(const json &image) { sim_.config(json{{"family_state", {{"image", image}}}}.dump()); }

  struct Outcome {
    int calls = 0;
    bool ok = false;
  };
  // Runs one read or save and waits on the main queue for its block.
  template <class Start>
  Outcome wait(Start start) {
    // Shared with the block instead of kept on the stack: if the wait gives up and the block runs
    // later, it still writes to memory that exists.
    auto out = std::make_shared<Outcome>();
    start([out](bool ok) {
      ++out->calls;
      out->ok = ok;
    });
    // The result block arrives on the main queue, so the queue has to be run from here. Tests then
    // compare `calls` with 1, which catches a block that was run twice by the time the wait ended.
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return out->calls > 0; }, 20));
    return *out;
  }
  Outcome read() {
    // Capturing by reference is fine because `wait` calls this before it returns; the fields are
    // read at that moment, so a test may swap `model_` or `device_` between reads.
    return wait([&](ImgModel::ResultBlock b) {
      model_->getImageInfoWithDevceiInfo(device_, channel_, std::move(b));
    });
  }
  Outcome save(const ImgModel::Params &p) {
    return wait([&](ImgModel::ResultBlock b) {
      model_->saveImageParamsWithDevceiInfo(device_, channel_, p, std::move(b));
    });
  }
  // The answered requests whose path ends with `tail`, as "METHOD".
  std::vector<std::string> asked(const std::string &tail) {
    std::vector<std::string> out;
    // The length check comes first because the subtraction is unsigned: a path shorter than the
    // tail would wrap to a huge offset and `compare` would throw. The methods keep the simulator's
    // order, on which comparisons such as {"GET", "PUT"} rely.
    for (const auto &r : sim_.answeredUnder("/ZEZE/V1.0/Channels/"))
      if (r.path.size() >= tail.size() &&
          r.path.compare(r.path.size() - tail.size(), tail.size(), tail) == 0)
        out.push_back(r.method);
    return out;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : shown_->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }
  bool hudDismissed() const {
    // Held in a local so that `begin` and `end` belong to the same vector.
    auto calls = shown_->calls();
    return std::any_of(calls.begin(), calls.end(), [](const auto &c) {
      // Matches any dismissal since the recorder was last cleared, not just the latest HUD state,
      // so clear it before the call under test.
      return c.what == "hud" && c.kind == int(QMTKHudState::Hidden);
    });
  }
  // Expected rows must follow this order: in {40, 41, 42, 43, 2, 44, 45} the 2 is the rotation and
  // the last two are 2D and 3D noise reduction.
  std::vector<int64_t> values() const {
    return {model_->brightness,       model_->contrast,      model_->saturation,
            model_->sharpness,        model_->imageRotation, model_->towDNoiseReduce,
            model_->threeDNoiseReduce};
  }

  // Declared first and therefore destroyed last, after the model, channel and device that use it.
  zeze_app_test::SimDevice sim_;
  std::shared_ptr<QMTKRecordingPresenter> shown_ = std::make_shared<QMTKRecordingPresenter>();
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
  std::shared_ptr<ImgModel> model_ = std::make_shared<ImgModel>();
};

// All seven values differ, so two fields mixed up on the way would show.
const json kImageSetTestValues = {{"Brightness", 40},   {"Contrast", 41},     {"Saturation", 42},
                                  {"Sharpness", 43},    {"ImageRotation", 2}, {"2DNoiseReduce", 44},
                                  {"3DNoiseReduce", 45}};
// Differs from the device's values in two places only: brightness 40 becomes 140 and rotation 2
// becomes 0. The zero checks that a sent 0 is stored like any other value.
const ImgModel::Params kImageSetTestSent = {
    {"Brightness", 140},  {"Contrast", 41},      {"Saturation", 42},   {"Sharpness", 43},
    {"ImageRotation", 0}, {"2DNoiseReduce", 44}, {"3DNoiseReduce", 45}};

TEST_F(ImageSettingSim, BothPathsReadCapabilitiesOnceAndTheValuesEachTime) {
  for (bool zeze : {false, true}) {
    SCOPED_TRACE(zeze ? "SDK2" : "SDK3");
    // Each pass counts requests from zero; without the reset, the first pass's would be added to
    // the second's.
    sim_.reset();
    // Capabilities are remembered per channel, so the second pass needs a new record or it would
    // not ask for them.
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
    model_ = std::make_shared<ImgModel>();
    zeze ? sdk2() : sdk3();
    state({{"enhance", kImageSetTestValues}});
    Outcome first = read();
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.ok) << ::testing::PrintToString(toasts());
    EXPECT_TRUE(channel_->hasGotimageCapality());
    EXPECT_TRUE(channel_->isSupportImageCfg());
    EXPECT_TRUE(model_->isSupportSharpness);
    EXPECT_TRUE(model_->isSupport2DNoiseReduce);
    EXPECT_FALSE(model_->isSupport3DNoiseReduce);
    EXPECT_TRUE(model_->isSupportImageRotation);
    // Modes 0 and 2, expected alike from the SDK record and the ZEZE reply.
    EXPECT_EQ(imageSetRotationFlags(*model_), std::vector<bool>({1, 0, 1, 0, 0, 0}));
    EXPECT_FALSE(model_->isVMS);
    EXPECT_EQ(values(), std::vector<int64_t>({40, 41, 42, 43, 2, 44, 45}));

    // Only brightness changes, 40 to 7, so the next read can pass only by fetching the values
    // again.
    state({{"enhance",
            {{"Brightness", 7},
             {"Contrast", 41},
             {"Saturation", 42},
             {"Sharpness", 43},
             {"ImageRotation", 2},
             {"2DNoiseReduce", 44},
             {"3DNoiseReduce", 45}}}});
    EXPECT_TRUE(read().ok);
    EXPECT_EQ(model_->brightness, 7);
    // Two reads have been made: one capability request in total, but one value request for each
    // read.
    EXPECT_EQ(asked(kImageSetTestCaps).size(), 1u);
    EXPECT_EQ(asked(kImageSetTestEnhance), std::vector<std::string>({"GET", "GET"}));
    EXPECT_TRUE(toasts().empty());
    if (device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    // Cleared after the logout so that `TearDown` does not log the same handle out again.
    device_->setUserId1(nullptr);
  }
}

TEST_F(ImageSettingSim, ChannelWithoutImageConfigurationIsNotAskedForValues) {
  for (bool zeze : {false, true}) {
    SCOPED_TRACE(zeze ? "SDK2" : "SDK3");
    sim_.reset();
    // Toasts are compared as a complete list, so those of the previous pass have to go.
    shown_->clear();
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
    model_ = std::make_shared<ImgModel>();
    zeze ? sdk2() : sdk3();
    state(
        {{"capabilities",
          {{"IsSupportCfg", 0},
           {"Enhance", {{"ImageRotationModeNum", 0}, {"ImageRotationModeList", json::array()}}}}}});
    Outcome r = read();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    // The capability request succeeded and reported no image configuration, so the text carries no
    // error code, unlike the "(8)" shown when the device refuses the request.
    EXPECT_EQ(toasts(), std::vector<std::string>({"设备不支持"}));
    EXPECT_TRUE(asked(kImageSetTestEnhance).empty());
    if (device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    device_->setUserId1(nullptr);
  }
}

TEST_F(ImageSettingSim, RecorderBehindAPlatformIsReadWithItsPlatformHandle) {
  sdk3();
  // The platform's handle is the only one the record holds: a read through
  // the device's own would fail.
  device_->setUserId2(device_->userId1());
  device_->setUserId1(nullptr);
  device_->setDVRType(2);
  state({{"enhance", kImageSetTestValues}});
  Outcome r = read();
  // The read succeeds although no capabilities were asked for and `isSupportImageCfg` stays false:
  // behind a platform that flag does not hold back the value read.
  EXPECT_TRUE(r.ok) << ::testing::PrintToString(toasts());
  EXPECT_TRUE(model_->isVMS);
  EXPECT_FALSE(model_->isSupportSharpness);
  EXPECT_FALSE(model_->isSupportImageRotation);
  EXPECT_FALSE(channel_->isSupportImageCfg());
  // Marked as read all the same, even though no capability request reached the device.
  EXPECT_TRUE(channel_->hasGotimageCapality());
  EXPECT_TRUE(asked(kImageSetTestCaps).empty());
  EXPECT_EQ(model_->brightness, 40);

  ASSERT_TRUE(save(kImageSetTestSent).ok);
  EXPECT_EQ(asked(kImageSetTestEnhance), std::vector<std::string>({"GET", "PUT"}));
  // Hands the login back to the field `TearDown` looks at; otherwise the session would not be
  // logged out.
  device_->setUserId1(device_->userId2());
}

TEST_F(ImageSettingSim, CapabilityFailuresToastAndAnswerNo) {
  // A route key is the method and the full path; the answer registered for it replaces the
  // simulator's own.
  const std::string caps = "GET /ZEZE/V1.0/Channels/1/Image/Capabilities";
  const std::string failed = "图像参数获取失败，请重试";
  struct Case {
    bool zeze;
    json answer;
    std::string toast;
  } cases[] = {
      {false, {{"json", zeze_app_test::envelope(4)}}, failed},
      {true, {{"json", zeze_app_test::envelope(4)}}, failed},
      {true, {{"json", zeze_app_test::envelope(0)}}, failed},  // no "Data"
      {true,
       {{"json", zeze_app_test::envelope(0, {{"IsSupportCfg", 1}})}},
       failed},  // no "Enhance"
      // A camera without the feature says so; trying again would not help.
      {false, {{"json", zeze_app_test::envelope(8)}}, "设备不支持(8)"},
      {true, {{"json", zeze_app_test::envelope(8)}}, "设备不支持(8)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer.dump());
    sim_.reset();
    shown_->clear();
    channel_ = std::make_shared<ZQChannelInfoBean>();
    channel_->channelDetailInfo()->setChannelIndex(1);
    c.zeze ? sdk2() : sdk3();
    zeze_app_test::route(sim_, caps, c.answer);
    Outcome r = read();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(toasts(), std::vector<std::string>({c.toast}));
    // A failed capability read leaves the channel unmarked, so a later read asks again instead of
    // going on with unset flags.
    EXPECT_FALSE(channel_->hasGotimageCapality());
    EXPECT_TRUE(asked(kImageSetTestEnhance).empty());
    zeze_app_test::route(sim_, caps, nullptr);
    if (device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    device_->setUserId1(nullptr);
  }
}

TEST_F(ImageSettingSim, ZezeValueRepliesWithoutSharpnessOrData) {
  sdk2();
  const std::string get = "GET /ZEZE/V1.0/Channels/1/Image/Enhance";
  zeze_app_test::route(sim_, get,
                       {{"json", zeze_app_test::envelope(0, {{"Brightness", 9},
                                                             {"Contrast", 8},
                                                             {"Saturation", 7},
                                                             {"ImageRotation", 1},
                                                             {"2DNoiseReduce", 6},
                                                             {"3DNoiseReduce", 5}})}});
  // A leftover value, to prove that an absent key overwrites the field with 0 and does not merely
  // leave it alone.
  model_->sharpness = 99;
  ASSERT_TRUE(read().ok);
  EXPECT_EQ(values(), std::vector<int64_t>({9, 8, 7, 0, 1, 6, 5}));

  // Code 0 without "Data": NO, nothing shown, values kept.
  zeze_app_test::route(sim_, get, {{"json", zeze_app_test::envelope(0)}});
  // The read above already fetched the capabilities for this channel, so what fails here is the
  // value request alone.
  Outcome r = read();
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(model_->brightness, 9);

  // A refusal is toasted.
  zeze_app_test::route(sim_, get, {{"json", zeze_app_test::envelope(3)}});
  EXPECT_FALSE(read().ok);
  // The recorder was not cleared in this test, so one entry means that only the refusal showed a
  // toast and the reply without data did not.
  EXPECT_EQ(toasts(), std::vector<std::string>({"图像参数获取失败，请重试"}));
  EXPECT_EQ(model_->brightness, 9);
}

TEST_F(ImageSettingSim, SdkValueReadFailureIsToasted) {
  sdk3();
  zeze_app_test::route(sim_, "GET /ZEZE/V1.0/Channels/1/Image/Enhance",
                       {{"json", zeze_app_test::envelope(3)}});
  Outcome r = read();
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(toasts(), std::vector<std::string>({"图像参数获取失败，请重试"}));
  // The capabilities arrived before the values failed, and the mark is kept: the two steps succeed
  // or fail separately.
  EXPECT_TRUE(channel_->hasGotimageCapality());
}

TEST_F(ImageSettingSim, SaveTakesAllSevenSentValuesOnlyOnSuccess) {
  for (bool zeze : {false, true}) {
    SCOPED_TRACE(zeze ? "SDK2" : "SDK3");
    sim_.reset();
    shown_->clear();
    // The model is new in each pass but the channel is not, so the second pass finds the
    // capabilities already read and asks for the values only. That is enough here, as only values
    // are checked.
    model_ = std::make_shared<ImgModel>();
    zeze ? sdk2() : sdk3();
    state({{"enhance", kImageSetTestValues}});
    ASSERT_TRUE(read().ok);

    Outcome ok = save(kImageSetTestSent);
    EXPECT_EQ(ok.calls, 1);
    EXPECT_TRUE(ok.ok);
    EXPECT_TRUE(hudDismissed());
    // Brightness 140 and rotation 0 are the two sent values that differ from what was read, so the
    // model took them from the save.
    EXPECT_EQ(values(), std::vector<int64_t>({140, 41, 42, 43, 0, 44, 45}));
    // The device holds them too.
    auto fresh = std::make_shared<ImgModel>();
    // `read` works on `model_`, so an empty model takes its place for one read. What it then holds
    // can only have come from the device; the second swap puts the saved model back.
    std::swap(model_, fresh);
    ASSERT_TRUE(read().ok);
    EXPECT_EQ(values(), std::vector<int64_t>({140, 41, 42, 43, 0, 44, 45}));
    std::swap(model_, fresh);

    // Drops the first save's HUD dismissal, so the checks below speak of the refused save alone.
    shown_->clear();
    zeze_app_test::route(sim_, "PUT /ZEZE/V1.0/Channels/1/Image/Enhance",
                         {{"json", zeze_app_test::envelope(5)}});
    ImgModel::Params other = kImageSetTestSent;
    // A value the model must not take: after the refusal contrast has to be still 41, not 200.
    other["Contrast"] = 200;
    Outcome bad = save(other);
    EXPECT_EQ(bad.calls, 1);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(hudDismissed());
    // The model shows nothing when a save fails; the caller learns of it only through the block's
    // NO.
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(values(), std::vector<int64_t>({140, 41, 42, 43, 0, 44, 45}));
    zeze_app_test::route(sim_, "PUT /ZEZE/V1.0/Channels/1/Image/Enhance", nullptr);
    if (device_->userId1()) ZQTalvexSDK::logoutSDK3(device_);
    device_->setUserId1(nullptr);
  }
}

// ---- an "SDK2" recorder on the VMP recorder simulator, its ZEZE web routes

TEST(ImageSettingRecorder, ReadAndSaveOnTheRecordersWebPort) {
  vextal::testing::VmpOpsSim sim;
  sim.reset();
  auto shown = std::make_shared<QMTKRecordingPresenter>();
  setQMTKPresenter(shown);
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto local = std::make_shared<ZQLocalDeviceInfoBean>();
  local->ip = "127.0.0.1";
  local->port = sim.web;
  local->deviceUserName = "admin";
  local->password = "secret";
  local->sdkTypeProtocol = "SDK2";
  device->setLocalDeviceInfo(local);
  device->setSdkType("SDK2");
  device->setDVRType(1);
  device->setUserId(1);  // the VexTal login the ZEZE client asks about
  auto channel = std::make_shared<ZQChannelInfoBean>();
  // Index 3, so the requests checked at the end go to "/Channels/3/".
  channel->channelDetailInfo()->setChannelIndex(3);
  auto model = std::make_shared<ImgModel>();
  // Does for this test what the fixture's `wait` does: the counters are shared with the block, and
  // the main queue is run until it has been called.
  auto run = [&](auto start) {
    auto calls = std::make_shared<int>(0);
    auto ok = std::make_shared<bool>(false);
    start([calls, ok](bool r) {
      ++*calls;
      *ok = r;
    });
    EXPECT_TRUE(platform::mainQueue()->runUntil([&] { return *calls > 0; }, 20));
    EXPECT_EQ(*calls, 1);
    return *ok;
  };
  auto read = [&] {
    return run([&](ImgModel::ResultBlock b) {
      model->getImageInfoWithDevceiInfo(device, channel, std::move(b));
    });
  };
  ASSERT_TRUE(read());
  EXPECT_TRUE(model->isSupportSharpness);
  EXPECT_FALSE(model->isSupport2DNoiseReduce);
  EXPECT_TRUE(model->isSupport3DNoiseReduce);
  // Modes 0, 1 and 5 are offered, which makes the rotation 5 saved below one of the listed modes.
  EXPECT_EQ(imageSetRotationFlags(*model), std::vector<bool>({1, 1, 0, 0, 0, 1}));
  EXPECT_EQ(model->brightness, 60);
  EXPECT_EQ(model->imageRotation, 1);

  ImgModel::Params sent = {{"Brightness", 61},   {"Contrast", 61},     {"Saturation", 62},
                           {"Sharpness", 63},    {"ImageRotation", 5}, {"2DNoiseReduce", 0},
                           {"3DNoiseReduce", 64}};
  ASSERT_TRUE(run([&](ImgModel::ResultBlock b) {
    model->saveImageParamsWithDevceiInfo(device, channel, sent, std::move(b));
  }));
  // Rotation went from 1 to 5 without a new read, so the model took it from the values it sent.
  EXPECT_EQ(model->imageRotation, 5);
  // Wiped by hand so that the 61 after the next read can only come from the recorder.
  model->brightness = 0;
  ASSERT_TRUE(read());
  EXPECT_EQ(model->brightness, 61);
  EXPECT_EQ(model->imageRotation, 5);

  // A refused write keeps the values; the capabilities were asked once.
  sim.config(R"({"image_status": 7})");
  sent["Brightness"] = 9;
  // Goes to the recorder after it was set to refuse, so the block must answer NO and the 9 must
  // not reach the model.
  EXPECT_FALSE(run([&](ImgModel::ResultBlock b) {
    model->saveImageParamsWithDevceiInfo(device, channel, sent, std::move(b));
  }));
  EXPECT_EQ(model->brightness, 61);
  EXPECT_EQ(sim.webRequests("/ZEZE/V1.0/Channels/3/Image/Capabilities").size(), 1u);
  const auto puts = sim.webRequests("/ZEZE/V1.0/Channels/3/Image/Enhance");
  // Holds reads as well as writes, in order: read, save, read, refused save. Index 1 is therefore
  // the first save, whose body is checked next.
  ASSERT_EQ(puts.size(), 4u);
  // Compared as parsed JSON, so the order of keys in the body does not matter, but each of the
  // seven must be there as a number and nothing else may be.
  EXPECT_EQ(json::parse(puts[1].body), json(ImgModel::Params{{"Brightness", 61},
                                                             {"Contrast", 61},
                                                             {"Saturation", 62},
                                                             {"Sharpness", 63},
                                                             {"ImageRotation", 5},
                                                             {"2DNoiseReduce", 0},
                                                             {"3DNoiseReduce", 64}}));
  const auto calls = shown->calls();
  // Covers the refused save too: it was answered with NO and showed no toast.
  EXPECT_TRUE(
      std::none_of(calls.begin(), calls.end(), [](const auto &c) { return c.what == "toast"; }));
  // There is no fixture here to do it, so the presenter is taken off by hand before the next test.
  setQMTKPresenter(nullptr);
}

}  // namespace
