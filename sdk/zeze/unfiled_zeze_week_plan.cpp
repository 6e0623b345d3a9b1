// The unfiled family's arming schedules: plans of a channel function by its
// event name (on/off status and 7 days of 4 sections) and plans by
// configuration command (8 days of 8 sections with arming types).
#include <cstdio>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/event_tables.h"
#include "sdk/base/json_get.h"
#include "sdk/base/log.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/week_plan.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

namespace {

const char *findCode(const CodeTextRow *rows, int32_t count, uint32_t code) {
  for (int32_t i = 0; i < count; ++i) {
    if (static_cast<uint32_t>(rows[i].code) == code) return rows[i].text;
  }
  return nullptr;
}

// The plan-by-name path for `kind` ("WeekPlanStatus" or "WeekPlan"); -1 when
// the event code names no function.
int functionPlanPath(int32_t dwChannel, uint32_t udwEventCode, const char *kind,
                     std::string &path) {
  std::string name;
  const int rc = getWeekPlanEvent(udwEventCode, name);
  if (rc != 0) {
    SDK_LOG(4, "Get Week Plan Event fail, retcode : %d", rc);
    return rc;
  }
  path = formatText("/ZEZE/V1.0/Channel/%d/Plan/%s/%s", dwChannel, kind, name.c_str());
  return 0;
}

int commandPlanPath(int32_t dwChannel, uint32_t udwCommand, std::string &path) {
  std::string pathTemplate;
  const int rc = getWeekPlanURL(udwCommand, pathTemplate);
  if (rc != 0) {
    SDK_LOG(4, "Get Week Plan Url fail, retcode : %d", rc);
    return rc;
  }
  char buf[kZezePathLong];
  // The template comes from our own table and holds exactly one "%d".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(buf, sizeof(buf), pathTemplate.c_str(), dwChannel);
#pragma GCC diagnostic pop
  path = buf;
  return 0;
}

}  // namespace

int getWeekPlanEvent(uint32_t udwEventCode, std::string &name) {
  int32_t count = 0;
  const CodeTextRow *rows = getWeekPlanEventTable(&count);
  const char *text = findCode(rows, count, udwEventCode);
  if (text == nullptr) {
    SDK_LOG(4, "Invalid Week Plan Event Info: enRenderScaleWeekPlanEvent %d",
            static_cast<int>(udwEventCode));
    return kZezeFailed;
  }
  name = text;
  return 0;
}

int getWeekPlanURL(uint32_t udwCommand, std::string &pathTemplate) {
  int32_t count = 0;
  const CodeTextRow *rows = getWeekPlanUrlTable(&count);
  const char *text = findCode(rows, count, udwCommand);
  if (text == nullptr) {
    SDK_LOG(4, "Invalid Week Plan URL Info: udwWeekPlanCommand %u", udwCommand);
    return kZezeFailed;
  }
  pathTemplate = text;
  return 0;
}

namespace {

// {"Enable": 1 or 0}. Read, the flag stays kFlagUnread when the reply lacks
// it: the caller's value is then left as it was.
constexpr uint8_t kFlagUnread = 2;
struct PlanStatus {
  uint8_t enabled;
};
constexpr ZezeField kPlanStatusFields[] = {ZEZE_FIELD(PlanStatus, enabled, "Enable", Flag)};
constexpr ZezeTable kPlanStatus{kPlanStatusFields, sizeof(PlanStatus)};

}  // namespace

int32_t CUnfiledZEZE::setChnWeekPlanStatus(int32_t dwChannel, uint32_t udwEventCode,
                                           bool bEnabled) {
  std::string path;
  if (const int rc = functionPlanPath(dwChannel, udwEventCode, "WeekPlanStatus", path); rc != 0) {
    return rc;
  }
  const PlanStatus status{static_cast<uint8_t>(bEnabled ? 1 : 0)};
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, path, zezePrint(zezeWrite(kPlanStatus, status), false)});
}

int32_t CUnfiledZEZE::getChnWeekPlanStatus(int32_t dwChannel, uint32_t udwEventCode,
                                           bool *pbEnabled) {
  std::string path;
  if (const int rc = functionPlanPath(dwChannel, udwEventCode, "WeekPlanStatus", path); rc != 0) {
    return rc;
  }
  if (pbEnabled == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  PlanStatus status{kFlagUnread};
  zezeRead(reply.data, kPlanStatus, status);
  if (status.enabled != kFlagUnread) *pbEnabled = status.enabled != 0;
  return kZezeOk;
}

int32_t CUnfiledZEZE::setChnWeekPlan(int32_t dwChannel, uint32_t udwEventCode,
                                     tagstTALVEXChnWeekPlan *pstWeekPlan) {
  std::string path;
  if (const int rc = functionPlanPath(dwChannel, udwEventCode, "WeekPlan", path); rc != 0) {
    return rc;
  }
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, path,
                         zezePrint(writeWeekPlan(kChannelFunctionPlan, *pstWeekPlan), false)});
}

int32_t CUnfiledZEZE::getChnWeekPlan(int32_t dwChannel, uint32_t udwEventCode,
                                     tagstTALVEXChnWeekPlan *pstWeekPlan) {
  std::string path;
  if (const int rc = functionPlanPath(dwChannel, udwEventCode, "WeekPlan", path); rc != 0) {
    return rc;
  }
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readWeekPlan(reply.data, kChannelFunctionPlan, *pstWeekPlan);
}

int32_t CUnfiledZEZE::getWeekPlanInfo(int32_t dwChannel, uint32_t udwCommand,
                                      tagstTALVEXWeekPlanInfo *pstWeekPlan) {
  std::string path;
  if (const int rc = commandPlanPath(dwChannel, udwCommand, path); rc != 0) return rc;
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  return readWeekPlan(reply.data, kCommandWeekPlan, *pstWeekPlan);
}

int32_t CUnfiledZEZE::setWeekPlanInfo(int32_t dwChannel, uint32_t udwCommand,
                                      tagstTALVEXWeekPlanInfo *pstWeekPlan) {
  std::string path;
  if (const int rc = commandPlanPath(dwChannel, udwCommand, path); rc != 0) return rc;
  if (pstWeekPlan == nullptr) return kZezeInvalidParam;
  return zezeRun(*this, {__func__, ZezeVerb::Put, path,
                         zezePrint(writeWeekPlan(kCommandWeekPlan, *pstWeekPlan), false)});
}

std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeWeekPlan() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kPlanStatus", &kPlanStatus},
  };
  return kAll;
}

}  // namespace ns_RirIRE
