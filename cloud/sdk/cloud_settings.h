// The cloud SDK's settings, kept together: which service hosts a reply may
// send us to, the preset no-account user, the DDNS lookup account and the
// certificate authorities the cloud's HTTPS services are checked against.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ns_RirIRE {

struct CCloudSettings {
  // Cloud-service host and NAT/STUN host of each service region.
  std::vector<std::pair<std::string, std::string>> endpoints = {
      {"cloud-1.skyhaven.invalid", "nat-1.skyhaven.invalid"},
      {"cloud-2.skyhaven.invalid", "nat-2.skyhaven.invalid"},
      {"cloud-3.skyhaven.invalid", "nat-3.skyhaven.invalid"},
      {"cloud-4.skyhaven.invalid", "nat-4.skyhaven.invalid"},
  };
  // Hosts (without port) that a server address named in a reply may point
  // at, besides the cloud-service hosts of `endpoints`.
  std::vector<std::string> extraServiceHosts;
  // Used in place of an empty user name and password for the preset
  // no-account login.
  std::string presetUser = "aeqfdlhdq_fguohzu";
  std::string presetPassword = "7b3e5d1f9a2c4e6b8d0f1a3c5e7b9d2f";
  // The DDNS service account that every lookup runs under; its password is
  // derived per lookup from the account and the domain name.
  std::string ddnsAccount = "skyhaven_ddns_lookup";
  // PEM bundle of the certificate authorities trusted for the cloud's HTTPS
  // services ("" = the system's store). Verification is never switched off.
  std::string caBundle;
};

CCloudSettings GetCloudSettings();
// Replaces the settings; the CA bundle goes to the HTTP helpers and to the
// NAT-traversal client as well. Meant for start-up and tests.
void SetCloudSettings(const CCloudSettings &settings);

// True when `url` is an https URL whose host is one of the service hosts.
bool IsAllowedCloudServer(const std::string &url);

// The MD5 password of a DDNS lookup of `domain` (32 lower-case hex digits).
std::string DdnsLookupPassword(const std::string &account, const std::string &domain);

}  // namespace ns_RirIRE
