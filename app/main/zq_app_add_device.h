#pragma once
// Adding a LAN device as the add-device screen's address form does, for
// the program's --add-device: the record the form makes of what was typed
// (with the form's defaults for everything else), the add with its login
// and channel list, the management information read afterwards, and the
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

// Probes the device, adds it to the device list, logging it in and reading
// its channels, and reads its management information (serial number,
// activation code) into its row; blocks for the device's round trips, so
// it runs off the main thread. `error` says whether it was added (code 0)
// or why not (the login's code and message).
void zqAddLanDevice(const ZQAppDevice &device, ZQError &error);

// zqAddLanDevice on a global queue; `done` runs on the main queue, after
// "EVENT_ADD_NEW_DEVICE" was posted for a device that was added.
void zqAddLanDeviceInBackground(const ZQAppDevice &device,
                                std::function<void(const ZQError &)> done);

// The channels live view opens on after the add: the device's online ones.
ZQAppChannels zqDeviceOnlineChannels(const ZQAppDevice &device);
