/*
 * Draws one day cell as a button with two children, a number label and a dot, both transparent to
 * the mouse so that presses reach the button. setSelected() only recolours the children, and
 * resizeEvent() places them, so the dot has no place of its own before the first resize.
 */
#include "app/playback/widgets/zq_calendar_component_view.h"

#include <QPainter>

#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/playback/widgets/zq_record_calendar_pictures.h"

namespace {

// The recording mark of a day: a dot of 6 points in its colour.
class CalendarComponentDot : public QWidget {
 public:
  explicit CalendarComponentDot(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("cornerRadius", 3.0);
  }
  void setColour(const QColor &colour) {
    // The property is the only store of the colour: paintEvent() reads it back at each drawing.
    setProperty("backgroundColor", colour);
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter(this).drawPixmap(
        0, 0,
        ZQKitPictures::icon(ZQKitIcon::kDot, size(), property("backgroundColor").value<QColor>(),
                            devicePixelRatioF()));
  }
};

void calendarComponentTextColour(QWidget *view, const QColor &colour) {
  QPalette p = view->palette();
  p.setColor(QPalette::WindowText, colour);
  p.setColor(QPalette::ButtonText, colour);
  view->setPalette(p);
}

}  // namespace

ZQCalendarComponentView::ZQCalendarComponentView(QWidget *parent) : QPushButton(parent) {
  setFlat(true);
  zqSetRole(this, "plainButton");
  commonInit_();
}

void ZQCalendarComponentView::commonInit_() {
  textLabel = new QLabel(this);
  textLabel->setAlignment(Qt::AlignCenter);
  textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Made after the label, so it stacks above it; the label fills the cell's height and lies under
  // the dot.
  auto *dot = new CalendarComponentDot(this);
  dot->setColour(ZQKitStyle::colour(ZQKitPalette::kAccent));
  dot->hide();
  dotView = dot;
}

void ZQCalendarComponentView::setSelected(bool selected) {
  calendarComponentTextColour(textLabel, selected ? Qt::white : Qt::black);
  static_cast<CalendarComponentDot *>(dotView)->setColour(selected ? QColor(Qt::white)
                                                                   : zqRecordCalendarThemeColour());
}

void ZQCalendarComponentView::resizeEvent(QResizeEvent *) {
  // The number 40 wide and as high as the cell, in its middle; the dot
  // centred across, its top 12 above the number's bottom.
  textLabel->setGeometry((width() - 40) / 2, 0, 40, height());
  // bottom() is the last row inside the label, hence the + 1: in a cell 50 high it is 49, so the
  // dot covers rows 38 to 43.
  dotView->setGeometry((width() - 6) / 2, textLabel->geometry().bottom() + 1 - 12, 6, 6);
}
