#include "app/playback/screens/zq_record_live_jump.h"

#include <QVariant>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/live/zq_live_playback_entry.h"
#include "app/system/zq_channel_info_manger.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/side_menu_container.h"

namespace zq_record_live {

namespace {

constexpr const char *kLiveScene = "LiveNavigationController";
constexpr int32_t kLivePermission = 1;

}  // namespace

bool mayWatchLive(const Channel &channel) {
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
  auto bean = std::make_shared<ZQChannelInfoBean>();
  if (channel) {
    bean->setDeviceId(channel->deviceId());
    bean->setChannelDetailInfo(channel->channelDetailInfo());
  }
  return bean;
}

platform::ui::ViewController *makeLiveSection() {
  ZQPublicUtil::storage().currentIdentifier = kLiveScene;
  return ZQStoryboard::ZQInstantiateViewControllerWithidentifier(kLiveScene);
}

platform::ui::ViewController *handChannel(platform::ui::ViewController *section,
                                          const Channel &bean) {
  auto *stack = dynamic_cast<platform::ui::NavigationController *>(section);
  platform::ui::ViewController *first =
      stack && !stack->viewControllers().isEmpty() ? stack->viewControllers().first() : section;
  // The live screen opens on the channel; a stand-in for it keeps it.
  if (auto *live = dynamic_cast<ZQLivePlaybackEntry *>(first))
    live->setPlayBackChannel(bean);
  else if (first)
    first->setProperty("playBackChannel", QVariant::fromValue(bean));
  return first;
}

void showSection(platform::ui::ViewController &screen, platform::ui::ViewController *section) {
  if (auto *nav = dynamic_cast<ZQBaseNavigationController *>(screen.navigationController())) {
    nav->jumpToNextViewController(section);
    return;
  }
  if (platform::ui::SideMenuContainer *container = screen.sideMenuContainer()) {
    container->setContentViewController(section);
    return;
  }
  delete section;
}

}  // namespace zq_record_live
