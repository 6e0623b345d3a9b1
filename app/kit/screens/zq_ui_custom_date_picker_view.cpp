/*
 * Builds the entry panel and runs the loop behind it: read the six texts into a ZQDateEntryFields,
 * let that value do the calendar work, write the texts back, then redraw the summaries. The field
 * texts are the only store of the moment, so nothing here caches a date. Edits by key, paste or
 * input method are vetted through shouldChange before they land, while setText() bypasses that
 * check. Losing the focus sends a field through textFieldDidEndEditing(), which puts its value
 * right. OK and Cancel only report to the delegate.
 */
#include "app/kit/screens/zq_ui_custom_date_picker_view.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_picker_support.h"
#include "platform/foundation/logger.h"

// Every action first notes itself in the app log.
#define ZQ_LOG_ACTION()                               \
  do {                                                \
    APP_LOG_INFO("");                                 \
    APP_LOG_INFO("%s [Line %d]", __func__, __LINE__); \
  } while (0)

// ---- the fields ----

bool ZQDateEntryTextField::allows(const QString &replacement, int deleting) const {
  // Without a callback the field behaves as a plain line edit.
  if (!shouldChange) return true;
  // The callback wants the range that the edit would replace. A selection is that range whichever
  // key is pressed; otherwise Backspace covers the character before the cursor and Delete the one
  // after it. With "2026" and the cursor at 3, Backspace gives location 2, length 1, and Delete
  // gives location 3, length 1. At the matching end of the text the length is 0.
  int location = cursorPosition();
  int length = 0;
  if (hasSelectedText()) {
    location = selectionStart();
    length = static_cast<int>(selectedText().size());
  } else if (deleting < 0) {
    location = std::max(0, location - 1);
    length = location < cursorPosition() ? 1 : 0;
  } else if (deleting > 0) {
    length = location < text().size() ? 1 : 0;
  }
  return shouldChange(location, length, replacement);
}

// A refused edit is accepted as an event but not handed to QLineEdit, so the text stays as it was
// and the key does not travel on to the parent widget.
void ZQDateEntryTextField::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Dropping the focus is what ends the editing: focusOutEvent() then calls didEndEditing.
    // QLineEdit does not see the key, so returnPressed is not emitted.
    clearFocus();
    event->accept();
    return;
  }
  // A paste is vetted as one replacement, so the whole clipboard text goes in or none of it does.
  // It needs its own branch because the typing check below skips keys held with Control.
  if (event->matches(QKeySequence::Paste)) {
    if (!allows(QApplication::clipboard()->text())) return event->accept();
    return QLineEdit::keyPressEvent(event);
  }
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    if (!allows(QString(), event->key() == Qt::Key_Backspace ? -1 : 1)) return event->accept();
    return QLineEdit::keyPressEvent(event);
  }
  // Only printable text counts as typing. Arrows, Tab and Control shortcuts reach QLineEdit
  // without being vetted.
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
    if (!allows(text)) return event->accept();
  }
  QLineEdit::keyPressEvent(event);
}

