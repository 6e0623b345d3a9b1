#include "sdk/zeze/zeze_picture_budget.h"

#include <new>

#include "sdk/base/encoding.h"
#include "sdk/zeze/zeze_parse_util.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {}  // namespace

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
  cJSON_AddNumberToObject(obj, "Size", static_cast<double>(text.size()));
  cJSON_AddStringToObject(obj, "Data", text.c_str());
  return 0;
}

}  // namespace ns_RirIRE
