// The user-defined stream panel's sheet: the cover, the table of four
// folding sections, the rows' choices and the confirm button.
#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_stream_define_panel.h"
#include "app/live/screens/zq_stream_define_lists.h"
#include "app/live/screens/zq_stream_define_views.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/animations.h"

using platform::Localizer;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// The title's 45, the table's 176 and the confirm button's 45 add up to 266; a change to one of
// them must be carried into this sum. The bottom inset is added separately.
constexpr int kDefineSheetHeight = 266;
// Header buttons are tagged with their section plus this base, so sections 0 to 3 carry tags 10 to
// 13. `refreshSection` subtracts it again.
constexpr int kDefineHeaderTagBase = 10;
constexpr int kDefineRowHeight = 44;

// The rows' choices go back to the panel.
class DefineRowDelegate : public ZQStreamDefineTableViewCellDelegate {
 public:
  // The panel owns this object through `defineRowDelegate_`, so the plain pointer back to it does
  // not outlive the panel.
  explicit DefineRowDelegate(ZQLiveStreamDefinePanel *panel) : panel_(panel) {}
  void selectCellWithIndexPath(IndexPath indexPath) override {
    panel_->selectCellWithIndexPath(indexPath);
  }

 private:
  ZQLiveStreamDefinePanel *panel_;
};

// The insets the sheets keep: the notch's sides in landscape and the
// bottom's safe area.
struct DefineSheetInsets {
  int side = 0, bottom = 0;
};
// The side inset applies in landscape only and is 0 in portrait. The bottom inset is asked for in
// both orientations.
DefineSheetInsets defineSheetInsets(const zq_live::ZQLiveScreenState &state) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const bool land = state.landscape();
  return {static_cast<int>(land ? p.landscapeSideInset() : 0),
          static_cast<int>(p.safeBottomInset(!land))};
}

