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
// MTOM: configuration backup and restore carry their files as attachments.
#import "xop.h"
#import "xmime.h"
// xsd:duration as a 64-bit count of milliseconds.
#import "custom/duration.h"
// The ONVIF schema types and the device service.
#import "onvif_schema.h"
#import "onvif_device.h"
#import "onvif_media.h"
#import "onvif_ptz.h"
#import "onvif_imaging.h"
#import "onvif_deviceio.h"
#import "onvif_replay_receiver.h"
#import "onvif_display.h"
#import "onvif_events.h"
#import "onvif_search.h"
#import "onvif_analytics.h"
// The maker's extension service.
#import "onvif_plus.h"
// WS-Discovery: the login's unicast probe.
#import "onvif_discovery.h"
