/*
 * Gives the step views their scrolling page, their layout pass and their standard buttons and
 * labels. A pass reads the orientation, frames the view and its content, lets the subclass hooks
 * place the elements and set the content height, then resizes the content to that height. Buttons
 * and labels carry their style's font size and weight as properties, which the label measures read
 * back, so a text is measured in the font its style asked for.
 */
#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QScrollBar>
#include <QTextEdit>
#include <cmath>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/wifi/screens/zq_wifi_step_support.h"

namespace {

// HexArgb keeps the alpha, which a plain name() drops: half-transparent black becomes "#80000000".
QString stepColorText(const QColor &c) { return c.name(QColor::HexArgb); }

// A style sheet can change a widget's own font, so the style's size and weight are also kept as
// properties for styleFontOf().
void keepStyleFont(QWidget *view, const ZQWiFiFont &font) {
  view->setProperty("styleFontSize", font.size);
  view->setProperty("styleFontBold", font.bold);
  view->setFont(zq_wifi_steps::fontOf(font));
}

}  // namespace

ZQWiFiAddDevBaseView::ZQWiFiAddDevBaseView(QWidget *parent)
    : QScrollArea(parent), contentView_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  // Scroll indicators take no room, as on the phone: the content stays as
  // wide as the view.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content keeps the size a layout pass gives it; a resizable widget would be sized by the
  // scroll area instead.
  setWidgetResizable(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setPalette(pal);
  setProperty("backgroundColor", ZQKitStyle::colour(ZQKitPalette::kBackground));
  // The viewport is a widget of its own lying over the scroll area, so it needs the page colour as
  // well.
  viewport()->setAutoFillBackground(true);
  viewport()->setPalette(pal);
  contentView_->setObjectName("contentView");
  setWidget(contentView_);
  // setWidget made the content fill its background, which a style sheet
  // above the step would paint in the default grey: the page colour shows
  // through instead.
  contentView_->setAutoFillBackground(false);
}

double ZQWiFiAddDevBaseView::sideSpace() const { return metrics().sideSpace(); }

double ZQWiFiAddDevBaseView::homeIndicator() const { return metrics().homeIndicator(); }

ZQWiFiAddDevMetrics ZQWiFiAddDevBaseView::metrics() const {
  // The orientation as it was at the last layout pass.
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  // A value from setIsLand() counts here too, until the next updateSubviewsFrame() overwrites it.
  // Before the first pass the flag is false, so elements made in a constructor get the upright
  // metrics.
  m.isLand = isLand_;
  return m;
}

void ZQWiFiAddDevBaseView::updateSubviewsFrame() {
  // Comes before the three steps, because metrics() hands them this flag and not a fresh reading.
  isLand_ = zqWiFiScreenMetrics(this).isLand;
  makeBaseViewsConstraints();
  makeSubsViewsConstraints();
  makeVerticalOffsetConstraints();
  // Comes last, since the hooks may call setContentHeight(). Rounding up keeps a fraction from
  // being cut off: 640.2 gives 641. If no hook sets a height, the one from the pass before stays.
  contentView_->resize(width(), static_cast<int>(std::ceil(contentHeight_)));
}

void ZQWiFiAddDevBaseView::makeBaseViewsConstraints() {
  if (QWidget *super = parentWidget()) setGeometry(super->rect());
  contentView_->move(0, 0);
  // Only the width is new here, so the hooks can already lay out against it; the height is still
  // the old one.
  contentView_->resize(width(), contentView_->height());
}

void ZQWiFiAddDevBaseView::setContentHeight(double height) { contentHeight_ = height; }

double ZQWiFiAddDevBaseView::labelHeightWithLabel(const QLabel *label, double width) {
  // A null label counts as 1, while a null text view below counts as 0.
  if (!label) return 1;
  return zqWiFiLabelHeight(zq_wifi_steps::textMeasure(), label->text().toStdString(),
                           styleFontOf(label), width);
}

double ZQWiFiAddDevBaseView::labelWidthWithLabel(const QLabel *label, double height) {
  if (!label) return 1;
  return zqWiFiLabelWidth(zq_wifi_steps::textMeasure(), label->text().toStdString(),
                          styleFontOf(label), height);
}

double ZQWiFiAddDevBaseView::textViewHeightTextView(const QTextEdit *view, double width) {
  if (!view) return 0;
  // Setting a text width on the view's own document would lay it out anew, so a clone is measured.
  // It has no parent and must be deleted here.
  QTextDocument *doc = view->document()->clone();
  doc->setTextWidth(width);
  const double height = doc->size().height();
  delete doc;
  return height;
}

