/*
 * Collects a description, a contact and pictures, and mails them through a send session, falling
 * back to the mail composer. imageArray is the one record of the chosen pictures: picking,
 * deleting and clearing change it and then call refreshView, which fits the cells to it and lays
 * the form out again. Cells hold no link to the screen's data and report back through their index,
 * by the tapped callback or the "deletePicture" notification. The text, contact and pictures are
 * cleared only after a mail was sent, so the composer can reuse them after a failure. Callbacks
 * that may outlive the screen hold a weak pointer to alive_.
 */
#include "app/settings/screens/zq_feedback_view_controller.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_photo_album.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/settings/zq_log_mail.h"
#include "app/settings/zq_log_mail_account.h"
#include "app/shell/zq_permission_access.h"
#include "app/system/qmtk_network_util.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/text_change_filter.h"

namespace {

// Guards g_feedbackPickerFolder: usePickerFolder writes it and enterImagePickerController copies
// it, both under this lock.
std::mutex g_feedbackPickerMutex;
std::string g_feedbackPickerFolder;

std::string feedbackText(const char *key) { return platform::Localizer::localizedString(key); }

// A length of 12 gives "12/200". The limit comes from kTextLimit, the same constant the edit check
// is given.
QString feedbackCounter(int length) {
  return QString("%1/%2").arg(length).arg(ZQFeedBackViewController::kTextLimit);
}

// Setting a style sheet replaces the button's earlier one, so font, background and radius are
// written out again with each colour change. HexArgb keeps the colour's alpha in the sheet.
void feedbackTitleColour(QPushButton *button, const QColor &colour) {
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; background: $white; border: none;"
                        " font-size: $buttonSize; border-radius: $smallRadius; }"
                        "QPushButton:pressed { color: %2; }")
          .arg(colour.name(QColor::HexArgb))
          .arg(themeColorWithName("navigation.button.highlighted.color").name(QColor::HexArgb)));
}

}  // namespace

// --- the picture cell

ZQHelpFeedBackCollectionViewCell::ZQHelpFeedBackCollectionViewCell(QWidget *parent)
    : QWidget(parent) {
  selectedPicture = new QLabel(this);
  selectedPicture->setObjectName("selectedPicture");
  selectedPicture->setScaledContents(true);
  cachePicture = new QLabel(this);
  cachePicture->hide();
  deleteButton = new QPushButton(QString::fromUtf8("×"), this);
  deleteButton->setObjectName("deleteButton");
  deleteButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; background: %1; border: none;"
                        " border-radius: $chipRadius; font-size: $detailSize; }")
          .arg(ZQKitStyle::cover(140)));
  connect(deleteButton, &QPushButton::clicked, this, [this] { deletePictureClickButton(); });
}

// The pixmap sits 5 right and 7 down in the cell, which leaves room for the delete button to
// overlap its top right corner. With an 80 pixel frame the picture covers x 5 to 84 and the 18
// pixel button starts at x 71, because right() of that frame is 79.
void ZQHelpFeedBackCollectionViewCell::setCellWithImage(const QImage *image, QRect frame) {
  selectedPicture->setGeometry(frame.translated(5, 7));
  deleteButton->setGeometry(frame.right() - 8, 0, 18, 18);
  // The outline is dropped first and set again only for the add cell, since paintEvent takes a
  // missing border_ as nothing to draw. A reused add cell would otherwise keep its dashes and plus
  // around a picture.
  border_.reset();
  if (image) {
    deleteButton->show();
    picture_ = *image;
    selectedPicture->setPixmap(QPixmap::fromImage(*image));
  } else {
    deleteButton->hide();
    picture_ = QImage();
    selectedPicture->clear();
    addBorderLineWithFrame(frame);
  }
  update();
}

void ZQHelpFeedBackCollectionViewCell::addBorderLineWithFrame(QRect frame) {
  border_ = frame.translated(5, 7);
  update();
}

