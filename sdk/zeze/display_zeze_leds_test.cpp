// Virtual LEDs through the ZEZE device's slots against the simulated
// decoder: bodies by change mask, the reader's sub-objects and the list's
// two array names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/display_zeze_test_support.h"

namespace ns_RirIRE {
namespace {

// Takes virtual LEDs through create, change, read, list and delete against a simulated decoder,
// then feeds the readers prepared replies. The first test is one long sequence in which each step
// relies on the LED and the values left by the steps before it. The second sets a canned reply
// through model() for each case and checks the code, the entries appended and the logged line.
const auto *const kCurlEnv = ::testing::AddGlobalTestEnvironment(new http_test::CurlEnvironment);

class DisplayLeds : public zeze_test::DisplayTest {};

// Gives a record with every part filled and the ID and mask left at zero. The last font number, 5,
// is ReferFontGap, although the body carries that member in the middle.
tagTALVEXXWVirtualLEDInfo strip() {
  tagTALVEXXWVirtualLEDInfo led{};
  led.udwEnable = 1;
  led.udwType = 2;
  led.stArea = {{10, 20}, {300, 60}};
  led.stBackground = {50, 0xff0000};
  led.stFontInfo = {1, 24, 20, 2, 1, 1, 0xffffff, 3, 4, 5};
  std::strcpy(led.szContent, "welcome");
  return led;
}

TEST_F(DisplayLeds, CreateChangeReadListDelete) {
  tagTALVEXXWVirtualLEDInfo led = strip();
  uint32_t change = 0;
  ASSERT_EQ(dev().createXWVirtualLED(1, &led, &change), 0);
  // The ID was sent as 0, so the 1 comes from the reply and is what the later steps use.
  EXPECT_EQ(led.udwID, 1u);
  EXPECT_EQ(change, 101u);
  EXPECT_EQ(lastRequest(),
            "POST /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/VirtualLEDs "
            R"({"ID":0,"Enable":1,"Type":2,"Area":{"TopLeft":{"X":10,"Y":20},)"
            R"("BottomRight":{"X":300,"Y":60}},"Background":{"Transparency":50,"Color":16711680},)"
            R"("FontInfo":{"Font":1,"Size":24,"ReferFontSize":20,"Gap":2,"ReferFontGap":5,)"
            R"("Color":16777215,"LeftRightAlignment":1,"UpDownAlignment":1,"ScrollType":3,)"
            R"("ScrollSpeed":4},"Content":"welcome"})");

  struct Case {
    uint32_t mask;
    const char *body;
  };
  // Bit 0x40 belongs to no part, so the body shrinks to the ID. The first two rows each send only
  // the parts named by their bits.
  const Case cases[] = {
      {0x20, R"({"ID":1,"Content":"closed"})"},
      {0x1 | 0x2, R"({"ID":1,"Enable":0,"Type":2})"},
      {0x40, R"({"ID":1})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mask);
    led.udwModifyMask = c.mask;
    // Enable and the text are changed in every round but travel only with their bits: the first
    // row delivers the text, the second the 0. Both are found again when the LED is read below.
    led.udwEnable = 0;
    std::strcpy(led.szContent, "closed");
    ASSERT_EQ(dev().setXWVirtualLED(1, &led, &change), 0);
    EXPECT_EQ(
        lastRequest(),
        std::string("PUT /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/VirtualLEDs/1 ") + c.body);
  }
  led.udwModifyMask = 0x10;
  ASSERT_EQ(dev().setXWVirtualLED(1, &led, &change), 0);
  // The parsed body belongs to the test and is freed below. Ten members means that the font goes
  // out whole, since no mask bit selects a single font field.
  cJSON *body = lastBody();
  EXPECT_EQ(cJSON_GetArraySize(cJSON_GetObjectItem(body, "FontInfo")), 10);
  cJSON_Delete(body);

  tagTALVEXXWVirtualLEDInfo back{};
  // The ID chooses which LED is fetched. The area expected below was sent only at creation, so it
  // shows that the changes left the unsent parts alone.
  back.udwID = 1;
  ASSERT_EQ(dev().getXWVirtualLED(1, &back), 0);
  EXPECT_EQ(back.udwEnable, 0u);
  EXPECT_STREQ(back.szContent, "closed");
  EXPECT_EQ(back.stArea.stBottomRight.udwX, 300u);
  EXPECT_EQ(back.stFontInfo.udwReferFontGap, 5u);

  tagTALVEXXWVirtualLEDInfoList list;
  ASSERT_EQ(dev().findXWVirtualLEDList(1, &list), 0);
  ASSERT_EQ(list.lstVirtualLEDInfo.size(), 1u);
  EXPECT_EQ(list.lstVirtualLEDInfo.front().stBackground.udwColor, 0xff0000u);

  ASSERT_EQ(dev().deleteXWVirtualLED(1, 1, &change), 0);
  EXPECT_EQ(lastRequest(), "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/VirtualLEDs/1 ");
  // A new LED is needed because the only one was just deleted; without it, the delete of all would
  // have nothing to remove.
  ASSERT_EQ(dev().createXWVirtualLED(1, &led, &change), 0);
  ASSERT_EQ(dev().deleteXWAllVirtualLED(1, &change), 0);
  EXPECT_EQ(lastRequest(), "DELETE /ZEZE/V1.0/System/Displayer/TVWalls/1/Scenes/VirtualLEDs ");
  // With nothing left the list operation answers 11, not success with an empty list.
  EXPECT_EQ(logged([&] { return dev().findXWVirtualLEDList(1, &list); }), 11);
  EXPECT_TRUE(inLog("VirtualLEDInfos Num is NULL"));
}

TEST_F(DisplayLeds, ReplyShapes) {
  // The sub-objects are present but empty, which is enough for the reader.
  const std::string whole =
      R"({"ID":4,"Area":{"TopLeft":{},"BottomRight":{}},"Background":{},"FontInfo":{},"Content":"x"})";
  // Area is complete here, so the reader gets as far as Background before it stops.
  const std::string noBackground = R"({"ID":5,"Area":{"TopLeft":{},"BottomRight":{}}})";
  std::string longText(2000, 'a');
  // The number appended is checked on failures too, because entries read before the bad one
  // remain.
  struct Case {
    std::string data;
    int rc;
    size_t appended;
    const char *line;
  };
  // The second row gives both arrays, and one entry instead of two shows which is preferred. The
  // row with Num 0 yields nothing despite its array, and the one with Num 1 and three elements
  // yields all three.
  const Case cases[] = {
      {R"({"Num":2,"VirtualLEDInfos":[)" + whole + "," + whole + "]}", 0, 2, nullptr},
      {R"({"Num":1,"VirtualLEDInfoList":[)" + whole + R"(],"VirtualLEDInfos":[)" + whole + "," +
           whole + "]}",
       0, 1, nullptr},
      {R"({"Num":0,"VirtualLEDInfoList":[)" + whole + "]}", 11, 0, "VirtualLEDInfos Num is NULL"},
      {R"({"Num":1,"VirtualLEDInfoList":[)" + whole + "," + whole + "," + whole + "]}", 0, 3,
       nullptr},
      {R"({"Num":2,"VirtualLEDInfoList":[)" + whole + "," + noBackground + "]}", -1, 1,
       "Background is NULL"},
      {R"({"Num":1,"VirtualLEDInfoList":[{"Area":{"TopLeft":{}}}]})", -1, 0, "BottomRight is NULL"},
      {R"({"Num":1})", -1, 0, "VirtualLEDInfos is NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.data);
    model(R"("canned":)" + c.data);
    // Declared inside the loop because the operation appends, so a shared list would add up the
    // entries of all cases.
    tagTALVEXXWVirtualLEDInfoList list;
    EXPECT_EQ(logged([&] { return dev().findXWVirtualLEDList(1, &list); }), c.rc);
    EXPECT_EQ(list.lstVirtualLEDInfo.size(), c.appended);
    if (c.line) {
      EXPECT_TRUE(inLog(c.line)) << log_;
    }
  }
  model(R"("canned":{"ID":9,"Area":{"TopLeft":{},"BottomRight":{}},"Background":{},)"
        R"("FontInfo":{},"Content":")" +
        longText + R"("})");
  tagTALVEXXWVirtualLEDInfo one{};
  ASSERT_EQ(dev().getXWVirtualLED(1, &one), 0);
  // The text of 2000 characters is cut to 1023 and still ends in a terminator, which strlen relies
  // on.
  EXPECT_EQ(std::strlen(one.szContent), 1023u);
  model(R"("canned":{"ID":9,"Enable":1})");
  tagTALVEXXWVirtualLEDInfo part{};
  EXPECT_EQ(logged([&] { return dev().getXWVirtualLED(1, &part); }), -1);
  EXPECT_TRUE(inLog("Area is NULL"));
  EXPECT_EQ(part.udwEnable, 1u);  // read before the missing part
}

}  // namespace
}  // namespace ns_RirIRE
