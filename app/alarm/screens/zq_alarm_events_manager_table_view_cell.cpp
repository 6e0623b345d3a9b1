/*
 * Draws one row of the events list and passes its taps to a delegate. Binding a row stores the
 * delegate, index path and event, has a row look computed from the event, its device and the edit
 * state, applies that look to the widgets, places them and then loads the pictures. A cell can be
 * bound again while pictures are still on their way, so each picture view has a counter that tells
 * a current answer from a stale one. The calls that fetch pictures and the answer on hiding the
 * linkage buttons are shared by all cells and can be replaced.
 */
#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"

#include <QFontMetrics>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <map>
#include <utility>

#include "app/alarm/screens/zq_alarm_pager_pictures.h"
#include "app/alarm/zq_alarm_events_manager.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

namespace {

using zqalarm::ZQRowPictureLoad;
using zqalarm::ZQRowPictureSlot;

// Returned by reference so that `installPictureCalls` can replace the set. A running request
// carries its own copy, so a replacement affects later requests.
zqalarm::ZQAlarmPictureFetchCalls &rowPictureCalls() {
  static zqalarm::ZQAlarmPictureFetchCalls calls = zqalarm::zqAlarmPictureFetchDefaultCalls();
  return calls;
}

// By default the events manager decides; without a manager the linkage buttons are not hidden.
std::function<bool(const ZQAlarmEventBean &)> &rowHideLinkage() {
  static std::function<bool(const ZQAlarmEventBean &)> answer = [](const ZQAlarmEventBean &event) {
    const auto engine = ZQAlarmEventsManager::sharedInstance();
    return engine && engine->isAlarmEventHideLinkageActionBtn(event);
  };
  return answer;
}

// The row's button pictures by name: the theme's when it has one, else
// drawn (the app ships no picture files).
QPixmap rowButtonPicture(const QString &name, QSize size) {
  QPixmap theme = themeImageWithName(name);
  if (!theme.isNull()) return theme.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kBrightBlue);
  // Handled apart from the table below because it is drawn in the idle colour, while the table's
  // icons are blue.
  if (name == "checked_normal")
    return ZQKitPictures::icon(ZQKitIcon::kRowUnchecked, size,
                               ZQKitStyle::colour(ZQKitPalette::kIdleMark));
  static const std::map<QString, ZQKitIcon> icons = {
      {"checked_selected", ZQKitIcon::kRowChecked},
      {"check_live_video_selected", ZQKitIcon::kRowLive},
      {"check_playback_selected", ZQKitIcon::kRowPlayback},
      {"examine_selected", ZQKitIcon::kRowExamine},
      {"check_picture_selected", ZQKitIcon::kRowPicture},
  };
  const auto icon = icons.find(name);
  // A name missing from the table is drawn as a ring, so the button is never left without a
  // picture.
  return ZQKitPictures::icon(icon != icons.end() ? icon->second : ZQKitIcon::kRowRing, size, blue);
}

