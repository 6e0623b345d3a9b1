#include "sdk/onvif/onvif_event_parse.h"

#include <mxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "sdk/base/log.h"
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

// Longest namespace prefix the scan takes; a longer one rejects the message.
constexpr size_t kPrefixMax = 99;

// Removes the first element's namespace prefix ("tt:") everywhere in the
// text. A text without a leading "<" or with an empty prefix stays as it
// is; false when nothing could be removed or the prefix is too long.
bool RemovePrefix(char *xml) {
  if (xml[0] != '<') return true;
  const char *start = xml + 1;
  const char *colon = strchr(start, ':');
  const size_t len = colon != nullptr ? static_cast<size_t>(colon - start) : strlen(start);
  if (len == 0) return true;
  if (len > kPrefixMax) return false;
  if (colon == nullptr) return false;
  std::string text(xml);
  const std::string needle = std::string(start, len) + ":";
  const size_t before = text.size();
  for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle)) {
    text.erase(pos, needle.size());
  }
  if (text.size() >= before) return false;
  memcpy(xml, text.c_str(), text.size() + 1);
  return true;
}

// The text loaded under a document node of its own, so that a search from
// the top meets the first element too. `root` is null when the text is no
// XML.
struct Tree {
  explicit Tree(const char *xml) : doc(mxmlNewXML("1.0")) {
    if (doc != nullptr && mxmlLoadString(doc, xml, MXML_NO_CALLBACK) != nullptr) root = doc;
  }
  ~Tree() {
    if (doc != nullptr) mxmlDelete(doc);
  }
  mxml_node_t *doc;
  mxml_node_t *root = nullptr;
};

mxml_node_t *FirstAfter(mxml_node_t *from, mxml_node_t *top, const char *name) {
  if (from == nullptr) return nullptr;
  return mxmlFindElement(from, top, name, nullptr, nullptr, MXML_DESCEND);
}

void Copy63(char *out, const char *in) {
  snprintf(out, kOnvifEventTextSize, "%s", in != nullptr ? in : "");
}

