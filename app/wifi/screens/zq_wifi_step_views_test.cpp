// The step views read back offscreen: the base view's factories and insets,
// the step header's bar by screen and its weakly held delegate, the
// settings row's limits and password button, the QR step's zoom, picture
// and delegate, and the reset step's frames and delegate, each laid out for
// a phone, a notched phone and a tablet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <memory>

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/wifi/screens/zq_wifi_add_dev_nav_header_base_view.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "app/wifi/screens/zq_wifi_add_dev_qr_code_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_recover_view.h"
#include "app/wifi/screens/zq_wifi_add_dev_setting_table_cell.h"
#include "app/wifi/zq_wifi_qr_code.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// Both sizes are given in portrait. The bounds are what windows and frames use, the mode is in
// pixels: the notched phone's 375 x 812 at three pixels a point gives 1125 x 2436.
struct StepsScreen {
  QSize bounds, mode;
};
const StepsScreen kStepsPhone{{375, 667}, {750, 1334}};
const StepsScreen kStepsNotched{{375, 812}, {1125, 2436}};
const StepsScreen kStepsTablet{{834, 1194}, {1668, 2388}};

// A window of the screen's bounds in the orientation, as the key window.
class StepsWindow {
 public:
  StepsWindow(const StepsScreen &s, bool land) { turn(s, land); }
  // The metrics and the key window outlive this object, so they are put back for the next test.
  // The key window has to be cleared here, because the window member is destroyed right after this
  // body.
  ~StepsWindow() {
    zqkit::setKeyWindow(nullptr);
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
  }
  // May be called again on a live window to turn the screen. It changes the metrics and the
  // window's size but lays out no view, so a test calls updateSubviewsFrame afterwards. The mode
  // size stays in portrait while the bounds are swapped: 375 x 812 becomes 812 x 375.
  void turn(const StepsScreen &s, bool land) {
    ScreenMetrics::setModePixelSize(s.mode);
    ScreenMetrics::setStatusBarOrientation(land ? Orientation::LandscapeRight
                                                : Orientation::Portrait);
    window.resize(land ? s.bounds.transposed() : s.bounds);
    zqkit::setKeyWindow(&window);
  }
  QWidget window;
};

// Builds by hand the metrics that the layout functions take, from the same numbers that turn()
// gives the screen. Expected frames computed from it are then comparable with what a view in that
// window reports.
ZQWiFiAddDevMetrics stepsMetricsOf(const StepsScreen &s, bool land) {
  ZQWiFiAddDevMetrics m;
  const QSize b = land ? s.bounds.transposed() : s.bounds;
  m.screen = {double(b.width()), double(b.height()), s.mode.width(), s.mode.height(), ""};
  m.isLand = land;
  return m;
}

// Layout rectangles hold fractions while widget geometry is in whole numbers, so expected frames
// go through this conversion before they are compared.
QRect stepsRect(const ZQWiFiRect &r) { return zqWiFiRect(r); }

// Logs taps in order. It derives from QObject so that a WeakDelegate can track it and read as null
// after its destruction; a plain delegate would have to be cleared by its owner.
struct HeaderOwner : QObject, ZQWiFiAddDevNavHeaderBaseViewDelegate {
  std::vector<std::string> taps;
  void onWiFiNavHeaderLeftBtnClicked(QPushButton *) override { taps.push_back("back"); }
  void onWiFiNavHeaderRightBtnClicked(QPushButton *) override { taps.push_back("close"); }
};

// Writes the row's callbacks into one list, so a test can check their order and that no extra one
// came, as well as their content.
struct RowOwner : QObject, ZQWiFiAddDevSettingTableCellDelegate {
  std::vector<std::string> reports;
  void onWiFiSettingTableCellTextFieldEdited(QLineEdit *f, platform::ui::IndexPath p) override {
    reports.push_back("edited " + std::to_string(p.row) + " " + f->text().toStdString());
  }
  void onWiFiSettingTableCellTextFieldChanged() override { reports.push_back("changed"); }
  void onWiFiSettingTableCellScanButtonClicked(QLineEdit *f) override {
    reports.push_back("scan");
    // Fills in a code from inside the callback, as a scanner screen would. The text has 25
    // characters, the most that the code row accepts from the keyboard. Since setText is not
    // typing, the row should report "changed" after "scan".
    f->setText("A1B2C3D4E5F6G7H8J9K0LMNPQ");
  }
  void onWiFiSettingTableCellGoSettingButtonClicked() override { reports.push_back("settings"); }
};

