// The ZEZE device object's information slots through the flat calls and the
// device object: identity texts cut to their fields, output switch states
// by channel, every storage container kind as one disk list, the management
// identity in its order, and the password a session goes on with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "sdk/api/talvex_test_support.h"

using namespace ns_RirIRE;
using namespace ns_RirIRE::talvex_test;

namespace {

class DeviceInfoTest : public SimSuite {
 protected:
  CNetZEZE *device() const { return static_cast<CNetZEZE *>(handle()); }
  template <class Record>
  BOOL get(uint32_t channel, uint32_t code, Record &record) {
    uint32_t returned = 0;
    return TALVEX_GetDevConfig(handle(), channel, code, &record, sizeof record, &returned);
  }
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (auto &r : sim_.requests()) out.push_back(r.first.substr(0, r.first.find('?')));
    return out;
  }
};

TEST_F(DeviceInfoTest, IdentityTextsAreCutToTheirFields) {
  const std::string model(80, 'm'), serial(40, 's'), firmware(70, 'f'), name(64, 'n');
  sim_.config(R"({"family_state": {"system": {"device_info": {"DeviceModel": ")" + model +
              R"(", "SerialNumber": ")" + serial + R"(", "FirmwareVersion": ")" + firmware +
              R"(", "DeviceName": ")" + name + R"(", "Manufacturer": "Acme"}}}})");
  tagTALVEXDeviceCfg cfg;
  std::memset(&cfg, 0x5A, sizeof cfg);
  ASSERT_EQ(get(0, 100, cfg), TRUE) << TALVEX_GetLastError();
  EXPECT_EQ(std::string(cfg.szDeviceModel), model.substr(0, 63));
  EXPECT_EQ(std::string(cfg.szSerialNumber), serial.substr(0, 31));
  EXPECT_EQ(std::string(cfg.szFirmwareVersion), firmware.substr(0, 63));
  EXPECT_EQ(std::string(cfg.szDeviceName), name.substr(0, 63));
  EXPECT_STREQ(cfg.szManufacturer, "Acme");
  EXPECT_EQ(cfg.szManufacturer[63], 0x5A);  // after the text: as the caller left it
  EXPECT_EQ(cfg.byRes1[0], 0x5A);
  EXPECT_EQ(cfg.szMACAddress[0], 0x5A);
  EXPECT_EQ(cfg.byRes2[383], 0x5A);
}

// The device's outputs 5 (channel 0) and 205 (channel 2): channel 0 takes
// both, channel 2 its own, channel 3 none and the list stays untouched.
TEST_F(DeviceInfoTest, OutputSwitchStatesByChannel) {
  tagTALVEXAlarmOutputStatusList list{};
  ASSERT_EQ(get(0, 154, list), TRUE);
  ASSERT_EQ(list.dwSize, 2);
  EXPECT_EQ(list.astStatus[0].dwID, 5);
  EXPECT_EQ(list.astStatus[1].dwID, 205);
  EXPECT_EQ(list.astStatus[1].dwChannel, 2);

  list = {};
  ASSERT_EQ(get(2, 154, list), TRUE);
  ASSERT_EQ(list.dwSize, 1);
  EXPECT_EQ(list.astStatus[0].dwID, 205);
  EXPECT_EQ(list.astStatus[0].dwChannel, 2);

  std::memset(&list, 0x5A, sizeof list);
  EXPECT_EQ(get(3, 154, list), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), -1);
  const auto *bytes = reinterpret_cast<const unsigned char *>(&list);
  for (size_t i = 0; i < sizeof list; ++i) ASSERT_EQ(bytes[i], 0x5A) << i;
}

// One disk per kind, in kind order; the count is the entries filled even
// when the device counts more than a kind can hold.
TEST_F(DeviceInfoTest, EveryContainerKindInOneDiskList) {
  auto kind = [](const char *count, const char *list, int n, bool addr) {
    std::string items;
    for (int i = 0; i < n; ++i) {
      if (i) items += ",";
      items +=
          R"({"ID": )" + std::to_string(i + 1) +
          R"(, "RemainCapacity": 100, "TotalCapacity": 1000, "Status": 3)" +
          (addr ? std::string(R"(, "IPAddress": "192.0.2.1", "Path": "/s")")
                : std::string(R"(, "Manufacturer": "MAKER-WITH-A-NAME-LONGER-THAN-32-BYTES")")) +
          "}";
    }
    return std::string("\"") + count + R"(": 99, ")" + list + R"(": [)" + items + "]";
  };
  const std::string data =
      "{" + kind("LocalHDDNum", "LocalHDDList", 2, false) + "," +
      kind("SDNum", "SDList", 1, false) + "," + kind("ArrayNum", "ArrayList", 1, false) + "," +
      kind("ExtendCabinet1HDDNum", "ExtendCabinet1HDDList", 1, false) + "," +
      kind("ExtendCabinet2HDDNum", "ExtendCabinetHDDList", 1, false) + "," +
      kind("NASNum", "NASList", 1, true) + "," + kind("eSATANum", "eSATAList", 1, true) + "," +
      kind("IPSANNum", "IPSANList", 1, true) + "}";
  sim_.config(
      R"({"family_state": {"storage": {"store": {"/ZEZE/V1.0/Storage/Containers/DetailInfos": )" +
      data + "}}}}");
  auto disks = std::make_unique<tagTALVEXDiskInfoList>();
  ASSERT_EQ(get(0, 210, *disks), TRUE) << TALVEX_GetLastError();
  ASSERT_GE(disks->dwSize, 9);
  ASSERT_LE(disks->dwSize, TALVEX_MAX_DISK_NUM);
  std::vector<int32_t> cabinets;
  for (int32_t i = 0; i < disks->dwSize; ++i) {
    if (cabinets.empty() || cabinets.back() != disks->astDisks[i].dwCabinetIndex)
      cabinets.push_back(disks->astDisks[i].dwCabinetIndex);
  }
  EXPECT_EQ(cabinets, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  const tagTALVEXDiskInfo &first = disks->astDisks[0];
  EXPECT_EQ(first.dwSlotIndex, 1);
  EXPECT_EQ(first.dwTotalCapacity, 1000);
  EXPECT_EQ(first.dwUsedCapacity, 900);
  EXPECT_EQ(first.dwStatus, 3);
  EXPECT_EQ(std::string(first.szManufacturer),
            std::string("MAKER-WITH-A-NAME-LONGER-THAN-32-BYTES").substr(0, 31));
}

