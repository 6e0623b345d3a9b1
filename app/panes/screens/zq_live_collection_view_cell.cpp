/*
 * Shows one live pane, with its picture, covers, title, marks and buttons, and turns touches on it
 * into calls to a delegate. cellSetDelegate takes the bean and the delegate, lets zqBindPane
 * decide what is shown, and ends in layoutViews. Mouse events come to the pane itself or through
 * an event filter on the picture, and pass the gesture rules shared between panes before the
 * delegate hears of a tap or drag. The title label keeps its drawn letters as an image and
 * repaints from it until its look changes.
 */
#include "app/panes/screens/zq_live_collection_view_cell.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/open_gl_view20.h"
#include "app/panes/screens/ptz_control_view.h"
#include "app/panes/screens/zq_pane_player_view.h"
#include "app/panes/screens/zq_pane_spinner.h"
#include "app/panes/screens/zq_live_view_pictures.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/timer.h"
#include "platform/ui/side_menu_container.h"

namespace {

QString paneCellText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A child widget does not fill itself with its palette's Window colour unless auto fill is on, so
// the two are set together.
void paneCellBackground(QWidget *view, std::uint32_t rgb) {
  QPalette palette = view->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(rgb));
  view->setPalette(palette);
  view->setAutoFillBackground(true);
}

QPushButton *paneCellButton(QWidget *parent, const QString &text = {}) {
  auto *button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// A bundle picture as the button's icon, else the live screen's drawing of
// the name; the text only where neither is. Never the desktop style's icon:
// the style's reload arrows read as a spinner beside an error.
void paneCellButtonImage(QPushButton *button, const char *image, const char *fallbackKey,
                         QSize side = QSize(20, 20)) {
  QPixmap picture = ::imageNamed(QString::fromUtf8(image));
  // Scaled to fit inside side with its proportions kept: 40 by 20 into 20 by 20 becomes 20 by 10.
  if (!picture.isNull())
    picture = picture.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  else
    picture = zqLiveViewPicture(image, side);
  if (!picture.isNull()) {
    button->setIcon(QIcon(picture));
    // A found picture takes the text away. A caller that wants both must set its text after this
    // call, as buildViews does for the retry.
    button->setText({});
  } else {
    button->setIcon({});
    button->setText(paneCellText(fallbackKey));
  }
}

}  // namespace

ZQPaneTitleLabel::ZQPaneTitleLabel(QWidget *parent) : QLabel(parent) {
  // The label lies over the picture, so presses have to pass through it to reach the pane's
  // gestures.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // No background of its own, whatever its style says: the label spans the
  // pane and is painted with every picture, and a fill over all of it (even
  // a transparent one) cost more than the letters.
  setAttribute(Qt::WA_NoSystemBackground);
}

void ZQPaneTitleLabel::setTitle(const zq_live::ZQPaneTitleParts &parts) {
  // Given again with every picture: the same title shown leaves all as is.
  if (parts == parts_ && text() == partsLine_ && !partsLine_.isEmpty()) return;
  parts_ = parts;
  // Kept to tell later whether the parts still belong to the text: titleParts compares it with
  // text().
  partsLine_ = QString::fromStdString(zq_live::zqPaneTitleText(parts));
  setText(partsLine_);
}

// After a plain setText, as in cellSetDelegate, the text no longer matches the stored parts. The
// whole line then counts as the name, with the other parts empty, and is shortened as one piece.
zq_live::ZQPaneTitleParts ZQPaneTitleLabel::titleParts() const {
  if (text() == partsLine_) return parts_;
  return {text().toStdString(), {}, {}};
}

// What fits of the title. zqFitPaneTitle measures candidate lines with this label's font; if even
// the name must be cut, the name alone is drawn with an ellipsis, otherwise the name and whatever
// part of the rest fits. A label 104 wide has room for 100, one narrower than 4 for nothing.
QString ZQPaneTitleLabel::shownText() const {
  // Two pixels each side are the outline's.
  const int room = std::max(0, width() - 4);
  const zq_live::ZQPaneTitleParts parts = titleParts();
  const QFontMetrics metrics = fontMetrics();
  const zq_live::ZQPaneTitleFit fit =
      zq_live::zqFitPaneTitle(parts, room, [&](const std::string &line) {
        return metrics.horizontalAdvance(QString::fromStdString(line));
      });
  const QString name = QString::fromStdString(parts.name);
  if (fit.nameCut) return metrics.elidedText(name, Qt::ElideRight, room);
  return name + QString::fromStdString(fit.after);
}