// Sends the cell's current index, not the picture, so index must match the row in imageArray at
// the moment of the click. refreshView numbers the cells again after each change to keep that
// true.
void ZQHelpFeedBackCollectionViewCell::deletePictureClickButton() {
  platform::NotificationCenter::defaultCenter().post(
      "deletePicture", nullptr,
      platform::UserInfo{{"index", platform::Value(static_cast<int64_t>(index))}});
}

void ZQHelpFeedBackCollectionViewCell::paintEvent(QPaintEvent *) {
  if (!border_) return;
  QPainter p(this);
  QPen pen(ZQKitStyle::colour(ZQKitPalette::kOutline), 1);
  // Dash lengths count in pen widths; with a pen of 1 that is five units drawn and two left open.
  pen.setDashPattern({5, 2});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // An outline drawn with a 1 pixel pen reaches one pixel past the rectangle's width and height,
  // so the size is trimmed by one to keep the right and bottom edges inside the frame.
  p.drawRect(border_->adjusted(0, 0, -1, -1));
  // The add cell's plus, centred in the frame.
  const QPoint c = border_->center();
  p.drawPixmap(
      c.x() - 11, c.y() - 11,
      ZQKitPictures::icon(ZQKitIcon::kFeedbackPlus, QSize(22, 22),
                          ZQKitStyle::colour(ZQKitPalette::kOutline), devicePixelRatioF()));
}

// A press that is dragged off the cell and released outside does not count as a tap. Clicks on the
// delete button go to that child widget and do not arrive here.
void ZQHelpFeedBackCollectionViewCell::mouseReleaseEvent(QMouseEvent *event) {
  if (tapped && rect().contains(event->pos())) tapped(this);
}

// --- the screen

void ZQFeedBackViewController::usePickerFolder(const std::string &folder) {
  std::lock_guard<std::mutex> lock(g_feedbackPickerMutex);
  g_feedbackPickerFolder = folder;
}

ZQFeedBackViewController::ZQFeedBackViewController(QWidget *parent) : ZQBaseViewController(parent) {
  setObjectName("ZQFeedBackViewController");
}

// Clears the flag before anything else goes. While the destructor runs, a callback's weak pointer
// can still be locked, so the false value is what stops it; once alive_ itself is gone, the lock
// fails.
ZQFeedBackViewController::~ZQFeedBackViewController() {
  *alive_ = false;
  send_.reset();  // the message's reports go nowhere from now on
  // The observer's lambda holds a bare this, so it is taken off the shared notification center
  // together with the screen.
  deleteObserver_.remove();
}

void ZQFeedBackViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->setText(localizedText("意见反馈"));

  scrollView = new QScrollArea(this);
  scrollView->setObjectName("scrollView");
  scrollView->setFrameShape(QFrame::NoFrame);
  // layoutGrid works out the content's size and resizes it itself, so the scroll area must not
  // stretch the widget to its viewport.
  scrollView->setWidgetResizable(false);
  // The content is laid out to the page's width: it only ever scrolls up
  // and down.
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  content->setObjectName("feedbackContent");
  // The scroll area takes ownership of the content, and the form's fields are created as its
  // children, so they are destroyed with it.
  scrollView->setWidget(content);

  textView = new QPlainTextEdit(content);
  textView->setObjectName("textView");
  textView->setStyleSheet(
      ZQKitStyle::sheet("QPlainTextEdit { background: $white; border: none; font-size: $bodySize;"
                        " color: $text; padding: 4px; }"));
  placeholderLabel = new QLabel(localizedText("请描述您遇到的问题"), textView);
  placeholderLabel->setObjectName("placeholderLabel");
  placeholderLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $faint; font-size: $bodySize; background: transparent;"));
  // The label lies over the editor's first line; clicks there must pass through it to place the
  // cursor.
  placeholderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  textLength = new QLabel(content);
  textLength->setObjectName("textLength");
  textLength->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  zqSetRole(textLength, "hint");

  pictureCollectionView = new QWidget(content);
  pictureCollectionView->setObjectName("pictureCollectionView");

  contactTextField = new QLineEdit(content);
  contactTextField->setObjectName("contactTextField");
  contactTextField->setStyleSheet(ZQKitStyle::sheet(
      "QLineEdit { background: $white; border: none; font-size: $bodySize; color: $text;"
      " padding-left: 4px; }"));

  submitButton = new QPushButton(localizedText("提交"), content);
  submitButton->setObjectName("submitButton");
  feedbackTitleColour(submitButton, ZQKitStyle::colour(ZQKitPalette::kFaint));
  // The form starts with no text, so submitting is off until textViewDidChange sees some.
  submitButton->setEnabled(false);
  connect(submitButton, &QPushButton::clicked, this, [this] { submitButtonToClick(); });
}

