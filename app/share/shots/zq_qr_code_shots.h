#pragma once
// The share QR list and detail screens' named shots ("share.qr-list-*",
// "share.qr-detail-*") and the sample codes they and the tests show.

#include <memory>
#include <vector>

#include "app/cloud/zq_cloud_records.h"

// Five codes of three devices, as the service sends them.
std::vector<std::shared_ptr<ZQQRCodeInfoBean>> zqQRSampleCodes();
void registerQRCodeShots();
