// The segment overview's range bar: the range button, its title and the
// chooser it opens. The title's runs and the bar's frames are the playback
// rules' (zq_section_strip_scale.h, zq_section_overview_layout.h).
#include "app/playback/segments/zq_section_range_panel.h"

#include <QFont>
#include <QLabel>

#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/segments/zq_section_strip_panel.h"
#include "app/playback/segments/zq_section_time_select_view_controller.h"
#include "app/playback/zq_section_overview_layout.h"
#include "app/playback/zq_section_strip_scale.h"
#include "platform/ui/navigation_controller.h"

using SectionRange = ZQSectionRangePanel;

// The range button's views come from makeViews(), and the other methods use them unchecked, so it
// must run before the first frame or title is set.
SectionRange::ZQSectionRangePanel(ZQBaseHomeViewController *screen, ZQSectionRangeHost &host)
    : QObject(screen), screen_(screen), host_(host) {}

// The chooser's callback holds this life weakly, so a range picked after the panel has gone is
// dropped.
SectionRange::~ZQSectionRangePanel() { life_.reset(); }

void SectionRange::makeViews(QWidget *parent) {
  timeSelectView = new QWidget(parent);
  timeSelectView->setObjectName("timeSelectView");
  timeSelectButton = new QPushButton(timeSelectView);
  timeSelectButton->setObjectName("timeSelectButton");
  timeSelectButton->setFocusPolicy(Qt::NoFocus);
  timeSelectButton->setFlat(true);
  QFont font = timeSelectButton->font();
  font.setPixelSize(ZQKitPalette::kDetailSize);
  font.setBold(false);
  timeSelectButton->setFont(font);
  // With the panel as context object, Qt drops the connection when the panel is destroyed, even if
  // the button outlives it.
  connect(timeSelectButton, &QPushButton::clicked, this,
          [this] { timeButtonClick(timeSelectButton); });
}

void SectionRange::setTimeSelectFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  timeSelectView->setGeometry(zq_live_layout::toRect(f.timeSelect));
  timeSelectButton->setGeometry(zq_live_layout::toRect(f.timeSelectButton));
  // Half the height turns the button's ends into half circles: a height of 30 gives a radius of
  // 15. Without round ends the corners are square.
  const double radius = f.timeSelectRoundEnds ? f.timeSelectButton.height / 2 : 0;
  timeSelectButton->setStyleSheet(
      portrait ? ZQKitStyle::sheet("QPushButton { background: $white; border: 1px solid $paleBlue; "
                                   "border-radius: %1px; color: $listText; }")
                     .arg(radius)
               : ZQKitStyle::sheet("QPushButton { background: %1; border: none; "
                                   "border-radius: %2px; color: $white; }")
                     .arg(ZQKitStyle::cover(ZQKitPalette::kDimAlpha))
                     .arg(radius));
  timeSelectView->show();
  // The title's colours depend on the orientation, so the stored text is styled again. They follow
  // overviewLandscape(), not `portrait`, so the layout's orientation must already be up to date
  // when this is called.
  setTimeSelectButtonTitleColorWithTitle(
      timeSelectButton->property("title").toString().toStdString());
}

void SectionRange::showTime(int64_t row) {
  const zq_playback::ZQSectionSegments list = peers_.cut->segments();
  // The row only decides whether the title changes; the range comes from the whole list. With four
  // segments, rows 0 to 3 give the same title, while -1 and 4 leave the old one. An empty list
  // always returns here.
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(list);
  setTimeSelectButtonTitleColorWithTitle(zq_playback::zqSectionRangeTitle(range.start, range.end));
}

void SectionRange::setTimeSelectButtonTitleColorWithTitle(const std::string &title) {
  const bool land = peers_.layout->overviewLandscape();
  // The label below receives markup, so the plain title is kept as a property for
  // setTimeSelectFrameWithIsPortrait() to read back.
  timeSelectButton->setProperty("title", QString::fromStdString(title));
  const auto runs = zq_playback::zqSectionRangeTitleRuns(title, land);
  const QString plain = ZQKitStyle::hex(land ? ZQKitPalette::kWhite : ZQKitPalette::kListText);
  QLabel *label = ZQSectionStripPanel::titleLabelOf(timeSelectButton);
  label->setTextFormat(Qt::RichText);
  // A title that yields no runs is still shown, whole and in the plain colour.
  if (runs.empty()) {
    // The arguments go in with one arg() call, so a "%1" inside the title is not replaced in turn,
    // and escaping keeps a "<" from being read as markup.
    label->setText(QString("<span style=\"color:%1; font-size:%3px\">%2</span>")
                       .arg(plain, QString::fromStdString(title).toHtmlEscaped(),
                            QString::number(ZQKitPalette::kDetailSize)));
    return;
  }
  label->setText(ZQSectionStripPanel::styledTitle(title, plain, runs));
}

void SectionRange::timeButtonClick(QPushButton *) {
  platform::ui::NavigationController *nav = screen_->navigationController();
  // Tested before the chooser is made: it has no parent, and without a navigation controller
  // nothing would take it.
  if (!nav) return;
  auto *chooser = new ZQSectionTimeSelectViewController;
  const zq_playback::ZQSectionRange range =
      zq_playback::zqSectionLevelRange(peers_.cut->segments());
  chooser->startTime = range.start;
  chooser->endTime = range.end;
  chooser->recordCellBean = host_.recordCellBean();
  chooser->recordModel = host_.recordModel();
  chooser->screenNumbersState = peers_.cut->segmentCount();
  // The chooser may call back after the panel is gone, so life is tested before peers_ is read.
  // The picked range goes straight to the cut panel; the title is not touched here.
  chooser->timeBlock = [this, life = lifeWeak_](const std::string &start, const std::string &end) {
    if (life.lock()) peers_.cut->resetTimeSectionWithStartTime(start, end);
  };
  // The push comes last, so the chooser has its range, pane, model and callback before it is
  // shown.
  nav->pushViewController(chooser, true);
}