// Two hooks watch the description: the filter is asked before a typed or pasted edit is applied
// and may refuse it, while textChanged reports after the text has changed, whoever changed it.
void ZQFeedBackViewController::initListener() {
  ZQBaseViewController::initListener();
  const std::weak_ptr<bool> alive = alive_;
  deleteObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      "deletePicture", [this, alive](const platform::Notification &n) {
        if (alive.lock() && *alive.lock()) deletePicture(n);
      });
  platform::ui::TextChangeFilter::install(
      textView, [this](int position, int length, const QString &replacement) {
        return textViewShouldChange(position, length, replacement);
      });
  connect(textView, &QPlainTextEdit::textChanged, this, [this] { textViewDidChange(); });
}

// Creates the session that startSendMail uses without a null check, so this has to run before the
// user can submit. The callback captures a bare this, which relies on the destructor resetting
// send_.
void ZQFeedBackViewController::loadData() {
  ZQBaseViewController::loadData();
  imageArray.clear();
  send_ = std::make_unique<ZQMailSendSession>(
      [this](ZQMailSendSession::Outcome o, int code) { outcome(o, code); });
}

void ZQFeedBackViewController::viewDidLoad() {
  ZQBaseViewController::viewDidLoad();
  textLength->setText(feedbackCounter(0));
  scrollView->setStyleSheet(
      ZQKitStyle::sheet("QScrollArea, #feedbackContent { background: $groundPale; }"));
  // App model 1 accepts a phone number or a mailbox as contact, any other only a mailbox. The hint
  // is all that differs: the contact is mailed as typed and is not checked here.
  const char *contact =
      ZQPublicUtil::storage().readAppModel() == 1 ? "请输入手机号码或邮箱" : "请输入电子邮箱";
  contactTextField->setPlaceholderText("  " + localizedText(contact));
  // With no pictures yet this creates the single add cell and gives the form its first layout.
  refreshView();
}

void ZQFeedBackViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews has built the widgets; there is nothing to place then.
  if (!scrollView) return;
  const int top = contentTop();
  scrollView->setGeometry(0, top, width(), std::max(0, height() - top));
  layoutGrid();
}

