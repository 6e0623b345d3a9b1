/*
 * Builds the widgets that a channel picker arranges and drives: search field, add button,
 * event-type buttons, arrow and date-time panel. Each function parents its widgets to the one
 * passed in, so the plain pointers it returns are valid only while that parent lives. Behaviour
 * stays with the caller, which receives events through a watcher's event filter or through a
 * callback. Pictures are looked up by name, drawn in code when the lookup finds none, and
 * recoloured where they must follow the text or hint colour.
 */
#include "app/playback/camera_list/zq_camera_list_pieces.h"

#include <QIcon>
#include <QPainter>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_theme_manager.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"
#include "platform/foundation/localizer.h"

namespace {

// The Chinese text itself is the lookup key.
QString piecesText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A picture of the screen's generator, its ink recoloured.
QPixmap piecesTinted(QPixmap picture, const QColor &ink) {
  // A null picture goes back as it is, since a painter can't be opened on one.
  if (picture.isNull()) return picture;
  QPainter p(&picture);
  // SourceIn keeps the picture's alpha and replaces its colour, so the shape and its soft edges
  // survive while the ink changes.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // The painter works in logical units: a 60 × 60 pixel picture with a device pixel ratio of 2 is
  // covered by a 30 × 30 rectangle.
  p.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), ink);
  return picture;
}

// `size` matters only for the drawn picture; one found by name keeps its own size.
QPixmap piecesPicture(const std::string &name, QSize size, bool theme) {
  QPixmap picture = theme ? themeImageWithName(QString::fromStdString(name))
                          : imageNamed(QString::fromStdString(name));
  if (picture.isNull()) picture = zqRecordBarPicture(name, size);
  return picture;
}

}  // namespace

ZQCameraListSearchBar zqMakeCameraListSearchBar(QWidget *bar, QObject *watcher) {
  const QColor text = themeColorWithName("navigation.search.textcolor");
  QColor ground = themeColorWithName("navigation.search.backgroundcolor");
  // The theme keeps the opacity apart from the colour. It is merged here so that both the view
  // colour and the style sheet below, through its #AARRGGBB form, carry it.
  ground.setAlphaF(static_cast<float>(
      ZQThemeManager::sharedInstance().themeAlphaWithName("navigation.search.background.alpha")));
  ZQCameraListSearchBar s;
  s.bgView = new QWidget(bar);
  s.bgView->setObjectName("bgView");
  zq_live_layout::setViewColor(s.bgView, ground);
  s.bgView->setStyleSheet(
      ZQKitStyle::sheet("#bgView { background: %1; border-radius: $pillRadius; }")
          .arg(ground.name(QColor::HexArgb)));
  // Has the widget paint the background that its style sheet gives.
  s.bgView->setAttribute(Qt::WA_StyledBackground);
  s.bgView->installEventFilter(watcher);
  s.searchImage = new QLabel(s.bgView);
  s.searchImage->setObjectName("searchImage");
  s.searchImage->setProperty("image", "search_2");
  // The glyph fills the icon's square: drawn larger, shown at its middle.
  s.searchImage->setPixmap(piecesTinted(piecesPicture("search_2", {30, 30}, true), text));
  s.searchImage->setAlignment(Qt::AlignCenter);
  s.searchTextField = new QLineEdit(s.bgView);
  s.searchTextField->setObjectName("searchTextField");
  s.searchTextField->setFrame(false);
  s.searchTextField->setPlaceholderText(piecesText("设备名称"));
  s.searchTextField->setFont(systemFontOfSize(14, true));
  s.searchTextField->setStyleSheet(ZQKitStyle::clearFieldText(text.name()));
  QPalette palette = s.searchTextField->palette();
  palette.setColor(QPalette::Text, text);
  // Without this the placeholder would use Qt's fainter default ink instead of the colour of typed
  // text and icon.
  palette.setColor(QPalette::PlaceholderText, text);
  s.searchTextField->setPalette(palette);
  s.searchTextField->setProperty("placeholderLabel.textColor", text);
  s.searchTextField->setProperty("placeholderLabel.font", systemFontOfSize(14, true));
  s.searchTextField->installEventFilter(watcher);
  return s;
}

// Neither position nor click handler is set here; both are left to the caller.
QPushButton *zqMakeCameraListAddButton(QWidget *bar) {
  auto *button = new ZQBaseNavigationButton(bar);
  button->setObjectName("rightBarButton");
  button->setText("+");
  button->setFont(systemFontOfSize(28));
  button->setStyleSheet(ZQKitStyle::sheet("QPushButton { border: none; color: $white; }"));
  button->resize(44, 44);
  return button;
}