QLabel *defineSheetLabel(QWidget *parent, const QRect &frame, const std::string &key) {
  auto *label = new QLabel(QString::fromStdString(Localizer::localizedString(key)), parent);
  label->setGeometry(frame);
  QFont font = label->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// ---------------------------------------------------------------- the sheet

void ZQLiveStreamDefinePanel::userDefineStreamView() {
  // A cover left from an earlier opening is removed first, so two sheets do not stack. The sheet
  // and table pointers are overwritten further down.
  if (markView) {
    markView->hide();
    markView->deleteLater();
  }
  QWidget *screen = host_->panelParent();
  const int W = screen->width(), H = screen->height();
  markView = new QWidget(screen);
  markView->setObjectName("defineMarkView");
  markView->setGeometry(0, 0, W, H);
  zq_live_layout::setViewColor(markView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  host_->addPanelTapRecognizer(markView,
                               [this](QPoint at) { removeUserDefineStreamViewAction(at); });

  const DefineSheetInsets insets = defineSheetInsets(state_);
  const int w = W - 2 * insets.side;
  selectSheetView = new QWidget(markView);
  selectSheetView->setObjectName("defineSheet");
  zq_live_layout::setViewColor(selectSheetView, ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  // The sheet is made taller by the bottom inset so that its background fills the safe area while
  // the controls stay above it. With a height of 800 and an inset of 34 it starts at 500 and is
  // 300 high.
  selectSheetView->setGeometry(insets.side, H - kDefineSheetHeight - insets.bottom, w,
                               kDefineSheetHeight + insets.bottom);

  QLabel *title = defineSheetLabel(selectSheetView, QRect(0, 0, w, 45), "自定义");
  zqSetRole(title, "blackClear");
  auto *separator = new QWidget(selectSheetView);
  separator->setGeometry(0, 43, w, 2);  // 43.5 high 1.5 in whole points
  zq_live_layout::setViewColor(separator, ZQKitStyle::colour(ZQKitPalette::kPaleBlue));

  // Created once and kept across openings, as the rows receive a plain pointer to it.
  if (!defineRowDelegate_) defineRowDelegate_ = std::make_unique<DefineRowDelegate>(this);
  defineTableView = new TableView(selectSheetView);
  defineTableView->setObjectName("defineTableView");
  // The height of 176 is four headers of 44, so with all sections folded the table shows them
  // without scrolling.
  defineTableView->setGeometry(0, 45, w, 176);
  zqSetRole(defineTableView, "clear");
  defineTableView->viewport()->setAutoFillBackground(false);
  defineTableView->setFrameShape(QFrame::NoFrame);
  defineTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  defineTableView->registerCell(ZQStreamDefineTableViewCell::kReuseIdentifier,
                                [] { return new ZQStreamDefineTableViewCell; });
  defineTableView->setDataSource(this);
  defineTableView->setDelegate(this);

  auto *line = new QLabel(selectSheetView);
  line->setGeometry(0, 221, w, 1);
  line->setPixmap(zqAlarmPicture("share_line", line->size()));
  auto *confirm = new QPushButton(selectSheetView);
  confirm->setObjectName("defineConfirmButton");
  confirm->setGeometry(0, 221, w, 45);
  confirm->setText(QString::fromStdString(Localizer::localizedString("确认")));
  QFont font = confirm->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  font.setBold(true);
  confirm->setFont(font);
  confirm->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $brightBlue; background: transparent; border: none; }"
                        "QPushButton:pressed { background-color: $groundSoft; }"));
  // Queued on the screen, as the cover may be gone by the time it runs.
  QObject::connect(
      confirm, &QPushButton::clicked, screen,
      [this, life = std::weak_ptr<int>(life_)] {
        // The connection hangs on the screen and may fire after the panel is gone, hence the check
        // before `okAction` is reached.
        if (life.lock()) okAction();
      },
      Qt::QueuedConnection);
  // The line shares its top edge with the confirm button, which was created later and would
  // otherwise lie over it.
  line->raise();
  markView->show();
  markView->raise();
  // Fills the table once its data source and geometry are set. `sections` is not reset here, so
  // sections left open at the last closing open again.
  defineTableView->reloadData();
}

// Closes the sheet without writing when the tap lands outside it. The choices made are dropped in
// effect, since the next opening loads the values from the stream object again.
void ZQLiveStreamDefinePanel::removeUserDefineStreamViewAction(QPoint location) {
  if (!markView || !selectSheetView) return;
  if (selectSheetView->geometry().contains(location)) return;
  // The members are cleared before the slide starts, so a sheet opened during the animation gets a
  // cover of its own. The local guarded pointer is what still reaches the old one.
  QPointer<QWidget> mark = markView;
  markView = nullptr;
  defineTableView = nullptr;  // they go with the cover
  QWidget *sheet = selectSheetView;
  selectSheetView = nullptr;
  auto *slide = new QPropertyAnimation(sheet, "geometry");
  slide->setDuration(platform::ui::Animations::duration(300));
  QWidget *screen = host_->panelParent();
  // The sheet sinks to the lower edge and shrinks to no height. The rectangle can use the screen's
  // size because the cover starts at the screen's origin.
  slide->setEndValue(QRect(0, screen->height(), screen->width(), 0));
  // The cover is the context object, so the connection ends if it is destroyed early. Deleting it
  // when the slide finishes takes the sheet and the table along as its children.
  QObject::connect(slide, &QPropertyAnimation::finished, mark, [mark] {
    if (mark) mark->deleteLater();
  });
  platform::ui::Animations::start(slide);
}

// ---------------------------------------------------------------- the table

std::vector<std::string> *ZQLiveStreamDefinePanel::streamDefineList_(int section) {
  // Section 0, the stream type, has no list, and callers take null as "no rows to choose". The
  // check also keeps the title lookup in range.
  if (section < 1 || section > 3) return nullptr;
  const std::string &title = headTitleList.at(static_cast<std::size_t>(section));
  for (auto &[key, list] : streamDefineDic)
    if (key == title) return list;
  return nullptr;
}

