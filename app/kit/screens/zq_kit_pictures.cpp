/*
 * Turns an icon name, a logical size, a colour and a pixel ratio into a painted pixmap. A table in
 * enum order maps the name to its drawing function, and a compile-time check on that order lets
 * the enum value index it directly. ZQKitPictures::icon settles the ratio, refuses what cannot be
 * drawn, then either paints afresh or consults a map shared by all callers and paints only on a
 * miss. The map has no lock, so calls belong on the GUI thread. It starts over when full and is
 * emptied as the application ends.
 */
#include "app/kit/screens/zq_kit_pictures.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

#include "app/kit/screens/zq_kit_pictures_draw.h"

namespace {

using namespace zq_kit_draw;

using Draw = void (*)(QPainter &p, const QRectF &r, const QColor &ink);

// ------------------------------------------------------------ the table

constexpr std::size_t kIcons = static_cast<std::size_t>(ZQKitIcon::kCount);

// One row of the table. The drawing is a plain function pointer, so a row may hold a named
// function or a lambda, but only a lambda without captures; its auto parameters are deduced from
// the Draw signature. The name is there for the order check alone: painting goes by position and
// does not read it.
struct Entry {
  ZQKitIcon name;
  Draw draw;
};

// In the enum's order, which the check below holds it to.
constexpr std::array<Entry, kIcons> kTable = {{
    {ZQKitIcon::kCheckboxNormal, drawCheckboxNormal},
    {ZQKitIcon::kCheckboxSelected, drawCheckboxSelected},
    {ZQKitIcon::kSuccess, drawSuccess},
    {ZQKitIcon::kError, drawError},
    {ZQKitIcon::kMenuArrow, drawMenuArrow},
    {ZQKitIcon::kCheckDisc, drawCheckDisc},
    {ZQKitIcon::kThumbPlaceholder, drawThumbPlaceholder},
    {ZQKitIcon::kVideoBadge, drawVideoBadge},
    {ZQKitIcon::kChevronDown, [](auto &p, auto &r, auto &ink) { drawChevron(p, r, ink, false); }},
    {ZQKitIcon::kChevronUp, [](auto &p, auto &r, auto &ink) { drawChevron(p, r, ink, true); }},
    {ZQKitIcon::kNextPage, drawNextPage},
    {ZQKitIcon::kCross, drawCross},
    {ZQKitIcon::kRoundTick, drawRoundTick},
    {ZQKitIcon::kEnvelopeOpen, drawEnvelopeOpen},
    {ZQKitIcon::kShareUp, drawShareUp},
    {ZQKitIcon::kBin, drawBin},
    {ZQKitIcon::kRecorder, drawRecorder},
    {ZQKitIcon::kRelay, drawRelay},
    {ZQKitIcon::kBell, [](auto &p, auto &r, auto &ink) { bellIn(p, r, ink); }},
    {ZQKitIcon::kNoEvents, drawNoEvents},
    {ZQKitIcon::kPagerBack, drawPagerBack},
    {ZQKitIcon::kPagerShare, drawPagerShare},
    {ZQKitIcon::kPagerExport, drawPagerExport},
    {ZQKitIcon::kPagerPlay, drawPagerPlay},
    {ZQKitIcon::kPagerCatch, drawPagerCatch},
    {ZQKitIcon::kPicturePlaceholder, drawPicturePlaceholder},
    {ZQKitIcon::kNoFile, drawNoFile},
    {ZQKitIcon::kFileSelected, [](auto &p, auto &r, auto &ink) { fileDot(p, r, ink, true); }},
    {ZQKitIcon::kFileUnselected, [](auto &p, auto &r, auto &ink) { fileDot(p, r, ink, false); }},
    {ZQKitIcon::kPlayMark, drawPlayMark},
    {ZQKitIcon::kFileSelectAll, drawFileSelectAll},
    {ZQKitIcon::kFileShare,
     [](auto &p, auto &r, auto &ink) {
       // fileBarBox is an argument here, so it has run with the painter before the mark function
       // begins. The last argument is the shorter side of the whole icon rather than of that box:
       // 24 for an icon of 40 by 24.
       fileShareMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileExport,
     [](auto &p, auto &r, auto &ink) {
       fileExportMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileDelete,
     [](auto &p, auto &r, auto &ink) {
       fileDeleteMark(p, fileBarBox(p, r, ink, 0.18), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kFileTimeAlarm, drawFileTimeAlarm},
    {ZQKitIcon::kFilePictureAlarm, drawFilePictureAlarm},
    {ZQKitIcon::kFileVideoAlarm, drawFileVideoAlarm},
    {ZQKitIcon::kVideoPlay, drawVideoPlay},
    {ZQKitIcon::kVideoPause, drawVideoPause},
    {ZQKitIcon::kVideoShare,
     [](auto &p, auto &r, auto &ink) {
       // The three video marks share their drawing functions with the file marks above and differ
       // only in passing 0.2 instead of 0.18 to fileBarBox, so a change to one of those functions
       // shows in both sets.
       fileShareMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoExport,
     [](auto &p, auto &r, auto &ink) {
       fileExportMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoDelete,
     [](auto &p, auto &r, auto &ink) {
       fileDeleteMark(p, fileBarBox(p, r, ink, 0.2), std::min(r.width(), r.height()));
     }},
    {ZQKitIcon::kVideoReturn, drawVideoReturn},
    {ZQKitIcon::kDot, drawDot},
    {ZQKitIcon::kRowChecked, drawRowChecked},
    {ZQKitIcon::kRowUnchecked, drawRowUnchecked},
    {ZQKitIcon::kRowRing, [](auto &p, auto &r, auto &ink) { rowRing(p, r, ink); }},
    {ZQKitIcon::kRowLive, drawRowLive},
    {ZQKitIcon::kRowPlayback, drawRowPlayback},
    {ZQKitIcon::kRowExamine, drawRowExamine},
    {ZQKitIcon::kRowPicture, drawRowPicture},
    {ZQKitIcon::kSpeechBubble, drawSpeechBubble},
    {ZQKitIcon::kChannelCamera, drawChannelCamera},
    {ZQKitIcon::kTimeChecked, [](auto &p, auto &r, auto &ink) { timeCheck(p, r, true, ink); }},
    {ZQKitIcon::kTimeUnchecked, [](auto &p, auto &r, auto &ink) { timeCheck(p, r, false, ink); }},
    {ZQKitIcon::kPlus, drawPlus},
    {ZQKitIcon::kMinusDisc, drawMinusDisc},
    {ZQKitIcon::kTreeRecorder, drawTreeRecorder},
    {ZQKitIcon::kTreeCloud, drawTreeCloud},
    {ZQKitIcon::kTreeCloudQuick, drawTreeCloudQuick},
    {ZQKitIcon::kTreeShared, drawTreeShared},
    {ZQKitIcon::kTreeChannelOff, drawTreeChannelOff},
    {ZQKitIcon::kStar, drawStar},
    {ZQKitIcon::kTreeArrowDown, [](auto &p, auto &r, auto &ink) { treeArrow(p, r, true, ink); }},
    {ZQKitIcon::kTreeArrowRight, [](auto &p, auto &r, auto &ink) { treeArrow(p, r, false, ink); }},
    {ZQKitIcon::kTreeChecked, drawTreeChecked},
    {ZQKitIcon::kTreeUnchecked,
     [](auto &p, auto &r, auto &ink) { treeEmptyBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kTreeDisabled,
     [](auto &p, auto &r,
        auto &ink) { treeEmptyBox(p, r, ink, ZQKitStyle::colour(ZQKitPalette::kTreeBoxGrey)); }},
    {ZQKitIcon::kTreePartial, drawTreePartial},
    {ZQKitIcon::kNoDevicesScreen, drawNoDevicesScreen},
    {ZQKitIcon::kQrFinders, drawQrFinders},
    {ZQKitIcon::kRowCloud, drawRowCloud},
    {ZQKitIcon::kStandCamera, drawStandCamera},
    {ZQKitIcon::kRowChevronRight, drawRowChevronRight},
    {ZQKitIcon::kRowTick, drawRowTick},
    {ZQKitIcon::kRowBox, drawRowBox},
    {ZQKitIcon::kSignalBarsNone, drawSignalBarsNone},
    {ZQKitIcon::kSignalBars1, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 1); }},
    {ZQKitIcon::kSignalBars2, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 2); }},
    {ZQKitIcon::kSignalBars3, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 3); }},
    {ZQKitIcon::kSignalBars4, [](auto &p, auto &r, auto &ink) { signalBars(p, r, ink, 4); }},
    {ZQKitIcon::kMoreDots, drawMoreDots},
    {ZQKitIcon::kSearch, drawSearch},
    {ZQKitIcon::kNoDevicesLine, drawNoDevicesLine},
    {ZQKitIcon::kScanReturn, drawScanReturn},
    {ZQKitIcon::kScanEdit, drawScanEdit},
    {ZQKitIcon::kScanPicture, drawScanPicture},
    {ZQKitIcon::kScanTorch, drawScanTorch},
    {ZQKitIcon::kResultSuccess, drawResultSuccess},
    {ZQKitIcon::kResultFailure, drawResultFailure},
    {ZQKitIcon::kNoItemFolder, drawNoItemFolder},
    {ZQKitIcon::kCameraLens, [](auto &p, auto &r, auto &ink) { cameraLens(p, r, ink, false); }},
    {ZQKitIcon::kChannelLens, [](auto &p, auto &r, auto &ink) { cameraLens(p, r, ink, true); }},
    {ZQKitIcon::kCrossThin, drawCrossThin},
    {ZQKitIcon::kCloudUpdate, drawCloudUpdate},
    {ZQKitIcon::kBarClose, drawBarClose},
    {ZQKitIcon::kBarSearch, drawBarSearch},
    {ZQKitIcon::kBarClearText, drawBarClearText},
    {ZQKitIcon::kCrossSmall, drawCrossSmall},
    {ZQKitIcon::kEyeOpen, [](auto &p, auto &r, auto &ink) { eye(p, r, ink, true); }},
    {ZQKitIcon::kEyeShut, [](auto &p, auto &r, auto &ink) { eye(p, r, ink, false); }},
    {ZQKitIcon::kChevronRightThin, drawChevronRightThin},
    {ZQKitIcon::kQrRoundBox, drawQrRoundBox},
    {ZQKitIcon::kQrRoundTick, drawQrRoundTick},
    {ZQKitIcon::kQrRoundPartial, drawQrRoundPartial},
    {ZQKitIcon::kQrCode, drawQrCode},
    {ZQKitIcon::kQrCloud, drawQrCloud},
    {ZQKitIcon::kQrSearch, drawQrSearch},
    {ZQKitIcon::kUserBox, [](auto &p, auto &r, auto &ink) { userBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kUserTicked, drawUserTicked},
    {ZQKitIcon::kRightBox, [](auto &p, auto &r, auto &ink) { rightBox(p, r, ink, Qt::white); }},
    {ZQKitIcon::kRightTicked, drawRightTicked},
    {ZQKitIcon::kMenuSquare, [](auto &p, auto &r, auto &ink) { menuEntry(p, r, ink, false); }},
    {ZQKitIcon::kMenuRound, [](auto &p, auto &r, auto &ink) { menuEntry(p, r, ink, true); }},
    {ZQKitIcon::kCellArrow, drawCellArrow},
    {ZQKitIcon::kProtectionTick, drawProtectionTick},
    {ZQKitIcon::kInsetDot, drawInsetDot},
    {ZQKitIcon::kBadgeTick, drawBadgeTick},
    {ZQKitIcon::kBadgeCross, drawBadgeCross},
    {ZQKitIcon::kCropClose, drawCropClose},
    {ZQKitIcon::kCropConfirm, drawCropConfirm},
    {ZQKitIcon::kCropBack, drawCropBack},
    {ZQKitIcon::kLibraryFolder,
     [](auto &p, auto &r, auto &ink) { libraryFolder(p, r.adjusted(1, 1, -1, -1), ink); }},
    {ZQKitIcon::kNoLibrary, drawNoLibrary},
    {ZQKitIcon::kAddFace, drawAddFace},
    {ZQKitIcon::kPlayerPlay, drawPlayerPlay},
    {ZQKitIcon::kPlayerPause, drawPlayerPause},
    {ZQKitIcon::kPlayerKnob, drawPlayerKnob},
    {ZQKitIcon::kPlayerBack, drawPlayerBack},
    {ZQKitIcon::kStepReturn, drawStepReturn},
    {ZQKitIcon::kStepChevronRight, drawStepChevronRight},
    {ZQKitIcon::kStepClose, drawStepClose},
    {ZQKitIcon::kStepEye, drawStepEye},
    {ZQKitIcon::kStepEyeStruck, drawStepEyeStruck},
    {ZQKitIcon::kStepScan, drawStepScan},
    {ZQKitIcon::kStepCheckOff, drawStepCheckOff},
    {ZQKitIcon::kStepCheckOn, drawStepCheckOn},
    {ZQKitIcon::kStepWifiSignal, drawStepWifiSignal},
    {ZQKitIcon::kPageBoxOff, [](auto &p, auto &r, auto &ink) { pageBox(p, r, ink, false); }},
    {ZQKitIcon::kPageBoxOn, [](auto &p, auto &r, auto &ink) { pageBox(p, r, ink, true); }},
    {ZQKitIcon::kPageFinders, drawPageFinders},
    {ZQKitIcon::kPageHotspot, drawPageHotspot},
    {ZQKitIcon::kPageEye, [](auto &p, auto &r, auto &ink) { pageEye(p, r, ink, false); }},
    {ZQKitIcon::kPageEyeStruck, [](auto &p, auto &r, auto &ink) { pageEye(p, r, ink, true); }},
    {ZQKitIcon::kCamClose, drawCamClose},
    {ZQKitIcon::kCamFlash,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Plain); }},
    {ZQKitIcon::kCamFlashOn,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::On); }},
    {ZQKitIcon::kCamFlashOff,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Off); }},
    {ZQKitIcon::kCamFlashAuto,
     [](auto &p, auto &r, auto &ink) { camFlash(p, r, ink, CamFlash::Auto); }},
    {ZQKitIcon::kCamSwitch, drawCamSwitch},
    {ZQKitIcon::kCamShutter, drawCamShutter},
    {ZQKitIcon::kCamAlbum, drawCamAlbum},
    {ZQKitIcon::kCamFace, drawCamFace},
    {ZQKitIcon::kLiveSnapshot, drawLiveSnapshot},
    {ZQKitIcon::kLiveRecord, drawLiveRecord},
    {ZQKitIcon::kLiveAddVideo, drawLiveAddVideo},
    {ZQKitIcon::kLiveGrid1, drawLiveGrid1},
    {ZQKitIcon::kLiveGrid4, drawLiveGrid4},
    {ZQKitIcon::kLiveGrid6, drawLiveGrid6},
    {ZQKitIcon::kLiveGrid9, drawLiveGrid9},
    {ZQKitIcon::kLiveGrid12, drawLiveGrid12},
    {ZQKitIcon::kLiveGrid16, drawLiveGrid16},
    {ZQKitIcon::kLiveSound, drawLiveSound},
    {ZQKitIcon::kLiveSoundOff, drawLiveSoundOff},
    {ZQKitIcon::kLivePtz, drawLivePtz},
    {ZQKitIcon::kLiveFavorites, drawLiveFavorites},
    {ZQKitIcon::kLiveTalk, drawLiveTalk},
    {ZQKitIcon::kLiveTalkOff, drawLiveTalkOff},
    {ZQKitIcon::kLiveTalkDevice, drawLiveTalkDevice},
    {ZQKitIcon::kLiveOutput, drawLiveOutput},
    {ZQKitIcon::kLiveResume, drawLiveResume},
    {ZQKitIcon::kPaneRetry, drawPaneRetry},
    {ZQKitIcon::kLiveOffAll, drawLiveOffAll},
    {ZQKitIcon::kLiveAdjust, drawLiveAdjust},
    {ZQKitIcon::kLiveGear, drawLiveGear},
    {ZQKitIcon::kLiveQualityHd, drawLiveQualityHd},
    {ZQKitIcon::kLiveQualitySd, drawLiveQualitySd},
    {ZQKitIcon::kLiveQualityLd, drawLiveQualityLd},
    {ZQKitIcon::kLiveCustom, drawLiveCustom},
    {ZQKitIcon::kLiveDustbin, drawLiveDustbin},
    {ZQKitIcon::kLiveDustbinOpen, drawLiveDustbinOpen},
    {ZQKitIcon::kLiveBack, drawLiveBack},
    {ZQKitIcon::kLiveMenu, drawLiveMenu},
    {ZQKitIcon::kLiveFullScreen, drawLiveFullScreen},
    {ZQKitIcon::kLiveFishEye, drawLiveFishEye},
    {ZQKitIcon::kLivePlayback, drawLivePlayback},
    {ZQKitIcon::kLiveZoom, drawLiveZoom},
    {ZQKitIcon::kLiveFocus, drawLiveFocus},
    {ZQKitIcon::kLivePresetAdd, drawLivePresetAdd},
    {ZQKitIcon::kLivePreset, drawLivePreset},
    {ZQKitIcon::kLivePlus, drawLivePlus},
    {ZQKitIcon::kLiveMinus, drawLiveMinus},
    {ZQKitIcon::kLiveCheckbox, drawLiveCheckbox},
    {ZQKitIcon::kRecordSpeedQuarter, drawRecordSpeedQuarter},
    {ZQKitIcon::kRecordSpeedHalf, drawRecordSpeedHalf},
    {ZQKitIcon::kRecordSpeedOne, drawRecordSpeedOne},
    {ZQKitIcon::kRecordSpeedTwo, drawRecordSpeedTwo},
    {ZQKitIcon::kRecordSpeedFour, drawRecordSpeedFour},
    {ZQKitIcon::kRecordPlay, drawRecordPlay},
    {ZQKitIcon::kRecordPause, drawRecordPause},
    {ZQKitIcon::kRecordLiveView, drawRecordLiveView},
    {ZQKitIcon::kRecordSegments, drawRecordSegments},
    {ZQKitIcon::kRecordCalendar, drawRecordCalendar},
    {ZQKitIcon::kRecordSearch, drawRecordSearch},
    {ZQKitIcon::kRecordArrowRight, drawRecordArrowRight},
    {ZQKitIcon::kRecordArrowDown, drawRecordArrowDown},
    {ZQKitIcon::kRecordCheck, drawRecordCheck},
    {ZQKitIcon::kRecordCross, drawRecordCross},
    {ZQKitIcon::kRecordSlider, drawRecordSlider},
    {ZQKitIcon::kRecordHandle, drawRecordHandle},
    {ZQKitIcon::kRecordZoomAxis,
     [](auto &p, auto &r, auto &ink) { recordZoomAxis(p, r, ink, false); }},
    {ZQKitIcon::kRecordZoomAxisDark,
     [](auto &p, auto &r, auto &ink) { recordZoomAxis(p, r, ink, true); }},
    {ZQKitIcon::kCalendarLeft, [](auto &p, auto &r, auto &ink) { calendarChevron(p, r, ink, 1); }},
    {ZQKitIcon::kCalendarRight,
     [](auto &p, auto &r, auto &ink) { calendarChevron(p, r, ink, -1); }},
    {ZQKitIcon::kCalendarClose, drawCalendarClose},
    {ZQKitIcon::kCalendarBox, drawCalendarBox},
    {ZQKitIcon::kCalendarBoxTicked, drawCalendarBoxTicked},
    {ZQKitIcon::kPointerUp, drawPointerUp},
    {ZQKitIcon::kTalkHangUp, drawTalkHangUp},
    {ZQKitIcon::kTalkSuspend, drawTalkSuspend},
    {ZQKitIcon::kTalkDeviceLocal,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Local); }},
    {ZQKitIcon::kTalkDeviceQuick,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Quick); }},
    {ZQKitIcon::kTalkDeviceShared,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Shared); }},
    {ZQKitIcon::kTalkDeviceCloud,
     [](auto &p, auto &r, auto &ink) { talkDevice(p, r, ink, TalkBadge::Cloud); }},
    {ZQKitIcon::kStreamTick, drawStreamTick},
    {ZQKitIcon::kImageSetClose, drawImageSetClose},
    {ZQKitIcon::kImageSetReset, drawImageSetReset},
    {ZQKitIcon::kImageSetRing, [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, {}); }},
    {ZQKitIcon::kImageSetBrightness,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("☀")); }},
    {ZQKitIcon::kImageSetContrast,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("S")); }},
    {ZQKitIcon::kImageSetSaturation,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("C")); }},
    {ZQKitIcon::kImageSetSharpness,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("▲")); }},
    {ZQKitIcon::kImageSetNoise2d,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("2D")); }},
    {ZQKitIcon::kImageSetNoise3d,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QStringLiteral("3D")); }},
    {ZQKitIcon::kImageSetPicture,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("◧")); }},
    {ZQKitIcon::kImageSetMirror,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("⇔")); }},
    {ZQKitIcon::kImageSetFlip,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("⇕")); }},
    {ZQKitIcon::kImageSetMirrorFlip,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("✣")); }},
    {ZQKitIcon::kImageSetTurnLeft,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("↺")); }},
    {ZQKitIcon::kImageSetTurnRight,
     [](auto &p, auto &r, auto &ink) { imageSetMarked(p, r, ink, QString::fromUtf8("↻")); }},
    {ZQKitIcon::kOptionArrow, drawOptionArrow},
    {ZQKitIcon::kGuidePlay, drawGuidePlay},
    {ZQKitIcon::kGuideClose, drawGuideClose},
    {ZQKitIcon::kDiagnosisLoading, drawDiagnosisLoading},
    {ZQKitIcon::kDiagnosisSuccess,
     [](auto &p, auto &r, auto &ink) { diagnosisResult(p, r, ink, true); }},
    {ZQKitIcon::kDiagnosisFailure,
     [](auto &p, auto &r, auto &ink) { diagnosisResult(p, r, ink, false); }},
    {ZQKitIcon::kDiagnosisPack,
     [](auto &p, auto &r, auto &ink) { diagnosisPage(p, r, ink, false); }},
    {ZQKitIcon::kDiagnosisNoHistory,
     [](auto &p, auto &r, auto &ink) { diagnosisPage(p, r, ink, true); }},
    {ZQKitIcon::kAddDeviceArt, drawAddDeviceArt},
    {ZQKitIcon::kResetGuide, drawResetGuide},
    {ZQKitIcon::kPresetCross, drawPresetCross},
    {ZQKitIcon::kPresetTicked, drawCheckDisc},  // the kit's ticked disc
    {ZQKitIcon::kPresetRing, drawPresetRing},
    {ZQKitIcon::kPagerPlaceholder, drawPagerPlaceholder},
    {ZQKitIcon::kPagerGuide, drawPagerGuide},
    {ZQKitIcon::kFishEyeGuideKey,
     [](auto &p, auto &r, auto &ink) { fishEyeKey(p, r, ink, false); }},
    {ZQKitIcon::kFishEyeGuideKeyLarge,
     [](auto &p, auto &r, auto &ink) { fishEyeKey(p, r, ink, true); }},
    {ZQKitIcon::kFishEyeGuideDrag, drawFishEyeGuideDrag},
    {ZQKitIcon::kFishEyeGuideSpread, drawFishEyeGuideSpread},
    {ZQKitIcon::kFishEyeGuideModes, drawFishEyeGuideModes},
    {ZQKitIcon::kFishEyeGuideArrowDown, drawFishEyeGuideArrowDown},
    {ZQKitIcon::kPageCamera, drawPageCamera},
    {ZQKitIcon::kStepCameraBack, drawStepCameraBack},
    {ZQKitIcon::kStepCameraFront, drawStepCameraFront},
    {ZQKitIcon::kFeedbackPlus, drawFeedbackPlus},
    {ZQKitIcon::kReloadRing, drawReloadRing},
    {ZQKitIcon::kPageHelp, drawPageHelp},
    {ZQKitIcon::kStepActivationLabel, drawStepActivationLabel},
    {ZQKitIcon::kDeviceKindLocal, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "L"); }},
    {ZQKitIcon::kDeviceKindCloud, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "C"); }},
    {ZQKitIcon::kDeviceKindShared, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "S"); }},
    {ZQKitIcon::kDeviceKindQuick, [](auto &p, auto &r, auto &ink) { deviceKind(p, r, ink, "Q"); }},
    {ZQKitIcon::kDeviceActionUpdate,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "↻"); }},
    {ZQKitIcon::kDeviceActionLive,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "▶"); }},
    {ZQKitIcon::kDeviceActionEdit,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "✎"); }},
    {ZQKitIcon::kDeviceActionNetwork,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⇅"); }},
    {ZQKitIcon::kDeviceActionUpgrade,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "↑"); }},
    {ZQKitIcon::kDeviceActionCloud,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "☁"); }},
    {ZQKitIcon::kDeviceActionAlarmOut,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "!"); }},
    {ZQKitIcon::kDeviceActionExport,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⇪"); }},
    {ZQKitIcon::kDeviceActionFaces,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "☺"); }},
    {ZQKitIcon::kDeviceActionPlates,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "▭"); }},
    {ZQKitIcon::kDeviceActionShare,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "⤴"); }},
    {ZQKitIcon::kDeviceActionRename,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "A"); }},
    {ZQKitIcon::kDeviceActionDelete,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "✕"); }},
    {ZQKitIcon::kDeviceActionOther,
     [](auto &p, auto &r, auto &ink) { deviceAction(p, r, ink, "•"); }},
}};

