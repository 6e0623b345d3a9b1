#include "sdk/zeze/zeze_codes.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "sdk/base/log.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kResultInvalidParam = 101;
constexpr size_t kChannelIdPrefix = 14;

// atoi's reading, without its undefined behaviour on overflow.
int32_t ReadDecimal(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

using Describe = uint32_t (*)(const std::string &, std::string &);

// The caller has refused a null list (and logged it under its own name).
int32_t DescribeList(const char *codeList, std::string &out, Describe describe) {
  std::string names;
  bool anyPiece = false;
  const char *piece = codeList;
  while (true) {
    const char *end = std::strchr(piece, ',');
    const size_t length = end != nullptr ? static_cast<size_t>(end - piece) : std::strlen(piece);
    if (length > 0) {
      anyPiece = true;
      std::string name;
      if (describe(std::string(piece, length), name) == 0) {
        if (!names.empty()) names += ',';
        names += name;
      }
    }
    if (end == nullptr) break;
    piece = end + 1;
  }
  if (!anyPiece) return kResultInvalidParam;
  out += names;
  return 0;
}

}  // namespace

// Names are compared whole: a text with a terminator inside matches nothing.
uint32_t convertAlarmNameToType(const std::string &name) {
  if (name.find('\0') != std::string::npos) return kUnknownAlarmCode;
  return alarmTypeTextToCode(name.c_str());
}

uint32_t convertAlarmSubNameToType(const std::string &name) {
  if (name.find('\0') != std::string::npos) return kUnknownAlarmCode;
  return alarmSubTypeTextToCode(name.c_str());
}

uint32_t convertAlarmTypeToName(int32_t code, std::string &name) {
  const char *text = nullptr;
  const uint32_t rc = alarmTypeCodeToText(code, &text);
  if (rc == 0 && text != nullptr) name = text;
  return rc;
}

uint32_t convertAlarmSubTypeToName(int32_t code, std::string &name) {
  const char *text = nullptr;
  const uint32_t rc = alarmSubTypeCodeToText(code, &text);
  if (rc == 0 && text != nullptr) name = text;
  return rc;
}

uint32_t getAlarmDescribe(const std::string &codeText, std::string &name) {
  return convertAlarmTypeToName(ReadDecimal(codeText), name);
}

uint32_t getAlarmSubDescribe(const std::string &codeText, std::string &name) {
  return convertAlarmSubTypeToName(ReadDecimal(codeText), name);
}

int32_t getAlarmDescribes(const char *codeList, std::string &out) {
  if (codeList == nullptr) {
    SDK_LOG(4, "pcStr is invalid param.");
    return kResultInvalidParam;
  }
  return DescribeList(codeList, out, &getAlarmDescribe);
}

int32_t getAlarmSubDescribes(const char *codeList, std::string &out) {
  if (codeList == nullptr) {
    SDK_LOG(4, "pcStr is invalid param.");
    return kResultInvalidParam;
  }
  return DescribeList(codeList, out, &getAlarmSubDescribe);
}

int32_t convertToAlarmType(const std::string &name, int32_t &type) {
  int32_t count = 0;
  const CodeTextRow *rows = getFindAlarmTypeTable(&count);
  const CodeTextRow *row =
      name.find('\0') == std::string::npos ? findRowByText(rows, count, name.c_str()) : nullptr;
  if (row == nullptr) {
    SDK_LOG(4, "convertToAlarmType fail,the AlarmType is unknown, recode : %d, strDescribe:%s",
            kZezeNothingFound, name.c_str());
    return kZezeNothingFound;
  }
  type = row->code;
  return 0;
}

bool getVideoModeCode(const std::string &mode, uint32_t &code) {
  int32_t count = 0;
  const FixedTextRow *rows = getVideoModeTable(&count);
  const FixedTextRow *row =
      mode.find('\0') == std::string::npos ? findRowByText(rows, count, mode.c_str()) : nullptr;
  if (row == nullptr) {
    code = kUnknownVideoMode;
    return false;
  }
  code = static_cast<uint32_t>(row->code);
  return true;
}

int32_t getVideoModeName(uint32_t code, char *name) {
  if (name == nullptr || code > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return 0;
  }
  int32_t count = 0;
  const FixedTextRow *rows = getVideoModeTable(&count);
  const FixedTextRow *row = findRowByCode(rows, count, static_cast<int32_t>(code));
  if (row == nullptr) return 0;
  const size_t length = strnlen(row->text, kVideoModeNameSize - 1);
  std::memcpy(name, row->text, length);
  name[length] = '\0';
  return 1;
}

int64_t convertChannelIDToIndex(std::string &channelId) {
  const size_t prefix = channelId.size() < kChannelIdPrefix ? channelId.size() : kChannelIdPrefix;
  channelId.replace(0, prefix, kChannelIdPrefix, '0');
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : channelId) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    if (value > (kMax - digit) / 16) return kMax;
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace ns_RirIRE