// Makes the title's image if the look has changed and tells whether there is one to paint. The
// parts belong to the look beside the text, since one text split differently can be shortened
// differently.
bool ZQPaneTitleLabel::rendered() {
  const Look look{text(),
                  titleParts(),
                  font(),
                  palette().color(QPalette::WindowText),
                  static_cast<int>(alignment()),
                  size(),
                  devicePixelRatioF()};
  // An empty title is remembered as well: its look is stored before the early return below, so the
  // next paint stops here with a null image and does not measure again.
  if (look == look_) return !title_.isNull();
  look_ = look;
  title_ = QImage();
  ink_ = QRect();
  const QString line = shownText();
  if (line.isEmpty() || size().isEmpty()) return false;
  const QRect box = rect().adjusted(2, 0, -2, 0);
  // A title is one line, so justifying is dropped from the label's alignment and line breaks are
  // not followed.
  const int flags = (look.alignment & ~Qt::AlignJustify) | Qt::TextSingleLine;
  // The title drawn as it always was, on an opaque image of one colour:
  // there the letters get the same anti-aliasing (sub-pixel where the
  // fonts ask for it) as on the picture itself, which a transparent image
  // would not give them.
  const auto drawnOn = [&](QRgb under) {
    QImage image(size() * look.pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(look.pixelRatio);
    // The label's own dots per inch, so that a size in points comes out
    // as it does on the screen.
    image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    image.fill(under);
    QPainter painter(&image);
    painter.setFont(look.font);
    // A dark ring one pixel round each letter, then the letters.
    painter.setPen(ZQKitStyle::colour(ZQKitPalette::kBlack, 200));
    for (const QPoint d : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0),
                           QPoint(1, 0), QPoint(-1, 1), QPoint(0, 1), QPoint(1, 1)})
      painter.drawText(box.translated(d), flags, line);
    painter.setPen(look.colour);
    painter.drawText(box, flags, line);
    return image;
  };
  // Each stroke blends every colour channel of a pixel as p' = p (1 - a) +
  // c a, so all of them together as p' = p k + d, k and d per pixel and
  // channel: d is the title drawn on black, k what white turned into less
  // d. Kept as one premultiplied image, 1 - k its alpha (the channels'
  // mean, where sub-pixel letters make them differ) and d its colour, a
  // paint lays it over the picture in one plain source-over pass.
  const QImage added = drawnOn(qRgb(0, 0, 0));
  const QImage white = drawnOn(qRgb(255, 255, 255));
  title_ = QImage(added.size(), QImage::Format_ARGB32_Premultiplied);
  title_.setDevicePixelRatio(look.pixelRatio);
  // The bounds start inside out, so the first pixel with ink sets all four. If none has any, right
  // stays -1 and ink_ ends up empty.
  int left = title_.width(), right = -1, top = title_.height(), bottom = -1;
  for (int y = 0; y < title_.height(); ++y) {
    const auto *w = reinterpret_cast<const QRgb *>(white.constScanLine(y));
    const auto *d = reinterpret_cast<const QRgb *>(added.constScanLine(y));
    auto *t = reinterpret_cast<QRgb *>(title_.scanLine(y));
    for (int x = 0; x < title_.width(); ++x) {
      const int kr = qRed(w[x]) - qRed(d[x]), kg = qGreen(w[x]) - qGreen(d[x]),
                kb = qBlue(w[x]) - qBlue(d[x]);
      // A half covering white letter leaves 128 on black and 255 on white, so k is 127 and alpha
      // 255 - 382 / 3 = 128. A pixel the title does not touch has k 255 in each channel and alpha
      // 0.
      const int alpha = std::clamp(255 - (kr + kg + kb + 1) / 3, 0, 255);
      // A premultiplied colour may not exceed its alpha. With sub-pixel letters one channel can
      // lie above the mean the alpha is made from, so it is cut to it.
      t[x] = qRgba(std::min(qRed(d[x]), alpha), std::min(qGreen(d[x]), alpha),
                   std::min(qBlue(d[x]), alpha), alpha);
      if (alpha == 0 && (d[x] & 0xffffff) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // In pixels of the image, not in the label's points; paintEvent converts the corner.
  ink_ = right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
  ++renders_;
  return true;
}

void ZQPaneTitleLabel::paintEvent(QPaintEvent *) {
  if (!rendered() || ink_.isEmpty()) return;
  // Only where the title has ink: elsewhere it keeps the whole picture
  // and adds nothing, and the label spans the pane.
  QPainter painter(this);
  // The target is in points while the source rectangle stays in image pixels: with a pixel ratio
  // of 2, ink starting at pixel 20 is drawn at point 10.
  const QPointF at = QPointF(ink_.topLeft()) / look_.pixelRatio;
  painter.drawImage(at, title_, ink_);
}

// Shows the full title as a tooltip where the label has shortened it. The pane handles this
// because the label lets mouse events through and gets no tooltip event itself. Anywhere else, or
// when the title fits, an open tooltip is closed and the event is ignored.
bool ZQLiveCollectionViewCell::event(QEvent *event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto *help = static_cast<QHelpEvent *>(event);
  ZQPaneTitleLabel *title = infoLabel;
  const QRect strip(title->mapTo(this, QPoint(0, 0)), title->size());
  if (title->isVisible() && strip.contains(help->pos()) && title->shownText() != title->text()) {
    QToolTip::showText(help->globalPos(), title->text(), this, strip);
    return true;
  }
  QToolTip::hideText();
  event->ignore();
  return true;
}

// The play style and the play time reset are functions that can be replaced. resetPlayTime may be
// empty, as touched() checks it; readPlayStyle is called without a check and must stay set.
ZQLiveCollectionViewCell::ZQLiveCollectionViewCell(QWidget *parent)
    : QWidget(parent),
      readPlayStyle([] { return ZQAppStorage::sharedInstance().readPlayStyle(); }),
      resetPlayTime([] { ZQPlayTimeAlertTool::shareInstance().resetTime(); }) {
  buildViews();
  // The picture's zoom view keeps a press for its pan: the pane hears it
  // too, for the drag's long press.
  if (QWidget *picture = playerView->pictureView()) picture->installEventFilter(this);
}

// The timer goes first so that no long press starts during the teardown. The cancel is given to
// the shared gestures directly, not through handleLongPress, so the delegate is not called from a
// pane that is going away.
ZQLiveCollectionViewCell::~ZQLiveCollectionViewCell() {
  stopDragPress();
  // A drag that dies with its pane frees the others.
  if (dragging_)
    zq_live::ZQLivePaneGestures::shared().dragStep(zq_live::ZQPaneDragState::Cancelled, 0);
}

// Builds the views once. Later children lie above earlier ones, so the covers are over the picture
// and the PTZ view over both; layoutViews then raises the title and marks above that.
void ZQLiveCollectionViewCell::buildViews() {
  containView = new QWidget(this);
  containView->setObjectName("paneContain");
  containView->setAttribute(Qt::WA_StyledBackground);
  playerView = new ZQPanePlayerView(containView);
  playerView->setDelegate(this);

  coverView = new QWidget(containView);
  zqkit::setTag(coverView, 1001);
  // This also shuts the children off from the mouse, which suits a spinner and a label. coverView3
  // must not have it, because the retry button lies in it.
  coverView->setAttribute(Qt::WA_TransparentForMouseEvents);
  indicatorView = new ZQPaneSpinner(coverView);
  percentageLable = new QLabel(coverView);
  percentageLable->setAlignment(Qt::AlignCenter);
  zqSetRole(percentageLable, "whiteText");

  coverView3 = new QWidget(containView);
  zqkit::setTag(coverView3, 1002);
  errorLabel = new QLabel(coverView3);
  zqkit::setTag(errorLabel, 1003);
  errorLabel->setAlignment(Qt::AlignCenter);
  errorLabel->setWordWrap(true);
  zqSetRole(errorLabel, "paneNote");
  // The retry says so in words beside its arrow: an arrow alone over an
  // error reads as still loading.
  refreshButton = paneCellButton(coverView3);
  paneCellButtonImage(refreshButton, "live_refresh", "重试", QSize(26, 26));
  // Must follow paneCellButtonImage, which clears the text when it finds a picture.
  refreshButton->setText(paneCellText("重试"));
  refreshButton->setIconSize(QSize(26, 26));
  refreshButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; font-size: $detailSize; background: %1;"
                        " border: 1px solid $white; border-radius: 14px; padding: 0 10px; }")
          .arg(ZQKitStyle::cover(ZQKitPalette::kIntercomAlpha)));
  connect(refreshButton, &QPushButton::clicked, this, [this] { onRefreshButtonClicked(); });
  coverView3->hide();

  addButton = paneCellButton(containView, QStringLiteral("+"));
  addButton->setStyleSheet(ZQKitStyle::sheet("color: $paneAdd; font-size: $bigGlyphSize;"));
  connect(addButton, &QPushButton::clicked, this, [this] { onAddButtonClicked(); });
  addButton->hide();

  deviceOffLineLabel = new QLabel(paneCellText("离线"), containView);
  deviceOffLineLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(deviceOffLineLabel, "paneNote");
  deviceOffLineLabel->hide();

  infoLabel = new ZQPaneTitleLabel(containView);
  zqSetRole(infoLabel, "onDark");
  infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The recording mark: nothing at rest, a red badge while the pane records.
  videoButton = paneCellButton(containView, QStringLiteral("REC"));
  videoButton->setCheckable(true);
  videoButton->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A mark, not a control: never a stop of the keyboard, where the style
  // would draw its focus frame as an empty box over the picture.
  videoButton->setFocusPolicy(Qt::NoFocus);
  videoButton->installEventFilter(this);
  videoButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: transparent; color: transparent;"
                        " font-size: $badgeSize; font-weight: bold; }"
                        "QPushButton:checked { background: $recordingMark; border-radius: "
                        "$tagRadius; color: $white; }"));

  intercomButton = paneCellButton(containView);
  intercomButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; font-size: $footnoteSize; background: %1;"
                        " border-radius: $tagRadius; }")
          .arg(ZQKitStyle::cover(ZQKitPalette::kIntercomAlpha)));
  intercomButton->hide();
  fullScreenButton = paneCellButton(containView);
  paneCellButtonImage(fullScreenButton, "live_full_screen", "全屏");
  connect(fullScreenButton, &QPushButton::clicked, this, [this] { onfullScreenButtonClicked(); });
  fullScreenButton->hide();
  fullScreenButton->installEventFilter(this);

  switchProtocolButton = paneCellButton(containView, paneCellText("点击切换"));
  QFont underlined = switchProtocolButton->font();
  underlined.setUnderline(true);
  switchProtocolButton->setFont(underlined);
  switchProtocolButton->setStyleSheet(ZQKitStyle::sheet("color: $accent;"));
  connect(switchProtocolButton, &QPushButton::clicked, this,
          [this] { onSwitchProtocolButtonClicked(); });
  switchProtocolButton->hide();

  fishEyeModelButton = paneCellButton(containView);
  fishEyeModelButton->setCheckable(true);
  paneCellButtonImage(fishEyeModelButton, "eyefish_normal", "鱼眼");
  connect(fishEyeModelButton, &QPushButton::clicked, this,
          [this] { onFishEyeModelButtonClicked(); });
  fishEyeModelButton->hide();
  fishEyeModelButton->installEventFilter(this);

  // ptz_ works between this view and the pane's bean. It gets the view here, the bean in
  // cellSetDelegate and the picture's size in layoutViews.
  ptzControlView = new PTZControlView(containView);
  ptz_ = std::make_unique<zq_live::ZQPanePtzControl>(ptzControlView);
  ptzControlView->setDelegate(ptz_.get());
  ptzControlView->onStopBowlAutoRotation = [this] { playerView->setIsAutoRotateBowl(false); };
  ptzControlView->hide();

  indicatorView->startAnimating();
  playerView->setCurrentScale(1);
  playerView->setIsAutoRotateBowl(false);
  // Has to come last: setSelected ends in layoutViews, which uses the views made above and ptz_
  // without checking them.
  setSelected(false);
}