// Compares each row's name with its position. Two swapped rows fail at the first of them. A
// missing row fails too: the array's length is fixed by kCount, so a table that is one short ends
// in a zero-filled row, whose name is 0 and whose drawing is null, and 0 does not match the last
// position. Without this check a misplaced row would compile and paint another icon's picture.
constexpr bool tableInOrder() {
  for (std::size_t i = 0; i < kIcons; ++i)
    if (static_cast<std::size_t>(kTable[i].name) != i || kTable[i].draw == nullptr) return false;
  return true;
}
// Adding an icon to the enum ahead of kCount makes the table one longer, so the build stops here
// until a row for it stands at the same position.
static_assert(tableInOrder(), "one drawing per icon, in the enum's order");

// The ratio in hundredths: two requests a rounding apart are one picture.
using Key = std::tuple<int, int, int, QRgb, int>;

// The one set of kept pictures, created on first use. A key holds the icon's index, the logical
// width and height, the colour as 8-bit channels with alpha, and the ratio in hundredths. Anything
// new that changes how an icon is painted has to join the key, or a request would be answered with
// a picture painted under other conditions.
std::map<Key, QPixmap> &cache() {
  static std::map<Key, QPixmap> pictures;
  return pictures;
}

// Past this many the set starts over rather than grow without end (a
// window resized pixel by pixel asks for a new size each time).
constexpr std::size_t kMostKept = 1024;

