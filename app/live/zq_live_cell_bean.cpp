/*
 * Gives each pane an id from the low 32 bits of its address; its device is null until one is set.
 */
#include "app/live/zq_live_cell_bean.h"

#include <cstdint>

ZQLiveCellBean::ZQLiveCellBean()
    : liveCellId(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this))) {}

ZQLiveCellBean::~ZQLiveCellBean() = default;

ZQLiveCellBean::Device ZQLiveCellBean::deviceInfo() { return deviceInfo_; }
void ZQLiveCellBean::setDeviceInfo(Device device) { deviceInfo_ = std::move(device); }

std::string ZQLiveCellBean::description() const { return std::to_string(liveIndex.load()); }
