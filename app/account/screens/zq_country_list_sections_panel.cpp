/*
 * Shows a set of country sections in a table with an index bar, and reports taps and drags to the
 * host. show() points the panel at the sections and derives their titles, then reload() sets the
 * label, separators and bar, has the host place the views and makes the table ask for its rows
 * again. The table's questions are answered from currentDic_ and indexArray_, which must describe
 * the same sections, so show() changes them together. The sections are not copied, and the caller
 * has to keep them alive.
 */
#include "app/account/screens/zq_country_list_sections_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

// ---------------------------------------------------------------- cell

ZQCountryTableViewCell::ZQCountryTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell("ZQCountryTableViewCell", parent) {
  flagImageView = new QLabel(this);
  flagImageView->setObjectName("flagImageView");
  flagImageView->setAlignment(Qt::AlignCenter);
  nameLabel = new QLabel(this);
  nameLabel->setObjectName("nameLabel");
  nameLabel->setFont(systemFontOfSize(14));
  nameLabel->setWordWrap(true);
  nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  phoneLabel = new QLabel(this);
  phoneLabel->setObjectName("phoneLabel");
  phoneLabel->setFont(systemFontOfSize(13));
  phoneLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  phoneLabel->setStyleSheet("color: grey;");
  // The labels inherit this direction. In a right-to-left one Qt would mirror AlignLeft and
  // AlignRight while the places set in layoutContent stayed as they are.
  setLayoutDirection(Qt::LeftToRight);
}

void ZQCountryTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  layoutContent();
}

// The code is measured first and the name gets what is left. In a row 370 by 44 with a code 30
// wide, the flag sits at 15, 7, the code starts at 320, and the name runs from 75 for 235 pixels.
void ZQCountryTableViewCell::layoutContent() {
  flagImageView->setGeometry(15, (height() - 30) / 2, 40, 30);
  const int phoneWidth =
      std::max(10, phoneLabel->fontMetrics().horizontalAdvance(phoneLabel->text()));
  const int phoneLeft = width() - 20 - phoneWidth;
  phoneLabel->setGeometry(phoneLeft, 0, phoneWidth, height());
  // QRect::right() is the last pixel inside the flag, so 1 is added before the gap of 20.
  const int nameLeft = flagImageView->geometry().right() + 1 + 20;
  nameLabel->setGeometry(nameLeft, 0, std::max(0, phoneLeft - 10 - nameLeft), height());
}

// ---------------------------------------------------------------- index bar

QRect ZQCountryListIndexBar::rectForTitle(int i) const {
  // Centres the titles as a block: 25 of them take 375 pixels, so in a bar 636 high the first
  // starts at 130 and the last at 490.
  const int top = (height() - kTitleHeight * static_cast<int>(titles_.size())) / 2;
  return {0, top + i * kTitleHeight, width(), kTitleHeight};
}

void ZQCountryListIndexBar::setTitles(std::vector<std::string> titles) {
  titles_ = std::move(titles);
  update();
}

// Draws in the same rectangles that pick() tests, so a title is hit where it is seen.
void ZQCountryListIndexBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setPen(ZQKitStyle::colour(ZQKitPalette::kListText));
  p.setFont(systemFontOfSize(11, true));
  for (int i = 0; i < static_cast<int>(titles_.size()); ++i)
    p.drawText(rectForTitle(i), Qt::AlignCenter, QString::fromStdString(titles_[i]));
}

void ZQCountryListIndexBar::mousePressEvent(QMouseEvent *event) {
  pick(event->position().toPoint());
}

// Mouse tracking is not turned on here, so Qt sends moves while a button is held, which makes this
// the drag along the bar.
void ZQCountryListIndexBar::mouseMoveEvent(QMouseEvent *event) {
  pick(event->position().toPoint());
}

// The rectangles do not overlap, so a point picks one title at most, and above or below the titles
// it picks none. A drag that stays within one title calls onTitle again on each move.
void ZQCountryListIndexBar::pick(QPoint at) {
  for (int i = 0; i < static_cast<int>(titles_.size()); ++i)
    if (rectForTitle(i).contains(at) && onTitle) onTitle(i);
}

namespace zq_country_list_sections_panel {

QString qText(const std::string &s) { return QString::fromStdString(s); }

}  // namespace zq_country_list_sections_panel

using zq_country_list_sections_panel::qText;

ZQCountryListSectionsPanel::ZQCountryListSectionsPanel(std::unique_ptr<Host> host, QWidget *parent)
    : host_(std::move(host)) {
  tableView = new platform::ui::TableView(parent);
  tableView->setObjectName("tableView");
  tableView->setLayoutDirection(Qt::LeftToRight);
  tableView->setRowHeight(44);
  // The index bar takes the right edge.
  tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tableView->registerCell("ZQCountryTableViewCell", [] { return new ZQCountryTableViewCell; });
  // currentDic_ starts at the empty nothing_, so the table can ask for its sections before the
  // first show().
  tableView->setDataSource(this);
  tableView->setDelegate(this);
  // Dragging the list puts the keyboard away.
  tableView->viewport()->installEventFilter(this);

  indexBar = new ZQCountryListIndexBar(parent);
  // The titles change in show() but the table's rows not until reload(), so a title may briefly
  // have no section to scroll to.
  indexBar->onTitle = [this](int section) {
    if (section < tableView->numberOfSections()) tableView->scrollToRowAtIndexPath({section, 0});
  };

  noResultLabel = new QLabel(localizedText("未搜索到结果"), parent);
  noResultLabel->setObjectName("noResultLabel");
  noResultLabel->setFont(systemFontOfSize(14));
  noResultLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(noResultLabel, "emptyNote");
  noResultLabel->hide();
}

