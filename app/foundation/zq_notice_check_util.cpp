#include "app/foundation/zq_notice_check_util.h"

#include <mutex>

namespace {

// The installed checker beside the plain stand-in: the login installs or
// reads it from its queues while the prompts read it on the main queue.
struct ZQNoticeCheckSlot {
  std::mutex mutex;
  std::shared_ptr<ZQNoticeCheckUtil> installed;
  ZQNoticeCheckUtil plain;
};

ZQNoticeCheckSlot &zqNoticeCheckSlot() {
  static auto *slot = new ZQNoticeCheckSlot;
  return *slot;
}

}  // namespace

ZQNoticeCheckUtil *ZQNoticeCheckUtil::sharedInstance() {
  ZQNoticeCheckSlot &slot = zqNoticeCheckSlot();
  std::lock_guard<std::mutex> guard(slot.mutex);
  return slot.installed ? slot.installed.get() : &slot.plain;
}

std::shared_ptr<ZQNoticeCheckUtil> ZQNoticeCheckUtil::installed() {
  ZQNoticeCheckSlot &slot = zqNoticeCheckSlot();
  std::lock_guard<std::mutex> guard(slot.mutex);
  return slot.installed;
}

void ZQNoticeCheckUtil::install(std::shared_ptr<ZQNoticeCheckUtil> checker) {
  ZQNoticeCheckSlot &slot = zqNoticeCheckSlot();
  std::lock_guard<std::mutex> guard(slot.mutex);
  slot.installed = std::move(checker);
}

void ZQNoticeCheckUtil::reset() {
  ZQNoticeCheckSlot &slot = zqNoticeCheckSlot();
  std::lock_guard<std::mutex> guard(slot.mutex);
  slot.installed = nullptr;
  slot.plain.setNoticeOccurring(false);
  slot.plain.setHasDone(false);
  slot.plain.noticeAlertBlock = nullptr;
}
