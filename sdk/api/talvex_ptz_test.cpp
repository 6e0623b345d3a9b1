// PTZ movement, presets and capability against a simulated device.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

class Ptz : public SimSuite {
 protected:
  // The bodies the device received on `path`.
  std::vector<std::string> bodies(const std::string &path) {
    std::vector<std::string> out;
    cJSON *log = sim_.log();
    for (cJSON *e = log ? log->child : nullptr; e; e = e->next) {
      const cJSON *p = cJSON_GetObjectItem(e, "path");
      const cJSON *b = cJSON_GetObjectItem(e, "body");
      if (cJSON_IsString(p) && path == p->valuestring && cJSON_IsString(b)) {
        out.emplace_back(b->valuestring);
      }
    }
    cJSON_Delete(log);
    return out;
  }
  // Member `name` of a JSON body as a number (-1 when missing).
  static double member(const std::string &body, const char *name) {
    cJSON *doc = cJSON_Parse(body.c_str());
    const cJSON *item = cJSON_GetObjectItem(doc, name);
    const double v = cJSON_IsNumber(item) ? item->valuedouble : -1;
    cJSON_Delete(doc);
    return v;
  }
};

TEST_F(Ptz, PresetListOf300Fills256AndReports300) {
  std::string items;
  for (int i = 0; i < 300; ++i) {
    items += std::string(i ? "," : "") + R"({"ID": )" + std::to_string(i + 1) + R"(, "Name": "p)" +
             std::to_string(i + 1) + R"("})";
  }
  route("GET", "/ZEZE/V1.0/Channels/1/PTZ/Presets",
        R"({"Nums": 300, "PresetInfos": [)" + items + "]}");
  auto *list = new tagTALVEXPresetList;
  std::memset(list, 0, sizeof *list);
  ASSERT_TRUE(TALVEX_GetPTZPresetList(handle(), 1, list)) << TALVEX_GetLastError();
  EXPECT_EQ(list->dwSize, 300);
  EXPECT_EQ(list->astPreset[0].dwPresetID, 1);
  EXPECT_EQ(list->astPreset[255].dwPresetID, 256);
  EXPECT_STREQ(list->astPreset[255].szPresetName, "p256");
  delete list;

  route("GET", "/ZEZE/V1.0/Channels/1/PTZ/Presets", R"({"Nums": 0})");
  tagTALVEXPresetList empty{};
  EXPECT_FALSE(TALVEX_GetPTZPresetList(handle(), 1, &empty));
  EXPECT_EQ(TALVEX_GetLastError(), 205);
}

TEST_F(Ptz, PresetCommandsNamesAndReferences) {
  // A 40-character name reaches the device as its first 31 characters.
  const std::string name(40, 'n');
  ASSERT_TRUE(TALVEX_PTZPreset_Other(handle(), 1, TALVEX_PTZ_PRESET_SET, name.c_str(), 5))
      << TALVEX_GetLastError();
  const auto sets = bodies("/ZEZE/V1.0/Channels/1/PTZ/Presets");
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NE(sets[0].find("\"" + std::string(31, 'n') + "\""), std::string::npos) << sets[0];
  EXPECT_EQ(member(sets[0], "ID"), 5) << sets[0];

  EXPECT_TRUE(TALVEX_PTZPreset_Other(handle(), 1, TALVEX_PTZ_PRESET_GOTO, nullptr, 5));
  EXPECT_TRUE(TALVEX_PTZPreset_Other(handle(), 1, TALVEX_PTZ_PRESET_DELETE, nullptr, 5));

  // A set without a name fails before the device and gives the reference back.
  auto *dev = static_cast<CZevAdoice *>(handle());
  const int refs = dev->GetRefCount();
  ns_RirIRE::SetTalvexLastError(0);
  EXPECT_FALSE(TALVEX_PTZPreset_Other(handle(), 1, TALVEX_PTZ_PRESET_SET, nullptr, 5));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(dev->GetRefCount(), refs);
  EXPECT_FALSE(TALVEX_PTZPreset_Other(handle(), 1, 9, "x", 5));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
}

TEST_F(Ptz, MovementIsPassedUnchangedAndCapabilityRead) {
  for (uint32_t cmd : {0x402u, 0x901u, 0x1234u}) {
    ASSERT_TRUE(TALVEX_PTZControl_Other(handle(), 1, cmd, 5)) << TALVEX_GetLastError();
  }
  const auto moves = bodies("/ZEZE/V1.0/Channels/1/PTZ/PTZCtrl");
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(member(moves[0], "PTZCmd"), 1026) << moves[0];
  EXPECT_EQ(member(moves[0], "Para2"), 5) << moves[0];
  EXPECT_EQ(member(moves[2], "PTZCmd"), 4660) << moves[2];

  route("GET", "/ZEZE/V1.0/Channels/1/PTZ/Capabilities",
        R"({"IsSupportPTZ": true, "IsSupportRecordPatrol": false})");
  tagTALVEXPTZCapInfo cap{};
  EXPECT_TRUE(TALVEX_GetPtzCapability(handle(), 1, &cap)) << TALVEX_GetLastError();
  EXPECT_TRUE(cap.bIsSupportPTZ);
  EXPECT_FALSE(cap.bIsSupportRecordPatrol);
}

TEST_F(Ptz, ChecksAndLoggedOutHandles) {
  void *h = handle();
  tagTALVEXPresetList list{};
  tagTALVEXPTZCapInfo cap{};
  struct Call {
    const char *name;
    std::function<BOOL(void *)> call;
  };
  const Call calls[] = {
      {"move", [&](void *u) { return TALVEX_PTZControl_Other(u, 1, 0x402, 5); }},
      {"list", [&](void *u) { return TALVEX_GetPTZPresetList(u, 1, &list); }},
      {"preset", [&](void *u) { return TALVEX_PTZPreset_Other(u, 1, 2, nullptr, 1); }},
      {"capability", [&](void *u) { return TALVEX_GetPtzCapability(u, 1, &cap); }},
  };
  for (const Call &c : calls) {
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call(nullptr)) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), 102) << c.name;
  }
  EXPECT_FALSE(TALVEX_GetPTZPresetList(h, 1, nullptr));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_FALSE(TALVEX_GetPtzCapability(h, 1, nullptr));
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  device_->unregister();
  for (const Call &c : calls) {
    ns_RirIRE::SetTalvexLastError(0);
    EXPECT_FALSE(c.call(h)) << c.name;
    EXPECT_EQ(TALVEX_GetLastError(), 101200) << c.name;
  }
}

}  // namespace
