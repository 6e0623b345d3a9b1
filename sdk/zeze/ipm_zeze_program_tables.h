// The publishing family's program form, one table set for its writer
// (ipm_zeze_program_format.cpp) and its readers (ipm_zeze_program_read.cpp,
// which keeps them and lists them for the replies fuzzer). The tables go in
// the order the form goes out; a read takes members in any order. Every
// flag goes out as the number of its lowest bit and is read back as 0 or 1;
// texts never past their fields.
#pragma once

#include <cstdint>

#include "sdk/records/talvex_ipm_records.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {
namespace ipm_program {

extern const ZezeTable kBackground;
extern const ZezeTable kPoint;
extern const ZezeTable kEffect;
extern const ZezeTable kFont;
extern const ZezeTable kBorder;
extern const ZezeTable kScale;
extern const ZezeTable kHand;
extern const ZezeTable kCell;
extern const ZezeTable kTitle;
extern const ZezeTable kHeader;
extern const ZezeTable kField;
extern const ZezeTable kSpecial;
// A table display around its header and its special cells, which carry
// arrays of their own: its title, then its cells, then the rest.
extern const ZezeTable kTableTitle;
extern const ZezeTable kTableCells;
extern const ZezeTable kTableTail;
// A database display but its tables.
extern const ZezeTable kDatabaseDisplay;
extern const ZezeTable kCharacter;
extern const ZezeTable kDigital;
extern const ZezeTable kAnalog;
extern const ZezeTable kClock;
extern const ZezeTable kPlayEffect;
// An item but its database display, which has arrays of its own.
extern const ZezeTable kItem;
extern const ZezeTable kArea;
// A block but its items.
extern const ZezeTable kBlock;
// The members of a page's "PageBasicInfo" but its thumbnail.
extern const ZezeTable kPageBasic;
// The count of a page's blocks ("BlockNum" of its "PageContentInfo").
extern const ZezeTable kBlockNum;

// The count of a program's pages ("ProgramPageNum"), which the form takes
// from its list.
struct Count {
  uint32_t num;
};
extern const ZezeTable kPageNum;

}  // namespace ipm_program
}  // namespace ns_RirIRE
