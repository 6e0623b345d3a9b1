#pragma once
// Which path a device is opened on before its login: the older device SDK
// ("SDK2"), the newer one ("SDK3") or the video-management platform
// ("VMSSDK"), and whether the app may send the device its own ZEZE calls and
// play it fast. A LAN device is asked for its integration information; a
// cloud device is judged from its cloud record. Detection is synchronous
// and keeps no state: every run overwrites the record's answers.
//
// Versions and firmware texts: an empty text is no text at all.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

namespace ZQQueryDeviceLoginManager {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Texts = std::vector<std::string>;

// The cloud device service's lookup of a name registered with the maker's
// dynamic DNS ("server/name"): answers exactly one of its handlers, on any
// thread. The app installs the cloud client's; none installed, names with
// "/" stay untranslated.
using ResponseHandler = std::function<void(const QMTKHttpResponse &)>;
using DomainNameTranslator = std::function<void(
    const std::string &deviceIp, ResponseHandler errorHandler, ResponseHandler successHandler)>;
void setTranslateDomianNameWithDeviceIp(DomainNameTranslator translator);

// Runs the LAN detection for a record with a LAN record, else the cloud
// detection for one with a cloud record; a record with neither is left as
// it is. The calling thread waits for the device (or the DDNS lookup); on
// the main queue the wait keeps the main loop running.
Device queryDeviceInfo(const Device &device);
// The LAN detection asks the integration page without credentials, so that
// the login is the one request that answers the device's challenge with the
// password the user typed. A challenge marks the device as speaking ZEZE
// and leaves its integration page owed (`integrationInfoOwed`); a 404 marks
// the port as serving no ZEZE (`isZezeAbsent`). Such a port left to the
// app ("Default") opens with the newer SDK when it answers ONVIF's clock
// request, else with the older SDK.
void localDetectSDKTypeAndFastplayWithDeviceInfo(const Device &device);
// After a login that proved the password: the owed integration page read
// with it and applied, the kind the login read kept. False when nothing
// was owed.
bool readOwedIntegrationInfo(const Device &device);
void cloudDetectSDKTypeAndFastplayWithDeviceInfo(const Device &device);
// What a LAN device that cannot be asked is opened as: the user's choice
// (the older SDK when left to the app), nothing supported, kind unknown (6);
// an access-control device always "SDK3", kind 0.
void queryDeviceIntergrationInfoDefaultErrorWithDeviceInfo(const Device &device);
// The LAN detection's handling of the device's answer to the integration
// request: a nonzero code falls back; a reply without "Data" changes
// nothing.
void applyDeviceIntergrationInfo(const Device &device, int64_t code, const nlohmann::json &reply);

// A platform when a kind is "VMSSDK": writes the platform's answers and
// says YES.
bool checkVMSTypeWithDeviceInfo(const Device &device, const Texts &SDKTypeArr,
                                const Texts &versionArr);
// A platform version later than 1.7.0.
bool comperVMSDeviceVersionNumber(const std::string &version);
// `version` at least the standard, component by component as integers; a
// version with fewer components than the standard is refused (and logged).
bool isVersionGreaterThanStandard(const std::string &version, const Texts &standardVersionArr);
// The last "SDK3" kind at 1.7.0 or later.
bool isSupportFastPlayWithSDKTypeArr(const Texts &SDKTypeArr, const Texts &versionArr);
// Direct ZEZE calls: "SDK3" at 1.9.0 or later, and, with exceptions
// configured, a camera's or recorder's firmware not among them. LAN form:
// the device's "SDK3" version; cloud form: the kinds and versions of its
// cloud record.
bool isSupportZezeWithSDKVersion(const std::string &version, const Device &device);
bool isSupportZEZEWithSDKType(const Texts &SDKTypeArr, const Texts &versionArr,
                              const Device &device);
// NO when the firmware contains any of the fragments; NO without firmware.
bool isSupportZezeWithdeviceFwv(const std::string &fwv, const Texts &exceptFirmwareVersionArray);
// Opened with the newer SDK by version: the configured "SDK3" version of a
// camera or a recorder reached.
bool isSupportOpenSDK3WithSDKVersion(const std::string &version, const Device &device);
bool isSupportOpenSDK3WithSDKType(const Texts &SDKTypeArr, const Texts &versionArr,
                                  const Device &device);
// Translates the LAN record's address into `deviceTranslateIp` (and, from
// the DDNS lookup, `deviceTranslateport`): 0, or 200 when a host name does
// not resolve (the translated address then stays as it was).
int32_t getHostByDomain(const std::string &address, const Device &device);

}  // namespace ZQQueryDeviceLoginManager
