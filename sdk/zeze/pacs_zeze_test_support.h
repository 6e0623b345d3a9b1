// Test helper of the access-control family's tests (pacs_zeze_test.cpp,
// pacs_zeze_persons_test.cpp): the fixture over the simulated device and
// the paged query condition the queries take.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/base/encoding.h"
#include "sdk/records/talvex_pacs_records.h"
#include "sdk/records/talvex_records.h"
#include "sdk/records/talvex_system_manage_records.h"
#include "sdk/zeze/pacs_zeze_query.h"
#include "sdk/zeze/pass_record_list.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_manager.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace pacs_test {

using zeze_test::Seen;

inline tagTALVEXPagedQueryCondition Cond(int32_t type, int32_t cond, const char *data) {
  tagTALVEXPagedQueryCondition c{};
  c.dwQryType = type;
  c.dwQryCondition = cond;
  std::snprintf(c.szQryData, sizeof c.szQryData, "%s", data);
  return c;
}

class PacsZeze : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    pacs_.init(&cache_);
    pacs_.setLoginInfo(sim_.loginInfo());
  }
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"pacs":{)" + members + "}}}");
  }
  void knobs(const std::string &members) { sim_.config(R"({"knobs":{)" + members + "}}"); }
  // The log lines `fn` writes.
  std::string logOf(const std::function<void()> &fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
  }
  void last(Seen &s) {
    cJSON_Delete(s.doc);
    s.doc = nullptr;
    probe_.last(s);
  }

  zeze_test::SimDevice sim_;
  CZezeDigestCache cache_;
  CPACSZEZE pacs_;
  zeze_test::FamilyProbe probe_{sim_};
};

}  // namespace pacs_test
}  // namespace ns_RirIRE
