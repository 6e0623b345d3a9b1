#pragma once
// A share QR code's symbol text and picture, and the record the share screen
// makes right after the service created a code. The symbol carries the qrid
// alone; device, role, expiry and password stay on the service.

#include <optional>
#include <string>

#include "app/cloud/zq_cloud_records.h"
#include "platform/graphics/bitmap.h"

namespace zqshare {

// {"type":"share","qrid":"<qrid>"}, the qrid as it stands (the scanner reads
// it back by position: 8 characters, no comma).
std::string zqShareQRPayload(const std::string &qrid);

// The payload's symbol: 300 px, square modules and finders, opaque black,
// error correction L. Nothing for an empty qrid.
std::optional<platform::Bitmap> zqShareQRSymbol(const std::string &qrid);

// What the share screen knows of a code it just created.
struct ZQCreatedQRCode {
  std::string deviceOtherName;
  std::string role;
  std::string expiryText;  // "yyyy-MM-dd HH:mm:ss"
  std::string serialNumber;
  std::string qrid;  // the reply's qrid
};

// The record for the list and detail screens, stamped with the local time
// `now` (seconds since 1970) as its creationDate.
ZQQRCodeInfoBean zqShareQRRecordFromCreate(const ZQCreatedQRCode &created, double now);

}  // namespace zqshare