struct QROwner : QObject, ZQWiFiAddDevQRCodeViewDelegate {
  std::vector<std::string> taps;
  void onWiFiQRCodeViewNextButtonClicked(QPushButton *) override { taps.push_back("next"); }
  void onWiFiQRCodeViewExceptionButtonClicked(QPushButton *) override { taps.push_back("problem"); }
};

struct ResetOwner : QObject, ZQWiFiAddDevRecoverViewDelegate {
  int taps = 0;
  void onWiFiRecoverViewRecoveredButtonClicked(QPushButton *) override { ++taps; }
};

ZQWiFiAddDevModelRef stepsModel(const std::string &ssid, const std::string &pwd) {
  auto m = std::make_shared<ZQWiFiAddDevModel>();
  m->wifiSSID = ssid;
  m->wifiPwd = pwd;
  return m;
}

// What zbarimg reads in the widget's drawing, in binary mode.
std::string stepsZbarOf(QWidget *widget) {
  // The widget's address in the name keeps the pictures of two living widgets apart.
  const QString path =
      QDir::temp().filePath(QString("wifi_qr_view_%1.png").arg(reinterpret_cast<quintptr>(widget)));
  // The texts expected by the callers start with "0", so this answer fails their comparison and
  // names the cause.
  if (!widget->grab().save(path)) return "<not saved>";
  const std::string cmd = "zbarimg --raw -q -Sbinary '" + path.toStdString() + "' 2>/dev/null";
  std::string out;
  // The output is gathered by byte count, not line by line, since a network name or password may
  // itself hold line breaks. If the pipe can't be opened the result stays empty, which fails the
  // caller's comparison too.
  if (FILE *pipe = popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  QFile::remove(path);
  return out;
}

}  // namespace

TEST(WiFiAddDevBaseViewScreen, FactoriesInsetsAndARepeatedPass) {
  for (bool tablet : {false, true}) {
    // The 768-point tablet gives sizes one and a half times the phone's: font 15 becomes 22.5,
    // corner 20 becomes 30 and the 230 x 40 picture 345 x 60.
    StepsWindow w(tablet ? StepsScreen{{768, 1024}, {1536, 2048}} : kStepsPhone, false);
    // Declared after the window that is its parent, so it is destroyed first and leaves the
    // parent's child list. In the other order the window would delete an object that lives on the
    // stack.
    QWidget area(&w.window);
    area.resize(w.window.size());
    // The reset step's view stands in for the base class here; the area owns it and deletes it.
    auto *view = new ZQWiFiAddDevRecoverView(nullptr, &area);
    EXPECT_EQ(view->property("backgroundColor").value<QColor>(), QColor("#f2f3f7"));
    QPushButton *full = view->creatFullColorButtonWithAction(nullptr);
    EXPECT_DOUBLE_EQ(full->property("styleFontSize").toDouble(), tablet ? 22.5 : 15);
    EXPECT_DOUBLE_EQ(full->property("cornerRadius").toDouble(), tablet ? 30 : 20);
    EXPECT_EQ(full->property("pictureSize").toSizeF(), tablet ? QSizeF(345, 60) : QSizeF(230, 40));
    EXPECT_EQ(full->property("titleColor.0").value<QColor>(), QColor("#ffffff"));
    QPushButton *line = view->creatLineBorderButtonWithAction(nullptr);
    EXPECT_DOUBLE_EQ(line->property("borderWidth").toDouble(), tablet ? 3 : 2);
    EXPECT_EQ(line->property("titleColor.2").value<QColor>(), QColor("#B2B2B2"));
    QLabel *gray = view->creatGrayLabel();
    EXPECT_EQ(gray->property("textColor").value<QColor>(), QColor("#999999"));
    EXPECT_TRUE(gray->wordWrap());
    EXPECT_TRUE(view->creatBoldLabel()->alignment() & Qt::AlignHCenter);
    delete full;
    delete line;
    delete gray;
    // A label's measures add one point.
    QLabel probe("abc");
    probe.setProperty("styleFontSize", 14.0);
    // Measures the text through the same function and font as the view, so the expected width
    // follows the fonts of the machine running the test. The unbounded width is cut to a large
    // finite one inside the measure.
    const auto box = zq_wifi_steps::textMeasure()("abc", ZQWiFiAddDevBaseView::styleFontOf(&probe),
                                                  kZQWiFiUnbounded, 44);
    EXPECT_DOUBLE_EQ(ZQWiFiAddDevBaseView::labelWidthWithLabel(&probe, 44), box.width + 1);
    view->updateSubviewsFrame();
    EXPECT_EQ(view->geometry(), area.rect());
    EXPECT_EQ(view->contentView()->width(), view->width());
    const QRect button = view->recoveredBtn()->geometry();
    const int height = view->contentView()->height();
    // A second pass on an unchanged screen must give the same frames. A layout that added to the
    // current positions or content height, instead of computing them afresh, would drift here.
    view->updateSubviewsFrame();
    EXPECT_EQ(view->recoveredBtn()->geometry(), button);
    EXPECT_EQ(view->contentView()->height(), height);
  }
}

