// Windows and panes through the ZEZE device's slots against the simulated
// decoder: bodies by change mask, the window reader's required objects and
// pane cap, the window list, batch creates and changes, a pane's binding,
// and the single, list and batch deletes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sdk/records/talvex_display_window_records.h"
#include "sdk/records/talvex_id_result.h"
#include "sdk/zeze/display_zeze_test_support.h"
#include "sdk/zeze/display_zeze_windows.h"

namespace ns_RirIRE {
namespace {

const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayWindows : public zeze_test::DisplayTest {
 protected:
  void scenes(const std::string &members) {
    sim_.config(R"({"family_state":{"display_scenes":{)" + members + "}}}");
  }
  // The video-wall family as the manager holds it.
  CDisplayZEZE &display() { return static_cast<CDisplayZEZE &>(*net_->m_oZezeManager.familyAt(1)); }
};

const char *const kWindows = "/ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/Windows";

tagTALVEXXWSceneWndInfo window() {
  tagTALVEXXWSceneWndInfo w{};
  std::strcpy(w.szName, "north");
  w.udwSplitScreenMod = 4;
  w.udwLayer = 2;
  w.udwTransparency = 10;
  w.stArea = {{0, 0}, {1920, 1080}};
  w.udwStatus = 1;
  w.udwWindowType = 5;
  w.udwDecodeChlID = 6;
  w.udwZoomType = 7;
  w.udwSplitIndex = 8;
  w.udwSchemeResID = 9;
  w.udwSeqStatus = 11;
  w.udwPaneInfoNum = 3;
  w.udwScaleStatus = 12;
  return w;
}

TEST_F(DisplayWindows, CreateChangeReadDelete) {
  tagTALVEXXWSceneWndInfo w = window();
  uint32_t change = 0;
  ASSERT_EQ(dev().createXWWnd(3, &w, &change), 0);
  EXPECT_EQ(w.udwID, 1u);
  EXPECT_EQ(change, 501u);
  EXPECT_EQ(lastRequest(), std::string("POST ") + kWindows +
                               R"( {"ID":0,"Name":"north","SplitScreenMod":4,"Layer":2,)"
                               R"("Transparency":10,"Area":{"TopLeft":{"X":0,"Y":0},)"
                               R"("BotRight":{"X":1920,"Y":1080}}})");

  struct Case {
    uint32_t mask;
    const char *body;
  };
  const Case cases[] = {
      {0, R"({"ID":1})"},
      {0x1000, R"({"ID":1,"PaneInfoNum":3})"},
      {0x8 | 0x10 | 0x20, R"({"ID":1,"Status":1,"Name":"north","Area":{"TopLeft":{"X":0,"Y":0},)"
                          R"("BotRight":{"X":1920,"Y":1080}}})"},
      {0x3fff & ~0x8u & ~0x10u,
       R"({"ID":1,"Status":1,"WindowType":5,"DecodeChlID":6,"SplitScreenMod":4,"Layer":2,)"
       R"("Transparency":10,"ZoomType":7,"ScaleStatus":12,"SplitIndex":8,"SchemeResID":9,)"
       R"("SeqStatus":11,"PaneInfoNum":3})"},
      {0x4000, R"({"ID":1})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mask);
    w.udwModifyMask = c.mask;
    change = 0;
    ASSERT_EQ(dev().modifyXWWndInfo(3, &w, &change), 0);
    EXPECT_NE(change, 0u);
    EXPECT_EQ(lastRequest(), std::string("PUT ") + kWindows + "/1 " + c.body);
  }

  tagTALVEXXWSceneWndInfo back{};
  back.udwID = 1;
  ASSERT_EQ(dev().getXWWndInfo(3, &back), 0);
  EXPECT_EQ(lastRequest(), std::string("GET ") + kWindows + "/1 ");
  EXPECT_STREQ(back.szName, "north");
  EXPECT_EQ(back.udwScaleStatus, 12u);
  EXPECT_EQ(back.stArea.stBotRight.udwY, 1080u);
  EXPECT_EQ(back.udwPaneInfoNum, 3u);  // no pane list: the number as reported

  ASSERT_EQ(dev().deleteXWWndInfo(3, 1, &change), 0);
  EXPECT_EQ(lastRequest(), std::string("DELETE ") + kWindows + "/1 ");
  const uint32_t before = change;
  EXPECT_EQ(logged([&] { return dev().deleteXWWndInfo(3, 1, &change); }), 40004);
  EXPECT_TRUE(inLog("operation fail, retcode : 40004"));
  EXPECT_EQ(change, before);
  tagTALVEXXWSceneWndInfo gone{};
  gone.udwID = 1;
  std::strcpy(gone.szName, "kept");
  EXPECT_EQ(dev().getXWWndInfo(3, &gone), 40004);
  EXPECT_STREQ(gone.szName, "kept");
}

std::string panes(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    out += (i ? "," : "") + std::string(R"({"PaneID":)") + std::to_string(i) +
           R"(,"VideoInChannelID":-1,"StreamID":2,"SessionID":3,"TransMode":4,"SessionType":5})";
  }
  return out + "]";
}

TEST_F(DisplayWindows, ReplyShapes) {
  const std::string head = R"({"ID":7,"Name":"w","Status":2,"SplitIndex":9,"PaneInfoNum":99)";
  const std::string area = R"(,"Area":{"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}})";
  struct Case {
    std::string data;
    int rc;
    uint32_t paneNum;
    uint32_t topLeftX;
    const char *line;
  };
  const Case cases[] = {
      {head + area + R"(,"PaneInfoList":)" + panes(70) + "}", 0, 64, 1, nullptr},
      {head + area + R"(,"PaneInfoList":[]})", 0, 0, 1, nullptr},
      {head + area + R"(,"PaneInfoList":)" + panes(2) + "}", 0, 2, 1, nullptr},
      {head + area + "}", 0, 99, 1, nullptr},
      {head + "}", 204, 1234, 55, "GetXWSceneInfo failed, area is null, retcode: 0"},
      {head + R"(,"Area":{}})", 204, 1234, 55, "GetXWSceneInfo failed, top left is null"},
      {head + R"(,"Area":{"TopLeft":{"X":1}}})", 204, 1234, 1,
       "GetXWSceneInfo failed, bottom right is null"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data.substr(0, 120));
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWSceneWndInfo w{};
    w.udwPaneInfoNum = 1234;
    w.stArea.stTopLeft.udwX = 55;
    w.astPaneInfoList[64 - 1].udwPaneID = 4242;
    EXPECT_EQ(logged([&] { return dev().getXWWndInfo(3, &w); }), c.rc);
    EXPECT_EQ(w.udwPaneInfoNum, c.paneNum);
    EXPECT_EQ(w.stArea.stTopLeft.udwX, c.topLeftX);
    EXPECT_STREQ(w.szName, "w");  // read before any failure
    EXPECT_EQ(w.udwSplitIndex, 9u);
    if (c.paneNum == 64) {
      EXPECT_EQ(w.astPaneInfoList[63].udwPaneID, 63u);
      EXPECT_EQ(w.astPaneInfoList[0].dwVideoInChannelID, -1);
      EXPECT_EQ(w.astPaneInfoList[0].udwSessionType, 5u);
    } else {
      EXPECT_EQ(w.astPaneInfoList[63].udwPaneID, 4242u);
    }
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  tagTALVEXXWPaneInfo pane{};
  EXPECT_EQ(logged([&] { return parseXWPaneInfo(nullptr, &pane); }), 102);
  EXPECT_TRUE(inLog("parseXWPaneInfo, pJsPaneInfo is NULL"));
}

