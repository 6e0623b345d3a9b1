// gSOAP input: the WS-BaseNotification Notify message that devices push to
// the SDK's notification server, and the one-way operation whose generated
// receive (soap_recv___tev__Notify) reads it. Only what the server and the
// event parser read is declared; the ONVIF event services extend this file
// and keep these names.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap wsnt schema namespace: http://docs.oasis-open.org/wsn/b-2
//gsoap wsnt schema elementForm: qualified
//gsoap wsnt schema attributeForm: unqualified
//gsoap tev service name: NotificationConsumerBinding
//gsoap tev service namespace: http://www.onvif.org/ver10/events/wsdl
//gsoap tev schema namespace: http://www.onvif.org/ver10/events/wsdl

// A topic: its dialect and its text, e.g. "tns1:VideoSource/MotionAlarm".
struct wsnt__TopicExpressionType {
  char *__item;
  @char *Dialect;
};

// The message element, kept as the literal XML that arrived so that the
// event parser reads it as text.
struct _wsnt__NotificationMessageHolderType_Message {
  _XML __any;
};

struct wsnt__NotificationMessageHolderType {
  struct wsa5__EndpointReferenceType *SubscriptionReference 0;
  struct wsnt__TopicExpressionType *Topic 0;
  struct wsa5__EndpointReferenceType *ProducerReference 0;
  struct _wsnt__NotificationMessageHolderType_Message Message 1;
};

struct _wsnt__Notify {
  int __sizeNotificationMessage 1;
  struct wsnt__NotificationMessageHolderType *NotificationMessage 1;
  _XML __any;
};

//gsoap tev service method-action: Notify http://docs.oasis-open.org/wsn/bw-2/NotificationConsumer/Notify
int __tev__Notify(struct _wsnt__Notify *wsnt__Notify, void);
// clang-format on