TEST(WiFiAddDevBaseViewScreen, InsetsFollowTheOrientationOfThePass) {
  // The side inset shows up on the notched phone in landscape, 44 points, where its bottom inset
  // falls from 34 to 21. The 834-point tablet has 20 at the bottom in both orientations, the
  // 768-point one has none.
  struct Case {
    StepsScreen screen;
    bool land;
    double side, home;
  } cases[] = {
      {kStepsNotched, false, 0, 34},
      {kStepsNotched, true, 44, 21},
      {kStepsPhone, false, 0, 0},
      {kStepsPhone, true, 0, 0},
      {kStepsTablet, false, 0, 20},
      {kStepsTablet, true, 0, 20},
      {{{768, 1024}, {1536, 2048}}, true, 0, 0},
  };
  for (const Case &c : cases) {
    StepsWindow w(c.screen, c.land);
    ZQWiFiAddDevRecoverView view(nullptr, &w.window);
    // The insets are read after a pass because they belong to the orientation that the pass was
    // made in.
    view.updateSubviewsFrame();
    EXPECT_EQ(view.isLand(), c.land);
    // The mode width in the message tells which screen failed: 750, 1125, 1668 or 1536.
    EXPECT_DOUBLE_EQ(view.sideSpace(), c.side) << c.screen.mode.width();
    EXPECT_DOUBLE_EQ(view.homeIndicator(), c.home) << c.screen.mode.width();
  }
}

TEST(WiFiAddDevNavHeaderScreen, BarByScreenAndADelegateThatIsGone) {
  struct Case {
    StepsScreen screen;
    bool land;
    int height;
  } cases[] = {
      {kStepsNotched, false, 88}, {kStepsNotched, true, 64}, {kStepsPhone, false, 64},
      {kStepsPhone, true, 64},    {kStepsTablet, false, 64}, {kStepsTablet, true, 64},
  };
  for (const Case &c : cases) {
    StepsWindow w(c.screen, c.land);
    auto owner = std::make_unique<HeaderOwner>();
    auto *header = ZQWiFiAddDevNavHeaderBaseView::wifiNavHeaderWithDelegate(owner.get());
    // The factory was given a delegate but no parent. From here the window owns the header and
    // deletes it at the end of the round.
    header->setParent(&w.window);
    header->updateSubviewsFrame();
    const int width = w.window.width();
    EXPECT_EQ(header->geometry(), QRect(0, 0, width, c.height));
    // The 36-point buttons hang from the bar's bottom edge, 4 points above it. In the 88-point bar
    // they start at 48 and end at 84, in a 64-point bar at 24 and 60, so the extra height goes
    // above them.
    EXPECT_EQ(header->wifiNavMenuBtnL()->geometry(), QRect(4, c.height - 40, 36, 36));
    EXPECT_EQ(header->wifiNavMenuBtnR()->geometry(), QRect(width - 40, c.height - 40, 36, 36));
    EXPECT_EQ(header->wifiNavTitle()->geometry(), QRect(44, c.height - 40, width - 80, 36));
    EXPECT_EQ(header->property("backgroundColor").value<QColor>(), QColor("#7e7f7f"));
    EXPECT_EQ(header->wifiNavMenuBtnL()->property("normalImage").toString(), "return");
    EXPECT_EQ(header->wifiNavMenuBtnR()->property("normalImage").toString(), "close");
    header->wifiNavMenuBtnL()->click();
    header->wifiNavMenuBtnR()->click();
    EXPECT_EQ(owner->taps, (std::vector<std::string>{"back", "close"}));
    // Destroys the delegate without telling the header, which must notice by itself.
    owner.reset();
    EXPECT_EQ(header->wifiNavHeaderDelegate(), nullptr);
    header->wifiNavMenuBtnL()->click();  // nobody to tell: nothing happens
  }
  // Turning the screen: the bar takes the new width when laid out again.
  StepsWindow w(kStepsNotched, false);
  ZQWiFiAddDevNavHeaderBaseView header(&w.window);
  header.updateSubviewsFrame();
  // The header still has its portrait frame of 375 x 88 to get rid of; the next pass must read the
  // new orientation and width, not remembered ones.
  w.turn(kStepsNotched, true);
  header.updateSubviewsFrame();
  EXPECT_EQ(header.geometry(), QRect(0, 0, 812, 64));
  EXPECT_TRUE(header.isLand());
}

