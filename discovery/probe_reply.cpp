#include "discovery/probe_reply.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

namespace discovery {
namespace {

struct Category {
  const char *path;  // appended to the scope base
  char (tagDiscoveryDevInfo::*field)[64];
};

// Order matters: an item goes to the first category it names.
const Category kCategories[] = {
    {"/hardware/", &tagDiscoveryDevInfo::szModel},
    {"/name/", &tagDiscoveryDevInfo::szName},
    {"/macaddr/", &tagDiscoveryDevInfo::szMac},
    {"/version/", &tagDiscoveryDevInfo::szVersion},
    {"/serial/", &tagDiscoveryDevInfo::szSerialNo},
    {"/manufacturer/", &tagDiscoveryDevInfo::szManufacturer},
    {"/ActiveCode/", &tagDiscoveryDevInfo::szActiveCode},
    {"/CloudUserName/", &tagDiscoveryDevInfo::szCloudUserName},
};

struct TypeProbe {
  const char *searched;
  bool withBase;
  const char *stored;  // after base + "/type/"
};

// Longer names first: "/type/IPC" is a prefix of several of them.
const TypeProbe kTypeProbes[] = {
    {"/type/FishEyeIPC", true, "FishEyeIPC"},
    {"/type/IPC/Economic_FishEye", true, "IPC/Economic_FishEye"},
    {"/type/Economic_FishEye", true, "Economic_FishEye"},
    {"/type/IPC_ACS", true, "IPC_ACS"},
    {"/type/IPC", true, "IPC"},
    {"Net_Video_Recorder_Backup", false, "Net_Video_Recorder_Backup"},
    {"/type/Net_Video_Recorder", true, "Net_Video_Recorder"},
    {"Network_Video_Decoder", false, "Network_Video_Decoder"},
    {"Network_Video_Encoder", false, "Network_Video_Encoder"},
    {"Network_Video_DMC", false, "Network_Video_DMC"},
    {"Digital_Media_Controller", false, "Digital_Media_Controller"},
    {"Network_VMS", false, "Network_VMS"},
    {"Media_Send_Controller", false, "Media_Send_Controller"},
};

struct TypeCode {
  const char *name;
  int code;
};

const TypeCode kTypeCodes[] = {
    {"IPC", 1},
    {"FishEyeIPC", 2},
    {"Economic_FishEye", 3},
    {"IPC/Economic_FishEye", 3},
    {"IPC_ACS", 4},
    {"Net_Video_Recorder", 101},
    {"Net_Video_Recorder_Backup", 102},
    {"Network_Video_Decoder", 201},
    {"Network_Video_Encoder", 301},
    {"Network_Video_DMC", 601},
    {"Digital_Media_Controller", 202},
    {"Network_VMS", 501},
    {"Media_Send_Controller", 801},
};

std::string Base() { return kScopeBase; }

void TrimRight(std::string &s) {
  const size_t end = s.find_last_not_of(" \t\n\v\f\r");
  s.erase(end == std::string::npos ? 0 : end + 1);
}

void CopyText(char (&dst)[64], const std::string &src) {
  const size_t n = src.size() < sizeof(dst) - 1 ? src.size() : sizeof(dst) - 1;
  memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

}  // namespace

void ParseScopeMap(const char *pszScopes, ScopeMap &scopeMap) {
  if (pszScopes == nullptr) return;
  const std::string text = pszScopes;
  const std::string base = Base();
  std::vector<std::string> items;
  size_t at = text.find(base);
  while (at != std::string::npos) {
    const size_t next = text.find(base, at + base.size() + 1);
    std::string item = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    TrimRight(item);
    items.push_back(item);
    at = next;
  }
  std::string joined;
  for (const std::string &item : items) {
    joined += item;
    for (const Category &c : kCategories) {
      if (item.find(base + c.path) != std::string::npos) {
        scopeMap.emplace(base + c.path, item);  // keeps the first
        break;
      }
    }
  }
  std::string type = "Unknown";
  for (const TypeProbe &t : kTypeProbes) {
    if (joined.find(t.withBase ? base + t.searched : std::string(t.searched)) !=
        std::string::npos) {
      type = t.stored;
      break;
    }
  }
  scopeMap[base + "/type/"] = base + "/type/" + type;
}

std::string PortTextOfXAddrs(const std::string &strXAddrs) {
  std::string s = strXAddrs;
  const size_t http = s.find("http://");
  // Without "http://" the scheme is assumed six characters long ("https:").
  const size_t from = http == std::string::npos ? 6 : http + 7;
  if (from < s.size()) s = s.substr(from);
  const size_t colon = s.find(':');
  if (colon == std::string::npos || colon + 1 >= s.size()) return "80";
  s = s.substr(colon + 1);
  const size_t slash = s.find('/');
  if (slash != std::string::npos) s.erase(slash);
  return s;
}

int PortOfText(const std::string &strPort) {
  const char *p = strPort.c_str();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  if (*p == '+') ++p;
  long port = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    port = port * 10 + (*p - '0');
    if (port > 65535) return 80;
  }
  return port >= 1 ? static_cast<int>(port) : 80;
}

int DeviceTypeCode(const std::string &strTypeName) {
  for (const TypeCode &t : kTypeCodes) {
    if (strTypeName == t.name) return t.code;
  }
  return 0;
}

bool XAddrsNamesHost(const std::string &strXAddrs) {
  return strXAddrs.find_first_not_of("http://:") != std::string::npos;
}

void FillDevInfo(const char *pszSender, const std::string &strXAddrs, const char *pszScopes,
                 tagDiscoveryDevInfo &info) {
  memset(&info, 0, sizeof(info));
  ScopeMap scopeMap;
  ParseScopeMap(pszScopes, scopeMap);
  const std::string base = Base();
  for (const Category &c : kCategories) {
    const auto it = scopeMap.find(base + c.path);
    if (it != scopeMap.end())
      CopyText(info.*c.field, it->second.substr(base.size() + strlen(c.path)));
  }
  if (XAddrsNamesHost(strXAddrs) && pszSender != nullptr) CopyText(info.szAddress, pszSender);
  const std::string typeKey = base + "/type/";
  info.dwDeviceType = DeviceTypeCode(scopeMap[typeKey].substr(typeKey.size()));
  info.dwPort = PortOfText(PortTextOfXAddrs(strXAddrs));
}

}  // namespace discovery
