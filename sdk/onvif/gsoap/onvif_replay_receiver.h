// gSOAP input: the replay (trp) and receiver (trv) services: the playback
// address of a recording, and the receivers of a decoder that pull a stream
// for a pane of a video wall.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap trp service name: ReplayBinding
//gsoap trp service namespace: http://www.onvif.org/ver10/replay/wsdl
//gsoap trp service style: document
//gsoap trp service encoding: literal
//gsoap trp schema namespace: http://www.onvif.org/ver10/replay/wsdl
//gsoap trp schema elementForm: qualified
//gsoap trp schema attributeForm: unqualified
//gsoap trv service name: ReceiverBinding
//gsoap trv service namespace: http://www.onvif.org/ver10/receiver/wsdl
//gsoap trv service style: document
//gsoap trv service encoding: literal
//gsoap trv schema namespace: http://www.onvif.org/ver10/receiver/wsdl
//gsoap trv schema elementForm: qualified
//gsoap trv schema attributeForm: unqualified

enum tt__ReceiverMode { tt__ReceiverMode__AutoConnect, tt__ReceiverMode__AlwaysConnect, tt__ReceiverMode__NeverConnect, tt__ReceiverMode__Unknown };

struct tt__ReceiverConfiguration {
  enum tt__ReceiverMode Mode 1;
  char *MediaUri 1;
  struct tt__StreamSetup *StreamSetup 0;
  int __size 0;
  _XML *__any 0;
};

struct tt__Receiver {
  tt__ReferenceToken Token 0;
  struct tt__ReceiverConfiguration *Configuration 0;
};

struct _trp__GetReplayUri {
  struct tt__StreamSetup *StreamSetup 1;
  tt__ReferenceToken RecordingToken 1;
};
struct _trp__GetReplayUriResponse { char *Uri 0; };

struct _trv__GetReceiver { tt__ReferenceToken ReceiverToken 1; };
struct _trv__GetReceiverResponse { struct tt__Receiver *Receiver 0; };

struct _trv__DeleteReceiver { tt__ReferenceToken ReceiverToken 1; };
struct _trv__DeleteReceiverResponse { };

struct _trv__ConfigureReceiver {
  tt__ReferenceToken ReceiverToken 1;
  struct tt__ReceiverConfiguration *Configuration 1;
};
struct _trv__ConfigureReceiverResponse { };

//gsoap trp service method-action: GetReplayUri http://www.onvif.org/ver10/replay/wsdl/GetReplayUri
int __trp__GetReplayUri(struct _trp__GetReplayUri *trp__GetReplayUri, struct _trp__GetReplayUriResponse *trp__GetReplayUriResponse);
//gsoap trv service method-action: GetReceiver http://www.onvif.org/ver10/receiver/wsdl/GetReceiver
int __trv__GetReceiver(struct _trv__GetReceiver *trv__GetReceiver, struct _trv__GetReceiverResponse *trv__GetReceiverResponse);
//gsoap trv service method-action: DeleteReceiver http://www.onvif.org/ver10/receiver/wsdl/DeleteReceiver
int __trv__DeleteReceiver(struct _trv__DeleteReceiver *trv__DeleteReceiver, struct _trv__DeleteReceiverResponse *trv__DeleteReceiverResponse);
//gsoap trv service method-action: ConfigureReceiver http://www.onvif.org/ver10/receiver/wsdl/ConfigureReceiver
int __trv__ConfigureReceiver(struct _trv__ConfigureReceiver *trv__ConfigureReceiver, struct _trv__ConfigureReceiverResponse *trv__ConfigureReceiverResponse);