// The activation code comes first; without it the serial number is not asked.
TEST_F(DeviceInfoTest, ManagementIdentityActivationCodeFirst) {
  tagTALVEXDevManageInfo info{};
  const size_t before = sim_.requestCount();
  ASSERT_EQ(TALVEX_GetDevManageInfo(handle(), &info), TRUE) << TALVEX_GetLastError();
  EXPECT_STREQ(info.szActivationCode, "ACT-42");
  EXPECT_STREQ(info.szSerialNumber, "SN0123456789");
  const std::vector<std::string> seen = paths();
  ASSERT_EQ(seen.size(), before + 2);
  EXPECT_EQ(seen[before], "/ZEZE/V1.0/Network/Cloud");
  EXPECT_EQ(seen[before + 1], "/ZEZE/V1.0/System/DeviceInfo");

  sim_.config(R"({"knobs": {"status": 4, "knobs_path": "/ZEZE/V1.0/Network/Cloud"}})");
  const size_t again = sim_.requestCount();
  EXPECT_EQ(TALVEX_GetDevManageInfo(handle(), &info), FALSE);
  EXPECT_NE(TALVEX_GetLastError(), 0);
  const std::vector<std::string> after = paths();
  ASSERT_EQ(after.size(), again + 1);
  EXPECT_EQ(after[again], "/ZEZE/V1.0/Network/Cloud");
}

// A password change through the password slot reaches the families at once
// but leaves the login record's password for the next login; a change of
// the account's own password through the user slot changes both.
TEST_F(DeviceInfoTest, PasswordChangesAndTheSessionsPassword) {
  tagTALVEXUserPasswordInfo change{};
  std::strcpy(change.szUserName, "admin");
  std::strcpy(change.szCurrentPassword, "admin123");
  std::strcpy(change.szNewPassword, "second-Pass-1");
  ASSERT_EQ(device()->modifyPassword(&change), 0);
  EXPECT_EQ(device()->m_oZezeManager.getLoginInfo().m_strPassword, "second-Pass-1");
  EXPECT_EQ(device()->loginInfoCopy().m_strPassword, "admin123");
  tagTALVEXImagingEnhance enhance{};
  uint32_t returned = 0;
  EXPECT_EQ(TALVEX_GetDevConfig(handle(), 1, 237, &enhance, sizeof enhance, &returned), TRUE)
      << TALVEX_GetLastError();

  tagTALVEXUserModifyInfo modify{};
  std::strcpy(modify.stUserInfo.szUserName, "admin");
  modify.bIsModifyPassword = 1;
  std::strcpy(modify.szCurrentPassword, "second-Pass-1");
  std::strcpy(modify.szNewPassword, "third-Pass-2");
  ASSERT_EQ(device()->modifyUser(&modify), 0);
  EXPECT_EQ(device()->m_oZezeManager.getLoginInfo().m_strPassword, "third-Pass-2");
  EXPECT_EQ(device()->loginInfoCopy().m_strPassword, "third-Pass-2");
  EXPECT_EQ(TALVEX_GetDevConfig(handle(), 1, 237, &enhance, sizeof enhance, &returned), TRUE)
      << TALVEX_GetLastError();

  // Another user's record: the session keeps its password.
  tagTALVEXUserModifyInfo other{};
  std::strcpy(other.stUserInfo.szUserName, "guard one");
  other.bIsModifyPassword = 1;
  other.bIsModifyOtherUser = 1;
  std::strcpy(other.szNewPassword, "guard-new-3");
  ASSERT_EQ(device()->modifyUser(&other), 0);
  EXPECT_EQ(device()->loginInfoCopy().m_strPassword, "third-Pass-2");
  EXPECT_EQ(device()->m_oZezeManager.getLoginInfo().m_strPassword, "third-Pass-2");
}

// A configuration import without a file name is refused before anything is
// sent.
TEST_F(DeviceInfoTest, ImportWithoutAFileName) {
  const size_t before = sim_.requestCount();
  EXPECT_EQ(device()->importFile(1, nullptr), 102);
  EXPECT_EQ(sim_.requestCount(), before);
}

}  // namespace
