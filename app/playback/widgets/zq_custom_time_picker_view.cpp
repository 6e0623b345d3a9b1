// The start-time wheels: the builder standing in for their layout file,
// the wheels' rows over the kit's date-and-time model, confirming, and the
// layout pass that sets the margins for landscape or portrait.
#include "app/playback/widgets/zq_custom_time_picker_view.h"

#include "app/foundation/zq_date_extensions.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/playback/zq_recordings_screen_picker.h"
#include "platform/foundation/dates.h"
#include "platform/ui/screen_metrics.h"

using platform::ui::WheelPicker;

namespace {

// Marks the row labels this picker made, so that only they are reused.
constexpr const char *kTimePickerRowLabel = "startTimeRowLabel";

// Looked up again on each call. The chosen rows and the portrait caption ask when they are
// coloured, while the landscape button asks once, when it is made.
QColor timePickerTheme() { return themeColorWithName("navigation.backgroundcolor.portrait"); }

// The layout pass follows the status bar of the key window, not this widget's own shape. An
// orientation that is neither landscape nor portrait becomes Other, for which the pass leaves the
// confirm parts as they are.
zq_playback::ZQStartTimeOrientation timePickerOrientation() {
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(zqkit::keyWindow());
  if (ScreenMetrics::isLandscape(o)) return zq_playback::ZQStartTimeOrientation::Landscape;
  if (ScreenMetrics::isPortrait(o)) return zq_playback::ZQStartTimeOrientation::Portrait;
  return zq_playback::ZQStartTimeOrientation::Other;
}

}  // namespace

// Building takes two steps: the constructor makes the child widgets and connects them, then
// awakeFromNib_ fills the model and turns the wheels. Until the second step has run, `line` is
// null and the captions and lists are empty.
ZQCustomTimePickerView *ZQCustomTimePickerView::instanceView(QWidget *parent) {
  auto *view = new ZQCustomTimePickerView(parent);
  view->awakeFromNib_();
  return view;
}

