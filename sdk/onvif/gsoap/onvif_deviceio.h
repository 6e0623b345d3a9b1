// gSOAP input: the device I/O service (tmd): digital inputs, video outputs
// and their configurations, serial ports. The maker's decoders keep data of
// their own in the extension elements, carried through as literal XML.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tmd service name: DeviceIOBinding
//gsoap tmd service namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tmd service style: document
//gsoap tmd service encoding: literal
//gsoap tmd schema namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tmd schema elementForm: qualified
//gsoap tmd schema attributeForm: unqualified

enum tmd__SerialPortType { tmd__SerialPortType__RS232, tmd__SerialPortType__RS422HalfDuplex, tmd__SerialPortType__RS422FullDuplex, tmd__SerialPortType__RS485HalfDuplex, tmd__SerialPortType__RS485FullDuplex, tmd__SerialPortType__Generic };

// The token is read without the schema's length limit: a longer one is cut
// to the flat record's size instead of failing the whole list.
struct tt__DigitalInput {
  @char *token 0;
};

struct tt__VideoOutputExtension {
  int __size 0;
  _XML *__any 0;
};

struct tt__VideoOutput {
  @tt__ReferenceToken token 0;
  struct tt__VideoOutputExtension *Extension 0;
};

struct tt__VideoOutputConfiguration {
  @tt__ReferenceToken token 1;
  char *Name 1;
  int UseCount 1;
  tt__ReferenceToken OutputToken 1;
  int __size 0;
  _XML *__any 0;
};

struct tmd__SerialPort {
  @tt__ReferenceToken token 0;
};

struct tmd__SerialPortConfiguration {
  @tt__ReferenceToken token 0;
  @enum tmd__SerialPortType *type 0;
};

struct _tmd__GetDigitalInputs { };
struct _tmd__GetDigitalInputsResponse {
  int __sizeDigitalInputs 0;
  struct tt__DigitalInput *DigitalInputs 0;
};

struct _tmd__GetVideoOutputs { };
struct _tmd__GetVideoOutputsResponse {
  int __sizeVideoOutputs 0;
  struct tt__VideoOutput *VideoOutputs 0;
};

struct _tmd__GetVideoOutputConfiguration { tt__ReferenceToken VideoOutputToken 1; };
struct _tmd__GetVideoOutputConfigurationResponse { struct tt__VideoOutputConfiguration *VideoOutputConfiguration 0; };

struct _tmd__SetVideoOutputConfiguration {
  struct tt__VideoOutputConfiguration *Configuration 1;
  bool ForcePersistence 1;
};
struct _tmd__SetVideoOutputConfigurationResponse { };

struct _tmd__GetSerialPorts { };
struct _tmd__GetSerialPortsResponse {
  int __sizeSerialPort 0;
  struct tmd__SerialPort *SerialPort 0;
};

struct _tmd__GetSerialPortConfiguration { tt__ReferenceToken SerialPortToken 1; };
struct _tmd__GetSerialPortConfigurationResponse { struct tmd__SerialPortConfiguration *SerialPortConfiguration 0; };

// The action path is spelled in lower case, unlike the namespace; the serial
// port configuration is asked for under the plural action, as devices
// expect it.
//gsoap tmd service method-action: GetDigitalInputs http://www.onvif.org/ver10/deviceio/wsdl/GetDigitalInputs
int __tmd__GetDigitalInputs(struct _tmd__GetDigitalInputs *tmd__GetDigitalInputs, struct _tmd__GetDigitalInputsResponse *tmd__GetDigitalInputsResponse);
//gsoap tmd service method-action: GetVideoOutputs http://www.onvif.org/ver10/deviceio/wsdl/GetVideoOutputs
int __tmd__GetVideoOutputs(struct _tmd__GetVideoOutputs *tmd__GetVideoOutputs, struct _tmd__GetVideoOutputsResponse *tmd__GetVideoOutputsResponse);
//gsoap tmd service method-action: GetVideoOutputConfiguration http://www.onvif.org/ver10/deviceio/wsdl/GetVideoOutputConfiguration
int __tmd__GetVideoOutputConfiguration(struct _tmd__GetVideoOutputConfiguration *tmd__GetVideoOutputConfiguration, struct _tmd__GetVideoOutputConfigurationResponse *tmd__GetVideoOutputConfigurationResponse);
//gsoap tmd service method-action: SetVideoOutputConfiguration http://www.onvif.org/ver10/deviceio/wsdl/SetVideoOutputConfiguration
int __tmd__SetVideoOutputConfiguration(struct _tmd__SetVideoOutputConfiguration *tmd__SetVideoOutputConfiguration, struct _tmd__SetVideoOutputConfigurationResponse *tmd__SetVideoOutputConfigurationResponse);
//gsoap tmd service method-action: GetSerialPorts http://www.onvif.org/ver10/deviceio/wsdl/GetSerialPorts
int __tmd__GetSerialPorts(struct _tmd__GetSerialPorts *tmd__GetSerialPorts, struct _tmd__GetSerialPortsResponse *tmd__GetSerialPortsResponse);
//gsoap tmd service method-action: GetSerialPortConfiguration http://www.onvif.org/ver10/deviceio/wsdl/GetSerialPortConfigurations
int __tmd__GetSerialPortConfiguration(struct _tmd__GetSerialPortConfiguration *tmd__GetSerialPortConfiguration, struct _tmd__GetSerialPortConfigurationResponse *tmd__GetSerialPortConfigurationResponse);
