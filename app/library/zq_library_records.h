#pragma once
// The face and vehicle libraries of a device and what the app sends to them:
// the list records read from the device's replies, the person and plate
// records built when the user sends, their request bodies and how a reply
// becomes one import result code (0 success).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/foundation/yy_json_helper.h"

// One face library of a device.
struct ZQFaceImportFileInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQFaceImportFileInfo)
  int32_t ID = 0;
  std::string fileName;
  int32_t type = 0;
  int32_t personNumber = 0;
  int32_t faceNumber = 0;
  int32_t memberNumber = 0;
  int32_t lastChange = 0;

  static void yyDeclareFields(YYFields<ZQFaceImportFileInfo> &f) {
    using B = ZQFaceImportFileInfo;
    f.field("ID", &B::ID, {"ID"})
        .field("fileName", &B::fileName, {"Name"})
        .field("type", &B::type, {"Type"})
        .field("personNumber", &B::personNumber, {"PersonNum"})
        .field("faceNumber", &B::faceNumber, {"FaceNum"})
        .field("memberNumber", &B::memberNumber, {"MemberNum"})
        .field("lastChange", &B::lastChange, {"LastChange"});
  }
};

// One vehicle library of a device (its keys are lower camel case).
struct ZQCarFileInfo : YYJSONHelperProtocol {
  YY_RECORD(ZQCarFileInfo)
  int32_t ID = 0;
  std::string fileName;
  int32_t vehicleNum = 0;
  bool isMonitored = false;
  int32_t lastChange = 0;

  static void yyDeclareFields(YYFields<ZQCarFileInfo> &f) {
    using B = ZQCarFileInfo;
    f.field("ID", &B::ID, {"ID"})
        .field("fileName", &B::fileName, {"Name"})
        .field("vehicleNum", &B::vehicleNum, {"vehicleNum"})
        .field("isMonitored", &B::isMonitored, {"isMonitored"})
        .field("lastChange", &B::lastChange, {"lastChange"});
  }
};

struct ZQFaceImageInfo {
  int32_t faceID = 0;
  std::string faceImageName;  // "face<seconds since 1970>.jpg"
  int32_t faceImageSize = 0;  // bytes of the JPEG
  std::string imageData;      // the JPEG itself
};

struct ZQFaceRegionInfo {
  std::string country;  // the chosen country's shown name, "" for none
  std::string province;
  std::string city;
};

// Identity documents: 0 identity card, 2 passport, 3 vehicle licence, 99 other.
struct ZQFacePersonInfo {
  int32_t personID = 0;
  int64_t LastChange = 0;  // seconds since 1970 when the user sent
  ZQFaceImageInfo faceImageInfo;
  std::string PersonName;
  int32_t Gender = 0;  // 0 unknown, 1 male, 2 female
  ZQFaceRegionInfo regionInfo;
  int32_t identificationType = 0;
  std::string identificationNumber;
};

struct ZQCarDetialInfo {
  int32_t reqSeq = 0;
  int32_t ID = 0;
  std::string plate;
  int64_t LastChange = 0;
};

namespace ZQLibraryRecords {

// The libraries in a list reply's "Response" ("Data"."LibList" or
// "Data"."VehicleLibList"). An entry whose "ID" is not a whole number in
// 0..2^31-1 is dropped: the ID goes into the import request's path.
std::vector<std::shared_ptr<ZQFaceImportFileInfo>> faceLibraries(const nlohmann::json &response);
std::vector<std::shared_ptr<ZQCarFileInfo>> carLibraries(const nlohmann::json &response);

// The picture record of a JPEG taken at `seconds` since 1970.
ZQFaceImageInfo faceImage(std::string jpeg, int64_t seconds);

// The request bodies.
nlohmann::json peopleBody(const ZQFacePersonInfo &person);
nlohmann::json carBody(const ZQCarDetialInfo &car);

// The import result of one request: the ZEZE client's code when it is not
// 0; else the reply's "ResponseCode" when it is not 0 — for a person the
// face's "ResultCode" when the reply carries one; else 0.
int64_t personImportResult(int64_t zezeCode, const nlohmann::json &response);
int64_t plateImportResult(int64_t zezeCode, const nlohmann::json &response);

}  // namespace ZQLibraryRecords
