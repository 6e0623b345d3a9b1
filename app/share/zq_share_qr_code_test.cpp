#include "app/share/zq_share_qr_code.h"

#include <gtest/gtest.h>

#include "app/devices/zq_scan_qrcode_dispatch.h"
#include "app/foundation/yy_json_helper.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

namespace {

using namespace zqshare;

// Local time in Shanghai (no daylight saving) and a clock standing at
// 2026-01-02 03:04:05 there.
class ShareQRCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    clock_ = std::make_shared<platform::ManualClock>(kNow);
    platform::Clock::install(clock_);
  }
  void TearDown() override {
    platform::Clock::install(nullptr);
    platform::TimeZone::setSystem("");
  }
  static constexpr double kNow = 1767294245;  // 2026-01-01 19:04:05 UTC
  std::shared_ptr<platform::ManualClock> clock_;
};

TEST_F(ShareQRCodeTest, PayloadIsReadBackByTheScanner) {
  const std::string payload = zqShareQRPayload("AB12cd34");
  EXPECT_EQ(payload, R"({"type":"share","qrid":"AB12cd34"})");
  EXPECT_EQ(payload.size(), 34u);
  zqdevices::ZQScanContext context;
  zqdevices::ZQScanAction action = zqdevices::zqScanDispatch(payload, context);
  EXPECT_EQ(action.kind, zqdevices::ZQScanAction::Kind::SharePassword);
  EXPECT_EQ(action.value, "AB12cd34");
}

TEST_F(ShareQRCodeTest, SymbolIs300PixelsOfOpaqueBlackOnClear) {
  std::optional<platform::Bitmap> symbol = zqShareQRSymbol("AB12CD34");
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->width(), 300);
  EXPECT_EQ(symbol->height(), 300);
  EXPECT_EQ(symbol->pixel(0, 0).a, 0);  // the quiet zone stays transparent
  // Version 3 (29 modules + 6 quiet): the finder's corner module is dark.
  const int corner = static_cast<int>(3.5 * 300.0 / 35);
  EXPECT_EQ(symbol->pixel(corner, corner), (platform::Rgba{0, 0, 0, 255}));
  EXPECT_FALSE(zqShareQRSymbol(""));
}

TEST_F(ShareQRCodeTest, ExpiryTextTable) {
  struct Case {
    const char *expiry;
    const char *want;
  };
  const Case cases[] = {
      {"2031-05-01 08:00:00", "2031-05-01 08:00:00"},
      {"-3600", "-3600"},
      {"3600", "2026-01-02 04:04:05"},
      {"86400.9", "2026-01-03 03:04:05"},
      {"0", "2026-01-02 03:04:05"},
      {"", "2026-01-02 03:04:05"},
      {"soon", "2026-01-02 03:04:05"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expiry);
    ZQQRCodeInfoBean record;
    record.shareExpirationTime = c.expiry;
    EXPECT_EQ(record.transFormShareExpirationTime(), c.want);
    EXPECT_EQ(record.shareExpirationTime, c.expiry);
  }
}

TEST_F(ShareQRCodeTest, ReplyRecordsAndTheCreatedOne) {
  auto read = YYJSONHelper::toModel<ZQQRCodeInfoBean>(
      R"({"n":"jq-1","n2":"Door","du":"viewer","sdt":"7200","sd":null,"qrid":"Q1234567","sn":"SN1"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->shareDeviceOtherName, "Door");
  EXPECT_EQ(read->shareQRid, "Q1234567");
  EXPECT_EQ(read->shareDescription, "");
  EXPECT_FALSE(read->isSelected);
  EXPECT_TRUE(read->creationDate.empty());
  EXPECT_FALSE(read->qrcodeImage);

  ZQQRCodeInfoBean made =
      zqShareQRRecordFromCreate({"Door", "viewer", "2026-02-01 00:00:00", "SN1", "Q7654321"}, kNow);
  EXPECT_EQ(made.creationDate, "2026-01-02 03:04:05");
  EXPECT_EQ(made.creationDate.size(), 19u);
  EXPECT_EQ(made.shareQRid, "Q7654321");
  EXPECT_EQ(made.sharePermission, "viewer");
  EXPECT_EQ(made.shareSerialNumber, "SN1");
  EXPECT_TRUE(made.shareDeviceName.empty());
}

}  // namespace