TEST(WiFiAddDevSettingCellScreen, LimitsByRowAndDeletionsAlwaysPass) {
  StepsWindow w(kStepsPhone, false);
  RowOwner owner;
  ZQWiFiAddDevSettingTableCell row(&w.window);
  row.resize(375, 44);
  // The second number of the index path is the row, and the row picks the limit: 64 characters for
  // row 0. The value set here fills the field exactly.
  row.setCellWithWithDelegate(&owner, {0, 0}, "设备名称", "请输入设备名称", QString(64, 'n'));
  QTest::keyClick(row.subLab(), Qt::Key_X);  // a 65th character
  EXPECT_EQ(row.subLab()->text(), QString(64, 'n'));
  // A full field must still accept deletions, or the user could not correct a name that has
  // reached its limit.
  QTest::keyClick(row.subLab(), Qt::Key_Backspace);
  EXPECT_EQ(row.subLab()->text().size(), 63);

  row.setCellWithWithDelegate(&owner, {0, 3}, "注册码", "扫一扫或手动输入", QString(20, 'c'));
  // Puts the cursor at the end, so the pasted text is added after the 20 characters already there.
  row.subLab()->setCursorPosition(20);
  QGuiApplication::clipboard()->setText("0123456789");
  QTest::keySequence(row.subLab(), QKeySequence::Paste);
  // A paste that is too long is cut to what fits, not refused: the code row takes 25 characters,
  // 20 are used, so the first 5 of the 10 pasted digits go in.
  EXPECT_EQ(row.subLab()->text(), QString(20, 'c') + "01234");

  // A row past the four takes no typing and has no button.
  row.setCellWithWithDelegate(&owner, {0, 4}, "x", "", "abc");
  QTest::keyClick(row.subLab(), Qt::Key_D);
  // The row still shows the value given by the app; it is typing that has no room.
  EXPECT_EQ(row.subLab()->text(), "abc");
  EXPECT_TRUE(row.rightBtn()->isHidden());
  // A hidden button can't be clicked by the user, so the handler is called directly. For a row
  // without an action the call just has to return.
  row.onRightBtnClicked(row.rightBtn());
}