int ZQLiveStreamDefinePanel::numberOfSectionsInTableView(TableView *) { return 4; }

int ZQLiveStreamDefinePanel::heightForRowAtIndexPath(TableView *, IndexPath) {
  return kDefineRowHeight;
}

int ZQLiveStreamDefinePanel::heightForHeaderInSection(TableView *, int) { return kDefineRowHeight; }

int ZQLiveStreamDefinePanel::numberOfRowsInSection(TableView *, int section) {
  const std::vector<std::string> *list = streamDefineList_(section);
  // The list is tested first: it is non-null only for sections 1 to 3, which keeps the index into
  // `sections` valid. A folded section reports no rows, and that is how folding works.
  return list && sections[section] ? static_cast<int>(list->size()) : 0;
}

QWidget *ZQLiveStreamDefinePanel::viewForHeaderInSection(TableView *, int section) {
  const int W = zqkit::screenSize().width();
  auto *head = new ZQStreamDefineHeadView(QRect(0, 0, W, 45));
  head->setStyleSheet(
      ZQKitStyle::sheet("ZQStreamDefineHeadView { background-color: $groundLight; }"));
  zqkit::setTag(head->button, section + kDefineHeaderTagBase);
  QPushButton *button = head->button;
  // The table replaces its headers when it reloads: the fold runs once the
  // tap has returned.
  QObject::connect(
      button, &QPushButton::clicked, host_->panelParent(),
      [this, section, life = std::weak_ptr<int>(life_)] {
        // The click is queued on the screen, so the panel may have been destroyed before it is
        // handled.
        if (!life.lock()) return;
        // The button is looked up again by its tag, as a reload between the tap and this call may
        // have replaced the header that was tapped.
        if (QWidget *b =
                markView ? zqkit::viewWithTag(markView, section + kDefineHeaderTagBase) : nullptr)
          refreshSection(b);
      },
      Qt::QueuedConnection);
  if (section >= 0 && section < static_cast<int>(headTitleList.size()))
    head->leftLabel->setText(
        QString::fromStdString(headTitleList[static_cast<std::size_t>(section)]));
  // The stream type is fixed: its header shows a set text and loses the arrow, as there is nothing
  // to unfold.
  if (section == 0) {
    head->removeArrow();
    head->rightLabel->setGeometry(W - 135, 0, 120, 45);
    head->rightLabel->setText(QString::fromStdString(Localizer::localizedString("流畅")));
  } else {
    // `headDisplayList` has no entry for the stream type, so section 2 shows entry 1, the frame
    // rate.
    if (static_cast<std::size_t>(section - 1) < headDisplayList.size())
      head->rightLabel->setText(
          QString::fromStdString(headDisplayList[static_cast<std::size_t>(section - 1)]));
    head->setArrowOpen(sections[section]);
  }
  return head;
}

TableViewCell *ZQLiveStreamDefinePanel::cellForRowAtIndexPath(TableView *table,
                                                              IndexPath indexPath) {
  // The cast relies on this identifier being registered with a factory that makes exactly this
  // cell type.
  auto *cell = static_cast<ZQStreamDefineTableViewCell *>(
      table->dequeueReusableCell(ZQStreamDefineTableViewCell::kReuseIdentifier));
  if (cell) {
    // The row's separator and margins reach the table's edges.
    cell->setSeparatorInset(QMargins());
    cell->setLayoutMargins(QMargins());
  }
  const std::vector<std::string> *list = streamDefineList_(indexPath.section);
  // A row outside the current list gets the cell back unfilled instead of reading past the end.
  if (!cell || !list || indexPath.row < 0 || indexPath.row >= static_cast<int>(list->size()))
    return cell;
  const std::string &text = (*list)[static_cast<std::size_t>(indexPath.row)];
  const std::size_t current = static_cast<std::size_t>(indexPath.section - 1);
  // The chosen row is found by its text, so list entries and `headDisplayList` must be written
  // alike, such as "1024K" in both. This is why resolutions are turned into labels before the
  // sheet opens.
  const bool chosen = current < headDisplayList.size() && headDisplayList[current] == text;
  cell->setSelected(chosen);
  cell->checkImageButton->setChecked(chosen);
  cell->setCellWithDelegate(defineRowDelegate_.get(), indexPath, text);
  cell->setContentBackground(ZQKitStyle::hex(
      sections[indexPath.section] ? ZQKitPalette::kLine : ZQKitPalette::kGroundLight));
  return cell;
}

