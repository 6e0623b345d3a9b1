#include "sdk/onvif/analysis_onvif.h"

#include "sdk/base/log.h"
#include "sdk/onvif/onvif_xml.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

std::string textOf(const char *text) { return text != nullptr ? text : std::string(); }

void readConfigs(int n, const tt__Config *configs, std::vector<COnvifAnalysisInfo> &out) {
  for (int i = 0; configs != nullptr && i < n; ++i) {
    const tt__Config &config = configs[i];
    COnvifAnalysisInfo info;
    info.name = textOf(config.Name);
    info.type = textOf(config.Type);
    if (const tt__ItemList *params = config.Parameters) {
      for (int k = 0; params->SimpleItem != nullptr && k < params->__sizeSimpleItem; ++k) {
        info.simpleItems.push_back(
            {textOf(params->SimpleItem[k].Name), textOf(params->SimpleItem[k].Value)});
      }
      for (int k = 0; params->ElementItem != nullptr && k < params->__sizeElementItem; ++k) {
        info.elementItems.push_back(
            {textOf(params->ElementItem[k].Name), textOf(params->ElementItem[k].__any)});
      }
    }
    out.push_back(info);
  }
}

// The prefixes every message of the analytics set declares.
std::vector<std::string> declaredPrefixes() {
  std::vector<std::string> out;
  for (const Namespace *ns = onvifNamespaces(OnvifNamespaceSet::kAnalytics); ns->id != nullptr;
       ++ns) {
    out.push_back(ns->id);
  }
  return out;
}

// 102 when an element item's content is not one well-formed element: it is
// written into the message verbatim, so anything else would break or
// change the request.
int checkContent(const char *operation, const std::vector<COnvifAnalysisInfo> &list) {
  const std::vector<std::string> prefixes = declaredPrefixes();
  for (const COnvifAnalysisInfo &info : list) {
    for (const COnvifElementItem &item : info.elementItems) {
      if (!onvifXmlIsOneElement(item.content, prefixes)) {
        SDK_LOG_AS(4, operation, "Element item content is not one XML element, name : %s",
                   item.name.c_str());
        return kOnvifInvalidArg;
      }
    }
  }
  return 0;
}

// 105 when a part cannot be allocated.
int buildConfigs(COnvifCall &call, const std::vector<COnvifAnalysisInfo> &list, tt__Config **out) {
  *out = nullptr;
  if (list.empty()) return 0;
  tt__Config *configs = soap_new_tt__Config(call.soap(), static_cast<int>(list.size()));
  if (configs == nullptr) return call.noMemory();
  for (size_t i = 0; i < list.size(); ++i) {
    const COnvifAnalysisInfo &info = list[i];
    tt__Config &config = configs[i];
    config.Name = call.dup(info.name);
    config.Type = call.dup(info.type);
    config.Parameters = soap_new_tt__ItemList(call.soap());
    if (config.Parameters == nullptr) return call.noMemory();
    tt__ItemList &params = *config.Parameters;
    if (!info.simpleItems.empty()) {
      const int n = static_cast<int>(info.simpleItems.size());
      params.SimpleItem = soap_new__tt__ItemList_SimpleItem(call.soap(), n);
      if (params.SimpleItem == nullptr) return call.noMemory();
      params.__sizeSimpleItem = n;
      for (int k = 0; k < n; ++k) {
        params.SimpleItem[k].Name = call.dup(info.simpleItems[k].name);
        params.SimpleItem[k].Value = call.dup(info.simpleItems[k].value);
      }
    }
    if (!info.elementItems.empty()) {
      const int n = static_cast<int>(info.elementItems.size());
      params.ElementItem = soap_new__tt__ItemList_ElementItem(call.soap(), n);
      if (params.ElementItem == nullptr) return call.noMemory();
      params.__sizeElementItem = n;
      for (int k = 0; k < n; ++k) {
        params.ElementItem[k].Name = call.dup(info.elementItems[k].name);
        params.ElementItem[k].__any = call.dup(info.elementItems[k].content);
      }
    }
  }
  *out = configs;
  return 0;
}

}  // namespace

int CAnalysisOnvif::getAnalyticsModules(const std::string &configurationToken,
                                        std::vector<COnvifAnalysisInfo> &modules) {
  COnvifCall call(*this, OnvifNamespaceSet::kAnalytics, m_analyticsUrl, "getAnalyticsModules");
  if (int rc = call.start()) return rc;
  _tan__GetAnalyticsModules req = {};
  _tan__GetAnalyticsModulesResponse rsp = {};
  req.ConfigurationToken = call.dup(configurationToken);
  const int rc = call.finish(call.invoke(soap_call___tan__GetAnalyticsModules, &req, &rsp),
                             "Get analytics modules fail");
  if (rc != 0) return rc;
  readConfigs(rsp.__sizeAnalyticsModule, rsp.AnalyticsModule, modules);
  return 0;
}

int CAnalysisOnvif::getRules(const std::string &configurationToken,
                             std::vector<COnvifAnalysisInfo> &rules) {
  COnvifCall call(*this, OnvifNamespaceSet::kAnalytics, m_analyticsUrl, "getRules");
  if (int rc = call.start()) return rc;
  _tan__GetRules req = {};
  _tan__GetRulesResponse rsp = {};
  req.ConfigurationToken = call.dup(configurationToken);
  const int rc = call.finish(call.invoke(soap_call___tan__GetRules, &req, &rsp), "Get rules fail");
  if (rc != 0) return rc;
  readConfigs(rsp.__sizeRule, rsp.Rule, rules);
  return 0;
}

int CAnalysisOnvif::modifyAnalyticsModules(const std::string &configurationToken,
                                           const std::vector<COnvifAnalysisInfo> &modules) {
  COnvifCall call(*this, OnvifNamespaceSet::kAnalytics, m_analyticsUrl, "modifyAnalyticsModules");
  if (int rc = call.open()) return rc;
  if (int rc = checkContent(call.operation(), modules)) return rc;
  if (call.sign() != 0) return kOnvifFail;
  _tan__ModifyAnalyticsModules req = {};
  _tan__ModifyAnalyticsModulesResponse rsp;
  req.ConfigurationToken = call.dup(configurationToken);
  if (int rc = buildConfigs(call, modules, &req.AnalyticsModule)) return rc;
  req.__sizeAnalyticsModule = static_cast<int>(modules.size());
  return call.finish(call.invoke(soap_call___tan__ModifyAnalyticsModules, &req, &rsp),
                     "Modify analytics modules fail");
}

int CAnalysisOnvif::modifyRules(const std::string &configurationToken,
                                const std::vector<COnvifAnalysisInfo> &rules) {
  COnvifCall call(*this, OnvifNamespaceSet::kAnalytics, m_analyticsUrl, "modifyRules");
  if (int rc = call.open()) return rc;
  if (int rc = checkContent(call.operation(), rules)) return rc;
  if (call.sign() != 0) return kOnvifFail;
  _tan__ModifyRules req = {};
  _tan__ModifyRulesResponse rsp;
  req.ConfigurationToken = call.dup(configurationToken);
  if (int rc = buildConfigs(call, rules, &req.Rule)) return rc;
  req.__sizeRule = static_cast<int>(rules.size());
  return call.finish(call.invoke(soap_call___tan__ModifyRules, &req, &rsp), "Modify rules fail");
}

}  // namespace ns_RirIRE