// Binds the pane to a bean and can be called again for another. A null bean is still passed to the
// player and the PTZ control, so that they do not keep the former one; the title, covers and marks
// then stay as they were.
void ZQLiveCollectionViewCell::cellSetDelegate(ZQLiveCollectionViewCellDelegate *delegate,
                                               uint64_t screenNumbersState,
                                               ZQPaneIndexPath indexPath,
                                               std::shared_ptr<ZQLiveCellBean> liveCellBean,
                                               bool isShowPTZControl,
                                               uint64_t currentScreenNumbersState) {
  delegate_ = delegate;
  screenNumberState_ = screenNumbersState;
  currentScreenNumbersState_ = currentScreenNumbersState;
  indexPath_ = indexPath;
  liveCellBean_ = std::move(liveCellBean);
  index_ = indexPath.row;
  playerView->setLiveCellBean(liveCellBean_);
  ptz_->setCell(liveCellBean_);
  if (!liveCellBean_) return;

  zq_live::ZQPaneBindingInput in;
  in.currentScreenNumbersState = currentScreenNumbersState;
  in.isShowPTZControl = isShowPTZControl;
  const QSize screen = zqkit::screenSize();
  // Sizes set on the pane win over the real screen. Taking the larger and the smaller side makes
  // the input the same in both orientations: 667 by 375 and 375 by 667 both give 667 as the long
  // side.
  in.screenLongSide =
      screenLongSide > 0 ? screenLongSide : std::max(screen.width(), screen.height());
  in.screenShortSide =
      screenShortSide > 0 ? screenShortSide : std::min(screen.width(), screen.height());
  in.fishEyeModeActive = zqFishEyeModeActive();
  const zq_live::ZQPaneBinding b = zq_live::zqBindPane(*liveCellBean_, in);

  infoLabel->setText(QString::fromStdString(b.title));
  // A zero from the binding leaves the present value alone, here for the font and below for the
  // percentage's distance and the spinner's side.
  if (b.progressFontPt > 0) {
    QFont font = percentageLable->font();
    font.setBold(true);
    font.setPointSize(b.progressFontPt);
    percentageLable->setFont(font);
  }
  if (b.progressTop > 0) precenttageToTopHight = b.progressTop;
  if (b.indicatorSide > 0) indicateWidth = indicateheight = b.indicatorSide;

  coverView->setVisible(b.coverShown);
  indicatorView->setVisible(b.spinnerShown);
  if (b.spinnerShown)
    indicatorView->startAnimating();
  else
    indicatorView->stopAnimating();
  videoButton->setChecked(b.recordingMarked);
  ptzControlView->setVisible(b.ptzViewShown);

  // Either the zoom goes back to its start, or the scale and centre kept for this pane are put
  // back. applyZoom comes after both, so the picture is drawn with the new values.
  if (b.resetZoom) {
    resumeZoom();
  } else {
    playerView->setCurrentScale(b.scale);
    playerView->setGlCenterPoint({b.centerX, b.centerY});
  }
  playerView->applyZoom();
  // Last, because the spinner's size and the percentage's distance may have changed above.
  layoutViews();
}