// Takes a row's choice into the panel's values, shows it in the header and folds the section. The
// device is not written until `okAction`.
void ZQLiveStreamDefinePanel::selectCellWithIndexPath(IndexPath indexPath) {
  const int section = indexPath.section;
  const std::vector<std::string> *list = streamDefineList_(section);
  if (!list || indexPath.row < 0 || indexPath.row >= static_cast<int>(list->size())) return;
  if (defineTableView)
    if (auto *row = static_cast<ZQStreamDefineTableViewCell *>(
            defineTableView->cellForRowAtIndexPath(indexPath))) {
      // Marks the tapped row at once; the reload at the end derives the marks again from
      // `headDisplayList`.
      row->setSelected(true);
      row->checkImageButton->setChecked(true);
    }
  // A copy: narrowing below may change the list the text came from.
  const std::string text = (*list)[static_cast<std::size_t>(indexPath.row)];
  if (section == 1) {
    // The new size must be stored before the rates are narrowed, because the narrowing computes
    // from the stored width and height.
    updateResolutionListHead(false, &text);
    refreshUserDefineFrameRate();
  } else if (section == 2) {
    userDefinedFrameRate = zqStreamRateNumber(text);
  } else {
    userDefinedBitRate = zqStreamRateNumber(text);
  }
  // Guards the write below, as the list is empty until `updateUserDefineStreamData` has succeeded
  // once.
  if (headDisplayList.size() < 3) headDisplayList.resize(3);
  // Must precede the fold, whose reload builds the header from this entry.
  headDisplayList[static_cast<std::size_t>(section - 1)] = text;
  if (QWidget *header =
          markView ? zqkit::viewWithTag(markView, section + kDefineHeaderTagBase) : nullptr)
    refreshSection(header);
}

void ZQLiveStreamDefinePanel::refreshSection(QWidget *headerButton) {
  // Tag 12 gives section 2. The range check matches the five entries of `sections`, so a foreign
  // tag cannot index outside the array.
  const int section = zqkit::tag(headerButton) - kDefineHeaderTagBase;
  if (section < 0 || section > 4) return;
  // Flipped before the reload, since the table asks `numberOfRowsInSection` for the new count
  // while reloading. Without a table the flag still changes.
  sections[section] = !sections[section];
  if (!defineTableView) return;
  defineTableView->reloadData();
  // Runs after the reload, because scrolling depends on the section's new row count and positions.
  scrollToHeader(section);
}

void ZQLiveStreamDefinePanel::scrollToHeader(int section) {
  if (!defineTableView) return;
  QScrollBar *bar = defineTableView->verticalScrollBar();
  if (defineTableView->numberOfRowsInSection(section) > 0) {
    // The section's rows from the top, under their header (the headers do
    // not float over the rows here).
    bar->setValue(defineTableView->rectForRowAtIndexPath(IndexPath{section, 0}).top() -
                  heightForHeaderInSection(defineTableView, section));
    return;
  }
  // The place of a folded section's header, as the sheet's rows measure.
  const int y = 57 * section, visible = defineTableView->viewport()->height();
  if (y < bar->value())
    bar->setValue(y);
  else if (y + 1 > bar->value() + visible)
    bar->setValue(y + 1 - visible);
}