void ZQDateEntryTextField::inputMethodEvent(QInputMethodEvent *event) {
  // An empty commit is just a change in the composition, which is let through; vetting waits until
  // text is about to enter the field.
  if (!event->commitString().isEmpty() && !allows(event->commitString())) {
    // The commit is refused; what is still being composed stays composed.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&kept);
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

// The base class goes first, so QLineEdit has finished its own focus handling before the callback
// rewrites the text.
void ZQDateEntryTextField::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  if (didEndEditing) didEndEditing();
}

// ---- the panel ----

ZQUICustomDatePickerView *ZQUICustomDatePickerView::instanceDatePickerView(QWidget *parent) {
  // The constructor leaves the Cancel and OK captions blank; awakeFromNib() sets them, so both
  // steps are needed for a usable panel. With a null parent the caller owns the result.
  auto *view = new ZQUICustomDatePickerView(parent);
  view->awakeFromNib();
  return view;
}

ZQUICustomDatePickerView::ZQUICustomDatePickerView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQUICustomDatePickerView");
  myYearTimeLabel = new QLabel(this);
  myHourTimeLabel = new QLabel(this);
  for (QLabel *l : {myYearTimeLabel, myHourTimeLabel}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(zq_picker::systemFont(17));
    zq_picker::setTextColor(l, ZQKitStyle::colour(ZQKitPalette::kText));
  }
  // Pointers to the members let one loop create all the fields. The order, year to second, has to
  // agree with kNames, with the adds and cutbacks tables and with the Field values, since the same
  // index is used for each of them.
  ZQDateEntryTextField **edits[6] = {&timeYearTextField,   &timeMonthTextField,
                                     &timeDayTextField,    &timeHourTextField,
                                     &timeMinuteTextField, &timeSecondTextField};
  static const char *const kNames[6] = {"timeYearTextField",   "timeMonthTextField",
                                        "timeDayTextField",    "timeHourTextField",
                                        "timeMinuteTextField", "timeSecondTextField"};
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  for (int f = 0; f < 6; ++f) {
    auto *edit = new ZQDateEntryTextField(this);
    edit->setObjectName(kNames[f]);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFont(zq_picker::systemFont(17));
    edit->setMinimumHeight(32);
    // The lambda passes the widget itself; fieldOf() turns it back into a Field when the edit
    // happens.
    edit->shouldChange = [this, edit](int location, int length, const QString &replacement) {
      return textFieldShouldChangeCharacters(edit, location, length, replacement.toStdString());
    };
    edit->didEndEditing = [this, edit] { textFieldDidEndEditing(edit); };
    *edits[f] = edit;
    addButtons[f] = new QPushButton("+", this);
    cutbackButtons[f] = new QPushButton("-", this);
    for (QPushButton *b : {addButtons[f], cutbackButtons[f]}) {
      b->setFont(zq_picker::systemFont(20));
      b->setMinimumHeight(30);
      b->setStyleSheet(ZQKitStyle::sheet(
          "QPushButton { color: $themeBlue; border: 1px solid $pickerLine; border-radius: "
          "$panelRadius; "
          "background: white; } QPushButton:pressed { background: $chosenChannel; }"));
    }
    // Each group of three fields takes three grid rows: plus, text, minus. The minute, f = 4, gets
    // row 3 and column 1, so its plus is at (3, 1), its text at (4, 1) and its minus at (5, 1).
    const int row = (f / 3) * 3, column = f % 3;
    grid->addWidget(addButtons[f], row, column);
    grid->addWidget(edit, row + 1, column);
    grid->addWidget(cutbackButtons[f], row + 2, column);
  }
  cancelButton = new QPushButton(this);
  cancelButton->setObjectName("cancelButton");
  trueButton = new QPushButton(this);
  trueButton->setObjectName("trueButton");
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(cancelButton);
  buttons->addWidget(trueButton);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 8);
  layout->addWidget(myYearTimeLabel);
  layout->addWidget(myHourTimeLabel);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  using Step = void (ZQUICustomDatePickerView::*)();
  const Step adds[6] = {
      &ZQUICustomDatePickerView::onAddYearClick,   &ZQUICustomDatePickerView::onAddMonthClick,
      &ZQUICustomDatePickerView::onAddDayClick,    &ZQUICustomDatePickerView::onAddHourClick,
      &ZQUICustomDatePickerView::onAddMinuteClick, &ZQUICustomDatePickerView::onAddSecondClick};
  const Step cutbacks[6] = {&ZQUICustomDatePickerView::onCutbackYearClick,
                            &ZQUICustomDatePickerView::onCutbackMonthClick,
                            &ZQUICustomDatePickerView::onCutbackDayClick,
                            &ZQUICustomDatePickerView::onCutbackHourClick,
                            &ZQUICustomDatePickerView::onCutbackMinuteClick,
                            &ZQUICustomDatePickerView::onCutbackSecondClick};
  for (int f = 0; f < 6; ++f) {
    // The step is copied into the lambda because the tables are locals that end with the
    // constructor.
    QObject::connect(addButtons[f], &QPushButton::clicked, this,
                     [this, s = adds[f]] { (this->*s)(); });
    QObject::connect(cutbackButtons[f], &QPushButton::clicked, this,
                     [this, s = cutbacks[f]] { (this->*s)(); });
  }
  QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { onCancelClick(); });
  QObject::connect(trueButton, &QPushButton::clicked, this, [this] { onTureCllick(); });
}

void ZQUICustomDatePickerView::awakeFromNib() {
  zq_picker::stylePanelButton(cancelButton, "取消");
  zq_picker::stylePanelButton(trueButton, "确定");
  resize(320, 360);
}

// Paints only inside the rounded path and leaves the four corner tips unpainted.
void ZQUICustomDatePickerView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 10, 10);
  p.fillPath(path, Qt::white);
}

// The second is returned after the switch, so every path returns a field; a value outside the six
// would also end there.
ZQDateEntryTextField *ZQUICustomDatePickerView::field(Field f) const {
  switch (f) {
    case ZQDateEntryFields::kYear: return timeYearTextField;
    case ZQDateEntryFields::kMonth: return timeMonthTextField;
    case ZQDateEntryFields::kDay: return timeDayTextField;
    case ZQDateEntryFields::kHour: return timeHourTextField;
    case ZQDateEntryFields::kMinute: return timeMinuteTextField;
    case ZQDateEntryFields::kSecond: break;
  }
  return timeSecondTextField;
}

// Finds the field by pointer comparison. The -1 for a foreign widget must be checked before
// casting to Field; both callers do so.
int ZQUICustomDatePickerView::fieldOf(const QLineEdit *edit) const {
  for (int f = 0; f < 6; ++f) {
    if (field(static_cast<Field>(f)) == edit) return f;
  }
  return -1;
}