QPushButton *zqMakeCameraListRecordTypeButton(QWidget *parent, const QString &title,
                                              std::function<void()> toggled) {
  auto *button = new QPushButton(title, parent);
  button->setCheckable(true);
  button->setFont(systemFontOfSize(15));
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: $panel; color: $text;"
                        " text-align: left; padding-left: 15px; }"));
  // The action toggles the button, not the click.
  QObject::connect(button, &QPushButton::clicked, button, [button, toggled] {
    // Qt has already flipped a checkable button when `clicked` arrives, so this flips it back. A
    // checked button goes to unchecked and back to checked, and `toggled` then sees the state from
    // before the click and has to make any change itself.
    button->setChecked(!button->isChecked());
    // An empty `toggled` is allowed and leaves the click without effect.
    if (toggled) toggled();
  });
  return button;
}

// `action` is called without a check for emptiness, so it must hold a callable.
std::array<QPushButton *, 5> zqMakeCameraListTypeButtons(QWidget *list,
                                                         std::function<void(int)> action) {
  // Captions, object names, the returned array and the number given to `action` share one order; a
  // change to one has to be made in all of them.
  const char *captions[5] = {"所有", "运动检测", "智能", "报警", "普通"};
  const char *names[5] = {"allTpyeButton", "motionTypeButton", "smartTypeButton", "alarmTypeButton",
                          "normalTypeButton"};
  std::array<QPushButton *, 5> buttons{};
  for (int k = 0; k < 5; ++k) {
    auto *button = new QPushButton(piecesText(captions[k]), list);
    button->setObjectName(names[k]);
    button->setCheckable(true);
    button->setChecked(true);
    button->setFont(systemFontOfSize(15));
    button->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { border: none; background: transparent; color: $text; text-align: left; }"));
    QIcon icon;
    icon.addPixmap(zqRecordCalendarPicture("checked_normal", {22, 22}), QIcon::Normal, QIcon::Off);
    // With one picture for Off and one for On, the icon follows the checked state by itself, and
    // whoever changes the state needn't swap pictures.
    icon.addPixmap(zqRecordCalendarPicture("checked_selected", {22, 22}), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setIconSize({22, 22});
    button->setProperty("image", "checked_normal");
    button->setProperty("image.selected", "checked_selected");
    // The action toggles the button, not the click.
    QObject::connect(button, &QPushButton::clicked, list, [button, action, k] {
      // Undoes Qt's own flip before `action` runs. Clicking the checked "智能" calls action(2) with
      // the button still checked, which leaves the handler free to work out the states of all five
      // together.
      button->setChecked(!button->isChecked());
      action(k);
    });
    buttons[static_cast<size_t>(k)] = button;
  }
  return buttons;
}

// The property records the name asked for even when the picture had to be drawn, so the arrow's
// current direction can be read back from the view.
void zqSetCameraListArrow(QLabel *view, const char *name) {
  view->setProperty("image", QString::fromUtf8(name));
  view->setPixmap(
      piecesTinted(piecesPicture(name, {20, 20}, false), ZQKitStyle::colour(ZQKitPalette::kHint)));
}

// The dimming view is created before the panel because later siblings stack on top; in the other
// order it would cover the panel. Both start hidden, and showing them is up to the caller.
ZQCameraListDateTimePanel zqMakeCameraListDateTimePanel(QWidget *screen, QObject *watcher) {
  ZQCameraListDateTimePanel p;
  p.blackView = new QWidget(screen);
  p.blackView->setObjectName("blackView");
  p.blackView->setAttribute(Qt::WA_StyledBackground);
  p.blackView->setStyleSheet(
      QString("#blackView { background: %1; }").arg(ZQKitStyle::cover(ZQKitPalette::kDimAlpha)));
  zq_live_layout::setViewColor(p.blackView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  p.blackView->installEventFilter(watcher);
  p.blackView->hide();
  p.dateTimeView = new QWidget(screen);
  p.dateTimeView->setObjectName("dateTimeView");
  p.dateTimeView->setAttribute(Qt::WA_StyledBackground);
  p.dateTimeView->setStyleSheet(
      ZQKitStyle::sheet("#dateTimeView { background: $panel; border-radius: $panelRadius; }"));
  p.dateTimeView->setProperty("cornerRadius", 6);
  p.dateTimeView->hide();
  // Read once, so the places below fit the screen as it is now and don't follow a later rotation.
  // On a 390 × 844 screen the calendar gets y = 844 - 350 + 44 = 538 and ends at 838, and the
  // wheels get x = 50, y = 262.
  const QSize W = zqkit::screenSize();
  p.calendarView = new ZQCustomCalendarView(p.dateTimeView);
  p.calendarView->setGeometry(0, W.height() - 350 + 44, W.width(), 300);
  p.datePickerView = ZQCustomTimePickerView::instanceView(p.dateTimeView);
  p.datePickerView->setGeometry((W.width() - 290) / 2, (W.height() - 320) / 2, 290, 320);
  p.calendarTitleView = new ZQCustomCalendarTitleView(p.dateTimeView);
  // The calendar holds a pointer to its title view, so the title view has to be created first.
  p.calendarView->calendarTitleView = p.calendarTitleView;
  // Fills in the title for the month the calendar starts on, so the panel has one before any
  // change of month.
  p.calendarTitleView->textLabel->setText(
      QString::fromStdString(p.calendarView->navigationBarTitle()));
  return p;
}