TEST(WiFiAddDevSettingCellScreen, PasswordButtonOnlyAfterTheUserTypes) {
  StepsWindow w(kStepsNotched, false);
  RowOwner owner;
  ZQWiFiAddDevSettingTableCell row(&w.window);
  row.resize(375, 54);
  row.setCellWithWithDelegate(&owner, {0, 2}, "Wi-Fi密码", "请输入Wi-Fi密码", "remembered");
  // Filling the row from code is reported as a change, not as an edit, and leaves the button
  // hidden: a remembered password can't be revealed with one tap.
  EXPECT_EQ(owner.reports, (std::vector<std::string>{"changed"}));
  EXPECT_EQ(row.subLab()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(row.rightBtn()->isHidden());
  EXPECT_EQ(row.rightBtn()->property("normalImage").toString(), "dark_text");
  EXPECT_EQ(row.rightBtn()->property("selectedImage").toString(), "open_eye");
  // Position 10 is the end of "remembered", so the typed letter gives "rememberedx".
  row.subLab()->setCursorPosition(10);
  owner.reports.clear();
  QTest::keyClick(row.subLab(), Qt::Key_X);
  EXPECT_FALSE(row.rightBtn()->isHidden());
  // Typing is an edit only, never also an outside change.
  EXPECT_EQ(owner.reports, (std::vector<std::string>{"edited 2 rememberedx"}));
  // Kept to compare with the picture after the click. The button's state alone would not prove
  // that another picture is drawn.
  const QImage concealed = ZQButtonCategory::currentImage(row.rightBtn()).toImage();
  row.rightBtn()->click();
  EXPECT_TRUE(row.rightBtn()->isChecked());
  EXPECT_EQ(row.subLab()->echoMode(), QLineEdit::Normal);
  // The selected picture goes with the readable text.
  EXPECT_EQ(ZQButtonCategory::currentState(row.rightBtn()), ZQControlState::Selected);
  EXPECT_NE(ZQButtonCategory::currentImage(row.rightBtn()).toImage(), concealed);
  row.rightBtn()->click();
  EXPECT_EQ(row.subLab()->echoMode(), QLineEdit::Password);
  // A value from the app hides the button again; configuring conceals.
  row.updateSubTitle("other");
  EXPECT_TRUE(row.rightBtn()->isHidden());
  EXPECT_EQ(owner.reports.back(), "changed");
  // Typing brings the button back and the click reveals the text, so the configuration that
  // follows has a checked button and a readable field to reset.
  QTest::keyClick(row.subLab(), Qt::Key_Y);
  row.rightBtn()->click();
  row.setCellWithWithDelegate(&owner, {0, 2}, "Wi-Fi密码", "", "again");
  EXPECT_EQ(row.subLab()->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(row.rightBtn()->isChecked());
  EXPECT_TRUE(row.rightBtn()->isHidden());
  // Without a delegate typing shows nothing.
  row.setWifiSettingTableCellDelegate(nullptr);
  QTest::keyClick(row.subLab(), Qt::Key_Z);
  EXPECT_TRUE(row.rightBtn()->isHidden());
}

TEST(WiFiAddDevSettingCellScreen, ButtonsByRowAndAScannedCodeIsAChange) {
  StepsWindow w(kStepsPhone, false);
  RowOwner owner;
  ZQWiFiAddDevSettingTableCell row(&w.window);
  row.resize(375, 44);
  row.setCellWithWithDelegate(&owner, {0, 3}, "注册码", "扫一扫或手动输入", "");
  EXPECT_FALSE(row.rightBtn()->isHidden());
  EXPECT_EQ(row.rightBtn()->property("normalImage").toString(), "scan");
  // Drops the reports made while the row was configured, leaving those caused by the click.
  owner.reports.clear();
  row.rightBtn()->click();
  // The delegate is told of the scan first; the text it sets during that call then comes back as a
  // change. The code therefore reaches the owner by the same path as other values set from code.
  EXPECT_EQ(owner.reports, (std::vector<std::string>{"scan", "changed"}));
  row.setCellWithWithDelegate(&owner, {0, 1}, "Wi-Fi", "请输入Wi-Fi名称", "Home");
  EXPECT_EQ(row.rightBtn()->property("normalImage").toString(), "playback_calendar_right");
  owner.reports.clear();
  row.rightBtn()->click();
  EXPECT_EQ(owner.reports, (std::vector<std::string>{"settings"}));
  row.setCellWithWithDelegate(&owner, {0, 0}, "设备名称", "", "");
  EXPECT_TRUE(row.rightBtn()->isHidden());
  // A long title stops at h(150); the value keeps the rest.
  row.setCellWithWithDelegate(&owner, {0, 0}, QString(40, 'T'), "", "");
  // The title runs from 15 to 165, and the value starts at 175 after a gap of 10.
  EXPECT_EQ(row.mainLab()->geometry(), QRect(15, 0, 150, 44));
  EXPECT_EQ(row.subLab()->x(), 175);
  // The button ends 15 points before the row's right edge, so it starts at 375 - 15 - 43 = 317.
  // The line below it starts at 15 too, but runs on to the edge at 375.
  EXPECT_EQ(row.rightBtn()->geometry(), QRect(375 - 15 - 43, 1, 43, 43));
  EXPECT_EQ(row.sepLine()->geometry(), QRect(15, 43, 360, 1));
}

TEST(WiFiAddDevSettingCellScreen, RowSizesByScreen) {
  for (const StepsScreen &s : {kStepsPhone, kStepsNotched, kStepsTablet}) {
    StepsWindow w(s, false);
    const auto m = stepsMetricsOf(s, false);
    const int rowH = static_cast<int>(std::lround(zqWiFiSettingRowHeight(m)));
    ZQWiFiAddDevSettingTableCell row(&w.window);
    row.resize(s.bounds.width(), rowH);
    row.setCellWithWithDelegate(nullptr, {0, 1}, "Wi-Fi", "", "Home");
    // The expected frames come from the layout function, fed with the label's own font and the
    // same text measure. This checks that the row applies the layout to its widgets, whatever
    // fonts are installed.
    const auto l = zqWiFiSettingRowLayout(m, s.bounds.width(), rowH, "Wi-Fi",
                                          ZQWiFiAddDevBaseView::styleFontOf(row.mainLab()),
                                          zq_wifi_steps::textMeasure());
    EXPECT_EQ(row.rightBtn()->geometry(), stepsRect(l.rightBtn)) << s.mode.width();
    EXPECT_EQ(row.subLab()->geometry(), stepsRect(l.subLab)) << s.mode.width();
    EXPECT_EQ(row.mainLab()->geometry(), stepsRect(l.mainLab)) << s.mode.width();
  }
}

TEST(WiFiAddDevQRCodeScreen, TheViewsTreeAndThePictureFromTheModel) {
  StepsWindow w(kStepsPhone, false);
  QROwner owner;
  auto *view = ZQWiFiAddDevQRCodeView::wifiQRCodeViewWithDelegate(
      &owner, stepsModel("家里 Wi-Fi", "pw\nline"));
  view->setParent(&w.window);
  QWidget *content = view->contentView();
  // The child list can also hold objects that are not widgets, so these are left out. The order
  // matters: later siblings are stacked above earlier ones.
  std::vector<QObject *> children;
  for (QObject *o : content->children())
    if (o->isWidgetType()) children.push_back(o);
  EXPECT_EQ(children, (std::vector<QObject *>{view->QRBgView(), view->clickButton(),
                                              view->remindTextView(), view->nextButton(),
                                              view->problemButton(), view->titleWarningLabel()}));
  EXPECT_EQ(view->QRBtn()->parentWidget(), view->QRBgView());
  EXPECT_EQ(view->QRImageView()->parentWidget(), view->QRBgView());
  // The picture covers the same area as the button beside it in the panel, so it must let mouse
  // events through or the code could not be tapped to zoom.
  EXPECT_TRUE(view->QRImageView()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(view->remindTextView()->isReadOnly());
  EXPECT_EQ(view->remindTextView()->toPlainText(), ZQWiFiAddDevQRCodeView::devScanQrCodeRemind());
  EXPECT_TRUE(view->qrImage().isNull());  // drawn off the main thread
  // Runs the main queue until the picture has arrived, and stops the test if it does not, since
  // the checks below read its pixels.
  ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !view->qrImage().isNull(); }, 10));
  // The code's content is a "0" line, the network name, then the password. The password's own line
  // break is kept as it is, which makes four lines here.
  const auto expected = zqWiFiQRCodePicture("0\n家里 Wi-Fi\npw\nline");
  ASSERT_TRUE(expected);
  const QImage &image = view->qrImage();
  EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(image, ZQWiFiAddDevQRCodeView::createQrcodeImageWithContent(
                       QString::fromUtf8("0\n家里 Wi-Fi\npw\nline")));
  ASSERT_EQ(image.width(), expected->width);
  // Modules are squares of one shade, so a step of one module side samples a single pixel of each
  // and still compares the whole pattern.
  for (int y = 0; y < image.height(); y += expected->moduleSide)
    for (int x = 0; x < image.width(); x += expected->moduleSide)
      ASSERT_EQ(image.pixelColor(x, y).red(), expected->at(x, y));
  view->nextButton()->click();
  view->problemButton()->click();
  EXPECT_EQ(owner.taps, (std::vector<std::string>{"next", "problem"}));
  view->setWifiQRCodeViewDelegate(nullptr);
  view->nextButton()->click();
  // With no delegate the click is dropped, and the count stays at the two taps from before.
  EXPECT_EQ(owner.taps.size(), 2u);
  delete view;
}

