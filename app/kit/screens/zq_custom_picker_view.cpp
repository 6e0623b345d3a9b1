/*
 * Shows a date wheel above a time wheel, with cancel and confirm buttons below, and reports the
 * choice to a delegate. The view keeps no dates itself: it is the delegate of both wheels and
 * answers their questions from model_, turning the asking wheel into the model's own wheel value
 * with wheelOf(). Changes go to the model first and the affected wheel is reloaded afterwards,
 * since the wheels fetch columns and rows from it. Use instanceView() to build one, as the
 * constructor alone attaches no wheel delegates and sets no texts.
 */
#include "app/kit/screens/zq_custom_picker_view.h"

#include <QPainter>
#include <QPainterPath>
#include <initializer_list>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_picker_support.h"

using platform::ui::WheelPicker;

namespace {

// A row of the panel's wheels: a centred label that, in section style,
// carries its column's mark ("-" or ":") at its left edge.
class PickerRowLabel : public QLabel {
 public:
  // The mark starts hidden, so a row outside section style shows none until viewForRow() turns it
  // on.
  PickerRowLabel() {
    separator_ = new QLabel(this);
    separator_->setAlignment(Qt::AlignCenter);
    separator_->hide();
  }
  QLabel *separator() const { return separator_; }

 protected:
  // The mark keeps a 20-pixel strip at the left edge over the full height, whatever size the row
  // is given.
  void resizeEvent(QResizeEvent *) override { separator_->setGeometry(0, 0, 20, height()); }

 private:
  QLabel *separator_;
};

}  // namespace

ZQCustomPickerView *ZQCustomPickerView::instanceView(QWidget *parent) {
  auto *view = new ZQCustomPickerView(parent);
  view->awakeFromNib();
  return view;
}

ZQCustomPickerView::ZQCustomPickerView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQCustomPickerView");
  datePickView = new WheelPicker(this);
  datePickView->setObjectName("datePickView");
  timePickView = new WheelPicker(this);
  timePickView->setObjectName("timePickView");
  lineLabel = new QLabel(this);
  lineLabel1 = new QLabel(this);
  bottomView = new QWidget(this);
  cancelBtn = new QPushButton(this);
  cancelBtn->setObjectName("cancelBtn");
  trueBtn = new QPushButton(this);
  trueBtn->setObjectName("trueBtn");
  for (QPushButton *b : {cancelBtn, trueBtn}) b->setFlat(true);
  cancelLbel = new QLabel(this);
  trueLabel = new QLabel(this);
  for (QLabel *l : {cancelLbel, trueLabel}) {
    l->setAlignment(Qt::AlignCenter);
    // The labels are created after the buttons and lie over them, so without this they would take
    // the clicks.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setFont(zq_picker::systemFont(17));
  }
  QObject::connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelButtonClick(); });
  QObject::connect(trueBtn, &QPushButton::clicked, this, [this] { trueButtonlick(); });
}

void ZQCustomPickerView::awakeFromNib() {
  // Must come before setup(), which tests hasSecond() to decide whether to move the wheels.
  model_.setHasSecond(true);
  isSectionView_ = false;
  setup();
  const QColor line = ZQKitStyle::colour(ZQKitPalette::kPickerLine);
  zq_picker::setBackgroundColor(lineLabel, line);
  zq_picker::setBackgroundColor(lineLabel1, line);
  datePickView->setDelegate(this);
  timePickView->setDelegate(this);
  resize(290, 320);
}