// Makes a 30-point icon button that takes no keyboard focus. A checkable one swaps pictures by its
// checked state without further code, since QPushButton draws the Off picture when unchecked and
// the On picture when checked.
QPushButton *rowIconButton(QWidget *parent, const QString &selectedPicture,
                           bool checkable = false) {
  auto *button = new QPushButton(parent);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCheckable(checkable);
  QIcon icon;
  const QPixmap picture = rowButtonPicture(selectedPicture, QSize(30, 30));
  if (checkable) {
    icon.addPixmap(rowButtonPicture("checked_normal", QSize(30, 30)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(picture, QIcon::Normal, QIcon::On);
  } else {
    icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
    // Set for the active mode too, so that the style does not derive a different picture from the
    // normal one.
    icon.addPixmap(picture, QIcon::Active, QIcon::Off);
  }
  button->setIcon(icon);
  button->setIconSize(QSize(30, 30));
  button->setProperty("image.selected", selectedPicture);
  zqSetRole(button, "plainButton");
  return button;
}

QLabel *rowImageView(QWidget *parent) {
  auto *view = new QLabel(parent);
  // The label stretches its pixmap to its own size, so the pixmap has to come in the view's
  // proportions, which `rowFilledPicture` takes care of.
  view->setScaledContents(true);
  view->setStyleSheet(ZQKitStyle::sheet("background: $background; border-radius: $smallRadius;"));
  return view;
}

// A snapshot fills its view at its own shape: scaled to cover the view and
// cut to it at the centre, never stretched to the view's proportions.
QPixmap rowFilledPicture(const QPixmap &picture, QSize size, qreal ratio) {
  if (picture.isNull() || size.isEmpty()) return picture;
  // The work is done in device pixels. A 56 by 50 view at ratio 2 has a target of 112 by 100; a
  // 400 by 200 picture is scaled to 200 by 100 and cut from x 44, which removes 44 pixels on each
  // side.
  const QSize target = size * ratio;
  const QPixmap cover =
      picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QPixmap cut = cover.copy((cover.width() - target.width()) / 2,
                           (cover.height() - target.height()) / 2, target.width(), target.height());
  // Marks the result as high density, so it counts as the view's size in points rather than twice
  // as large at ratio 2.
  cut.setDevicePixelRatio(ratio);
  return cut;
}

QPixmap rowPlaceholder(QSize size) {
  return QPixmap::fromImage(zqAlarmPagerPicture(zqalarm::kRowPlaceholderPicture, size));
}

}  // namespace

// Each missing call is filled from the app's defaults, so a caller may pass just the ones it wants
// to change.
void ZQAlarmEventsManagerTableViewCell::installPictureCalls(zqalarm::ZQAlarmPictureFetchCalls c) {
  const auto app = zqalarm::zqAlarmPictureFetchDefaultCalls();
  if (!c.cachedPicture) c.cachedPicture = app.cachedPicture;
  if (!c.download) c.download = app.download;
  if (!c.renewURL) c.renewURL = app.renewURL;
  if (!c.updateAlarmEvent) c.updateAlarmEvent = app.updateAlarmEvent;
  if (!c.runOnMain) c.runOnMain = app.runOnMain;
  if (!c.now) c.now = app.now;
  if (!c.readFile) c.readFile = app.readFile;
  rowPictureCalls() = std::move(c);
}

void ZQAlarmEventsManagerTableViewCell::installHideLinkageActions(
    std::function<bool(const ZQAlarmEventBean &)> answer) {
  // Initialised on the first call, before the first replacement, and never again. It therefore
  // keeps the built-in answer, and passing an empty function brings that back however many were
  // installed in between.
  static const auto app = rowHideLinkage();
  rowHideLinkage() = answer ? std::move(answer) : app;
}

ZQAlarmEventsManagerTableViewCell::ZQAlarmEventsManagerTableViewCell(const QString &identifier,
                                                                     QWidget *parent)
    : TableViewCell(identifier, parent) {
  // Without this attribute a QWidget subclass does not paint its style sheet background by itself.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQAlarmEventsManagerTableViewCell { background: $background; }"));
  scrollView = new QScrollArea(this);
  scrollView->setFrameShape(QFrame::NoFrame);
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content keeps the size `layoutRow` gives it, which is wider than the view by the delete
  // button; a resizable content would be fitted to the view.
  scrollView->setWidgetResizable(false);
  content_ = new QWidget;
  content_->setObjectName("alarmRowContent");
  scrollView->setWidget(content_);
  // The content never pulls past its left edge.
  connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (v < 0) scrollView->horizontalScrollBar()->setValue(0);
  });

  baseImage = new QLabel(content_);
  baseImage->setStyleSheet(ZQKitStyle::sheet("background: $white; border-radius: $panelRadius;"));
  sectionLine = new QWidget(content_);
  selectedButton = rowIconButton(content_, "checked_selected", true);
  alarmImageViewSuperView = new QWidget(content_);
  alarmImageView = rowImageView(alarmImageViewSuperView);
  alarmEventImageButton = new QPushButton(alarmImageViewSuperView);
  alarmEventImageButton->setObjectName("alarmEventImageButton");
  alarmEventImageButton->setFlat(true);
  zqSetRole(alarmEventImageButton, "bare");
  faceAlarmView = new QWidget(content_);
  faceImageView = rowImageView(faceAlarmView);
  faceKuImageView = rowImageView(faceAlarmView);
  similarity = new QLabel(faceAlarmView);
  similarity->setAlignment(Qt::AlignCenter);
  similarity->setStyleSheet(
      ZQKitStyle::sheet("color: $brightBlue; font-size: $captionSize; background: transparent;"));
  faceImageButton = new QPushButton(faceAlarmView);
  faceImageButton->setFlat(true);
  zqSetRole(faceImageButton, "bare");
  clickButton = new QPushButton(content_);
  clickButton->setFlat(true);
  clickButton->setFocusPolicy(Qt::NoFocus);
  zqSetRole(clickButton, "bare");
  timeLabel = new QLabel(content_);
  timeLabel->setTextFormat(Qt::RichText);
  zqSetRole(timeLabel, "clear");
  alarmLabel = new QLabel(content_);
  alarmFromLabel = new QLabel(content_);
  // The labels are made after `clickButton` and lie above it, so they let the mouse through and a
  // tap on the text still reaches the button.
  for (QLabel *label : {timeLabel, alarmLabel, alarmFromLabel})
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A single font is changed step by step and copied to each label, so the order counts: bold at
  // body size for the alarm, then plain at small size for the time and at caption size for the
  // source.
  QFont font = alarmLabel->font();
  font.setPixelSize(ZQKitPalette::kBodySize);
  font.setBold(true);
  alarmLabel->setFont(font);
  font.setBold(false);
  font.setPixelSize(ZQKitPalette::kSmallSize);
  timeLabel->setFont(font);
  font.setPixelSize(ZQKitPalette::kCaptionSize);
  alarmFromLabel->setFont(font);
  // A frame, so that the style sheet rounds it.
  redPoint = new QLabel(content_);
  {
    // A 7-point dot: a corner radius of 3.5 drawn as a circle.
    const QPixmap dot = ZQKitPictures::icon(ZQKitIcon::kDot, QSize(7, 7),
                                            ZQKitStyle::colour(ZQKitPalette::kDestructive));
    static_cast<QLabel *>(redPoint)->setPixmap(dot);
    zqSetRole(redPoint, "clear");
  }
  alarmImage = rowIconButton(alarmImageViewSuperView, "check_picture_selected");
  btnBgView = new QWidget(content_);
  liveButton = rowIconButton(btnBgView, "check_live_video_selected");
  playbackButton = rowIconButton(btnBgView, "check_playback_selected");
  checkButton = rowIconButton(btnBgView, "examine_selected");
  deleteButton = new QPushButton("删除", content_);
  deleteButton->setFocusPolicy(Qt::NoFocus);
  deleteButton->setStyleSheet(ZQKitStyle::sheet(
      "background: $destructive; color: $white; border: none; font-size: $bodySize;"));

  using D = ZQAlarmEventsManagerTableViewCellDelegate;
  // Connected to `clicked`, which a user's click emits and `setChecked` does not, so restoring the
  // check while binding a row is not reported as a change.
  connect(selectedButton, &QPushButton::clicked, this, [this](bool checked) {
    if (delegate_) delegate_->selectedCellWithIndexPath(indexPath_, checked);
  });
  connect(deleteButton, &QPushButton::clicked, this, [this] { send(&D::deleteCellWithIndexPath); });
  connect(liveButton, &QPushButton::clicked, this, [this] { send(&D::startLiveWithIndexPath); });
  connect(playbackButton, &QPushButton::clicked, this, [this] { send(&D::playbackWithIndexPath); });
  connect(checkButton, &QPushButton::clicked, this,
          [this] { send(&D::checkACSAlarmDetailWithIndexPath); });
  connect(clickButton, &QPushButton::clicked, this, [this] { send(&D::tapSelectedWithIndexPath); });
  // The small icon and the two buttons covering the pictures all lead to the same action.
  for (QPushButton *b : {alarmImage, alarmEventImageButton, faceImageButton})
    connect(b, &QPushButton::clicked, this, [this] { send(&D::alarmImageWithIndexPath); });
  resize(375, 120);
}

