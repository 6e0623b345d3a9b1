#include "sdk/onvif/onvif_event_parse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "sdk/base/log.h"
#include "sdk/onvif/onvif_xml.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

enum class Reader {
  kNone,
  kStateSource,
  kSourceValue,
  kIndexSource,
  kProfile,
  kDiskSlot,
  kStorageSlot,
  kRaidIndex,
  kDigitalInput,
  kObjectAttribute,
  kFieldDetector,
  kBandwidth,
  kConfigChange,
};

struct TopicRow {
  const char *topic;
  uint32_t code;
  bool readsMessage;
};

// Topic text (compared whole, case-sensitive) to alarm type; searched from
// the first row.
constexpr TopicRow kTopics[] = {
    {"tns1:UserAlarm/Motion/AlarmOn", 1, false},
    {"tns1:UserAlarm/Motion/AlarmOff", 2, false},
    {"tns1:VideoSource/MotionAlarm", 1, true},
    {"tns1:RuleEngine/CellMotionDetector/Motion", 1, true},
    {"tns1:UserAlarm/MaskImage/AlarmOn", 5, false},
    {"tns1:UserAlarm/MaskImage/AlarmOff", 6, false},
    {"tns1:VideoSource/GlobalSceneChange/ImagingService", 5, true},
    {"tns1:UserAlarm/InputAlarm/AlarmOn", 7, false},
    {"tns1:UserAlarm/InputAlarm/AlarmOff", 8, false},
    {"tns1:Device/Trigger/DigitalInput", 7, true},
    {"tns1:UserAlarm/HighTemperature/AlarmOn", 9, false},
    {"tns1:UserAlarm/LowTemperature/AlarmOn", 10, false},
    {"tns1:UserAlarm/Temperature/AlarmOff", 11, false},
    {"tns1:Configuration/Profile", 205, true},
    {"tns1:VideoSource/VideoLossAlarm", 3, true},
    {"tns1:UserAlarm/DiskOffline", 605, true},
    {"tns1:UserAlarm/DiskOnline", 603, true},
    {"tns1:UserAlarm/DiskAbnormal", 607, true},
    {"tns1:UserAlarm/StorageWillFull", 609, true},
    {"tns1:UserAlarm/StorageIsFull", 611, true},
    {"tns1:UserAlarm/RAIDDisabled", 617, true},
    {"tns1:UserAlarm/RAIDDegraded", 615, true},
    {"tns1:UserAlarm/RAIDRecovered", 624, true},
    {"tns1:RuleEngine/LineDetector/Crossed", 1003, true},
    {"tns1:RuleEngine/FieldDetector/ObjectsInside", 1004, true},
    {"tns1:RuleEngine/FaceRecognitionDetector/ObjectIsRecognized", 1005, true},
    {"tns1:UserAlarm/BandwidthChange", 1010, true},
    {"tns1:AudioAnalytics/Audio/DetectedSound", 12, true},
    {"tns1:VideoSource/ImageTooBlurry/AnalyticsService", 1006, true},
    {"tns1:VideoSource/GlobalSceneChange/AnalyticsService", 1007, true},
    {"tns1:VideoSource/SmartTracking/ObjectIsTracked", 1008, true},
    {"tns1:RuleEngine/LoiteringDetector/ObjectIsLoitering", 1009, true},
    {"tns1:Media/ConfigurationChanged", 1012, true},
    {"tns1:UserAlarm/IVA/RemainArticle", 1013, true},
    {"tns1:UserAlarm/IVA/Gather", 1014, true},
    {"tns1:UserAlarm/IVA/AccessZone", 1015, true},
    {"tns1:UserAlarm/IVA/LeaveZone", 1016, true},
    {"tns1:UserAlarm/IVA/CareArticle", 1017, true},
    {"tns1:UserAlarm/IVA/HumanShapeDetect", 1421, true},
    {"tns1:RuleEngine/FaceRecognitionDetector/ObjectAttribute", 922, true},
};

Reader ReaderFor(uint32_t code) {
  switch (code) {
    case 1:
    case 3:
    case 5:
    case 12:
    case 1006:
    case 1008:
    case 1009:
    case 1421: return Reader::kStateSource;
    case 7: return Reader::kDigitalInput;
    case 205: return Reader::kProfile;
    case 603:
    case 605:
    case 607: return Reader::kDiskSlot;
    case 609:
    case 611: return Reader::kStorageSlot;
    case 615:
    case 617:
    case 624: return Reader::kRaidIndex;
    case 922: return Reader::kObjectAttribute;
    case 1003:
    case 1005:
    case 1007: return Reader::kIndexSource;
    case 1004: return Reader::kFieldDetector;
    case 1010: return Reader::kBandwidth;
    case 1012: return Reader::kConfigChange;
    case 1013:
    case 1014:
    case 1015:
    case 1016:
    case 1017: return Reader::kSourceValue;
    default: return Reader::kNone;
  }
}

