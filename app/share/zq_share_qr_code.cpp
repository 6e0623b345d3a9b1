#include "app/share/zq_share_qr_code.h"

#include "app/foundation/qr_code_generator.h"
#include "app/foundation/zq_date_extensions.h"

namespace zqshare {

std::string zqShareQRPayload(const std::string &qrid) {
  return R"({"type":"share","qrid":")" + qrid + R"("})";
}

std::optional<platform::Bitmap> zqShareQRSymbol(const std::string &qrid) {
  if (qrid.empty()) return std::nullopt;
  return QRCodeGenerator::qrImageForString(zqShareQRPayload(qrid), 300, 0, 0,
                                           platform::Rgba{0, 0, 0, 255});
}

ZQQRCodeInfoBean zqShareQRRecordFromCreate(const ZQCreatedQRCode &created, double now) {
  ZQQRCodeInfoBean record;
  record.shareDeviceOtherName = created.deviceOtherName;
  record.sharePermission = created.role;
  record.shareExpirationTime = created.expiryText;
  record.shareSerialNumber = created.serialNumber;
  record.shareQRid = created.qrid;
  record.creationDate = ZQDateExtension::stringWithFormat(now, ZQDateExtension::dbFormatString());
  return record;
}

}  // namespace zqshare
