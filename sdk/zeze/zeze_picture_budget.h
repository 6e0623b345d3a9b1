// Batches that carry pictures as Base64 text inside one JSON body (face
// library members, vehicles, library persons) are bounded before anything is
// sent: each picture against a cap of its own, and the whole body against a
// running total of the pictures' text plus a fixed cost per item. One budget
// serves one operation's call; its limits are the operation's.
//
//   ZezePictureBudget budget(kFaceMemberLimits);
//   for (each member) {
//     std::string text;
//     if (int rc = budget.encode(pic.Data, pic.Size, text); rc != 0) return rc;  // nothing sent
//     ... "Size" = text.size(), "Data" = text ...
//     if (int rc = budget.closeItem(); rc != 0) return rc;                       // nothing sent
//   }
//
// A budget keeps no state but its running total; it logs nothing, so that
// each operation logs its own line (sizes only, never the picture).
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

struct ZezePictureLimits {
  uint32_t maxPictureBytes;  // largest picture that may go out, in bytes
  int32_t pictureCode;       // the result for a picture above it
  size_t itemCost;           // what one item adds to the total besides its pictures' text
  size_t maxTotal;           // largest total that may go out
  int32_t totalCode;         // the result for a total above it
};

class ZezePictureBudget {
 public:
  explicit ZezePictureBudget(const ZezePictureLimits &limits) : limits_(limits) {}

  // The Base64 text of the `size` bytes at `data` into `text`, its length
  // added to the total. A picture without bytes or without data gives an
  // empty text. 0; the limits' picture code for a picture above its cap
  // (checked on `size` whether or not data is there; `text` is then empty
  // and the total unchanged); 105 when memory cannot be had.
  int32_t encode(const unsigned char *data, uint32_t size, std::string &text);

  // Ends one item: adds the item cost. 0, or the limits' total code when
  // the total now passes the limit.
  int32_t closeItem();

  // True when the picture's byte count is above the cap (nothing encoded).
  bool tooLarge(uint32_t size) const { return size > limits_.maxPictureBytes; }

  size_t total() const { return total_; }
  const ZezePictureLimits &limits() const { return limits_; }

 private:
  ZezePictureLimits limits_;
  size_t total_ = 0;
};

// Adds "Size" (the text's length) and "Data" (the text) of `picture` to
// `obj` through `budget`; nothing is added when the result is not 0.
int32_t zezeAddPictureText(cJSON *obj, ZezePictureBudget &budget, const tagTALVEXFileInfo &picture);

}  // namespace ns_RirIRE
