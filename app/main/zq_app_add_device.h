#pragma once
// Adding a LAN device as the add-device screen's address form does, for
// the program's --add-device: the record the form makes of what was typed
// (with the form's defaults for everything else), the form's add, and the
// channels the live screen then opens on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

using ZQAppDevice = std::shared_ptr<ZQDeviceInfoBean>;
using ZQAppChannels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

// A LAN row named as the form names a new device, for the address and the
// account given, with the protocol "SDK3" and the form's streams (live
// automatic, playback fluent), and no cloud record.
ZQAppDevice zqLanDeviceRecord(const std::string &host, int32_t port, const std::string &user,
                              const std::string &password);

// The add screen's add of a LAN device (zqAddLanDevice of
// app/devices/zq_add_device_model.h: the detection, the add with its login
// and channels, the management information) on a global queue; `done` runs
// on the main queue with its outcome, after "EVENT_ADD_NEW_DEVICE" was
// posted for a device that was added.
void zqAddLanDeviceInBackground(const ZQAppDevice &device,
                                std::function<void(const ZQError &)> done);

// The channels live view opens on after the add: the device's online ones.
ZQAppChannels zqDeviceOnlineChannels(const ZQAppDevice &device);