void ZQLiveCollectionViewCell::loadingWhileChangeStream() {
  coverView->show();
  indicatorView->show();
  percentageLable->show();
  indicatorView->startAnimating();
}

// Turns an error or a running picture into the loading look. The rate is taken out of the title,
// as it belonged to the stream that has ended, while the other parts stay.
void ZQLiveCollectionViewCell::showConnecting(const QString &text) {
  coverView3->hide();
  errorLabel->clear();
  zq_live::ZQPaneTitleParts title = infoLabel->titleParts();
  if (!title.rate.empty()) {
    title.rate.clear();
    infoLabel->setTitle(title);
  }
  percentageLable->setText(text);
  loadingWhileChangeStream();
  // After the error cover is hidden, since the places of the offline label and the protocol link
  // depend on whether that cover is up.
  placeCoverMarks();
}

// A count of 0 is never taken as done already: it sets the font again even if 0 was the last
// count.
void ZQLiveCollectionViewCell::setOffLineLabelSize(uint64_t count) {
  // The render tick asks on every tick; the font changes with the count.
  if (count == offLineLabelSizedFor_ && count != 0) return;
  offLineLabelSizedFor_ = count;
  QFont font = deviceOffLineLabel->font();
  font.setBold(false);
  font.setPointSize(zq_live::zqOffLineLabelSize(count));
  deviceOffLineLabel->setFont(font);
}

// Qt clips children to their parent; there is no clipping to turn off.
void ZQLiveCollectionViewCell::refreshBorderLayerWithSize(QSize) {}

