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
      {"display_zeze_led", zezeTablesOfDisplayZezeLed},
      {"display_zeze_orders", zezeTablesOfDisplayZezeOrders},
      {"display_zeze_recv_cards", zezeTablesOfDisplayZezeRecvCards},
      {"display_zeze_screen", zezeTablesOfDisplayZezeScreen},
      {"display_zeze_walls_v30", zezeTablesOfDisplayZezeWallsV30},
      {"event_zeze", zezeTablesOfEventZeze},
      {"image_zeze_adjust", zezeTablesOfImageZezeAdjust},
      {"image_zeze_cap", zezeTablesOfImageZezeCap},
      {"image_zeze_scene", zezeTablesOfImageZezeScene},
      {"ipm_zeze_database", zezeTablesOfIpmZezeDatabase},
      {"ipm_zeze_materials", zezeTablesOfIpmZezeMaterials},
      {"ipm_zeze_plans", zezeTablesOfIpmZezePlans},
      {"ipm_zeze_subsys", zezeTablesOfIpmZezeSubsys},
      {"network_zeze", zezeTablesOfNetworkZeze},
      {"network_zeze_cloud", zezeTablesOfNetworkZezeCloud},
      {"network_zeze_if", zezeTablesOfNetworkZezeIf},
      {"pacs_zeze_cards", zezeTablesOfPacsZezeCards},
      {"pacs_zeze_doors", zezeTablesOfPacsZezeDoors},
      {"pacs_zeze_groups", zezeTablesOfPacsZezeGroups},
      {"pacs_zeze_logs", zezeTablesOfPacsZezeLogs},
      {"pacs_zeze_pass", zezeTablesOfPacsZezePass},
      {"pacs_zeze_persons", zezeTablesOfPacsZezePersons},
      {"pacs_zeze_query", zezeTablesOfPacsZezeQuery},
      {"pacs_zeze_templates", zezeTablesOfPacsZezeTemplates},
      {"people_lib_zeze_libs", zezeTablesOfPeopleLibZezeLibs},
      {"people_lib_zeze_persons", zezeTablesOfPeopleLibZezePersons},
      {"people_lib_zeze_templates", zezeTablesOfPeopleLibZezeTemplates},
      {"peoplelib_zeze_image_correct", zezeTablesOfPeoplelibZezeImageCorrect},
      {"pos_zeze", zezeTablesOfPosZeze},
      {"ptz_zeze", zezeTablesOfPtzZeze},
      {"security_zeze", zezeTablesOfSecurityZeze},
      {"security_zeze_reply", zezeTablesOfSecurityZezeReply},
      {"security_zeze_users", zezeTablesOfSecurityZezeUsers},
      {"storage_zeze_disks", zezeTablesOfStorageZezeDisks},
      {"storage_zeze_quota", zezeTablesOfStorageZezeQuota},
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
      {"unfiled_zeze_device", zezeTablesOfUnfiledZezeDevice},
      {"unfiled_zeze_emaps", zezeTablesOfUnfiledZezeEmaps},
      {"unfiled_zeze_platform", zezeTablesOfUnfiledZezePlatform},
      {"unfiled_zeze_sequences", zezeTablesOfUnfiledZezeSequences},
      {"unfiled_zeze_tvwalls", zezeTablesOfUnfiledZezeTvwalls},
      {"unfiled_zeze_views", zezeTablesOfUnfiledZezeViews},
      {"unfiled_zeze_walls", zezeTablesOfUnfiledZezeWalls},
      {"unfiled_zeze_week_plan", zezeTablesOfUnfiledZezeWeekPlan},
  };
  std::vector<ZezeFileTable> all;
  for (const FileList &f : kFiles) {
    for (const ZezeNamedTable &t : f.list()) all.push_back({f.file, t.name, t.table});
  }
  return all;
}

}  // namespace ns_RirIRE
