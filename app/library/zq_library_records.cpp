/*
 * Turns device replies into library records, and the app's person and plate records into JSON
 * request bodies. Reading is tolerant: small lookup helpers yield null or nothing on an unexpected
 * shape, so a malformed reply ends as an empty list or a fallback code and not as a JSON
 * exception. The two import result functions chain those helpers to pick one code out of a nested
 * reply. No state is kept between calls.
 */
#include "app/library/zq_library_records.h"

#include <limits>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/value.h"

namespace ZQLibraryRecords {
namespace {

// "ID" as a whole JSON number in 0..2^31-1; texts, fractions and numbers
// out of range do not count.
bool plainLibraryID(const nlohmann::json &entry) {
  if (!entry.is_object()) return false;
  const auto it = entry.find("ID");
  if (it == entry.end()) return false;
  // Unsigned numbers are tested first because is_number_integer is true for them too; comparing as
  // uint64_t keeps a value above the int64_t range from turning negative and being misjudged. A
  // number stored as floating point, even 3.0, reaches the final false.
  if (it->is_number_unsigned())
    return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (it->is_number_integer()) {
    const int64_t v = it->get<int64_t>();
    return v >= 0 && v <= std::numeric_limits<int32_t>::max();
  }
  return false;
}

// Walks response, "Data", then the list named by listKey, and returns an empty vector at the first
// level of the wrong shape. Entries keep the reply's order; one that fails the ID check, or whose
// conversion gives no T, is skipped without affecting the rest.
template <class T>
std::vector<std::shared_ptr<T>> libraries(const nlohmann::json &response, const char *listKey) {
  std::vector<std::shared_ptr<T>> out;
  if (!response.is_object()) return out;
  const auto data = response.find("Data");
  if (data == response.end() || !data->is_object()) return out;
  const auto list = data->find(listKey);
  if (list == data->end() || !list->is_array()) return out;
  for (const auto &entry : *list) {
    if (!plainLibraryID(entry)) continue;
    if (auto record =
            std::dynamic_pointer_cast<T>(YYJSONHelper::toModel(entry, &yyRecordClass<T>())))
      out.push_back(std::move(record));
  }
  return out;
}

// The result points into j, so it is valid only while j lives unchanged. Null means a missing key
// or a non-object; a key holding JSON null still gives a pointer.
const nlohmann::json *member(const nlohmann::json &j, const char *key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Accepts null so that it can wrap member() directly.
const nlohmann::json *firstOf(const nlohmann::json *list) {
  return list && list->is_array() && !list->empty() ? &(*list)[0] : nullptr;
}

std::optional<int64_t> integer(const nlohmann::json *v) {
  if (!v || !v->is_number_integer()) return std::nullopt;
  return v->get<int64_t>();
}

}  // namespace

std::vector<std::shared_ptr<ZQFaceImportFileInfo>> faceLibraries(const nlohmann::json &response) {
  return libraries<ZQFaceImportFileInfo>(response, "LibList");
}

std::vector<std::shared_ptr<ZQCarFileInfo>> carLibraries(const nlohmann::json &response) {
  return libraries<ZQCarFileInfo>(response, "VehicleLibList");
}

ZQFaceImageInfo faceImage(std::string jpeg, int64_t seconds) {
  ZQFaceImageInfo image;
  image.faceImageName = "face" + std::to_string(seconds) + ".jpg";
  // The size has to be read before the move below empties jpeg.
  image.faceImageSize = static_cast<int32_t>(jpeg.size());
  image.imageData = std::move(jpeg);
  return image;
}

nlohmann::json peopleBody(const ZQFacePersonInfo &person) {
  const auto &image = person.faceImageInfo;
  const std::string data = platform::base64Encode(
      reinterpret_cast<const uint8_t *>(image.imageData.data()), image.imageData.size());
  // "Size" is the length of the base64 text, not faceImageSize, which counts raw JPEG bytes: 40000
  // bytes go out as 53336. The picture's "LastChange" comes from the person, so both always agree.
  nlohmann::json picture = {
      {"FaceID", 0},         {"Name", image.faceImageName},     {"Type", 1},
      {"Size", data.size()}, {"LastChange", person.LastChange}, {"Data", data}};
  nlohmann::json entry = {
      {"PersonID", person.personID},
      {"LastChange", person.LastChange},
      {"Birthday", ""},
      {"PersonName", person.PersonName},
      {"Gender", person.Gender},
      {"Region",
       {{"Nation", person.regionInfo.country},
        {"Province", person.regionInfo.province},
        {"City", person.regionInfo.city}}},
      {"IdentificationNum", 1},
      {"IdentificationList", nlohmann::json::array({{{"Type", person.identificationType},
                                                     {"Number", person.identificationNumber}}})},
      {"ImageNum", 1},
      {"ImageList", nlohmann::json::array({std::move(picture)})}};
  // The explicit json::array keeps a single entry wrapped in a list; bare braces around one value
  // could be read as the value itself.
  return {{"Num", 1}, {"PersonInfoList", nlohmann::json::array({std::move(entry)})}};
}

nlohmann::json carBody(const ZQCarDetialInfo &car) {
  nlohmann::json entry = {{"PlateAttr", {{"Plate", ZQStringExt::hexStringFromString(car.plate)}}},
                          {"LastChange", car.LastChange}};
  return {{"Num", 1}, {"VehicleInfoList", nlohmann::json::array({std::move(entry)})}};
}

int64_t personImportResult(int64_t zezeCode, const nlohmann::json &response) {
  // A client failure is returned before the response is looked at, so the response may be null in
  // that case.
  if (zezeCode != 0) return zezeCode;
  const auto code = integer(member(response, "ResponseCode"));
  if (!code || *code == 0) return 0;
  // The face's own result names the cause; a reply without one still failed.
  const nlohmann::json *data = member(response, "Data");
  // One person with one picture is sent per request, so the first entry of either list is the one
  // looked up. With "ResponseCode" 1 and "ResultCode" 1002 the result is 1002; with "ResponseCode"
  // 7 and an empty "PersonList" it is 7.
  const nlohmann::json *person = data ? firstOf(member(*data, "PersonList")) : nullptr;
  const nlohmann::json *face = person ? firstOf(member(*person, "FaceList")) : nullptr;
  const auto result = face ? integer(member(*face, "ResultCode")) : std::nullopt;
  return result ? *result : *code;
}

int64_t plateImportResult(int64_t zezeCode, const nlohmann::json &response) {
  if (zezeCode != 0) return zezeCode;
  const auto code = integer(member(response, "ResponseCode"));
  // A reply with no integer "ResponseCode" counts as success, as it does for a person.
  return code ? *code : 0;
}

}  // namespace ZQLibraryRecords