// The button's object name goes with its picture and tells which mark it wears. Hidden leaves the
// last name on the button, and Unchanged touches neither the picture nor its visibility.
void ZQLiveCollectionViewCell::updateRightMarkStatus() {
  if (!liveCellBean_) return;
  switch (
      zq_live::zqPaneRightMark(liveCellBean_->isMicro.load(), liveCellBean_->isPlayAudio.load())) {
    case zq_live::ZQPaneRightMark::Speaker:
      paneCellButtonImage(intercomButton, "speaker_ing", "声音");
      intercomButton->setObjectName("speaker_ing");
      intercomButton->show();
      break;
    case zq_live::ZQPaneRightMark::TalkBack:
      paneCellButtonImage(intercomButton, "talk_back", "对讲");
      intercomButton->setObjectName("talk_back");
      intercomButton->show();
      break;
    case zq_live::ZQPaneRightMark::Hidden: intercomButton->hide(); break;
    case zq_live::ZQPaneRightMark::Unchanged: break;
  }
}

void ZQLiveCollectionViewCell::resumeZoom() { playerView->airResumeZoom(); }

void ZQLiveCollectionViewCell::setSelected(bool selected) {
  // Read at each call: when the number of panes changes, the frame follows with the next
  // setSelected, not by itself.
  const bool onePane = currentScreenNumbersState_ == 1;
  if (selected) {
    borderWidth_ = onePane ? 0 : 1;
    borderColour_ = ZQKitStyle::colour(ZQKitPalette::kPaneChosenEdge);
    for (QWidget *view : {static_cast<QWidget *>(playerView), coverView, coverView3})
      paneCellBackground(view, ZQKitPalette::kPaneGroundChosen);
    // Called before the frame and layout are brought up to date below, and again for a pane that
    // was already selected, as there is no early return.
    if (delegate_) delegate_->didBecomeFocusedWithIndexPath(indexPath_);
  } else {
    borderWidth_ = onePane ? 0 : 0.5;
    borderColour_ = Qt::white;
    for (QWidget *view : {static_cast<QWidget *>(playerView), coverView, coverView3})
      paneCellBackground(view, ZQKitPalette::kPaneGround);
  }
  // The border is the frame's own, in the inset the views leave free.
  const QString frame =
      ZQKitStyle::hex(selected ? ZQKitPalette::kPaneFrameChosen : ZQKitPalette::kPaneFrame);
  containView->setStyleSheet(
      borderWidth_ > 0 ? QString("#paneContain { background: %1; border: 1px solid %2; }")
                             .arg(frame, borderColour_.name())
                       : QString("#paneContain { background: %1; border: none; }").arg(frame));
  // Widths of 1 and 0.5 are both drawn as a border of one pixel, so both get the inset of 0.5,
  // which layoutViews turns into one pixel. A pane alone on the screen has neither border nor
  // inset.
  updateConstraitWithInsetWidth(borderWidth_ == 0 ? 0 : 0.5);
  update();
}

void ZQLiveCollectionViewCell::updateConstraitWithInsetWidth(double inset) {
  insetWidth_ = inset;
  layoutViews();
}

bool ZQLiveCollectionViewCell::drawCurrentPicture() { return playerView->drawCurrentPicture(); }

bool ZQLiveCollectionViewCell::spinnerRunning() const { return indicatorView->isAnimating(); }

// --- gestures -------------------------------------------------------------

void ZQLiveCollectionViewCell::touched() {
  if (resetPlayTime) resetPlayTime();
}

// The play time is reset even if the tap is then refused. The shared gestures are asked twice:
// first whether a tap may come now, then, with the delegate's word on section recording, whether
// it may select. A refusal at the second step has already stopped the bowl's rotation.
void ZQLiveCollectionViewCell::singleTap(QPointF position) {
  touched();
  auto &gestures = zq_live::ZQLivePaneGestures::shared();
  if (!gestures.admitSingleTap()) return;
  playerView->setIsAutoRotateBowl(false);
  const bool segment = delegate_ && delegate_->isSectionRecordingScreen();
  if (!gestures.acceptSingleTap(segment)) return;
  isSelected = true;
  if (!delegate_) return;
  delegate_->didSelectedCellWithIndexPath(indexPath_);
  // In fisheye mode the tapped point also goes on as a move offset, after the pane has been
  // selected.
  if (zqFishEyeModeActive()) delegate_->didPanGestureMoveOffset(position);
}

void ZQLiveCollectionViewCell::doubleTap() {
  touched();
  playerView->setIsAutoRotateBowl(false);
  const bool bowlPane = liveCellBean_ && liveCellBean_->isFishEyeBowl.load();
  // The choice is made by the shared gestures from the zoom, the fisheye mode, the kind of pane,
  // the play style and the number of panes; this method carries it out.
  switch (zq_live::ZQLivePaneGestures::shared().doubleTap(
      playerView->currentScale(), zqFishEyeModeActive(), bowlPane, readPlayStyle(),
      currentScreenNumbersState_)) {
    case zq_live::ZQPaneDoubleTap::ResumeBowl: playerView->resumeOriginalBowl(); break;
    case zq_live::ZQPaneDoubleTap::SwitchLayout:
      if (delegate_) delegate_->screenNumberTo1FromNumber(screenNumberState_, indexPath_);
      break;
    case zq_live::ZQPaneDoubleTap::ResetZoom:
      resumeZoom();
      // After the zoom is reset the delegate is told, as it is when the player view reports a
      // change of its own.
      if (delegate_) delegate_->updateLiveScreenYUVData();
      break;
    case zq_live::ZQPaneDoubleTap::Ignored:
    case zq_live::ZQPaneDoubleTap::Nothing: break;
  }
}