TEST(WiFiAddDevQRCodeScreen, ZoomInPortraitOnlyAndItSurvivesATurn) {
  StepsWindow w(kStepsNotched, false);
  ZQWiFiAddDevQRCodeView view(stepsModel("Home", ""), &w.window);
  view.updateSubviewsFrame();
  const auto m = stepsMetricsOf(kStepsNotched, false);
  // The small code is 260 points wide. The big one is 335, which leaves 40 of the screen's 375,
  // and the title and reminder are hidden while it shows.
  EXPECT_EQ(view.QRBgView()->width(), 260);
  EXPECT_EQ(view.clickButton()->text(), "点击放大");
  view.QRBtn()->click();
  EXPECT_TRUE(view.isBigQRCode());
  EXPECT_EQ(view.QRBgView()->width(), 335);
  EXPECT_TRUE(view.titleWarningLabel()->isHidden());
  EXPECT_TRUE(view.remindTextView()->isHidden());
  EXPECT_EQ(view.remindTextView()->height(), 1);
  EXPECT_EQ(view.clickButton()->text(), "点击缩小");
  view.clickButton()->click();  // the other control shrinks it
  EXPECT_FALSE(view.isBigQRCode());
  EXPECT_FALSE(view.titleWarningLabel()->isHidden());
  EXPECT_EQ(view.QRBgView()->width(), 260);
  // Zooms in again, so that the turn below starts from a big code.
  view.QRBtn()->click();

  w.turn(kStepsNotched, true);
  view.updateSubviewsFrame();
  // Landscape lays the code out beside the texts, so there is nothing to zoom: the zoom control
  // goes, and the texts hidden by the big code come back.
  EXPECT_TRUE(view.clickButton()->isHidden());
  EXPECT_FALSE(view.titleWarningLabel()->isHidden());
  EXPECT_FALSE(view.remindTextView()->isHidden());
  const auto land = stepsMetricsOf(kStepsNotched, true);
  // Half of the width between the two 44-point insets, (812 - 88) / 2 = 362, less the scaled 80.
  // The checks allow one point for rounding.
  const int side = static_cast<int>(std::lround((812 - 88) / 2.0 - land.v(80)));
  EXPECT_NEAR(view.QRBgView()->width(), side, 1);
  // QRect::right() is the last column inside the rectangle, x + width - 1, so one more is taken
  // off to get the true gap to the screen's edge.
  EXPECT_NEAR(812 - view.titleWarningLabel()->geometry().right() - 1, land.v(40) + 44, 1);
  view.QRBtn()->click();  // ignored in landscape
  view.clickButton()->click();
  // The zoom choice is still remembered although landscape doesn't show it; clicks there must not
  // flip it, or the portrait pass below would come back small.
  EXPECT_TRUE(view.isBigQRCode());
  EXPECT_NEAR(view.QRBgView()->width(), side, 1);

  w.turn(kStepsNotched, false);
  view.updateSubviewsFrame();
  EXPECT_EQ(view.QRBgView()->width(), 335);
  EXPECT_TRUE(view.titleWarningLabel()->isHidden());
  EXPECT_FALSE(view.clickButton()->isHidden());
  (void)m;
}

