// The segment playing screen's date search panel: the search bar, the
// picker over the dimming view and the pick handed to the screen.
#include "app/playback/segments/zq_section_search_panel.h"

#include <QFont>
#include <QLabel>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_state.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"

using Search = ZQSectionSearchPanel;

namespace {

// A plain button whose selected state the code sets (a tap never flips it).
QPushButton *searchButtonNamed(QWidget *parent, const char *name) {
  auto *button = new zq_live_layout::ZQLiveStateButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QWidget *searchPlainView(QWidget *parent, const char *name) {
  auto *view = new QWidget(parent);
  view->setObjectName(name);
  return view;
}

QLabel *searchLabel(QWidget *parent, const char *name, int pointSize) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pointSize);
  font.setBold(false);
  label->setFont(font);
  return label;
}

}  // namespace

Search::ZQSectionSearchPanel(QWidget *view, ZQSectionSearchHost &host)
    : QObject(view), view_(view), host_(host) {}

void Search::makeBar(QWidget *parent) {
  bottomView3 = searchPlainView(parent, "bottomView3");
  searchMiddleView = searchPlainView(bottomView3, "searchMiddleView");
  searchImageView = new QLabel(searchMiddleView);
  searchImageView->setObjectName("searchImageView");
  searchImageView->setProperty("image", QString("time_select_normal1"));
  searchImageView->setPixmap(zqRecordBarPicture("time_select_normal1", {24, 24}));
  searchButton = searchButtonNamed(bottomView3, "searchButton");
  connect(searchButton, &QPushButton::clicked, this, [this] { onSearchButtonClick(searchButton); });
  timeLabel = searchLabel(searchMiddleView, "timeLabel", 14);
  timeLabel->setText("10:15:13");
  timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  zqSetRole(timeLabel, "listTextClear");
  dateLabel = searchLabel(searchMiddleView, "dateLabel", 14);
  dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  zqSetRole(dateLabel, "clear");
}

ZQCustomPickerView *Search::datePickerView() {
  if (!datePickerView_) {
    datePickerView_ = ZQCustomPickerView::instanceView(view_);
    datePickerView_->setObjectName("datePickerView");
    const auto segment = host_.sectionSegment();
    datePickerView_->resetTime(segment ? segment->sectionStartTime : tagVEXTALTime{});
    datePickerView_->hide();
  }
  return datePickerView_;
}

void Search::onSearchButtonClick(QPushButton *) {
  if (host_.screenState().landscape()) peers_.fullScreen->updateHideViewTimer();
  if (searchButton->isChecked()) {
    cancelDatePicker();
    return;
  }
  searchButton->setChecked(true);
  ZQCustomPickerView *picker = datePickerView();
  picker->show();
  peers_.views->dimmingView()->show();
  picker->raise();
  peers_.views->dimmingView()->stackUnder(picker);
  searchIcon(true);
}

// The selected icon is the theme's; the drawn one stands in for a picture
// the app does not have. The name stays as the label's "image" property.
void Search::searchIcon(bool selected) {
  if (!searchImageView) return;
  const char *name = selected ? "time_select_selected" : "time_select_normal1";
  searchImageView->setProperty("image", QString(name));
  QPixmap picture = selected ? themeImageWithName(name) : ::imageNamed(name);
  if (picture.isNull()) picture = zqRecordBarPicture(name, {24, 24});
  searchImageView->setPixmap(picture);
}

void Search::cancelDatePicker() {
  peers_.views->dimmingView()->hide();
  datePickerView()->hide();
  searchButton->setChecked(false);
  searchIcon(false);
}

void Search::tureDatePickerWithTime(const std::string &time) {
  // The picker and its dimming go together, as a cancel takes them.
  cancelDatePicker();
  peers_.pictures->endRecording();
  peers_.drive->searchPickedTime(time);
}

void ZQSectionSearchPanel::showLabels(const std::string &time, const std::string &date) {
  if (timeLabel) timeLabel->setText(QString::fromStdString(time));
  if (dateLabel) dateLabel->setText(QString::fromStdString(date));
}