// One step of a long press drag. The first step must be admitted, and each step, the first
// included, must also pass dragStep; a refused step returns false, tells the delegate nothing and
// leaves dragging_ as it was.
bool ZQLiveCollectionViewCell::handleLongPress(zq_live::ZQPaneDragState state, QPointF position) {
  using zq_live::ZQPaneDragState;
  auto &gestures = zq_live::ZQLivePaneGestures::shared();
  const int64_t style = readPlayStyle();
  if (state == ZQPaneDragState::Began) {
    touched();
    if (!gestures.admitDrag(style, zqFishEyeModeActive())) return false;
  }
  if (!gestures.dragStep(state, style)) return false;
  // Set before the delegate is called, so that it already holds if the call leads back here. Began
  // and Changed keep it true, Ended and Cancelled clear it.
  dragging_ = state == ZQPaneDragState::Began || state == ZQPaneDragState::Changed;
  switch (state) {
    case ZQPaneDragState::Began:
      if (delegate_) delegate_->willDragCellWithGestureRecognizer(position);
      break;
    case ZQPaneDragState::Changed:
      if (delegate_) delegate_->startDragCellWithGestureRecognizer(position);
      break;
    case ZQPaneDragState::Ended:
      if (delegate_) delegate_->didDragCellWithGestureRecognizer(position);
      break;
    case ZQPaneDragState::Cancelled:
      if (delegate_) delegate_->cancelledDragCellWithGestureRecognizer(position);
      break;
  }
  return true;
}

bool ZQLiveCollectionViewCell::panShouldGiveWayToPaging(QPointF translation) const {
  return zq_live::zqPaneHandsPanToPaging(translation.x(), translation.y(), width(),
                                         playerView->currentScale(), playerView->glCenterPoint().x,
                                         zqFishEyeModeActive());
}

// --- buttons --------------------------------------------------------------

void ZQLiveCollectionViewCell::setRefreshAction(const QString &text) {
  if (refreshButton->text() == text) return;
  refreshButton->setText(text);
  // The button is as wide as its text asks, so a new text needs a new layout.
  layoutViews();
}

void ZQLiveCollectionViewCell::onRefreshButtonClicked() {
  // A retry counts while the error cover is up. isHidden() looks at the cover's own flag, not at
  // whether the window is shown.
  if (delegate_ && !coverView3->isHidden()) delegate_->refreshCellWithIndexPath(indexPath_);
}

void ZQLiveCollectionViewCell::onfullScreenButtonClicked() {
  if (!delegate_) return;
  delegate_->fullScreenModel();
  // The event filter sees the mark go and has the title take over its room.
  fullScreenButton->hide();
}

void ZQLiveCollectionViewCell::onSwitchProtocolButtonClicked() {
  if (delegate_) delegate_->switchProtocolForIPCSDK2PlaybackWithIndexPath(indexPath_);
}

void ZQLiveCollectionViewCell::onFishEyeModelButtonClicked() {
  if (!delegate_) return;
  // The pane is tapped first, so that it can be the selected one when the delegate enters the
  // mode. The delegate is called even if the gestures refuse that tap.
  singleTap(QPointF(0, 0));
  delegate_->onEnterFishEyeModelButtonClick(fishEyeModelButton);
}

void ZQLiveCollectionViewCell::onAddButtonClicked() {
  if (delegate_) delegate_->addButtonClickedWithIndexPath(indexPath_);
}

// --- the player view's delegate --------------------------------------------

void ZQLiveCollectionViewCell::updateScreenYUVData() {
  if (delegate_) delegate_->updateLiveScreenYUVData();
}
void ZQLiveCollectionViewCell::airPlayStartPanGestureMove(ZQBowlPoint p) {
  if (delegate_) delegate_->startPanGestureMove(QPointF(p.x, p.y));
}
void ZQLiveCollectionViewCell::airPlaydidPanGestureMoveOffset(ZQBowlPoint p) {
  if (delegate_) delegate_->didPanGestureMoveOffset(QPointF(p.x, p.y));
}
void ZQLiveCollectionViewCell::airPlayendPanGestureMove(ZQBowlPoint p) {
  if (delegate_) delegate_->endPanGestureMove(QPointF(p.x, p.y));
}
void ZQLiveCollectionViewCell::setPTZZoomScaleWithScale(double scale, int currentPtzCmd,
                                                        int ptzCmd) {
  ptz_->setPTZZoomScaleWithScale(scale, currentPtzCmd, ptzCmd);
}
void ZQLiveCollectionViewCell::ptzStopDelegate() { ptz_->ptzStopDelegate(); }

// --- layout and mouse -------------------------------------------------------

void ZQLiveCollectionViewCell::setTitleEnds(int left, int right, int bottom) {
  left = std::max(kTitleEnd, left);
  right = std::max(kTitleEnd, right);
  bottom = std::max(0, bottom);
  if (left == titleLeft_ && right == titleRight_ && bottom == titleBottom_) return;
  titleLeft_ = left;
  titleRight_ = right;
  titleBottom_ = bottom;
  placeTitle();
  placeRecordingMark();
}

