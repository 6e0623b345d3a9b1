#pragma once
// The path a device is opened on: the VexTal device SDK, the newer device
// SDK or the video-management platform. In memory it is this enum; the
// records and settings keep it as text, as do the peers that name it (the
// cloud's kind list, the device's integration page). `zqDeviceKindText`
// and `zqDeviceKindOf` are the one mapping between the two, used where
// such text is read or written.

#include <string>

enum class ZQDeviceKind { None, SDK2, SDK3, VMSSDK };

// The stored text: "SDK2", "SDK3", "VMSSDK"; "" for None. Kept for the
// life of the process.
const std::string &zqDeviceKindText(ZQDeviceKind kind);
// The kind a text names; None for any other text (the choice "Default",
// "", a kind the app does not open such as "SDK1").
ZQDeviceKind zqDeviceKindOf(const std::string &text);
