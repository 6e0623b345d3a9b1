#include "app/devices/zq_device_manager_list_rows.h"

#include <gtest/gtest.h>

#include "app/devices/zq_devices_manager_test_support.h"

namespace {

using namespace zq_device_manager_list;
using namespace devices_manager_test;

// Rows as letters: R update channels, L live, E edit, N speed test, U cloud
// upgrade, B bind, A alarm output, D diagnosis, F face, C plate, S share,
// M rename, X delete.
std::string letters(const std::vector<int> &rows) {
  static const char kLetter[] = "LENUBADFCSMXR";
  std::string out;
  for (int r : rows) out += kLetter[r];
  return out;
}

Device withImports(Device d) {
  if (auto l = d->localDeviceInfo()) l->isSupportFaceImport = l->isSupportCarImport = true;
  if (auto c = d->cloudDeviceInfo()) c->isSupportFaceImport = c->isSupportCarImport = true;
  return d;
}

TEST(DeviceManagerListRows, EachKindAndDvrTypeOffersItsRows) {
  Device coded = makeDevice(Kind::Lan, 1, "nvr code");
  coded->localDeviceInfo()->activeCode = "ABC";
  Device codedVms = makeDevice(Kind::Lan, 2, "vms code");
  codedVms->localDeviceInfo()->activeCode = "ABC";
  Device cloudAcs = makeDevice(Kind::Cloud, 10, "acs");
  struct Case {
    const char *name;
    Device device;
    const char *rows;
  };
  const Case cases[] = {
      {"demo", makeDevice(Kind::Demo, 0, "demo", false), "LEX"},
      {"lan camera", makeDevice(Kind::Lan, 0, "c"), "LEADX"},
      {"lan camera offline", makeDevice(Kind::Lan, 0, "c", false), "EDX"},
      {"lan camera imports", withImports(makeDevice(Kind::Lan, 0, "c")), "LEADFCX"},
      {"lan recorder no code", makeDevice(Kind::Lan, 1, "r", false), "EADX"},
      {"lan recorder code", coded, "LEBADX"},
      {"lan platform code", codedVms, "LEBX"},
      {"lan other type", makeDevice(Kind::Lan, 5, "o"), "LEX"},
      {"cloud camera", makeDevice(Kind::Cloud, 0, "c"), "LENUADSX"},
      {"cloud camera offline", makeDevice(Kind::Cloud, 0, "c", false), "ENUDSX"},
      {"cloud recorder", withImports(makeDevice(Kind::Cloud, 1, "r")), "LENUADFCSX"},
      {"cloud platform", makeDevice(Kind::Cloud, 2, "p"), "LESX"},
      {"cloud other", makeDevice(Kind::Cloud, 5, "o"), "LENUX"},
      {"cloud access control", cloudAcs, "LEDSX"},
      {"quick camera", makeDevice(Kind::QuickAdd, 0, "q"), "LEADX"},
      {"quick recorder", makeDevice(Kind::QuickAdd, 1, "q", false), "EADX"},
      {"quick platform", makeDevice(Kind::QuickAdd, 2, "q"), "LEX"},
      {"shared camera", makeDevice(Kind::Shared, 0, "s"), "LEAX"},
      {"shared recorder offline", makeDevice(Kind::Shared, 1, "s", false), "EAX"},
      {"shared platform", makeDevice(Kind::Shared, 2, "s"), "LEX"},
      {"single shared channel", singleChannelShare("s", 1, 2), "LEAX"},
      {"single shared channel offline", singleChannelShare("s", 1, 2, false), "EX"},
  };
  for (const Case &c : cases) EXPECT_EQ(letters(rowsForDevice(*c.device, false)), c.rows) << c.name;
}

TEST(DeviceManagerListRows, LargeListModeAddsUpdateChannelsAndReadsLiveFromTheChannels) {
  Device lan = makeDevice(Kind::Lan, 0, "c", false);
  // Shown online without a login; live needs a channel.
  ZQDeviceInfoBean::Environment env = ZQDeviceInfoBean::environment();
  ZQDeviceInfoBean::Environment plentiful = env;
  plentiful.isPlentifulModel = [] { return true; };
  ZQDeviceInfoBean::setEnvironment(plentiful);
  EXPECT_EQ(letters(rowsForDevice(*lan, true)), "REDX");
  lan->setChannelList({std::make_shared<ZQChannelInfoBean>()});
  EXPECT_EQ(letters(rowsForDevice(*lan, true)), "RLEDX");
  EXPECT_EQ(letters(rowsForDevice(*makeDevice(Kind::Demo, 0, "d"), true)), "LEX");
  ZQDeviceInfoBean::setEnvironment(env);
}

TEST(DeviceManagerListRows, FavouritesAndUnknownTypes) {
  EXPECT_EQ(letters(rowsForFavorite(false)), "LEMX");
  EXPECT_EQ(letters(rowsForFavorite(true)), "X");
  EXPECT_EQ(rowInfo(13).title, "");
  EXPECT_EQ(rowInfo(-1).icon, "");
  EXPECT_EQ(rowInfo(kFaceImport).icon, "人脸导入图标");
  EXPECT_EQ(rowInfo(kLive).event, "um_jqview_deviceEdit_startLive");
  EXPECT_EQ(rowInfo(kBindToCloud).event, "");
}

TEST(DeviceManagerListRows, InsetsByScreenClass) {
  using Mode = std::optional<std::pair<int, int>>;
  struct Case {
    Mode mode;
    bool land;
    int bottom, side;
  };
  const Case cases[] = {{Mode{{750, 1334}}, false, 0, 0},   {Mode{{1125, 2436}}, false, 34, 0},
                        {Mode{{1125, 2436}}, true, 21, 44}, {Mode{{2436, 1125}}, true, 21, 44},
                        {Mode{{1668, 2388}}, false, 20, 0}, {Mode{{2048, 2732}}, true, 20, 0},
                        {std::nullopt, false, 0, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(bottomInset(c.mode, c.land), c.bottom);
    EXPECT_EQ(sideInset(c.mode, c.land), c.side);
  }
}

TEST(DeviceManagerListRows, PlacementShowsWholeRowsAndScrollsTheRest) {
  struct Case {
    int w, h, inset, rows;
    Frame panel;
    int scrollHeight, visible;
  };
  const Case cases[] = {
      {375, 667, 0, 5, {0, 667 - 295, 375, 295}, 295, 5},     // portrait, fits
      {375, 812, 34, 10, {0, 778 - 545, 375, 579}, 545, 10},  // notched portrait
      {667, 375, 0, 8, {0, 30, 667, 345}, 345, 6},            // landscape: 6 of 8
      {812, 375, 21, 10, {0, 9, 812, 366}, 345, 6},           // notched landscape
      {375, 100, 0, 3, {0, 5, 375, 95}, 95, 1},
  };
  for (const Case &c : cases) {
    const Placement p = placementFor(c.w, c.h, c.inset, c.rows);
    EXPECT_EQ(p.panel, c.panel) << c.w << "x" << c.h;
    EXPECT_EQ(p.scroll, (Frame{0, 0, c.w, c.scrollHeight})) << c.w << "x" << c.h;
    EXPECT_EQ(p.contentHeight, 45 + 50 * c.rows);
    EXPECT_EQ(p.visibleRows, c.visible);
    // Whole rows: the panel's top plus its height ends on the screen's bottom.
    EXPECT_EQ(p.panel.y + p.panel.height, c.h) << c.w << "x" << c.h;
    EXPECT_EQ((p.scroll.height - 45) % 50, 0);
  }
}

}  // namespace