// Takes the texts as they stand, so a field may be empty or half typed.
ZQDateEntryFields ZQUICustomDatePickerView::fields() const {
  ZQDateEntryFields fields;
  for (int f = 0; f < 6; ++f) {
    fields.text(static_cast<Field>(f)) = field(static_cast<Field>(f))->text().toStdString();
  }
  return fields;
}

// Leaves the summaries alone, so each caller follows it with
// refreshYearMonthDayAndHourMinuteSecond(). The copy provides a non-const object for text(), the
// form fields() assigns through.
void ZQUICustomDatePickerView::setFields(const ZQDateEntryFields &fields) {
  auto copy = fields;
  for (int f = 0; f < 6; ++f) {
    field(static_cast<Field>(f))->setText(QString::fromStdString(copy.text(static_cast<Field>(f))));
  }
}

void ZQUICustomDatePickerView::initDate() {
  ZQDateEntryFields fields;
  fields.fill(ZQDateEntryFields::presentMoment());
  setFields(fields);
  refreshYearMonthDayAndHourMinuteSecond();
}

// Recomputes both labels from the texts. Typing does not trigger it, so the summaries lag until
// the editing ends or a button steps a field.
void ZQUICustomDatePickerView::refreshYearMonthDayAndHourMinuteSecond() {
  const auto f = fields();
  myYearTimeLabel->setText(QString::fromStdString(f.dateSummary()));
  myHourTimeLabel->setText(QString::fromStdString(f.timeSummary()));
}

// Shared by the twelve step buttons. All six texts are rewritten, since one step can change
// several: a second added to 2025-12-31 23:59:59 gives 2026-01-01 00:00:00.
void ZQUICustomDatePickerView::step(void (ZQDateEntryFields::*step)()) {
  auto f = fields();
  (f.*step)();
  setFields(f);
  refreshYearMonthDayAndHourMinuteSecond();
}

// The log macro stays in each handler rather than in step(), because __func__ and __LINE__ must
// name the handler that was pressed.
void ZQUICustomDatePickerView::onAddYearClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addYear);
}
void ZQUICustomDatePickerView::onCutbackYearClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackYear);
}
void ZQUICustomDatePickerView::onAddMonthClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addMonth);
}
void ZQUICustomDatePickerView::onCutbackMonthClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackMonth);
}
void ZQUICustomDatePickerView::onAddDayClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addDay);
}
void ZQUICustomDatePickerView::onCutbackDayClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackDay);
}
void ZQUICustomDatePickerView::onAddHourClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addHour);
}
void ZQUICustomDatePickerView::onCutbackHourClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackHour);
}
void ZQUICustomDatePickerView::onAddMinuteClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addMinute);
}
void ZQUICustomDatePickerView::onCutbackMinuteClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackMinute);
}
void ZQUICustomDatePickerView::onAddSecondClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::addSecond);
}
void ZQUICustomDatePickerView::onCutbackSecondClick() {
  ZQ_LOG_ACTION();
  step(&ZQDateEntryFields::cutbackSecond);
}

// Without a delegate the click is only logged. The panel stays on screen either way.
void ZQUICustomDatePickerView::onCancelClick() {
  ZQ_LOG_ACTION();
  if (delegate_) delegate_->cancelDatePicker();
}

void ZQUICustomDatePickerView::onTureCllick() {
  ZQ_LOG_ACTION();
  // The result is computed from the texts without writing them back. A day typed past the month's
  // end rolls over in it: 2026-03-35 is reported as 2026-04-04.
  if (delegate_) delegate_->tureDatePickerWithTime(fields().resultText());
}

bool ZQUICustomDatePickerView::textFieldShouldChangeCharacters(
    QLineEdit *edit, int location, int length, const std::string &replacement) const {
  const int f = fieldOf(edit);
  // A widget that is not one of the six is not restricted.
  if (f < 0) return true;
  return ZQDateEntryFields::shouldChangeCharacters(static_cast<Field>(f), location, length,
                                                   replacement);
}

bool ZQUICustomDatePickerView::textFieldShouldReturn(QLineEdit *edit) {
  // For a focused field of the panel this leads through focusOutEvent() to
  // textFieldDidEndEditing(), so the correction is not called here.
  edit->clearFocus();
  return false;
}

// Corrects the field that was left, using the present moment for an empty one: month 15 becomes
// 12, and an empty month becomes the present month. The write back uses setText(), so it is not
// vetted and does not end editing again.
void ZQUICustomDatePickerView::textFieldDidEndEditing(QLineEdit *edit) {
  const int f = fieldOf(edit);
  if (f < 0) return;
  // The local hides the method of the same name, hence the explicit this.
  auto fields = this->fields();
  fields.didEndEditing(static_cast<Field>(f), ZQDateEntryFields::presentMoment());
  setFields(fields);
  refreshYearMonthDayAndHourMinuteSecond();
}
