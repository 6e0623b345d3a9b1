#include "sdk/zeze/zeze_picture_budget.h"

#include <new>

#include "sdk/base/encoding.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

struct PictureSize {
  int64_t size;
};
constexpr ZezeField kPictureSizeFields[] = {
    ZEZE_FIELD(PictureSize, size, "Size", Int64),
};
constexpr ZezeTable kPictureSizeTable{kPictureSizeFields, sizeof(PictureSize)};

}  // namespace

int32_t ZezePictureBudget::encode(const unsigned char *data, uint32_t size, std::string &text) {
  text.clear();
  if (tooLarge(size)) return limits_.pictureCode;
  if (size == 0 || data == nullptr) return 0;
  try {
    // Room for the text and the terminator Base64Encode writes.
    text.resize(base64TextLength(size) + 1);
  } catch (const std::bad_alloc &) {
    text.clear();
    return kZezeNoMemory;
  }
  const int written = Base64Encode(data, size, text.data());
  text.resize(written > 0 ? static_cast<size_t>(written) : 0);
  total_ += text.size();
  return 0;
}

int32_t ZezePictureBudget::closeItem() {
  total_ += limits_.itemCost;
  return total_ > limits_.maxTotal ? limits_.totalCode : 0;
}

int32_t zezeAddPictureText(cJSON *obj, ZezePictureBudget &budget,
                           const tagTALVEXFileInfo &picture) {
  std::string text;
  const int32_t rc = budget.encode(picture.Data, picture.Size, text);
  if (rc != 0) return rc;
  const PictureSize size{static_cast<int64_t>(text.size())};
  zezeWriteFields(obj, kPictureSizeTable, &size);
  // The text is as long as the picture makes it: its table spans it.
  const ZezeField data[] = {{"Data", ZezeKind::Text, 0, text.size() + 1}};
  zezeWriteFields(obj, ZezeTable{data, text.size() + 1}, text.c_str());
  return 0;
}

std::span<const ZezeNamedTable> zezeTablesOfZezePictureBudget() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPictureSizeTable", &kPictureSizeTable},
  };
  return kAll;
}

}  // namespace ns_RirIRE
