// The readers of the publishing family's program form. Each fills a record
// from a reply object, leaving the fields of missing members as they were,
// and returns 0, or 102 (logged under the family's name of the reader) for
// a missing argument. The arrays they hand out are sized by the elements
// the reply holds, never by its counts alone; releaseIPMRecord frees them.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <list>

#include "sdk/records/talvex_ipm_records.h"

namespace ns_RirIRE {

int32_t ipmParseFontInfo(const cJSON *pJsFontInfo, tagTALVEXIPMFontInfo *pstFontInfo);
int32_t ipmParseBorderInfo(const cJSON *pJsBorderInfo, tagTALVEXIPMBorderInfo *pstBorderInfo);
int32_t ipmParseAnalogClockScaleInfo(const cJSON *pJsAnalogClockScaleInfo,
                                     tagTALVEXIPMAnalogClockScaleInfo *pstScaleInfo);
int32_t ipmParseAnalogClockHandleInfo(const cJSON *pJsAnalogClockHandleInfo,
                                      tagTALVEXIPMAnalogClockHandleInfo *pstHandleInfo);
int32_t ipmParseDatabaseDisplay(const cJSON *pJsDatabaseDisplay,
                                tagTALVEXIPMDatabaseDisplay *pstIPMDataBaseDisplay);
int32_t ipmGetAreaContentItem(const cJSON *pJsAreaContentItem,
                              tagTALVEXIPMAreaContentItem *pstAreaContentItem);

// The pages of a program's content ("ProgramPageNum", "ProgramPageList" of
// `data`), each appended with its blocks, items and table styles.
void ipmReadProgramPages(const cJSON *data, std::list<tagTALVEXIPMProgramPageInfo> &pages);

}  // namespace ns_RirIRE
