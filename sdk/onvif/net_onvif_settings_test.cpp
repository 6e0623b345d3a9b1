// The pure conversions of the ONVIF device object's settings: quality codes
// both ways and the extended OSD tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "sdk/onvif/net_onvif.h"

namespace ns_RirIRE {
namespace {

TEST(NetOnvifConversions, DeviceQualityToCode) {
  const struct {
    float q, min, max;
    int32_t code;
  } cases[] = {
      {100, 0, 100, 0}, {50, 0, 100, 12}, {0, 0, 100, 31},  {88.9f, 0, 100, 1},   {5, 1, 5, 0},
      {1, 1, 5, 31},    {3, 1, 5, 12},    {3.5f, 1, 6, 12}, {4, 1, 6, 12},        {6, 1, 6, 0},
      {7, 1, 6, -1},    {0, 1, 6, -1},    {3, 3, 3, -1},    {-50, -100, 100, 24},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CNetOnvif::qualityCodeFromDevice(c.q, c.min, c.max), c.code)
        << c.q << " over " << c.min << ".." << c.max;
  }
  CNetOnvif dev;
  EXPECT_EQ(dev.convertImageQuality(3, 3, 3), -1);
}

TEST(NetOnvifConversions, CodeToDeviceQuality) {
  const struct {
    int32_t code;
    float min, max, q;
  } cases[] = {
      {0, 0, 100, 100},      {31, 0, 100, 0},      {12, 0, 100, 55.5556f}, {28, 0, 100, 11.1111f},
      {1, 0, 100, 88.8889f}, {7, 0, 100, 7},       {-1, 0, 100, -1},       {0, 1, 6, 6},
      {31, 1, 6, 1},         {12, 1, 6, 3.77778f}, {4, 1, 6, 4.88889f},
  };
  for (const auto &c : cases) {
    EXPECT_NEAR(CNetOnvif::deviceQualityFromCode(c.code, c.min, c.max), c.q, 0.001) << c.code;
  }
  // Every code of the table comes back unchanged through the device's range.
  for (int32_t code : {0, 1, 4, 8, 12, 16, 20, 24, 28, 31}) {
    for (float min : {0.0f, 1.0f}) {
      const float q = CNetOnvif::deviceQualityFromCode(code, min, 5);
      EXPECT_EQ(CNetOnvif::qualityCodeFromDevice(q, min, 5), code) << code << " " << min;
    }
  }
}

}  // namespace
}  // namespace ns_RirIRE