// The layout file's part: the views, their outlets and actions, and the
// margins at the values they are drawn with.
ZQCustomTimePickerView::ZQCustomTimePickerView(QWidget *parent)
    : QWidget(parent),
      leftSpace(zq_playback::ZQStartTimeSpaces{}.leftSpace, [this] { placeParts_(); }),
      rightSpace(zq_playback::ZQStartTimeSpaces{}.rightSpace, [this] { placeParts_(); }),
      topSpace(zq_playback::ZQStartTimeSpaces{}.topSpace, [this] { placeParts_(); }),
      bottomSpace(zq_playback::ZQStartTimeSpaces{}.bottomSpace, [this] { placeParts_(); }),
      trueBtnBottomSpace(zq_playback::ZQStartTimeSpaces{}.trueBtnBottomSpace,
                         [this] { placeParts_(); }),
      trueLbelBottomSpace(zq_playback::ZQStartTimeSpaces{}.trueLbelBottomSpace,
                          [this] { placeParts_(); }) {
  // The margins' callbacks run placeParts_, which uses the wheels and the portrait bar without
  // null checks, so no margin may change until those parts exist.
  setObjectName("ZQCustomTimePickerView");
  datePickView = new WheelPicker(this);
  datePickView->setObjectName("datePickView");
  datePickView->hide();
  timePickView = new WheelPicker(this);
  timePickView->setObjectName("timePickView");
  lineLabel = new QLabel(this);
  lineLabel->setObjectName("lineLabel");
  lineLabel->hide();
  lineView = new QWidget(this);
  lineView->setObjectName("lineView");
  zq_picker::setBackgroundColor(lineView, ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  trueButton = new QPushButton(this);
  trueButton->setObjectName("trueButton");
  trueButton->setFlat(true);
  zqSetRole(trueButton, "plainButton");
  trueLabel = new QLabel(this);
  trueLabel->setObjectName("trueLabel");
  trueLabel->setAlignment(Qt::AlignCenter);
  trueLabel->setFont(systemFontOfSize(17));
  // The caption is a sibling of the button and is raised above it. Without this, a click on the
  // caption would go to the label and its parent and never reach trueButton.
  trueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  trueBtn = new QPushButton(this);
  trueBtn->setObjectName("trueBtn");
  cancelBtn = new QPushButton(this);
  cancelBtn->setObjectName("cancelBtn");
  for (QPushButton *unused : {trueBtn, cancelBtn}) unused->hide();
  // Made with the other parts rather than by the first landscape pass: a
  // child made while a screen switch holds the window's updates off is
  // left undrawn (yet takes clicks) once they are back on.
  landScreenTrueButton_()->hide();
  lineView->raise();
  trueLabel->raise();
  connect(trueButton, &QPushButton::clicked, this, [this] { trueButtonlick(); });
  // This view answers for both wheel sets. Its callbacks tell them apart by comparing the picker
  // they are given with datePickView.
  datePickView->setDelegate(this);
  timePickView->setDelegate(this);
}

// Runs once, from instanceView. A second run would make another `line` and lose the pointer to the
// first.
void ZQCustomTimePickerView::awakeFromNib_() {
  setup_();
  zq_picker::setBackgroundColor(lineLabel, ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  zq_picker::setBackgroundColor(this, Qt::white);
  line = new QWidget(this);
  line->setObjectName("line");
  zq_picker::setBackgroundColor(line, ZQKitStyle::colour(ZQKitPalette::kPlaceholderFill));
  placeParts_();
}

// The order matters: timeNow stores the default parts and timeArray fills the lists, and
// defaultDisplay needs both to find the row of each part.
void ZQCustomTimePickerView::setup_() {
  trueLabel->setText(localizedText("确定"));
  zq_picker::setTextColor(trueLabel, timePickerTheme());
  timeNow();
  timeArray();
  defaultDisplay();
}

// Called as much for its effect as for its answer: setup_ drops the text and needs only the
// default parts this stores in the model.
std::string ZQCustomTimePickerView::timeNow() { return model_.timeNow(); }

// Joins two sources: year, month and day come from the model's present default, while hour, minute
// and second come from the argument. With a default of 2024-07-10 10:05:09 and a date whose time
// is 18:30:00 on any day, the new default is 2024-07-10 18:30:00.
void ZQCustomTimePickerView::updateTimeWith(std::optional<double> date) {
  const platform::DateComponents t =
      NSDate__::getDateComponentsWithDate(date ? *date : platform::dateNow());
  tagVEXTALTime parts{};
  parts.dwYear = static_cast<uint32_t>(ZQPickerColumns::integerValue(model_.currentYear()));
  parts.dwMonth = static_cast<uint32_t>(ZQPickerColumns::integerValue(model_.currentMonth()));
  parts.dwDay = static_cast<uint32_t>(ZQPickerColumns::integerValue(model_.currentDay()));
  parts.dwHour = static_cast<uint32_t>(t.hour);
  parts.dwMinute = static_cast<uint32_t>(t.minute);
  parts.dwSecond = static_cast<uint32_t>(t.second);
  model_.resetTime(parts);
  defaultDisplay();
}

void ZQCustomTimePickerView::defaultDisplay() {
  const ZQCustomPickerModel::Positions p = model_.defaultDisplay();
  // The day wheel counts the days of the month and year now stored first.
  datePickView->reloadAllComponents();
  // A part with no row in its list leaves that wheel where it stands. The tinting comes after the
  // move because it compares each row with the one the wheel now has selected.
  for (int c = 0; c < 3; ++c) {
    if (p.date[c]) datePickView->selectRow(*p.date[c], c, true);
    if (p.time[c]) timePickView->selectRow(*p.time[c], c, true);
    tintRows_(datePickView, c);
    tintRows_(timePickView, c);
  }
}

// Both wheels reload because their row counts and titles come from these lists. The year list
// starts at 1900, so 2024 is row 124.
void ZQCustomTimePickerView::timeArray() {
  model_.timeArray(true, ZQCustomPickerModel::kWidePickerFirstYear);
  datePickView->reloadAllComponents();
  timePickView->reloadAllComponents();
}

// Pads to two digits: 7 gives "07" and 12 gives "12".
std::string ZQCustomTimePickerView::getDateStringWithNumber(int64_t number) {
  return ZQPickerColumns::twoDigits(number);
}

std::string ZQCustomTimePickerView::stringCombine(const std::string &a, const std::string &b) {
  return a + b;
}

// Reads the rows from the wheels themselves, as turns of the time set are not stored in the model.
// Rows 7, 5 and 9 give "07:05:09", the padding coming from the lists' own titles.
std::string ZQCustomTimePickerView::selectedTime() const {
  std::string text;
  for (int c = 0; c < 3; ++c) {
    if (c) text += ':';
    text +=
        model_.title(ZQCustomPickerModel::kTimeWheel, timePickView->selectedRowInComponent(c), c);
  }
  return text;
}

// Both confirm buttons end here, through trueButtonlick in portrait and landScreeTrueBtnClick in
// landscape, so the two layouts send the same text.
void ZQCustomTimePickerView::trueButtonClicked() {
  if (delegate) delegate->tureDatePickerWithTime(selectedTime());
}

void ZQCustomTimePickerView::trueButtonlick() { trueButtonClicked(); }

void ZQCustomTimePickerView::landScreeTrueBtnClick() { trueButtonClicked(); }

// ----------------------------------------------------------------- wheels

int ZQCustomTimePickerView::numberOfComponents(WheelPicker *) { return 3; }

// For the day column the model answers by the month and year rows last stored: 29 for February
// 2024, 28 for February 2023.
int ZQCustomTimePickerView::numberOfRows(WheelPicker *picker, int component) {
  return model_.numberOfRows(wheelOf_(picker), component);
}

QString ZQCustomTimePickerView::titleForRow(WheelPicker *picker, int row, int component) {
  return QString::fromStdString(model_.title(wheelOf_(picker), row, component));
}

QWidget *ZQCustomTimePickerView::viewForRow(WheelPicker *picker, int row, int component,
                                            QWidget *reusing) {
  // Turning the wheels is a touch: the play-time limit starts again.
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  auto *label = qobject_cast<QLabel *>(reusing);
  // The cast gives null both for no widget and for one that is not a label, so either case makes a
  // new label. It has no parent, and whoever asked for the row takes it over.
  if (!label || !label->property(kTimePickerRowLabel).toBool()) {
    label = new QLabel;
    label->setProperty(kTimePickerRowLabel, true);
    // This first size depends on the column alone, unlike the column width and row height below,
    // which change with the layout.
    label->resize(static_cast<int>(zq_playback::zqStartTimeRowLabelWidth(component)),
                  static_cast<int>(zq_playback::kZQStartTimeRowLabelHeight));
    label->setAlignment(Qt::AlignCenter);
    zq_picker::setBackgroundColor(label, Qt::white);
    label->setFont(systemFontOfSize(17));
    zq_picker::setTextColor(label, ZQKitStyle::colour(ZQKitPalette::kText));
  }
  // Text and colour are set on a reused label too, since it still carries those of the row it
  // showed before.
  label->setText(titleForRow(picker, row, component));
  zq_picker::setTextColor(label, row == picker->selectedRowInComponent(component)
                                     ? timePickerTheme()
                                     : ZQKitStyle::colour(ZQKitPalette::kText));
  return label;
}

// Width and height depend on islandScreen, so a change of that flag must be followed by a reload
// of both wheels, as layoutSubviews does.
double ZQCustomTimePickerView::widthForComponent(WheelPicker *, int) {
  return zq_playback::zqStartTimeColumnWidth(islandScreen);
}

double ZQCustomTimePickerView::rowHeightForComponent(WheelPicker *, int) {
  return zq_playback::zqStartTimeRowHeight(islandScreen);
}

void ZQCustomTimePickerView::didSelectRow(WheelPicker *picker, int row, int component) {
  // The date rows are kept and the day wheel follows a new month or year;
  // the time wheels are read when confirming.
  if (picker == datePickView) {
    // The row must be stored before the reload, because the reload asks for the day count and that
    // is worked out from the stored month and year.
    model_.didSelect(ZQCustomPickerModel::kDateWheel, row, component);
    datePickView->reloadAllComponents();
  }
  tintRows_(picker, component);
}

// Goes through the whole column rather than two rows, so the row chosen before returns to the
// plain text colour. Rows for which the wheel gives no label are skipped.
void ZQCustomTimePickerView::tintRows_(WheelPicker *picker, int component) {
  const int chosen = picker->selectedRowInComponent(component);
  for (int row = 0; row < picker->numberOfRowsInComponent(component); ++row) {
    if (auto *label = qobject_cast<QLabel *>(picker->viewForRow(row, component)))
      zq_picker::setTextColor(
          label, row == chosen ? timePickerTheme() : ZQKitStyle::colour(ZQKitPalette::kText));
  }
}

// ----------------------------------------------------------------- layout

void ZQCustomTimePickerView::resizeEvent(QResizeEvent *) { layoutSubviews(); }

// The present margins go into the pass and come back changed or kept, so an orientation of neither
// kind can leave them as they were.
void ZQCustomTimePickerView::layoutSubviews() {
  const zq_playback::ZQStartTimeOrientation o = timePickerOrientation();
  const zq_playback::ZQStartTimeSpaces next =
      zq_playback::zqStartTimeLayoutPass(spaces_(), o, width(), zq_live_layout::profile());
  // Each setConstant would otherwise place the parts with a mix of old and new margins. The flag
  // must be cleared before the placing at the end, which would return at once while it is set.
  placing_ = true;
  leftSpace.setConstant(next.leftSpace);
  rightSpace.setConstant(next.rightSpace);
  topSpace.setConstant(next.topSpace);
  bottomSpace.setConstant(next.bottomSpace);
  trueBtnBottomSpace.setConstant(next.trueBtnBottomSpace);
  trueLbelBottomSpace.setConstant(next.trueLbelBottomSpace);
  placing_ = false;
  if (next.islandScreen != islandScreen) {
    // Set before the reloads, since the wheels ask for widths and heights during them and the
    // answers read this flag.
    islandScreen = next.islandScreen;
    // The rows take the layout's sizes.
    datePickView->reloadAllComponents();
    timePickView->reloadAllComponents();
  }
  // For Other, neither confirm bar changes, so the one shown last stays in use.
  if (o != zq_playback::ZQStartTimeOrientation::Other) {
    const bool land = o == zq_playback::ZQStartTimeOrientation::Landscape;
    for (QWidget *portrait :
         {static_cast<QWidget *>(trueButton), static_cast<QWidget *>(trueLabel), lineView})
      portrait->setVisible(!land);
    if (land)
      landScreenTrueButton_()->show();
    else if (landScreentrueBtn)
      landScreentrueBtn->hide();
  }
  // Runs even when no margin changed, because the view's own width or height may have.
  placeParts_();
}

// The constructor makes the first call, and later calls return the same button. The click is
// connected where the button is made, so one tap confirms once.
QPushButton *ZQCustomTimePickerView::landScreenTrueButton_() {
  if (!landScreentrueBtn) {
    landScreentrueBtn = new QPushButton(localizedText("确定"), this);
    landScreentrueBtn->setObjectName("landScreentrueBtn");
    landScreentrueBtn->setFont(systemFontOfSize(17));
    const QColor theme = timePickerTheme();
    landScreentrueBtn->setProperty("backgroundColor", theme);
    landScreentrueBtn->setProperty("cornerRadius", 20.0);
    landScreentrueBtn->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { border: none; border-radius: $buttonRadius; color: $white;"
                          " background: %1; }")
            .arg(theme.name()));
    connect(landScreentrueBtn, &QPushButton::clicked, this, [this] { landScreeTrueBtnClick(); });
  }
  return landScreentrueBtn;
}

// Reads the margins as they stand now, so a value an owner has set is what the next pass and the
// next placing start from.
zq_playback::ZQStartTimeSpaces ZQCustomTimePickerView::spaces_() const {
  zq_playback::ZQStartTimeSpaces s;
  s.leftSpace = leftSpace.constant();
  s.rightSpace = rightSpace.constant();
  s.topSpace = topSpace.constant();
  s.bottomSpace = bottomSpace.constant();
  s.trueBtnBottomSpace = trueBtnBottomSpace.constant();
  s.trueLbelBottomSpace = trueLbelBottomSpace.constant();
  s.islandScreen = islandScreen;
  return s;
}

void ZQCustomTimePickerView::placeParts_() {
  if (placing_) return;
  const zq_playback::ZQStartTimeFrames f =
      zq_playback::zqStartTimeFrames(spaces_(), width(), height());
  using zq_live_layout::toRect;
  timePickView->setGeometry(toRect(f.wheels));
  // Both wheel sets take the same frame; the hidden date set lies exactly behind the time set.
  datePickView->setGeometry(toRect(f.wheels));
  trueButton->setGeometry(toRect(f.trueButton));
  trueLabel->setGeometry(toRect(f.trueLabel));
  lineView->setGeometry(toRect(f.lineView));
  if (landScreentrueBtn) landScreentrueBtn->setGeometry(toRect(f.landButton));
}
