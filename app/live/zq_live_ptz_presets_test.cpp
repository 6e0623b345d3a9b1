// The live model's preset operations: the numbering rule as a table, then
// reading, adding and deleting on tools/zeze_sim.py as a camera and as a
// recorder, with the toasts the user would see.
#include "app/live/zq_live_ptz_presets.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_model_test_support.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using zq_live::ZQLivePtzPresets;

std::vector<ZQChannelPTZInfo> ptzPresetsNumbered(const std::vector<int32_t> &ids) {
  std::vector<ZQChannelPTZInfo> out;
  for (int32_t id : ids) out.push_back({id, "p" + std::to_string(id)});
  return out;
}

std::vector<int32_t> ptzPresetIds(const std::vector<ZQChannelPTZInfo> &list) {
  std::vector<int32_t> out;
  for (const auto &p : list) out.push_back(p.ID);
  return out;
}

std::vector<int32_t> ptzCountingUpFrom(int32_t first, int32_t n) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(first + i);
  return out;
}

TEST(PtzPresetRules, NewNumberFillsTheFirstGap) {
  struct Case {
    std::vector<int32_t> ids;
    int32_t next;
  } cases[] = {
      {{}, 1},
      {{1, 2, 3}, 4},
      {{2, 3}, 1},
      {{1, 2, 4, 5}, 3},
      {{1}, 2},
      {{5}, 1},
      {{1, 3, 4}, 2},
      {ptzCountingUpFrom(1, 255), 256},
      // A number listed twice: the next free one, not one that is taken.
      {{1, 2, 2, 3}, 4},
      {{1, 1, 3}, 2},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ZQLivePtzPresets::nextPresetNumber(ptzPresetsNumbered(c.ids)), c.next)
        << testing::PrintToString(c.ids);
}

TEST(PtzPresetRules, BodySortAndPercentFill) {
  ZQChannelPTZInfo preset{7, "Gate"};
  EXPECT_EQ(ZQLivePtzPresets::setPtzInfoDictionary(preset),
            (nlohmann::json{{"ID", 7}, {"Name", "Gate"}}));
  auto list = ptzPresetsNumbered({4, 1, 3});
  ZQLivePtzPresets::sorPTZInfo(list);
  EXPECT_EQ(ptzPresetIds(list), (std::vector<int32_t>{1, 3, 4}));
  // A value holding '%' is not read as a place of its own.
  EXPECT_EQ(ZQLivePtzPresets::fillPercents("a: % %!", {"1", "50%"}), "a: 1 50%!");
  EXPECT_EQ(ZQLivePtzPresets::fillPercents("% and %", {"x"}), "x and %");
}

class PtzPresetsSim : public ::testing::Test {
 protected:
  void SetUp() override {
    setQMTKPresenter(toasts_);
    ASSERT_TRUE(sim_.start());
    channel_->channelDetailInfo()->setChannelIndex(1);
  }
  void TearDown() override { setQMTKPresenter(nullptr); }

  ZQLivePtzPresets::Target on(int32_t dvrType) {
    auto device = zeze_app_test::deviceOn(sim_, "ptz", dvrType);
    device->setSdkType("SDK2");
    return {device, channel_};
  }
  void holdPresets(const std::vector<int32_t> &ids, bool putCreates = false) {
    nlohmann::json list = nlohmann::json::array();
    for (int32_t id : ids) list.push_back({{"ID", id}, {"Name", "p" + std::to_string(id)}});
    sim_.config(nlohmann::json{
        {"family_state", {{"ptz", {{"presets", {{"1", list}}}, {"put_creates", putCreates}}}}}}
                    .dump());
  }
  std::vector<ZQChannelPTZInfo> onDevice(const ZQLivePtzPresets::Target &target) {
    std::vector<ZQChannelPTZInfo> list;
    EXPECT_TRUE(ZQLivePtzPresets::loadPtzPersetsList(target, list));
    return list;
  }
  // The last toast shown, after the main queue ran; the HUD went first.
  std::string shownToast() {
    platform::mainQueue()->drain();
    std::string text;
    bool hudGone = false;
    for (const auto &c : toasts_->calls()) {
      if (c.what == "hud" && c.kind == static_cast<int>(QMTKHudState::Hidden)) hudGone = true;
      if (c.what == "toast") {
        EXPECT_TRUE(hudGone) << c.text;
        EXPECT_EQ(c.kind, static_cast<int>(QMTKToastKind::Error)) << c.text;
        text = c.text;
      }
    }
    return text;
  }
  size_t sent(const std::string &path) { return sim_.requestsTo(path).size(); }
  static std::string text(const char *key) { return platform::Localizer::localizedString(key); }

  std::shared_ptr<QMTKRecordingPresenter> toasts_ = std::make_shared<QMTKRecordingPresenter>();
  zeze_app_test::SimDevice sim_;
  std::shared_ptr<ZQChannelInfoBean> channel_ = std::make_shared<ZQChannelInfoBean>();
};