// Places the form from the width alone. At width 375 with no scroll bar, a side is 345 * 0.25 cut
// to 86, the contact starts at 200 + 88 + 15 = 303, the button at 377, and the content is 451
// high. heightFor repeats these offsets, so a change to one of them must be made in both places.
void ZQFeedBackViewController::layoutGrid() {
  // Within the scroll bar a taller content brings; the four pictures a
  // quarter of a phone's width each, no larger on a wide window, so that
  // the form stays short enough to show 提交.
  static constexpr int kLargestPictureSide = 90;
  const auto sideFor = [](int width) {
    return std::min(static_cast<int>((width - 30) * 0.25), kLargestPictureSide);
  };
  const auto heightFor = [](int side) { return 200 + side + 2 + 15 + 74 + 44 + 30; };
  // The side is first tried at full width to learn whether the form is taller than the scroll
  // area. Only then is the bar's width taken off and the side worked out again from what is left.
  int w = width();
  if (heightFor(sideFor(w)) > scrollView->height())
    w -= scrollView->verticalScrollBar()->sizeHint().width();
  const int side = sideFor(w);
  pictureHeightConstrant = side + 2;
  // The frame is ten pixels smaller than the cell. For a side of 86 it is 76 square and, shifted
  // by setCellWithImage, covers x 5 to 80 and y 7 to 82 of a cell 86 wide and 88 high.
  frame = QRect(0, 0, std::max(0, side - 10), std::max(0, side - 10));
  textView->setGeometry(15, 15, w - 30, 150);
  placeholderLabel->setGeometry(8, 6, w - 46, 24);
  textLength->setGeometry(15, 170, w - 30, 20);
  pictureCollectionView->setGeometry(15, 200, w - 30, pictureHeightConstrant);
  for (size_t row = 0; row < cells_.size(); ++row) {
    // Four cells always fit in one row, since a side is at most a quarter of the grid's width: 4 *
    // 86 = 344 of 345.
    cells_[row]->setGeometry(static_cast<int>(row) * side, 0, side, side + 2);
    const QImage image = row < imageArray.size()
                             ? QImage::fromData(imageArray[row].imageData.data(),
                                                static_cast<int>(imageArray[row].imageData.size()))
                             : QImage();
    // The row past the last picture gets a null pointer and becomes the add cell. The image is a
    // local, which works because the cell copies it into picture_ and a pixmap.
    cells_[row]->setCellWithImage(row < imageArray.size() ? &image : nullptr, frame);
  }
  const int contactTop = 200 + pictureHeightConstrant + 15;
  contactTextField->setGeometry(15, contactTop, w - 30, 44);
  submitButton->setGeometry(15, contactTop + 74, w - 30, 44);
  scrollView->widget()->resize(w, heightFor(side));
}

// Keeps one cell per picture plus the add cell while there is room: 0 pictures give 1 cell, 3 give
// 4, and 4 still give 4 with no add cell. Cells are added and removed only at the end; layoutGrid
// then fills each one again from imageArray.
void ZQFeedBackViewController::refreshView() {
  const size_t count = imageArray.size() + (imageArray.size() < kMaxPictures ? 1 : 0);
  while (cells_.size() > count) {
    // selectedCell is a plain pointer and would dangle once the cell is deleted.
    if (selectedCell == cells_.back()) selectedCell = nullptr;
    // deleteLater keeps the widget alive until control is back in the event loop, so it has to
    // leave cells_ at once or layoutGrid would still place it.
    cells_.back()->deleteLater();
    cells_.pop_back();
  }
  while (cells_.size() < count) {
    auto *cell = new ZQHelpFeedBackCollectionViewCell(pictureCollectionView);
    cell->setObjectName("ZQHelpFeedBackCollectionViewCell");
    cell->tapped = [this](ZQHelpFeedBackCollectionViewCell *c) {
      collectionViewDidSelectItem(static_cast<size_t>(c->index));
    };
    // A child added to a parent that is already visible stays hidden until it is shown.
    cell->show();
    cells_.push_back(cell);
  }
  for (size_t row = 0; row < cells_.size(); ++row) cells_[row]->index = row;
  layoutGrid();
}

// The tap is remembered for picture cells too, but only the add cell, the one with a hidden delete
// button, opens the album. isHidden is asked because isVisible would also be false while a parent
// is not on screen.
void ZQFeedBackViewController::collectionViewDidSelectItem(size_t row) {
  if (row >= cells_.size()) return;
  selectedCell = cells_[row];
  if (selectedCell->deleteButton->isHidden()) requestPhotoAuthorization();
}

void ZQFeedBackViewController::requestPhotoAuthorization() {
  const std::weak_ptr<bool> alive = alive_;
  ZQPermissionAccess::requestAccessWithPermissionAccessType(
      ZQPermissionAccessTypePhotoReadWrite, this, [this, alive](bool granted) {
        if (!granted) return;
        // The rest runs on the main queue, as it opens a screen. The alive check stands inside the
        // queued block because the screen may be closed between the answer and this step.
        platform::mainQueue()->async([this, alive] {
          const std::shared_ptr<bool> a = alive.lock();
          if (!a || !*a) return;
          openAlbum = true;
          enterImagePickerController();
        });
      });
}

