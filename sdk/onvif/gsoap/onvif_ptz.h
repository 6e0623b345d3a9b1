// gSOAP input: the PTZ service (tptz, ver20) operations the SDK calls, with
// the schema types they carry. Positions and speeds keep their space
// attributes optional so that a move writes exactly what the caller gave.
//
// soapcpp2 syntax (directive comments, attribute markers): not C++ to format.
// clang-format off

//gsoap tptz service name: PTZBinding
//gsoap tptz service namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap tptz service style: document
//gsoap tptz service encoding: literal
//gsoap tptz schema namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap tptz schema elementForm: qualified
//gsoap tptz schema attributeForm: unqualified

// ---- schema types ------------------------------------------------------------

enum tt__MoveStatus { tt__MoveStatus__IDLE, tt__MoveStatus__MOVING, tt__MoveStatus__UNKNOWN };
enum tt__EFlipMode { tt__EFlipMode__OFF, tt__EFlipMode__ON, tt__EFlipMode__Extended };
enum tt__ReverseMode { tt__ReverseMode__OFF, tt__ReverseMode__ON, tt__ReverseMode__AUTO, tt__ReverseMode__Extended };
enum tt__PTZPresetTourOperation { tt__PTZPresetTourOperation__Start, tt__PTZPresetTourOperation__Stop, tt__PTZPresetTourOperation__Pause, tt__PTZPresetTourOperation__Extended };
enum tt__PTZPresetTourState { tt__PTZPresetTourState__Idle, tt__PTZPresetTourState__Touring, tt__PTZPresetTourState__Paused, tt__PTZPresetTourState__Extended };

struct tt__Vector2D {
  @float x 1;
  @float y 1;
  @char *space 0;
};

struct tt__Vector1D {
  @float x 1;
  @char *space 0;
};

struct tt__PTZVector {
  struct tt__Vector2D *PanTilt 0;
  struct tt__Vector1D *Zoom 0;
};

struct tt__PTZSpeed {
  struct tt__Vector2D *PanTilt 0;
  struct tt__Vector1D *Zoom 0;
};

struct tt__PTZMoveStatus {
  enum tt__MoveStatus *PanTilt 0;
  enum tt__MoveStatus *Zoom 0;
};

struct tt__PTZStatus {
  struct tt__PTZVector *Position 0;
  struct tt__PTZMoveStatus *MoveStatus 0;
};

struct tt__Space2DDescription {
  char *URI 0;
  struct tt__FloatRange *XRange 0;
  struct tt__FloatRange *YRange 0;
};

struct tt__Space1DDescription {
  char *URI 0;
  struct tt__FloatRange *XRange 0;
};

struct tt__PTZSpaces {
  int __sizeAbsolutePanTiltPositionSpace 0;
  struct tt__Space2DDescription *AbsolutePanTiltPositionSpace 0;
  int __sizeAbsoluteZoomPositionSpace 0;
  struct tt__Space1DDescription *AbsoluteZoomPositionSpace 0;
  int __sizeRelativePanTiltTranslationSpace 0;
  struct tt__Space2DDescription *RelativePanTiltTranslationSpace 0;
  int __sizeRelativeZoomTranslationSpace 0;
  struct tt__Space1DDescription *RelativeZoomTranslationSpace 0;
  int __sizeContinuousPanTiltVelocitySpace 0;
  struct tt__Space2DDescription *ContinuousPanTiltVelocitySpace 0;
  int __sizeContinuousZoomVelocitySpace 0;
  struct tt__Space1DDescription *ContinuousZoomVelocitySpace 0;
  int __sizePanTiltSpeedSpace 0;
  struct tt__Space1DDescription *PanTiltSpeedSpace 0;
  int __sizeZoomSpeedSpace 0;
  struct tt__Space1DDescription *ZoomSpeedSpace 0;
};

struct tt__DurationRange {
  xsd__duration Min 1;
  xsd__duration Max 1;
};