// A plain function because qAddPostRoutine takes a function pointer. The map is a static object
// and would otherwise be destroyed only after main has returned, when the application its pixmaps
// depend on may be gone.
void clearAtExit() { cache().clear(); }

// The icons with a text in them. The same text drawn later in the
// program's life does not always come out as it did at its start (a shade
// apart at its edges), so these are drawn on each request, as the screens
// always drew them, rather than kept from the first.
bool drawnEachTime(ZQKitIcon name) {
  // A new icon that paints text needs a case here; nothing checks that for the maintainer, unlike
  // the order of the table.
  switch (name) {
    case ZQKitIcon::kLiveQualityHd:
    case ZQKitIcon::kLiveQualitySd:
    case ZQKitIcon::kLiveQualityLd:
    case ZQKitIcon::kRecordSpeedQuarter:
    case ZQKitIcon::kRecordSpeedHalf:
    case ZQKitIcon::kRecordSpeedOne:
    case ZQKitIcon::kRecordSpeedTwo:
    case ZQKitIcon::kRecordSpeedFour:
    // These icons pass a letter or symbol to imageSetMarked. kImageSetRing uses the same function
    // but is not listed, so its picture is kept.
    case ZQKitIcon::kImageSetBrightness:
    case ZQKitIcon::kImageSetContrast:
    case ZQKitIcon::kImageSetSaturation:
    case ZQKitIcon::kImageSetSharpness:
    case ZQKitIcon::kImageSetNoise2d:
    case ZQKitIcon::kImageSetNoise3d:
    case ZQKitIcon::kImageSetPicture:
    case ZQKitIcon::kImageSetMirror:
    case ZQKitIcon::kImageSetFlip:
    case ZQKitIcon::kImageSetMirrorFlip:
    case ZQKitIcon::kImageSetTurnLeft:
    case ZQKitIcon::kImageSetTurnRight:
    case ZQKitIcon::kPageHelp:
    case ZQKitIcon::kStepActivationLabel:
    // The device kinds are painted with a letter, and the device actions below them with a letter
    // or symbol, so both groups are listed whole.
    case ZQKitIcon::kDeviceKindLocal:
    case ZQKitIcon::kDeviceKindCloud:
    case ZQKitIcon::kDeviceKindShared:
    case ZQKitIcon::kDeviceKindQuick:
    case ZQKitIcon::kDeviceActionUpdate:
    case ZQKitIcon::kDeviceActionLive:
    case ZQKitIcon::kDeviceActionEdit:
    case ZQKitIcon::kDeviceActionNetwork:
    case ZQKitIcon::kDeviceActionUpgrade:
    case ZQKitIcon::kDeviceActionCloud:
    case ZQKitIcon::kDeviceActionAlarmOut:
    case ZQKitIcon::kDeviceActionExport:
    case ZQKitIcon::kDeviceActionFaces:
    case ZQKitIcon::kDeviceActionPlates:
    case ZQKitIcon::kDeviceActionShare:
    case ZQKitIcon::kDeviceActionRename:
    case ZQKitIcon::kDeviceActionDelete:
    // All the cases above share this return.
    case ZQKitIcon::kDeviceActionOther: return true;
    // Being kept is the default, so an icon that is left out of the list is painted once for each
    // key and then served from the set.
    default: return false;
  }
}

