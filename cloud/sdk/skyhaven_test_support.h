// Shared by the cloud SDK's tests: tools/cloud_sim.py with its REST
// services over HTTPS (certificate from a test CA) and the cloud settings
// that trust that CA and allow 127.0.0.1 as a service host.
#pragma once

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/binding/net_t2u.h"
#include "cloud/libcloud/libcloud_test_support.h"
#include "cloud/sdk/cloud_settings.h"

namespace skytest {

class CloudFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_ALL); }

  void SetUp() override {
    ASSERT_TRUE(ca_.ok) << "openssl could not make the certificates";
    ASSERT_TRUE(sim_.start(ca_));
    ns_RirIRE::CCloudSettings s;
    s.caBundle = ca_.path("ca.pem");
    s.extraServiceHosts = {"127.0.0.1"};
    ns_RirIRE::SetCloudSettings(s);
    nett2u::setStunPorts(sim_.stunPort, testsupport::unusedPort(SOCK_DGRAM));
  }
  void TearDown() override { ns_RirIRE::SetCloudSettings(ns_RirIRE::CCloudSettings{}); }

  std::string url() const { return "https://" + sim_.url(); }
  // One state command of the REST services ("rest {...}", "next ...").
  void sim(const std::string &line) { ASSERT_TRUE(sim_.command(line)); }
  // The next request the services logged: "METHOD PATH USER BODY".
  std::string nextRequest() {
    auto line = sim_.proc.waitLine("REST ");
    return line ? *line : std::string();
  }
  std::string waitLine(const std::string &prefix) {
    auto line = sim_.proc.waitLine(prefix);
    return line ? *line : std::string("(none)");
  }

  // An account "alice" / "pw-alice" with two devices.
  void loadAccount() {
    sim(R"(rest {"accounts": {"alice": {"password": "pw-alice", "devices": [)"
        R"({"ip": "10.0.0.5", "n": "cam1", "n2": "Front", "t": "IPC", "sn": "SN1", "orgid": 7,)"
        R"( "np": "8080;554", "os": "TRUE", "cm": 3, "df": "1", "dvt": 2},)"
        R"({"ip": "10.0.0.6", "n": "cam2", "sn": "SN2", "os": "tru"}],)"
        R"( "nat": {"cam1": [{"pl": "http;rtsp", "lp": "80;554", "np": "8080;5540",)"
        R"( "ip": "127.0.0.1", "li": "127.0.0.1", "du": "admin;guest", "dp": "dyn", "sn": "SN1",)"
        R"( "sip": "127.0.0.1", "os": "true", "ek": "key", "et": "1700000000", "sm": "1"}]}}}})");
  }

  lctest::TestCa ca_;
  lctest::CloudSim sim_;
};

}  // namespace skytest