TEST(WiFiAddDevQRCodeScreen, SizesByScreenMatchTheLayout) {
  for (const StepsScreen &s : {kStepsPhone, kStepsNotched, kStepsTablet}) {
    for (bool land : {false, true}) {
      // Names the screen and orientation in a failure, as the checks below are shared by six
      // combinations.
      SCOPED_TRACE(testing::Message() << s.mode.width() << (land ? " landscape" : ""));
      StepsWindow w(s, land);
      ZQWiFiAddDevQRCodeView view(stepsModel("Home", "pw"), &w.window);
      view.updateSubviewsFrame();
      const auto m = stepsMetricsOf(s, land);
      const auto l = zqWiFiQRCodeLayout(
          m, w.window.width(), false, view.problemButton()->text().toStdString(),
          ZQWiFiAddDevBaseView::styleFontOf(view.problemButton()), zq_wifi_steps::textMeasure());
      EXPECT_EQ(view.geometry(), w.window.rect());
      EXPECT_EQ(view.QRBgView()->geometry(), stepsRect(l.qrBg));
      // Picture and button are children of the panel, so their frames start at its own corner,
      // 0,0, and fill it.
      EXPECT_EQ(view.QRImageView()->geometry(), QRect(QPoint(), view.QRBgView()->size()));
      EXPECT_EQ(view.QRBtn()->geometry(), QRect(QPoint(), view.QRBgView()->size()));
      EXPECT_EQ(view.titleWarningLabel()->geometry(), stepsRect(l.title));
      EXPECT_EQ(view.remindTextView()->geometry(), stepsRect(l.remind));
      EXPECT_EQ(view.nextButton()->geometry(), stepsRect(l.next));
      EXPECT_EQ(view.problemButton()->geometry(), stepsRect(l.problem));
      // The content height is rounded up, so that a fraction of a point at the bottom is not cut
      // off: 640.2 gives 641.
      EXPECT_EQ(view.contentView()->height(), static_cast<int>(std::ceil(l.contentHeight)));
      EXPECT_EQ(view.contentView()->width(), w.window.width());
    }
  }
}

