// What the LAN event subscriptions (the system family's and the V40 form of
// the event family) share: the path, the ID's reading and the durations.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <string>

namespace ns_RirIRE {

constexpr const char *kZezeSubscriptionPath = "/ZEZE/V1.0/System/Event/Subscription";
// Seconds a subscription lasts unless renewed.
constexpr int kZezeSubscriptionDuration = 600;
constexpr int kZezeSubscriptionDurationV40 = 60;

// The subscription path of one ID.
std::string subscriptionPath(uint32_t udwID);
// "ID" of a reply's "Data": a number or decimal text within 32 bits. False
// (and `id` untouched) when it is missing or anything else.
bool readSubscriptionID(const cJSON *data, uint32_t &id);
// The body of a new subscription: notifications to `ip` on the ZEZE alarm
// listener's port, for `duration` seconds, of the kinds in `type`.
std::string subscriptionBody(const std::string &ip, int duration, int64_t type);
// The body of a renewal for `duration` seconds.
std::string renewalBody(int duration);

}  // namespace ns_RirIRE