void ZQFeedBackViewController::enterImagePickerController() {
  // Set once photo access is granted and cleared after a picture has been stored, so calling this
  // without the permission step does nothing.
  if (!openAlbum) return;
  std::string folder;
  {
    // The folder is copied out so that the lock is released before the picker is built.
    std::lock_guard<std::mutex> lock(g_feedbackPickerMutex);
    folder = g_feedbackPickerFolder;
  }
  if (folder.empty()) folder = ZQPhotoAlbum::folder();
  auto *picker = new platform::ui::PhotoPickerController(QString::fromStdString(folder));
  picker->setObjectName("feedbackPhotoPicker");
  const std::weak_ptr<bool> alive = alive_;
  picker->setCompletion(
      [this, alive](platform::ui::PhotoPickerController *,
                    std::optional<platform::ui::PhotoPickerController::Picked> picked) {
        // An answer without a picture stops here, so didFinishPickingPhoto and its damaged-picture
        // message are not reached.
        const std::shared_ptr<bool> a = alive.lock();
        if (a && *a && picked) didFinishPickingPhoto(picked);
      });
  presentViewController(picker, true);
}

// Turns the picked file into a JPEG of fixed width and adds it to imageArray. Scaling keeps the
// proportions and works both ways: 1656 x 1200 and 414 x 300 both become 828 x 600. Each early
// return leaves imageArray as it was.
void ZQFeedBackViewController::didFinishPickingPhoto(
    const std::optional<platform::ui::PhotoPickerController::Picked> &picked) {
  const std::string damaged = feedbackText("该图片已损坏，请选择其他图片。");
  QImage photo;
  if (picked) photo = QImage::fromData(picked->data);
  // Null both when nothing was picked and when the bytes do not decode as an image.
  if (photo.isNull()) {
    APP_LOG_INFO("[FeedBack][pickPhotoFailed][photo nil]");
    QMTKToast::showWithText(damaged);
    return;
  }
  // The picker's photos come 828 pixels wide; the mail takes them at the
  // lowest JPEG quality.
  if (photo.width() != 828) photo = photo.scaledToWidth(828, Qt::SmoothTransformation);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  photo.save(&buffer, "JPEG", 0);
  // The result of save is not looked at; an empty buffer is what tells that the encoding failed.
  if (jpeg.isEmpty()) {
    APP_LOG_INFO("[FeedBack][pickPhotoFailed][imageData nil]");
    QMTKToast::showWithText(damaged);
    return;
  }
  // picked surely holds a value here, since photo would be null without one. The name keeps its
  // extension, so IMG_1.PNG is attached by the composer path as IMG_1.PNG.jpg.
  const QString name = QFileInfo(picked->path).fileName();
  if (name.isEmpty()) {
    APP_LOG_INFO("[FeedBack][pickPhotoFailed][photo assets nil]");
    QMTKToast::showWithText(damaged);
    return;
  }
  // A picture beyond the fourth is dropped without a message.
  if (imageArray.size() >= kMaxPictures) return;
  ZQFileBean bean;
  bean.fileName = name.toStdString();
  bean.imageData.assign(jpeg.begin(), jpeg.end());
  imageArray.push_back(std::move(bean));
  // The tapped add cell turns into the new picture and refreshView appends the next add cell. With
  // two pictures stored, row 2 was tapped, imageArray grows to 3 and the cells from 3 to 4.
  if (selectedCell) {
    const QImage shown = QImage::fromData(jpeg);
    selectedCell->setCellWithImage(&shown, frame);
  }
  refreshView();
  openAlbum = false;
}

// A missing index reads as -1 and, like one past the end, removes nothing. Erasing row 1 of 3
// moves the last picture to row 1; refreshView then cuts the cells from 4 to 3 and fills them in
// the new order.
void ZQFeedBackViewController::deletePicture(const platform::Notification &notification) {
  const int64_t index = notification.userInfo.value("index").asInt(-1);
  if (index >= 0 && static_cast<size_t>(index) < imageArray.size())
    imageArray.erase(imageArray.begin() + index);
  refreshView();
}