struct tt__EFlipOptions {
  int __sizeMode 0;
  enum tt__EFlipMode *Mode 0;
};

struct tt__ReverseOptions {
  int __sizeMode 0;
  enum tt__ReverseMode *Mode 0;
};

struct tt__PTControlDirectionOptions {
  struct tt__EFlipOptions *EFlip 0;
  struct tt__ReverseOptions *Reverse 0;
};

struct tt__PTZConfigurationOptions {
  struct tt__PTZSpaces *Spaces 0;
  struct tt__DurationRange *PTZTimeout 0;
  struct tt__PTControlDirectionOptions *PTControlDirection 0;
};

struct tt__PTZNode {
  @tt__ReferenceToken token 0;
  char *Name 0;
  int MaximumNumberOfPresets 1;
  bool HomeSupported 1;
  int __sizeAuxiliaryCommands 0;
  char **AuxiliaryCommands 0;
};

struct tt__PTZPreset {
  @tt__ReferenceToken token 0;
  char *Name 0;
  struct tt__PTZVector *PTZPosition 0;
};

// A tour spot's target is one of a preset token, the home position or a
// position; only the preset token is written.
struct tt__PTZPresetTourPresetDetail {
  tt__ReferenceToken PresetToken 0;
  bool *Home 0;
  struct tt__PTZVector *PTZPosition 0;
};

struct tt__PTZPresetTourSpot {
  struct tt__PTZPresetTourPresetDetail *PresetDetail 1;
  struct tt__PTZSpeed *Speed 0;
  xsd__duration *StayTime 0;
};

struct tt__PTZPresetTourStatus {
  enum tt__PTZPresetTourState State 1;
  struct tt__PTZPresetTourSpot *CurrentTourSpot 0;
};

// Sent empty: the SDK sets no recurrence, direction or order.
struct tt__PTZPresetTourStartingCondition {
  @bool *RandomPresetOrder 0;
};

struct tt__PresetTour {
  @tt__ReferenceToken token 0;
  char *Name 0;
  struct tt__PTZPresetTourStatus *Status 0;
  bool *AutoStart 0;
  struct tt__PTZPresetTourStartingCondition *StartingCondition 0;
  int __sizeTourSpot 0;
  struct tt__PTZPresetTourSpot *TourSpot 0;
};

// ---- PTZ operations ------------------------------------------------------------

struct _tptz__GetNode { tt__ReferenceToken NodeToken 1; };
struct _tptz__GetNodeResponse { struct tt__PTZNode *PTZNode 0; };

struct _tptz__GetConfigurationOptions { tt__ReferenceToken ConfigurationToken 1; };
struct _tptz__GetConfigurationOptionsResponse { struct tt__PTZConfigurationOptions *PTZConfigurationOptions 0; };

struct _tptz__AbsoluteMove {
  tt__ReferenceToken ProfileToken 1;
  struct tt__PTZVector *Position 1;
  struct tt__PTZSpeed *Speed 0;
};
struct _tptz__AbsoluteMoveResponse { };

struct _tptz__ContinuousMove {
  tt__ReferenceToken ProfileToken 1;
  struct tt__PTZSpeed *Velocity 1;
  xsd__duration *Timeout 0;
};
struct _tptz__ContinuousMoveResponse { };

struct _tptz__Stop {
  tt__ReferenceToken ProfileToken 1;
  bool *PanTilt 0;
  bool *Zoom 0;
};
struct _tptz__StopResponse { };

struct _tptz__GetStatus { tt__ReferenceToken ProfileToken 1; };
struct _tptz__GetStatusResponse { struct tt__PTZStatus *PTZStatus 0; };

struct _tptz__SetPreset {
  tt__ReferenceToken ProfileToken 1;
  char *PresetName 0;
  tt__ReferenceToken PresetToken 0;
};
struct _tptz__SetPresetResponse { tt__ReferenceToken PresetToken 0; };