// Calls the given delegate method with the index path of the latest binding, so a rebound cell
// reports its new row. Without a delegate the tap does nothing.
void ZQAlarmEventsManagerTableViewCell::send(
    void (ZQAlarmEventsManagerTableViewCellDelegate::*tap)(const IndexPath &)) {
  if (delegate_) (delegate_->*tap)(indexPath_);
}

// Binds the cell to a row. The delegate is a plain pointer that the cell does not own, so it has
// to outlive the cell's taps. Without an event, just the delegate, index path, event and scroll
// position change, and the widgets stay as they were.
void ZQAlarmEventsManagerTableViewCell::setCellWithDelegate(
    ZQAlarmEventsManagerTableViewCellDelegate *delegate, const IndexPath &indexPath, bool isEdit,
    const Event &bean, const zqalarm::ZQAlarmEventControlBean &control) {
  delegate_ = delegate;
  indexPath_ = indexPath;
  alarmEventBean_ = bean;
  // Scrolled back so that a delete button pulled into view for the previous row does not appear on
  // this one.
  scrollView->horizontalScrollBar()->setValue(0);
  if (!bean) return;
  const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(bean->deviceId);
  const bool hide = rowHideLinkage() ? rowHideLinkage()(*bean) : false;
  look_ = zqalarm::zqAlarmEventRowLook(*bean, device.get(), isEdit, control, hide);

  selectedButton->setVisible(!look_.selectedButtonHidden);
  selectedButton->setChecked(look_.selected);
  for (QPushButton *b : {playbackButton, checkButton, liveButton, faceImageButton,
                         alarmEventImageButton, alarmImage})
    b->setEnabled(look_.actionsEnabled);
  faceAlarmView->setVisible(!look_.faceAlarmViewHidden);
  alarmImageViewSuperView->setVisible(!look_.alarmImageViewSuperViewHidden);
  similarity->setText(QString::fromStdString(look_.similarity));
  btnBgView->setVisible(!look_.btnBgViewHidden);
  zqSetRole(btnBgView, "panel");
  liveButton->setVisible(!look_.liveHidden);
  playbackButton->setVisible(!look_.playbackHidden);
  checkButton->setVisible(!look_.checkHidden);

  redPoint->setVisible(!look_.redPointHidden);
  alarmLabel->setText(QString::fromStdString(look_.alarmText));
  zqSetRole(alarmLabel, "listTextClear");
  alarmFromLabel->setText(QString::fromStdString(look_.fromText));
  zqSetRole(alarmFromLabel, "greyClear");
  zqSetRole(sectionLine, "ground");
  // The layout comes after the visibility, which decides the button places, and before the
  // pictures, which are fitted to the sizes it sets.
  layoutRow();
  loadPictures();
}

