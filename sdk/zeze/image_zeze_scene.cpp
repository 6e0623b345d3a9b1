// CImageZEZE: a channel's image scenes — automatic switching, the current and
// default scene, the scene list and single scenes with their triggers.
// Counts keep the device's value; only the records' arrays are filled.
#include <algorithm>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/json_get.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr size_t kScenes = 5;
constexpr size_t kTriggers = 4;
constexpr size_t kConditions = 2;

std::string scenePath(int32_t channel, const char *tail) {
  return formatText("/ZEZE/V1.0/Channels/%d/Image/%s", channel, tail);
}

size_t bounded(const cJSON *array, uint32_t count, size_t capacity) {
  return std::min({static_cast<size_t>(std::max(cJSON_GetArraySize(array), 0)),
                   static_cast<size_t>(count), capacity});
}

constexpr ZezeField kEnvFields[] = {
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwMin, "Min", UInt32),
    ZEZE_FIELD(tagTALVEXSceneEnvironmentInfo, udwMax, "Max", UInt32),
};
constexpr ZezeTable kEnv{kEnvFields, sizeof(tagTALVEXSceneEnvironmentInfo)};
constexpr ZezeField kTimeFields[] = {
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, szBegin, "Begin", Text),
    ZEZE_FIELD(tagTALVEXSceneTriggerInfo, szEnd, "End", Text),
};
constexpr ZezeTable kTime{kTimeFields, sizeof(tagTALVEXSceneTriggerInfo)};
constexpr ZezeField kSceneFields[] = {
    ZEZE_FIELD(tagTALVEXSceneInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwType, "Type", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, szName, "Name", Text),
    ZEZE_FIELD(tagTALVEXSceneInfo, bAutoSwitchEnable, "AutoSwitchEnable", Flag),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwPriority, "Priority", UInt32),
    ZEZE_FIELD(tagTALVEXSceneInfo, udwTriggerNum, "TriggerNum", UInt32),
};
constexpr ZezeTable kScene{kSceneFields, sizeof(tagTALVEXSceneInfo)};

void readScene(const cJSON *obj, tagTALVEXSceneInfo &scene) {
  zezeRead(obj, kScene, scene);
  const cJSON *triggers = cJSON_GetObjectItem(obj, "TriggerList");
  if (triggers == nullptr) return;
  const size_t n = bounded(triggers, scene.udwTriggerNum, kTriggers);
  for (size_t i = 0; i < n; ++i) {
    const cJSON *t = cJSON_GetArrayItem(triggers, static_cast<int>(i));
    if (t == nullptr) continue;
    tagTALVEXSceneTriggerInfo &trigger = scene.astTriggerList[i];
    if (const cJSON *time = cJSON_GetObjectItem(t, "TimeSection"); time != nullptr)
      zezeRead(time, kTime, trigger);
    GetUINT32(t, "EnvironmentNum", trigger.udwEnvironmentNum);
    const cJSON *envs = cJSON_GetObjectItem(t, "EnvironmentList");
    if (envs == nullptr) continue;
    const size_t m = bounded(envs, trigger.udwEnvironmentNum, kConditions);
    for (size_t j = 0; j < m; ++j) {
      const cJSON *e = cJSON_GetArrayItem(envs, static_cast<int>(j));
      if (e != nullptr) zezeRead(e, kEnv, trigger.astEnvironmentList[j]);
    }
  }
}

cJSON *writeScene(const tagTALVEXSceneInfo &scene) {
  cJSON *obj = zezeWrite(kScene, scene);
  cJSON *triggers = cJSON_AddArrayToObject(obj, "TriggerList");
  // The device's trigger count is signed: a count of 2^31 or more is none.
  const int32_t signedCount = static_cast<int32_t>(scene.udwTriggerNum);
  const size_t n = signedCount <= 0 ? 0 : std::min(static_cast<size_t>(signedCount), kTriggers);
  for (size_t i = 0; i < n; ++i) {
    const tagTALVEXSceneTriggerInfo &trigger = scene.astTriggerList[i];
    cJSON *t = cJSON_CreateObject();
    cJSON_AddItemToObject(t, "TimeSection", zezeWrite(kTime, trigger));
    cJSON_AddNumberToObject(t, "EnvironmentNum", trigger.udwEnvironmentNum);
    cJSON *envs = cJSON_AddArrayToObject(t, "EnvironmentList");
    const size_t m = std::min(static_cast<size_t>(trigger.udwEnvironmentNum), kConditions);
    for (size_t j = 0; j < m; ++j)
      cJSON_AddItemToArray(envs, zezeWrite(kEnv, trigger.astEnvironmentList[j]));
    cJSON_AddItemToArray(triggers, t);
  }
  return obj;
}

