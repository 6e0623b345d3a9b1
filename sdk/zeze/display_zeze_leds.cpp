// CDisplayZEZE: the virtual LEDs of a wall, text strips over its scene.
#include "sdk/zeze/display_zeze_leds.h"

#include <span>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/display_zeze_conventions.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

// Lists, creates, reads, changes and deletes the virtual LEDs of one wall, all under the path
// built here, with "/<id>" added for a single LED. The tables tie record fields to JSON members:
// ledBody() writes a request through them, with a mask choosing the parts, and xwReadVirtualLED()
// reads a reply's LED back. The operations share one order: check the pointers, run the request,
// return a failure code unchanged, and only then write to the caller's records.
std::string ledsPath(uint32_t wall) {
  return formatText("/ZEZE/V1.0/System/Displayer/TVWalls/%u/Scenes/VirtualLEDs", wall);
}

using Led = tagTALVEXXWVirtualLEDInfo;

// A table serves both directions: this one writes a corner as part of the request body and reads
// it from a reply.
constexpr ZezeField kPointFields[] = {
    ZEZE_FIELD(tagTALVEXXWPoint, udwX, "X", UInt32),
    ZEZE_FIELD(tagTALVEXXWPoint, udwY, "Y", UInt32),
};
constexpr ZezeTable kPoint{kPointFields, sizeof(tagTALVEXXWPoint)};

// Used for writing the body. The reader fetches the two corners itself, so that it can log which
// one is missing.
constexpr ZezeField kAreaFields[] = {
    ZEZE_OBJECT(tagTALVEXXWLEDArea, stTopLeft, "TopLeft", kPoint),
    ZEZE_OBJECT(tagTALVEXXWLEDArea, stBottomRight, "BottomRight", kPoint),
};
constexpr ZezeTable kArea{kAreaFields, sizeof(tagTALVEXXWLEDArea)};

constexpr ZezeField kBackgroundFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwTransparency, "Transparency", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDBackground, udwColor, "Color", UInt32),
};
constexpr ZezeTable kBackground{kBackgroundFields, sizeof(tagTALVEXXWLEDBackground)};

// Row order sets the member order in the body and need not follow the record, since each row names
// its field. ReferFontGap is written fifth here.
constexpr ZezeField kFontFields[] = {
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwFont, "Font", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwSize, "Size", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwReferFontSize, "ReferFontSize", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwGap, "Gap", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwReferFontGap, "ReferFontGap", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwColor, "Color", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwLeftRightAlignment, "LeftRightAlignment", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwUpDownAlignment, "UpDownAlignment", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwScrollType, "ScrollType", UInt32),
    ZEZE_FIELD(tagTALVEXXWLEDFontInfo, udwScrollSpeed, "ScrollSpeed", UInt32),
};
constexpr ZezeTable kFont{kFontFields, sizeof(tagTALVEXXWLEDFontInfo)};

// The LED's parts in the order of the create body; a change sends those
// whose bit is set.
constexpr ZezeField kLedBodyFields[] = {
    ZEZE_FIELD(Led, udwID, "ID", UInt32),
    ZEZE_WHEN(Led, udwModifyMask, 0x1, ZEZE_FIELD(Led, udwEnable, "Enable", UInt32)),
    ZEZE_WHEN(Led, udwModifyMask, 0x2, ZEZE_FIELD(Led, udwType, "Type", UInt32)),
    ZEZE_WHEN(Led, udwModifyMask, 0x4, ZEZE_OBJECT(Led, stArea, "Area", kArea)),
    ZEZE_WHEN(Led, udwModifyMask, 0x8, ZEZE_OBJECT(Led, stBackground, "Background", kBackground)),
    ZEZE_WHEN(Led, udwModifyMask, 0x10, ZEZE_OBJECT(Led, stFontInfo, "FontInfo", kFont)),
    ZEZE_WHEN(Led, udwModifyMask, 0x20, ZEZE_FIELD(Led, szContent, "Content", Text)),
};
// ID has no condition and goes out with every body. A mask of 0x3 sends ID, Enable and Type; a
// mask with none of the listed bits sends ID alone.
constexpr ZezeTable kLedBody{kLedBodyFields, sizeof(Led)};

