#pragma once
// The typed inputs of the favourites screens (app/favorites/screens), opened
// with ZQOpen (app/kit/screens/zq_open.h) by the favourites list and the
// group's channel screen.

#include <memory>
#include <vector>

#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/kit/zq_screen_inputs_pickers.h"

// One favourite group's channels.
struct ZQFavoritesChannelInput {
  static constexpr const char *kIdentifier = "ZQFavoritesChannelViewController";
  std::shared_ptr<ZQFavoritesBean> favorites;
};

// The channel picker of a favourite group: for a new group, or to add to a
// group (its channels are not checked again).
struct ZQFavoritesCameraListInput {
  static constexpr const char *kIdentifier = "ZQFavoritesCameraListViewController";
  ZQCameraPickCount count = ZQCameraPickCount::One;
  std::vector<std::shared_ptr<ZQChannelInfoBean>> existingChannelList;
};
