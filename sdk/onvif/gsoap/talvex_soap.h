// gSOAP input for the device SDK's ONVIF side. soapcpp2 turns this header into
// the serialisers, the SOAP header record and the namespace table at build
// time. The ONVIF service families add their own #import lines here, so that
// one generated code base (and one namespace table) serves every service.

// WS-Security: the UsernameToken header carried by authenticated requests.
#import "wsse.h"
// WS-Addressing: message identifiers of the event subscriptions and probes.
#import "wsa5.h"
// WS-BaseNotification: the Notify message pushed to the notification server.
#import "wsnt_notify.h"
