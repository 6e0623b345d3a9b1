// The ONVIF analytics service object: the analytics modules and rules of a
// video analytics configuration, read and written as generic records.
#pragma once

#include <string>
#include <vector>

#include "sdk/onvif/onvif_service.h"

namespace ns_RirIRE {

class COnvifSimpleItem {
 public:
  std::string name;
  std::string value;
};

class COnvifElementItem {
 public:
  std::string name;
  // The item's child element as literal XML, start tag to end tag.
  std::string content;
};

// One module or one rule.
class COnvifAnalysisInfo {
 public:
  std::string name;
  // A qualified name, with the prefix this client binds to its namespace.
  std::string type;
  std::vector<COnvifSimpleItem> simpleItems;
  std::vector<COnvifElementItem> elementItems;
};

class CAnalysisOnvif : public COnvifServiceBase {
 public:
  void setAnalyticsUrl(const std::string &url) { m_analyticsUrl = url; }

  // Append one record per module or rule of the reply.
  int getAnalyticsModules(const std::string &configurationToken,
                          std::vector<COnvifAnalysisInfo> &modules);
  int getRules(const std::string &configurationToken, std::vector<COnvifAnalysisInfo> &rules);
  // Write the whole list back. An element item whose content is not one
  // well-formed element (in prefixes the message declares) gives 102 and
  // nothing is sent.
  int modifyAnalyticsModules(const std::string &configurationToken,
                             const std::vector<COnvifAnalysisInfo> &modules);
  int modifyRules(const std::string &configurationToken,
                  const std::vector<COnvifAnalysisInfo> &rules);

 private:
  std::string m_analyticsUrl;
};

}  // namespace ns_RirIRE
