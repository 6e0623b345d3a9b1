// Receiving cards and the LED wall description through the ZEZE device's
// slots against the simulated decoder: what each operation sends, the lists
// read into the caller's room or appended to its holder, the upgrade's
// answers and the codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "sdk/records/talvex_video_wall_device_records.h"
#include "sdk/zeze/display_zeze_device_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

const std::string kD = "/ZEZE/V1.0/System/Displayer";
const std::string kCards = kD + "/Output/ReceiveCards";

class ReceivingCards : public zeze_test::DisplayDeviceTest {
 protected:
  void preset(const std::string &path, const std::string &reply) {
    state(R"("settings":{")" + path + "\":" + reply + "}");
  }
};

std::string cards(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += std::string(i ? "," : "") + R"({"Index":)" + std::to_string(i) +
           R"(,"Status":1,"ReceiveCardType":"R5","Hight":64,"Version":"v)" + std::to_string(i) +
           R"(","RunTime":9})";
  }
  return out;
}

TEST_F(ReceivingCards, StatusOfEveryOutput) {
  struct Case {
    const char *name;
    std::string reply;
    uint32_t outputs;
    size_t appended;
  } cases[] = {
      {"none", R"({"Num":0,"ReceiveCardsStatusInfoList":[{"VideoOutID":1}]})", 0, 0},
      {"three of two",
       R"({"Num":3,"ReceiveCardsStatusInfoList":[{"VideoOutID":1,"VideoOutIndex":0,)"
       R"("ReceiveCardNum":70,"ReceiveCardInfoList":[)" +
           cards(70) + R"(]},{"VideoOutID":2,"ReceiveCardNum":2}]})",
       3, 2},
  };
  auto holder = std::make_unique<tagTALVEXXWRecvCardStatusList>();
  uint32_t outputs = 99;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    holder->lstRecvCardStatusInfo.clear();
    preset(kCards + "/Status", c.reply);
    ASSERT_EQ(dev().getXWOutputRecvCardsStatus(holder.get(), &outputs), 0);
    EXPECT_EQ(outputs, c.outputs);
    EXPECT_EQ(holder->lstRecvCardStatusInfo.size(), c.appended);
  }
  const tagTALVEXXWRecvCardStatusInfo &first = holder->lstRecvCardStatusInfo.front();
  EXPECT_EQ(first.udwReceiveCardNum, 70u);
  EXPECT_EQ(first.astReceiveCardInfoList[63].udwIndex, 63u);
  EXPECT_STREQ(first.astReceiveCardInfoList[63].szVersion, "v63");
  EXPECT_STREQ(first.astReceiveCardInfoList[0].szReceiveCardType, "R5");
  EXPECT_EQ(first.astReceiveCardInfoList[0].udwHight, 64u);
  // The second output names two cards but lists none: no card filled.
  const tagTALVEXXWRecvCardStatusInfo &second = holder->lstRecvCardStatusInfo.back();
  EXPECT_EQ(second.udwVideoOutID, 2u);
  EXPECT_EQ(second.astReceiveCardInfoList[0].udwStatus, 0u);
  // The holder is appended to, never cleared.
  ASSERT_EQ(dev().getXWOutputRecvCardsStatus(holder.get(), &outputs), 0);
  EXPECT_EQ(holder->lstRecvCardStatusInfo.size(), 4u);
}

