// CImageZEZE: a channel's image scenes — automatic switching, the current and
// default scene, the scene list and single scenes with their triggers.
// Counts keep the device's value; only the records' arrays are filled.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

// Room taken for scenes, triggers and conditions in the records' arrays. The reading loops index
// by these bounds, so none of them may exceed the declared size of its array.
constexpr size_t kScenes = 5;
constexpr size_t kTriggers = 4;
constexpr size_t kConditions = 2;

// The tail is pasted in as given, without a leading slash: channel 4 and "Scenes" give
// /ZEZE/V1.0/Channels/4/Image/Scenes.
std::string scenePath(int32_t channel, const char *tail) {
  return formatText("/ZEZE/V1.0/Channels/%d/Image/%s", channel, tail);
}

// Elements read of an array: its elements, the device's count and the
// record's room, whichever is fewest (nothing for anything but an array).
size_t bounded(const cJSON *array, uint32_t count, size_t capacity) {
  // The casts bring the three values to one type, as std::min over a list requires. Three
  // elements, a count of 2 and room for 5 give 2.
  return std::min({static_cast<size_t>(arrayLength(array)), static_cast<size_t>(count), capacity});
}

// One condition. readScene reads with this table and kTrigger writes with it, so a changed name
// affects both directions.
constexpr ZezeField kEnvFields[] = {
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwMin, "Min", UInt32),
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwMax, "Max", UInt32),
};
constexpr ZezeTable kEnv{kEnvFields, sizeof(tagTALVEXSceneEnvironmentInfo)};
// The JSON nests these two under "TimeSection" while the record keeps them in the trigger itself,
// hence the trigger's size in kTime.
constexpr ZezeField kTimeFields[] = {
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, szBegin, "Begin", Text),
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, szEnd, "End", Text),
};
constexpr ZezeTable kTime{kTimeFields, sizeof(tagTALVEXSceneTriggerInfo)};
// "TriggerList" is left out on purpose: readScene and writeScene handle it themselves, because its
// length needs bounding.
constexpr ZezeField kSceneFields[] = {
    ZEZE_FIELD(tagTALVEXSceneInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXSceneInfo, bAutoSwitchEnable, "AutoSwitchEnable", Flag),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwPriority, "Priority", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwTriggerNum, "TriggerNum", UInt32),
};
constexpr ZezeTable kScene{kSceneFields, sizeof(tagTALVEXSceneInfo)};
// The condition count on its own, so that readScene knows it before it walks the conditions.
constexpr ZezeField kTriggerCountFields[] = {
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, udwEnvironmentNum, "EnvironmentNum", UInt32),
};
constexpr ZezeTable kTriggerCount{kTriggerCountFields, sizeof(tagTALVEXSceneTriggerInfo)};
// A trigger as sent: its time section, the count as the record holds it and
// at most the record's conditions.
constexpr ZezeField kTriggerFields[] = {
    ZEZE_INLINE(tagTALVEXSceneTriggerInfo, "TimeSection", kTime),
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, udwEnvironmentNum, "EnvironmentNum", UInt32),
    ZEZE_LIST(tagTALVEXSceneTriggerInfo, astEnvironmentList, udwEnvironmentNum, "EnvironmentList",
              nullptr, kEnv),
};
// Used for writing triggers; reading goes piece by piece through kTime, kTriggerCount and kEnv.
constexpr ZezeTable kTrigger{kTriggerFields, sizeof(tagTALVEXSceneTriggerInfo)};

constexpr ZezeField kTemplateFields[] = {
    ZEZE_FIELD(tagTALVEXSceneTemplateInfo, udwID, "ID", UInt32),
};
constexpr ZezeTable kTemplate{kTemplateFields, sizeof(tagTALVEXSceneTemplateInfo)};
constexpr ZezeField kAutoSwitchFields[] = {
    ZEZE_FIELD(tagTALVEXSceneAutoSwitchInfo, bEnabled, "Enabled", Flag),
};
constexpr ZezeTable kAutoSwitch{kAutoSwitchFields, sizeof(tagTALVEXSceneAutoSwitchInfo)};
constexpr ZezeField kSceneCountFields[] = {
    ZEZE_FIELD(tagTALVEXSceneInfoList, udwNum, "Num", UInt32),
};
constexpr ZezeTable kSceneCount{kSceneCountFields, sizeof(tagTALVEXSceneInfoList)};

