// The jump from a recordings screen (the list's or the segment playing one's)
// to live view: the permission asked of the stored channel, the channel the
// live screen opens on, the live section made and shown in place of the
// screen.
#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

class ZQChannelInfoBean;

namespace zq_record_live {

using Channel = std::shared_ptr<ZQChannelInfoBean>;

// False, with the refusal shown, when the stored channel may not be watched live.
bool mayWatchLive(const Channel &channel);
// The channel the live screen opens on: the device and its channel, no more.
Channel liveChannel(const Channel &channel);
// The live section, made the app's current one, its live screen opening on
// `bean` (on nothing for a null one).
platform::ui::ViewController *makeLiveSection(const Channel &bean);
// The section's first screen (null when the section has none).
platform::ui::ViewController *firstScreen(platform::ui::ViewController *section);
// The section becomes the next screen of `screen`'s stack or the side menu's
// content; with neither it is dropped.
void showSection(platform::ui::ViewController &screen, platform::ui::ViewController *section);

}  // namespace zq_record_live