// The event slot leaves the switch and gets the plain alarm picture, as would any value outside
// the enum.
QLabel *ZQAlarmEventsManagerTableViewCell::imageViewFor(ZQRowPictureSlot slot) const {
  switch (slot) {
    case ZQRowPictureSlot::Face: return faceImageView;
    case ZQRowPictureSlot::FaceLibrary: return faceKuImageView;
    case ZQRowPictureSlot::Event: break;
  }
  return alarmImageView;
}

// Returned by reference because `loadPictures` raises the counter through it; requests copy the
// value to compare later.
uint64_t &ZQAlarmEventsManagerTableViewCell::generationFor(ZQRowPictureSlot slot) {
  switch (slot) {
    case ZQRowPictureSlot::Face: return faceAlarmtask_;
    case ZQRowPictureSlot::FaceLibrary: return faceKutask_;
    case ZQRowPictureSlot::Event: break;
  }
  return task_;
}

void ZQAlarmEventsManagerTableViewCell::showPicture(ZQRowPictureSlot slot,
                                                    const std::vector<uint8_t> &bytes) {
  QLabel *view = imageViewFor(slot);
  QPixmap picture;
  // Empty bytes, or bytes that do not decode, leave the pixmap null, and `fitPicture` turns that
  // into the placeholder.
  if (!bytes.empty()) picture.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
  // Kept as it came, so that a later layout fits it to the view's new size.
  view->setProperty("picture.source", picture);
  fitPicture(view);
}