// Paints one icon without looking at the set. It relies on its caller for a name inside the table,
// a size that is not empty and a ratio above zero; icon() checks all three before either of its
// calls.
QPixmap draw(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  // The size in device pixels, rounded up so that a fractional last row or column still has room.
  // An icon of 15 by 15 at a ratio of 1.5 needs 22.5 pixels a side and gets 23; rounding down
  // would clip its edge.
  QPixmap picture(QSize(static_cast<int>(std::ceil(size.width() * dpr)),
                        static_cast<int>(std::ceil(size.height() * dpr))));
  // Set before the painter is opened, so that the painter works in logical units and the drawing
  // functions need not know the ratio. With a ratio of 2, a 20 by 20 icon is still painted in a 20
  // by 20 rectangle, on 40 by 40 pixels.
  picture.setDevicePixelRatio(dpr);
  // A new pixmap's contents are undefined, so whatever the drawing leaves untouched has to be made
  // transparent first.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The index is used unchecked. The rectangle has the logical size that was asked for, not the
  // rounded-up one, so an icon keeps its proportions at fractional ratios.
  kTable[static_cast<std::size_t>(name)].draw(p, QRectF(0, 0, size.width(), size.height()), colour);
  return picture;
}

}  // namespace

// Answers a null pixmap for a request that cannot be drawn, so callers need no check of their own
// beforehand. The steps depend on their order: the ratio is settled before it is validated and put
// into the key, the name is validated before it is used as an index, and the icons that are
// painted each time leave before the set is searched or changed.
QPixmap ZQKitPictures::icon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  // kScreensRatio stands for the application's own ratio, which Qt gives as the highest among its
  // screens. It is replaced here by a real number of at least 1, or by 1 when there is no
  // application object. A request made this way on a screen of ratio 2 therefore shares its
  // picture with one that passes 2 outright.
  if (dpr == kScreensRatio) dpr = std::max<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
  // The conversion is to an unsigned type, so a negative value turns into a huge one and the
  // single upper bound below refuses it too.
  const auto index = static_cast<std::size_t>(name);
  // kCount itself is refused, being one past the last row. A size with either side zero or
  // negative is refused as well, 0 by 20 for example. The ratio test is written as a negation so
  // that NaN fails it; a test for dpr <= 0 would let NaN through.
  if (index >= kIcons || !size.isValid() || size.isEmpty() || !(dpr > 0)) return {};
  // These pictures do not enter the set, so they neither use up its room nor count in cachedCount.
  if (drawnEachTime(name)) return draw(name, size, colour, dpr);
  // Ratios of 1.0 and 1.004 both give 100 and share whichever picture was painted first, while
  // 1.25 gives 125 and gets its own. The key goes by icon rather than by drawing function, so
  // kCheckDisc and kPresetTicked, which share drawCheckDisc, are kept as two pictures.
  const Key key{static_cast<int>(index), size.width(), size.height(), colour.rgba(),
                static_cast<int>(std::lround(dpr * 100))};
  auto &pictures = cache();
  // Returned by value, which is cheap because QPixmap shares its pixels between copies. A caller
  // that paints on its copy detaches it first, so the kept picture stays as it was.
  if (const auto found = pictures.find(key); found != pictures.end()) return found->second;
  // Registration happens once, and only when an application object exists. A miss before that
  // leaves the flag false, so a later miss tries again.
  static bool registered = false;
  if (!registered && QCoreApplication::instance()) {
    // Pixmaps outlive no application: the set empties with it.
    qAddPostRoutine(clearAtExit);
    registered = true;
  }
  // Checked before adding, so the set holds at most 1024 pictures: the miss that finds 1024
  // empties it and leaves just its own. Pictures already handed out stay valid, since their
  // holders share the pixels.
  if (pictures.size() >= kMostKept) pictures.clear();
  QPixmap picture = draw(name, size, colour, dpr);
  // The search above found no such key, so this adds an entry. The set and the caller then share
  // the same pixels.
  pictures.emplace(key, picture);
  return picture;
}

// The QIcon holds the single pixmap made for this size and ratio, and is built anew on each call
// while the pixmap comes through icon(). A refused request gives a null icon.
QIcon ZQKitPictures::qicon(ZQKitIcon name, QSize size, const QColor &colour, qreal dpr) {
  return QIcon(icon(name, size, colour, dpr));
}

// Counts the pictures held now, not those painted so far: it falls back when the set starts over.
int ZQKitPictures::cachedCount() { return static_cast<int>(cache().size()); }

// Pixmaps that callers still hold are unaffected. The routine registered for the application's end
// stays registered, so the set can fill again without further setup.
void ZQKitPictures::clearCache() { cache().clear(); }
