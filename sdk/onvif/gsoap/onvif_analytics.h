// gSOAP input: the analytics service (tan) operations on the modules and
// rules of a video analytics configuration, kept as generic configurations
// (name, type, simple items and element items whose content is literal XML).
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tan service name: RuleEngineBinding
//gsoap tan service namespace: http://www.onvif.org/ver20/analytics/wsdl
//gsoap tan service style: document
//gsoap tan service encoding: literal
//gsoap tan schema namespace: http://www.onvif.org/ver20/analytics/wsdl
//gsoap tan schema elementForm: qualified
//gsoap tan schema attributeForm: unqualified

struct _tt__ItemList_SimpleItem {
  @char *Name 1;
  @char *Value 1;
};

// The item's child element, as the literal XML that arrived or is sent.
struct _tt__ItemList_ElementItem {
  _XML __any;
  @char *Name 1;
};

struct tt__ItemList {
  int __sizeSimpleItem 0;
  struct _tt__ItemList_SimpleItem *SimpleItem 0;
  int __sizeElementItem 0;
  struct _tt__ItemList_ElementItem *ElementItem 0;
};

struct tt__Config {
  struct tt__ItemList *Parameters 1;
  @char *Name 1;
  @_QName Type 1;
};

struct _tan__GetAnalyticsModules {
  char *ConfigurationToken 1;
};

struct _tan__GetAnalyticsModulesResponse {
  int __sizeAnalyticsModule 0;
  struct tt__Config *AnalyticsModule 0;
};

struct _tan__ModifyAnalyticsModules {
  char *ConfigurationToken 1;
  int __sizeAnalyticsModule 0;
  struct tt__Config *AnalyticsModule 0;
};

struct _tan__ModifyAnalyticsModulesResponse { };

struct _tan__GetRules {
  char *ConfigurationToken 1;
};

struct _tan__GetRulesResponse {
  int __sizeRule 0;
  struct tt__Config *Rule 0;
};

struct _tan__ModifyRules {
  char *ConfigurationToken 1;
  int __sizeRule 0;
  struct tt__Config *Rule 0;
};

struct _tan__ModifyRulesResponse { };

//gsoap tan service method-action: GetAnalyticsModules http://www.onvif.org/ver20/analytics/wsdl/GetAnalyticsModules
int __tan__GetAnalyticsModules(struct _tan__GetAnalyticsModules *tan__GetAnalyticsModules, struct _tan__GetAnalyticsModulesResponse *tan__GetAnalyticsModulesResponse);
//gsoap tan service method-action: ModifyAnalyticsModules http://www.onvif.org/ver20/analytics/wsdl/ModifyAnalyticsModules
int __tan__ModifyAnalyticsModules(struct _tan__ModifyAnalyticsModules *tan__ModifyAnalyticsModules, struct _tan__ModifyAnalyticsModulesResponse *tan__ModifyAnalyticsModulesResponse);
//gsoap tan service method-action: GetRules http://www.onvif.org/ver20/analytics/wsdl/GetRules
int __tan__GetRules(struct _tan__GetRules *tan__GetRules, struct _tan__GetRulesResponse *tan__GetRulesResponse);
//gsoap tan service method-action: ModifyRules http://www.onvif.org/ver20/analytics/wsdl/ModifyRules
int __tan__ModifyRules(struct _tan__ModifyRules *tan__ModifyRules, struct _tan__ModifyRulesResponse *tan__ModifyRulesResponse);
// clang-format on
