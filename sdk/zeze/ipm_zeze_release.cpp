// Release of the arrays the publishing family's content read hands out.
#include "sdk/zeze/ipm_zeze_release.h"

namespace ns_RirIRE {
namespace {

template <class T>
void dropArray(T *&array, uint32_t &count) {
  delete[] array;
  array = nullptr;
  count = 0;
}

}  // namespace

void releaseIPMRecord(tagTALVEXIPMTableDisplayStyle *table) {
  if (table == nullptr) return;
  dropArray(table->stTableHeaderDisplayStyle.pstFieldDisplayStyleList,
            table->stTableHeaderDisplayStyle.udwFieldNum);
  dropArray(table->pstSpecialCellDisplayStyleList, table->udwSpecialCellDisplayStyleNum);
}

void releaseIPMRecord(tagTALVEXIPMDatabaseDisplay *display) {
  if (display == nullptr) return;
  for (uint32_t i = 0; display->pstTableDisplayStyleList != nullptr && i < display->udwTableNum;
       ++i)
    releaseIPMRecord(&display->pstTableDisplayStyleList[i]);
  dropArray(display->pstTableDisplayStyleList, display->udwTableNum);
}

void releaseIPMRecord(tagTALVEXIPMAreaContentItem *item) {
  if (item == nullptr) return;
  releaseIPMRecord(&item->stDatabaseDisplayStyle);
}

void releaseIPMRecord(tagTALVEXIPMBlockInfo *block) {
  if (block == nullptr) return;
  for (uint32_t i = 0; block->pstAreaContentItemList != nullptr && i < block->udwAreaContentItemNum;
       ++i)
    releaseIPMRecord(&block->pstAreaContentItemList[i]);
  dropArray(block->pstAreaContentItemList, block->udwAreaContentItemNum);
}

void releaseIPMRecord(tagTALVEXIPMProgramPageInfo *page) {
  if (page == nullptr) return;
  for (uint32_t i = 0; page->pstBlockList != nullptr && i < page->udwBlockNum; ++i)
    releaseIPMRecord(&page->pstBlockList[i]);
  dropArray(page->pstBlockList, page->udwBlockNum);
}

}  // namespace ns_RirIRE
