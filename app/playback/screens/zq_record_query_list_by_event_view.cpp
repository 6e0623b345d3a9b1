// The record-type filter: its two panels built in code, the ticks kept
// alike in both, the code of the ticks (zq_find_data.h) and the panels'
// frames (zq_record_type_filter_layout.h).
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/playback/screens/zq_record_query_list_by_event_view.h"

#include <QPainter>

#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"
#include "app/playback/zq_record_type_filter_layout.h"

namespace {

// Serves as both the boxes' icon size and the size the pictures are requested in, so the two stay
// equal.
constexpr QSize kFilterBoxPicture{22, 22};

// A white panel, its corners rounded by the property "cornerRadius".
class FilterViewPanel : public QWidget {
 public:
  FilterViewPanel(QWidget *parent, const char *name, double radius) : QWidget(parent) {
    setObjectName(name);
    setProperty("cornerRadius", radius);
    // Only records the colour for readers of the property; paintEvent fills with white whatever it
    // holds.
    setProperty("backgroundColor", QColor(Qt::white));
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Read at every paint, because awakeFromNib_ replaces the landscape card's radius after
    // construction.
    const double r = property("cornerRadius").toDouble();
    p.drawRoundedRect(QRectF(rect()), r, r);
  }
};

// The cover: its colour (the property "backgroundColor") over the owner.
class FilterViewCover : public QWidget {
 public:
  explicit FilterViewCover(QWidget *parent) : QWidget(parent) { setObjectName("bgView"); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter(this).fillRect(rect(), property("backgroundColor").value<QColor>());
  }
};

QLabel *filterViewCaption(QWidget *panel, const char *name) {
  auto *label = new QLabel(panel);
  label->setObjectName(name);
  label->setFont(systemFontOfSize(15));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ZQKitStyle::colour(ZQKitPalette::kText));
  label->setPalette(p);
  return label;
}

QPushButton *filterViewBox(QWidget *panel, const char *name) {
  auto *box = new zq_live_layout::ZQLiveStateButton(panel);
  box->setObjectName(name);
  box->setFlat(true);
  zqSetRole(box, "plainButton");
  box->setIconSize(kFilterBoxPicture);
  return box;
}

// The sheet text goes through ZQKitStyle::sheet first, and only then are %1 and %2 filled with the
// radius and the theme colour. A radius of 0 gives the portrait sheet's square bar, 20 the card's
// rounded button.
QPushButton *filterViewConfirm(QWidget *panel, const char *name, int radius) {
  auto *button = new QPushButton(panel);
  button->setObjectName(name);
  button->setFont(systemFontOfSize(16));
  button->setStyleSheet(
      ZQKitStyle::sheet(
          "QPushButton { border: none; border-radius: %1px; color: $white; background: %2; }")
          .arg(radius)
          .arg(zqRecordCalendarThemeColour().name()));
  return button;
}

QRect filterViewRect(const zq_playback::ZQRecordingsRect &r) { return zq_live_layout::toRect(r); }

}  // namespace

// The identifier only becomes the object name; it selects no layout, and each view is built the
// same way. The parent, when given, owns the view.
ZQRecordQueryListByEventView *ZQRecordQueryListByEventView::instanceViewWithId(
    const std::string &identifier, QWidget *parent) {
  auto *view = new ZQRecordQueryListByEventView(parent);
  view->setObjectName(QString::fromStdString(identifier));
  return view;
}

// The order matters: the builders need their panels as parents, and awakeFromNib_ uses every label
// and button the builders make. The landscape card starts hidden, so the portrait sheet is the one
// shown until showWithRecordType chooses.
ZQRecordQueryListByEventView::ZQRecordQueryListByEventView(QWidget *parent) : QWidget(parent) {
  bgView = new FilterViewCover(this);
  alarmEventView = new FilterViewPanel(this, "alarmEventView", 0);
  landEventTpyeView = new FilterViewPanel(this, "landEventTpyeView", 0);
  buildPortrait_();
  buildLandscape_();
  landEventTpyeView->hide();
  awakeFromNib_();
}

