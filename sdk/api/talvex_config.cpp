// Capability queries and configuration reads and writes through one command
// code each: the row of the code checks the caller's buffer before anything
// reaches the device, then hands channel and buffer to one device operation.
#include <cstring>

#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_config_rows.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
// Every record header, so that each row whose record is defined anywhere has
// its size checked against its need.
#include "sdk/records/media_zeze_records.h"
#include "sdk/records/net_zeze_records.h"
#include "sdk/records/talvex_alarm_config_records.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_batch_records.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_image_correct_records.h"
#include "sdk/records/talvex_image_records.h"
#include "sdk/records/talvex_io_records.h"
#include "sdk/records/talvex_maintenance_records.h"
#include "sdk/records/talvex_media_av_records.h"
#include "sdk/records/talvex_media_records.h"
#include "sdk/records/talvex_netif_records.h"
#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_org_records.h"
#include "sdk/records/talvex_pass_record_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/records/talvex_platform_records.h"
#include "sdk/records/talvex_platform_res_records.h"
#include "sdk/records/talvex_pos_records.h"
#include "sdk/records/talvex_ptz_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_record_plan_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_security_records.h"
#include "sdk/records/talvex_smart_records.h"
#include "sdk/records/talvex_server_records.h"
#include "sdk/records/talvex_storage_records.h"
#include "sdk/records/talvex_stream_config_records.h"
#include "sdk/records/talvex_system_config_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/records/talvex_system_records.h"
#include "sdk/records/talvex_video_wall_records.h"
#include "sdk/records/talvex_week_plan_records.h"

using namespace ns_RirIRE;

