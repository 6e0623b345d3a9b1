#pragma once
// The state of one pager page (a reused cell) without Qt: its page kind,
// the generation of its configuration, and which of its pictures it shows.
//
// Every configuration takes a new generation; a picture that arrives for an
// older one (the cell has since been reused for another page) is dropped.
// A page with two pictures (ZQPagerMode::TwoPictures) shows the one of its
// selected tab.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/foundation/zq_alarm_screen_modes.h"

namespace zqalarm {

// The two tabs of a two-picture page: the first picture, the last one.
enum class ZQPictureTab { First = 0, Last = 1 };

class ZQPictureCellState {
 public:
  // Returns the configuration's generation.
  uint64_t configure(ZQPagerMode pictureModel, ZQPictureTab tab = ZQPictureTab::First) {
    pictureModel_ = pictureModel;
    tab_ = tab;
    return ++generation_;
  }
  bool isCurrent(uint64_t generation) const { return generation == generation_; }
  uint64_t generation() const { return generation_; }
  ZQPagerMode pictureModel() const { return pictureModel_; }
  ZQPictureTab tab() const { return tab_; }

  // The entry of the page's list the picture view shows: Snapshots the
  // page's row, Events and FacePicture the first, TwoPictures its tab's
  // (first or last); none for FaceMatch (the face-match panel) and for an
  // empty list.
  std::optional<size_t> shownIndex(size_t listSize, size_t row) const {
    if (listSize == 0) return std::nullopt;
    switch (pictureModel_) {
      case ZQPagerMode::Snapshots:
        return row < listSize ? std::optional<size_t>(row) : std::nullopt;
      case ZQPagerMode::Events:
      case ZQPagerMode::FacePicture: return 0;
      case ZQPagerMode::TwoPictures: return tab_ == ZQPictureTab::Last ? listSize - 1 : 0;
      case ZQPagerMode::FaceMatch: return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  uint64_t generation_ = 0;
  ZQPagerMode pictureModel_ = ZQPagerMode::Snapshots;
  ZQPictureTab tab_ = ZQPictureTab::First;
};

// The cell kind the pager gives a page: its own mode for Snapshots and
// FacePicture, else the mode of the page's event (`eventMode`).
inline ZQPagerMode zqCellModelForPage(ZQPagerMode pagerMode, ZQPagerMode eventMode) {
  if (pagerMode == ZQPagerMode::Snapshots || pagerMode == ZQPagerMode::FacePicture)
    return pagerMode;
  return eventMode;
}

}  // namespace zqalarm