void ZQCustomPickerView::setup() {
  cancelLbel->setText(zq_picker::localized("取消"));
  trueLabel->setText(zq_picker::localized("确定"));
  zq_picker::setTextColor(cancelLbel, ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
  zq_picker::setTextColor(trueLabel, ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
  model_.timeNow();
  model_.timeArray(false, ZQCustomPickerModel::presentYear());
  datePickView->reloadAllComponents();
  // With seconds on, as awakeFromNib() sets them, the wheels are not moved here; resetTime() does
  // that.
  if (!model_.hasSecond()) defaultDisplay();
}

void ZQCustomPickerView::resetTime(tagVEXTALTime time) {
  model_.resetTime(time);
  defaultDisplay();
}

// Rebuilds the rows for the present year and reloads the date wheel only. No row is chosen here.
void ZQCustomPickerView::timeArray(bool wide) {
  model_.timeArray(wide, ZQCustomPickerModel::presentYear());
  datePickView->reloadAllComponents();
}

void ZQCustomPickerView::setHasSecond(bool hasSecond) {
  if (hasSecond == model_.hasSecond()) return;
  model_.setHasSecond(hasSecond);
  // The wheel reads its columns when it is next drawn.
  timePickView->reloadAllComponents();
}

void ZQCustomPickerView::setIsSectionView(bool isSectionView) {
  // An unchanged value returns early and spares both reloads. A change needs both, because
  // viewForRow() reads the style for either wheel.
  if (isSectionView == isSectionView_) return;
  isSectionView_ = isSectionView;
  datePickView->reloadAllComponents();
  timePickView->reloadAllComponents();
}

void ZQCustomPickerView::defaultDisplay() {
  const auto p = model_.defaultDisplay();
  // The day column takes the month and year now stored before its row is chosen.
  datePickView->reloadAllComponents();
  for (int c = 0; c < 3; ++c) {
    // A column for which the model gives no row stays where it is.
    if (p.date[c]) datePickView->selectRow(*p.date[c], c, true);
  }
  for (int c = 0; c < 2; ++c) {
    if (p.time[c]) timePickView->selectRow(*p.time[c], c, true);
  }
  // The third time column is touched only when the model has seconds.
  if (model_.hasSecond() && p.time[2]) timePickView->selectRow(*p.time[2], 2, true);
}

std::string ZQCustomPickerView::selectTime() const {
  int date[3], time[3];
  for (int c = 0; c < 3; ++c) {
    date[c] = datePickView->selectedRowInComponent(c);
    // Three columns are read from each wheel even without seconds; the model gets both sets of row
    // numbers and makes the text.
    time[c] = timePickView->selectedRowInComponent(c);
  }
  return model_.selectTime(date, time);
}

void ZQCustomPickerView::resetAllControlFrame(double offset) {
  // Offsets add up: 10 followed by 10 moves the controls by 20, and -20 then brings them back.
  offset_ += offset;
  layoutSubviews();
}

void ZQCustomPickerView::setWheelFrames(const QRect &date, const QRect &time) {
  // Kept and applied again at each layout, so the given frames survive a resize.
  wheelFrames_ = std::make_pair(date, time);
  layoutSubviews();
}

// Only hides the widgets. The layout still sets aside their 44 pixels, so the wheels do not grow
// unless setWheelFrames() places them.
void ZQCustomPickerView::setBottomBarHidden(bool hidden) {
  for (QWidget *view : std::initializer_list<QWidget *>{bottomView, cancelBtn, trueBtn, cancelLbel,
                                                        trueLabel, lineLabel1})
    view->setHidden(hidden);
}

void ZQCustomPickerView::cancelButtonClick() {
  if (delegate_) delegate_->cancelDatePicker();
}

void ZQCustomPickerView::trueButtonlick() {
  // The wheels are read at the moment of the click, so the delegate gets the rows selected then.
  if (delegate_) delegate_->tureDatePickerWithTime(selectTime());
}

int ZQCustomPickerView::numberOfComponents(WheelPicker *picker) {
  return model_.numberOfComponents(wheelOf(picker));
}

int ZQCustomPickerView::numberOfRows(WheelPicker *picker, int component) {
  return model_.numberOfRows(wheelOf(picker), component);
}

QString ZQCustomPickerView::titleForRow(WheelPicker *picker, int row, int component) {
  return QString::fromStdString(model_.title(wheelOf(picker), row, component));
}

QWidget *ZQCustomPickerView::viewForRow(WheelPicker *picker, int row, int component,
                                        QWidget *reusing) {
  // Null when there is nothing to reuse or the widget is of another type; either way a new row is
  // built.
  auto *label = dynamic_cast<PickerRowLabel *>(reusing);
  if (!label) {
    label = new PickerRowLabel;
    label->resize(80, 60);
    label->setAlignment(Qt::AlignCenter);
    zq_picker::setBackgroundColor(label, Qt::white);
    label->setFont(zq_picker::systemFont(17));
    zq_picker::setTextColor(label, ZQKitStyle::colour(ZQKitPalette::kText));
  }
  label->setText(titleForRow(picker, row, component));
  const std::string mark = ZQCustomPickerModel::sectionSeparator(wheelOf(picker), component);
  if (isSectionView_) {
    const QColor theme = zq_picker::themeColor("navigation.backgroundcolor.portrait");
    zq_picker::setTextColor(label, theme);
    if (!mark.empty()) {
      label->separator()->setText(QString::fromStdString(mark));
      label->separator()->setFont(zq_picker::systemFont(17));
      zq_picker::setTextColor(label->separator(), theme);
      label->separator()->show();
    } else {
      // A reused row may still show the mark of its earlier column, so it is hidden explicitly
      // here and outside section style.
      label->separator()->hide();
    }
  } else {
    label->separator()->hide();
  }
  return label;
}

void ZQCustomPickerView::didSelectRow(WheelPicker *picker, int row, int component) {
  const auto wheel = wheelOf(picker);
  // The model records the choice and says whether the rows of this wheel have to be fetched again;
  // the other wheel is left alone.
  if (model_.didSelect(wheel, row, component)) picker->reloadAllComponents();
}

void ZQCustomPickerView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset keeps the one-pixel outline, which is centred on the path, inside the
  // widget.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  p.fillPath(path, Qt::white);
  p.setPen(QPen(Qt::white, 1));
  p.drawPath(path);
}

void ZQCustomPickerView::resizeEvent(QResizeEvent *) { layoutSubviews(); }

void ZQCustomPickerView::layoutSubviews() {
  const int w = width(), h = height();
  const int buttons = 44;
  // What is left after the buttons, the lines and the gaps. At height 320 it is 320 - 44 - 2 - 20
  // = 254, so each wheel gets 127: dates at 10, the line at 142, times at 147 and the buttons at
  // 276. A view too low for this gives wheels of height 0, not a negative one.
  const int wheels = std::max(0, h - buttons - 2 - 20);
  const int wheelH = wheels / 2;
  const int y = static_cast<int>(offset_);
  datePickView->setGeometry(0, 10 + y, w, wheelH);
  lineLabel->setGeometry(15, 10 + wheelH + 5 + y, w - 30, 1);
  timePickView->setGeometry(0, 10 + wheelH + 10 + y, w, wheelH);
  const int buttonTop = h - buttons;
  lineLabel1->setGeometry(0, buttonTop - 1 + y, w, 1);
  // The strip ignores the offset and stays at the bottom edge while the buttons move; lower() puts
  // it beneath its siblings.
  bottomView->setGeometry(0, buttonTop, w, buttons);
  bottomView->lower();
  cancelBtn->setGeometry(0, buttonTop + y, w / 2, buttons);
  // Takes the odd pixel: a width of 291 splits into 145 and 146.
  trueBtn->setGeometry(w / 2, buttonTop + y, w - w / 2, buttons);
  cancelLbel->setGeometry(cancelBtn->geometry());
  trueLabel->setGeometry(trueBtn->geometry());
  // Runs last so that it replaces the default wheel frames set above. The given frames do not
  // include the offset, which is added here.
  if (wheelFrames_) {
    const auto &[date, time] = *wheelFrames_;
    datePickView->setGeometry(date.translated(0, y));
    timePickView->setGeometry(time.translated(0, y));
    // Halfway between the wheels. bottom() is the last row inside, hence the +1: dates ending at
    // 99 and times starting at 120 put the line at (100 + 120) / 2 = 110.
    const int gap = (date.bottom() + 1 + time.top()) / 2;
    lineLabel->setGeometry(15, gap + y, w - 30, 1);
  }
}
