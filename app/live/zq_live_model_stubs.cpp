// Placeholders while the model is built in parts: each part removes the
// definitions it implements. This file goes once it is empty.
#include "app/live/zq_live_callbacks.h"
#include "app/live/zq_live_model.h"

namespace zq_live {

// ---- streams (15.103)
void ZQLiveModel::startLiveWithArray(const Cells &) {}
void ZQLiveModel::stopLiveWithArray(const Cells &) {}
void ZQLiveModel::startCurrentPageCell() {}
void ZQLiveModel::stopCurrentPageCell() {}
void ZQLiveModel::startLivePlayManage() {}
void ZQLiveModel::markChannelLivingState(bool, const Cells &) {}
void ZQLiveModel::restartLiveWithSuccess(std::function<void()>) {}
void ZQLiveModel::restartOfflineChannelWithDevice(const Device &) {}
void ZQLiveModel::updatePreviewErrorWithDevice(const Device &) {}
void ZQLiveModel::stopCellListWithDevice(const Device &) {}
void ZQLiveModel::liveCellLongTimeNoTouch(bool) {}
int32_t ZQLiveModel::autoChangeLiveStreamWithScreenNum(int32_t, const Channel &) { return 0; }
void ZQLiveModel::addStartOperationToAsyncLiveQueueWithLiveCell(const Cell &) {}
void ZQLiveModel::addStopOperationToAsyncLiveQueueWithLiveCell(const Cell &) {}
void ZQLiveModel::doStartLiveWithCell(const Cell &) {}
void ZQLiveModel::doStopLiveWithCell(const Cell &) {}
void ZQLiveModel::startLiveWithChannel(const Channel &, const Device &) {}
void ZQLiveModel::stopLiveWithChannel(const Channel &, const Device &, const Cell &) {}
void ZQLiveModel::startLiveChooseSDKWithChannel(const Channel &, const Device &) {}
void ZQLiveModel::stopLiveChooseSDKWithChannel(const Channel &, const Device &) {}
bool ZQLiveModel::switchStartLiveChooseSDKWithChannel(const Channel &, const Device &) {
  return false;
}
void ZQLiveModel::switchStopLiveChooseSDKWithChannel(const Channel &, const Device &, int32_t,
                                                     void *) {}
bool ZQLiveModel::waitUntilIdle(double) { return true; }
void ZQLiveModel::liveStartThreadBody() {}
void ZQLiveModel::liveStopThreadBody() {}
platform::OperationQueue &ZQLiveModel::asyncLiveQueue() {
  std::lock_guard<std::mutex> g(queueLock_);
  if (!asyncLiveQueue_) asyncLiveQueue_ = std::make_unique<platform::OperationQueue>(16);
  return *asyncLiveQueue_;
}

}  // namespace zq_live
