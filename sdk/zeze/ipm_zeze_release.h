// Frees the arrays that the publishing family's reads hand out inside a
// record (allocated with new[]): each array is released with delete[]
// after the arrays inside its entries, its pointer cleared and its count set
// to 0, so releasing twice is harmless. A null record is ignored. The
// caller's own arrays of a record it sends are never passed here.
#pragma once

#include "sdk/records/talvex_ipm_records.h"

namespace ns_RirIRE {

void releaseIPMRecord(tagTALVEXIPMProgramPageInfo *page);
void releaseIPMRecord(tagTALVEXIPMBlockInfo *block);
void releaseIPMRecord(tagTALVEXIPMAreaContentItem *item);
void releaseIPMRecord(tagTALVEXIPMDatabaseDisplay *display);
void releaseIPMRecord(tagTALVEXIPMTableDisplayStyle *table);

}  // namespace ns_RirIRE
