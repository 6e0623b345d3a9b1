#pragma once
// The grid's items as the pane drag asks them: how many the page holds, and
// a pane selected as a tap on it selects it. The grid panel answers, wired
// by the screen once.
#include <cstdint>

#include "app/panes/screens/zq_live_collection_view_cell.h"

class ZQRecordingsGridItems {
 public:
  virtual int64_t numberOfItemsInSection() const = 0;
  virtual void didSelectedCellWithIndexPath(ZQPaneIndexPath indexPath) = 0;

 protected:
  ~ZQRecordingsGridItems() = default;
};