int readTemplate(CZezeBase &family, const char *name, const std::string &path,
                 tagTALVEXSceneTemplateInfo *info) {
  if (info == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(family, {name, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  GetUINT32(reply.data, "ID", info->udwID);
  return kZezeOk;
}

int writeTemplate(CZezeBase &family, const char *name, const std::string &path,
                  const tagTALVEXSceneTemplateInfo *info) {
  if (info == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "ID", info->udwID);
  return zezeRun(family, {name, ZezeVerb::Put, path, zezePrint(body)});
}

}  // namespace

int32_t CImageZEZE::getSceneAutoSwitchInfo(int32_t dwChannel,
                                           tagTALVEXSceneAutoSwitchInfo *pstAutoSwitch) {
  if (pstAutoSwitch == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, scenePath(dwChannel, "Scene/AutoSwitch")}, reply);
  if (rc != kZezeOk) return rc;
  GetBool(reply.data, "Enabled", pstAutoSwitch->bEnabled);
  return kZezeOk;
}

int32_t CImageZEZE::setSceneAutoSwitchInfo(int32_t dwChannel,
                                           tagTALVEXSceneAutoSwitchInfo *pstAutoSwitch) {
  if (pstAutoSwitch == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Enabled", pstAutoSwitch->bEnabled & 1);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, scenePath(dwChannel, "Scene/AutoSwitch"), zezePrint(body)});
}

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
  GetUINT32(reply.data, "Num", pstSceneList->udwNum);
  const cJSON *scenes = cJSON_GetObjectItem(reply.data, "SceneInfoList");
  if (scenes == nullptr) return kZezeOk;
  const size_t n = bounded(scenes, pstSceneList->udwNum, kScenes);
  for (size_t i = 0; i < n; ++i) {
    const cJSON *s = cJSON_GetArrayItem(scenes, static_cast<int>(i));
    if (s != nullptr) readScene(s, pstSceneList->astSceneInfoList[i]);
  }
  return kZezeOk;
}

int32_t CImageZEZE::setSceneInfoList(int32_t dwChannel, tagTALVEXSceneInfoList *pstSceneList) {
  if (pstSceneList == nullptr) return kZezeInvalidParam;
  cJSON *body = cJSON_CreateObject();
  cJSON_AddNumberToObject(body, "Num", pstSceneList->udwNum);
  cJSON *scenes = cJSON_AddArrayToObject(body, "SceneInfoList");
  for (size_t i = 0; i < std::min(static_cast<size_t>(pstSceneList->udwNum), kScenes); ++i)
    cJSON_AddItemToArray(scenes, writeScene(pstSceneList->astSceneInfoList[i]));
  return zezeRun(*this, {__func__, ZezeVerb::Put, scenePath(dwChannel, "Scenes"), zezePrint(body)});
}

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

int32_t CImageZEZE::setSceneInfo(int32_t dwChannel, tagTALVEXSceneInfo *pstScene) {
  if (pstScene == nullptr) return kZezeInvalidParam;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put,
                  formatText("/ZEZE/V1.0/Channels/%d/Image/Scenes/%u", dwChannel, pstScene->udwID),
                  zezePrint(writeScene(*pstScene))});
}

std::span<const ZezeNamedTable> zezeTablesOfImageZezeScene() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kEnv", &kEnv},
      {"kTime", &kTime},
      {"kScene", &kScene},
  };
  return kAll;
}

}  // namespace ns_RirIRE