// Reads the plain members first, because the trigger list is then bounded by whatever
// udwTriggerNum holds. The same order is repeated inside each trigger for its conditions.
void readScene(const cJSON *obj, tagTALVEXSceneInfo &scene) {
  zezeRead(obj, kScene, scene);
  const cJSON *triggers = zezeMember(obj, "TriggerList");
  // udwTriggerNum itself is not lowered to n, so it can exceed the array, and code that walks
  // astTriggerList by it needs its own bound.
  const size_t n = bounded(triggers, scene.udwTriggerNum, kTriggers);
  size_t i = 0;
  // A positive n means the list is an array with elements, so child is only followed then.
  for (const cJSON *t = n > 0 ? triggers->child : nullptr; t != nullptr && i < n;
       t = t->next, ++i) {
    tagTALVEXSceneTriggerInfo &trigger = scene.astTriggerList[i];
    // Without a time section, szBegin and szEnd keep what the caller had in them.
    if (const cJSON *time = zezeMember(t, "TimeSection"); time != nullptr)
      zezeRead(time, kTime, trigger);
    zezeRead(t, kTriggerCount, trigger);
    const cJSON *envs = zezeMember(t, "EnvironmentList");
    // An EnvironmentNum of 5 with three elements gives m = 2, while the record still says 5.
    const size_t m = bounded(envs, trigger.udwEnvironmentNum, kConditions);
    size_t j = 0;
    for (const cJSON *e = m > 0 ? envs->child : nullptr; e != nullptr && j < m; e = e->next, ++j)
      zezeRead(e, kEnv, trigger.astEnvironmentList[j]);
  }
}

// Builds the JSON of one scene for both the list and the single write. The tree is not deleted
// here; callers hand it on to zezeAppend or zezePrint.
cJSON *writeScene(const tagTALVEXSceneInfo &scene) {
  cJSON *obj = zezeWrite(kScene, scene);
  // The device's trigger count is signed: a count of 2^31 or more is none.
  const int32_t signedCount = static_cast<int32_t>(scene.udwTriggerNum);
  // The sign is tested before the cast to size_t, since a negative count would turn huge there and
  // be cut to 4 instead of 0. A count of 6 sends four triggers beside "TriggerNum":6; 2147483648
  // becomes negative and sends an empty list.
  const size_t n = signedCount <= 0 ? 0 : std::min(static_cast<size_t>(signedCount), kTriggers);
  zezeAttach(obj, "TriggerList",
             zezeWriteArray(kTrigger, scene.astTriggerList, static_cast<uint32_t>(n)));
  return obj;
}

// Callers pass their own __func__ as name, so the request carries the public method's name and not
// this helper's. A null record is refused before anything is sent, and the record is written only
// after success.
int readTemplate(CZezeBase &family, const char *name, const std::string &path,
                 tagTALVEXSceneTemplateInfo *info) {
  if (info == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kTemplate, *info);
  return kZezeOk;
}

int writeTemplate(CZezeBase &family, const char *name, const std::string &path,
                  const tagTALVEXSceneTemplateInfo *info) {
  if (info == nullptr) return kZezeInvalidParam;
  return zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(zezeWrite(kTemplate, *info))});
}

}  // namespace

int32_t CImageZEZE::getSceneAutoSwitchInfo(int32_t dwChannel,
                                           tagTALVEXSceneAutoSwitchInfo *pstAutoSwitch) {
  if (pstAutoSwitch == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, scenePath(dwChannel, "Scene/AutoSwitch")}, reply);
  // Leaving before the read keeps the caller's record as it was when the request fails.
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kAutoSwitch, *pstAutoSwitch);
  return kZezeOk;
}

int32_t CImageZEZE::setSceneAutoSwitchInfo(int32_t dwChannel,
                                           tagTALVEXSceneAutoSwitchInfo *pstAutoSwitch) {
  if (pstAutoSwitch == nullptr) return kZezeInvalidParam;
  // Only the lowest bit of the caller's byte says "enabled".
  tagTALVEXSceneAutoSwitchInfo sent{};
  // A byte of 3 sends 1 and a byte of 2 sends 0. The masking works on a copy, so the caller's
  // record is not changed.
  sent.bEnabled = pstAutoSwitch->bEnabled & 1;
  return zezeRun(*this, {__func__, ZezeVerb::Put, scenePath(dwChannel, "Scene/AutoSwitch"),
                         zezePrint(zezeWrite(kAutoSwitch, sent))});
}

