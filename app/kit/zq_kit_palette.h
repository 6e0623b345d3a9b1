#pragma once
// The app's colours by role, its type sizes and its metrics: the one place a
// screen takes a colour, a size or a corner from. Qt-free; on Qt the kit's
// ZQKitStyle (app/kit/screens/zq_kit_style.h) turns them into colours and
// sheet texts and keeps the roles' sheets.
//
// Colours are 0xRRGGBB. Shades that differ by a step nobody would see are
// still kept apart where screens use both, so every screen draws exactly the
// colour it always drew; the odd ones a single screen uses keep a name here
// too rather than a hex text in the screen.

#include <cstdint>

namespace ZQKitPalette {

// Text.
inline constexpr std::uint32_t kText = 0x333333;           // titles and body text
inline constexpr std::uint32_t kListText = 0x424242;       // rows' and lists' text
inline constexpr std::uint32_t kSecondaryText = 0x666666;  // details beside a title
inline constexpr std::uint32_t kGreyText = 0x707070;       // section letters, muted labels
inline constexpr std::uint32_t kMutedText = 0x888888;      // small notes
inline constexpr std::uint32_t kHint = 0x999999;           // hints and placeholders' notes
inline constexpr std::uint32_t kFaint = 0xB2B2B2;          // disabled text, empty values
inline constexpr std::uint32_t kSlateText = 0x778899;      // a device list's dim names
inline constexpr std::uint32_t kDisabledText = 0x9E9E9E;   // a disabled field's text, idle marks
inline constexpr std::uint32_t kArrowGrey = 0xB0B0B0;      // chevrons, buttons not chosen
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

// Lines.
inline constexpr std::uint32_t kLine = 0xE6E6E6;       // a row's bottom line, disabled fills
inline constexpr std::uint32_t kLineLight = 0xE5E5E5;  // bars' top lines
inline constexpr std::uint32_t kDivider = 0xEEEEEE;
inline constexpr std::uint32_t kBorder = 0xD9D9D9;       // an alert's frame
inline constexpr std::uint32_t kToolbarLine = 0xE1E1E1;  // a bottom tool bar's top line
inline constexpr std::uint32_t kFieldBorder = 0xDDDDDD;  // fields' and outlined buttons' frames
inline constexpr std::uint32_t kPickerLine = 0xCDCDCD;   // pickers' and alerts' separators
inline constexpr std::uint32_t kOutline = 0xCCCCCC;      // a switch's and a drawn frame's edge
inline constexpr std::uint32_t kUnchecked = 0xC2C2C2;    // an empty tick box, a row's ">"
inline constexpr std::uint32_t kAlertField = 0xD5D5D5;   // an alert's text field's frame
inline constexpr std::uint32_t kAlertFrame = 0x808080;   // the plain alert's frame, at an alpha
inline constexpr std::uint32_t kNoticeRule = 0xCCCCCC;   // the notice alert's rule, at an alpha
inline constexpr std::uint32_t kTickBoxOff = 0x999999;   // the kit's drawn tick box not ticked

// Grounds.
inline constexpr std::uint32_t kBackground = 0xF2F3F7;  // grouped screens' ground, pressed rows
inline constexpr std::uint32_t kPanel = 0xFFFFFF;       // rows, cards and bars
inline constexpr std::uint32_t kGroundGrey = 0xF0F0F0;
inline constexpr std::uint32_t kGroundLight = 0xF2F2F2;
inline constexpr std::uint32_t kGroundSoft = 0xF5F5F5;  // the account forms' ground
inline constexpr std::uint32_t kGroundPale = 0xF7F7F7;
inline constexpr std::uint32_t kBar = 0xFAFAFA;              // a bottom tool bar
inline constexpr std::uint32_t kPlaceholderFill = 0xD8D8D8;  // an empty thumbnail, a thin rule
inline constexpr std::uint32_t kPictureGround = 0xD6D6D6;    // a file's picture before it loads
inline constexpr std::uint32_t kDisabledFill = 0xB1B1B1;     // a disabled filled button
inline constexpr std::uint32_t kNavigationGrey = 0x7E7F7F;   // a bar when no theme colours it
inline constexpr std::uint32_t kThemeBarDark = 0x1B1B1B;     // the built-in theme's landscape bar
inline constexpr std::uint32_t kToastGround = 0x333333;      // the saved-file toast, at an alpha
inline constexpr std::uint32_t kMenuCard = 0x333333;         // the dark menu cards, at an alpha

// Accents.
inline constexpr std::uint32_t kAccent = 0x4D97E4;     // the app's blue: selected marks, links
inline constexpr std::uint32_t kThemeBlue = 0x1B86FC;  // the built-in theme's bar and link blue
inline constexpr std::uint32_t kScanBlue = 0x4A96E5;   // the scan screens' help links
inline constexpr std::uint32_t kBrightBlue = 0x268CF8;
inline constexpr std::uint32_t kButtonBlue = 0x1E88F7;
inline constexpr std::uint32_t kLoginBlue = 0x3D7CF5;  // the cloud login's ground and buttons
inline constexpr std::uint32_t kPaleBlue = 0xDEE2ED;
inline constexpr std::uint32_t kThemeBlueHeld = 0x1471DC;  // the built-in theme's bar button held
inline constexpr std::uint32_t kNoticeActionHeld = 0x80BCFF;  // the notice alert's buttons held

// Warnings.
inline constexpr std::uint32_t kDestructive = 0xFF3B30;  // delete actions and badges
inline constexpr std::uint32_t kAlertRed = 0xF43531;

// The device screens.
inline constexpr std::uint32_t kChosenChannel = 0xE8E8E8;    // a chosen channel's row in the tree
inline constexpr std::uint32_t kTreeChannelOff = 0xA0A0A0;   // the tree's off-line channel
inline constexpr std::uint32_t kFavoriteStar = 0xF5A623;     // the tree's favourites folder
inline constexpr std::uint32_t kTreeOffSquare = 0xDDDDDD;    // the off-line channel's square
inline constexpr std::uint32_t kTreeBoxGrey = 0xE8E8E8;      // a tick box the tree does not offer
inline constexpr std::uint32_t kNoDevicesTint = 0xF0F0F0;    // the empty device list's screen
inline constexpr std::uint32_t kFormGround = 0xF4F4F4;       // the device forms' ground
inline constexpr std::uint32_t kStartDisabled = 0xBBBBBB;    // the start-preview button disabled
inline constexpr std::uint32_t kBarDisabled = 0xAAAAAA;      // a bar's save button disabled
inline constexpr std::uint32_t kAddTip = 0x8A8A8A;           // the add menu's note under a way
inline constexpr std::uint32_t kAddArtPlus = 0x1E88FF;       // the add menu's drawn plus
inline constexpr std::uint32_t kAddFailed = 0xDC143C;        // a found device that was not added
inline constexpr std::uint32_t kCloudKind = 0x3BB4A6;        // a cloud device's kind mark
inline constexpr std::uint32_t kSharedKind = 0xF0A23B;       // a shared device's kind mark
inline constexpr std::uint32_t kQuickAddKind = 0x8A6DE9;     // a quick-added device's kind mark
inline constexpr std::uint32_t kUpgradeDot = 0xF2403C;       // a device row's new-firmware dot
inline constexpr std::uint32_t kResultFailed = 0xF05A4A;     // the recovery result's failure mark
inline constexpr std::uint32_t kGuideCard = 0xEEF5FC;        // the reset guide's drawn screen
inline constexpr std::uint32_t kWarningCard = 0xF7F9FC;      // the scan warning's inner card
inline constexpr std::uint32_t kSpeedGroundTop = 0x1B2A4A;   // the speed test's ground, top
inline constexpr std::uint32_t kSpeedGroundFoot = 0x0E1626;  // the speed test's ground, foot
inline constexpr std::uint32_t kSpeedGauge = 0x4FD1FF;       // the speed test's gauge arc
inline constexpr std::uint32_t kSpeedLabel = 0x9FB3D1;       // the speed test's captions
inline constexpr std::uint32_t kRowIconGrey = 0xB2B2B2;      // a row's off-line channel and chevron
inline constexpr int kChooserCoverAlpha = 100;               // the add-way chooser's cover (0..255)
inline constexpr int kTipCoverAlpha = 140;                   // the scan tips' cover (0..255)
inline constexpr int kSpeedRingAlpha = 70;      // the speed gauge's white ring (0..255)
inline constexpr int kSpeedRingFillAlpha = 25;  // the white inside the ring (0..255)
inline constexpr int kSpeedCloseOffAlpha = 90;  // the speed test's close button disabled (0..255)

// The video panes and the dark bars over the pictures.
inline constexpr std::uint32_t kPaneFrame = 0x353739;        // a pane's frame round its picture
inline constexpr std::uint32_t kPaneFrameChosen = 0x282B2F;  // the chosen pane's frame
inline constexpr std::uint32_t kPaneGround = 0x44474B;       // a pane's ground under its picture
inline constexpr std::uint32_t kPaneGroundChosen = 0x323539;
inline constexpr std::uint32_t kPaneChosenEdge = 0xFFDA7C;  // the chosen pane's border
inline constexpr std::uint32_t kPaneNote = 0xD0D0D0;        // a pane's error and off-line text
inline constexpr std::uint32_t kPaneAdd = 0x9A9DA2;         // an empty pane's plus
inline constexpr std::uint32_t kPaneGrid = 0x94989D;        // the ground between the panes
inline constexpr std::uint32_t kRecordingMark = 0xE53935;   // a recording pane's REC badge
inline constexpr std::uint32_t kFishEyeBlue = 0x2D8CF0;     // the fisheye view chosen
inline constexpr std::uint32_t kStageGround = 0xF3F3F3;     // the recordings' portrait ground
inline constexpr std::uint32_t kTimeMark = 0xF52121;        // the time line's middle mark
inline constexpr std::uint32_t kToolBarDark = 0x353535;     // the recordings' tool bar
inline constexpr std::uint32_t kChooserDark = 0x3C3C3C;     // the landscape time chooser
inline constexpr std::uint32_t kLandBar = 0x4C5055;         // landscape bars over the picture
inline constexpr std::uint32_t kMarkGrey = 0x9A9A9A;        // marks on the white date pill
inline constexpr int kLandBarAlpha = 230;                   // a landscape bar's alpha (0..255)

// The segment overview and live view's plain views.
inline constexpr std::uint32_t kRangeTitleGround = 0x0F0F10;  // the adjusted range's title
inline constexpr std::uint32_t kRangeEdge = 0xFF0000;         // the adjusted range's edge lines
inline constexpr std::uint32_t kIconGrey = 0x777777;          // image settings' icons and outlines
inline constexpr std::uint32_t kRule = 0xDEDEDE;              // a slider's groove, a card's rule
inline constexpr std::uint32_t kHangUpRed = 0xFB4F4E;         // hanging up a talk
inline constexpr std::uint32_t kPresetLine = 0xDBDBDB;        // the preset picker's lines
inline constexpr std::uint32_t kAlertSeparator = 0xDBDBDF;    // the play-time alert's lines
inline constexpr std::uint32_t kAlertAction = 0x007AFF;       // the play-time alert's actions
inline constexpr std::uint32_t kTalkDevice = 0x5B8DEF;        // the talk chooser's device body
inline constexpr std::uint32_t kTalkBadge = 0xFB8C00;         // the device's badge in the chooser
inline constexpr std::uint32_t kTalkOn = 0x35CE00;            // the microphone while talking
inline constexpr std::uint32_t kFieldRest = 0xEFEFEF;         // the favourite name's edge at rest
inline constexpr std::uint32_t kMiddleBarGround = 0x595A66;   // live view's middle tool bar
inline constexpr std::uint32_t kPtzButton = 0x595959;         // the zoom and focus buttons at rest
inline constexpr std::uint32_t kRememberChosen = 0x3FD1C1;    // the remember button's chosen title
inline constexpr std::uint32_t kStreamChosen = 0x242424;      // the chosen stream over the picture
inline constexpr std::uint32_t kSegmentLine = 0x2C2C2C;       // the lines between segment panes
inline constexpr int kMaskAlpha = 178;        // masks and dark panels over the picture (0..255)
inline constexpr int kShadeAlpha = 153;       // a round button over the picture (0..255)
inline constexpr int kDarkButtonAlpha = 204;  // segment tools on the picture (0..255)
inline constexpr int kTalkCoverAlpha = 51;    // the talk's hang-up card's cover (0..255)
inline constexpr int kAlertCoverAlpha = 102;  // the play-time alert's cover (0..255)

// The sharing screens.
inline constexpr std::uint32_t kRemoveRed = 0xF2553D;    // cancelling a share, deleting a user
inline constexpr std::uint32_t kShareGround = 0xF5F6FA;  // the share screen's ground
inline constexpr std::uint32_t kAccentPale = 0xA6CBF2;   // the accent disabled or partly chosen
inline constexpr std::uint32_t kFrameGrey = 0xDCDCDC;    // the share password's picture frame
inline constexpr std::uint32_t kDarkText = 0x222222;     // a share record's account line
inline constexpr std::uint32_t kCodeCard = 0xF4F9FF;     // a code record's pale card
inline constexpr std::uint32_t kSearchGrey = 0xA6A6A6;   // the code records' search glass
inline constexpr std::uint32_t kIdleMark = 0xB5B5B5;     // an empty ring of a list to choose in
inline constexpr int kPressedAlpha = 120;  // a row's light grey while it is held (0..255)

// The alarm screens.
inline constexpr std::uint32_t kCatchBlue = 0x2B68C6;       // the alarm picture's round buttons
inline constexpr std::uint32_t kFaceEdge = 0x555555;        // a face picture's frame in a cell
inline constexpr std::uint32_t kFaceGround = 0x1C1C1C;      // a face picture's ground in a cell
inline constexpr std::uint32_t kFeverRed = 0xE02020;        // a high temperature, a missing mask
inline constexpr std::uint32_t kSimilarLow = 0xFEDF81;      // the similarity bar's low end
inline constexpr std::uint32_t kSimilarHigh = 0xEF1616;     // the similarity bar's high end
inline constexpr std::uint32_t kSimilarTrack = 0xCF3E3E;    // the similarity bar's track
inline constexpr int kSimilarTrackAlpha = 51;               // the track's alpha (0..255)
inline constexpr std::uint32_t kFilterLine = 0xD3D7E6;      // the alarm filter's separators
inline constexpr std::uint32_t kIdleRing = 0xC8C8C8;        // a time not chosen, a filter off
inline constexpr std::uint32_t kOutputGround = 0xF4F4F4;    // the alarm outputs' list ground
inline constexpr std::uint32_t kDeleteMark = 0xF25B5B;      // a time's delete disc
inline constexpr std::uint32_t kDeleteMarkHeld = 0xC94040;  // the delete disc held
inline constexpr std::uint32_t kAccentWash = 0xEEF4FC;      // the time picker's cancel ground
inline constexpr std::uint32_t kRemindGround = 0xF2F4F7;    // the alarm list's remind strip
inline constexpr std::uint32_t kUnreadTime = 0xFF9933;      // an unread event's time
inline constexpr std::uint32_t kAlarmIconGrey = 0x9A9A9A;   // the events bar's icons, fold chevrons
inline constexpr std::uint32_t kNoEventsMark = 0xD6D9E0;    // the empty event list's picture
inline constexpr std::uint32_t kAlarmBell = 0xFF9933;       // an event's bell
inline constexpr std::uint32_t kPagerStandIn = 0x6B727D;    // the pager's picture before it loads
inline constexpr std::uint32_t kPagerGround = 0x2A2D33;     // behind the pager's stand-in
inline constexpr std::uint32_t kNoEventsBell = 0xC4C8D2;    // the empty event list's bell
inline constexpr std::uint32_t kAlarmRecorder = 0x4A8BE8;   // the alarm settings' recorder icon

// The account screens.
inline constexpr std::uint32_t kLoginPressed = 0xD9E4F4;   // a cloud login button held
inline constexpr std::uint32_t kLoginDisabled = 0x7FB1FC;  // the cloud login button disabled
inline constexpr std::uint32_t kLoginBlueDeep = 0x2356C9;  // the cloud login ground's foot
inline constexpr std::uint32_t kCountryGrey = 0xB2B2B5;    // the sign-up's country row
inline constexpr std::uint32_t kCountryLine = 0xC8C7CC;    // the country list's separators

// The Wi-Fi setup screens.
inline constexpr std::uint32_t kStepIconGrey = 0x8A8F99;  // the setup steps' stand-in icons
inline constexpr std::uint32_t kCameraBody = 0xDFE3EA;    // the drawn camera's body
inline constexpr std::uint32_t kCameraPlate = 0xB7BFCC;   // the drawn camera's plate and foot
inline constexpr std::uint32_t kCameraLens = 0x3B4250;    // the drawn camera's lens and label print
inline constexpr std::uint32_t kCameraMark = 0xE4574D;  // the ring round the reset key or the code
inline constexpr std::uint32_t kCameraOutline = 0x9AA4B1;  // the older pages' camera outline
inline constexpr std::uint32_t kTipGrey = 0x757575;      // the configuration's start and stop tips
inline constexpr std::uint32_t kPressedBlue = 0x397ABE;  // a blue text button held or checked
inline constexpr std::uint32_t kNextBlue = 0x4F97E4;     // the Wi-Fi form's next button

// The device configuration screens.
inline constexpr std::uint32_t kPlanBlue = 0x1F7CF0;       // the record plan's save and ticks
inline constexpr std::uint32_t kPlanDetail = 0x8C8C8C;     // a record plan row's value
inline constexpr std::uint32_t kNoticeGround = 0xFFF7E6;   // the remote settings' notice strip
inline constexpr std::uint32_t kNoticeText = 0xFA8C16;     // the notice strip's text
inline constexpr std::uint32_t kChannelAlert = 0xF23C3C;   // a channel's new-firmware dot
inline constexpr std::uint32_t kNewestGreen = 0x3CB371;    // the firmware's "newest" badge
inline constexpr std::uint32_t kRecordHeld = 0xE64340;     // the audio record button held
inline constexpr std::uint32_t kUpgradeFailed = 0xFC5763;  // a device's failed firmware upgrade

// The settings screens.
inline constexpr std::uint32_t kAppIconBlue = 0x1E88E5;    // the about screen's app icon
inline constexpr std::uint32_t kCheckGreen = 0x4CD964;     // a diagnosis check passed
inline constexpr std::uint32_t kDiagnosisLine = 0x838B8B;  // the diagnosis cells' lines
inline constexpr std::uint32_t kGestureGround = 0x26323F;  // the gesture password's ground
inline constexpr std::uint32_t kCellChevron = 0xC7C7CC;    // the help list's chevrons
inline constexpr std::uint32_t kVideoSky = 0x6FB6FF;       // the guide video's stand-in sky
inline constexpr std::uint32_t kWeChatGreen = 0x2DC100;    // the service screen's WeChat mark
inline constexpr std::uint32_t kQQBlue = 0x12B7F5;         // the service screen's QQ mark
inline constexpr std::uint32_t kSkillOrange = 0xFF8800;    // the service screen's skills mark
inline constexpr std::uint32_t kGestureRing = 0x48A2FF;    // the gesture pad's rings and line
inline constexpr std::uint32_t kGesturePad = 0x4A4A4A;     // its ground by default, drawn clear

// Live view's pane grid, the shell, the libraries and the files' bars.
inline constexpr std::uint32_t kDustbinOpen = 0xEF2538;     // the drag's dustbin with a pane on it
inline constexpr std::uint32_t kDustbinShut = 0x1C67B3;     // the drag's dustbin bar
inline constexpr std::uint32_t kAddLeftFrame = 0xBCBCBC;    // the pane left for an empty one
inline constexpr std::uint32_t kAddTappedFrame = 0x6BA9E8;  // the empty pane tapped to add
inline constexpr std::uint32_t kCountPopGround = 0x242424;  // the long screen's pane-count pop-up
inline constexpr std::uint32_t kPresetMark = 0x2F7CF6;      // a preset's tick with no theme colour
inline constexpr std::uint32_t kPresetDelete = 0xE04B4B;    // a preset's delete cross
inline constexpr std::uint32_t kWebProgress = 0x3DE6FF;     // a web page's loading line
inline constexpr std::uint32_t kImportDone = 0x2BB673;      // the library import's success badge
inline constexpr std::uint32_t kImportFailed = 0xF25C54;    // the library import's failure badge
inline constexpr std::uint32_t kLibraryFolder = 0xF5B940;   // a library's folder picture
inline constexpr std::uint32_t kNoLibrary = 0xC9D1DE;       // the empty library's picture
inline constexpr std::uint32_t kNoLibraryDisc = 0xEEF1F6;   // the disc behind that picture
inline constexpr std::uint32_t kPersonFormGrey = 0xB6B6BC;  // a person form's hints, its photo
inline constexpr std::uint32_t kAddFaceEdge = 0xC8C8CE;     // the add-face picture's dashed frame
inline constexpr std::uint32_t kAddFaceGround = 0xF7F7F9;   // the add-face picture's ground
inline constexpr std::uint32_t kCameraTip = 0xFFFEFE;       // the face camera's tip on the picture
inline constexpr std::uint32_t kCameraFlashOn = 0xFFD21F;   // the camera's flash bolt when on
inline constexpr std::uint32_t kBarButtonOff = 0xB4B4B4;    // a files bar's button disabled
inline constexpr std::uint32_t kNoFileGrey = 0xC8C8C8;      // the files' empty-folder picture
inline constexpr std::uint32_t kNoItemGrey = 0xDADCE0;      // the favourites' empty folder
inline constexpr std::uint32_t kThumbSkyTop = 0x7FA7C9;     // a stand-in thumbnail's sky, top
inline constexpr std::uint32_t kThumbSkyFoot = 0x3E5A73;    // its sky's foot
inline constexpr std::uint32_t kThumbField = 0x5B6B4E;      // its ground
inline constexpr std::uint32_t kThumbBlock = 0xC9B79C;      // the house on it
inline constexpr std::uint32_t kPlayerInkHeld = 0xC8C8C8;   // the player's bar icons held
inline constexpr int kManagerCoverAlpha = 102;   // the favourites managers' cover (0..255)
inline constexpr int kPickedAlpha = 51;          // a picked file's dimming (0..255)
inline constexpr int kIntercomAlpha = 110;       // a pane's talk button on the picture (0..255)
inline constexpr int kPtzArrowAlpha = 220;       // the PTZ arrows' white (0..255)
inline constexpr int kPtzArrowGroundAlpha = 90;  // the PTZ arrows' ground (0..255)
inline constexpr int kFishEyeDeepAlpha = 204;    // the fisheye's far strip (0..255)
inline constexpr int kFishEyeNearAlpha = 153;    // the fisheye's near strip on a side (0..255)

// Covers over a screen, as alpha over black (0..255).
inline constexpr int kCoverAlpha = 77;  // a sheet's cover
inline constexpr int kDimAlpha = 128;   // a picker's cover

// Type sizes, in pixels.
inline constexpr int kTitleSize = 17;    // a bar's or sheet's title
inline constexpr int kLargeSize = 18;    // a page's heading
inline constexpr int kButtonSize = 16;   // filled buttons
inline constexpr int kBodySize = 15;     // rows and forms
inline constexpr int kDetailSize = 14;   // details and links
inline constexpr int kSmallSize = 13;    // hints
inline constexpr int kCaptionSize = 12;  // captions under a field

// Sizes outside that scale, each for the few places its note names.
inline constexpr int kDisplaySize = 20;     // a line read at a glance, a tick or a cross as text
inline constexpr int kGlyphSize = 22;       // a row's "›", a bar button's glyph, a password shown
inline constexpr int kHeadlineSize = 26;    // the login's title, a back "‹" over a picture
inline constexpr int kBigGlyphSize = 30;    // an empty pane's "+", a bar's "‹" drawn as text
inline constexpr int kTinySize = 11;        // a found device's error note, a tick in a small box
inline constexpr int kFootnoteSize = 10;    // an event's time zone, a pane's talk button
inline constexpr int kBadgeSize = 9;        // a recording pane's REC badge
inline constexpr int kIconLetterSize = 40;  // the letter of the about screen's app icon

// Metrics, in pixels.
inline constexpr int kRowHeight = 44;     // a list row
inline constexpr int kSmallRadius = 4;    // badges and small buttons
inline constexpr int kCornerRadius = 12;  // alerts and cards
inline constexpr int kButtonRadius = 20;  // a 40-pixel filled button's round ends
inline constexpr int kLineWidth = 1;
// The corners the palette's three radii above do not cover, by what wears them.
inline constexpr int kBarRadius = 1;           // thin progress bars and slider grooves
inline constexpr int kProgressRadius = 2;      // the firmware upgrade's progress bar
inline constexpr int kTagRadius = 3;           // dots, tags and the smallest framed buttons
inline constexpr int kTileRadius = 5;          // small cards: pictures, codes, warnings
inline constexpr int kPanelRadius = 6;         // panels and the older alerts
inline constexpr int kMediumRadius = 8;        // pickers' buttons, badges and slider handles
inline constexpr int kChipRadius = 9;          // chips and handles about 18 pixels high
inline constexpr int kBoxRadius = 10;          // white boxes on a grey ground, the hang-up card
inline constexpr int kSearchRadius = 14;       // a 28-pixel search field's round ends
inline constexpr int kPillRadius = 15;         // 30-pixel pill buttons and the loading card
inline constexpr int kLoginRadius = 17;        // 34-pixel buttons: the login and scan ones
inline constexpr int kGuideRadius = 19;        // the guides' 38-pixel buttons
inline constexpr int kRoundButtonRadius = 22;  // 44-pixel buttons and round picture buttons

}  // namespace ZQKitPalette
