// gSOAP input: the display service (tls) of a decoder: the pane layout of a
// video output and the receiver that feeds one pane.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tls service name: DisplayBinding
//gsoap tls service namespace: http://www.onvif.org/ver10/display/wsdl
//gsoap tls service style: document
//gsoap tls service encoding: literal
//gsoap tls schema namespace: http://www.onvif.org/ver10/display/wsdl
//gsoap tls schema elementForm: qualified
//gsoap tls schema attributeForm: unqualified

struct tt__Rectangle {
  @float *bottom 0;
  @float *top 0;
  @float *right 0;
  @float *left 0;
};

struct tt__PaneLayout {
  tt__ReferenceToken Pane 1;
  struct tt__Rectangle *Area 0;
};

struct tt__Layout {
  int __sizePaneLayout 0;
  struct tt__PaneLayout *PaneLayout 0;
};

struct tt__PaneConfiguration {
  tt__ReferenceToken ReceiverToken 0;
};

struct _tls__GetPaneConfiguration {
  tt__ReferenceToken VideoOutput 1;
  tt__ReferenceToken Pane 1;
};
struct _tls__GetPaneConfigurationResponse { struct tt__PaneConfiguration *PaneConfiguration 0; };

struct _tls__GetLayout { tt__ReferenceToken VideoOutput 1; };
struct _tls__GetLayoutResponse { struct tt__Layout *Layout 0; };

struct _tls__SetLayout {
  tt__ReferenceToken VideoOutput 1;
  struct tt__Layout *Layout 1;
};
struct _tls__SetLayoutResponse { };

//gsoap tls service method-action: GetPaneConfiguration http://www.onvif.org/ver10/display/wsdl/GetPaneConfiguration
int __tls__GetPaneConfiguration(struct _tls__GetPaneConfiguration *tls__GetPaneConfiguration, struct _tls__GetPaneConfigurationResponse *tls__GetPaneConfigurationResponse);
//gsoap tls service method-action: GetLayout http://www.onvif.org/ver10/display/wsdl/GetLayout
int __tls__GetLayout(struct _tls__GetLayout *tls__GetLayout, struct _tls__GetLayoutResponse *tls__GetLayoutResponse);
//gsoap tls service method-action: SetLayout http://www.onvif.org/ver10/display/wsdl/SetLayout
int __tls__SetLayout(struct _tls__SetLayout *tls__SetLayout, struct _tls__SetLayoutResponse *tls__SetLayoutResponse);
