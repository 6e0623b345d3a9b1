// The recordings screen's pane grid: items, sizes, the pane views' set-up,
// paging, selection, the pane count and full screen.
#include "app/playback/screens/zq_recordings_view_controller.h"

int64_t ZQRecordingsViewController::numberOfItemsInSection() const { return 0; }
void ZQRecordingsViewController::configureCell(ZQLiveCollectionViewCell *, int64_t) {}
QSize ZQRecordingsViewController::sizeForItemAtIndexPath(int64_t) const { return {}; }
void ZQRecordingsViewController::scrollViewDidScroll() {}
void ZQRecordingsViewController::didSelectedCellWithIndexPath(ZQPaneIndexPath) {}
void ZQRecordingsViewController::screenNumberTo1FromNumber(uint64_t, ZQPaneIndexPath) {}
void ZQRecordingsViewController::addButtonClickedWithIndexPath(ZQPaneIndexPath) {}
void ZQRecordingsViewController::refreshCellWithIndexPath(ZQPaneIndexPath) {}
void ZQRecordingsViewController::fullScreenModel() {}
