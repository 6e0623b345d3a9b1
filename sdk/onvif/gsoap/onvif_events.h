// gSOAP input: the event service operations the SDK sends (subscriptions,
// renewals, cancellations, pull points and pulls). The Notify message types
// live in wsnt_notify.h; the pull reply reuses its notification holder.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

// The event service's own messages are written in its namespace.
//gsoap tev schema elementForm: qualified
//gsoap tev schema attributeForm: unqualified

struct wsnt__FilterType {
  int __sizeTopicExpression 0;
  struct wsnt__TopicExpressionType *TopicExpression 0;
};

// Relative ("PT1H") or absolute times, as the text the SDK sends.
struct _wsnt__Subscribe {
  struct wsa5__EndpointReferenceType ConsumerReference 1;
  struct wsnt__FilterType *Filter 0;
  char *InitialTerminationTime 0;
};

struct _wsnt__SubscribeResponse {
  struct wsa5__EndpointReferenceType *SubscriptionReference 0;
};

struct _wsnt__Renew {
  char *TerminationTime 1;
};

// The times as the device writes them: the pull point's life is their
// difference, read by the SDK itself, so that a time the runtime would not
// take fails nothing.
struct _wsnt__RenewResponse {
  char *TerminationTime 0;
  char *CurrentTime 0;
};

struct _wsnt__Unsubscribe { };
struct _wsnt__UnsubscribeResponse { };

struct _tev__CreatePullPointSubscription {
  struct wsnt__FilterType *Filter 0;
  char *InitialTerminationTime 0;
};

struct _tev__CreatePullPointSubscriptionResponse {
  struct wsa5__EndpointReferenceType *SubscriptionReference 0;
  char *wsnt__CurrentTime 0;
  char *wsnt__TerminationTime 0;
};

struct _tev__PullMessages {
  xsd__duration Timeout 1;
  int MessageLimit 1;
};

struct _tev__PullMessagesResponse {
  char *CurrentTime 0;
  char *TerminationTime 0;
  int __sizeNotificationMessage 0;
  struct wsnt__NotificationMessageHolderType *wsnt__NotificationMessage 0;
};

//gsoap tev service method-action: Subscribe http://docs.oasis-open.org/wsn/bw-2/NotificationProducer/SubscribeRequest
int __tev__Subscribe(struct _wsnt__Subscribe *wsnt__Subscribe, struct _wsnt__SubscribeResponse *wsnt__SubscribeResponse);
//gsoap tev service method-action: Renew http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/RenewRequest
int __tev__Renew(struct _wsnt__Renew *wsnt__Renew, struct _wsnt__RenewResponse *wsnt__RenewResponse);
//gsoap tev service method-action: Unsubscribe http://docs.oasis-open.org/wsn/bw-2/SubscriptionManager/UnsubscribeRequest
int __tev__Unsubscribe(struct _wsnt__Unsubscribe *wsnt__Unsubscribe, struct _wsnt__UnsubscribeResponse *wsnt__UnsubscribeResponse);
//gsoap tev service method-action: CreatePullPointSubscription http://www.onvif.org/ver10/events/wsdl/EventPortType/CreatePullPointSubscriptionRequest
int __tev__CreatePullPointSubscription(struct _tev__CreatePullPointSubscription *tev__CreatePullPointSubscription, struct _tev__CreatePullPointSubscriptionResponse *tev__CreatePullPointSubscriptionResponse);
//gsoap tev service method-action: PullMessages http://www.onvif.org/ver10/events/wsdl/PullPointSubscription/PullMessagesRequest
int __tev__PullMessages(struct _tev__PullMessages *tev__PullMessages, struct _tev__PullMessagesResponse *tev__PullMessagesResponse);
// clang-format on
