// The namespace table of every SOAP context of the camera client: the
// private schema's and the ONVIF calls' alike. SOAP 1.2 envelopes are
// accepted in replies.
#include "vxsoapH.h"

namespace vxsoap {

struct Namespace vextal_namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/*/soap-envelope",
     nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/*/soap-encoding",
     nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance",
     nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"xop", "http://www.w3.org/2004/08/xop/include", nullptr, nullptr},
    {"xmime4", "http://www.w3.org/2004/11/xmlmime", nullptr, nullptr},
    {"xmime", "http://www.w3.org/2004/06/xmlmime", nullptr, nullptr},
    {"ns", "urn:calc", nullptr, nullptr},
    {"wsa5", "http://www.w3.org/2005/08/addressing",
     "http://schemas.xmlsoap.org/ws/2004/08/addressing", nullptr},
    {"wsrf-bf", "http://docs.oasis-open.org/wsrf/bf-2", nullptr, nullptr},
    {"wsrf-r", "http://docs.oasis-open.org/wsrf/r-2", nullptr, nullptr},
    {"wstop", "http://docs.oasis-open.org/wsn/t-1", nullptr, nullptr},
    {"wsnt", "http://docs.oasis-open.org/wsn/b-2", nullptr, nullptr},
    {"tes-e", "http://www.onvif.org/ver10/events/wsdl/EventBinding", nullptr, nullptr},
    {"tev", "http://www.onvif.org/ver10/events/wsdl", nullptr, nullptr},
    {"tes-nc", "http://www.onvif.org/ver10/events/wsdl/NotificationConsumerBinding", nullptr,
     nullptr},
    {"tes-np", "http://www.onvif.org/ver10/events/wsdl/NotificationProducerBinding", nullptr,
     nullptr},
    {"tes-sm", "http://www.onvif.org/ver10/events/wsdl/SubscriptionManagerBinding", nullptr,
     nullptr},
    {"tt", "http://www.onvif.org/ver10/schema", nullptr, nullptr},
    {"tds", "http://www.onvif.org/ver10/device/wsdl", nullptr, nullptr},
    {"timg", "http://www.onvif.org/ver20/imaging/wsdl", nullptr, nullptr},
    {"tmd", "http://www.onvif.org/ver10/deviceIO/wsdl", nullptr, nullptr},
    {"tptz", "http://www.onvif.org/ver20/ptz/wsdl", nullptr, nullptr},
    {"trt", "http://www.onvif.org/ver10/media/wsdl", nullptr, nullptr},
    {"wsse", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
     nullptr, nullptr},
    {"wsu", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd",
     nullptr, nullptr},
    {"ter", "http://www.onvif.org/ver10/error", nullptr, nullptr},
    {"tns1", "http://www.onvif.org/ver10/topics", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr}};

}  // namespace vxsoap