TEST(WiFiAddDevRecoverScreen, FramesByScreenAndTheConfirmation) {
  for (const StepsScreen &s : {kStepsPhone, kStepsNotched, kStepsTablet}) {
    for (bool land : {false, true}) {
      SCOPED_TRACE(testing::Message() << s.mode.width() << (land ? " landscape" : ""));
      StepsWindow w(s, land);
      ResetOwner owner;
      // The factory gets no model here; this step's checks need just the delegate and the texts.
      auto *view = ZQWiFiAddDevRecoverView::wifiRecoverViewWithDelegate(&owner, nullptr);
      view->setParent(&w.window);
      view->updateSubviewsFrame();
      const auto m = stepsMetricsOf(s, land);
      const auto l = zqWiFiRecoverLayout(m, view->mainRemindLab()->text().toStdString(),
                                         view->subRemindLab()->text().toStdString(),
                                         ZQWiFiAddDevBaseView::styleFontOf(view->mainRemindLab()),
                                         zq_wifi_steps::textMeasure());
      EXPECT_EQ(view->mainRemindLab()->geometry(), stepsRect(l.mainRemind));
      EXPECT_EQ(view->remindImg()->geometry(), stepsRect(l.remindImg));
      EXPECT_EQ(view->subRemindLab()->geometry(), stepsRect(l.subRemind));
      EXPECT_EQ(view->recoveredBtn()->geometry(), stepsRect(l.recoveredBtn));
      EXPECT_EQ(view->contentView()->height(), static_cast<int>(std::ceil(l.contentHeight)));
      EXPECT_EQ(view->remindImg()->property("imageName").toString(), "wifi_recover_base");
      EXPECT_TRUE(view->mainRemindLab()->alignment() & Qt::AlignHCenter);
      view->recoveredBtn()->click();
      EXPECT_EQ(owner.taps, 1);
      // Clearing the delegate must stop the reports at once, so the second click leaves the count
      // at 1.
      view->setWifiRecoverViewDelegate(nullptr);
      view->recoveredBtn()->click();
      EXPECT_EQ(owner.taps, 1);
      delete view;
    }
  }
}

TEST(WiFiAddDevQRCodeScreen, TheShownCodeReadsBackAsTheNetworkAndPassword) {
  // The reader is an outside program. A machine without it skips the test instead of failing it.
  if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no zbarimg";
  StepsWindow w(kStepsNotched, false);
  // The pairs cover an empty password, which still leaves the line break after the name
  // ("0\nHome\n"), text outside ASCII, and line breaks inside both values.
  for (const auto &[ssid, pwd] : std::vector<std::pair<std::string, std::string>>{
           {"Home", ""}, {"家里的网络", "pässwörd"}, {"two\nlines", "a\nb"}}) {
    ZQWiFiAddDevQRCodeView view(stepsModel(ssid, pwd), &w.window);
    view.updateSubviewsFrame();
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !view.qrImage().isNull(); }, 10));
    // Big or not, the drawing on screen holds the same bytes.
    EXPECT_EQ(stepsZbarOf(view.QRImageView()), "0\n" + ssid + "\n" + pwd);
    // The first reading was of the small code; this click enlarges it, and the redrawn picture
    // must still be readable.
    view.QRBtn()->click();
    EXPECT_EQ(stepsZbarOf(view.QRImageView()), "0\n" + ssid + "\n" + pwd);
  }
}

TEST(WiFiAddDevBaseViewScreen, TextViewHeightIsTheFittingHeightAsIs) {
  QTextEdit view;
  view.setPlainText("one\ntwo\nthree");
  QTextDocument doc;
  // The reference document takes over the view's font and margin, since both change the height.
  // With the same text and width, the two heights must then agree exactly.
  doc.setDefaultFont(view.document()->defaultFont());
  doc.setDocumentMargin(view.document()->documentMargin());
  doc.setPlainText("one\ntwo\nthree");
  doc.setTextWidth(200);
  EXPECT_DOUBLE_EQ(ZQWiFiAddDevBaseView::textViewHeightTextView(&view, 200), doc.size().height());
  // A missing view counts as having no height.
  EXPECT_DOUBLE_EQ(ZQWiFiAddDevBaseView::textViewHeightTextView(nullptr, 200), 0);
}