// Starts from the stored source each time, not from the pixmap on display, so repeated resizing
// loses no detail and a row that grows gets a sharp picture again.
void ZQAlarmEventsManagerTableViewCell::fitPicture(QLabel *view) {
  const QPixmap picture = view->property("picture.source").value<QPixmap>();
  view->setPixmap(picture.isNull()
                      ? rowPlaceholder(view->size())
                      : rowFilledPicture(picture, view->size(), view->devicePixelRatioF()));
}

void ZQAlarmEventsManagerTableViewCell::loadPictures() {
  // Every view starts on the placeholder; any answer still running for it
  // is stale now.
  for (auto slot :
       {ZQRowPictureSlot::Event, ZQRowPictureSlot::Face, ZQRowPictureSlot::FaceLibrary}) {
    ++generationFor(slot);
    showPicture(slot, {});
  }
  for (const auto &[slot, pic] : look_.pictures) loadPicture(slot, pic);
  // A device event's snapshot, once fetched, in place of the placeholder.
  if (look_.savedPicture) {
    // Read directly and shown at once, with no download started: a snapshot that is not stored yet
    // leaves the placeholder. The address is looked up after the file, so when both are given its
    // answer is the one used.
    const auto &calls = rowPictureCalls();
    const zqalarm::ZQRowSavedPicture &saved = *look_.savedPicture;
    std::optional<std::vector<uint8_t>> bytes;
    if (!saved.path.empty() && calls.readFile) bytes = calls.readFile(saved.path);
    if (!saved.url.empty() && calls.cachedPicture) bytes = calls.cachedPicture(saved.url);
    if (bytes && !bytes->empty()) showPicture(ZQRowPictureSlot::Event, *bytes);
  }
}