namespace {

using talvex_config_detail::Call;

constexpr int32_t kNoRow = -1;

// The disk list of the RAID storage containers: the local disks first, then
// the array members, as many as the caller's 32 places hold. Either list
// alone is an answer; only both failing is a failure.
int32_t MergeDiskLists(CZevAdoice *device, uint32_t, uint32_t command, void *buffer) {
  auto *out = static_cast<tagstTALVEXHDDInfoList *>(buffer);
  out->udwNum = 0;
  auto *scratch = new (std::nothrow) tagstTALVEXHDDInfoList;
  if (scratch == nullptr) return kNoRow;
  int32_t result = kNoRow;
  using Fill = int32_t (CZevAdoice::*)(tagstTALVEXHDDInfoList *);
  const struct {
    Fill fill;
    const char *failText;
  } sources[] = {{&CZevAdoice::getHDDInfoList, "getHDDInfoList fail, cmd: %d"},
                 {&CZevAdoice::getRAIDHDDInfoList, "getRAIDHDDInfoList fail, cmd: %d"}};
  for (const auto &source : sources) {
    std::memset(scratch, 0, sizeof(*scratch));
    if ((device->*source.fill)(scratch) != 0) {
      TalvexLog(4, "TALVEX_GetDevConfig", source.failText, static_cast<int>(command));
      continue;
    }
    result = 0;
    const uint32_t free = TALVEX_MAX_HDD_NUM - out->udwNum;
    // A device count beyond the scratch list's places is not believed.
    const uint32_t given =
        scratch->udwNum < TALVEX_MAX_HDD_NUM ? scratch->udwNum : TALVEX_MAX_HDD_NUM;
    for (uint32_t i = 0; i < given && i < free; ++i) {
      out->astHDDInfo[out->udwNum] = scratch->astHDDInfo[i];
      ++out->udwNum;
    }
  }
  delete scratch;
  return result;
}

#define TALVEX_ROW_CALL(need, form, op) \
  &Call<&CZevAdoice::op, CTalvexArgForm::form, static_cast<uint32_t>(need)>
#define CAP_ROW(code, label, need, form, op, bytes) \
  { code, label, need, CTalvexArgForm::form, TALVEX_ROW_CALL(need, form, op), bytes, false }
#define GET_ROW(code, label, need, form, op) \
  { code, label, need, CTalvexArgForm::form, TALVEX_ROW_CALL(need, form, op), 0, false }
#define SET_ROW(code, label, need, form, op, inWording) \
  { code, label, need, CTalvexArgForm::form, TALVEX_ROW_CALL(need, form, op), 0, inWording }

// clang-format off
const CTalvexConfigRow kCapabilityRows[] = {
    CAP_ROW(1, "TALVEX_CAP_VIDEO_ENCODE", 4752, kChannel, getVideoEncodeCap, 0),
    CAP_ROW(2, "TALVEX_CAP_OSD", 772, kChannel, getOSDCap, 0),
    CAP_ROW(3, "TALVEX_CAP_SMART", sizeof(tagTALVEXSmartCapInfo), kChannel, getSmartCapInfo,
            sizeof(tagTALVEXSmartCapInfo)),
    CAP_ROW(4, "TALVEX_CAP_VIDEO_ENCODE_EX", 12604, kChannel, getVideoStreamCap, 0),
    CAP_ROW(5, "TALVEX_CAP_IMAGE", 15108, kChannel, getImageCap, 0),
    CAP_ROW(6, "TALVEX_CAP_AUDIO", 11024, kChannel, getAudioCap, 0),
    CAP_ROW(7, "TALVEX_CAP_SNAPSHOT", 396, kChannel, getVideoSnapCap, 0),
    CAP_ROW(10, "TALVEX_CAP_FACE_RECOGNAZE", 256, kBuffer, getFaceRegcognizeCap, 256),
    CAP_ROW(11, "TALVEX_NIC_CAP_INFO_S", 652, kBuffer, getDevNICCap, 0),
    CAP_ROW(12, "TALVEX_EXCP_ALARM_CAP_INFO_S", 772, kBuffer, getExceptionAlarmCap, 0),
    CAP_ROW(13, "TALVEX_CHN_ALARM_CAP_INFO_S", 1952, kChannel, getChannelsAlarmCap, 0),
    CAP_ROW(14, "TALVEX_SYS_CAPABILITY_S", 2064, kBuffer, getSysCapability, 0),
};

const CTalvexConfigRow kGetRows[] = {
    GET_ROW(100, "TALVEX_GET_DEVICECFG", 768, kBuffer, getDeviceInfo),
    GET_ROW(110, "TALVEX_GET_NTPCFG", 140, kBuffer, getNTPCfg),
    GET_ROW(112, "TALVEX_GET_NTPCFG_EX", 1576, kBuffer, getNTPCfgList),
    GET_ROW(120, "TALVEX_GET_STREAMCFG", 68, kChannel, getVideoStreamInfo),
    GET_ROW(122, "TALVEX_GET_STREAMCFG_EX", 964, kChannel, getVideoStreamInfoList),
    GET_ROW(124, "TALVEX_GET_VIDEOMODECFG", 12, kChannel, getVideoModeInfo),
    GET_ROW(140, "TALVEX_GET_OSDCFG", 612, kChannel, getOSDCfg),
    GET_ROW(142, "TALVEX_GET_OSDCFG_EX", 676, kChannel, getOSDCfgEx),
    GET_ROW(144, "TALVEX_GET_OSD_CONTENT_CFG", 19076, kChannel, getOSDContent),
    GET_ROW(146, "TALVEX_GET_OSD_CONTENT_STYLE_CFG", 56, kChannel, getOSDContentStyle),
    GET_ROW(150, "TALVEX_GET_ALARM_OUTPUTCFG", 5124, kChannel, getAlarmOutputCfg),
    GET_ROW(153, "TALVEX_GET_ALARM_INPUTCFG", 4100, kChannel, getAlarmInputCfg),
    GET_ROW(154, "TALVEX_GET_MANUAL_ALARM_CFG", 900, kChannel, getAlarmOutputStatusList),
    GET_ROW(156, "TALVEX_GET_INPUTSWITCH_LIST_CFG", 245764, kBuffer, getInputSwitchInfoList),
    GET_ROW(160, "TALVEX_GET_IMAGECFG", 268, kChannel, getImageCfg),
    GET_ROW(162, "TALVEX_GET_IMAGE_EXPOSURE", 1524, kChannel, getImageExposure),
    GET_ROW(164, "TALVEX_GET_IMAGE_LAMP_CTRLCFG", 288, kChannel, getIamgeLampCtrl),
    GET_ROW(166, "TALVEX_GET_IMAGE_WHITE_BALANCE", 268, kChannel, getIamgeWhiteBalance),
    GET_ROW(170, "TALVEX_GET_NETWORKCFG", 584, kBuffer, getNetworkCfg),
    GET_ROW(172, "TALVEX_GET_VPN_CFG", 864, kFixed255, getVPNClientInfo),
    GET_ROW(175, "TALVEX_GET_DNS_CFG", 652, kBuffer, getDeviceDNSInfo),
    GET_ROW(177, "TALVEX_GET_NETWORK_CARDS", 29228, kBuffer, getNetworkCardInfo),
    GET_ROW(179, "TALVEX_GET_NETWORK_PORTS", 76, kBuffer, getDevPort),
    GET_ROW(180, "TALVEX_GET_PRIVACYMASKCFG", 196, kChannel, getPrivacyMaskCfg),
    GET_ROW(190, "TALVEX_GET_TAMPERALARM", 260, kChannel, getTamperAlarmCfg),
    GET_ROW(200, "TALVEX_GET_MOTIONALARM", 868, kChannel, getMotionAlarmCfg),
    GET_ROW(202, "TALVEX_GET_CROSSLINEALARM", 180, kChannel, getCrossLineAlarmCfg),
    GET_ROW(204, "TALVEX_GET_INTRUSIONALARM", 596, kChannel, getIntrusionAlarmCfg),
    GET_ROW(210, "TALVEX_GET_DISKSINFO", 13316, kBuffer, getDiskInfoList),
    GET_ROW(230, "TALVEX_GET_FOCUSINFO", 20, kChannel, getFocusInfo),
    GET_ROW(232, "TALVEX_GET_IRCUTFILTERINFO", 20, kChannel, getIrCutFilterInfo),
    GET_ROW(234, "TALVEX_GET_DEFOGGINGINFO", 72, kChannel, getDefoggingInfo),
    GET_ROW(237, "TALVEX_GET_CHL_IMAGE_ENHANCE", 280, kChannel, getImageEnhance),
    GET_ROW(240, "TALVEX_GET_AUDIOIN_CFG", 4768, kChannel, getAudioInputCfg),
    GET_ROW(260, "TALVEX_GET_DST_CFG", 168, kBuffer, getDSTCfg),
    GET_ROW(270, "TALVEX_GET_RECORDPLANINFO", 8980, kChannel, getVideoPlanConfig),
    GET_ROW(273, "TALVEX_GET_SNAPSHOT_CFG", 280, kChannel, getVideoSnapshotCfg),
    GET_ROW(280, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(282, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(284, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(286, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(288, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(290, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(292, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(298, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(300, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(302, "TALVEX_GET_FACEDETECTION_WEEKPLAN", 4936, kChannelCommand, getWeekPlanInfo),
    GET_ROW(294, "TALVEX_GET_INPUTSWITCHES_WEEKPLAN", 5068, kSwitchWord, getSwitchWeekPlan),
    GET_ROW(296, "TALVEX_GET_INPUTSWITCHES_WEEKPLAN", 5068, kSwitchWord, getSwitchWeekPlan),
    GET_ROW(320, "TALVEX_GET_RECORD_STATUS", 71684, kBuffer, getRecordStatus),
    GET_ROW(330, "TALVEX_GET_SERIAL_CFG", 528, kBuffer, getSerialPort),
    GET_ROW(340, "TALVEX_GET_AUDIO_DECODE_STATUS", 28, kChannel, getChnAudioDecodeStatus),
    GET_ROW(400, "TALVEX_GET_VIDEO_LOSS_RULE_INFO", 257, kChannel, getVideoLossRuleInfo),
    GET_ROW(410, "LINKAGE_ACTIONS", 657656, kChannelCommand, getLinkageActionList),
    GET_ROW(430, "LINKAGE_ACTIONS", 657656, kChannelCommand, getLinkageActionList),
    GET_ROW(450, "LINKAGE_ACTIONS", 657656, kChannelCommand, getLinkageActionList),
    GET_ROW(420, "TALVEX_GET_TAMPER_DETECTION_RULE_INFO", 268, kChannel, getTamperDetectionRuleInfo),
    GET_ROW(432, "TALVEX_TEMP_DETECTION_RULE_INFO_S", 54564, kChannel, getTempDetectionRuleInfo),
    GET_ROW(434, "TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S", 532, kChannel, getTempDetectionBlackBodyInfo),
    GET_ROW(436, "TALVEX_TEMP_DETECTION_CORRECT_INFO_S", 524, kChannel, getTempDetectionCorrectInfo),
    GET_ROW(438, "TALVEX_TEMP_DETECTION_UNIT_INFO_S", 516, kChannel, getTempDetectionUnitInfo),
    GET_ROW(440, "TALVEX_GET_MOTION_DETECTION_AREA_TYPE", 132, kChannel, getMotionDedectionAreaType),
    GET_ROW(442, "TALVEX_GET_MOTION_DETECTION_AREA_GRID_INFO", 1056, kChannel, getMotionDedectionAreaGridInfo),
    GET_ROW(444, "TALVEX_GET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST", 1444, kChannel, getMotionDedectionAreaRectInfoList),
    GET_ROW(460, "TALVEX_GET_INPUT_SWITCHES_LINKAGE_ACTIONS", 657916, kChannel100Word, getLinkageActionList),
    GET_ROW(470, "TALVEX_GET_RAID_STATUS", 129, kBuffer, getRAIDStatus),
    {471, "TALVEX_GET_RAID_STORAGE_CONTAINER_INFO_LIST", 8964, CTalvexArgForm::kDiskMerge, &MergeDiskLists, 0, false},
    GET_ROW(472, "TALVEX_GET_STORAGE_CONTAINER_INFO_LIST", 40064, kBuffer, getStorageContainerInfoList),
    GET_ROW(473, "TALVEX_GET_HDD_SMART_INFO", 28516, kBuffer, getHDDSmartInfo),
    GET_ROW(475, "TALVEX_GET_RAID_STATUS_V30", 129, kBuffer, getRAIDStatusV30),
    GET_ROW(480, "TALVEX_GET_CLOUD_CONVENIENT_ACCS_STATUS", 4, kBuffer, getConvenientAccsStatus),
    GET_ROW(482, "TALVEX_GET_PHOTO_SERVER_INFO", 1844, kChannel, getPhotoServerConfigInfo),
    GET_ROW(484, "TALVEX_GET_ENHANCED_CONFIG", 513, kBuffer, getEnhancedConfigInfo),
    GET_ROW(486, "TALVEX_GET_INTELLIGENT_SERVER_INFO", 5476, kChannel, getIntelligentServerInfo),
    GET_ROW(490, "TALVEX_MOTION_INTERVAL_INFO_S", 520, kChannel, getMotionIntervalInfo),
    GET_ROW(492, "TALVEX_GET_MANAGER_SERVER_INFO", 2884, kBuffer, getManagerServerCfg),
    GET_ROW(494, "TALVEX_GET_VISIBLE_RANGE_INFO", 304, kChannel, getVisibleRangeInfo),
    GET_ROW(496, "TALVEX_GET_RESET_PWD_VERTIFY_INFO", 768, kBuffer, getResetPwdVertifyInfo),
    GET_ROW(498, "TALVEX_GET_CHL_STORAGE_QUOTA_INFO", 300, kChannel, getChlStorageQuota),
    GET_ROW(501, "TALVEX_GET_CUSTOM_PROTOCOL_INFO", 2648, kChannel, getCustomProtocolcfgInfo),
    GET_ROW(503, "TALVEX_GET_CUSTOM_PROTOCOL_INFOLIST", 13060, kChannel, getCustomProtocolcfgInfoList),
    GET_ROW(504, "TALVEX_GET_CHL_STORAGE_STRATEGY", 1320, kChannel, getChlStorageStrategy),
    GET_ROW(508, "TALVEX_GET_SMART_ATTR_MONITOR", 1672, kChannel, getSmartAttrMonitor),
    GET_ROW(510, "TALVEX_IMAGE_CORRECT_PARAM_S", 280, kBuffer, getImageCorrectParam),
    GET_ROW(512, "TALVEX_GET_DEVICE_TIME_SYNCMODE", 260, kBuffer, getDeviceTimeSyncmode),
    GET_ROW(514, "TALVEX_GET_IMAGE_SCENE_AUTO_SWITCH_INFO", 257, kChannel, getSceneAutoSwitchInfo),
    GET_ROW(516, "TALVEX_GET_IMAGE_CURRENT_SCENE_TEMPLATE_INFO", 260, kChannel, getCurrentSceneTemplateInfo),
    GET_ROW(518, "TALVEX_GET_IMAGE_DEFAULT_SCENE_TEMPLATE_INFO", 260, kChannel, getDefaultSceneTemplateInfo),
    GET_ROW(520, "TALVEX_GET_IMAGE_ALL_SCENE_INFO", 18840, kChannel, getSceneInfoList),
    GET_ROW(522, "TALVEX_GET_IMAGE_SPECIFIC_SCENE_INFO", 3716, kChannel, getSceneInfo),
    GET_ROW(524, "TALVEX_GET_ATTR_COLLECT_INFO", 1585, kChannel, getAttrCollectInfo),
    GET_ROW(526, "TALVEX_GET_SYS_TIMECFG", 288, kChannel, getSystemTimeCfgV30),
    GET_ROW(528, "TALVEX_GET_NTPCFG_V30", 1576, kChannel, getNTPCfgListV30),
    GET_ROW(530, "TALVEX_GET_DEVICE_TIME_SYNCMODE_EX", 260, kChannel, getDeviceTimeSyncmodeV30),
};

const CTalvexConfigRow kSetRows[] = {
    SET_ROW(111, "TALVEX_SET_NTPCFG", 140, kBuffer, setNTPCfg, true),
    SET_ROW(113, "TALVEX_SET_NTPCFG_EX", 1576, kBuffer, setNTPCfgList, true),
    SET_ROW(121, "TALVEX_SET_STREAMCFG", 68, kChannel, setVideoStreamInfo, true),
    SET_ROW(123, "TALVEX_SET_STREAMCFG_EX", 964, kChannel, setVideoStreamInfoList, true),
    SET_ROW(125, "TALVEX_SET_VIDEOMODECFG", 12, kChannel, setVideoModeInfo, false),
    SET_ROW(141, "TALVEX_SET_OSDCFG", 612, kChannel, setOSDCfg, true),
    SET_ROW(143, "TALVEX_SET_OSDCFG_EX", 676, kChannel, setOSDCfgEx, true),
    SET_ROW(145, "TALVEX_SET_OSD_CONTENT_CFG", 19076, kChannel, setOSDContent, true),
    SET_ROW(147, "TALVEX_SET_OSD_CONTENT_STYLE_CFG", 56, kChannel, setOSDContentStyle, true),
    SET_ROW(151, "TALVEX_SET_ALARM_OUTPUTCFG", 80, kBuffer, setAlarmOutputInfo, true),
    SET_ROW(152, "TALVEX_TRIGGER_ALARM_OUTPUT", 68, kBuffer, triggerRelayOutput, true),
    SET_ROW(155, "TALVEX_SET_MANUAL_ALARM_CFG", 392, kBuffer, setOutputSwitchesAlarmStatus, true),
    SET_ROW(161, "TALVEX_SET_IMAGECFG", 268, kChannel, setImageCfg, true),
    SET_ROW(163, "TALVEX_SET_IMAGE_EXPOSURE", 1524, kChannel, setImageExposure, false),
    SET_ROW(165, "TALVEX_SET_IMAGE_LAMP_CTRLCFG", 288, kChannel, setIamgeLampCtrl, false),
    SET_ROW(167, "TALVEX_SET_IMAGE_WHITE_BALANCE", 268, kChannel, setIamgeWhiteBalance, false),
    SET_ROW(168, "TALVEX_SET_IMAGE_PARAM_RESET", 4, kChannelWord, resetImageParam, false),
    SET_ROW(171, "TALVEX_SET_NETWORKCFG", 584, kBuffer, setNetworkCfg, true),
    SET_ROW(173, "TALVEX_Set_VPN_CFG", 864, kBuffer, setVPNClientInfo, false),
    SET_ROW(174, "TALVEX_SET_DNS_CFG", 652, kBuffer, setDeviceDNSInfo, false),
    SET_ROW(176, "TALVEX_SET_NETWORK_CARDS", 29228, kBuffer, setNetworkCardInfo, false),
    SET_ROW(178, "TALVEX_SET_NETWORK_PORT", 76, kBuffer, setDevPort, false),
    SET_ROW(181, "TALVEX_SET_PRIVACYMASKCFG", 196, kChannel, setPrivacyMaskCfg, true),
    SET_ROW(182, "TALVEX_DELETE_PRIVACYMASKCFG", 4, kChannelWord, deletePrivacyMaskCfg, true),
    SET_ROW(191, "TALVEX_SET_TAMPERALARM", 260, kChannel, setTamperAlarmCfg, true),
    SET_ROW(201, "TALVEX_SET_MOTIONALARM", 868, kChannel, setMotionAlarmCfg, true),
    SET_ROW(203, "TALVEX_SET_CROSSLINEALARM", 180, kChannel, setCrossLineAlarmCfg, true),
    SET_ROW(205, "TALVEX_SET_INTRUSIONALARM", 596, kChannel, setIntrusionAlarmCfg, true),
    SET_ROW(231, "TALVEX_SET_FOCUSINFO", 20, kChannel, setFocusInfo, true),
    SET_ROW(233, "TALVEX_SET_IRCUTFILTERINFO", 20, kChannel, setIrCutFilterInfo, true),
    SET_ROW(235, "TALVEX_SET_DEFOGGINGINFO", 72, kChannel, setDefoggingInfo, true),
    SET_ROW(236, "TALVEX_SET_CHL_IMAGE_ENHANCE", 280, kChannel, setImageEnhance, false),
    SET_ROW(241, "TALVEX_SET_AUDIOIN_CFG", 4768, kChannel, setAudioInputCfg, false),
    SET_ROW(261, "TALVEX_SET_DST_CFG", 168, kBuffer, setDSTCfg, false),
    SET_ROW(271, "TALVEX_SET_RECORDPLANINFO", 8980, kChannel, setVideoPlanConfig, false),
    SET_ROW(272, "TALVEX_SET_SNAPSHOT_CFG", 280, kChannel, setVideoSnapshotCfg, false),
    SET_ROW(281, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(283, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(285, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(287, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(289, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(291, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(293, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(299, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(301, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(303, "TALVEX_SET_WEEKPLANINFO", 4936, kChannelCommand, setWeekPlanInfo, false),
    SET_ROW(295, "TALVEX_SET_INPUTSWITCHES_WEEKPLAN", 5068, kSwitchWord, setSwitchWeekPlan, false),
    SET_ROW(297, "TALVEX_SET_INPUTSWITCHES_WEEKPLAN", 5068, kSwitchWord, setSwitchWeekPlan, false),
    SET_ROW(331, "TALVEX_SET_SERIAL_CFG", 528, kBuffer, setSerialPort, false),
    SET_ROW(341, "TALVEX_SET_AUDIO_DECODE_STATUS", 28, kChannel, setChnAudioDecodeStatus, false),
    SET_ROW(401, "TALVEX_SET_VIDEO_LOSS_RULE_INFO", 257, kChannel, setVideoLossRuleInfo, false),
    SET_ROW(411, "LINKAGE_ACTIONS", 657656, kChannelCommand, setLinkageActionList, false),
    SET_ROW(431, "LINKAGE_ACTIONS", 657656, kChannelCommand, setLinkageActionList, false),
    SET_ROW(451, "LINKAGE_ACTIONS", 657656, kChannelCommand, setLinkageActionList, false),
    SET_ROW(421, "TALVEX_SET_TAMPER_DETECTION_RULE_INFO", 268, kChannel, setTamperDetectionRuleInfo, false),
    SET_ROW(433, "TALVEX_TEMP_DETECTION_RULE_INFO_S", 54564, kChannel, setTempDetectionRuleInfo, false),
    SET_ROW(435, "TALVEX_TEMP_DETECTION_BLACKBODY_INFO_S", 532, kChannel, setTempDetectionBlackBodyInfo, false),
    SET_ROW(437, "TALVEX_TEMP_DETECTION_CORRECT_INFO_S", 524, kChannel, setTempDetectionCorrectInfo, false),
    SET_ROW(439, "TALVEX_TEMP_DETECTION_UNIT_INFO_S", 516, kChannel, setTempDetectionUnitInfo, false),
    SET_ROW(441, "TALVEX_SET_MOTION_DETECTION_AREA_TYPE", 132, kChannel, setMotionDedectionAreaType, false),
    SET_ROW(443, "TALVEX_SET_MOTION_DETECTION_AREA_GRID_INFO", 1056, kChannel, setMotionDedectionAreaGridInfo, false),
    SET_ROW(445, "TALVEX_SET_MOTION_DETECTION_AREA_RECTANGLE_INFO_LIST", 1444, kChannel, setMotionDedectionAreaRectInfoList, false),
    SET_ROW(461, "TALVEX_SET_INPUT_SWITCHES_LINKAGE_ACTIONS", 657916, kChannel100Word, setLinkageActionList, false),
    SET_ROW(474, "TALVEX_SET_HDD_SMART_INFO", 136, kBuffer, setHDDSmartCheckInfo, false),
    SET_ROW(476, "TALVEX_SET_RAID_STATUS_V30", 129, kBuffer, setRAIDStatusV30, false),
    SET_ROW(481, "TALVEX_SET_CLOUD_CONVENIENT_ACCS_STATUS", 4, kWordOnly, setConvenientAccsStatus, false),
    SET_ROW(483, "TALVEX_PHOTO_SERVER_CFG_INFO", 1844, kChannel, setPhotoServerConfigInfo, false),
    SET_ROW(485, "TALVEX_SET_ENHANCED_CONFIG", 513, kBuffer, setEnhancedConfigInfo, false),
    SET_ROW(487, "TALVEX_SET_INTELLIGENT_SERVER_INFO", 5476, kChannel, setIntelligentServerInfo, false),
    SET_ROW(491, "TALVEX_MOTION_INTERVAL_INFO_S", 520, kChannel, setMotionIntervalInfo, false),
    SET_ROW(493, "TALVEX_SET_MANAGER_SERVER_INFO", 2884, kBuffer, setManagerServerCfg, false),
    SET_ROW(495, "TALVEX_SET_VISIBLE_RANGE_INFO", 304, kChannel, setVisibleRangeInfo, false),
    SET_ROW(497, "TALVEX_SET_RESET_PWD_VERTIFY_INFO", 768, kBuffer, setResetPwdVertifyInfo, false),
    SET_ROW(499, "TALVEX_SET_CHL_STORAGE_QUOTA_INFO", 300, kChannel, setChlStorageQuota, false),
    SET_ROW(502, "TALVEX_SET_CUSTOM_PROTOCOL_INFO", 2648, kChannel, setCustomProtocolcfgInfo, false),
    SET_ROW(505, "TALVEX_SET_CHL_STORAGE_STRATEGY", 1320, kChannel, setChlStorageStrategy, false),
    SET_ROW(506, "TALVEX_SET_BACKFOCUS", 264, kBuffer, setBackFocus, false),
    SET_ROW(509, "TALVEX_SET_SMART_ATTR_MONITOR", 1672, kChannel, setSmartAttrMonitor, false),
    SET_ROW(513, "TALVEX_SET_DEVICE_TIME_SYNCMODE", 260, kBuffer, setDeviceTimeSyncmode, false),
    SET_ROW(515, "TALVEX_SET_IMAGE_SCENE_AUTO_SWITCH_INFO", 257, kChannel, setSceneAutoSwitchInfo, false),
    SET_ROW(517, "TALVEX_SET_IMAGE_CURRENT_SCENE_TEMPLATE_INFO", 260, kChannel, setCurrentSceneTemplateInfo, false),
    SET_ROW(519, "TALVEX_SET_IMAGE_DEFAULT_SCENE_TEMPLATE_INFO", 260, kChannel, setDefaultSceneTemplateInfo, false),
    SET_ROW(521, "TALVEX_SET_IMAGE_ALL_SCENE_INFO", 18840, kChannel, setSceneInfoList, false),
    SET_ROW(523, "TALVEX_SET_IMAGE_SPECIFIC_SCENE_INFO", 3716, kChannel, setSceneInfo, false),
    SET_ROW(525, "TALVEX_SET_ATTR_COLLECT_INFO", 1585, kChannel, setAttrCollectInfo, false),
    SET_ROW(527, "TALVEX_SET_SYS_TIMECFG", 288, kChannel, setSyncTimeV30, false),
    SET_ROW(529, "TALVEX_SET_NTPCFG_V30", 1576, kChannel, setNTPCfgListV30, false),
    SET_ROW(531, "TALVEX_SET_DEVICE_TIME_SYNCMODE_EX", 260, kChannel, setDeviceTimeSyncmodeV30, false),
};
// clang-format on

#undef CAP_ROW
#undef GET_ROW
#undef SET_ROW
#undef TALVEX_ROW_CALL

// The size test shared by the three functions: a short buffer logs the
// row's label with both sizes and stores 102.
bool BufferFits(const char *function, const CTalvexConfigRow &row, uint32_t size, bool inWording) {
  if (size >= row.need) return true;
  TalvexFail(function, kTalvexErrInvalidParam,
             inWording ? "%s. Invalid param, in buffer size : [ %d ] <  need size [ %d ]"
                       : "%s. Invalid param, out buffer size : [ %d ] <  need size [ %d ]",
             row.label, static_cast<int>(size), static_cast<int>(row.need));
  return false;
}

}  // namespace

namespace ns_RirIRE {

std::span<const CTalvexConfigRow> TalvexCapabilityRows() { return kCapabilityRows; }
std::span<const CTalvexConfigRow> TalvexGetConfigRows() { return kGetRows; }
std::span<const CTalvexConfigRow> TalvexSetConfigRows() { return kSetRows; }

const CTalvexConfigRow *TalvexFindConfigRow(std::span<const CTalvexConfigRow> rows, uint32_t code) {
  for (const CTalvexConfigRow &row : rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace ns_RirIRE

extern "C" BOOL TALVEX_GetDeviceCapability(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand,
                                           void *lpOutBuffer, uint32_t dwOutBufferSize,
                                           uint32_t *pdwBytesReturned) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, lpOutBuffer, "lpOutBuffer")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pdwBytesReturned, "pdwBytesReturned")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  int32_t ret = kNoRow;
  if (const CTalvexConfigRow *row = TalvexFindConfigRow(kCapabilityRows, dwCommand)) {
    if (!BufferFits(__FUNCTION__, *row, dwOutBufferSize, false)) return FALSE;
    ret = row->call(device.get(), dwChannel, dwCommand, lpOutBuffer);
    if (row->bytesReturned != 0) *pdwBytesReturned = row->bytesReturned;
  }
  device.release();
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Get Device cap fail,Command type : %d, retcode : %d",
                    static_cast<int>(dwCommand), ret);
}

extern "C" BOOL TALVEX_GetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand,
                                    void *lpOutBuffer, uint32_t dwOutBufferSize,
                                    uint32_t *pdwBytesReturned) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, lpOutBuffer, "lpOutBuffer")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, pdwBytesReturned, "pdwBytesReturned")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  int32_t ret = kNoRow;
  if (const CTalvexConfigRow *row = TalvexFindConfigRow(kGetRows, dwCommand)) {
    if (!BufferFits(__FUNCTION__, *row, dwOutBufferSize, false)) return FALSE;
    ret = row->call(device.get(), dwChannel, dwCommand, lpOutBuffer);
  }
  device.release();
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Get Dev Cfg fail, retcode : %d, command Type : %d", ret,
                    static_cast<int>(dwCommand));
}

extern "C" BOOL TALVEX_SetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand,
                                    void *lpInBuffer, uint32_t dwInBufferSize) {
  if (!TalvexCheckPtr(__FUNCTION__, lpUserID, "lpUserID")) return FALSE;
  if (!TalvexCheckPtr(__FUNCTION__, lpInBuffer, "lpInBuffer")) return FALSE;
  CTalvexDeviceGuard device(lpUserID, __FUNCTION__);
  if (!device) return FALSE;
  int32_t ret = kNoRow;
  if (const CTalvexConfigRow *row = TalvexFindConfigRow(kSetRows, dwCommand)) {
    if (!BufferFits(__FUNCTION__, *row, dwInBufferSize, row->inBufferWording)) return FALSE;
    ret = row->call(device.get(), dwChannel, dwCommand, lpInBuffer);
  }
  device.release();
  if (ret == 0) return TRUE;
  return TalvexFail(__FUNCTION__, ret, "Set Dev Cfg fail, retcode : %d, command Type : %d", ret,
                    static_cast<int>(dwCommand));
}