TEST_F(DisplayWindows, ListAndBatchDeletes) {
  uint32_t change = 0;
  for (int i = 0; i < 3; ++i) {
    tagTALVEXXWSceneWndInfo w = window();
    ASSERT_EQ(dev().createXWWnd(3, &w, &change), 0);
  }
  // Batch delete: the wall is the second argument, each entry a "WindowID".
  tagTALVEXXWBatchWndResult entries[2] = {{5, 77, 1}, {6, 77, 2}};
  struct BatchCase {
    uint32_t num;
    const char *body;
  };
  const BatchCase batches[] = {
      {0, R"({"Num":0,"BatchDeleteWindows":[]})"},
      {1, R"({"Num":1,"BatchDeleteWindows":[{"ReqSeq":5,"WindowID":1}]})"},
  };
  for (const BatchCase &c : batches) {
    tagTALVEXXWBatchWndResultList list{c.num, 0, entries};
    ASSERT_EQ(display().deleteXWBatchWnd(30, 3, &list), 0);
    EXPECT_EQ(lastRequest(), std::string("DELETE /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/"
                                         "BatchWindows ") +
                                 c.body);
    EXPECT_EQ(list.udwLastChange, change = change + 1);
    EXPECT_EQ(entries[0].udwResultCode, 77u);
  }
  tagTALVEXXWBatchWndResultList none{1, 0, nullptr};
  EXPECT_EQ(display().deleteXWBatchWnd(30, 3, &none), 102);

  // The list form: a result per ID by position.
  tagTALVEXIDResult ids[3] = {};
  ids[0].dwID = 2;
  ids[1].dwID = 9;
  ids[2].dwResultCode = 555;
  tagTALVEXIDResultList idList{2, ids};
  ASSERT_EQ(display().deleteXWWndInfo(3, &idList), 0);
  EXPECT_EQ(lastRequest(), std::string("DELETE ") + kWindows + R"( {"Nums":2,"IDs":[2,9]})");
  EXPECT_EQ(ids[0].dwResultCode, 0);
  EXPECT_EQ(ids[1].dwResultCode, 40004);
  EXPECT_EQ(ids[2].dwResultCode, 555);
  knobs(R"("missing":["Result"])");
  idList.dwNum = 0;
  EXPECT_EQ(logged([&] { return display().deleteXWWndInfo(3, &idList); }), 204);
  EXPECT_EQ(lastRequest(), std::string("DELETE ") + kWindows + R"( {"Nums":0,"IDs":[]})");
  EXPECT_TRUE(inLog("DeleteByUrl, Result Data is NULL"));
  idList.dwNum = -1;
  EXPECT_EQ(display().deleteXWWndInfo(3, &idList), 102);
}

