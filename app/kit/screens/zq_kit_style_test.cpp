/*
 * Checks the style helpers by two means. Helpers that build text are compared with text written
 * out by hand, and looks are compared by drawing: two widgets of one kind are made, one styled by
 * a sheet written in the test and the other by the helper, and their pictures must match pixel for
 * pixel. The drawing tests walk a table of cases, build fresh widgets for each comparison and pass
 * both through drawn(), which gives them one size so the pictures can be compared. Since widgets
 * are built, a QApplication must exist before these tests run.
 */
#include "app/kit/screens/zq_kit_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <memory>

namespace zq_kit_style_test {

// A name counts as a whole word. "$lineLight" must give #e5e5e5, where replacing "$line" by prefix
// would leave "#e6e6e6Light"; in the same way "$textual" and "$bodySizes" stay as they are
// although "$text" and "$bodySize" are known. A name may end at a space, a semicolon, a colon's
// neighbour or the end of the text, and a lone "$" is kept.
TEST(ZQKitStyle, SheetNamesBecomeThePalettesColours) {
  // The expected values are written as plain numbers, not taken from the palette's constants, so a
  // changed palette colour, size or radius fails here until its row is changed as well.
  const struct {
    const char *in, *out;
  } cases[] = {
      {"color: $text;", "color: #333333;"},
      {"background: $formGround; color: $addFailed;", "background: #f4f4f4; color: #dc143c;"},
      {"color: $speedLabel; background: $warningCard;", "color: #9fb3d1; background: #f7f9fc;"},
      {"border-bottom: 1px solid $lineLight;", "border-bottom: 1px solid #e5e5e5;"},
      {"background: $line", "background: #e6e6e6"},
      {"background: $paneFrameChosen;", "background: #282b2f;"},
      {"background: $paneFrame;", "background: #353739;"},
      {"color: $hint; background: $panel;", "color: #999999; background: #ffffff;"},
      {"background: $rangeTitleGround; border: 1px solid $paleBlue;",
       "background: #0f0f10; border: 1px solid #dee2ed;"},
      {"background: $rule; color: $hangUpRed;", "background: #dedede; color: #fb4f4e;"},
      {"border: 2px solid $fieldRest; background: $ptzButton;",
       "border: 2px solid #efefef; background: #595959;"},
      {"color: $removeRed; background: $shareGround;", "color: #f2553d; background: #f5f6fa;"},
      {"background: $deleteMark; color: $deleteMarkHeld;", "background: #f25b5b; color: #c94040;"},
      {"stop:0 $loginBlue, stop:1 $loginBlueDeep;", "stop:0 #3d7cf5, stop:1 #2356c9;"},
      {"color: $countryGrey; border: $faint;", "color: #b2b2b5; border: #b2b2b2;"},
      {"color: $tipGrey; background: $pressedBlue;", "color: #757575; background: #397abe;"},
      {"color: $planBlue; border: 1px solid $planDetail;",
       "color: #1f7cf0; border: 1px solid #8c8c8c;"},
      {"background: $noticeGround; color: $noticeText;", "background: #fff7e6; color: #fa8c16;"},
      {"background: $diagnosisLine; color: $gestureGround;",
       "background: #838b8b; color: #26323f;"},
      {"background: $qqBlue; color: $newestGreen;", "background: #12b7f5; color: #3cb371;"},
      {"color: $textual;", "color: $textual;"},  // no name of the palette
      {"color: $nothing; x: $", "color: $nothing; x: $"},
      {"color: #123456;", "color: #123456;"},
      // The type sizes, alone and beside colours, with or without spaces.
      {"font-size: $bodySize;", "font-size: 15px;"},
      {"font-size: $captionSize", "font-size: 12px"},
      {"color: $hint; font-size: $smallSize;", "color: #999999; font-size: 13px;"},
      {"font-size:$titleSize;color:$text", "font-size:17px;color:#333333"},
      {"color: %1; font-size: $displaySize; border: 1px solid $line;",
       "color: %1; font-size: 20px; border: 1px solid #e6e6e6;"},
      {"font-size: $footnoteSize; font-size: $iconLetterSize;",
       "font-size: 10px; font-size: 40px;"},
      {"font-size: $hugeSize;", "font-size: $hugeSize;"},  // no size of the palette
      {"font-size: $bodySizes;", "font-size: $bodySizes;"},
      {"font-size: $body;", "font-size: $body;"},
      // The corner radii, alone, beside a colour and a size, and every one of them.
      {"border-radius: $cornerRadius;", "border-radius: 12px;"},
      {"QPushButton { color: %1; background: $accent; border-radius: $pillRadius;"
       " font-size: $bodySize; }",
       "QPushButton { color: %1; background: #4d97e4; border-radius: 15px; font-size: 15px; }"},
      {"border-radius:$roundButtonRadius;color:$line", "border-radius:22px;color:#e6e6e6"},
      {"$smallRadius $cornerRadius $buttonRadius $barRadius $progressRadius $tagRadius"
       " $tileRadius $panelRadius $mediumRadius $chipRadius $boxRadius $searchRadius"
       " $pillRadius $loginRadius $guideRadius $roundButtonRadius",
       "4px 12px 20px 1px 2px 3px 5px 6px 8px 9px 10px 14px 15px 17px 19px 22px"},
      {"border-radius: $hugeRadius;", "border-radius: $hugeRadius;"},  // no radius of the palette
      {"border-radius: $cornerRadiuses;", "border-radius: $cornerRadiuses;"},
      {"border-radius: $corner;", "border-radius: $corner;"},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed input tells which row failed.
  for (const auto &c : cases) EXPECT_EQ(ZQKitStyle::sheet(c.in), QString(c.out)) << c.in;
  EXPECT_EQ(ZQKitStyle::hex(ZQKitPalette::kAccent), "#4d97e4");
  // QColor's equality compares the alpha too, so this also holds colour() to an opaque result. The
  // channels are the hex pairs in decimal: ff is 255, 3b is 59 and 30 is 48.
  EXPECT_EQ(ZQKitStyle::colour(ZQKitPalette::kDestructive), QColor(255, 59, 48));
  // The alpha is written as a whole number out of 255, not as a fraction: 77 here stands for about
  // 30 percent.
  EXPECT_EQ(ZQKitStyle::cover(ZQKitPalette::kCoverAlpha), "rgba(0, 0, 0, 77)");
  // The three channels come out in decimal, in the order red, green, blue: cf is 207 and 3e is 62.
  // The alpha follows unchanged, 51 of 255 being one fifth.
  EXPECT_EQ(ZQKitStyle::shade(ZQKitPalette::kSimilarTrack, ZQKitPalette::kSimilarTrackAlpha),
            "rgba(207, 62, 62, 51)");
  EXPECT_EQ(ZQKitStyle::shade(ZQKitPalette::kBorder, ZQKitPalette::kPressedAlpha),
            "rgba(217, 217, 217, 120)");
}

// The widget is drawn without being shown. Both sides of a comparison must come through here,
// since images of different sizes are unequal whatever they show.
QImage drawn(QWidget *widget) {
  widget->resize(120, 30);
  // A widget that is not shown has not yet been polished by a show event, so it is asked for here:
  // the sheet's font and colours must be in place before the picture is taken.
  widget->ensurePolished();
  // QPixmap has no equality operator, while QImage compares its size and contents.
  return widget->grab().toImage();
}

// Every role draws its widget exactly as the inline sheet it stands for did.
TEST(ZQKitStyle, EachRoleDrawsAsTheSheetItReplaces) {
  // A plain enum, so that the rows can use the short names and a failure can print the kind as a
  // number: 0 for Label up to 3 for Field.
  enum Kind { Label, Button, Scroll, Field };
  const struct {
    const char *role;
    // The kind must suit the sheet's selector. A "QScrollArea { ... }" rule on a label would apply
    // to neither widget, and the two would match without showing anything. Sheets without a
    // selector fit several kinds, which is why "bare" stands here for a button and for a label.
    Kind kind;
    // This needs to draw the same as the role's sheet, not to read the same: "hint" is written
    // here with its size first, while roleSheet() puts the colour first.
    const char *sheet;
    const char *objectName;  // for the sheets that name their widget
  } cases[] = {
      {"plainButton", Button, "QPushButton { border: none; background: transparent; }"},
      {"bare", Button, "border: none; background: transparent;"},
      {"bare", Label, "border: none; background: transparent;"},
      {"clear", Label, "background: transparent;"},
      {"clearScroll", Scroll, "QScrollArea { background: transparent; }"},
      {"body", Label, "font-size: 15px; color: #333333;"},
      {"text", Label, "color: #333333; background: transparent;"},
      {"listText", Label, "color: #424242;"},
      {"listTextClear", Label, "color: #424242; background: transparent;"},
      {"listBody", Label, "color: #424242; font-size: 15px;"},
      {"hint", Label, "font-size: 13px; color: #999999;"},
      {"caption", Label, "font-size: 12px; color: #999999;"},
      {"slateNote", Label, "color: #778899;"},
      {"emptyNote", Label, "QLabel { color: #707070; }"},
      {"listHeading", Label, "font-size: 18px; color: #424242;"},
      {"secondaryHint", Label, "color: #666666; font-size: 13px;"},
      {"detail", Label, "color: #333333; font-size: 14px;"},
      {"hintDetail", Label, "color: #999999; font-size: 14px;"},
      {"faintDetail", Label, "color: #b2b2b2; font-size: 14px;"},
      {"secondaryDetail", Label, "color: #666666; font-size: 14px;"},
      {"onDark", Label, "color: white; background: transparent;"},
      {"accentLink", Button, "color: #4d97e4; border: none; background: transparent;"},
      {"onDarkButton", Button,
       "QPushButton { border: none; color: white; background: transparent; }"},
      {"onBarText", Button, "color: white; font-size: 15px; border: none;"},
      {"panel", Label, "background: white;"},
      {"ground", Label, "background: #f2f3f7;"},
      {"noBorder", Button, "border: none;"},
      {"roundOnPicture", Button,
       "QPushButton { background: rgba(0, 0, 0, 153); border: none; border-radius: 22px; }"},
      {"blueLink", Button, "border: none; color: #1e88f7; background: transparent;"},
      {"barButton", Button,
       "QPushButton { color: white; background: transparent; border: none; font-size: 16px; }"},
      {"refreshNote", Label, "background: #f2f3f7; color: #999999; font-size: 13px;"},
      {"blackText", Label, "QLabel { color: black; }"},
      {"clearBodyField", Field,
       "QLineEdit { border: none; font-size: 15px; background: transparent; }"},
      {"whiteText", Label, "color: white;"},
      {"secondaryClear", Label, "color: #666666; background: transparent;"},
      {"mutedCaption", Label, "color: #888888; font-size: 12px;"},
      {"formField", Field,
       "QLineEdit { background: white; border: none; border-bottom: 1px solid #e6e6e6;"
       " font-size: 15px; padding: 0 6px; }"},
      {"formRow", Button,
       "QPushButton { background: white; border: none; border-bottom: 1px solid #e6e6e6; }"},
      {"panelScroll", Scroll, "QScrollArea { background: white; }"},
      {"plainText", Label, "color: #333333;"},
      {"secondaryText", Label, "color: #666666;"},
      {"black", Label, "color: #000000;"},
      {"blackClear", Label, "color: #000000; background: transparent;"},
      {"greyClear", Label, "color: #707070; background: transparent;"},
      {"listDetail", Label, "font-size: 14px; color: #424242;"},
      {"heading", Label, "font-size: 18px; color: #333333;"},
      {"tipHint", Label, "color: #757575; font-size: 13px;"},
      {"paneNote", Label, "color: #d0d0d0;"},
      {"onDarkTime", Label, "color: white; font-size: 11px; background: transparent;"},
      {"rowChevron", Button, "font-size: 20px; color: #999999; border: none;"},
      {"versionDot", Label, "background: #ff3b30; border-radius: 4px;"},
      {"blackGround", Label, "background:black;"},
      {"lightRule", Label, "background: #e5e5e5;"},
      {"diagnosisRule", Label, "background: #838b8b;"},
      {"contentGround", Label, "#contentView { background: #f2f3f7; }", "contentView"},
      {"timePickerCover", Label,
       "#timePickerViewBackgroundView { background: rgba(0, 0, 0, 128); }",
       "timePickerViewBackgroundView"},
      {"deviceManagerPanel", Label, "#deviceManagerView { background: white; }",
       "deviceManagerView"},
      {"bottomToolBar", Label,
       "QWidget#bottomView { background: #fafafa; border-top: 1px solid #e1e1e1; }", "bottomView"},
      {"bottomPanel", Label, "#bottomView { background: white; border-top: 1px solid #e5e5e5; }",
       "bottomView"},
      {"shareCard", Label, "#shareView { background: white; border-radius: 12px; }", "shareView"},
  };
  // The return type is spelled out because the branches make pointers to different classes, each
  // converted to QWidget. The texts give the colour and type size something to show on; an empty
  // label would hide a wrong text colour.
  const auto make = [](Kind kind) -> std::unique_ptr<QWidget> {
    if (kind == Button) return std::make_unique<QPushButton>("Tap 123");
    if (kind == Scroll) return std::make_unique<QScrollArea>();
    if (kind == Field) return std::make_unique<QLineEdit>("Text 123");
    return std::make_unique<QLabel>("Text 123");
  };
  for (const auto &c : cases) {
    // A new pair for each row, without parents, so no sheet, name or palette from an earlier row
    // or an outer widget reaches the drawing.
    std::unique_ptr<QWidget> inline_ = make(c.kind), role = make(c.kind);
    // Rows that leave the name out have a null pointer here. The name goes on both widgets before
    // their sheets, because a "#name" selector is matched against the name the widget has when it
    // is styled.
    if (c.objectName)
      for (QWidget *w : {inline_.get(), role.get()}) w->setObjectName(c.objectName);
    inline_->setStyleSheet(c.sheet);
    zqSetRole(role.get(), c.role);
    const QImage expected = drawn(inline_.get());
    EXPECT_EQ(drawn(role.get()), expected) << c.role << " on " << c.kind;
    // A selector that matched nothing would leave both widgets plain and therefore equal, so the
    // rows with a name need this second comparison.
    if (c.objectName) {
      // The selector reaches the widget so named: it draws unlike a bare one.
      std::unique_ptr<QWidget> bare = make(c.kind);
      // The bare widget carries the same name, which leaves the sheet as the one difference
      // between the two pictures.
      bare->setObjectName(c.objectName);
      EXPECT_NE(drawn(bare.get()), expected) << c.role;
    }
  }
}

// The filled and white buttons draw as the sheets the device screens wrote
// for them, enabled, disabled and held.
TEST(ZQKitStyle, FilledAndWhiteButtonsDrawAsTheirSheets) {
  const struct {
    QString made, written;
  } cases[] = {
      {ZQKitStyle::filledButton("#1b86fc"),
       "QPushButton { background: #1b86fc; color: white; border: none; border-radius: 20px;"
       " font-size: 16px; }QPushButton:disabled { background: #e6e6e6; color: #b2b2b2; }"},
      {ZQKitStyle::whiteButton("#1b86fc", "#ff0000"),
       "QPushButton { background: white; border: none; color: #1b86fc; font-size: 16px; }"
       "QPushButton:pressed { color: #ff0000; }"},
  };
  // Two sheets, each enabled or disabled and held or not, make eight comparisons. They reach the
  // ":disabled" and ":pressed" rules as well as the plain one.
  for (const auto &c : cases)
    for (const bool enabled : {true, false})
      for (const bool held : {false, true}) {
        // Built anew for each combination, so no enabled or held state is left over from the one
        // before.
        QPushButton made("Add 123"), written("Add 123");
        made.setStyleSheet(c.made);
        written.setStyleSheet(c.written);
        for (QPushButton *b : {&made, &written}) {
          // Enabling comes before holding: QAbstractButton lets go of its down state when it is
          // disabled, so the other order would lose the case that is both disabled and held.
          b->setEnabled(enabled);
          // Sets the held look directly, without a mouse event or a click signal.
          b->setDown(held);
        }
        // The sheet is turned into a std::string for the message, followed by the two flags as 0
        // or 1.
        EXPECT_EQ(drawn(&made), drawn(&written)) << c.made.toStdString() << enabled << held;
      }
}

// The looks that take their colour at run time make the very sheets the
// screens wrote, and draw as them.
TEST(ZQKitStyle, ColouredLooksAreTheSheetsTheyReplace) {
  // A separate enum from the role test's, with its own order, so a number printed there does not
  // mean the same kind here.
  enum Kind { Label, Field, Button };
  // In the search bar's row Qt reads eight hex digits with the alpha first: "#80f2f3f7" is the
  // colour f2f3f7 at alpha 128, and the helper must pass it on untouched.
  const struct {
    QString made;
    const char *written;
    Kind kind;
    const char *objectName;
  } cases[] = {
      {ZQKitStyle::textColour("#1b86fc"), "color: #1b86fc;", Label},
      {ZQKitStyle::clearText("#ff3b30"), "color: #ff3b30; background: transparent;", Label},
      {ZQKitStyle::sizedText("#1b86fc", 16), "color: #1b86fc; font-size: 16px;", Label},
      {ZQKitStyle::groundColour("rgba(0, 0, 0, 128)"), "background: rgba(0, 0, 0, 128);", Label},
      {ZQKitStyle::clearFieldText("#424242"),
       "QLineEdit { background: transparent; border: none; color: #424242; }", Field},
      {ZQKitStyle::searchBarGround("#80f2f3f7", 15),
       "#bgView { background: #80f2f3f7; border-radius: 15px; }", Label, "bgView"},
      {ZQKitStyle::customaryTitle(), "QAbstractButton { color: white; font-size: 16px; }", Button},
  };
  const auto make = [](Kind kind) -> std::unique_ptr<QWidget> {
    if (kind == Field) return std::make_unique<QLineEdit>("Text 123");
    // customaryTitle() selects QAbstractButton, and a type selector also matches subclasses, so a
    // push button is enough to show it.
    if (kind == Button) return std::make_unique<QPushButton>("Sure 123");
    return std::make_unique<QLabel>("Text 123");
  };
  for (const auto &c : cases) {
    // Compared letter by letter, which is stricter than the drawing below: another spacing or
    // order of declarations fails here even if it looks the same.
    EXPECT_EQ(c.made, QString(c.written));
    std::unique_ptr<QWidget> made = make(c.kind), written = make(c.kind);
    // Needed for the "#bgView" selector, which would otherwise match neither widget.
    if (c.objectName)
      for (QWidget *w : {made.get(), written.get()}) w->setObjectName(c.objectName);
    made->setStyleSheet(c.made);
    written->setStyleSheet(c.written);
    EXPECT_EQ(drawn(made.get()), drawn(written.get())) << c.written;
  }
}

// A pane's frame takes a new colour in its first background alone; the rest
// of its sheet, and a sheet with no background, stay as they were.
TEST(ZQKitStyle, WithBackgroundSwapsTheFirstBackgroundOnly) {
  // The old colour runs up to the semicolon, the closing brace or the end of the text. In
  // "background: rgba(0, 0, 0, 77); color: white;" the whole rgba(...) with its commas goes,
  // giving "background: #abcdef; color: white;". In "{ background: #353739 }" the space before the
  // brace is kept. An empty sheet stays empty and gains no background.
  const struct {
    const char *sheet, *ground, *out;
  } cases[] = {
      {"#paneContain { background: #353739; border: 1px solid #ffffff; }", "#282b2f",
       "#paneContain { background: #282b2f; border: 1px solid #ffffff; }"},
      {"#paneContain { background: #353739; border: none; }", "#282b2f",
       "#paneContain { background: #282b2f; border: none; }"},
      {"background: #111111; QLabel { background: #222222; }", "#333333",
       "background: #333333; QLabel { background: #222222; }"},
      {"background: rgba(0, 0, 0, 77); color: white;", "#abcdef",
       "background: #abcdef; color: white;"},
      {"QWidget { background: #353739 }", "#282b2f", "QWidget { background: #282b2f }"},
      {"background: #353739", "#282b2f", "background: #282b2f"},
      {"color: #333333; border: none;", "#282b2f", "color: #333333; border: none;"},
      {"", "#282b2f", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQKitStyle::withBackground(c.sheet, c.ground), QString(c.out)) << c.sheet;
}

TEST(ZQKitStyle, ARoleIsNamedOnItsWidget) {
  QLabel label("Text");
  zqSetRole(&label, "hint");
  // A property that was not set reads as an empty string, so this fails if the role's name is not
  // recorded.
  EXPECT_EQ(label.property("zqRole").toString(), "hint");
  // The exact text, colour before size. Reordering the declarations in the role's sheet breaks
  // this line, though the drawing test would still pass.
  EXPECT_EQ(label.styleSheet(), "color: #999999; font-size: 13px;");
  // An unknown name is answered with an empty sheet, which a caller can test for.
  EXPECT_TRUE(ZQKitStyle::roleSheet("no such role").isEmpty());
}

}  // namespace zq_kit_style_test
