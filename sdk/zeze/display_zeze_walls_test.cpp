// TV walls against the simulated decoder: the body, the path by code
// (percent-encoded) or ID, the readers' limits and logs, and the change
// counter.
#include "sdk/zeze/display_zeze_walls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayWalls : public zeze_test::DisplayTest {
 protected:
  CZezeManager &manager() { return net_->m_oZezeManager; }
  // The video-wall family as the manager holds it.
  CZezeBase &family() { return *manager().familyAt(1); }
  std::unique_ptr<tagTALVEXXWTVWallCfg> newWall() {
    auto w = std::make_unique<tagTALVEXXWTVWallCfg>();
    *w = {};
    return w;
  }
};

TEST_F(DisplayWalls, CreateReadChangeDelete) {
  auto w = newWall();
  w->udwID = 9;
  std::strcpy(w->szTVWallCode, "lobby 3/B");
  std::strcpy(w->szName, "lobby");
  w->udwRowScreenNum = 2;
  w->udwColumnScreenNum = 3;
  std::strcpy(w->szFormat, "1920x1080@60");
  w->udwFormatSpecNum = 300;  // cut to the array's 256
  for (uint32_t i = 0; i < TALVEX_XW_FORMAT_SPEC_MAX; ++i) {
    w->astFormatSpec[i].udwScreenID = i;
    std::strcpy(w->astFormatSpec[i].szFormat, i == 0 ? "1920x1080@60" : "odd-mode");
  }
  w->udwVideoOutInfosNum = 100;  // cut to 64
  w->udwTvwallType = 5;
  uint32_t change = 0;
  ASSERT_EQ(manager().createXWTVWallCfg(w.get(), &change), 0);
  EXPECT_EQ(w->udwID, 101u);
  EXPECT_EQ(w->udwOrderNo, 3u);
  EXPECT_EQ(change, 101u);
  cJSON *body = lastBody();
  std::string members;
  for (const cJSON *c = body->child; c; c = c->next) members += std::string(c->string) + ",";
  EXPECT_EQ(members,
            "ID,TVWallCode,Name,OrderNo,RowScreenNum,ColumnScreenNum,Format,LEDResolution,"
            "SpecialFormats,SpecialLEDResolution,VideoOutInfos,");
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "SpecialFormats")), 256);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "VideoOutInfos")), 64);
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "SpecialLEDResolution")), 0);
  cJSON_Delete(body);

  // Read back by its code, percent-encoded into the path.
  auto back = newWall();
  std::strcpy(back->szTVWallCode, "lobby 3/B");
  back->stLEDResolution.udwWidth = 7;
  EXPECT_EQ(logged([&] { return xwGetTVWallCfg(family(), 1, *back, "getXWTVWallCfg"); }), 0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/System/Displayer/TVWalls/lobby%203%2FB ");
  EXPECT_EQ(back->udwID, 101u);
  EXPECT_EQ(back->udwFormatSpecNum, 256u);
  EXPECT_EQ(back->astFormatSpec[0].udwFormat, 14u);
  EXPECT_EQ(back->astFormatSpec[1].udwFormat, 255u);
  EXPECT_STREQ(back->astFormatSpec[1].szFormat, "odd-mode");
  EXPECT_EQ(back->stLEDResolution.udwWidth, 0u);  // sent as 0
  EXPECT_TRUE(inLog("XWFormat_atoi fail, aszFormatName[1] : odd-mode"));
  EXPECT_EQ(back->udwZoomEnabled, 0u);  // only the list reads it

  // By ID when the code is empty.
  auto byId = newWall();
  ASSERT_EQ(xwGetTVWallCfg(family(), 1, *byId, "getXWTVWallCfg"), 0);
  EXPECT_EQ(lastRequest(), "GET /ZEZE/V1.0/System/Displayer/TVWalls/1 ");
  EXPECT_STREQ(byId->szTVWallCode, "hall-1");

  // A change by code, then one by ID.
  std::strcpy(w->szName, "lobby two");
  ASSERT_EQ(manager().modifyXWTVWallCfg(w.get(), &change), 0);
  EXPECT_EQ(lastRequest().rfind("PUT /ZEZE/V1.0/System/Displayer/TVWalls/lobby%203%2FB {", 0), 0u);
  w->szTVWallCode[0] = '\0';
  ASSERT_EQ(manager().modifyXWTVWallCfg(w.get(), &change), 0);
  EXPECT_EQ(lastRequest().rfind("PUT /ZEZE/V1.0/System/Displayer/TVWalls/101 {", 0), 0u);
  EXPECT_EQ(change, 103u);

  tagTALVEXXWTVWallCfgList list;
  EXPECT_EQ(logged([&] { return xwGetTVWallCfgList(family(), list, "getXWTVWallCfgList"); }), 0);
  ASSERT_EQ(list.lstTVWallCfg.size(), 3u);
  EXPECT_STREQ(list.lstTVWallCfg.back().szName, "lobby two");
  EXPECT_EQ(list.lstTVWallCfg.back().udwZoomEnabled, 1u);
  EXPECT_EQ(list.lstTVWallCfg.back().astFormatSpec[0].udwFormat, 0u);  // the list keeps names
  EXPECT_TRUE(inLog("SpecialFormats is NULL"));                        // the start walls have none

  ASSERT_EQ(manager().deleteXWTVWallCfg(101, &change), 0);
  EXPECT_EQ(lastRequest(), "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/101 ");
  EXPECT_EQ(change, 104u);
}