// Runs before the edit, on a copy of the text and selection that limitInputTextField may change.
// Returning true lets the editor apply the edit itself; after false, the only text that gets in is
// what is written here.
bool ZQFeedBackViewController::textViewShouldChange(int position, int length,
                                                    const QString &replacement) {
  ZQTextInput state;
  state.text = textView->toPlainText().toStdString();
  state.hasMarkedText = platform::ui::TextChangeFilter::hasMarkedText(textView);
  state.selectionLocation = position;
  state.selectionLength = length;
  const std::string before = state.text;
  const bool allowed = ZQVerifyInputUtil::limitInputTextField(
      nullptr, &state, {position, length}, replacement.toStdString(), kTextLimit);
  if (allowed) {
    // The edit is not in the editor yet, so the new length is worked out: 10 characters with 3 of
    // them replaced by 5 give 12.
    textLength->setText(feedbackCounter(static_cast<int>(textView->toPlainText().size()) +
                                        static_cast<int>(replacement.size()) - length));
    return true;
  }
  if (state.text != before) {
    // A paste cut to the room left.
    textView->setPlainText(QString::fromStdString(state.text));
    // setPlainText puts the cursor at the start, so it is moved to the position the limit helper
    // left in the state.
    QTextCursor cursor = textView->textCursor();
    cursor.setPosition(static_cast<int>(state.selectionLocation));
    textView->setTextCursor(cursor);
  }
  textLength->setText(feedbackCounter(static_cast<int>(textView->toPlainText().size())));
  QMTKToast::showTopWithText(feedbackText("最多只能输入200字"));
  // Refusing is needed even when the cut text was just written, or the editor would insert the
  // full paste as well.
  return false;
}

// Enabling depends only on the text being non-empty, so blanks alone are enough to submit. The
// contact and the pictures play no part.
void ZQFeedBackViewController::textViewDidChange() {
  const bool empty = textView->toPlainText().isEmpty();
  // Also after a change made by code, which no edit check sees.
  textLength->setText(feedbackCounter(static_cast<int>(textView->toPlainText().size())));
  placeholderLabel->setVisible(empty);
  submitButton->setEnabled(!empty);
  feedbackTitleColour(submitButton,
                      empty ? ZQKitStyle::colour(ZQKitPalette::kFaint)
                            : themeColorWithName("navigation.backgroundcolor.portrait"));
}

void ZQFeedBackViewController::submitButtonToClick() {
  APP_LOG_INFO("[FeedBack] submit");
  // Status 0 ends the attempt before the loading indicator or the session starts; the form stays
  // as it is.
  if (QMTKNetworkUtil::currentNetworkStatus() == 0) {
    QMTKToast::showWithText(feedbackText("网络不可用，请检查网络设置"));
    return;
  }
  startSendMail();
}

// Reads the form at this moment, so later edits do not reach the message. Without a diagnostic
// account the recipient is empty and the session gets nullopt for its SMTP account. The loading
// indicator shown here stays until outcome() dismisses it.
void ZQFeedBackViewController::startSendMail() {
  const std::optional<ZQLogMailAccount> account = ZQLogMailAccount::read();
  platform::MailMessage message =
      zqFeedbackMail(account ? account->mailbox : "", textView->toPlainText().toStdString(),
                     contactTextField->text().toStdString(), ZQMailFacts::current(), imageArray);
  QMTKProgressHUD::showLoading();
  send_->start(account ? std::optional(account->smtpAccount()) : std::nullopt, std::move(message));
}

// Any result other than kSent leads to the action sheet with the form untouched. The timeout code
// changes only the wording of the message.
void ZQFeedBackViewController::outcome(ZQMailSendSession::Outcome o, int code) {
  QMTKProgressHUD::dismiss();
  if (o == ZQMailSendSession::Outcome::kSent) {
    clearData();
    QMTKToast::showWithText(feedbackText("发送成功"));
    return;
  }
  const bool timedOut = code == ZQMailSendSession::kTimeOutCode;
  QMTKToast::showTopWithText(
      feedbackText(timedOut ? "提交超时，请选择邮箱发送" : "提交失败，请选择邮箱发送"));
  sendMail();
}

