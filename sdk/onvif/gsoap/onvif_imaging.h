// gSOAP input: the imaging service (timg, ver20). The settings are read and
// written back whole: elements the SDK does not model travel as literal XML
// in their schema positions, so a write changes only what the SDK set. They
// are declared as lists so that an element the device left out is left out
// again (a single literal member is always written, empty when absent).
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap timg service name: ImagingBinding
//gsoap timg service namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap timg service style: document
//gsoap timg service encoding: literal
//gsoap timg schema namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap timg schema elementForm: qualified
//gsoap timg schema attributeForm: unqualified

enum tt__AutoFocusMode { tt__AutoFocusMode__AUTO, tt__AutoFocusMode__MANUAL };
enum tt__IrCutFilterMode { tt__IrCutFilterMode__ON, tt__IrCutFilterMode__OFF, tt__IrCutFilterMode__AUTO };

struct tt__FocusConfiguration20 {
  enum tt__AutoFocusMode AutoFocusMode 1;
  int __size 0;
  _XML *__any 0;
};

struct tt__DefoggingSettings {
  char *Mode 1;
  float *Level 0;
  int __sizeExtension 0;
  _XML *Extension 0;
};

struct tt__ImagingSettingsExtension203 {
  int __sizeToneCompensation 0;
  _XML *ToneCompensation 0;
  struct tt__DefoggingSettings *Defogging 0;
  int __sizeNoiseReduction 0;
  _XML *NoiseReduction 0;
  int __sizeExtension 0;
  _XML *Extension 0;
};

struct tt__ImagingSettingsExtension202 {
  int __sizeIrCutFilterAutoAdjustment 0;
  _XML *IrCutFilterAutoAdjustment 0;
  struct tt__ImagingSettingsExtension203 *Extension 0;
};

struct tt__ImagingSettingsExtension20 {
  int __sizeImageStabilization 0;
  _XML *ImageStabilization 0;
  struct tt__ImagingSettingsExtension202 *Extension 0;
};

struct tt__ImagingSettings20 {
  int __sizeBacklightCompensation 0;
  _XML *BacklightCompensation 0;
  float *Brightness 0;
  float *ColorSaturation 0;
  float *Contrast 0;
  int __sizeExposure 0;
  _XML *Exposure 0;
  struct tt__FocusConfiguration20 *Focus 0;
  enum tt__IrCutFilterMode *IrCutFilter 0;
  float *Sharpness 0;
  int __sizeWideDynamicRange 0;
  _XML *WideDynamicRange 0;
  int __sizeWhiteBalance 0;
  _XML *WhiteBalance 0;
  struct tt__ImagingSettingsExtension20 *Extension 0;
};

struct tt__ImagingOptions20 {
  struct tt__FloatRange *Brightness 0;
  struct tt__FloatRange *ColorSaturation 0;
  struct tt__FloatRange *Contrast 0;
  struct tt__FloatRange *Sharpness 0;
};

struct tt__ContinuousFocus {
  float Speed 1;
};

struct tt__FocusMove {
  struct tt__ContinuousFocus *Continuous 0;
};

struct _timg__GetImagingSettings { tt__ReferenceToken VideoSourceToken 1; };
struct _timg__GetImagingSettingsResponse { struct tt__ImagingSettings20 *ImagingSettings 0; };

struct _timg__SetImagingSettings {
  tt__ReferenceToken VideoSourceToken 1;
  struct tt__ImagingSettings20 *ImagingSettings 1;
  bool *ForcePersistence 0;
};
struct _timg__SetImagingSettingsResponse { };

struct _timg__GetOptions { tt__ReferenceToken VideoSourceToken 1; };
struct _timg__GetOptionsResponse { struct tt__ImagingOptions20 *ImagingOptions 0; };

struct _timg__Move {
  tt__ReferenceToken VideoSourceToken 1;
  struct tt__FocusMove *Focus 1;
};
struct _timg__MoveResponse { };

struct _timg__Stop { tt__ReferenceToken VideoSourceToken 1; };
struct _timg__StopResponse { };

//gsoap timg service method-action: GetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/GetImagingSettings
int __timg__GetImagingSettings(struct _timg__GetImagingSettings *timg__GetImagingSettings, struct _timg__GetImagingSettingsResponse *timg__GetImagingSettingsResponse);
//gsoap timg service method-action: SetImagingSettings http://www.onvif.org/ver20/imaging/wsdl/SetImagingSettings
int __timg__SetImagingSettings(struct _timg__SetImagingSettings *timg__SetImagingSettings, struct _timg__SetImagingSettingsResponse *timg__SetImagingSettingsResponse);
//gsoap timg service method-action: GetOptions http://www.onvif.org/ver20/imaging/wsdl/GetOptions
int __timg__GetOptions(struct _timg__GetOptions *timg__GetOptions, struct _timg__GetOptionsResponse *timg__GetOptionsResponse);
//gsoap timg service method-action: Move http://www.onvif.org/ver20/imaging/wsdl/Move
int __timg__Move(struct _timg__Move *timg__Move, struct _timg__MoveResponse *timg__MoveResponse);
//gsoap timg service method-action: Stop http://www.onvif.org/ver20/imaging/wsdl/Stop
int __timg__Stop(struct _timg__Stop *timg__Stop, struct _timg__StopResponse *timg__StopResponse);
