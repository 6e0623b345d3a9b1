#pragma once
// The grid's items as the pane drag, the notices, the search and the head
// bar ask them: how many the page holds, a pane selected as a tap on it
// selects it, the item last tapped or filled, the page shown in one pane or
// four, a page shown, and full screen entered. The grid panel
// answers, wired by the screen once.
#include <cstdint>

#include "app/panes/screens/zq_live_collection_view_cell.h"

class ZQRecordingsGridItems {
 public:
  virtual int64_t numberOfItemsInSection() const = 0;
  virtual void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;
  virtual int64_t currentItem() const = 0;
  virtual void screenNumberTo1FromNumber(uint64_t number, ZQPaneIndexPath indexPath) = 0;
  virtual void showCurrentPage(int32_t page) = 0;
  // Full screen entered with the selected pane.
  virtual void fullScreenModel() = 0;

 protected:
  ~ZQRecordingsGridItems() = default;
};