// clear() on a filled editor already runs textViewDidChange; the label, counter and button are set
// here as well, so the empty state does not depend on that signal. imageArray must be emptied
// before refreshView, which then leaves one add cell.
void ZQFeedBackViewController::clearData() {
  imageArray.clear();
  textView->clear();
  contactTextField->clear();
  placeholderLabel->show();
  textLength->setText(feedbackCounter(0));
  submitButton->setEnabled(false);
  feedbackTitleColour(submitButton, ZQKitStyle::colour(ZQKitPalette::kFaint));
  refreshView();
}

void ZQFeedBackViewController::sendMail() {
  auto *sheet = new QMenu(this);
  sheet->setObjectName("mailSheet");
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  QAction *message = sheet->addAction(localizedText("添加方式"));
  // Disabled, this entry serves as the sheet's heading and cannot be chosen.
  message->setEnabled(false);
  const std::weak_ptr<bool> alive = alive_;
  connect(sheet->addAction(localizedText("电子邮箱")), &QAction::triggered, this, [this, alive] {
    if (alive.lock()) displayMailComposerSheet();
  });
  sheet->addAction(localizedText("取消"));
  // The menu deletes itself when closed, and the QPointer then turns null by itself.
  mailSheet = sheet;
  QMTKActionSheet::show(sheet);
}

// Two accounts meet here: the mail goes out through the user's own SMTP account, read from the
// settings and the key chain, while the diagnostic account supplies only the recipient. Without an
// own account an alert is shown and nothing is composed; without a diagnostic one the recipient
// list stays empty.
void ZQFeedBackViewController::displayMailComposerSheet() {
  platform::Defaults &settings = ZQPublicUtil::storage().defaults();
  std::optional<platform::SmtpAccount> own =
      platform::SmtpAccount::read(settings, ZQKeyChain::store());
  if (!own) {
    auto *box =
        new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("用户没有设置邮件账户"),
                              QMessageBox::NoButton, this);
    box->setObjectName("noMailAccountAlert");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(localizedText("确定"), QMessageBox::AcceptRole);
    box->show();
    return;
  }
  platform::MailMessage draft;
  draft.subject = feedbackText("意见反馈") + "(iOS)";
  if (const std::optional<ZQLogMailAccount> box = ZQLogMailAccount::read())
    draft.to = {box->mailbox};
  draft.body =
      textView->toPlainText().toStdString() + "\n\n" + contactTextField->text().toStdString();
  // Each picture under its album name as the JPEG it is.
  for (const ZQFileBean &picture : imageArray)
    draft.attachments.push_back({picture.fileName + ".jpg", "image/jpeg",
                                 std::string(picture.imageData.begin(), picture.imageData.end())});
  auto *composer = new platform::ui::MailComposer(*own, std::move(draft));
  composer->setObjectName("feedbackMailComposer");
  const std::weak_ptr<bool> alive = alive_;
  composer->setFinished([this, alive](platform::ui::MailComposer *, int result) {
    const std::shared_ptr<bool> a = alive.lock();
    if (a && *a) mailComposeFinished(result);
  });
  presentViewController(composer, true);
}

// Only kSent clears the form; after a cancel, a save or a failure the text and pictures stay for
// another try. The composer is dismissed for every result, including unknown ones.
void ZQFeedBackViewController::mailComposeFinished(int result) {
  switch (result) {
    case platform::ui::MailComposer::kCancelled:
      QMTKToast::showWithText(feedbackText("取消发送！"));
      break;
    case platform::ui::MailComposer::kSaved:
      QMTKToast::showWithText(feedbackText("保存成功！"));
      break;
    case platform::ui::MailComposer::kSent:
      clearData();
      QMTKToast::showWithText(feedbackText("发送成功"));
      break;
    case platform::ui::MailComposer::kFailed:
      QMTKToast::showWithText(feedbackText("发送失败！"));
      break;
    default: QMTKToast::showWithText(feedbackText("邮件未发送！"));
  }
  dismissViewControllerAnimated(true);
}