TEST_F(PtzPresetsSim, LoadSortsAndACameraAddsUnderTheTypedName) {
  holdPresets({4, 1, 3});
  auto camera = on(0);
  EXPECT_EQ(ptzPresetIds(onDevice(camera)), (std::vector<int32_t>{1, 3, 4}));
  ZQLivePtzPresets::addPtzPersetCtrl(camera, std::string("Gate"));
  EXPECT_EQ(shownToast(),
            ZQLivePtzPresets::fillPercents(text("预置位: % %添加成功"), {"2", "Gate"}));
  auto after = onDevice(camera);
  ASSERT_EQ(ptzPresetIds(after), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(after[1].ptzName, "Gate");
}

TEST_F(PtzPresetsSim, AtMost256Presets) {
  auto camera = on(0);
  holdPresets(ptzCountingUpFrom(1, 255));
  ZQLivePtzPresets::addPtzPersetCtrl(camera, std::string("last"));
  EXPECT_EQ(shownToast(),
            ZQLivePtzPresets::fillPercents(text("预置位: % %添加成功"), {"256", "last"}));
  EXPECT_EQ(onDevice(camera).size(), 256u);

  toasts_->clear();
  const size_t posts = sent("/ZEZE/V1.0/Channels/1/PTZ/Presets");
  ZQLivePtzPresets::addPtzPersetCtrl(camera, std::string("one more"));
  EXPECT_EQ(shownToast(), text("预置位数已达到上限（256），添加失败"));
  // Only the read went out.
  EXPECT_EQ(sent("/ZEZE/V1.0/Channels/1/PTZ/Presets"), posts + 1);
  EXPECT_EQ(onDevice(camera).size(), 256u);
}

TEST_F(PtzPresetsSim, ARecorderNamesItsPresetsByThreeDigits) {
  holdPresets({1, 2, 4}, true);
  auto recorder = on(1);
  ZQLivePtzPresets::addPtzPersetCtrl(recorder, std::string("typed"));
  EXPECT_EQ(shownToast(), ZQLivePtzPresets::fillPercents(text("预置位: %添加成功"), {"3"}));
  EXPECT_EQ(sent("/ZEZE/V1.0/Channels/1/PTZ/Presets/3"), 1u);
  auto after = onDevice(recorder);
  ASSERT_EQ(ptzPresetIds(after), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(after[2].ptzName, text("预置位%").substr(0, text("预置位%").size() - 1) + "003");

  // A recorder that refuses the preset.
  toasts_->clear();
  holdPresets({1}, false);
  ZQLivePtzPresets::addPtzPersetCtrl(recorder, std::nullopt);
  EXPECT_EQ(shownToast(), text("预置位添加失败"));
}

TEST_F(PtzPresetsSim, ACameraThatRefusesTheAddIsReportedWithTheName) {
  holdPresets({1});
  sim_.config(R"({"routes": {"POST /ZEZE/V1.0/Channels/1/PTZ/Presets": )" +
              nlohmann::json{{"json", zeze_app_test::envelope(60001)}}.dump() + "}}");
  ZQLivePtzPresets::addPtzPersetCtrl(on(0), std::string("Yard"));
  EXPECT_EQ(shownToast(), ZQLivePtzPresets::fillPercents(text("预置位: %添加失败"), {"Yard"}));
}

TEST_F(PtzPresetsSim, NoPresetsYetIsAnEmptyListAndTheFirstIsOne) {
  // A camera without presets answers the read with 60031.
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" +
              nlohmann::json{{"json", zeze_app_test::envelope(60031)}}.dump() + "}}");
  auto camera = on(0);
  EXPECT_TRUE(onDevice(camera).empty());
  ZQLivePtzPresets::addPtzPersetCtrl(camera, std::string("first"));
  EXPECT_EQ(shownToast(),
            ZQLivePtzPresets::fillPercents(text("预置位: % %添加成功"), {"1", "first"}));
  // Any other refusal of the read is no answer; adding counts it as none.
  sim_.config(R"({"routes": {"GET /ZEZE/V1.0/Channels/1/PTZ/Presets": )" +
              nlohmann::json{{"json", zeze_app_test::envelope(60001)}}.dump() + "}}");
  std::vector<ZQChannelPTZInfo> list;
  EXPECT_FALSE(ZQLivePtzPresets::loadPtzPersetsList(camera, list));
}

TEST_F(PtzPresetsSim, DeleteAnswersWhatTheDeviceSaid) {
  holdPresets({1, 2});
  for (int32_t dvrType : {0, 1}) {
    auto device = on(dvrType);
    EXPECT_TRUE(ZQLivePtzPresets::deletePtzPerset(device, {2 - dvrType, ""})) << dvrType;
    // The device holds no such preset and refuses (60031).
    EXPECT_FALSE(ZQLivePtzPresets::deletePtzPerset(device, {9, ""})) << dvrType;
  }
  EXPECT_TRUE(onDevice(on(0)).empty());
  EXPECT_FALSE(ZQLivePtzPresets::deletePtzPerset({nullptr, channel_}, {1, ""}));
}

class PtzPresetsModel : public live_model_test::LiveModelTest {};

TEST_F(PtzPresetsModel, TheSelectedPaneNamesDeviceAndChannel) {
  auto &model = makeModel(4);
  auto recorder = addDevice("nvr-1", 1);
  model.bindLiveCellWithChannelInfo(channel("nvr-1", 3), 2);
  ASSERT_TRUE(model.selectLiveCellWithIndex(2));
  const auto target = ZQLivePtzPresets::targetOf(model);
  EXPECT_EQ(target.device, recorder);
  ASSERT_TRUE(target.channel);
  EXPECT_EQ(target.channel->channelDetailInfo()->channelIndex(), 3);
  // An empty pane selected: nothing to ask, nothing sent.
  ASSERT_TRUE(model.selectLiveCellWithIndex(0));
  std::vector<ZQChannelPTZInfo> list;
  EXPECT_FALSE(ZQLivePtzPresets::loadPtzPersetsList(model, list));
  EXPECT_FALSE(ZQLivePtzPresets::deletePtzPerset(model, {1, ""}));
}

}  // namespace
