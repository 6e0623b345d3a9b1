#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

std::vector<ZezeFileTable> zezeFamilyTables() {
  struct FileList {
    const char *file;
    std::span<const ZezeNamedTable> (*list)();
  };
  static constexpr FileList kFiles[] = {
      {"alarm_zeze_motion", zezeTablesOfAlarmZezeMotion},
      {"alarm_zeze_rules", zezeTablesOfAlarmZezeRules},
      {"display_zeze_alarm_tasks", zezeTablesOfDisplayZezeAlarmTasks},
      {"display_zeze_audio", zezeTablesOfDisplayZezeAudio},
      {"display_zeze_binds", zezeTablesOfDisplayZezeBinds},
      {"display_zeze_caps", zezeTablesOfDisplayZezeCaps},
      {"display_zeze_conventions", zezeTablesOfDisplayZezeConventions},
      {"display_zeze_led", zezeTablesOfDisplayZezeLed},
      {"display_zeze_leds", zezeTablesOfDisplayZezeLeds},
      {"display_zeze_orders", zezeTablesOfDisplayZezeOrders},
      {"display_zeze_play", zezeTablesOfDisplayZezePlay},
      {"display_zeze_recv_cards", zezeTablesOfDisplayZezeRecvCards},
      {"display_zeze_scene_detail", zezeTablesOfDisplayZezeSceneDetail},
      {"display_zeze_scene_plans", zezeTablesOfDisplayZezeScenePlans},
      {"display_zeze_scene_seq", zezeTablesOfDisplayZezeSceneSeq},
      {"display_zeze_scenes", zezeTablesOfDisplayZezeScenes},
      {"display_zeze_screen", zezeTablesOfDisplayZezeScreen},
      {"display_zeze_sequences", zezeTablesOfDisplayZezeSequences},
      {"display_zeze_walls", zezeTablesOfDisplayZezeWalls},
      {"display_zeze_walls_v30", zezeTablesOfDisplayZezeWallsV30},
      {"display_zeze_windows", zezeTablesOfDisplayZezeWindows},
      {"event_zeze", zezeTablesOfEventZeze},
      {"image_zeze_adjust", zezeTablesOfImageZezeAdjust},
      {"image_zeze_scene", zezeTablesOfImageZezeScene},
      {"io_zeze", zezeTablesOfIoZeze},
      {"io_zeze_plans", zezeTablesOfIoZezePlans},
      {"io_zeze_serial", zezeTablesOfIoZezeSerial},
      {"ipm_zeze_database", zezeTablesOfIpmZezeDatabase},
      {"ipm_zeze_materials", zezeTablesOfIpmZezeMaterials},
      {"ipm_zeze_plans", zezeTablesOfIpmZezePlans},
      {"ipm_zeze_subsys", zezeTablesOfIpmZezeSubsys},
      {"network_zeze", zezeTablesOfNetworkZeze},
      {"network_zeze_cloud", zezeTablesOfNetworkZezeCloud},
      {"network_zeze_diag", zezeTablesOfNetworkZezeDiag},
      {"network_zeze_if", zezeTablesOfNetworkZezeIf},
      {"peoplelib_zeze_image_correct", zezeTablesOfPeoplelibZezeImageCorrect},
      {"pos_zeze", zezeTablesOfPosZeze},
      {"ptz_zeze", zezeTablesOfPtzZeze},
      {"ptz_zeze_presets", zezeTablesOfPtzZezePresets},
      {"security_zeze_users", zezeTablesOfSecurityZezeUsers},
      {"smart_zeze_caps", zezeTablesOfSmartZezeCaps},
      {"smart_zeze_faces", zezeTablesOfSmartZezeFaces},
      {"smart_zeze_flow", zezeTablesOfSmartZezeFlow},
      {"smart_zeze_monitor_status", zezeTablesOfSmartZezeMonitorStatus},
      {"smart_zeze_parking", zezeTablesOfSmartZezeParking},
      {"smart_zeze_parking_charges", zezeTablesOfSmartZezeParkingCharges},
      {"smart_zeze_settings", zezeTablesOfSmartZezeSettings},
      {"smart_zeze_util", zezeTablesOfSmartZezeUtil},
      {"smart_zeze_vehicle_monitors", zezeTablesOfSmartZezeVehicleMonitors},
      {"smart_zeze_vehicles", zezeTablesOfSmartZezeVehicles},
      {"storage_zeze_disks", zezeTablesOfStorageZezeDisks},
      {"storage_zeze_quota", zezeTablesOfStorageZezeQuota},
      {"storage_zeze_schedule", zezeTablesOfStorageZezeSchedule},
      {"system_zeze_channels", zezeTablesOfSystemZezeChannels},
      {"system_zeze_config", zezeTablesOfSystemZezeConfig},
      {"system_zeze_devices", zezeTablesOfSystemZezeDevices},
      {"system_zeze_event", zezeTablesOfSystemZezeEvent},
      {"system_zeze_info", zezeTablesOfSystemZezeInfo},
      {"system_zeze_logs", zezeTablesOfSystemZezeLogs},
      {"system_zeze_org", zezeTablesOfSystemZezeOrg},
      {"system_zeze_servers", zezeTablesOfSystemZezeServers},
      {"system_zeze_time", zezeTablesOfSystemZezeTime},
      {"system_zeze_upgrade", zezeTablesOfSystemZezeUpgrade},
      {"unfiled_zeze_alarm_plans", zezeTablesOfUnfiledZezeAlarmPlans},
      {"unfiled_zeze_batch", zezeTablesOfUnfiledZezeBatch},
      {"unfiled_zeze_current_scene", zezeTablesOfUnfiledZezeCurrentScene},
      {"unfiled_zeze_device", zezeTablesOfUnfiledZezeDevice},
      {"unfiled_zeze_emaps", zezeTablesOfUnfiledZezeEmaps},
      {"unfiled_zeze_platform", zezeTablesOfUnfiledZezePlatform},
      {"unfiled_zeze_sequences", zezeTablesOfUnfiledZezeSequences},
      {"unfiled_zeze_tvwalls", zezeTablesOfUnfiledZezeTvwalls},
      {"unfiled_zeze_views", zezeTablesOfUnfiledZezeViews},
      {"unfiled_zeze_walls", zezeTablesOfUnfiledZezeWalls},
      {"unfiled_zeze_week_plan", zezeTablesOfUnfiledZezeWeekPlan},
      {"week_plan", zezeTablesOfWeekPlan},
  };
  std::vector<ZezeFileTable> all;
  for (const FileList &f : kFiles) {
    for (const ZezeNamedTable &t : f.list()) all.push_back({f.file, t.name, t.table});
  }
  return all;
}

}  // namespace ns_RirIRE
