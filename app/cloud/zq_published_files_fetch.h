#pragma once
// Fetching the published files at launch and storing what they deliver.

#include <functional>

class ZQAppStorage;

// Clears the demo-information mark, fetches "AppCfg.json" and stores its
// parts (zqStoreAppConfiguration). A failed fetch leaves the stored values
// as they were. `done` hears whether it was stored.
void zqFetchAppConfiguration(ZQAppStorage &storage, std::function<void(bool stored)> done = {});
// Fetches "notice.json" from the service area and stores its newer-SDK
// values; the international one and stores its distributed-deployment flag.
void zqFetchNotice(ZQAppStorage &storage, std::function<void(bool stored)> done = {});
void zqFetchDistributedFlag(ZQAppStorage &storage, std::function<void(bool stored)> done = {});
// Gives the settings store its fetch of the privacy-policy versions (asked
// for when the acceptance is written and no versions are stored yet).
void zqInstallAppConfigurationFetch(ZQAppStorage &storage);