// A reply's LED before its parts, and its text after them.
constexpr ZezeField kLedHeadFields[] = {
    ZEZE_FIELD(Led, udwID, "ID", UInt32),
    ZEZE_FIELD(Led, udwEnable, "Enable", UInt32),
    ZEZE_FIELD(Led, udwType, "Type", UInt32),
};
constexpr ZezeTable kLedHead{kLedHeadFields, sizeof(Led)};
// Kept apart from the head so that the text is read last: a reply lacking one of the sub-objects
// leaves the caller's text as it was.
constexpr ZezeField kLedContentFields[] = {ZEZE_FIELD(Led, szContent, "Content", Text)};
constexpr ZezeTable kLedContent{kLedContentFields, sizeof(Led)};

struct LedNum {
  int32_t num;
};
constexpr ZezeField kLedNumFields[] = {ZEZE_FIELD(LedNum, num, "Num", Int32)};
// Num is read by itself before the array is looked for, because zero is an answer of its own.
constexpr ZezeTable kLedNum{kLedNumFields, sizeof(LedNum)};

// What an LED's create answers.
struct LedCreated {
  uint32_t lastChange;
  uint32_t id;
};
constexpr ZezeField kLedCreatedFields[] = {
    ZEZE_FIELD(LedCreated, lastChange, "LastChange", UInt32),
    ZEZE_FIELD(LedCreated, id, "ID", UInt32),
};
constexpr ZezeTable kLedCreated{kLedCreatedFields, sizeof(LedCreated)};

// A table added above has to be entered here by hand to be handed out by
// zezeTablesOfDisplayZezeLeds().
constexpr ZezeNamedTable kTables[] = {
    {"kPoint", &kPoint},           {"kArea", &kArea},
    {"kBackground", &kBackground}, {"kFont", &kFont},
    {"kLedBody", &kLedBody},       {"kLedHead", &kLedHead},
    {"kLedContent", &kLedContent}, {"kLedNum", &kLedNum},
    {"kLedCreated", &kLedCreated},
};

// Works on a copy, so the mask can be replaced for the body while the caller's record keeps its
// own.
std::string ledBody(const tagTALVEXXWVirtualLEDInfo &led, uint32_t mask) {
  Led parts = led;
  parts.udwModifyMask = mask;
  return zezePrint(zezeWrite(kLedBody, parts));
}

// The six part bits together: 0x1 + 0x2 + 0x4 + 0x8 + 0x10 + 0x20 = 0x3f. A new part needs its bit
// added here, or a create would leave it out.
constexpr uint32_t kAllParts = 0x3f;

// Only absence counts as missing, so an empty object passes and its fields keep their values. The
// name passed in puts the log line under the calling operation.
const cJSON *subObject(const cJSON *obj, const char *member, const char *name) {
  const cJSON *o = zezeMember(obj, member);
  if (o == nullptr) SDK_LOG_AS(4, name, "%s is NULL", member);
  return o;
}

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeLeds() { return kTables; }

// Parts are read in a fixed order straight into the record, so a failure leaves it half updated.
// If Background is missing, the head and both corners are already new while the font and text are
// still old.
int xwReadVirtualLED(const cJSON *obj, tagTALVEXXWVirtualLEDInfo &led, const char *name) {
  zezeRead(obj, kLedHead, led);
  const cJSON *area = subObject(obj, "Area", name);
  if (area == nullptr) return kZezeFailed;
  const cJSON *tl = subObject(area, "TopLeft", name);
  if (tl == nullptr) return kZezeFailed;
  zezeRead(tl, kPoint, led.stArea.stTopLeft);
  const cJSON *br = subObject(area, "BottomRight", name);
  if (br == nullptr) return kZezeFailed;
  zezeRead(br, kPoint, led.stArea.stBottomRight);
  const cJSON *bg = subObject(obj, "Background", name);
  if (bg == nullptr) return kZezeFailed;
  zezeRead(bg, kBackground, led.stBackground);
  const cJSON *font = subObject(obj, "FontInfo", name);
  if (font == nullptr) return kZezeFailed;
  zezeRead(font, kFont, led.stFontInfo);
  zezeRead(obj, kLedContent, led);
  return 0;
}