TEST_F(ReceivingCards, PhysicalParametersIntoTheCallersRoom) {
  const std::string box =
      R"({"ModuleInfo":{"ChipType":3,"DecodeIC":"ICN2018","SannNum":16,"ModuleWidth":320,)"
      R"("ModuleHigh":160},"BoxInfo":{"BoxWidth":640,"BoxHigh":480,"Cascade":2,"DataGroups":8,)"
      R"("DataGroupsSwapList":[)" +
      [] {
        std::string s;
        for (int i = 0; i < 8; ++i) {
          s += std::string(i ? "," : "") + R"({"Index":)" + std::to_string(i) + R"(,"Value":)" +
               std::to_string(10 + i) + "}";
        }
        return s;
      }() +
      "]}}";
  preset(kCards, box);
  tagTALVEXXWDataGroupsSwap room[5] = {};
  room[4].udwValue = 77;
  tagTALVEXXWRecvCardDevPhyParm parm{};
  parm.stBoxInfo = {0, 0, 0, 4, room};
  ASSERT_EQ(dev().getRecvCardDevPhyParm(&parm), 0);
  EXPECT_STREQ(parm.stModuleInfo.szDecodeIC, "ICN2018");
  EXPECT_EQ(parm.stModuleInfo.udwModuleHigh, 160u);
  EXPECT_EQ(parm.stBoxInfo.udwCascade, 2u);
  EXPECT_EQ(parm.stBoxInfo.udwDataGroups, 4u);
  EXPECT_EQ(room[3].udwValue, 13u);
  EXPECT_EQ(room[4].udwValue, 77u);
  // Without an array of the caller's: 105, module and box numbers filled.
  tagTALVEXXWRecvCardDevPhyParm bare{};
  expectLogged([&] { return dev().getRecvCardDevPhyParm(&bare); }, 105,
               "XW get RecvCard DevPhyParm fail, need more memory");
  EXPECT_EQ(bare.stModuleInfo.udwChipType, 3u);
  EXPECT_EQ(bare.stBoxInfo.udwDataGroups, 8u);
  preset(kCards, R"({"ModuleInfo":{"ChipType":5}})");
  tagTALVEXXWRecvCardDevPhyParm onlyModule{};
  onlyModule.stBoxInfo.udwBoxWidth = 1;
  ASSERT_EQ(dev().getRecvCardDevPhyParm(&onlyModule), 0);
  EXPECT_EQ(onlyModule.stModuleInfo.udwChipType, 5u);
  EXPECT_EQ(onlyModule.stBoxInfo.udwBoxWidth, 1u);
}

TEST_F(ReceivingCards, ChipParametersAndGamma) {
  auto cfg = std::make_unique<tagTALVEXXWRecvCardsParamCfg>();
  std::memset(cfg.get(), 0, sizeof *cfg);
  cfg->udwChipType = 2;
  std::memset(cfg->stLS9929.szPmData, 'p', sizeof cfg->stLS9929.szPmData);  // no terminator
  std::strcpy(cfg->stLS9929.szBitData, "0101");
  cfg->stICN2xxx.udwDCLKRate = 25;
  cfg->stICN2xxx.udwSaveEnergyMode = 1;
  tagTALVEXXWRegisterGroup groups[2] = {{1, 2, 3}, {4, 5, 6}};
  cfg->stICN2xxx.udwRegisterGroupNum = 2;
  cfg->stICN2xxx.pastRegisterGroupList = groups;
  ASSERT_EQ(dev().setXWRecvCardsParamCfg(cfg.get()), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.method + " " + seen.target, "PUT " + kCards + "/ParamConfig");
  EXPECT_EQ(seen.members(), "ChipType,LS9929,ICN2xxx");
  const cJSON *ls = cJSON_GetObjectItem(seen.doc, "LS9929");
  EXPECT_EQ(std::strlen(cJSON_GetObjectItem(ls, "PmData")->valuestring), 4096u);
  const cJSON *icn = cJSON_GetObjectItem(seen.doc, "ICN2xxx");
  EXPECT_EQ(cJSON_GetArraySize(icn), 22);
  EXPECT_EQ(cJSON_GetObjectItem(icn, "RegisterGroupNum")->valueint, 2);
  // Read back: the room of the caller's groups bounds the list.
  auto back = std::make_unique<tagTALVEXXWRecvCardsParamCfg>();
  std::memset(back.get(), 0, sizeof *back);
  tagTALVEXXWRegisterGroup one[1] = {};
  back->stICN2xxx.udwRegisterGroupNum = 1;
  back->stICN2xxx.pastRegisterGroupList = one;
  ASSERT_EQ(dev().getXWRecvCardsParamCfg(back.get()), 0);
  EXPECT_EQ(back->udwChipType, 2u);
  EXPECT_EQ(std::strlen(back->stLS9929.szPmData), 4095u);
  EXPECT_STREQ(back->stLS9929.szBitData, "0101");
  EXPECT_EQ(back->stICN2xxx.udwDCLKRate, 25u);
  EXPECT_EQ(back->stICN2xxx.udwRegisterGroupNum, 1u);
  EXPECT_EQ(one[0].udwBlueChipRegister, 3u);
  // No groups of the caller's: sent as an empty list with the count, logged.
  cfg->stICN2xxx.udwRegisterGroupNum = 4;
  cfg->stICN2xxx.pastRegisterGroupList = nullptr;
  expectLogged([&] { return dev().setXWRecvCardsParamCfg(cfg.get()); }, 0,
               "Missing allocation,pastRegisterGroupList:");
  zeze_test::Seen empty;
  probe_.last(empty);
  icn = cJSON_GetObjectItem(empty.doc, "ICN2xxx");
  EXPECT_EQ(cJSON_GetObjectItem(icn, "RegisterGroupNum")->valueint, 4);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(icn, "RegisterGroupList")), 0);

  auto gamma = std::make_unique<tagTALVEXXWGammaInfoList>();
  gamma->udwNum = 2000;
  for (uint32_t i = 0; i < TALVEX_XW_GAMMA_MAX; ++i) gamma->astGammaInfoList[i] = {i, 2 * i};
  ASSERT_EQ(dev().setXWRecvCardsGamma(gamma.get()), 0);
  zeze_test::Seen sent;
  probe_.last(sent);
  EXPECT_EQ(cJSON_GetObjectItem(sent.doc, "Num")->valueint, 2000);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(sent.doc, "GammaInfoList")), 1024);
  preset(kCards + "/Gamma",
         R"({"Num":5,"GammaInfoList":[{"Index":0,"Value":7},{"Index":1,"Value":8},)"
         R"({"Index":2,"Value":9}]})");
  std::memset(gamma.get(), 0, sizeof *gamma);
  gamma->astGammaInfoList[3].udwValue = 55;
  ASSERT_EQ(dev().getXWRecvCardsGamma(gamma.get()), 0);
  EXPECT_EQ(gamma->udwNum, 5u);
  EXPECT_EQ(gamma->astGammaInfoList[2].udwValue, 9u);
  EXPECT_EQ(gamma->astGammaInfoList[3].udwValue, 55u);
}

