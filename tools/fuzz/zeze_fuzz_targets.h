// One entry per ZEZE parser under test: takes arbitrary bytes as a pushed
// text (or as the JSON of one record object), parses them into a cleared
// record and releases it again. The libFuzzer harnesses beside this file
// call these, and so does the corpus replay test of the main build, so the
// seeds the fuzzers keep are exercised on every CI run.
#pragma once

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "sdk/records/talvex_alarm_records.h"
#include "sdk/zeze/ipm_zeze_program_read.h"
#include "sdk/zeze/ipm_zeze_release.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_person_parse.h"
#include "sdk/zeze/zeze_record_release.h"

namespace zeze_fuzz {

// The parsers take zero-terminated texts, as the alarm listener hands them.
inline std::string asText(const uint8_t *data, size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

inline void fuzzEvent(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto report = std::make_unique<tagTALVEXReportInfo>();
  char reference[ns_RirIRE::kZezeReferenceSize] = {};
  ns_RirIRE::parseZEZEEventMsg(text.c_str(), report.get(), reference);
  ns_RirIRE::releaseZezeRecord(report.get());
}

inline void fuzzFace(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto record = std::make_unique<tagstTALVEXFaceRecordSnapshotInfo>();
  ns_RirIRE::parseFaceSnapshotZEZEMsg(text.c_str(), record.get());
  ns_RirIRE::releaseZezeRecord(record.get());
}

inline void fuzzVehicle(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto event = std::make_unique<tagstTALVEXVehRecognitionEvent>();
  ns_RirIRE::parseVehicleSnapshotZEZEMsg(text.c_str(), event.get());
  ns_RirIRE::releaseZezeRecord(event.get());
}

inline void fuzzPerson(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto event = std::make_unique<tagTALVEXPersonEventInfo>();
  ns_RirIRE::parsePersonAlarmData(text.c_str(), event.get());
  ns_RirIRE::releaseZezeRecord(event.get());
}

inline void fuzzVerification(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto record = std::make_unique<tagTALVEXPersonVerification>();
  ns_RirIRE::parseFGAlarmData(text.c_str(), record.get());
  ns_RirIRE::releaseZezeRecord(record.get());
}

inline void fuzzParking(const uint8_t *data, size_t size) {
  const std::string text = asText(data, size);
  auto event = std::make_unique<tagstTALVEXParkEventInfo>();
  ns_RirIRE::parseParkEventInfo(text.c_str(), event.get());
  ns_RirIRE::releaseZezeRecord(event.get());
}

// A publishing program's content read into pages, then released.
inline void fuzzIpmProgram(const uint8_t *data, size_t size) {
  cJSON *doc = cJSON_ParseWithLength(reinterpret_cast<const char *>(data), size);
  std::list<tagTALVEXIPMProgramPageInfo> pages;
  ns_RirIRE::ipmReadProgramPages(doc, pages);
  for (tagTALVEXIPMProgramPageInfo &page : pages) ns_RirIRE::releaseIPMRecord(&page);
  cJSON_Delete(doc);
}

// The object parsers that the queries call directly, each on the same
// parsed object.
inline void fuzzObjects(const uint8_t *data, size_t size) {
  cJSON *object = cJSON_ParseWithLength(reinterpret_cast<const char *>(data), size);
  if (object == nullptr) return;
  {
    tagTALVEXFileInfo file{};
    ns_RirIRE::parseFileInfo(object, &file);
    ns_RirIRE::releaseZezeRecord(&file);
  }
  {
    tagTALVEXFileInfo picture{};
    ns_RirIRE::parsePlateVehImage(object, &picture);
    ns_RirIRE::releaseZezeRecord(&picture);
  }
  {
    auto person = std::make_unique<tagTALVEXPersonInfo>();
    ns_RirIRE::parsePersonInfo(object, person.get());
    ns_RirIRE::releaseZezeRecord(person.get());
  }
  {
    tagTALVEXFaceDetectionCap cap{};
    ns_RirIRE::praseFaceDetection(object, &cap);
  }
  {
    // Small working buffers, so that the size limits are met by small inputs.
    constexpr uint32_t kCapacity = 4096;
    std::vector<char> textBuffer(kCapacity);
    std::vector<unsigned char> dataBuffer(kCapacity);
    auto member = std::make_unique<tagstTALVEXFaceMemberInfo>();
    ns_RirIRE::parseFaceMemberBasicInfo(object, member.get());
    ns_RirIRE::parseFaceMemberImageInfo(object, textBuffer.data(), dataBuffer.data(), kCapacity,
                                        member.get());
    ns_RirIRE::releaseZezeRecord(member.get());
    auto image = std::make_unique<tagstTALVEXSnapshotImageInfo>();
    ns_RirIRE::parseSnapshotImageInfo(object, textBuffer.data(), dataBuffer.data(), kCapacity,
                                      image.get());
    ns_RirIRE::releaseZezeRecord(image.get());
  }
  {
    auto entrance = std::make_unique<tagstTALVEXEntrInfo>();
    ns_RirIRE::parseEntrJsonInfo(object, entrance.get());
    ns_RirIRE::releaseZezeRecord(entrance.get());
    auto exit = std::make_unique<tagstTALVEXExitInfo>();
    ns_RirIRE::parseExitJsonInfo(object, exit.get());
    ns_RirIRE::releaseZezeRecord(exit.get());
  }
  {
    auto pass = std::make_unique<tagstTALVEXVehicleRcordInfo>();
    ns_RirIRE::praseVehPassRecordInfo(object, pass.get());
    ns_RirIRE::releaseZezeRecord(pass.get());
  }
  cJSON_Delete(object);
}

struct Target {
  const char *name;  // also the corpus folder under tools/fuzz/corpus/
  void (*run)(const uint8_t *, size_t);
};

inline const std::vector<Target> &targets() {
  static const std::vector<Target> all = {
      {"event", fuzzEvent},
      {"face", fuzzFace},
      {"vehicle", fuzzVehicle},
      {"person", fuzzPerson},
      {"verification", fuzzVerification},
      {"parking", fuzzParking},
      {"objects", fuzzObjects},
      {"ipm_program", fuzzIpmProgram},
  };
  return all;
}

}  // namespace zeze_fuzz