// Loads one picture in up to two steps: an address that can be used is fetched at once, an expired
// one is renewed first and then fetched. Any other decision leaves the placeholder that
// `loadPictures` has set.
void ZQAlarmEventsManagerTableViewCell::loadPicture(
    ZQRowPictureSlot slot, const std::shared_ptr<ZQCloudAlarmPicInfo> &pic) {
  const auto &calls = rowPictureCalls();
  const uint64_t generation = generationFor(slot);
  const Event asked = alarmEventBean_;
  QPointer<ZQAlarmEventsManagerTableViewCell> self(this);
  // Draws only while the row still shows the event and this is the view's
  // newest request.
  const auto current = [self, slot, generation, asked] {
    // The counter catches a repeated binding to the same event, which the event alone would not: a
    // request made at 4 is dropped once a new binding has raised the counter to 5. The null check
    // comes first, as the cell may be gone.
    return self && self->alarmEventBean_ == asked && self->generationFor(slot) == generation;
  };
  const auto fetch = [calls, self, slot, current](const std::string &url) {
    // A cached picture is drawn directly and no download follows.
    if (auto bytes = calls.cachedPicture ? calls.cachedPicture(url) : std::nullopt) {
      if (current()) self->showPicture(slot, *bytes);
      return;
    }
    if (!calls.download) return;
    calls.download(url, [calls, self, slot, current](std::optional<std::vector<uint8_t>> bytes) {
      // Moved to the main thread before `current` is asked, because that check and the drawing
      // both touch the cell. A failed download passes empty bytes and so shows the placeholder.
      calls.runOnMain([self, slot, current, bytes] {
        if (current()) self->showPicture(slot, bytes ? *bytes : std::vector<uint8_t>{});
      });
    });
  };
  // Tells the decision whether the bytes are already stored. A missing picture record counts as
  // not cached and is passed on as null.
  const bool cached = pic && calls.cachedPicture && calls.cachedPicture(pic->picURL).has_value();
  const ZQRowPictureLoad load =
      zqalarm::zqRowPictureLoad(pic.get(), cached, calls.now ? calls.now() : 0);
  if (load.kind == ZQRowPictureLoad::LoadURL) return fetch(load.url);
  if (load.kind != ZQRowPictureLoad::RenewAddress || !calls.renewURL) return;
  calls.renewURL(load.picID, [calls, asked, pic, fetch, current](bool ok, const std::string &url,
                                                                 int32_t expire) {
    calls.runOnMain([calls, asked, pic, fetch, current, ok, url, expire] {
      // A failed renewal or an address that is not accepted ends here: the event keeps its old
      // address and the row its placeholder.
      if (!ok || !zqalarm::zqIsAcceptableCloudPictureURL(url)) return;
      // The new address belongs to the event it was asked for, whatever
      // the row shows by now.
      pic->picURL = url;
      pic->expire = expire;
      // Passed on even when the row has moved to another event; the drawing below is what depends
      // on `current`. `asked` keeps the event alive until then and is not null, since binding
      // without an event returns before any picture is loaded.
      if (calls.updateAlarmEvent) calls.updateAlarmEvent(*asked);
      if (current()) fetch(url);
    });
  });
}

void ZQAlarmEventsManagerTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  layoutRow();
}

