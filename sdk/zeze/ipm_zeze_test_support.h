// Test helper of the publishing family tests: the simulated server with the
// publishing routes' state.
#pragma once

#include <cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/http/http_test_support.h"
#include "sdk/zeze/zeze_family_fixture_test_support.h"
#include "sdk/zeze/zeze_family_test_support.h"
#include "sdk/zeze/zeze_sim_test_support.h"

namespace ns_RirIRE {
namespace ipm_test {

using zeze_test::Seen;

using zeze_test::Formatted;

class IpmZezeTest : public zeze_test::FamilyFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start());
    ipm_.init(&cache_);
    ipm_.setLoginInfo(sim_.loginInfo());
  }
  // Replaces members of the publishing routes' state.
  void state(const std::string &members) {
    sim_.config(R"({"family_state":{"ipm":{)" + members + "}}}");
  }
  // Answers `request` ("METHOD /path") with the "Data" `data`.
  void canned(const std::string &request, const std::string &data) {
    state(R"("canned":{")" + request + R"(":)" + data + "}");
  }

  CIPMZEZE ipm_;
};

}  // namespace ipm_test
}  // namespace ns_RirIRE
