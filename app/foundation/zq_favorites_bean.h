#pragma once
// A favourite group, or a layout the app saved by itself: a row of
// "ZQFavorites".

#include <cstdint>
#include <string>

#include "app/foundation/zq_data_base.h"

struct ZQFavoritesBean : YYJSONHelperProtocol {
  YY_RECORD(ZQFavoritesBean)
  int32_t rowid = 0;
  std::string uid;
  // 0 user group, 1 temporary live layout, 2 automatic live layout,
  // 3 temporary playback layout, 4 automatic playback layout
  int32_t temp = 0;
  std::string favoritesName;
  int32_t liveScreenNumber = 0;
  int32_t recordScreenNumber = 0;
  int32_t currentPage = 0;
  bool isSelected = false;
  bool isChannelFavorites = false;

  bool isLiveFavorites() const { return liveScreenNumber != 0; }
  bool isRecordFavorites() const { return recordScreenNumber != 0; }

  static std::string getTableName() { return "ZQFavorites"; }
  static std::string getPrimaryKey() { return "rowid"; }
  static int getTableVersion() { return 2; }
  static ZQTableUpdate tableUpdateForOldVersion(int, int) { return ZQTableUpdate::AddColumns; }

  static void yyDeclareFields(YYFields<ZQFavoritesBean> &f) {
    using B = ZQFavoritesBean;
    f.field("rowid", &B::rowid)
        .field("uid", &B::uid)
        .field("temp", &B::temp)
        .field("favoritesName", &B::favoritesName)
        .field("liveScreenNumber", &B::liveScreenNumber)
        .field("recordScreenNumber", &B::recordScreenNumber)
        .field("currentPage", &B::currentPage)
        .field("isSelected", &B::isSelected)
        .field("isChannelFavorites", &B::isChannelFavorites);
  }
};
