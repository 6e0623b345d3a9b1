#pragma once
// The live tab bar's rules without drawing: the six buttons' tags and
// images, the slot width of each orientation, what a tap switches and
// reports, and the exchange of two buttons' places by a drag. The bar
// widget (app/live/screens) applies them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq_live {

class ZQAnimationTabBarRules {
 public:
  static constexpr int kItemCount = 6;
  static constexpr int kBaseTag = 10000;
  // Tags of the buttons in their first order.
  static constexpr int kSnapshotTag = 10000;
  static constexpr int kVideoTag = 10001;
  static constexpr int kSoundTag = 10002;
  static constexpr int kEnlargeTag = 10003;
  static constexpr int kPtzTag = 10004;
  static constexpr int kStreamSwitchTag = 10005;
  // Of these three only one is on at a time.
  static bool isExclusive(int tag) { return tag >= kEnlargeTag && tag <= kStreamSwitchTag; }

  static std::string imageName(int index);          // "live_tabBar_<i>"
  static std::string selectedImageName(int index);  // "live_tabBar_<i>_selected"

  // Slot width of a bar `width` wide: six slots in landscape, five
  // otherwise (the sixth reached by paging).
  static double slotWidth(double width, bool landscape) {
    return width / (landscape ? kItemCount : kItemCount - 1);
  }
  static double contentWidth(double width, bool landscape) {
    return slotWidth(width, landscape) * kItemCount;
  }

  // The on states of the exclusive three, enlarge first.
  using Trio = std::array<bool, 3>;
  struct Tap {
    Trio trio;      // after the tap
    bool selected;  // what the delegate is told (YES for the plain three)
  };
  // A tap on `tag`: an exclusive button that is on goes off (NO), one that
  // is off goes on and the other two off (YES); the plain three change
  // nothing and report YES.
  static Tap tap(int tag, Trio trio);

  // A drag of the button `draggedTag` over the button at place `k` of
  // `order` (tags in slot order): the two exchange places. The dragged
  // button's entry is found where it is now, so that the order still
  // matches the slots after several drags. Out of range: nothing.
  static void exchange(std::vector<int> &order, int k, int draggedTag);
};

}  // namespace zq_live