// The full-settings create learns its ID from "CreatedID"; the list reads
// every window of the wall, each from a clean record.
TEST_F(DisplayWindows, FullCreateAndList) {
  tagTALVEXXWSceneWndInfo w = window();
  w.udwID = 99;
  ASSERT_EQ(dev().createXWWndInfo(3, &w), 0);
  EXPECT_EQ(w.udwID, 1u);
  EXPECT_EQ(
      lastRequest(),
      std::string("POST ") + kWindows +
          R"( {"Name":"north","Status":1,"WindowType":5,"DecodeChlID":6,"SplitScreenMod":4,)"
          R"("Layer":2,"Transparency":10,"ZoomType":7,"SplitIndex":8,"SchemeResID":9,)"
          R"("SeqStatus":11,"PaneInfoNum":3,"ScaleStatus":12,"Area":{"TopLeft":{"X":0,"Y":0},)"
          R"("BotRight":{"X":1920,"Y":1080}}})");
  std::strcpy(w.szName, "south");
  w.udwStatus = 0;
  ASSERT_EQ(dev().createXWWndInfo(3, &w), 0);
  EXPECT_EQ(w.udwID, 2u);
  tagTALVEXXWSceneWndInfoList list;
  ASSERT_EQ(dev().getXWWndInfoList(3, &list), 0);
  EXPECT_EQ(lastRequest(), std::string("GET ") + kWindows + " ");
  ASSERT_EQ(list.lstSceneWndInfo.size(), 2u);
  const tagTALVEXXWSceneWndInfo &first = list.lstSceneWndInfo.front();
  EXPECT_STREQ(first.szName, "north");
  EXPECT_EQ(first.udwID, 1u);
  EXPECT_EQ(first.udwStatus, 1u);
  EXPECT_EQ(first.udwSeqStatus, 11u);
  EXPECT_EQ(first.udwPaneInfoNum, 3u);
  EXPECT_EQ(first.stArea.stBotRight.udwX, 1920u);
  EXPECT_STREQ(list.lstSceneWndInfo.back().szName, "south");
  EXPECT_EQ(list.lstSceneWndInfo.back().udwStatus, 0u);
  // A failed create leaves the record's ID alone.
  knobs(R"("status":60005)");
  EXPECT_EQ(logged([&] { return dev().createXWWndInfo(3, &w); }), 60005);
  EXPECT_EQ(w.udwID, 2u);
}