namespace ns_RirIRE {
namespace {

TEST(NetOnvifConversions, OsdTokensAndIds) {
  const struct {
    int32_t type, channel;
    uint32_t id;
    const char *token;
    uint32_t back;  // the ID read back from the token, 0 none
  } cases[] = {
      {1, 1, 1, "0", 1},       {2, 3, 8, "7", 8},       {3, 1, 4, "3", 4},
      {101, 2, 3, "00202", 3}, {103, 1, 1, "00100", 1}, {101, 12, 3, "001202", 0},
      {0, 1, 1, "", 0},        {4, 1, 1, "", 0},        {201, 1, 1, "", 0},
  };
  for (const auto &c : cases) {
    const std::string token = CNetOnvif::osdTokenFromId(c.type, c.channel, c.id);
    EXPECT_EQ(token, c.token) << c.type << " " << c.channel << " " << c.id;
    EXPECT_EQ(CNetOnvif::osdIdFromToken(token), c.back) << token;
  }
  EXPECT_EQ(CNetOnvif::osdIdFromToken("x"), 1u);
  EXPECT_EQ(CNetOnvif::osdIdFromToken("0010x"), 1u);
  EXPECT_EQ(CNetOnvif::osdIdFromToken("abc"), 0u);
}

TEST(NetOnvifConversions, ImageScaling) {
  const struct {
    float min, max, value;
    bool announced;
    int32_t field;
  } reads[] = {
      {0, 100, 50, true, 127},   {0, 100, 100, true, 255},    {0, 100, 0, true, 0},
      {-100, 100, 0, true, 127}, {-100, 100, 100, true, 255}, {-100, 100, -100, true, 0},
      {0, 0, 5, false, 9},       {5, 1, 3, false, 9},
  };
  for (const auto &r : reads) {
    COnvifFloatRange range;
    range.min = r.min;
    range.max = r.max;
    int32_t field = 9;
    EXPECT_EQ(CNetOnvif::imageFieldFromDevice(r.value, range, field), r.announced) << r.value;
    EXPECT_EQ(field, r.field) << r.min << ".." << r.max << " " << r.value;
  }
  const struct {
    float min, max;
    int32_t field;
    float value;
  } writes[] = {{0, 100, 255, 100},
                {0, 100, 127, 49.8039f},
                {-100, 100, 0, -100},
                {-100, 100, 255, 100},
                {0, 0, 200, 0}};
  for (const auto &w : writes) {
    COnvifFloatRange range;
    range.min = w.min;
    range.max = w.max;
    EXPECT_NEAR(CNetOnvif::deviceValueFromImageField(w.field, range), w.value, 0.001) << w.field;
  }
}

TEST(NetOnvifConversions, MotionCells) {
  const struct {
    std::vector<std::pair<int, int>> active;
  } grids[] = {{{}}, {{{0, 0}}}, {{{17, 21}}}, {{{0, 0}, {5, 7}, {9, 10}, {17, 21}}}};
  for (const auto &g : grids) {
    uint16_t cells[18][22] = {};
    for (const auto &[r, c] : g.active) cells[r][c] = 1;
    const std::string text = CNetOnvif::encodeMotionCells(cells);
    uint16_t back[18][22];
    std::memset(back, 0x55, sizeof back);
    ASSERT_TRUE(CNetOnvif::decodeMotionCells(text, back)) << text;
    EXPECT_EQ(std::memcmp(back, cells, sizeof cells), 0) << text;
  }
  // A text of two bytes sets the first sixteen cells only.
  uint16_t cells[18][22];
  for (auto &row : cells) {
    for (auto &cell : row) cell = 7;
  }
  ASSERT_TRUE(CNetOnvif::decodeMotionCells("AYAA", cells));  // PackBits 01 80 00
  EXPECT_EQ(cells[0][0], 1);
  EXPECT_EQ(cells[0][15], 0);
  EXPECT_EQ(cells[0][16], 7);
  EXPECT_EQ(cells[17][21], 7);
  EXPECT_FALSE(CNetOnvif::decodeMotionCells("", cells));
}

TEST(NetOnvifConversions, RelayTokenChannels) {
  const struct {
    const char *token;
    int32_t result;
    int32_t channel;
  } cases[] = {
      {"AlarmOutput_D3_1", 0, 3},      {"AlarmOutput_D255_12", 0, 255},
      {"AlarmOutput_2", 0, -7},        {"AlarmOutput_D0_1", 102, -7},
      {"AlarmOutput_D256_1", 102, -7}, {"AlarmOutput_D3x_1", 102, -7},
      {"AlarmOutput_D3", 102, -7},     {"AlarmOutput_0", 102, -7},
      {"AlarmOutput_x", 102, -7},      {"Relay_1", 102, -7},
      {"AlarmOutput_", 102, -7},       {"AlarmOutput_Dx_1", 102, -7},
      {"Relay_D3_1", 102, -7},
  };
  CNetOnvif dev;
  for (const auto &c : cases) {
    int32_t channel = -7;
    EXPECT_EQ(dev.outPutToken2ChannelID(c.token, channel), c.result) << c.token;
    EXPECT_EQ(channel, c.channel) << c.token;
  }
  const std::string longToken = "AlarmOutput_D3_" + std::string(60, '1');
  int32_t channel = -7;
  EXPECT_EQ(dev.outPutToken2ChannelID(longToken.c_str(), channel), 102);
}

TEST(NetOnvifConversions, SubnetMasks) {
  const struct {
    int32_t length;
    const char *mask;
  } rows[] = {{1, "128.0.0.0"},       {2, "192.0.0.0"},        {3, "224.0.0.0"},
              {8, "255.0.0.0"},       {9, "255.128.0.0"},      {16, "255.255.0.0"},
              {24, "255.255.255.0"},  {30, "255.255.255.252"}, {31, "255.255.255.254"},
              {32, "255.255.255.255"}};
  for (const auto &r : rows) {
    std::string mask;
    ASSERT_EQ(CNetOnvif::getSubnetMaskByLength(r.length, mask), 0);
    EXPECT_EQ(mask, r.mask);
    int32_t length = 0;
    ASSERT_EQ(CNetOnvif::getPrefixLengthByMask(r.mask, length), 0) << r.mask;
    EXPECT_EQ(length, r.length);
  }
  std::string mask = "unchanged";
  EXPECT_EQ(CNetOnvif::getSubnetMaskByLength(0, mask), -1);
  EXPECT_EQ(CNetOnvif::getSubnetMaskByLength(33, mask), -1);
  EXPECT_EQ(mask, "unchanged");
  for (const char *bad : {"0.0.0.0", "255.255.255.000", "255.255.255.0 ", "255.0.255.0", ""}) {
    int32_t length = -5;
    EXPECT_EQ(CNetOnvif::getPrefixLengthByMask(bad, length), 102) << bad;
    EXPECT_EQ(length, -5);
  }
}

}  // namespace
}  // namespace ns_RirIRE