// Places everything from the cell's size and `look_`, so it can run again on each resize without a
// new binding or picture request.
void ZQAlarmEventsManagerTableViewCell::layoutRow() {
  const int w = width(), h = height();
  scrollView->setGeometry(0, 0, w, h);
  // The delete button starts at x = w, just past the visible edge, and comes into view when the
  // row is scrolled sideways.
  content_->resize(w + kDeleteWidth, h);
  deleteButton->setGeometry(w, 0, kDeleteWidth, h);
  baseImage->setGeometry(0, 0, w, h - 1);
  sectionLine->setGeometry(0, h - 1, w, 1);
  const int x0 = look_.selectedButtonWidth;
  // A check column 42 wide puts the 30-point box at 0 and the frame at 54. With a width of 0 the
  // lower bound keeps the box at 0, and the frame starts at 12.
  selectedButton->setGeometry(std::max(0, x0 - 42), (h - 30) / 2, 30, 30);
  const int frameX = x0 + 12, frameY = 12, frameH = h - 24;
  int textX = x0 + 12;
  if (!look_.faceAlarmViewHidden) {
    faceAlarmView->setGeometry(frameX, frameY, 119, frameH);
    // Twenty points stay free for the similarity text. A row 120 high has a frame of 96, faces 76
    // high and the text from 78 to 96; two faces of 56 with a gap of 7 make the width of 119.
    const int faceH = frameH - 20;
    faceImageView->setGeometry(0, 0, 56, faceH);
    faceKuImageView->setGeometry(63, 0, 56, faceH);
    similarity->setGeometry(0, faceH + 2, 119, 18);
    faceImageButton->setGeometry(0, 0, 119, frameH);
    textX = frameX + 119 + 12;
  }
  if (!look_.alarmImageViewSuperViewHidden) {
    const int fw = look_.alarmEventImageButtonWidth;
    alarmImageViewSuperView->setGeometry(frameX, frameY, fw, frameH);
    alarmImageView->setGeometry(0, 0, fw, frameH);
    alarmEventImageButton->setGeometry(0, 0, fw, frameH);
    alarmImage->setGeometry(fw - 26, frameH - 26, 24, 24);
    alarmImage->setIconSize(QSize(22, 22));
    textX = frameX + fw + 12;
  }
  // Repeated here because the views may have changed size, and a pixmap cut for the old size would
  // be stretched to the new one.
  for (QLabel *view : {alarmImageView, faceImageView, faceKuImageView}) fitPicture(view);
  const int textW = std::max(0, w - textX - 24);
  // The zone goes under the time when both do not fit on one line.
  QFont small = timeLabel->font();
  small.setPixelSize(ZQKitPalette::kFootnoteSize);
  // The two parts are measured in different fonts because the markup below draws the second at
  // footnote size; measuring both in the label's font could wrap a line that fits.
  const int needed =
      timeLabel->fontMetrics().horizontalAdvance(QString::fromStdString(look_.time.dateTime)) +
      QFontMetrics(small).horizontalAdvance(QString::fromStdString(look_.time.rest));
  const bool wrap = needed > textW;
  QString rest = QString::fromStdString(look_.time.rest).toHtmlEscaped();
  // Added after the escaping, so the break works as markup while the characters of the text itself
  // stay text.
  if (wrap) rest = "<br>" + rest.trimmed();
  // All five values are filled in by one call, so a percent sign inside the time text is not taken
  // for another marker.
  timeLabel->setText(QString("<span style=\"color:%1\">%2</span>"
                             "<span style=\"color:%3; font-size:%5px\">%4</span>")
                         .arg(ZQKitStyle::hex(look_.timeUnread ? ZQKitPalette::kUnreadTime
                                                               : ZQKitPalette::kListText),
                              QString::fromStdString(look_.time.dateTime).toHtmlEscaped(),
                              ZQKitStyle::hex(ZQKitPalette::kListText), rest,
                              QString::number(ZQKitPalette::kFootnoteSize)));
  // A wrapped time makes its label 33 high instead of 21 and moves the lines below by the same 12
  // points: the alarm from 31 to 43, the source from 54 to 66.
  const int shift = wrap ? 12 : 0;
  timeLabel->setGeometry(textX, 8, textW, 21 + shift);
  redPoint->setGeometry(w - 19, 18, 7, 7);
  alarmLabel->setGeometry(textX, 31 + shift, w - textX - 12, 21);
  alarmFromLabel->setGeometry(textX, 54 + shift, w - textX - 12, 17);
  // Shortened from the full text in `look_`, not from the label's, so a row that becomes wider
  // shows more of it again.
  alarmFromLabel->setText(alarmFromLabel->fontMetrics().elidedText(
      QString::fromStdString(look_.fromText), Qt::ElideRight, std::max(0, w - textX - 12)));
  // Ends 40 points above the row's bottom, so it does not cover the strip of action buttons, which
  // begins at h - 36.
  clickButton->setGeometry(textX, 0, w - textX, h - 40);
  btnBgView->setGeometry(textX, h - 36, w - textX - 12, 32);
  int right = btnBgView->width();
  for (QPushButton *b : {checkButton, playbackButton, liveButton}) {
    // `isHidden` reports the button's own state, whereas `isVisible` would also be false while a
    // parent is not shown yet. Hidden buttons take no space: in a strip 200 wide the three stand
    // at 170, 124 and 78, and without the first, playback moves to 170.
    if (b->isHidden()) continue;
    right -= 30;
    b->setGeometry(right, 1, 30, 30);
    right -= 16;
  }
}