TEST_F(DisplayWindows, ListReplyShapes) {
  const std::string area = R"("Area":{"TopLeft":{"X":1,"Y":2},"BotRight":{"X":3,"Y":4}})";
  auto wnd = [&](const char *name, int paneCount) {
    std::string out = "{";
    if (name) out += std::string(R"("Name":")") + name + R"(",)";
    out += area;
    if (paneCount >= 0) out += R"(,"PaneInfoList":)" + panes(paneCount);
    return out + "}";
  };
  struct Case {
    const char *name;
    std::string data;
    int rc;
    std::vector<std::string> names;  // of the windows appended
    std::vector<uint32_t> paneNums;
    const char *line;
  };
  const Case cases[] = {
      {"panes per window",
       R"({"Num":3,"SceneWindows":[)" + wnd("a", 2) + "," + wnd("b", 0) + "," + wnd("c", 5) + "]}",
       0,
       {"a", "b", "c"},
       {2, 0, 5},
       nullptr},
      {"a window without a name",
       R"({"Num":2,"SceneWindows":[)" + wnd("a", 1) + "," + wnd(nullptr, -1) + "]}",
       0,
       {"a", ""},
       {1, 0},
       nullptr},
      {"fewer windows than counted",
       R"({"Num":5,"SceneWindows":[)" + wnd("a", 0) + "," + wnd("b", 0) + "," + wnd("c", 0) + "]}",
       0,
       {"a", "b", "c"},
       {0, 0, 0},
       nullptr},
      {"more windows than counted",
       R"({"Num":1,"SceneWindows":[)" + wnd("a", 0) + "," + wnd("b", 0) + "]}",
       0,
       {"a"},
       {0},
       nullptr},
      {"seventy panes keep 64",
       R"({"Num":1,"SceneWindows":[)" + wnd("a", 70) + "]}",
       0,
       {"a"},
       {64},
       nullptr},
      {"nothing counted", R"({"Num":0})", 0, {}, {}, nullptr},
      {"counted but no list",
       R"({"Num":2})",
       -1,
       {},
       {},
       "GetXWWndInfoList failed, window info list is null"},
      {"the second window has no area",
       R"({"Num":2,"SceneWindows":[)" + wnd("a", 0) + R"(,{"Name":"b"}]})",
       204,
       {"a"},
       {0},
       "GetXWSceneInfo failed, area is null, retcode: 0"},
      {"no bottom right",
       R"({"Num":1,"SceneWindows":[{"Area":{"TopLeft":{"X":1,"Y":2}}}]})",
       204,
       {},
       {},
       "GetXWSceneInfo failed, bottom right is null, retcode: 0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    scenes(R"("canned":)" + c.data);
    tagTALVEXXWSceneWndInfoList list;
    EXPECT_EQ(logged([&] { return dev().getXWWndInfoList(3, &list); }), c.rc);
    std::vector<std::string> names;
    std::vector<uint32_t> paneNums;
    for (const tagTALVEXXWSceneWndInfo &w : list.lstSceneWndInfo) {
      names.push_back(w.szName);
      paneNums.push_back(w.udwPaneInfoNum);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(paneNums, c.paneNums);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  EXPECT_EQ(dev().getXWWndInfoList(3, nullptr), 102);
  EXPECT_EQ(dev().createXWWndInfo(3, nullptr), 102);
}

// Several windows in one request, a result per window cut to what was sent.
TEST_F(DisplayWindows, BatchCreateAndChange) {
  tagTALVEXXWBatchSceneWndInfo wins[3] = {};
  for (uint32_t i = 0; i < 3; ++i) {
    wins[i].udwReqSeq = 10 + i;
    wins[i].stSceneWindowInfo = window();
  }
  const std::string area = R"("Area":{"TopLeft":{"X":0,"Y":0},"BotRight":{"X":1920,"Y":1080}})";
  tagTALVEXXWBatchWndResult results[3] = {};
  tagTALVEXXWBatchWndInfo batch{0, 2, wins};
  tagTALVEXXWBatchWndResultList out{0, 0, results};
  ASSERT_EQ(display().createXWBatchWnd(30, 3, &batch, &out), 0);
  const std::string element =
      R"("ID":0,"Status":1,"Name":"north","DecodeChlID":6,)"
      R"("SplitScreenMod":4,"Layer":2,"Transparency":10,"ScaleStatus":12,)" +
      area;
  EXPECT_EQ(lastRequest(), "POST /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/BatchWindows " +
                               std::string(R"({"Num":2,"BatchAddWindows":[{"ReqSeq":10,)") +
                               element + R"(},{"ReqSeq":11,)" + element + "}]}");
  EXPECT_EQ(out.udwNum, 2u);
  EXPECT_EQ(out.udwLastChange, 501u);
  EXPECT_EQ(results[1].udwReqSeq, 11u);
  EXPECT_EQ(results[1].udwID, 2u);
  EXPECT_EQ(results[2].udwReqSeq, 0u);  // beyond what was sent

  // The change reads ReqSeq and ResultCode, never the ID.
  wins[0].stSceneWindowInfo.udwID = 2;
  wins[1].stSceneWindowInfo.udwID = 9;
  results[0] = {0, 77, 555};
  results[1] = {0, 77, 556};
  batch = {4, 2, wins};
  out = {0, 0, results};
  ASSERT_EQ(dev().modifyBatchWnd(3, &batch, &out), 0);
  auto info = [&](int id) {
    return "{\"ID\":" + std::to_string(id) +
           R"(,"Status":1,"Name":"north","WindowType":5,"DecodeChlID":6,"SplitScreenMod":4,)"
           R"("ZoomType":7,"ScaleStatus":12,"SplitIndex":8,"Layer":2,"Transparency":10,)" +
           area + "}";
  };
  EXPECT_EQ(lastRequest(), "PUT /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/BatchWindows " +
                               std::string(R"({"Operation":4,"Num":2,"BatchWindows":[)") +
                               R"({"ReqSeq":10,"SceneWindowInfo":)" + info(2) + "}," +
                               R"({"ReqSeq":11,"SceneWindowInfo":)" + info(9) + "}]}");
  EXPECT_EQ(out.udwNum, 2u);
  EXPECT_EQ(results[0].udwResultCode, 0u);
  EXPECT_EQ(results[1].udwResultCode, 40004u);
  EXPECT_EQ(results[0].udwID, 555u);
  EXPECT_EQ(results[1].udwReqSeq, 11u);

  // No windows to change: the request goes out with an empty list.
  batch = {4, 2, nullptr};
  out = {0, 0, results};
  EXPECT_EQ(logged([&] { return dev().modifyBatchWnd(3, &batch, &out); }), 0);
  EXPECT_EQ(lastRequest(),
            "PUT /ZEZE/V1.0/System/Displayer/TVWalls/3/Scenes/BatchWindows "
            R"({"Operation":4,"Num":2,"BatchWindows":[]})");
  EXPECT_TRUE(inLog("pstWndInfo->pstSceneWinInfo memory is NULL"));
  EXPECT_EQ(out.udwNum, 0u);

  // A create without "Result": 11, the counts as the reply gave them.
  knobs(R"("missing":["Result"])");
  batch = {0, 1, wins};
  out = {0, 0, results};
  EXPECT_EQ(logged([&] { return display().createXWBatchWnd(30, 3, &batch, &out); }), 11);
  EXPECT_TRUE(inLog("RelatedChannel List is NULL"));
  EXPECT_EQ(out.udwNum, 1u);
  // A count without windows cannot be sent.
  const size_t before = sim_.requestCount();
  batch = {0, 2, nullptr};
  EXPECT_EQ(display().createXWBatchWnd(30, 3, &batch, &out), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

TEST_F(DisplayWindows, PaneBinding) {
  tagTALVEXXWPaneBindService bind{{3, 4, 5}, 2, {7, 1}};
  ASSERT_EQ(dev().modifyXWPaneBindService(&bind), 0);
  EXPECT_EQ(lastRequest(), std::string("PUT ") + kWindows +
                               R"(/4/Panes/5/BindInfo {"Operation":2,"PaneBindInfo":)"
                               R"({"VideoInChannelID":7,"StreamID":1}})");
  EXPECT_EQ(dev().modifyXWPaneBindService(nullptr), 102);
}

}  // namespace
}  // namespace ns_RirIRE