// The recording mark starts where the title does: clear of a tool column
// over the pane, whose menu button would otherwise lie under it.
void ZQLiveCollectionViewCell::placeRecordingMark() {
  videoButton->setGeometry(titleLeft_, 6, 28, 14);
}

// Places the views from the pane's size. The covers' children are placed from the corner of their
// cover, the title and marks from that of the pane. With 200 by 150 and a border, the picture is
// 198 by 148 at (1, 1).
void ZQLiveCollectionViewCell::layoutViews() {
  const QRect all = rect();
  containView->setGeometry(all);
  const int inset = insetWidth_ > 0 ? 1 : 0;  // half a point rounds up to a pixel
  const QRect picture = all.adjusted(inset, inset, -inset, -inset);
  playerView->setGeometry(picture);
  coverView->setGeometry(picture);
  coverView3->setGeometry(picture);
  ptzControlView->setGeometry(picture);
  ptz_->setFrameSize(picture.width(), picture.height());

  const int spinner = indicateWidth;
  indicatorView->setGeometry((picture.width() - spinner) / 2,
                             (picture.height() - indicateheight) / 2 - 8, spinner, indicateheight);
  percentageLable->setGeometry(0, indicatorView->geometry().bottom() + precenttageToTopHight,
                               picture.width(), 20);
  errorLabel->setGeometry(8, picture.height() / 2 - 4, picture.width() - 16,
                          std::max(20, picture.height() / 2 - 28));
  // At least 32 wide, and never wider than the picture less 8: in a picture 98 wide, a text asking
  // for 120 gets 90.
  const int retry = std::min(picture.width() - 8, std::max(32, refreshButton->sizeHint().width()));
  // Sits just above the error text. In a picture 148 high it runs from 40 to 68, and the text's
  // box starts at 70.
  refreshButton->setGeometry((picture.width() - retry) / 2, picture.height() / 2 - 34, retry, 28);
  addButton->setGeometry((all.width() - 48) / 2, (all.height() - 48) / 2, 48, 48);
  // Reads the places of the error label, the spinner and the cover, so it has to follow them.
  placeCoverMarks();

  const int strip = zq_live::kPaneTitleStrip;
  placeTitle();
  placeRecordingMark();
  intercomButton->setGeometry(all.width() - 34, 4, 30, 18);
  // Takes 28 to 4 pixels from the right edge, and the fisheye mark 54 to 30, which leaves 2
  // between them.
  fullScreenButton->setGeometry(all.width() - 28, all.height() - strip, 24, strip);
  fishEyeModelButton->setGeometry(all.width() - 54, all.height() - strip, 24, strip);
  // The PTZ view covers the whole picture and was made after these, so without raising them it
  // would lie over the title and marks.
  for (QWidget *top :
       {static_cast<QWidget *>(infoLabel), static_cast<QWidget *>(videoButton),
        static_cast<QWidget *>(intercomButton), static_cast<QWidget *>(fullScreenButton),
        static_cast<QWidget *>(fishEyeModelButton)})
    top->raise();
}

void ZQLiveCollectionViewCell::placeTitle() {
  zq_live::ZQPaneTitleRoom room;
  room.paneWidth = width();
  room.paneHeight = height();
  room.left = titleLeft_;
  room.right = titleRight_;
  room.bottom = titleBottom_;
  // isHidden() and not isVisible(): a mark that is switched on takes its room even while the pane
  // or its window is not shown yet.
  room.fullScreenMark = !fullScreenButton->isHidden();
  room.fishEyeMark = !fishEyeModelButton->isHidden();
  const zq_live::ZQPaneTitleBox box = zq_live::zqPaneTitleBox(room);
  infoLabel->setGeometry(box.x, box.y, box.width, box.height);
}

// Puts the title in place once the current event is done. Further calls before that do nothing, so
// a mark hidden and shown again in one go costs one placement. The queued call is bound to the
// pane and is dropped if the pane is deleted first.
void ZQLiveCollectionViewCell::placeTitleSoon() {
  if (titlePlacing_) return;
  titlePlacing_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        titlePlacing_ = false;
        placeTitle();
      },
      Qt::QueuedConnection);
}

// Places the offline label and the protocol link, which share the middle of the pane with either
// the error text or the spinner.
void ZQLiveCollectionViewCell::placeCoverMarks() {
  const QRect all = rect();
  const QPoint picture = coverView3->pos();
  const QRect label = errorLabel->geometry().translated(picture);
  const int strip = 22, link = 22;
  if (!coverView3->isHidden()) {
    // The text is centred in its box: its last line ends half the spare
    // height above the box's bottom.
    const int text = errorLabel->text().isEmpty()
                         ? 0
                         : std::min(label.height(), errorLabel->heightForWidth(label.width()));
    deviceOffLineLabel->setGeometry(0, label.top(), all.width(), 24);
    // In a pane of 200 by 150 with a border, the error box starts at 71 and is 46 high. A text 16
    // high ends at 71 + (46 + 16) / 2 = 102, so the link goes to 104. The limit of 150 - 22 - 22 =
    // 106 keeps it above the bottom strip when the text is long.
    const int below = label.top() + (label.height() + text) / 2 + 2;
    switchProtocolButton->setGeometry(0, std::min(below, all.height() - strip - link), all.width(),
                                      link);
    return;
  }
  // Where the spinner and its percentage would be: an offline pane shows
  // neither.
  deviceOffLineLabel->setGeometry(0, picture.y() + indicatorView->geometry().center().y() - 12,
                                  all.width(), 24);
  switchProtocolButton->setGeometry(0, all.height() / 2 + 16, all.width(), link);
}