struct _tptz__GetPresets { tt__ReferenceToken ProfileToken 1; };
struct _tptz__GetPresetsResponse {
  int __sizePreset 0;
  struct tt__PTZPreset *Preset 0;
};

struct _tptz__GotoPreset {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken PresetToken 1;
  struct tt__PTZSpeed *Speed 0;
};
struct _tptz__GotoPresetResponse { };

struct _tptz__RemovePreset {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken PresetToken 1;
};
struct _tptz__RemovePresetResponse { };

struct _tptz__GotoHomePosition {
  tt__ReferenceToken ProfileToken 1;
  struct tt__PTZSpeed *Speed 0;
};
struct _tptz__GotoHomePositionResponse { };

struct _tptz__SetHomePosition { tt__ReferenceToken ProfileToken 1; };
struct _tptz__SetHomePositionResponse { };

struct _tptz__SendAuxiliaryCommand {
  tt__ReferenceToken ProfileToken 1;
  char *AuxiliaryData 1;
};
struct _tptz__SendAuxiliaryCommandResponse { char *AuxiliaryResponse 0; };

struct _tptz__CreatePresetTour { tt__ReferenceToken ProfileToken 1; };
struct _tptz__CreatePresetTourResponse { tt__ReferenceToken PresetTourToken 0; };

struct _tptz__GetPresetTours { tt__ReferenceToken ProfileToken 1; };
struct _tptz__GetPresetToursResponse {
  int __sizePresetTour 0;
  struct tt__PresetTour *PresetTour 0;
};

struct _tptz__ModifyPresetTour {
  tt__ReferenceToken ProfileToken 1;
  struct tt__PresetTour *PresetTour 1;
};
struct _tptz__ModifyPresetTourResponse { };

struct _tptz__OperatePresetTour {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken PresetTourToken 1;
  enum tt__PTZPresetTourOperation Operation 1;
};
struct _tptz__OperatePresetTourResponse { };

struct _tptz__RemovePresetTour {
  tt__ReferenceToken ProfileToken 1;
  tt__ReferenceToken PresetTourToken 1;
};
struct _tptz__RemovePresetTourResponse { };

