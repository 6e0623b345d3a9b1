// The sizes of the records that callers of the flat interface build
// themselves: a caller compiled against the published layout hands buffers
// and arrays of exactly these sizes, so a record that grows or shrinks moves
// every field (and every array entry) after the change.
#include <gtest/gtest.h>

#include <cstddef>

#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/records/talvex_system_records.h"
#include "sdk/records/talvex_week_plan_records.h"

namespace {

struct RecordSize {
  const char *name;
  size_t actual;
  size_t published;
};

#define RECORD(T, n) \
  { #T, sizeof(T), n }

const RecordSize kRecords[] = {
    // capabilities
    RECORD(tagTALVEXVideoCapInfo, 12604),
    RECORD(tagTALVEXVideoModeInfo, 12),
    RECORD(tagTALVEXStreamCapability, 756),
    RECORD(tagTALVEXResolutionCapability, 20),
    RECORD(tagTALVEXSmartEncodeInfo, 32),
    RECORD(tagTALVEXImageCapabilities, 15108),
    RECORD(TALVEX_EXCP_ALARM_CAP_INFO_S, 772),
    RECORD(TALVEX_CHN_ALARM_CAP_INFO_S, 1952),
    // configuration
    RECORD(tagTALVEXDeviceCfg, 768),
    RECORD(tagstTALVEXAlarmOutputList, 5124),
    RECORD(tagTALVEXAlarmOutputInfo, 80),
    RECORD(tagTALVEXRecordPlanCfgInfo, 8980),
    RECORD(tagstTALVEXWeekPlanInfo, 4936),
    RECORD(tagTALVEXVideoStreamInfoList, 964),
    RECORD(tagTALVEXVideoStreamInfoZeze, 60),
    RECORD(tagTALVEXVideoEncodeInfo, 48),
    RECORD(tagTALVEXImagingEnhance, 280),
    RECORD(tagTALVEXVisibleRangeInfo, 304),
    RECORD(tagTALVEXPresetInfo, 36),
    // clock
    RECORD(tagTALVEXSystemTimeInfo, 288),
    RECORD(tagTALVEXSystemTimeDST, 16),
    RECORD(tagTALVEXDSTCfgInfo, 168),
    RECORD(tagTALVEXNTPCfgExInfo, 1576),
    RECORD(tagTALVEXNTPServerInfo, 288),
    RECORD(tagTALVEXTimeSyncModeInfo, 260),
    // device information and managed devices
    RECORD(tagTALVEXClientVersionInfo, 292),
    RECORD(tagTALVEXDevAddInfo, 1496),
    RECORD(tagTALVEXDevDelResult, 72),
    RECORD(tagTALVEXChnStreamInfo, 136),
    RECORD(tagTALVEXSmartLockInfo, 1008),
    RECORD(tagTALVEXPlayerInfo, 696),
    // channels
    RECORD(tagTALVEXVideoChlDetailExtendInfo, 836),
    RECORD(tagstTALVEXDevChnEncodeInfo, 1088),
    RECORD(tagstTALVEXDevChnAlarmInInfo, 680),
    RECORD(tagstTALVEXDevChnAlarmOutInfo, 680),
    RECORD(tagstTALVEXDevChnDecodeInfo, 1196),
    RECORD(tagstTALVEXDevChnAudioInfo, 672),
    RECORD(tagstTALVEXDevChnDaInfo, 772),
    RECORD(tagstTALVEXDevChnXWEncodeInfo, 676),
    // subscriptions
    RECORD(tagstTALVEXSmartInfo, 144),
};

#undef RECORD

TEST(FlatRecordSizes, EveryRecordHasItsPublishedSize) {
  for (const RecordSize &r : kRecords) {
    EXPECT_EQ(r.actual, r.published) << r.name;
  }
}

// The channel kinds share one head; each kind's own fields start after it.
TEST(FlatRecordSizes, ChannelKindsStartAfterTheSameHead) {
  EXPECT_EQ(offsetof(tagstTALVEXDevChnEncodeInfo, dwStreamNum), 412u);
  EXPECT_EQ(offsetof(tagstTALVEXDevChnAudioInfo, dwAssociatedResID), 412u);
  EXPECT_EQ(offsetof(tagstTALVEXDevChnXWEncodeInfo, dwVideoInPortType), 412u);
  EXPECT_EQ(offsetof(tagstTALVEXDevChnEncodeInfo, dwAudioResID), 828u);
}

}  // namespace