// Creates the widgets without texts, icons or frames; awakeFromNib_ and layoutPanels_ add those.
void ZQRecordQueryListByEventView::buildPortrait_() {
  QWidget *panel = alarmEventView;
  titleLabel = new QLabel(panel);
  titleLabel->setObjectName("titleLabel");
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setFont(systemFontOfSize(16, true));
  allTypeLabel = filterViewCaption(panel, "allTypeLabel");
  motionTypeLabel = filterViewCaption(panel, "motionTypeLabel");
  smartTypeLabel = filterViewCaption(panel, "smartTypeLabel");
  alarmTypeLabel = filterViewCaption(panel, "alarmTypeLabel");
  normalTypelabel = filterViewCaption(panel, "normalTypelabel");
  allTypeButton = filterViewBox(panel, "allTypeButton");
  motionTypeButton = filterViewBox(panel, "motionTypeButton");
  smartTypeButton = filterViewBox(panel, "smartTypeButton");
  alarmTypeButton = filterViewBox(panel, "alarmTypeButton");
  normalTypeButton = filterViewBox(panel, "normalTypeButton");
  trueButton = filterViewConfirm(panel, "trueButton", 0);
}

void ZQRecordQueryListByEventView::buildLandscape_() {
  QWidget *panel = landEventTpyeView;
  landAllpeLabel = filterViewCaption(panel, "landAllpeLabel");
  landMotionTypeLabel = filterViewCaption(panel, "landMotionTypeLabel");
  landSmartTypeLabel = filterViewCaption(panel, "landSmartTypeLabel");
  landAlarmTypeLabel = filterViewCaption(panel, "landAlarmTypeLabel");
  landNormalTypelabel = filterViewCaption(panel, "landNormalTypelabel");
  landAllTypeButton = filterViewBox(panel, "landAllTypeButton");
  landMotionTypeButton = filterViewBox(panel, "landMotionTypeButton");
  landSmartTypeButton = filterViewBox(panel, "landSmartTypeButton");
  landAlarmTypeButton = filterViewBox(panel, "landAlarmTypeButton");
  landNormalTypeButton = filterViewBox(panel, "landNormalTypeButton");
  landTrueBtn = filterViewConfirm(panel, "landTrueBtn", 20);
}

