#include "app/foundation/zq_device_kind_rule.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace {

using K = ZQDeviceKind;

// One row per step that settles the kind: what it found (the probe before a
// login, or the login's answer), the user's choice, the devices always
// opened one way, the kind held before -> the kind on the record.
struct Row {
  const char *step;
  ZQDeviceKindEvidence evidence;
  K held;
  K want;
};

const Row kRows[] = {
    // The probe: the integration page, its failure, the ZEZE challenge,
    // the ONVIF clock, the cloud's kind list.
    {"page lists the platform", {.found = K::VMSSDK, .choice = K::SDK3}, K::None, K::VMSSDK},
    {"platform over access control",
     {.found = K::VMSSDK, .accessControl = true},
     K::SDK2,
     K::VMSSDK},
    {"newer SDK opens it, left to the app", {.found = K::SDK3}, K::None, K::SDK3},
    {"newer SDK opens it, older chosen", {.found = K::SDK3, .choice = K::SDK2}, K::None, K::SDK2},
    {"nothing answered, left to the app", {.found = K::SDK2}, K::SDK3, K::SDK2},
    {"nothing answered, newer chosen", {.found = K::SDK2, .choice = K::SDK3}, K::None, K::SDK3},
    {"a text that is no choice", {.found = K::SDK2, .choice = K::VMSSDK}, K::None, K::SDK2},
    {"nothing answered, access control",
     {.found = K::SDK2, .accessControl = true},
     K::None,
     K::SDK3},
    // The login's answer: the path it opened, and the page read once the
    // password is proved.
    {"older SDK opened",
     {.opened = K::SDK2, .choice = K::SDK3, .accessControl = true},
     K::SDK3,
     K::SDK2},
    {"platform opened", {.opened = K::VMSSDK}, K::SDK3, K::VMSSDK},
    {"newer SDK opened, chosen", {.opened = K::SDK3, .choice = K::SDK3}, K::SDK2, K::SDK3},
    {"newer SDK opened, left to the app", {.opened = K::SDK3}, K::SDK2, K::SDK2},
    {"newer SDK opened, nothing held",
     {.opened = K::SDK3, .accessControl = true},
     K::None,
     K::None},
    {"answer shows the platform", {.found = K::VMSSDK}, K::SDK3, K::VMSSDK},
    {"answer leaves it to the older SDK", {.found = K::SDK2}, K::SDK3, K::SDK2},
    // The overrides and what a record kept.
    {"access control over the choice",
     {.choice = K::SDK2, .accessControl = true},
     K::SDK2,
     K::SDK3},
    {"quick add", {.quickAdd = true}, K::SDK2, K::SDK3},
    {"demo recorder, nothing chosen", {.found = K::SDK2}, K::None, K::SDK2},
    {"cache keeps its kind", {}, K::VMSSDK, K::VMSSDK},
    {"cache, access control", {.accessControl = true}, K::VMSSDK, K::SDK3},
    {"nothing known", {}, K::None, K::None},
};

TEST(ZQDeviceKindRule, SettlesTheKindOnTheRecord) {
  for (const Row &r : kRows) {
    EXPECT_EQ(zqSettledDeviceKind(r.evidence, r.held), r.want) << r.step;
    ZQDeviceInfoBean device;
    device.setSdkKind(r.held);
    device.settleSdkKind(r.evidence);
    EXPECT_EQ(device.sdkKind(), r.want) << r.step;
  }
}

// Every kind a record holds x every choice (None is "Default"; a text that
// names no choice reads as a kind that is none) -> the path of its login.
struct PathRow {
  const char *device;
  K kind;
  K choice;
  K want;
};

const PathRow kPathRows[] = {
    {"not yet probed, left to the app", K::None, K::None, K::SDK2},
    {"not yet probed, older chosen", K::None, K::SDK2, K::SDK2},
    {"not yet probed, newer chosen", K::None, K::SDK3, K::SDK3},
    {"not yet probed, no choice", K::None, K::VMSSDK, K::SDK2},
    {"older SDK, left to the app", K::SDK2, K::None, K::SDK2},
    {"older SDK, older chosen", K::SDK2, K::SDK2, K::SDK2},
    {"older SDK, newer chosen", K::SDK2, K::SDK3, K::SDK3},
    {"older SDK, no choice", K::SDK2, K::VMSSDK, K::SDK2},
    {"newer SDK or ONVIF, left to the app", K::SDK3, K::None, K::SDK3},
    {"newer SDK or ONVIF, older chosen", K::SDK3, K::SDK2, K::SDK2},
    {"newer SDK or ONVIF, newer chosen", K::SDK3, K::SDK3, K::SDK3},
    {"newer SDK or ONVIF, no choice", K::SDK3, K::VMSSDK, K::SDK3},
    {"platform, left to the app", K::VMSSDK, K::None, K::VMSSDK},
    {"platform, older chosen", K::VMSSDK, K::SDK2, K::VMSSDK},
    {"platform, newer chosen", K::VMSSDK, K::SDK3, K::VMSSDK},
    {"platform, no choice", K::VMSSDK, K::VMSSDK, K::VMSSDK},
};

TEST(ZQDeviceKindRule, ReadsTheLoginPathFromKindAndChoice) {
  for (const PathRow &r : kPathRows) {
    EXPECT_EQ(zqLoginPath(r.kind, r.choice), r.want) << r.device;
    // The record reads the same, and a device behind a platform (DVR type
    // 2) is the platform's whatever its kind and the choice.
    ZQDeviceInfoBean device;
    device.setLocalDeviceInfo(std::make_shared<ZQLocalDeviceInfoBean>());
    device.setSdkKind(r.kind);
    EXPECT_EQ(device.loginPath(r.choice), r.want) << r.device;
    device.setDVRType(2);
    EXPECT_EQ(device.loginPath(r.choice), K::VMSSDK) << r.device;
  }
}

}  // namespace