// The bowl as a JPEG at full quality. The result is empty when there is no renderer, when it gives
// no image, or when the encoding fails, so a caller has to check for that.
std::vector<uint8_t> ZQLiveCollectionViewCell::bowlSnapshotJpeg() {
  OpenGLView20 *renderer = playerView->renderer();
  const QImage bowl = renderer ? renderer->snapshotOpenGlBowlView() : QImage();
  std::vector<uint8_t> bytes;
  if (bowl.isNull()) return bytes;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (bowl.save(&buffer, "JPG", 100)) bytes.assign(data.begin(), data.end());
  return bytes;
}

void ZQLiveCollectionViewCell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutViews();
}

// Waits for the long press that lifts a pane. An earlier wait is ended first, so there is one
// timer however often a press is heard. The callback holds a guarded pointer, as the pane may be
// deleted before it fires.
void ZQLiveCollectionViewCell::startDragPress() {
  stopDragPress();
  QPointer<ZQLiveCollectionViewCell> self(this);
  dragPressTimer_ =
      platform::Timer::scheduled(kDragPressMs / 1000.0, false, [self](platform::Timer &) {
        if (!self) return;
        // Cleared before the drag begins: a timer that is set means a press still waiting, which
        // is how the event filter reads it.
        self->dragPressTimer_.reset();
        if (self->pressing_) self->handleLongPress(zq_live::ZQPaneDragState::Began, self->pressAt_);
      });
}

void ZQLiveCollectionViewCell::stopDragPress() {
  if (dragPressTimer_) dragPressTimer_->invalidate();
  dragPressTimer_.reset();
}

void ZQLiveCollectionViewCell::mousePressEvent(QMouseEvent *event) {
  // Other buttons neither start a long press nor, on release, count as a tap.
  if (event->button() != Qt::LeftButton) return;
  pressing_ = true;
  pressAt_ = event->position();
  // A press on the window's left edge is the side menu's drag, not a lift.
  if (!platform::ui::SideMenuContainer::pressOpensMenuFromEdge(this,
                                                               event->globalPosition().toPoint()))
    startDragPress();
}

void ZQLiveCollectionViewCell::mouseMoveEvent(QMouseEvent *event) {
  if (dragging_) handleLongPress(zq_live::ZQPaneDragState::Changed, event->position());
}

// Ends a press. If a drag is running it is finished here and is not a tap as well. A long press
// that was refused never set dragging_, so its release still counts as a tap.
void ZQLiveCollectionViewCell::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  stopDragPress();
  pressing_ = false;
  if (dragging_) {
    handleLongPress(zq_live::ZQPaneDragState::Ended, event->position());
    return;
  }
  singleTap(event->position());
}

// Watches the recording mark, the two marks at the title's right and the player's picture. True
// swallows an event, as for the resting mark's paint and the moves during a drag; the picture's
// presses are noted and passed on, so that its own pan keeps working.
bool ZQLiveCollectionViewCell::eventFilter(QObject *watched, QEvent *event) {
  // At rest the recording mark draws nothing, yet it lies over the picture
  // and would be painted, style sheet and all, with every new one.
  if (watched == videoButton && event->type() == QEvent::Paint) return !videoButton->isChecked();
  const QEvent::Type type = event->type();
  // The title's strip ends at the marks shown at its right. The owners hide
  // and show them again at each picture: the strip follows once they have
  // settled, not twice a picture.
  if ((watched == fullScreenButton || watched == fishEyeModelButton) &&
      (type == QEvent::ShowToParent || type == QEvent::HideToParent)) {
    placeTitleSoon();
    return false;
  }
  if (watched != playerView->pictureView()) return QWidget::eventFilter(watched, event);
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove) return false;
  auto *mouse = static_cast<QMouseEvent *>(event);
  // The event's own position is relative to the picture view, while the drag's steps use the
  // pane's coordinates.
  const QPointF at = mapFromGlobal(mouse->globalPosition());
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::LeftButton) {
      pressing_ = true;
      pressAt_ = at;
      if (!platform::ui::SideMenuContainer::pressOpensMenuFromEdge(
              this, mouse->globalPosition().toPoint()))
        startDragPress();
    }
    return false;
  }
  // A pane being dragged takes the moves from the zoom view's pan.
  if (dragging_) {
    handleLongPress(zq_live::ZQPaneDragState::Changed, at);
    return true;
  }
  // A hand that moves before the long press is up pans instead.
  if (dragPressTimer_ && (at - pressAt_).manhattanLength() >= QApplication::startDragDistance())
    stopDragPress();
  // Until a drag begins the picture view gets its moves too. With Qt's usual drag distance of 10,
  // a move from (50, 50) to (56, 55) is 11 long and has ended the wait for a long press.
  return false;
}

void ZQLiveCollectionViewCell::mouseDoubleClickEvent(QMouseEvent *event) {
  // Qt sends press, release, double click and release, so singleTap is called before this and
  // again after it.
  if (event->button() == Qt::LeftButton) doubleTap();
}