ZQWiFiFont ZQWiFiAddDevBaseView::styleFontOf(const QWidget *view) {
  ZQWiFiFont f;
  if (!view) return f;
  const QVariant size = view->property("styleFontSize");
  // Without the property the widget's own pixel size is taken, which Qt reports as -1 for a font
  // set in points.
  f.size = size.isValid() ? size.toDouble() : view->font().pixelSize();
  f.bold = view->property("styleFontBold").toBool();
  return f;
}

QPushButton *ZQWiFiAddDevBaseView::makeButton(ZQWiFiButtonKind kind, Action action) {
  const ZQWiFiButtonStyle s = zqWiFiButtonStyle(kind, metrics());
  // Made without a parent: the caller has to put the button into a view, which then owns it.
  auto *button = new QPushButton;
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  keepStyleFont(button, s.font);
  // Notice takes the theme colour and does not touch titleColor; every other kind dereferences it,
  // so its style must have one.
  const QColor title = kind == ZQWiFiButtonKind::Notice ? themeColorWithName(kZQWiFiThemeColorKey)
                                                        : ZQKitStyle::colour(*s.titleColor);
  const QColor disabled = s.disabledTitleColor ? ZQKitStyle::colour(*s.disabledTitleColor) : title;
  button->setProperty("titleColor.0", title);
  button->setProperty("titleColor.2", disabled);
  button->setProperty("cornerRadius", s.cornerRadius);
  button->setProperty("borderWidth", s.borderWidth);
  QString sheet =
      QString("QPushButton{color:%1;background:transparent;border:none;").arg(stepColorText(title));
  if (s.fillColor) {
    button->setProperty("pictureSize", QSizeF(s.pictureWidth, s.pictureHeight));
    sheet += QString("background-color:%1;").arg(stepColorText(ZQKitStyle::colour(*s.fillColor)));
  }
  // Must be appended after the opening "border:none", since the later declaration in a rule wins.
  if (s.borderWidth > 0 && s.borderColor)
    sheet += QString("border:%1px solid %2;")
                 .arg(s.borderWidth)
                 .arg(stepColorText(ZQKitStyle::colour(*s.borderColor)));
  if (s.cornerRadius > 0) sheet += QString("border-radius:%1px;").arg(s.cornerRadius);
  sheet += "}";
  sheet += QString("QPushButton:disabled{color:%1;").arg(stepColorText(disabled));
  if (s.disabledFillColor)
    sheet += QString("background-color:%1;")
                 .arg(stepColorText(ZQKitStyle::colour(*s.disabledFillColor)));
  sheet += "}";
  button->setStyleSheet(sheet);
  // With this view as the context, the connection ends when either the view or the button is
  // destroyed. An empty action leaves the button unconnected.
  if (action) connect(button, &QPushButton::clicked, this, [button, action] { action(button); });
  return button;
}

QPushButton *ZQWiFiAddDevBaseView::creatFullColorButtonWithAction(Action action) {
  return makeButton(ZQWiFiButtonKind::FullColor, std::move(action));
}

QPushButton *ZQWiFiAddDevBaseView::creatLineBorderButtonWithAction(Action action) {
  return makeButton(ZQWiFiButtonKind::LineBorder, std::move(action));
}

QPushButton *ZQWiFiAddDevBaseView::creatNoticeButtonWithAction(Action action) {
  return makeButton(ZQWiFiButtonKind::Notice, std::move(action));
}

QLabel *ZQWiFiAddDevBaseView::makeLabel(ZQWiFiLabelKind kind) {
  const ZQWiFiLabelStyle s = zqWiFiLabelStyle(kind, metrics());
  auto *label = new QLabel;
  label->setWordWrap(true);  // unlimited lines
  keepStyleFont(label, s.font);
  const QColor colour = ZQKitStyle::colour(s.textColor);
  label->setProperty("textColor", colour);
  label->setStyleSheet(ZQKitStyle::clearText(stepColorText(colour)));
  label->setAlignment(s.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

QLabel *ZQWiFiAddDevBaseView::creatBoldLabel() { return makeLabel(ZQWiFiLabelKind::Bold); }
QLabel *ZQWiFiAddDevBaseView::creatNormalLabel() { return makeLabel(ZQWiFiLabelKind::Normal); }
QLabel *ZQWiFiAddDevBaseView::creatLightNormalLabel() {
  return makeLabel(ZQWiFiLabelKind::LightNormal);
}
QLabel *ZQWiFiAddDevBaseView::creatGrayLabel() { return makeLabel(ZQWiFiLabelKind::Gray); }
