#pragma once
// The favourites tables the playback model keeps its saved pane set in, as
// a scratch database of their own for the time of a test, and a look into
// them with the sqlite3 tool.

#include <string>

#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/playback/zq_record_manager.h"
#include "platform/foundation/foundation_test_support.h"

namespace record_manager_saved_test {

class ScratchFavorites {
 public:
  ScratchFavorites() { zq_playback::ZQRecordManager::useFavoritesStores(&groups, &channels); }
  ~ScratchFavorites() { zq_playback::ZQRecordManager::useFavoritesStores(nullptr, nullptr); }
  ScratchFavorites(const ScratchFavorites &) = delete;
  ScratchFavorites &operator=(const ScratchFavorites &) = delete;

  // The answer of the sqlite3 tool, a line per row, columns joined by "|".
  std::string sql(const std::string &query) const {
    return foundation_test::ScratchFolder::run("sqlite3 '" + db.path() + "' \"" + query + "\"");
  }

  foundation_test::ScratchFolder folder;
  ZQDataBase db{folder.path()};
  ZQFavoritesDao groups{db, [] { return std::string("DefaultUID"); }};
  ZQFavoritesChannelDao channels{db};
};

}  // namespace record_manager_saved_test