// The current and the default scene share record, table and helpers; only the path tells them
// apart.
int32_t CImageZEZE::getCurrentSceneTemplateInfo(int32_t dwChannel,
                                                tagTALVEXSceneTemplateInfo *pstTemplate) {
  return readTemplate(*this, __func__, scenePath(dwChannel, "Scene/CurrentScene"), pstTemplate);
}

int32_t CImageZEZE::setCurrentSceneTemplateInfo(int32_t dwChannel,
                                                tagTALVEXSceneTemplateInfo *pstTemplate) {
  return writeTemplate(*this, __func__, scenePath(dwChannel, "Scene/CurrentScene"), pstTemplate);
}

int32_t CImageZEZE::getDefaultSceneTemplateInfo(int32_t dwChannel,
                                                tagTALVEXSceneTemplateInfo *pstTemplate) {
  return readTemplate(*this, __func__, scenePath(dwChannel, "Scene/DefaultScene"), pstTemplate);
}

int32_t CImageZEZE::setDefaultSceneTemplateInfo(int32_t dwChannel,
                                                tagTALVEXSceneTemplateInfo *pstTemplate) {
  return writeTemplate(*this, __func__, scenePath(dwChannel, "Scene/DefaultScene"), pstTemplate);
}

int32_t CImageZEZE::getSceneInfoList(int32_t dwChannel, tagTALVEXSceneInfoList *pstSceneList) {
  if (pstSceneList == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, scenePath(dwChannel, "Scenes")}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kSceneCount, *pstSceneList);
  const cJSON *scenes = zezeMember(reply.data, "SceneInfoList");
  // Nine scenes with a "Num" of 9 fill five records and leave udwNum at 9.
  const size_t n = bounded(scenes, pstSceneList->udwNum, kScenes);
  size_t i = 0;
  for (const cJSON *s = n > 0 ? scenes->child : nullptr; s != nullptr && i < n; s = s->next, ++i)
    readScene(s, pstSceneList->astSceneInfoList[i]);
  return kZezeOk;
}

int32_t CImageZEZE::setSceneInfoList(int32_t dwChannel, tagTALVEXSceneInfoList *pstSceneList) {
  if (pstSceneList == nullptr) return kZezeInvalidParam;
  cJSON *body = zezeWrite(kSceneCount, *pstSceneList);
  // Starts as an empty array, so an empty list is still sent as []. The scenes are added through
  // writeScene, because kScene alone would drop their triggers.
  cJSON *scenes = zezeWriteArray(kScene, pstSceneList->astSceneInfoList, 0);
  // The bound keeps the loop inside the record when udwNum is larger; a udwNum of 7 is sent as it
  // is, next to five scenes.
  for (size_t i = 0; i < std::min(static_cast<size_t>(pstSceneList->udwNum), kScenes); ++i)
    zezeAppend(scenes, writeScene(pstSceneList->astSceneInfoList[i]));
  zezeAttach(body, "SceneInfoList", scenes);
  return zezeRun(*this, {__func__, ZezeVerb::Put, scenePath(dwChannel, "Scenes"), zezePrint(body)});
}

// udwID is input and output: the caller's value selects the scene in the path, then the ID in the
// reply replaces it.
int32_t CImageZEZE::getSceneInfo(int32_t dwChannel, tagTALVEXSceneInfo *pstScene) {
  if (pstScene == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this,
              {__func__, ZezeVerb::Get,
               formatText("/ZEZE/V1.0/Channels/%d/Image/Scenes/%u", dwChannel, pstScene->udwID)},
              reply);
  if (rc != kZezeOk) return rc;
  readScene(reply.data, *pstScene);
  return kZezeOk;
}

// The ID goes out twice, in the path and in the body, both from the same record.
int32_t CImageZEZE::setSceneInfo(int32_t dwChannel, tagTALVEXSceneInfo *pstScene) {
  if (pstScene == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/Image/Scenes/%u", dwChannel, pstScene->udwID),
                  zezePrint(writeScene(*pstScene))});
}

// Makes the tables of the unnamed namespace reachable from outside. A new table has to be added by
// hand, and the array must stay static because the returned span only points at it.
std::span<const ZezeNamedTable> zezeTablesOfImageZezeScene() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kEnv", &kEnv},
      {"kTime", &kTime},
      {"kScene", &kScene},
      {"kTriggerCount", &kTriggerCount},
      {"kTrigger", &kTrigger},
      {"kTemplate", &kTemplate},
      {"kAutoSwitch", &kAutoSwitch},
      {"kSceneCount", &kSceneCount},
  };
  return kAll;
}

}  // namespace ns_RirIRE
