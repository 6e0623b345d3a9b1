#include "app/system/zq_channel_info_manger.h"

#include <atomic>

namespace {
std::atomic<ZQChannelInfoManger *> registered{nullptr};
}

ZQChannelInfoManger *ZQChannelInfoManger::shareInstance() { return registered.load(); }

void ZQChannelInfoManger::setShareInstance(ZQChannelInfoManger *manager) { registered = manager; }