TEST_F(ReceivingCards, CommitRebootClearAndUpgrade) {
  tagTALVEXXWClearBadPoint clear{1, 2, 3, 4, 5};
  ASSERT_EQ(dev().clearXWBadPoint(&clear), 0);
  EXPECT_EQ(lastRequest(), "PUT " + kCards +
                               R"(/ClearBadPoint {"Enable":1,"Type":2,"RedChipValue":3,)"
                               R"("GreenChipValue":4,"BlueChipValue":5})");
  ASSERT_EQ(dev().commitRecvCardsCfg(), 0);
  ASSERT_EQ(dev().rebootRecvCard(), 0);
  EXPECT_EQ(stateOf("commits"),
            R"([")" + kCards + R"(/Commit",")" + kD + R"(/ReceiveCard/Reboot"])");
  const std::string file = ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-card.bin";
  std::ofstream(file, std::ios::binary) << std::string(5000, '\x42');
  struct Answer {
    const char *answer;
    int rc;
  } answers[] = {{"ok", 0}, {"nodata", 0}, {"page", 202}};
  for (const Answer &a : answers) {
    SCOPED_TRACE(a.answer);
    state(std::string(R"("file_answer":")") + a.answer + "\"");
    EXPECT_EQ(dev().upgradeRecvCard(file.c_str()), a.rc);
  }
  EXPECT_NE(stateOf("hashes").find(kD + "/ReceiveCard/Upgrade"), std::string::npos);
  state(R"("file_answer":"ok")");
  // A refusal in the envelope is no answer without "Data": the upload's
  // primitive reports it as 202.
  knobs(R"("status":60005)");
  EXPECT_EQ(dev().upgradeRecvCard(file.c_str()), 202);
  std::remove(file.c_str());
  EXPECT_EQ(dev().upgradeRecvCard(""), 102);
  EXPECT_EQ(dev().upgradeRecvCard(nullptr), 102);
}