// A SimpleItem's Name and Value (63 characters each); false for any other
// attribute.
bool ReadItem(mxml_node_t *item, std::string *name, std::string *value) {
  if (item == nullptr) return false;
  name->clear();
  value->clear();
  const int count = mxmlElementGetAttrCount(item);
  for (int i = 0; i < count; ++i) {
    const char *attr = nullptr;
    const char *text = mxmlElementGetAttrByIndex(item, i, &attr);
    if (attr == nullptr) return false;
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

// Event time from the Message's UtcTime (taken as UTC whatever its zone);
// false for a message in its initial state or without a time.
bool ReadEventTime(const char *xml, int64_t *out) {
  Tree tree(xml);
  if (tree.root == nullptr) return false;
  mxml_node_t *message = FirstAfter(tree.root, tree.root, "Message");
  if (message == nullptr) return false;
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
  *out = static_cast<int64_t>(timegm(&when));
  return true;
}

struct Walk {
  mxml_node_t *root = nullptr;
  mxml_node_t *message = nullptr;
  mxml_node_t *data = nullptr;
  mxml_node_t *source = nullptr;
};

// Reads the items for `reader`; false when the message lacks what it needs.
bool RunReader(Reader reader, const char *xml, tagTALVEXAlarmInfo *alarm, char *sourceText,
               uint32_t *state) {
  Tree tree(xml);
  if (tree.root == nullptr) return false;
  Walk w;
  w.root = tree.root;
  w.message = FirstAfter(w.root, w.root, "Message");
  if (w.message == nullptr) return false;
  w.data = FirstAfter(w.message, w.root, "Data");
  w.source = FirstAfter(w.message, w.root, "Source");
  if (w.source == nullptr) return false;
  if (reader != Reader::kConfigChange && w.data == nullptr) return false;
  std::string name;
  std::string value;
  auto firstSourceValue = [&](std::string *out) {
    std::string n;
    return ReadItem(FirstAfter(w.source, w.root, "SimpleItem"), &n, out);
  };
  // From the first SimpleItem after `from` through the following ones up
  // to the end of `scope`; `visit` answers true to stop.
  auto walkItems = [&](mxml_node_t *from, mxml_node_t *scope, auto &&visit) -> int {
    for (mxml_node_t *item = FirstAfter(from, scope, "SimpleItem"); item != nullptr;
         item = mxmlFindElement(item, scope, "SimpleItem", nullptr, nullptr, MXML_DESCEND)) {
      std::string n;
      std::string v;
      if (!ReadItem(item, &n, &v)) return -1;
      if (visit(n, v)) return 1;
    }
    return 0;
  };
  switch (reader) {
    case Reader::kStateSource:
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kSourceValue:
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kIndexSource:
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &name, &value)) return false;
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    case Reader::kProfile: {
      mxml_node_t *element = FirstAfter(w.data, w.root, "ElementItem");
      if (element == nullptr) return false;
      const char *text = mxmlGetText(element, nullptr);
      if (text == nullptr) return false;
      *state = static_cast<uint32_t>(strtoul(text, nullptr, 10));
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      return true;
    }
    case Reader::kDiskSlot:
    case Reader::kRaidIndex: {
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      const char *wanted = reader == Reader::kDiskSlot ? "SlotIndex" : "RAIDIndex";
      return walkItems(w.source, w.source, [&](const std::string &n, const std::string &v) {
               if (n != wanted) return false;
               alarm->wIndex = static_cast<uint16_t>(NumberOf(v));
               return true;
             }) == 1;
    }
    case Reader::kStorageSlot:
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &name, &value)) return false;
      *state = StateOf(value);
      return walkItems(w.source, w.source, [&](const std::string &n, const std::string &v) {
               if (n == "SlotIndex") alarm->wIndex = static_cast<uint16_t>(NumberOf(v));
               if (n != "ChlIndex") return false;
               alarm->dwChannel = static_cast<uint32_t>(NumberOf(v));
               return true;
             }) == 1;
    case Reader::kDigitalInput: {
      std::string dataName;
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &dataName, &value)) return false;
      *state = StateOf(value);
      std::string token;
      if (walkItems(w.source, w.source, [&](const std::string &n, const std::string &v) {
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
      mxml_node_t *item = FirstAfter(w.data, w.root, "SimpleItem");
      for (;; item = mxmlFindElement(item, w.root, "SimpleItem", nullptr, nullptr, MXML_DESCEND)) {
        if (item == nullptr || !ReadItem(item, &name, &value)) return false;
        if (name == "ObjectId") break;
      }
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      for (;; item = mxmlFindElement(item, w.root, "SimpleItem", nullptr, nullptr, MXML_DESCEND)) {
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
      if (!ReadItem(FirstAfter(w.data, w.root, "SimpleItem"), &name, &value)) return false;
      mxml_node_t *key = FirstAfter(w.message, w.root, "Key");
      if (key == nullptr) return false;
      *state = StateOf(value);
      if (!firstSourceValue(&value)) return false;
      Copy63(sourceText, value.c_str());
      if (!ReadItem(FirstAfter(key, w.root, "SimpleItem"), &name, &value)) return false;
      alarm->wIndex = static_cast<uint16_t>(NumberOf(value));
      return true;
    }
    case Reader::kBandwidth: {
      bool total = false;
      bool remaining = false;
      if (walkItems(w.data, w.data, [&](const std::string &n, const std::string &v) {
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
      std::string first;
      if (!firstSourceValue(&first)) return false;
      if (walkItems(w.source, w.source, [&](const std::string &, const std::string &v) {
            return v == "VideoEncoder";
          }) != 1) {
        return false;
      }
      Copy63(sourceText, first.c_str());
      return true;
    }
    case Reader::kNone: return true;
  }
  return false;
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

int32_t matchAlarmType(char *xml, tagTALVEXAlarmInfo *alarm, char *sourceText) {
  if (xml == nullptr) return kOnvifEventNoXml;
  if (!RemovePrefix(xml)) return -1;
  int64_t when = 0;
  if (!ReadEventTime(xml, &when)) {
    SDK_LOG(4, "parse Alarm Time fail");
    return -1;
  }
  alarm->tAlarmTime = when;
  uint32_t state = 0;
  if (!RunReader(ReaderFor(alarm->dwAlarmType), xml, alarm, sourceText, &state)) {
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
    SDK_LOG(4, "invalid alarm info: %s", topic);
    return -1;
  }
  alarm->dwAlarmType = row->code;
  if (!row->readsMessage) return 0;
  const int32_t ret = matchAlarmType(message->Message.__any, alarm, sourceText);
  if (ret != 0) {
    SDK_LOG(4, "match Alarm Type fail, strReportAlarm:%s, iRet:%d", topic, static_cast<int>(ret));
    return -1;
  }
  return 0;
}

}  // namespace ns_RirIRE