// Every member of a wall's body, its order and its JSON types.
TEST_F(DisplayWalls, TheBodyCarriesEveryMember) {
  auto w = newWall();
  w->udwID = 4;
  std::strcpy(w->szTVWallCode, "c");
  std::strcpy(w->szName, "n");
  w->udwOrderNo = 2;
  w->udwRowScreenNum = 1;
  w->udwColumnScreenNum = 3;
  std::strcpy(w->szFormat, "f");
  w->stLEDResolution = {640, 480};
  w->udwFormatSpecNum = 1;
  w->astFormatSpec[0] = {5, 14, "g"};
  w->udwSpecialLEDResolutionNum = 1;
  w->astSpecialLEDResolution[0] = {6, 7, 8};
  w->udwVideoOutInfosNum = 1;
  w->astVideoOutInfos[0] = {9, 10};
  uint32_t change = 0;
  ASSERT_EQ(manager().createXWTVWallCfg(w.get(), &change), 0);
  EXPECT_EQ(lastRequest(),
            "POST /ZEZE/V1.0/System/Displayer/TVWalls "
            R"({"ID":4,"TVWallCode":"c","Name":"n","OrderNo":2,"RowScreenNum":1,)"
            R"("ColumnScreenNum":3,"Format":"f","LEDResolution":{"Width":640,"Height":480},)"
            R"("SpecialFormats":[{"ScreenID":5,"Format":"g"}],)"
            R"("SpecialLEDResolution":[{"ScreenID":6,"Width":7,"Height":8}],)"
            R"("VideoOutInfos":[{"ScreenID":9,"VideoOutID":10}]})");
}

TEST_F(DisplayWalls, ControlBytesInACodeAreRefused) {
  auto &display = static_cast<CDisplayZEZE &>(family());
  for (const char *code : {"a\x01", "\x1f", "b\x7f", "\n"}) {
    SCOPED_TRACE(static_cast<int>(code[std::strlen(code) - 1]));
    auto w = newWall();
    std::strcpy(w->szTVWallCode, code);
    w->udwID = 1;
    const size_t before = sim_.requestCount();
    EXPECT_EQ(xwGetTVWallCfg(family(), 1, *w, "getXWTVWallCfg"), 102);
    uint32_t change = 5;
    EXPECT_EQ(logged([&] { return display.modifyXWTVWallCfg(w.get(), &change); }), 102);
    EXPECT_TRUE(inLog("TVWallCode holds a control character, nothing sent"));
    EXPECT_EQ(change, 5u);
    EXPECT_EQ(sim_.requestCount(), before);
  }
}

TEST_F(DisplayWalls, ListReplies) {
  struct Case {
    const char *data;
    int rc;
    size_t appended;
    const char *line;
  };
  std::string big = R"({"Num":1,"TVWalls":[{"ID":4,"SpecialFormats":[)";
  for (int i = 0; i < 300; ++i)
    big += std::string(i ? "," : "") + R"({"ScreenID":)" + std::to_string(i) + "}";
  big += "]}]}";
  const Case cases[] = {
      {R"({"Num":0,"TVWalls":[{"ID":1}]})", 11, 0, "TVWalls Num is NULL"},
      {R"({"TVWalls":[{"ID":1}]})", 11, 0, "TVWalls Num is NULL"},
      {R"({"Num":1})", -1, 0, "TVWalls is NULL"},
      {R"({"Num":2,"TVWalls":[{"ID":1},{"ID":2},{"ID":3}]})", 0, 3, "VideoOutInfos is NULL"},
      {big.c_str(), 0, 1, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    model(std::string(R"("canned":)") + c.data);
    tagTALVEXXWTVWallCfgList list;
    EXPECT_EQ(logged([&] { return xwGetTVWallCfgList(family(), list, "getXWTVWallCfgList"); }),
              c.rc);
    EXPECT_EQ(list.lstTVWallCfg.size(), c.appended);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
    if (c.data == big.c_str()) {
      EXPECT_EQ(list.lstTVWallCfg.front().udwFormatSpecNum, 256u);
      EXPECT_EQ(list.lstTVWallCfg.front().astFormatSpec[255].udwScreenID, 255u);
    }
  }
}

}  // namespace
}  // namespace ns_RirIRE
