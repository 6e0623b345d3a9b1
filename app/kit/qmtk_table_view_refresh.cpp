/*
 * The texts fill the record by position, so their order must match its fields: header first, then
 * footer.
 */
#include "app/kit/qmtk_table_view_refresh.h"

#include "platform/foundation/localizer.h"

QMTKRefreshPrompts QMTKTableViewRefresh::prompts() {
  auto l = [](const char *key) { return platform::Localizer::localizedString(key); };
  return QMTKRefreshPrompts{
      l("下拉可以刷新"),         l("松开立即刷新"),         l("正在刷新..."),
      l("上拉可以加载更多数据"), l("松开立即加载更多数据"), l("正在加载数据..."),
  };
}
