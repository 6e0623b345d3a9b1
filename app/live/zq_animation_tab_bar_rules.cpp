#include "app/live/zq_animation_tab_bar_rules.h"

#include <algorithm>

namespace zq_live {

std::string ZQAnimationTabBarRules::imageName(int index) {
  return "live_tabBar_" + std::to_string(index);
}

std::string ZQAnimationTabBarRules::selectedImageName(int index) {
  return imageName(index) + "_selected";
}

ZQAnimationTabBarRules::Tap ZQAnimationTabBarRules::tap(int tag, Trio trio) {
  if (!isExclusive(tag)) return {trio, true};
  const auto i = static_cast<size_t>(tag - kEnlargeTag);
  if (trio[i]) {
    trio[i] = false;
    return {trio, false};
  }
  trio = {false, false, false};
  trio[i] = true;
  return {trio, true};
}

void ZQAnimationTabBarRules::exchange(std::vector<int> &order, int k, int draggedTag) {
  const auto own = std::find(order.begin(), order.end(), draggedTag);
  if (k < 0 || k >= static_cast<int>(order.size()) || own == order.end()) return;
  std::iter_swap(order.begin() + k, own);
}

}  // namespace zq_live
