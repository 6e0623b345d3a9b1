#pragma once
// What the upgrade manager's files share: its services' queues and the
// reading of ZEZE replies.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/config/zq_upgrade_services.h"

// The services' main and background queues (the platform's when empty).
void zqUpgradeOnMain(const ZQUpgradeServices &s, ZQUpgradeServices::Task task);
void zqUpgradeInBackground(const ZQUpgradeServices &s, ZQUpgradeServices::Task task);

// A ZEZE number as devices send it: a number, its whole decimal text or a
// flag; nothing otherwise.
std::optional<int64_t> zqUpgradeJsonInteger(const nlohmann::json &v);
// The same of an object's member; nothing when absent.
std::optional<int64_t> zqUpgradeMemberInteger(const nlohmann::json &object, const char *key);
// The reply's "Data" object of a request that answered 0, or nothing.
const nlohmann::json *zqUpgradeReplyData(int64_t code, const nlohmann::json &response);