void Copy63(char *out, const char *in) {
  snprintf(out, kOnvifEventTextSize, "%s", in != nullptr ? in : "");
}

// A SimpleItem's Name and Value (63 characters each); false for any other
// attribute. Namespace declarations are not attributes of the item.
bool ReadItem(mxml_node_t *item, std::string *name, std::string *value) {
  if (item == nullptr) return false;
  name->clear();
  value->clear();
  const int count = mxmlElementGetAttrCount(item);
  for (int i = 0; i < count; ++i) {
    const char *attr = nullptr;
    const char *text = mxmlElementGetAttrByIndex(item, i, &attr);
    if (attr == nullptr) return false;
    if (strcmp(attr, "xmlns") == 0 || strncmp(attr, "xmlns:", 6) == 0) continue;
    std::string cut = std::string(text != nullptr ? text : "").substr(0, 63);
    if (strcmp(attr, "Name") == 0) {
      *name = cut;
    } else if (strcmp(attr, "Value") == 0) {
      *value = cut;
    } else {
      return false;
    }
  }
  return true;
}

uint32_t StateOf(const std::string &value) {
  if (value == "true") return 1;
  if (value == "false") return 0;
  return static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 10));
}

int32_t NumberOf(const std::string &value) { return atoi(value.c_str()); }

// Seconds east of UTC of an xs:dateTime's zone designator ("Z", "+08:00",
// "-0530"); 0 when it has none. The designator follows the seconds and
// their fraction.
int64_t ZoneOffset(const char *text) {
  const size_t length = strlen(text);
  if (length <= 19) return 0;
  const char *zone = text + 19;
  if (*zone == '.') {
    ++zone;
    while (*zone >= '0' && *zone <= '9') ++zone;
  }
  if (*zone != '+' && *zone != '-') return 0;
  const int sign = *zone == '-' ? -1 : 1;
  const char *digits = zone + 1;
  auto two = [](const char *at) {
    return at[0] >= '0' && at[0] <= '9' && at[1] >= '0' && at[1] <= '9'
               ? (at[0] - '0') * 10 + (at[1] - '0')
               : -1;
  };
  const int hours = two(digits);
  if (hours < 0 || hours > 14) return 0;
  const char *rest = digits + 2;
  if (*rest == ':') ++rest;
  const int minutes = *rest != '\0' ? two(rest) : 0;
  if (minutes < 0 || minutes > 59) return 0;
  return sign * (static_cast<int64_t>(hours) * 3600 + minutes * 60);
}

// Event time from the Message's UtcTime, in UTC (its zone offset taken
// off); false for a message in its initial state or without a time.
bool ReadEventTime(mxml_node_t *message, int64_t *out) {
  const int count = mxmlElementGetAttrCount(message);
  for (int i = 0; i < count; ++i) {
    const char *attr = nullptr;
    const char *value = mxmlElementGetAttrByIndex(message, i, &attr);
    if (attr != nullptr && strcmp(attr, "PropertyOperation") == 0 && value != nullptr &&
        std::string(value).substr(0, 31) == "Initialized") {
      return false;
    }
  }
  const char *utc = mxmlElementGetAttr(message, "UtcTime");
  if (utc == nullptr) return false;
  char text[32] = {};
  snprintf(text, sizeof(text), "%s", utc);
  auto at = [&](size_t pos) { return pos < strlen(text) ? atoi(text + pos) : 0; };
  tm when{};
  when.tm_year = at(0) - 1900;
  when.tm_mon = at(5) - 1;
  when.tm_mday = at(8);
  when.tm_hour = at(11);
  when.tm_min = at(14);
  when.tm_sec = at(17);
  *out = static_cast<int64_t>(timegm(&when)) - ZoneOffset(text);
  return true;
}