// Appends to the caller's list without clearing it, so a list passed in twice holds both results.
int32_t CDisplayZEZE::findXWVirtualLEDList(uint32_t udwTVWallID,
                                           tagTALVEXXWVirtualLEDInfoList *pstVirtualLEDInfoList) {
  if (pstVirtualLEDInfoList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, ledsPath(udwTVWallID)}, reply);
  if (rc != kZezeOk) return rc;
  // Starting at 0 makes a reply without Num count as an empty list.
  LedNum num{0};
  zezeRead(reply.data, kLedNum, num);
  // Num is only tested for zero and does not limit the loop: Num 1 with three elements gives three
  // entries, while Num 0 gives none even if an array follows.
  if (num.num == 0) {
    SDK_LOG(4, "VirtualLEDInfos Num is NULL");
    return kZezeNothingFound;
  }
  // VirtualLEDInfoList wins when both names are present. The other is tried only if the first is
  // absent or no array; cJSON_IsArray gives false for null.
  const cJSON *array = zezeMember(reply.data, "VirtualLEDInfoList");
  if (!cJSON_IsArray(array)) array = zezeMember(reply.data, "VirtualLEDInfos");
  if (!cJSON_IsArray(array)) {
    SDK_LOG(4, "VirtualLEDInfos is NULL");
    return kZezeFailed;
  }
  for (const cJSON *e = array->child; e != nullptr; e = e->next) {
    // A fresh record for each element keeps values of the previous LED out of members the next one
    // lacks.
    tagTALVEXXWVirtualLEDInfo led{};
    // Entries appended before a bad element stay in the list, so a failure can come with a partial
    // result: if the second of two lacks Background, one entry remains.
    if (xwReadVirtualLED(e, led, __func__) != 0) return kZezeFailed;
    pstVirtualLEDInfoList->lstVirtualLEDInfo.push_back(led);
  }
  return kZezeOk;
}

// Sends every part whatever the record's mask says. The record's ID goes out as given and is then
// replaced by the one in the reply.
int32_t CDisplayZEZE::createXWVirtualLED(uint32_t udwTVWallID,
                                         tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo,
                                         uint32_t *pudwLastChange) {
  if (pstVirtualLEDInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Post, ledsPath(udwTVWallID), ledBody(*pstVirtualLEDInfo, kAllParts)},
      reply);
  if (rc != kZezeOk) return rc;
  // Seeded with the caller's values, so a member missing from the reply writes the old value back
  // instead of zero.
  LedCreated created{*pudwLastChange, pstVirtualLEDInfo->udwID};
  zezeRead(reply.data, kLedCreated, created);
  *pudwLastChange = created.lastChange;
  pstVirtualLEDInfo->udwID = created.id;
  return kZezeOk;
}

// The record is both input and output: its ID picks the LED and must be set before the call, and
// the reply is then read over the same record.
int32_t CDisplayZEZE::getXWVirtualLED(uint32_t udwTVWallID,
                                      tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo) {
  if (pstVirtualLEDInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          ledsPath(udwTVWallID) + formatText("/%u", pstVirtualLEDInfo->udwID)},
                         reply);
  if (rc != kZezeOk) return rc;
  return xwReadVirtualLED(reply.data, *pstVirtualLEDInfo, __func__);
}

// The record's mask decides what is sent, so a field changed without its bit stays unchanged on
// the device. The ID appears in the path as well as in the body.
int32_t CDisplayZEZE::setXWVirtualLED(uint32_t udwTVWallID,
                                      tagTALVEXXWVirtualLEDInfo *pstVirtualLEDInfo,
                                      uint32_t *pudwLastChange) {
  if (pstVirtualLEDInfo == nullptr || pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, ledsPath(udwTVWallID) + formatText("/%u", pstVirtualLEDInfo->udwID),
       ledBody(*pstVirtualLEDInfo, pstVirtualLEDInfo->udwModifyMask)},
      reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

int32_t CDisplayZEZE::deleteXWVirtualLED(uint32_t udwTVWallID, uint32_t udwLEDID,
                                         uint32_t *pudwLastChange) {
  // Checked before the request, so a call refused for a null pointer has deleted nothing.
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Delete, ledsPath(udwTVWallID) + formatText("/%u", udwLEDID), ""},
      reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

// The path without an ID addresses the whole collection. It differs from a single delete only in
// the missing "/<id>", and from the list request only in the verb.
int32_t CDisplayZEZE::deleteXWAllVirtualLED(uint32_t udwTVWallID, uint32_t *pudwLastChange) {
  if (pudwLastChange == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Delete, ledsPath(udwTVWallID), ""}, reply);
  if (rc != kZezeOk) return rc;
  xwReadLastChange(reply.data, *pudwLastChange);
  return kZezeOk;
}

}  // namespace ns_RirIRE
