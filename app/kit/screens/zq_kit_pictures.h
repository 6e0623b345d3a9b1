#pragma once
// The app's drawn icons, one set for every screen (the app ships no picture
// files): each glyph is drawn once by its entry in one table and kept by
// (icon, size, colour, device pixel ratio), so a list of a hundred rows
// paints it once. `colour` is the glyph's ink; an icon with a second
// colour of its own (a tick on a disc, a lamp on a box) keeps that one.
// The screens still look for a theme's picture by name first: a drawn icon
// is what shows without one.
// The icons with a text in them (a stream's letters, a speed, an image
// setting's mark, a device's kind or action, the Wi-Fi help's question mark,
// the camera label's code) are drawn on each request instead, as a text
// drawn later does not always come out as the first did.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

enum class ZQKitIcon {
  // The kit's.
  kCheckboxNormal,    // a grey rounded square
  kCheckboxSelected,  // the same filled, a white tick in it
  kSuccess,           // a white ring with a tick
  kError,             // a white ring with a cross
  kMenuArrow,         // the triangle under a menu, pointing down at its button
  kCheckDisc,         // a white tick on a disc of the colour
  kThumbPlaceholder,  // a light landscape on the picture ground
  kVideoBadge,        // a play mark in a dark disc, over a recording's thumbnail
  // Chevrons and marks of the lists and bars.
  kChevronDown,  // an open chevron, 2-point stroke
  kChevronUp,
  kNextPage,  // a chevron to the right, stroke a twelfth of the width
  kCross,     // an X, stroke a tenth of the width
  kRoundTick,
  kEnvelopeOpen,
  kShareUp,  // an open box with an arrow out of it
  kBin,
  // Devices and alarms.
  kRecorder,  // a recorder's box with two lamps
  kRelay,     // a relay output: a contact lever over two terminals
  kBell,
  kNoEvents,  // an empty list with a bell
  // The alarm picture pager's bar (white).
  kPagerBack,
  kPagerShare,
  kPagerExport,
  kPagerPlay,
  kPagerCatch,
  // The files grids and the recording player.
  kPicturePlaceholder,  // a white framed landscape on the picture ground
  kNoFile,              // an empty open folder
  kFileSelected,        // a white-ringed disc with a tick
  kFileUnselected,      // a white-ringed dark disc
  kPlayMark,            // a white play triangle in a dark disc
  kFileSelectAll,       // the files' edit bar: a ticked box
  kFileShare,
  kFileExport,
  kFileDelete,
  kFileTimeAlarm,     // a clock
  kFilePictureAlarm,  // a framed hill and sun
  kFileVideoAlarm,    // a camera body and its lens cone
  kVideoPlay,
  kVideoPause,
  kVideoShare,
  kVideoExport,
  kVideoDelete,
  kVideoReturn,
  // Alarm rows and settings.
  kDot,           // a filled disc over the whole picture
  kRowChecked,    // a ring filled with the colour, a white tick in it
  kRowUnchecked,  // an empty ring
  kRowRing,
  kRowLive,      // a ring with a play triangle
  kRowPlayback,  // a ring with clock hands
  kRowExamine,   // a ring with a magnifier
  kRowPicture,   // a ring with a framed hill
  kSpeechBubble,
  kChannelCamera,  // a camera body and its lens, filled
  kTimeChecked,    // a disc of the colour with a white tick
  kTimeUnchecked,  // a ring of the colour
  kPlus,
  kMinusDisc,  // a disc of the colour with a white bar
  // The device tree.
  kTreeRecorder,
  kTreeCloud,
  kTreeCloudQuick,  // the cloud with a white plus
  kTreeShared,
  kTreeChannelOff,  // a lens ring of the colour on a light grey square
  kStar,
  kTreeArrowDown,
  kTreeArrowRight,
  kTreeChecked,      // a rounded square of the colour with a white tick
  kTreeUnchecked,    // a white rounded square, the colour its edge
  kTreeDisabled,     // a light grey rounded square, the colour its edge
  kTreePartial,      // a white rounded square with a bar of the colour
  kNoDevicesScreen,  // a screen with a lens on a stand
  // The device rows, the device manager and the scanner.
  kQrFinders,  // three finder squares of a QR code
  kRowCloud,
  kStandCamera,  // a box camera on its stand
  kRowChevronRight,
  kRowTick,         // a rounded square of the colour with a white tick
  kRowBox,          // an empty rounded square
  kSignalBarsNone,  // four rising bars, all in the colour (unlit)
  kSignalBars1,     // one bar lit in the colour, the others the placeholder's grey
  kSignalBars2,
  kSignalBars3,
  kSignalBars4,    // all four lit
  kMoreDots,       // three dots one above the other
  kSearch,         // a magnifier
  kNoDevicesLine,  // a screen on a stand, outlined
  kScanReturn,     // the scanner's bar glyphs, on 9-point insets
  kScanEdit,
  kScanPicture,
  kScanTorch,
  kResultSuccess,  // a disc of the colour with a white tick
  kResultFailure,  // a disc of the colour with a white cross
  // Favourites, configuration, the account screens.
  kNoItemFolder,  // a folder of the colour with a white star on it
  kCameraLens,    // a camera body of the colour with a white lens
  kChannelLens,   // the same on a stand
  kCrossThin,     // an X, 2-point stroke, a quarter in from each side
  kCloudUpdate,   // a cloud of the colour with a white arrow up through it
  kBarClose,      // an X, 3-point stroke, laid out on 40 points
  kBarSearch,     // a magnifier, 3-point stroke, laid out on 40 points
  kBarClearText,  // a disc of the colour with a cross cut out, on 40 points
  // The Wi-Fi set-up.
  kCrossSmall,  // an X, 2-point stroke, laid out on 22 points
  kEyeOpen,     // an eye with its pupil
  kEyeShut,     // a lower lid with three lashes
  kChevronRightThin,
  // Sharing.
  kQrRoundBox,      // an 18-point white disc in the middle, the colour its edge
  kQrRoundTick,     // an 18-point disc of the colour with a white tick
  kQrRoundPartial,  // an 18-point disc of the colour with a white bar
  kQrCode,          // three finder squares and a few cells
  kQrCloud,
  kQrSearch,
  kUserBox,      // a white rounded square, the colour its edge, on 20 points
  kUserTicked,   // a rounded square of the colour with a white tick, on 20 points
  kRightBox,     // a white disc, the colour its edge, on 19 points
  kRightTicked,  // a disc of the colour with a white tick, on 19 points
  // The shell's menu and the settings.
  kMenuSquare,      // a rounded square with a bar across, laid out on 22 points
  kMenuRound,       // a ring with a bar across, laid out on 22 points
  kCellArrow,       // a row's chevron, laid out on 8 by 14 points
  kProtectionTick,  // a thick tick, laid out on 40 points
  kInsetDot,        // a filled disc a point inside the picture
  // The face and vehicle libraries.
  kBadgeTick,    // a disc of the colour with a white tick, laid out on 160 points
  kBadgeCross,   // a disc of the colour with a white cross, laid out on 160 points
  kCropClose,    // an X, laid out on 60 points
  kCropConfirm,  // a ring with a tick, laid out on 176 points
  kCropBack,     // a ring with an arrow back, laid out on 176 points
  kLibraryFolder,
  kNoLibrary,  // a folder of the colour on a light disc, the lowest 30 points kept free
  kAddFace,    // a head and shoulders of the colour in a dashed frame
  // The web video player.
  kPlayerPlay,
  kPlayerPause,
  kPlayerKnob,  // the progress knob: a disc
  kPlayerBack,  // a chevron back, laid out on 22 points
  // The Wi-Fi set-up's steps: strokes a twelfth of the shorter side.
  kStepReturn,
  kStepChevronRight,
  kStepClose,
  kStepEye,
  kStepEyeStruck,
  kStepScan,        // four corners and a line across
  kStepCheckOff,    // a white disc, the colour its edge
  kStepCheckOn,     // a disc of the colour with a white tick
  kStepWifiSignal,  // three arcs over a dot
  // The older Wi-Fi pages.
  kPageBoxOff,     // a white rounded square, the colour its edge
  kPageBoxOn,      // a rounded square of the colour with a white tick
  kPageFinders,    // three finder squares of a code and a cell
  kPageHotspot,    // Wi-Fi arcs over a dot
  kPageEye,        // an eye with a filled pupil
  kPageEyeStruck,  // the same struck through
  // The library's camera: 2-point line art four points inside the picture.
  kCamClose,
  kCamFlash,      // a bolt
  kCamFlashOn,    // the bolt filled yellow
  kCamFlashOff,   // the bolt struck through
  kCamFlashAuto,  // the bolt with an A
  kCamSwitch,     // a camera body with two turning arcs
  kCamShutter,    // a ring round a disc
  kCamAlbum,      // a framed hill and sun
  kCamFace,       // a dashed head and shoulders outline
  // The live view's tool buttons, choosers and bars: 24-unit glyphs at six
  // tenths of the shorter side, the pane-count grids at 0.72.
  kLiveSnapshot,  // a stills camera
  kLiveRecord,    // a video camera with a record dot
  kLiveAddVideo,  // a video camera with a plus
  kLiveGrid1,     // the pane-count grids, columns by rows: 1 x 1
  kLiveGrid4,     // 2 x 2
  kLiveGrid6,     // 2 x 3
  kLiveGrid9,     // 3 x 3
  kLiveGrid12,    // 3 x 4
  kLiveGrid16,    // 4 x 4
  kLiveSound,     // a speaker with waves
  kLiveSoundOff,  // a speaker with a cross
  kLivePtz,       // four arrows round a ring
  kLiveFavorites,
  kLiveTalk,        // a microphone with waves
  kLiveTalkOff,     // the microphone struck through
  kLiveTalkDevice,  // the microphone beside a small device
  kLiveOutput,      // a bell
  kLiveResume,      // an arc turning back
  kPaneRetry,       // the same larger, its arrowhead broad: a pane's retry, at eight tenths
  kLiveOffAll,      // a power mark
  kLiveAdjust,      // three sliders
  kLiveGear,
  kLiveQualityHd,  // the stream's letters in a rounded box
  kLiveQualitySd,
  kLiveQualityLd,
  kLiveCustom,  // a pencil
  kLiveDustbin,
  kLiveDustbinOpen,
  kLiveBack,
  kLiveMenu,
  kLiveFullScreen,  // four corners round a turn
  kLiveFishEye,     // a round picture whose grid bulges
  kLivePlayback,    // a clock whose rim turns back
  kLiveZoom,        // a magnifier with a plus
  kLiveFocus,       // corner brackets round a dot
  kLivePresetAdd,   // a map pin with a plus
  kLivePreset,      // a map pin
  kLivePlus,
  kLiveMinus,
  kLiveCheckbox,  // a rounded square of the colour with a white tick
  // The recordings screen's tool set, selector, head bar and zoom, laid out
  // as the live view's.
  kRecordSpeedQuarter,  // the speed in a rounded box: 1/4X
  kRecordSpeedHalf,     // 1/2X
  kRecordSpeedOne,      // 1X
  kRecordSpeedTwo,      // 2X
  kRecordSpeedFour,     // 4X
  kRecordPlay,
  kRecordPause,
  kRecordLiveView,  // a screen with a dot on air
  kRecordSegments,  // a strip cut in three
  kRecordCalendar,  // a calendar page
  kRecordSearch,    // a magnifier
  kRecordArrowRight,
  kRecordArrowDown,
  kRecordCheck,
  kRecordCross,
  kRecordSlider,        // a marker pointing down at the strip
  kRecordHandle,        // a disc of the colour ringed white
  kRecordZoomAxis,      // the zoom's scale over the whole picture, a white column
  kRecordZoomAxisDark,  // the same on a dark column
  // The recordings' calendar and record-type list, on the shorter side.
  kCalendarLeft,  // an open chevron to the left
  kCalendarRight,
  kCalendarClose,      // an X
  kCalendarBox,        // a rounded square, the colour its edge
  kCalendarBoxTicked,  // a rounded square of the colour with a white tick
  // The fisheye panel's pointer up at its button, over the whole picture.
  kPointerUp,
  // The talk's hang-up and floating buttons and its chooser's device kinds.
  kTalkHangUp,        // a disc of the colour with a white receiver
  kTalkSuspend,       // a disc of the colour with a white microphone, on the shorter side
  kTalkDeviceLocal,   // a device's screen of the colour with an orange badge: a bar
  kTalkDeviceQuick,   // the badge a plus
  kTalkDeviceShared,  // the badge an arrow out
  kTalkDeviceCloud,   // the badge a cloud
  // The stream choice's tick, laid out on 22 points.
  kStreamTick,
  // The image settings' buttons, laid out on 44 points: a ring of 30 with
  // the parameter's mark (a sign or letters, drawn on each request).
  kImageSetClose,  // an X
  kImageSetReset,  // an arc turning back
  kImageSetRing,   // the ring without a mark
  kImageSetBrightness,
  kImageSetContrast,
  kImageSetSaturation,
  kImageSetSharpness,
  kImageSetNoise2d,
  kImageSetNoise3d,
  kImageSetPicture,     // the picture's turn and mirror choices
  kImageSetMirror,      // left and right swapped
  kImageSetFlip,        // top and bottom swapped
  kImageSetMirrorFlip,  // both
  kImageSetTurnLeft,
  kImageSetTurnRight,
  // The settings' rows and guide, laid out on the points the screens drew them on.
  kOptionArrow,  // a row's chevron, two 1.6-point strokes, on 10 by 16 points
  kGuidePlay,    // a light disc with a play triangle of the colour, on 100 points
  kGuideClose,   // a ring with an X, on 33 by 35 points
  // The diagnosis cards, a point inside the picture.
  kDiagnosisLoading,    // eight dots round a ring, fading in turn
  kDiagnosisSuccess,    // a disc of the colour with a white tick
  kDiagnosisFailure,    // a disc of the colour with a white cross
  kDiagnosisPack,       // a page with three lines
  kDiagnosisNoHistory,  // the page narrower, its edge 4 points
  // The add menu's and the reset guide's artwork.
  kAddDeviceArt,  // a camera outlined beside a disc with a blue plus, on 120 by 84 points
  kResetGuide,    // a recorder's screen showing a code, on 180 by 120 points
  // The PTZ presets' rows, laid out on 22 points.
  kPresetCross,   // an X, 2.2-point stroke
  kPresetTicked,  // a disc of the colour with a white tick
  kPresetRing,    // an empty ring
  // The alarm picture pager's stand-ins, over the whole picture.
  kPagerPlaceholder,  // a framed sun over two hills of the colour on a dark ground
  kPagerGuide,        // two pictures, the arrows between them and a fingertip
  // The fisheye guide's steps, two points inside the picture; the touches
  // and the bowls' fills are the colour, fainter.
  kFishEyeGuideKey,       // the fisheye button with a touch on its corner
  kFishEyeGuideKeyLarge,  // the button larger, untouched
  kFishEyeGuideDrag,      // a touch with arrows out left and right
  kFishEyeGuideSpread,    // two touches moving apart
  kFishEyeGuideModes,     // three mode buttons, the first chosen in the fisheye blue
  kFishEyeGuideArrowDown,
  // The Wi-Fi set-up's pictures of the camera.
  kPageCamera,       // a camera on a stand, the Wi-Fi arcs of the colour above it
  kStepCameraBack,   // the camera from behind, its reset hole of the colour
  kStepCameraFront,  // the camera from the front, its lamp of the colour
  // The feedback's add cell: a plus, 2-point stroke, not smoothed, on 22 points.
  kFeedbackPlus,
  // The device list's reload spinner: three quarters of a ring of the
  // colour, 3-point round stroke, four points inside the picture.
  kReloadRing,
  // The ones with a text in them, drawn on each request.
  kPageHelp,             // a ring of the colour with a bold question mark
  kStepActivationLabel,  // the camera's label: a bar code over its code, in the colour
  // The device manager's kinds: a rounded square of the colour with a white letter.
  kDeviceKindLocal,
  kDeviceKindCloud,
  kDeviceKindShared,
  kDeviceKindQuick,
  // The device manager's actions: a ring of the colour round a sign of the font.
  kDeviceActionUpdate,
  kDeviceActionLive,
  kDeviceActionEdit,
  kDeviceActionNetwork,
  kDeviceActionUpgrade,
  kDeviceActionCloud,
  kDeviceActionAlarmOut,
  kDeviceActionExport,
  kDeviceActionFaces,
  kDeviceActionPlates,
  kDeviceActionShare,
  kDeviceActionRename,
  kDeviceActionDelete,
  kDeviceActionOther,  // a dot, for an action without a sign of its own
  kCount
};

class ZQKitPictures {
 public:
  // The ratio of the application's sharpest screen (1 without one): a
  // picture drawn for it stays sharp on every screen the window moves to.
  static constexpr qreal kScreensRatio = -1;
  // The icon at `size` device-independent pixels, drawn for `dpr` device
  // pixels per one (the pixmap carries that ratio); null for an empty size.
  static QPixmap icon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr = kScreensRatio);
  static QIcon qicon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr = kScreensRatio);
  // How many drawings the set keeps.
  static int cachedCount();
  static void clearCache();
};