// Reads the items for `reader`; false when the message lacks what it needs.
bool RunReader(Reader reader, const COnvifXmlReader &tree, mxml_node_t *message,
               tagTALVEXAlarmInfo *alarm, char *sourceText, uint32_t *state) {
  mxml_node_t *data = tree.firstAfter(message, "Data");
  mxml_node_t *source = tree.firstAfter(message, "Source");
  if (source == nullptr) return false;
  if (reader != Reader::kConfigChange && data == nullptr) return false;
  auto first = [&](mxml_node_t *from, const char *name) { return tree.firstAfter(from, name); };
  std::string name;
  std::string value;
  auto firstSourceValue = [&](std::string *out) {
    std::string n;
    return ReadItem(first(source, "SimpleItem"), &n, out);
  };
  // From the first SimpleItem after `from` through the following ones up
  // to the end of `scope`; `visit` answers true to stop.
  auto walkItems = [&](mxml_node_t *from, mxml_node_t *scope, auto &&visit) -> int {
    for (mxml_node_t *item = tree.firstAfter(from, "SimpleItem", scope); item != nullptr;
         item = tree.firstAfter(item, "SimpleItem", scope)) {
      std::string n;
      std::string v;
      if (!ReadItem(item, &n, &v)) return -1;
      if (visit(n, v)) return 1;
    }
    return 0;
  };
  switch (reader) {
    case Reader::kStateSource:
      if (!ReadItem(first(data, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kSourceValue:
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kIndexSource:
      if (!ReadItem(first(data, "SimpleItem"), &name, &value)) return false;
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kProfile: {
      const char *text = COnvifXmlReader::firstWord(first(data, "ElementItem"));
      if (text == nullptr) return false;
      *state = static_cast<uint32_t>(strtoul(text, nullptr, 10));
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    }
    case Reader::kDiskSlot:
    case Reader::kRaidIndex: {
      if (!ReadItem(first(data, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      const char *wanted = reader == Reader::kDiskSlot ? "SlotIndex" : "RAIDIndex";
      return walkItems(source, source, [&](const std::string &n, const std::string &v) {
               if (n != wanted) return false;
               alarm->wIndex = static_cast<uint16_t>(NumberOf(v));
               return true;
             }) == 1;
    }
    case Reader::kStorageSlot:
      if (!ReadItem(first(data, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      return walkItems(source, source, [&](const std::string &n, const std::string &v) {
               if (n == "SlotIndex") alarm->wIndex = static_cast<uint16_t>(NumberOf(v));
               if (n != "ChlIndex") return false;
               alarm->dwChannel = static_cast<uint32_t>(NumberOf(v));
               return true;
             }) == 1;
    case Reader::kDigitalInput: {
      std::string dataName;
      if (!ReadItem(first(data, "SimpleItem"), &dataName, &value)) return false;
      *state = StateOf(value);
      std::string token;
      if (walkItems(source, source, [&](const std::string &n, const std::string &v) {
            if (n != "InputToken") return false;
            token = v;
            return true;
          }) != 1) {
        return false;
      }
      if (alarm->pszName != nullptr) Copy63(alarm->pszName, token.c_str());
      const size_t d = token.find("_D");
      if (d != std::string::npos)
        alarm->dwChannel = static_cast<uint32_t>(atoi(token.c_str() + d + 2));
      const size_t last = token.rfind('_');
      if (last != std::string::npos)
        alarm->wIndex = static_cast<uint16_t>(atoi(token.c_str() + last + 1));
      if (alarm->dwChannel == 0 && alarm->wIndex == 0 && !dataName.empty()) {
        alarm->wIndex = static_cast<uint16_t>(atoi(token.c_str()) + 1);
      }
      return true;
    }
    case Reader::kObjectAttribute: {
      mxml_node_t *item = first(data, "SimpleItem");
      for (;; item = first(item, "SimpleItem")) {
        if (item == nullptr || !ReadItem(item, &name, &value)) return false;
        if (name == "ObjectId") break;
      }
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      for (;; item = first(item, "SimpleItem")) {
        if (item == nullptr || !ReadItem(item, &name, &value)) return false;
        if (name == "TemperatureState") break;
        if (name == "HasMask") {
          if (value == "NoMask") alarm->dwAlarmType = 921;
          break;
        }
      }
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    }
    case Reader::kFieldDetector: {
      if (!ReadItem(first(data, "SimpleItem"), &name, &value)) return false;
      mxml_node_t *key = first(message, "Key");
      if (key == nullptr) return false;
      *state = StateOf(value);
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      if (!ReadItem(first(key, "SimpleItem"), &name, &value)) return false;
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      return true;
    }
    case Reader::kBandwidth: {
      bool total = false;
      bool remaining = false;
      if (walkItems(data, data, [&](const std::string &n, const std::string &v) {
            const uint32_t number = static_cast<uint32_t>(NumberOf(v));
            if (n == "TotalBandwidth") {
              alarm->dwDetail[kDetailTotalBandwidth] = number;
              total = true;
            } else if (n == "RemainingBandwidth") {
              alarm->dwDetail[kDetailRemainingBandwidth] = number;
              remaining = true;
            } else if (n == "TotalStreamNum") {
              alarm->dwDetail[kDetailTotalStreamNum] = number;
            } else if (n == "FreeStreamNum") {
              alarm->dwDetail[kDetailFreeStreamNum] = number;
            }
            return false;
          }) < 0) {
        return false;
      }
      return total && remaining;
    }
    case Reader::kConfigChange: {
      std::string firstValue;
      if (!firstSourceValue(&firstValue)) return false;
      if (walkItems(source, source, [&](const std::string &, const std::string &v) {
            return v == "VideoEncoder";
          }) != 1) {
        return false;
      }
      Copy63(sourceText, firstValue.c_str());
      return true;
    }
    case Reader::kNone: return true;
  }
  return false;
}

// A topic as it may stand in a log line: control characters (a forged line
// break among them) become '?'.
std::string TopicForLog(const char *topic) {
  std::string out = std::string(topic).substr(0, 256);
  for (char &c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

uint32_t MapState(uint32_t type, uint32_t state) {
  switch (type) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 12:
    case 1421: return state == 0 ? type + 1 : type;
    case 205: return state == 1 ? 205 : state == 0 ? 206 : state == 2 ? 207 : 65535;
    case 1006: return state == 0 ? 1026 : type;
    case 1008: return state == 0 ? 1027 : type;
    default: return type;
  }
}

}  // namespace

int32_t matchAlarmType(const char *xml, tagTALVEXAlarmInfo *alarm, char *sourceText) {
  if (xml == nullptr) return kOnvifEventNoXml;
  COnvifXmlReader tree;
  if (tree.load(xml, kOnvifEventMaxXml) != OnvifXmlStatus::kOk) return -1;
  mxml_node_t *message = tree.firstAfter(tree.top(), "Message");
  int64_t when = 0;
  if (message == nullptr || !ReadEventTime(message, &when)) {
    SDK_LOG(4, "parse Alarm Time fail");
    return -1;
  }
  alarm->tAlarmTime = when;
  uint32_t state = 0;
  if (!RunReader(ReaderFor(alarm->dwAlarmType), tree, message, alarm, sourceText, &state)) {
    SDK_LOG(4, "Msg invalid, Parse Msg failed");
    return -1;
  }
  SDK_LOG(2, "matchAlarmType,stAlarmInfo.dwAlarmType:%d,udwState:%d",
          static_cast<int>(alarm->dwAlarmType), static_cast<int>(state));
  alarm->dwAlarmType = MapState(alarm->dwAlarmType, state);
  return 0;
}

int32_t parseAlarmEvent(struct wsnt__NotificationMessageHolderType *message,
                        tagTALVEXAlarmInfo *alarm, char *sourceText) {
  if (message == nullptr || alarm == nullptr || sourceText == nullptr) return -1;
  if (message->Topic == nullptr || message->Topic->Dialect == nullptr) {
    SDK_LOG(4, "Msg invalid, Topic or dialect is null");
    return -1;
  }
  const char *topic = message->Topic->__item;
  if (topic == nullptr) {
    const void *address = message->SubscriptionReference != nullptr
                              ? static_cast<const void *>(message->SubscriptionReference->Address)
                              : nullptr;
    SDK_LOG(4, "Msg invalid, Address[%p] __mixed[%p]", address, static_cast<const void *>(topic));
    return -1;
  }
  const TopicRow *row = nullptr;
  for (const TopicRow &candidate : kTopics) {
    if (strcmp(candidate.topic, topic) == 0) {
      row = &candidate;
      break;
    }
  }
  if (row == nullptr) {
    SDK_LOG(4, "invalid alarm info: %s", TopicForLog(topic).c_str());
    return -1;
  }
  alarm->dwAlarmType = row->code;
  if (!row->readsMessage) return 0;
  const int32_t ret = matchAlarmType(message->Message.__any, alarm, sourceText);
  if (ret != 0) {
    SDK_LOG(4, "match Alarm Type fail, strReportAlarm:%s, iRet:%d", TopicForLog(topic).c_str(),
            static_cast<int>(ret));
    return -1;
  }
  return 0;
}

}  // namespace ns_RirIRE
