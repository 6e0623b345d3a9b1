// Every field table of the ZEZE families. The tables stay private to the
// files of their operations; each such file hands out its own list here, so
// that the readers' fuzz harness (tools/fuzz/sdk/zeze_reply_fuzz_targets.h) and
// its replay test run every table the families read replies with. A file
// that adds a table adds it to its list (the replay test counts them).
#pragma once

#include <span>
#include <vector>

#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

struct ZezeNamedTable {
  const char *name;  // the table's name in its file
  const ZezeTable *table;
};

// One table with the file that keeps it (its base name).
struct ZezeFileTable {
  const char *file;
  const char *name;
  const ZezeTable *table;
};

// Every table of every family file, in file order.
std::vector<ZezeFileTable> zezeFamilyTables();

// Each file's list, in its own order.
std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeLinkage();
std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeMotion();
std::span<const ZezeNamedTable> zezeTablesOfAlarmZezeRules();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeAlarmTasks();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeAudio();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeBinds();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeCaps();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeConventions();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeLed();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeLeds();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeOrders();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezePlay();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeRecvCards();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSceneDetail();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScenePlans();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSceneSeq();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScenes();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeScreen();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeSequences();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWalls();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWallsV30();
std::span<const ZezeNamedTable> zezeTablesOfDisplayZezeWindows();
std::span<const ZezeNamedTable> zezeTablesOfEventZeze();
std::span<const ZezeNamedTable> zezeTablesOfImageZezeAdjust();
std::span<const ZezeNamedTable> zezeTablesOfImageZezeCap();
std::span<const ZezeNamedTable> zezeTablesOfImageZezeScene();
std::span<const ZezeNamedTable> zezeTablesOfIoZeze();
std::span<const ZezeNamedTable> zezeTablesOfIoZezePlans();
std::span<const ZezeNamedTable> zezeTablesOfIoZezeSerial();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeDatabase();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeMaterials();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezePlans();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezePlayers();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeProgramFormat();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeProgramRead();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezePrograms();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeQuery();
std::span<const ZezeNamedTable> zezeTablesOfIpmZezeSubsys();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAv();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAvTalk();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAvOsd();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeLabel();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeLayout();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeRecord();
std::span<const ZezeNamedTable> zezeTablesOfMediaZezeSnap();
std::span<const ZezeNamedTable> zezeTablesOfNetworkZeze();
std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeChannels();
std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeCloud();
std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeDiag();
std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeIf();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeCards();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeDoors();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeGroups();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeLogs();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezePass();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezePersons();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeQuery();
std::span<const ZezeNamedTable> zezeTablesOfPacsZezeTemplates();
std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezeLibs();
std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezePersons();
std::span<const ZezeNamedTable> zezeTablesOfPeopleLibZezeTemplates();
std::span<const ZezeNamedTable> zezeTablesOfPeoplelibZezeImageCorrect();
std::span<const ZezeNamedTable> zezeTablesOfPosZeze();
std::span<const ZezeNamedTable> zezeTablesOfPtzZeze();
std::span<const ZezeNamedTable> zezeTablesOfPtzZezePresets();
std::span<const ZezeNamedTable> zezeTablesOfSecurityZeze();
std::span<const ZezeNamedTable> zezeTablesOfSecurityZezeReply();
std::span<const ZezeNamedTable> zezeTablesOfSecurityZezeUsers();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeCaps();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeFaces();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeFlow();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitorCodec();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitorStatus();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeMonitors();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeParking();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeParkingCharges();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeRecords();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeSettings();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeUtil();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeVehicleMonitors();
std::span<const ZezeNamedTable> zezeTablesOfSmartZezeVehicles();
std::span<const ZezeNamedTable> zezeTablesOfStorageZezeDisks();
std::span<const ZezeNamedTable> zezeTablesOfStorageZezeQuota();
std::span<const ZezeNamedTable> zezeTablesOfStorageZezeSchedule();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeChannels();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeConfig();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeDevices();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeEvent();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeInfo();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeLogs();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeOrg();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeServers();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeTime();
std::span<const ZezeNamedTable> zezeTablesOfSystemZezeUpgrade();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeAlarmPlans();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeBatch();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeCurrentScene();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeDevice();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeEmaps();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezePlatform();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeSequences();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeTvwalls();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeViews();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeWalls();
std::span<const ZezeNamedTable> zezeTablesOfUnfiledZezeWeekPlan();
std::span<const ZezeNamedTable> zezeTablesOfWanAlarm();
std::span<const ZezeNamedTable> zezeTablesOfWeekPlan();
std::span<const ZezeNamedTable> zezeTablesOfZezeChnList();
std::span<const ZezeNamedTable> zezeTablesOfZezeChnParse();
std::span<const ZezeNamedTable> zezeTablesOfZezeEventParse();
std::span<const ZezeNamedTable> zezeTablesOfZezeFaceParse();
std::span<const ZezeNamedTable> zezeTablesOfZezeParkingParse();
std::span<const ZezeNamedTable> zezeTablesOfZezePersonParse();
std::span<const ZezeNamedTable> zezeTablesOfZezePictureBudget();

}  // namespace ns_RirIRE
