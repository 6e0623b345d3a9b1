#pragma once
// The kit's palette on Qt and the looks screens share. A look that many
// screens repeat is a role, kept once here: a screen marks its widget with
// zqSetRole instead of writing the look inline. A look only one screen has
// stays that screen's sheet, with its colours taken from the palette through
// these helpers.
//
// The roles' sheets go on their widgets, not on the application: a sheet on
// QApplication styles every widget of the program, and a styled widget hands
// its palette and font to no child, so the bars and titles that take their
// colours from a parent's palette would lose them (and turning the
// propagation back on for sheets changes more screens still).

#include <QColor>
#include <QString>
#include <cstdint>

#include "app/kit/zq_kit_palette.h"

class QWidget;

namespace ZQKitStyle {

// An opaque palette colour (0xRRGGBB).
QColor colour(std::uint32_t rgb);
// The palette colour at that alpha (0..255), for painting what a sheet
// writes with shade(). Built as QColor(r, g, b, a) is, so an alpha out of
// range gives its invalid colour too.
QColor colour(std::uint32_t rgb, int alpha);
// The colour as a sheet text, "#rrggbb".
QString hex(std::uint32_t rgb);
// Black at that alpha (0..255), as a sheet text "rgba(0, 0, 0, a)".
QString cover(int alpha);
// The colour at that alpha (0..255), as a sheet text "rgba(r, g, b, a)".
QString shade(std::uint32_t rgb, int alpha);
// A screen's own sheet with its colours, type sizes and corner radii named:
// "$text", "$line", "$accent"… (the palette's names without the k, first
// letter small) become the palette's "#rrggbb", "$bodySize", "$captionSize"…
// its sizes in pixels, "15px", and "$cornerRadius", "$pillRadius"… its radii,
// "12px"; any other text, an unknown "$name" too, is kept as it is.
QString sheet(const QString &text);
// A 40-pixel filled button on that ground (a sheet colour, most often the
// theme's): a white title, round ends, the line's grey while disabled.
QString filledButton(const QString &ground);
// A white button with its title in that colour, another while held: the
// add buttons under the search screens' lists.
QString whiteButton(const QString &title, const QString &held);
// Looks many screens write with a colour known only at run time (the
// theme's, a row's state), each colour a sheet text as filledButton's:
// text in that colour, "color: c;";
QString textColour(const QString &colour);
// text in that colour on whatever lies under it;
QString clearText(const QString &colour);
// text in that colour at that size in pixels;
QString sizedText(const QString &colour, int size);
// a ground, a rule or a cover in that colour, "background: c;";
QString groundColour(const QString &ground);
// a borderless clear text field typing in that colour;
QString clearFieldText(const QString &colour);
// a search bar's rounded ground, on its widget named "bgView" alone.
QString searchBarGround(const QString &ground, int radius);
// The white title at the filled buttons' size, written after the customary
// button's sheet (ZQBaseItemButton::setCustomaryButton) on the import forms'
// sure buttons.
QString customaryTitle();
// The sheet with the colour of its first "background: " swapped for that
// one: a pane's frame changes colour and keeps its border. A sheet without
// a background is returned as it is.
QString withBackground(const QString &sheet, const QString &ground);

// The sheet of that role ("plainButton", "bare", "clear", "clearScroll",
// "body", "text", "listText", "listTextClear", "listBody", "hint",
// "caption", "onDark", "accentLink", "onDarkButton", "panel", "ground",
// "noBorder", "clearField", "roundOnPicture"); empty for another name.
// The sharing and alarm screens add "blueLink", "barButton", "refreshNote" and
// "blackText", the Wi-Fi setup screens "onBarText", live view and playback
// "paneGrid" (their panes' grid) and the libraries "clearBodyField".
// The device screens add "slateNote", "emptyNote", "listHeading",
// "secondaryHint" and "detail".
// The details at 14 pixels in the hint's, the faint and the secondary grey:
// "hintDetail", "faintDetail" and "secondaryDetail".
// Looks the account, sharing and alarm screens share with others: "whiteText",
// "secondaryClear", "mutedCaption", "formField", "formRow" and "panelScroll".
// Text in one colour, with or without a size or a clear ground: "plainText",
// "secondaryText", "black", "blackClear", "greyClear", "listDetail",
// "heading", "tipHint", "paneNote", "onDarkTime" and a form row's
// "rowChevron"; the new version's red "versionDot".
// Grounds and rules: "blackGround", "lightRule", the diagnosis cells'
// "diagnosisRule", and those that name their widget in the selector so they
// reach no child: "contentGround", "timePickerCover", "deviceManagerPanel",
// "bottomToolBar", "bottomPanel" and "shareCard".
QString roleSheet(const char *role);

}  // namespace ZQKitStyle

// Gives the widget the role's look and names the role in its "zqRole"
// property. The role's sheet replaces the widget's own, as any sheet does.
void zqSetRole(QWidget *widget, const char *role);
