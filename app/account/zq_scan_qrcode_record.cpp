/*
 * Keeps one record for the whole process behind a mutex and passes it by copy, so no caller holds
 * a reference into it.
 */
#include "app/account/zq_scan_qrcode_record.h"

#include <mutex>

#include "app/foundation/zq_app_storage.h"

namespace {
std::mutex gMutex;
ZQScanQRCodeRecord gRecord;
}  // namespace

ZQScanQRCodeRecord ZQScanQRCodeRecord::current() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gRecord;
}

void ZQScanQRCodeRecord::write(const ZQScanQRCodeRecord &record) {
  std::lock_guard<std::mutex> lock(gMutex);
  gRecord = record;
}

// Takes no lock here, since write locks the non-recursive mutex itself.
void ZQScanQRCodeRecord::reset() { write(ZQScanQRCodeRecord{}); }

void ZQScanQRCodeRecord::purgeSettings(ZQAppStorage &storage) {
  if (storage.defaults().has(kSettingsKey)) storage.defaults().remove(kSettingsKey);
}
