/*
 * Turns the palette's numbers into Qt style sheet text and puts that text on widgets. Small
 * helpers format colours, and the builders paste them into whole sheets for buttons, text and
 * fields. A screen can also write its own sheet with "$name" marks, which sheet() replaces from
 * three constant tables, or name a ready-made role, which zqSetRole looks up and applies. The role
 * table is built once, on first use, from the same colours and sizes. The builders return plain
 * strings and touch no widget, so their result does nothing until a caller sets it.
 */
#include "app/kit/screens/zq_kit_style.h"

#include <QVariant>
#include <QWidget>
#include <cstring>
#include <vector>

namespace ZQKitStyle {

using namespace ZQKitPalette;

// QColor::fromRgb ignores the top byte and gives a solid colour, so palette numbers need no alpha:
// 0x268cf8 becomes red 38, green 140, blue 248.
QColor colour(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// The alpha runs from 0, clear, to 255, solid. QColor is invalid when a part lies outside that
// range, so callers must stay within it.
QColor colour(std::uint32_t rgb, int alpha) {
  const QRgb c = static_cast<QRgb>(rgb);
  return QColor(qRed(c), qGreen(c), qBlue(c), alpha);
}

// QColor::name writes "#rrggbb", so 0x268cf8 becomes "#268cf8". That form carries no alpha; a
// see-through colour has to be written by shade or cover.
QString hex(std::uint32_t rgb) { return colour(rgb).name(); }

// Black at the given strength, to darken what lies beneath. The alpha is written as a whole number
// on the 255 scale, so 128 gives "rgba(0, 0, 0, 128)", about half dark.
QString cover(int alpha) { return QStringLiteral("rgba(0, 0, 0, %1)").arg(alpha); }

// The same form as cover for a colour of the caller's choice: 0x268cf8 at 128 gives "rgba(38, 140,
// 248, 128)".
QString shade(std::uint32_t rgb, int alpha) {
  const QColor c = colour(rgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(alpha);
}

namespace {

// One colour that a sheet can name. The number is turned into text at lookup, which lets the table
// itself be a compile-time constant.
struct Named {
  // Written without the "$". It should hold letters and digits alone, since sheet() takes the
  // first other character as the end of a name.
  const char *name;
  std::uint32_t rgb;
};

// The names a screen's sheet may write as "$name".
constexpr Named kNamed[] = {
    {"text", kText},
    {"listText", kListText},
    {"secondaryText", kSecondaryText},
    {"greyText", kGreyText},
    {"mutedText", kMutedText},
    {"hint", kHint},
    {"faint", kFaint},
    {"slateText", kSlateText},
    {"disabledText", kDisabledText},
    {"arrowGrey", kArrowGrey},
    {"black", kBlack},
    {"white", kWhite},
    {"lineLight", kLineLight},
    {"line", kLine},
    {"divider", kDivider},
    {"border", kBorder},
    {"toolbarLine", kToolbarLine},
    {"fieldBorder", kFieldBorder},
    {"pickerLine", kPickerLine},
    {"outline", kOutline},
    {"unchecked", kUnchecked},
    {"background", kBackground},
    {"panel", kPanel},
    {"groundGrey", kGroundGrey},
    {"groundLight", kGroundLight},
    {"groundSoft", kGroundSoft},
    {"groundPale", kGroundPale},
    {"bar", kBar},
    {"placeholderFill", kPlaceholderFill},
    {"pictureGround", kPictureGround},
    {"disabledFill", kDisabledFill},
    {"navigationGrey", kNavigationGrey},
    {"accent", kAccent},
    {"themeBlue", kThemeBlue},
    {"scanBlue", kScanBlue},
    {"brightBlue", kBrightBlue},
    {"buttonBlue", kButtonBlue},
    {"loginBlue", kLoginBlue},
    {"paleBlue", kPaleBlue},
    {"destructive", kDestructive},
    {"alertRed", kAlertRed},
    {"chosenChannel", kChosenChannel},
    {"treeChannelOff", kTreeChannelOff},
    {"favoriteStar", kFavoriteStar},
    {"formGround", kFormGround},
    {"startDisabled", kStartDisabled},
    {"barDisabled", kBarDisabled},
    {"addTip", kAddTip},
    {"addArtPlus", kAddArtPlus},
    {"addFailed", kAddFailed},
    {"cloudKind", kCloudKind},
    {"sharedKind", kSharedKind},
    {"quickAddKind", kQuickAddKind},
    {"upgradeDot", kUpgradeDot},
    {"resultFailed", kResultFailed},
    {"guideCard", kGuideCard},
    {"warningCard", kWarningCard},
    {"speedGroundTop", kSpeedGroundTop},
    {"speedGroundFoot", kSpeedGroundFoot},
    {"speedGauge", kSpeedGauge},
    {"speedLabel", kSpeedLabel},
    {"paneFrameChosen", kPaneFrameChosen},
    {"paneFrame", kPaneFrame},
    {"paneGroundChosen", kPaneGroundChosen},
    {"paneGround", kPaneGround},
    {"paneChosenEdge", kPaneChosenEdge},
    {"paneNote", kPaneNote},
    {"paneAdd", kPaneAdd},
    {"paneGrid", kPaneGrid},
    {"recordingMark", kRecordingMark},
    {"fishEyeBlue", kFishEyeBlue},
    {"stageGround", kStageGround},
    {"timeMark", kTimeMark},
    {"toolBarDark", kToolBarDark},
    {"chooserDark", kChooserDark},
    {"landBar", kLandBar},
    {"markGrey", kMarkGrey},
    {"rangeTitleGround", kRangeTitleGround},
    {"rangeEdge", kRangeEdge},
    {"iconGrey", kIconGrey},
    {"rule", kRule},
    {"hangUpRed", kHangUpRed},
    {"presetLine", kPresetLine},
    {"alertSeparator", kAlertSeparator},
    {"alertAction", kAlertAction},
    {"talkDevice", kTalkDevice},
    {"talkBadge", kTalkBadge},
    {"talkOn", kTalkOn},
    {"fieldRest", kFieldRest},
    {"middleBarGround", kMiddleBarGround},
    {"ptzButton", kPtzButton},
    {"rememberChosen", kRememberChosen},
    {"streamChosen", kStreamChosen},
    {"segmentLine", kSegmentLine},
    {"removeRed", kRemoveRed},
    {"shareGround", kShareGround},
    {"accentPale", kAccentPale},
    {"frameGrey", kFrameGrey},
    {"darkText", kDarkText},
    {"codeCard", kCodeCard},
    {"searchGrey", kSearchGrey},
    {"idleMark", kIdleMark},
    {"catchBlue", kCatchBlue},
    {"faceEdge", kFaceEdge},
    {"faceGround", kFaceGround},
    {"feverRed", kFeverRed},
    {"similarLow", kSimilarLow},
    {"similarHigh", kSimilarHigh},
    {"similarTrack", kSimilarTrack},
    {"filterLine", kFilterLine},
    {"idleRing", kIdleRing},
    {"outputGround", kOutputGround},
    {"deleteMarkHeld", kDeleteMarkHeld},
    {"deleteMark", kDeleteMark},
    {"accentWash", kAccentWash},
    {"remindGround", kRemindGround},
    {"unreadTime", kUnreadTime},
    {"loginPressed", kLoginPressed},
    {"loginDisabled", kLoginDisabled},
    {"loginBlueDeep", kLoginBlueDeep},
    {"countryGrey", kCountryGrey},
    {"stepIconGrey", kStepIconGrey},
    {"cameraBody", kCameraBody},
    {"cameraPlate", kCameraPlate},
    {"cameraLens", kCameraLens},
    {"cameraMark", kCameraMark},
    {"cameraOutline", kCameraOutline},
    {"tipGrey", kTipGrey},
    {"pressedBlue", kPressedBlue},
    {"nextBlue", kNextBlue},
    {"planBlue", kPlanBlue},
    {"planDetail", kPlanDetail},
    {"noticeGround", kNoticeGround},
    {"noticeText", kNoticeText},
    {"channelAlert", kChannelAlert},
    {"newestGreen", kNewestGreen},
    {"recordHeld", kRecordHeld},
    {"appIconBlue", kAppIconBlue},
    {"checkGreen", kCheckGreen},
    {"diagnosisLine", kDiagnosisLine},
    {"gestureGround", kGestureGround},
    {"cellChevron", kCellChevron},
    {"videoSky", kVideoSky},
    {"weChatGreen", kWeChatGreen},
    {"qqBlue", kQQBlue},
    {"skillOrange", kSkillOrange},
};

// One length that a sheet can name, in pixels. The type sizes and the radii share this type so
// that one lookup serves both tables. A name must not repeat one from the colours, which are
// searched first and would hide it.
struct Sized {
  const char *name;
  int pixels;
};

// The type sizes a screen's sheet may write as "$name", each becoming "Npx".
constexpr Sized kSized[] = {
    {"titleSize", kTitleSize},           {"largeSize", kLargeSize},
    {"buttonSize", kButtonSize},         {"bodySize", kBodySize},
    {"detailSize", kDetailSize},         {"smallSize", kSmallSize},
    {"captionSize", kCaptionSize},       {"displaySize", kDisplaySize},
    {"glyphSize", kGlyphSize},           {"headlineSize", kHeadlineSize},
    {"bigGlyphSize", kBigGlyphSize},     {"tinySize", kTinySize},
    {"footnoteSize", kFootnoteSize},     {"badgeSize", kBadgeSize},
    {"iconLetterSize", kIconLetterSize},
};

// The corner radii a sheet may write as "$name", each becoming "Npx" the same way.
constexpr Sized kRadii[] = {
    {"smallRadius", kSmallRadius},       {"cornerRadius", kCornerRadius},
    {"buttonRadius", kButtonRadius},     {"barRadius", kBarRadius},
    {"progressRadius", kProgressRadius}, {"tagRadius", kTagRadius},
    {"tileRadius", kTileRadius},         {"panelRadius", kPanelRadius},
    {"mediumRadius", kMediumRadius},     {"chipRadius", kChipRadius},
    {"boxRadius", kBoxRadius},           {"searchRadius", kSearchRadius},
    {"pillRadius", kPillRadius},         {"loginRadius", kLoginRadius},
    {"guideRadius", kGuideRadius},       {"roundButtonRadius", kRoundButtonRadius},
};

// One ready-made sheet under its name. The sheet is a QString put together at run time, so this
// table cannot be constexpr like the others.
struct Role {
  const char *name;
  QString sheet;
};

// Colour and size as bare declarations, the form most text roles need: 0x268cf8 at 14 gives
// "color: #268cf8; font-size: 14px;".
QString text(std::uint32_t rgb, int size) {
  return QStringLiteral("color: %1; font-size: %2px;").arg(hex(rgb)).arg(size);
}

// The static table is filled on the first call, and later calls return the same one. Names have to
// be unique, because the lookup stops at the first match. A sheet without a selector applies to
// the widget and is passed on to its children; one with a class or "#name" selector reaches just
// the widgets that match, so a "#name" role needs that object name set on the widget or on one
// below it.
const std::vector<Role> &roles() {
  static const std::vector<Role> table = {
      // Buttons drawn as their text or picture alone.
      {"plainButton", "QPushButton { border: none; background: transparent; }"},
      // Any widget without a frame or a ground of its own.
      {"bare", "border: none; background: transparent;"},
      {"clear", "background: transparent;"},
      {"clearScroll", "QScrollArea { background: transparent; }"},
      // Text.
      {"body", text(kText, kBodySize)},
      {"text", QStringLiteral("color: %1; background: transparent;").arg(hex(kText))},
      {"listText", QStringLiteral("color: %1;").arg(hex(kListText))},
      {"listTextClear", QStringLiteral("color: %1; background: transparent;").arg(hex(kListText))},
      {"listBody", text(kListText, kBodySize)},
      {"hint", text(kHint, kSmallSize)},
      {"caption", text(kHint, kCaptionSize)},
      // The device screens' notes: why a found device was not added, an
      // empty list's line, a result's heading, a guide's line, a form's label.
      {"slateNote", QStringLiteral("color: %1;").arg(hex(kSlateText))},
      {"emptyNote", QStringLiteral("color: %1;").arg(hex(kGreyText))},
      {"listHeading", text(kListText, kLargeSize)},
      {"secondaryHint", text(kSecondaryText, kSmallSize)},
      {"detail", text(kText, kDetailSize)},
      {"hintDetail", text(kHint, kDetailSize)},
      {"faintDetail", text(kFaint, kDetailSize)},
      {"secondaryDetail", text(kSecondaryText, kDetailSize)},
      {"onDark", "color: white; background: transparent;"},
      {"accentLink",
       QStringLiteral("color: %1; border: none; background: transparent;").arg(hex(kAccent))},
      {"onDarkButton", "QPushButton { border: none; color: white; background: transparent; }"},
      // A bar's text button on the theme's colour.
      {"onBarText", QStringLiteral("color: white; font-size: %1px; border: none;").arg(kBodySize)},
      // Grounds and frames.
      {"panel", "background: white;"},
      {"ground", QStringLiteral("background: %1;").arg(hex(kBackground))},
      {"noBorder", "border: none;"},
      {"clearField", "QLineEdit { background: transparent; border: none; }"},
      // A round button over the picture, 44 pixels high.
      {"roundOnPicture", QStringLiteral("QPushButton { background: %1; border: none; "
                                        "border-radius: %2px; }")
                             .arg(cover(kShadeAlpha))
                             .arg(kRoundButtonRadius)},
      // A text link in the buttons' blue.
      {"blueLink",
       QStringLiteral("border: none; color: %1; background: transparent;").arg(hex(kButtonBlue))},
      // A bar's white title button, a size up from the body.
      {"barButton", QStringLiteral("QPushButton { color: white; background: transparent; "
                                   "border: none; font-size: %1px; }")
                        .arg(kButtonSize)},
      // The "refreshing" strip over a list, on the grouped ground.
      {"refreshNote", QStringLiteral("background: %1; color: %2; font-size: %3px;")
                          .arg(hex(kBackground), hex(kHint))
                          .arg(kSmallSize)},
      {"blackText", "QLabel { color: black; }"},
      // The grey between the video panes, on the panes' grid alone (the panes
      // keep their own grounds).
      {"paneGrid",
       QStringLiteral("ZQLivePaneGrid { background: %1; border: none; }").arg(hex(kPaneGrid))},
      // A form's borderless text field, at the body size.
      {"clearBodyField",
       QStringLiteral("QLineEdit { border: none; font-size: %1px; background: transparent; }")
           .arg(kBodySize)},
      {"whiteText", "color: white;"},
      {"secondaryClear",
       QStringLiteral("color: %1; background: transparent;").arg(hex(kSecondaryText))},
      {"mutedCaption", text(kMutedText, kCaptionSize)},
      // A form's white text field and a white row button, each over a line.
      {"formField", QStringLiteral("QLineEdit { background: white; border: none; border-bottom: "
                                   "1px solid %1; font-size: %2px; padding: 0 6px; }")
                        .arg(hex(kLine))
                        .arg(kBodySize)},
      {"formRow",
       QStringLiteral(
           "QPushButton { background: white; border: none; border-bottom: 1px solid %1; }")
           .arg(hex(kLine))},
      {"panelScroll", "QScrollArea { background: white; }"},
      // Text in a palette colour alone, on whatever lies under it.
      {"plainText", QStringLiteral("color: %1;").arg(hex(kText))},
      {"secondaryText", QStringLiteral("color: %1;").arg(hex(kSecondaryText))},
      {"black", QStringLiteral("color: %1;").arg(hex(kBlack))},
      {"blackClear", QStringLiteral("color: %1; background: transparent;").arg(hex(kBlack))},
      {"greyClear", QStringLiteral("color: %1; background: transparent;").arg(hex(kGreyText))},
      {"listDetail", text(kListText, kDetailSize)},
      {"heading", text(kText, kLargeSize)},
      {"tipHint", text(kTipGrey, kSmallSize)},
      // The panes' notes on their dark ground: an error, "offline".
      {"paneNote", QStringLiteral("color: %1;").arg(hex(kPaneNote))},
      // A picture's date over the picture, smaller than any caption.
      {"onDarkTime",
       QStringLiteral("color: white; font-size: %1px; background: transparent;").arg(kTinySize)},
      // The "›" a form's row ends with, drawn as a large grey glyph.
      {"rowChevron", QStringLiteral("font-size: %1px; color: %2; border: none;")
                         .arg(kDisplaySize)
                         .arg(hex(kHint))},
      // The red dot beside a setting with a newer version.
      {"versionDot", QStringLiteral("background: %1; border-radius: %2px;")
                         .arg(hex(kDestructive))
                         .arg(kSmallRadius)},
      // Rules and grounds without a selector.
      {"blackGround", "background: black;"},
      {"lightRule", QStringLiteral("background: %1;").arg(hex(kLineLight))},
      {"diagnosisRule", QStringLiteral("background: %1;").arg(hex(kDiagnosisLine))},
      // Grounds kept on the named widget alone (their children keep theirs):
      // a settings screen's content, a time picker's cover, a device list's
      // card, the tool bars under a picture and under a share code, the
      // share users' card.
      {"contentGround", QStringLiteral("#contentView { background: %1; }").arg(hex(kBackground))},
      {"timePickerCover",
       QStringLiteral("#timePickerViewBackgroundView { background: %1; }").arg(cover(kDimAlpha))},
      {"deviceManagerPanel", "#deviceManagerView { background: white; }"},
      {"bottomToolBar",
       QStringLiteral("QWidget#bottomView { background: %1; border-top: 1px solid %2; }")
           .arg(hex(kBar), hex(kToolbarLine))},
      {"bottomPanel", QStringLiteral("#bottomView { background: white; border-top: 1px solid %1; }")
                          .arg(hex(kLineLight))},
      {"shareCard",
       QStringLiteral("#shareView { background: white; border-radius: %1px; }").arg(kCornerRadius)},
  };
  // The reference stays valid for the rest of the program, since the table is static and is not
  // changed after it is built.
  return table;
}

}  // namespace

// The ground is pasted in as text, so it can be any colour a sheet accepts, from hex or from shade
// alike. The disabled rule sets the ground and the text colour alone; the radius and the type size
// still come from the first rule.
QString filledButton(const QString &ground) {
  // Each arg call fills the lowest-numbered mark still left, so the calls must keep this order:
  // ground, radius, size, then the two disabled colours, which the last call fills together.
  return QStringLiteral(
             "QPushButton { background: %1; color: white; border: none;"
             " border-radius: %2px; font-size: %3px; }"
             "QPushButton:disabled { background: %4; color: %5; }")
      .arg(ground)
      .arg(kButtonRadius)
      .arg(kButtonSize)
      .arg(hex(kLine), hex(kFaint));
}

// Takes both colours as finished text. While the button is held only its title changes colour; the
// white ground and the size stay as the first rule sets them.
QString whiteButton(const QString &title, const QString &held) {
  return QStringLiteral(
             "QPushButton { background: white; border: none; color: %1; font-size: %2px; }"
             "QPushButton:pressed { color: %3; }")
      .arg(title)
      .arg(kButtonSize)
      .arg(held);
}

// The parameter hides the colour() functions inside this body, so it has to be colour text such as
// hex returns and not a palette number.
QString textColour(const QString &colour) { return QStringLiteral("color: %1;").arg(colour); }

// Beside the colour this clears the ground, for text that lies on a picture or a coloured bar and
// should let it show through.
QString clearText(const QString &colour) {
  return QStringLiteral("color: %1; background: transparent;").arg(colour);
}

// The size is made a string first so that both values go into one arg call. That call fills both
// marks in a single pass, so nothing inside the colour text can be taken for the second mark.
QString sizedText(const QString &colour, int size) {
  return QStringLiteral("color: %1; font-size: %2px;").arg(colour, QString::number(size));
}

// Writes "background: " with one space, the spelling withBackground searches for, so the ground
// set here can be exchanged later.
QString groundColour(const QString &ground) {
  return QStringLiteral("background: %1;").arg(ground);
}

// The QLineEdit selector keeps the rule to line edits, so other widgets below the one that carries
// the sheet are not affected.
QString clearFieldText(const QString &colour) {
  return QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
      .arg(colour);
}

// Reaches just a widget whose object name is "bgView"; on any other name the sheet has no visible
// effect. The sheet may be set on that widget or on one above it.
QString searchBarGround(const QString &ground, int radius) {
  return QStringLiteral("#bgView { background: %1; border-radius: %2px; }")
      .arg(ground, QString::number(radius));
}

// QAbstractButton also matches the classes derived from it, so one sheet serves push buttons and
// tool buttons alike.
QString customaryTitle() {
  return QStringLiteral("QAbstractButton { color: white; font-size: %1px; }").arg(kButtonSize);
}

// Exchanges the value of the first "background: " in a sheet and leaves the rest as it was. On a
// sheet from filledButton that is the normal ground; the disabled rule comes later in the text and
// keeps its own.
QString withBackground(const QString &sheet, const QString &ground) {
  // The colon and the one space are part of the key, so "background-color: white" and
  // "background:white" are not found.
  static const QLatin1String kKey("background: ");
  const qsizetype at = sheet.indexOf(kKey);
  // A sheet that sets no ground in this spelling comes back unchanged; no declaration is added to
  // it.
  if (at < 0) return sheet;
  // The value runs to the end of its declaration, whatever its length.
  const qsizetype from = at + kKey.size();
  // Stops at the semicolon, the closing brace or the end of the text, then steps back over spaces.
  // In "QLabel { background: white }" the key is at 9 and the value starts at 21; the scan stops
  // at the brace at 27 and steps back to 26, so just the five letters of "white" are replaced and
  // the space before the brace stays.
  qsizetype to = from;
  while (to < sheet.size() && sheet[to] != u';' && sheet[to] != u'}') ++to;
  while (to > from && sheet[to - 1].isSpace()) --to;
  // The argument is a const reference, so the replacement is made in a copy and the caller's sheet
  // does not change.
  QString out = sheet;
  out.replace(from, to - from, ground);
  return out;
}

// Reads the text once from left to right, copying it and swapping each known "$name" for its
// value. What is put in is not read again, so a value cannot bring in another name. With kLine at
// 0xe0e0e0, "color: $line;" would become "color: #e0e0e0;".
QString sheet(const QString &text) {
  QString out;
  // Just a starting size, as a value may be longer than its name; the string grows by itself when
  // it needs to.
  out.reserve(text.size());
  // The whole name follows the "$" at i: "$line" is not the start of "$lineLight".
  const auto namedAt = [&text](qsizetype i, const char *name) {
    // The table names are plain ASCII, so a Latin-1 view compares them with the text without
    // building a QString for each entry.
    const QLatin1String n(name);
    const qsizetype end = i + 1 + n.size();
    // For "$lineLight" the name "line" matches the first four letters, but the next character is
    // the letter "L", so it is refused and the search goes on. This makes the order of the tables'
    // entries irrelevant for names that begin alike. The end of the text also ends a name, and the
    // size test comes first so that nothing is read past it.
    return text.mid(i + 1, n.size()) == n && (end >= text.size() || !text[end].isLetterOrNumber());
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'$') {
      out += text[i];
      continue;
    }
    // Serves as the "found" flag for the searches below, and its length later tells how much of
    // the text to skip.
    const char *name = nullptr;
    QString value;
    // Colours are searched before sizes and radii, so a colour would win if one name stood in two
    // tables.
    for (const Named &named : kNamed) {
      if (namedAt(i, named.name)) {
        name = named.name;
        value = hex(named.rgb);
        break;
      }
    }
    // Type sizes and radii both read as pixels.
    const auto pixelsNamed = [&](const auto &table) {
      // The tables are arrays of different lengths, which the auto parameter accepts. The return
      // here leaves just the lambda, with name and value set through their captured references.
      for (const Sized &sized : table) {
        if (namedAt(i, sized.name)) {
          name = sized.name;
          value = QStringLiteral("%1px").arg(sized.pixels);
          return;
        }
      }
    };
    // Each search runs only if the one before found nothing, so a found value is not overwritten.
    if (!name) pixelsNamed(kSized);
    if (!name) pixelsNamed(kRadii);
    if (!name) {
      // An unknown name is no error. The "$" is copied alone and the letters after it follow on
      // the next turns, so "$nosuch" stays in the sheet as written.
      out += text[i];
      continue;
    }
    out += value;
    // Moves i to the last letter of the name, and the loop's own step then goes past it. For
    // "$line;" at 0, i becomes 4 and then 5, which is the semicolon.
    i += qsizetype(std::strlen(name));
  }
  return out;
}

// A plain walk through the table that compares names letter by letter, case included. The role
// must be a real C string, as strcmp cannot take a null pointer.
QString roleSheet(const char *role) {
  for (const Role &r : roles())
    if (std::strcmp(r.name, role) == 0) return r.sheet;
  // An unknown role gives a null QString, the same as having no sheet, and nothing reports it. A
  // misspelt role therefore shows as a widget without its styling.
  return {};
}

}  // namespace ZQKitStyle

// Makes a widget look like one of the roles. The call does nothing on a null widget, so callers
// can pass a lookup's result straight in.
void zqSetRole(QWidget *widget, const char *role) {
  if (!widget) return;
  // The name is kept as a dynamic property, where it can be read back or matched by a sheet's
  // property selector. It is set before the sheet so that it is already in place when the new
  // style is worked out.
  widget->setProperty("zqRole", QString::fromLatin1(role));
  // Replaces the widget's whole sheet and does not add to it, so anything set on it earlier is
  // lost, and a later setStyleSheet drops the role's look in turn. An unknown role clears the
  // sheet, while the property still holds the name.
  widget->setStyleSheet(ZQKitStyle::roleSheet(role));
}