// Gives the built widgets their texts, pictures and actions, then reads the screen's measures and
// lays out. It runs once, from the constructor, so texts are looked up a single time and a second
// run would connect each box twice.
void ZQRecordQueryListByEventView::awakeFromNib_() {
  landEventTpyeView->setProperty("cornerRadius", zq_playback::kZQRecordFilterCardRadius);
  titleLabel->setText(localizedText("录像类型"));
  const std::pair<QLabel *, const char *> captions[] = {
      {allTypeLabel, "所有"},        {landAllpeLabel, "所有"},
      {motionTypeLabel, "运动检测"}, {landMotionTypeLabel, "运动检测"},
      {smartTypeLabel, "智能"},      {landSmartTypeLabel, "智能"},
      {alarmTypeLabel, "报警"},      {landAlarmTypeLabel, "报警"},
      {normalTypelabel, "普通"},     {landNormalTypelabel, "普通"},
  };
  for (const auto &[label, key] : captions) label->setText(localizedText(key));
  for (QPushButton *button : {trueButton, landTrueBtn}) button->setText(localizedText("确认"));
  // Each box runs its kind's action; the tick is the action's to set.
  const std::pair<std::array<QPushButton *, 2>, void (ZQRecordQueryListByEventView::*)()> boxes[] =
      {
          {{allTypeButton, landAllTypeButton},
           &ZQRecordQueryListByEventView::channelRecordQueryDataByAllEventButtonClick},
          {{motionTypeButton, landMotionTypeButton},
           &ZQRecordQueryListByEventView::channelRecordQueryDataByMoveAlarmEventButtonClick},
          {{smartTypeButton, landSmartTypeButton},
           &ZQRecordQueryListByEventView::channelRecordQueryDataBySmartButtonClick},
          {{alarmTypeButton, landAlarmTypeButton},
           &ZQRecordQueryListByEventView::channelRecordQueryDataByAlarmButtonClick},
          {{normalTypeButton, landNormalTypeButton},
           &ZQRecordQueryListByEventView::channelRecordQueryDataByNormalButtonClick},
      };
  // A checkable button draws the On pixmap while checked and the Off one otherwise, so setChecked
  // alone swaps the picture.
  QIcon icon;
  icon.addPixmap(zqRecordCalendarPicture("checked_normal", kFilterBoxPicture), QIcon::Normal,
                 QIcon::Off);
  icon.addPixmap(zqRecordCalendarPicture("checked_selected", kFilterBoxPicture), QIcon::Normal,
                 QIcon::On);
  for (const auto &[pair, action] : boxes) {
    for (QPushButton *box : pair) {
      box->setIcon(icon);
      box->setProperty("image", "checked_normal");
      box->setProperty("image.selected", "checked_selected");
      // `action` is copied into the lambda because `boxes` is gone once this method returns. With
      // `this` as the context, the connection ends with the view.
      connect(box, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
    }
  }
  for (QPushButton *button : {trueButton, landTrueBtn})
    connect(button, &QPushButton::clicked, this, [this] { trueButtonClick(); });
  bgView->setProperty("backgroundColor",
                      ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  // Both measures must be set before layoutPanels_ uses them. They are taken here only, so a later
  // resize lays out again with the same sheet height and bottom distance.
  recordTypeViewHeight = zq_playback::zqRecordFilterPanelHeight(screen);
  trueButtonBottomConstrant = zq_playback::zqRecordFilterConfirmBottom(screen);
  layoutPanels_();
}

// Filled on first use, after the constructor has made the boxes. The order is a contract:
// recordType passes positions 0 to 3 on as motion, smart, alarm and normal.
const std::array<QPushButton *, 4> &ZQRecordQueryListByEventView::typeButtonArrary() {
  if (!typeButtonsBuilt_) {
    typeButtons_ = {motionTypeButton, smartTypeButton, alarmTypeButton, normalTypeButton};
    typeButtonsBuilt_ = true;
  }
  return typeButtons_;
}

void ZQRecordQueryListByEventView::showWithRecordType(int32_t code, bool islandScreen) {
  landEventTpyeView->setVisible(islandScreen);
  alarmEventView->setVisible(!islandScreen);
  // Framed while hidden, the filter hears of its size only when shown.
  layoutPanels_();
  // A code that names no kinds leaves the ticks as they were, though the choice of panel above has
  // already taken effect.
  if (const auto kinds = zqRecordKindsOfCode(code)) setTicks_(*kinds);
}

// Sets both panels' boxes directly. setChecked does not emit clicked, so no box's action runs and
// no tick is flipped back. The all-kinds boxes come last, since they are worked out from the four
// kinds.
void ZQRecordQueryListByEventView::setTicks_(const ZQRecordKinds &k) {
  const std::pair<std::array<QPushButton *, 2>, bool> ticks[] = {
      {{motionTypeButton, landMotionTypeButton}, k.motion},
      {{smartTypeButton, landSmartTypeButton}, k.smart},
      {{alarmTypeButton, landAlarmTypeButton}, k.alarm},
      {{normalTypeButton, landNormalTypeButton}, k.normal},
  };
  for (const auto &[pair, tick] : ticks)
    for (QPushButton *box : pair) box->setChecked(tick);
  updateAllTypeButtonStatus();
}

// Reading the portrait boxes is enough even when the landscape card is showing, because the tick
// methods here write both panels. With no kind ticked the code is 1, the same as with all four
// ticked.
int32_t ZQRecordQueryListByEventView::recordType() {
  const auto &kinds = typeButtonArrary();
  return zqRecordTypeCode(
      {kinds[0]->isChecked(), kinds[1]->isChecked(), kinds[2]->isChecked(), kinds[3]->isChecked()});
}

// Derives the all-kinds tick from the portrait kinds and writes it to both panels, so it has to
// run after both a kind's tick and a whole set of ticks change.
void ZQRecordQueryListByEventView::updateAllTypeButtonStatus() {
  bool all = true;
  for (QPushButton *box : typeButtonArrary()) all = all && box->isChecked();
  allTypeButton->setChecked(all);
  landAllTypeButton->setChecked(all);
}

// Flips the all-kinds tick and gives every box the new value. With three kinds ticked the
// all-kinds box is clear, so a tap ticks everything; a second tap clears everything. No
// updateAllTypeButtonStatus is needed, as all ten boxes end equal.
void ZQRecordQueryListByEventView::channelRecordQueryDataByAllEventButtonClick() {
  const bool all = !allTypeButton->isChecked();
  allTypeButton->setChecked(all);
  for (QPushButton *box : typeButtonArrary()) box->setChecked(all);
  for (QPushButton *box : {landAllTypeButton, landMotionTypeButton, landSmartTypeButton,
                           landAlarmTypeButton, landNormalTypeButton})
    box->setChecked(all);
}

// The new tick is the opposite of the portrait box's, whichever panel was tapped. This relies on
// the click itself leaving the checked state alone; a button that toggled itself would have its
// portrait taps undone here. Starting from code 1, a tap on normal leaves motion, smart and alarm
// ticked, clears the all-kinds boxes and makes the code 12.
void ZQRecordQueryListByEventView::toggleKind_(QPushButton *portrait, QPushButton *land) {
  const bool tick = !portrait->isChecked();
  portrait->setChecked(tick);
  land->setChecked(tick);
  updateAllTypeButtonStatus();
}

void ZQRecordQueryListByEventView::channelRecordQueryDataByMoveAlarmEventButtonClick() {
  toggleKind_(motionTypeButton, landMotionTypeButton);
}

void ZQRecordQueryListByEventView::channelRecordQueryDataBySmartButtonClick() {
  toggleKind_(smartTypeButton, landSmartTypeButton);
}

void ZQRecordQueryListByEventView::channelRecordQueryDataByAlarmButtonClick() {
  toggleKind_(alarmTypeButton, landAlarmTypeButton);
}

void ZQRecordQueryListByEventView::channelRecordQueryDataByNormalButtonClick() {
  toggleKind_(normalTypeButton, landNormalTypeButton);
}

// Hands over the current code and nothing more: the filter stays visible until its owner hides it,
// and without a delegate the tap has no effect.
void ZQRecordQueryListByEventView::trueButtonClick() {
  if (delegate) delegate->recordQueryListTrueButtonClickWithTtype(recordType());
}

void ZQRecordQueryListByEventView::resizeEvent(QResizeEvent *) { layoutPanels_(); }

// Frames both panels each time, the hidden one too, so either can be shown at the current size. In
// a 390 by 844 view with a sheet height of 342, the portrait sheet starts at y 502.
void ZQRecordQueryListByEventView::layoutPanels_() {
  bgView->setGeometry(rect());
  // Keeps the cover beneath both panels; above them it would dim them and take their taps.
  bgView->lower();
  // Captions and boxes are matched to the frame rows by index, so both lists must follow the order
  // all, motion, smart, alarm, normal, and there may be at most five rows.
  const auto place = [](const zq_playback::ZQRecordFilterFrames &f, QWidget *panel,
                        const std::array<QLabel *, 5> &captions,
                        const std::array<QPushButton *, 5> &boxes, QPushButton *confirm) {
    panel->setGeometry(filterViewRect(f.panel));
    for (size_t i = 0; i < f.rows.size(); ++i) {
      captions[i]->setGeometry(filterViewRect(f.rows[i].caption));
      boxes[i]->setGeometry(filterViewRect(f.rows[i].box));
    }
    confirm->setGeometry(filterViewRect(f.confirm));
  };
  const auto portrait = zq_playback::zqRecordFilterPortraitFrames(
      width(), height(), recordTypeViewHeight, trueButtonBottomConstrant);
  place(portrait, alarmEventView,
        {allTypeLabel, motionTypeLabel, smartTypeLabel, alarmTypeLabel, normalTypelabel},
        {allTypeButton, motionTypeButton, smartTypeButton, alarmTypeButton, normalTypeButton},
        trueButton);
  // The title is placed apart from the shared helper because only the portrait sheet has one.
  titleLabel->setGeometry(filterViewRect(portrait.title));
  place(zq_playback::zqRecordFilterLandscapeFrames(width(), height()), landEventTpyeView,
        {landAllpeLabel, landMotionTypeLabel, landSmartTypeLabel, landAlarmTypeLabel,
         landNormalTypelabel},
        {landAllTypeButton, landMotionTypeButton, landSmartTypeButton, landAlarmTypeButton,
         landNormalTypeButton},
        landTrueBtn);
}