// The views belong to the parent and can outlive the panel, so the pointers and the callback that
// lead back here are taken out of them.
ZQCountryListSectionsPanel::~ZQCountryListSectionsPanel() {
  tableView->viewport()->removeEventFilter(this);
  tableView->setDataSource(nullptr);
  tableView->setDelegate(nullptr);
  indexBar->onTitle = nullptr;
}

// Keeps a pointer to `sections`, so a temporary must not be passed. The title order from
// indexArray becomes the section numbers used by the table, the index bar and taps alike.
void ZQCountryListSectionsPanel::show(const ZQCountrySections &sections, bool searching) {
  currentDic_ = &sections;
  indexArray_ = ZQCountryList::indexArray(sections);
  searching_ = searching;
  if (searching) {
    indexBar->hide();
    return;
  }
  indexBar->setTitles(indexArray_);
  indexBar->show();
}

void ZQCountryListSectionsPanel::reload() {
  const bool empty = currentDic_->empty();
  noResultLabel->setVisible(empty);
  tableView->setSeparatorColor(empty ? QColor(Qt::transparent)
                                     : ZQKitStyle::colour(ZQKitPalette::kCountryLine));
  // Also covers a whole list that came out empty, for which show() has just shown the bar.
  if (empty) indexBar->hide();
  // Comes after the bar is shown or hidden, because layOut takes the list's width from that, and
  // before the rows are loaded.
  host_->layOut();
  tableView->reloadData();
}

void ZQCountryListSectionsPanel::scrollToTop() { tableView->verticalScrollBar()->setValue(0); }

void ZQCountryListSectionsPanel::layOut(const QRect &area) {
  // The index bar keeps its own strip so that no calling code runs under it.
  const bool indexed = !indexBar->isHidden();
  tableView->setGeometry(area.adjusted(0, 0, indexed ? -ZQCountryListIndexBar::kWidth : 0, 0));
  indexBar->setGeometry(area.right() + 1 - ZQCountryListIndexBar::kWidth, area.top(),
                        ZQCountryListIndexBar::kWidth, area.height());
  indexBar->raise();
}

void ZQCountryListSectionsPanel::layOutNoResult(QSize size) {
  // Sits above the middle by 50 parts in 568 of the height: for 700 that is 350 - 61 = 289, with
  // the label's top at 279.
  const int centreY = size.height() / 2 - size.height() * 50 / 568;
  noResultLabel->setGeometry(0, centreY - 10, size.width(), 20);
  noResultLabel->raise();
}

int ZQCountryListSectionsPanel::numberOfSectionsInTableView(platform::ui::TableView *) {
  return static_cast<int>(indexArray_.size());
}

int ZQCountryListSectionsPanel::numberOfRowsInSection(platform::ui::TableView *, int section) {
  auto it = currentDic_->find(indexArray_.at(section));
  return it == currentDic_->end() ? 0 : static_cast<int>(it->second.size());
}

platform::ui::TableViewCell *ZQCountryListSectionsPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  // The cast relies on the factory registered under this identifier in the constructor.
  auto *cell =
      static_cast<ZQCountryTableViewCell *>(table->dequeueReusableCell("ZQCountryTableViewCell"));
  const std::string &name = currentDic_->at(indexArray_.at(indexPath.section)).at(indexPath.row);
  const ZQCountryList &list = host_->countryList();
  cell->nameLabel->setText(qText(name));
  QPixmap flag;
  if (auto code = list.codeForCountry(name)) flag = imageNamed(qText(*code));
  // Set even without a picture, so that a cell used before for another row does not keep that
  // row's flag.
  cell->flagImageView->setPixmap(
      flag.isNull() ? QPixmap()
                    : flag.scaled(40, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  cell->phoneLabel->setText(
      host_->showsPhoneCode() ? qText(list.phoneCodeForCountry(name).value_or("")) : QString());
  // The code's width depends on its text, and a cell whose size has not changed gets no
  // resizeEvent to place the labels again.
  cell->layoutContent();
  return cell;
}

QWidget *ZQCountryListSectionsPanel::viewForHeaderInSection(platform::ui::TableView *,
                                                            int section) {
  auto *header = new QLabel(qText(indexArray_.at(section)));
  header->setObjectName("sectionHeader");
  header->setFont(systemFontOfSize(12));
  // Lines the title up with the left edge of the flags, also at 15.
  header->setIndent(15);
  header->setAttribute(Qt::WA_StyledBackground);
  header->setStyleSheet(ZQKitStyle::sheet("QLabel { background: $line; color: $greyText; }"));
  return header;
}

void ZQCountryListSectionsPanel::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                         platform::ui::IndexPath path) {
  // The path is checked against the sections held now, which may differ from the table's rows
  // between show() and reload(). With 25 sections, section 25 is already turned away.
  if (path.section < 0 || path.section >= static_cast<int>(indexArray_.size())) return;
  const auto &names = currentDic_->at(indexArray_[path.section]);
  if (path.row < 0 || path.row >= static_cast<int>(names.size())) return;
  // A copy: the screen's answer may show other sections.
  const std::string name = names[path.row];
  host_->rowChosen(name);
}

// The move is noted but not consumed, so the table still receives it. The host hears of each move
// made with the left button down, not once per drag.
bool ZQCountryListSectionsPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == tableView->viewport() && event->type() == QEvent::MouseMove &&
      (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
    host_->listDragged();
  return QObject::eventFilter(watched, event);
}