TEST_F(ReceivingCards, LedWallAndMapping) {
  auto wiring = std::make_unique<tagTALVEXXWWiredCfgList[]>(2);
  wiring[0].udwVideoOutID = 1;
  wiring[0].udwReceiveCardNum = 70;
  for (uint32_t i = 0; i < TALVEX_XW_RECV_CARD_MAX; ++i)
    wiring[0].astReceiveCardInfoList[i] = {i, 1};
  wiring[1] = {};
  wiring[1].udwVideoOutID = 2;
  tagTALVEXXWSignalBackupInfo backups[3] = {
      {"dev-a", 1, "dev-b", 2}, {"c", 3, "d", 4}, {"e", 5, "f", 6}};
  tagTALVEXXWLEDWallInfo wall{};
  wall.udwID = 0;
  std::strcpy(wall.szName, "lobby");
  wall.udwRowNum = 4;
  wall.udwColumnNum = 8;
  wall.bZoomEnabled = true;
  wall.udwWiredCfgNum = 2;
  wall.udwSignalBackupListNum = 0;
  tagTALVEXXWLastChangeInfo created{};
  ASSERT_EQ(dev().createXWLEDWallInfo(&wall, wiring.get(), &created), 0);
  zeze_test::Seen seen;
  probe_.last(seen);
  EXPECT_EQ(seen.members(),
            "ID,Name,RowNum,ColumnNum,ZoomEnabled,UsageMode,WiredCfgNum,WiredCfgList,"
            "SignalBackupListNum");
  const cJSON *first = cJSON_GetArrayItem(cJSON_GetObjectItem(seen.doc, "WiredCfgList"), 0);
  EXPECT_EQ(cJSON_GetObjectItem(first, "ReceiveCardNum")->valueint, 70);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(first, "ReceiveCardInfoList")), 64);
  EXPECT_EQ(cJSON_GetObjectItem(seen.doc, "ZoomEnabled")->valueint, 1);
  EXPECT_EQ(created.udwID, 30u);
  EXPECT_EQ(created.udwLastChange, 501u);
  // With three backups the read is two-step: the count first, then the list.
  wall.udwSignalBackupListNum = 3;
  wall.pstSignalBackupList = backups;
  ASSERT_EQ(dev().modifyXWLEDWallInfo(&wall, wiring.get(), nullptr), 0);
  tagTALVEXXWLEDWallInfo back{};
  auto holder = std::make_unique<tagTALVEXXWWiredCfgHolder>();
  back.udwWiredCfgNum = 0;
  expectLogged([&] { return dev().getXWLEDWallInfo(&back, holder.get()); }, 0,
               "pstSignalBackupList is NULL , need malloc memery!");
  EXPECT_EQ(back.udwSignalBackupListNum, 3u);
  EXPECT_STREQ(back.szName, "lobby");
  EXPECT_TRUE(back.bZoomEnabled);
  ASSERT_EQ(holder->lstWiredCfg.size(), 2u);
  EXPECT_EQ(holder->lstWiredCfg.front().udwReceiveCardNum, 70u);
  EXPECT_EQ(holder->lstWiredCfg.front().astReceiveCardInfoList[63].udwRowNo, 63u);
  EXPECT_EQ(holder->lstWiredCfg.back().astReceiveCardInfoList[0].udwColumnNo, 0u);
  tagTALVEXXWSignalBackupInfo room[2] = {};
  back.udwSignalBackupListNum = 2;
  back.pstSignalBackupList = room;
  ASSERT_EQ(dev().getXWLEDWallInfo(&back, holder.get()), 0);
  EXPECT_EQ(back.udwSignalBackupListNum, 2u);
  EXPECT_STREQ(room[1].szBackupDevice, "d");
  EXPECT_EQ(room[0].udwBackupPortID, 2u);
  EXPECT_EQ(holder->lstWiredCfg.size(), 4u);
  // A count without entries goes out as an empty list.
  wall.pstSignalBackupList = nullptr;
  ASSERT_EQ(dev().modifyXWLEDWallInfo(&wall, nullptr, nullptr), 0);
  zeze_test::Seen emptyLists;
  probe_.last(emptyLists);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(emptyLists.doc, "SignalBackupList")), 0);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(emptyLists.doc, "WiredCfgList")), 0);
  uint32_t lastChange = 0;
  ASSERT_EQ(dev().deleteXWLEDWallInfo(&lastChange), 0);
  EXPECT_EQ(lastRequest(), "DELETE " + kD + "/LEDWall ");
  EXPECT_EQ(lastChange, 504u);
  EXPECT_EQ(dev().deleteXWLEDWallInfo(&lastChange), 40004);

  tagTALVEXXWLEDWallMapping mapping{true, "main", 1, backups};
  ASSERT_EQ(dev().setXWLEDWallMapping(&mapping), 0);
  EXPECT_EQ(lastRequest(),
            "PUT " + kD +
                R"(/LEDWall/Mapping {"Enabled":1,"MappingName":"main",)"
                R"("SignalBackupListNum":1,"SignalBackupList":[{"MasterDevice":)"
                R"("dev-a","MasterPortID":1,"BackupDevice":"dev-b","BackupPortID":2}]})");
  tagTALVEXXWSignalBackupInfo mapRoom[4] = {};
  tagTALVEXXWLEDWallMapping mapBack{false, "", 4, mapRoom};
  ASSERT_EQ(dev().getXWLEDWallMapping(&mapBack), 0);
  EXPECT_TRUE(mapBack.bEnabled);
  EXPECT_STREQ(mapBack.szMappingName, "main");
  EXPECT_EQ(mapBack.udwSignalBackupListNum, 1u);
  EXPECT_STREQ(mapRoom[0].szMasterDevice, "dev-a");
}

}  // namespace
}  // namespace ns_RirIRE
