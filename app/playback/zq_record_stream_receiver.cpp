#include "app/playback/zq_record_stream_receiver.h"

#include <atomic>

namespace zq_playback {

namespace {

std::atomic<std::shared_ptr<ZQRecordStreamReceiver>> g_recordStreamReceiverCurrent;

}  // namespace

std::shared_ptr<ZQRecordStreamReceiver> ZQRecordStreamReceiver::current() {
  return g_recordStreamReceiverCurrent.load();
}

void ZQRecordStreamReceiver::setCurrent(std::shared_ptr<ZQRecordStreamReceiver> receiver) {
  g_recordStreamReceiverCurrent.store(std::move(receiver));
}

}  // namespace zq_playback