//gsoap tptz service method-action: GetNode http://www.onvif.org/ver20/ptz/wsdl/GetNode
int __tptz__GetNode(struct _tptz__GetNode *tptz__GetNode, struct _tptz__GetNodeResponse *tptz__GetNodeResponse);
//gsoap tptz service method-action: GetConfigurationOptions http://www.onvif.org/ver20/ptz/wsdl/GetConfigurationOptions
int __tptz__GetConfigurationOptions(struct _tptz__GetConfigurationOptions *tptz__GetConfigurationOptions, struct _tptz__GetConfigurationOptionsResponse *tptz__GetConfigurationOptionsResponse);
//gsoap tptz service method-action: AbsoluteMove http://www.onvif.org/ver20/ptz/wsdl/AbsoluteMove
int __tptz__AbsoluteMove(struct _tptz__AbsoluteMove *tptz__AbsoluteMove, struct _tptz__AbsoluteMoveResponse *tptz__AbsoluteMoveResponse);
//gsoap tptz service method-action: ContinuousMove http://www.onvif.org/ver20/ptz/wsdl/ContinuousMove
int __tptz__ContinuousMove(struct _tptz__ContinuousMove *tptz__ContinuousMove, struct _tptz__ContinuousMoveResponse *tptz__ContinuousMoveResponse);
//gsoap tptz service method-action: Stop http://www.onvif.org/ver20/ptz/wsdl/Stop
int __tptz__Stop(struct _tptz__Stop *tptz__Stop, struct _tptz__StopResponse *tptz__StopResponse);
//gsoap tptz service method-action: GetStatus http://www.onvif.org/ver20/ptz/wsdl/GetStatus
int __tptz__GetStatus(struct _tptz__GetStatus *tptz__GetStatus, struct _tptz__GetStatusResponse *tptz__GetStatusResponse);
//gsoap tptz service method-action: SetPreset http://www.onvif.org/ver20/ptz/wsdl/SetPreset
int __tptz__SetPreset(struct _tptz__SetPreset *tptz__SetPreset, struct _tptz__SetPresetResponse *tptz__SetPresetResponse);
//gsoap tptz service method-action: GetPresets http://www.onvif.org/ver20/ptz/wsdl/GetPresets
int __tptz__GetPresets(struct _tptz__GetPresets *tptz__GetPresets, struct _tptz__GetPresetsResponse *tptz__GetPresetsResponse);
//gsoap tptz service method-action: GotoPreset http://www.onvif.org/ver20/ptz/wsdl/GotoPreset
int __tptz__GotoPreset(struct _tptz__GotoPreset *tptz__GotoPreset, struct _tptz__GotoPresetResponse *tptz__GotoPresetResponse);
//gsoap tptz service method-action: RemovePreset http://www.onvif.org/ver20/ptz/wsdl/RemovePreset
int __tptz__RemovePreset(struct _tptz__RemovePreset *tptz__RemovePreset, struct _tptz__RemovePresetResponse *tptz__RemovePresetResponse);
//gsoap tptz service method-action: GotoHomePosition http://www.onvif.org/ver20/ptz/wsdl/GotoHomePosition
int __tptz__GotoHomePosition(struct _tptz__GotoHomePosition *tptz__GotoHomePosition, struct _tptz__GotoHomePositionResponse *tptz__GotoHomePositionResponse);
//gsoap tptz service method-action: SetHomePosition http://www.onvif.org/ver20/ptz/wsdl/SetHomePosition
int __tptz__SetHomePosition(struct _tptz__SetHomePosition *tptz__SetHomePosition, struct _tptz__SetHomePositionResponse *tptz__SetHomePositionResponse);
//gsoap tptz service method-action: SendAuxiliaryCommand http://www.onvif.org/ver20/ptz/wsdl/SendAuxiliaryCommand
int __tptz__SendAuxiliaryCommand(struct _tptz__SendAuxiliaryCommand *tptz__SendAuxiliaryCommand, struct _tptz__SendAuxiliaryCommandResponse *tptz__SendAuxiliaryCommandResponse);
//gsoap tptz service method-action: CreatePresetTour http://www.onvif.org/ver20/ptz/wsdl/CreatePresetTour
int __tptz__CreatePresetTour(struct _tptz__CreatePresetTour *tptz__CreatePresetTour, struct _tptz__CreatePresetTourResponse *tptz__CreatePresetTourResponse);
//gsoap tptz service method-action: GetPresetTours http://www.onvif.org/ver20/ptz/wsdl/GetPresetTours
int __tptz__GetPresetTours(struct _tptz__GetPresetTours *tptz__GetPresetTours, struct _tptz__GetPresetToursResponse *tptz__GetPresetToursResponse);
//gsoap tptz service method-action: ModifyPresetTour http://www.onvif.org/ver20/ptz/wsdl/ModifyPresetTour
int __tptz__ModifyPresetTour(struct _tptz__ModifyPresetTour *tptz__ModifyPresetTour, struct _tptz__ModifyPresetTourResponse *tptz__ModifyPresetTourResponse);
//gsoap tptz service method-action: OperatePresetTour http://www.onvif.org/ver20/ptz/wsdl/OperatePresetTour
int __tptz__OperatePresetTour(struct _tptz__OperatePresetTour *tptz__OperatePresetTour, struct _tptz__OperatePresetTourResponse *tptz__OperatePresetTourResponse);
//gsoap tptz service method-action: RemovePresetTour http://www.onvif.org/ver20/ptz/wsdl/RemovePresetTour
int __tptz__RemovePresetTour(struct _tptz__RemovePresetTour *tptz__RemovePresetTour, struct _tptz__RemovePresetTourResponse *tptz__RemovePresetTourResponse);
