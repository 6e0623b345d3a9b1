#pragma once
// The state of one pager page (a reused cell) without Qt: its page kind,
// the generation of its configuration, and which of its pictures it shows.
//
// Every configuration takes a new generation; a picture that arrives for an
// older one (the cell has since been reused for another page) is dropped.
// A page with two pictures (kind 2) shows the one of its selected tab.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zqalarm {

// The two tabs of a two-picture page: the first picture, the last one.
enum class ZQPictureTab { First = 0, Last = 1 };

class ZQPictureCellState {
 public:
  // Returns the configuration's generation.
  uint64_t configure(uint32_t pictureModel, ZQPictureTab tab = ZQPictureTab::First) {
    pictureModel_ = pictureModel;
    tab_ = tab;
    return ++generation_;
  }
  bool isCurrent(uint64_t generation) const { return generation == generation_; }
  uint64_t generation() const { return generation_; }
  uint32_t pictureModel() const { return pictureModel_; }
  ZQPictureTab tab() const { return tab_; }

  // The entry of the page's list the picture view shows: kind 0 the page's
  // row, kinds 1 and 4 the first, kind 2 its tab's (first or last); none
  // for kind 3 (the face-match panel) and for an empty list.
  std::optional<size_t> shownIndex(size_t listSize, size_t row) const {
    if (listSize == 0) return std::nullopt;
    switch (pictureModel_) {
      case 0: return row < listSize ? std::optional<size_t>(row) : std::nullopt;
      case 1:
      case 4: return 0;
      case 2: return tab_ == ZQPictureTab::Last ? listSize - 1 : 0;
      default: return std::nullopt;
    }
  }

 private:
  uint64_t generation_ = 0;
  uint32_t pictureModel_ = 0;
  ZQPictureTab tab_ = ZQPictureTab::First;
};

// The cell kind the pager gives a page: its own mode in modes 0 and 4,
// else the mode of the page's event (`eventMode`).
inline uint32_t zqCellModelForPage(uint32_t pagerMode, uint32_t eventMode) {
  if (pagerMode == 0 || pagerMode == 4) return pagerMode;
  return eventMode;
}

}  // namespace zqalarm
