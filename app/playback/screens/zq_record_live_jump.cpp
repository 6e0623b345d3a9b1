/*
 * Holds the steps of one jump, meant to run in turn: ask the permission, reduce the channel to
 * what live view needs, make the section, put it in place. The section is a raw pointer that
 * showSection either hands on or deletes.
 */
#include "app/playback/screens/zq_record_live_jump.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_live.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace zq_record_live {

namespace {

constexpr int32_t kLivePermission = 1;

}  // namespace

bool mayWatchLive(const Channel &channel) {
  // Only a stored channel lacking the permission refuses; no channel, or one the store doesn't
  // know, passes.
  if (!channel) return true;
  const Channel stored = ZQChannelInfoManger::shareInstance()->channelInfoWithDeviceId(
      channel->deviceId(), channel->channelDetailInfo()->channelIndex());
  if (stored && !stored->hasPermissonType(kLivePermission)) {
    QMTKToast::showWithText(platform::Localizer::localizedString("您没有权限查看该摄像机的实况。"));
    return false;
  }
  return true;
}

Channel liveChannel(const Channel &channel) {
  // A null channel still gives a bean, only an empty one, so the result is never null.
  auto bean = std::make_shared<ZQChannelInfoBean>();
  if (channel) {
    bean->setDeviceId(channel->deviceId());
    bean->setChannelDetailInfo(channel->channelDetailInfo());
  }
  return bean;
}

platform::ui::ViewController *makeLiveSection(const Channel &bean) {
  // Set before the section is opened, so code running during the opening already reads the live
  // identifier.
  ZQPublicUtil::storage().currentIdentifier = ZQLiveSectionInput::kIdentifier;
  // The live screen opens on the channel; a stand-in for it keeps it.
  return ZQOpen(ZQLiveSectionInput{bean, nullptr});
}

platform::ui::ViewController *firstScreen(platform::ui::ViewController *section) {
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  // A section that is no navigation controller, or one with an empty stack, is returned itself;
  // the result is null only for a null section.
  return stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
}

void showSection(platform::ui::ViewController &screen, platform::ui::ViewController *section) {
  // The navigation stack goes before the side menu; a screen without one fails the cast and falls
  // through.
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(screen.navigationController())) {
    nav->jumpToNextViewController(section);
    return;
  }
  if (platform::ui::SideMenuContainer *container = screen.sideMenuContainer()) {
    container->setContentViewController(section);
    return;
  }
  // Nobody took the section, so it ends here, and the caller's pointers to it or its first screen
  // are no longer valid.
  delete section;
}

}  // namespace zq_record_live
