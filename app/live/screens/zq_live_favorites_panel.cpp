// The favourites panel: the button's two ways, the naming panel and its
// field.
#include "app/kit/screens/zq_kit_colors.h"
#include "app/live/screens/zq_live_favorites_panel.h"

#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_alert_keys.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/live/zq_live_model.h"
#include "app/panes/zq_play_time_alert_tool.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/logger.h"
#include "platform/ui/text_change_filter.h"

namespace {

constexpr int64_t kFavoritesNameLimit = 32;

QString favoritesText(const char *key) { return localizedText(key); }

// The whole style sheet is rebuilt from what the view carries, so its object name, colour and
// corner radius must be set before this is called. The arg calls fill the lowest open places
// first: name and colour, then the width, then the line colour and the radius. A width of 2 and a
// radius of 6 give "border: 2px" and "border-radius: 6px".
void favoritesBorder(QWidget *view, int width, std::uint32_t rgb) {
  const QString hex = ZQKitStyle::hex(rgb);
  view->setProperty("borderWidth", width);
  view->setProperty("borderColor", hex);
  const QString radius = QString::number(view->property("cornerRadius").toDouble());
  view->setStyleSheet(
      QString("#%1 { background: %2; border: %3px solid %4; border-radius: %5px; }")
          .arg(view->objectName(), zq_live_layout::viewColor(view).name(QColor::HexArgb))
          .arg(width)
          .arg(hex, radius));
}

// The object name is also the selector of the sheet, which keeps the border and colour to this one
// button.
QPushButton *favoritesPanelButton(QWidget *parent, const char *name, const char *title) {
  auto *button = new QPushButton(favoritesText(title), parent);
  button->setObjectName(name);
  button->setFont(systemFontOfSize(16, true));
  button->setFlat(true);
  button->setStyleSheet(ZQKitStyle::sheet("#%1 { color: $themeBlue; background: transparent;"
                                          " border: 1px solid $pickerLine; }")
                            .arg(name));
  return button;
}

}  // namespace

// The cover starts as whatever the views already hold. If that is null, the first press of the
// favourites button builds the panel.
ZQLiveFavoritesPanel::ZQLiveFavoritesPanel(std::unique_ptr<Host> host,
                                           zq_live::ZQLiveScreenState &state,
                                           const ZQLivePanelLinks &links)
    : favoCoverView(links.views->favoCoverView),
      host_(std::move(host)),
      state_(state),
      links_(links) {}

// As life_ goes with the panel, the field's callbacks, which hold only weak copies of it, find it
// expired and stop calling in.
ZQLiveFavoritesPanel::~ZQLiveFavoritesPanel() = default;

// ------------------------------------------------------------ favourites

void ZQLiveFavoritesPanel::onCollectButtonClick() {
  APP_LOG_INFO("favourites button");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_favorite");
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  // With a count of 0 from the model neither way opens, not the question about deleting and not
  // the naming panel.
  if (!liveModel || liveModel->getStuffCellNum() == 0) return;
  // The button's checked state decides: checked means a group is shown and the press offers to
  // delete it, unchecked means the press asks for a name to save one.
  if (collectButtonOn_()) {
    // The question is built on the first use and shown again afterwards, so its buttons are
    // connected only once.
    if (!deleteCollectAlertView) {
      auto *box =
          new ZQAlertController(QMessageBox::NoIcon, QString(), favoritesText("确认删除该收藏"),
                                QMessageBox::NoButton, host_->panelParent());
      box->setObjectName("deleteCollectAlertView");
      box->addButton(favoritesText("取消"), QMessageBox::RejectRole);
      QAbstractButton *remove = box->addButton(favoritesText("删除"), QMessageBox::DestructiveRole);
      box->setWindowModality(Qt::WindowModal);
      // The box is also the context of the connection, which ends with it. The delete button
      // answers 1 and any other button 0, the numbers deleteCollectAlertAnswered expects.
      QObject::connect(box, &QMessageBox::buttonClicked, box, [this, remove](QAbstractButton *b) {
        deleteCollectAlertAnswered(b == remove ? 1 : 0);
      });
      deleteCollectAlertView = box;
    }
    deleteCollectAlertView->show();
    return;
  }
  // The panel is likewise built once. It is raised each time, because widgets created later on the
  // same parent would lie above it.
  if (!favoCoverView) creatFavoritesView();
  favoCoverView->raise();
  favoCoverView->show();
}

// Any answer but 1 only closes the question; the group and the button stay as they are.
void ZQLiveFavoritesPanel::deleteCollectAlertAnswered(int buttonIndex) {
  if (deleteCollectAlertView) deleteCollectAlertView->hide();
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (buttonIndex != 1 || !liveModel) return;
  APP_LOG_INFO("delete the favourites group shown");
  // A group that could not be deleted is still stored and still shown.
  if (!liveModel->cancelCurrentFavorites()) {
    APP_LOG_INFO("the favourites group was not deleted");
    return;
  }
  // The button and the stored record change only after the model has deleted the group, so the
  // three stay in step.
  setCollectButtonOn_(false);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
}

void ZQLiveFavoritesPanel::onOkInCollectionViewClick() {
  APP_LOG_INFO("favourites name confirmed");
  const std::shared_ptr<zq_live::ZQLiveModel> liveModel = host_->liveModel();
  if (!liveModel || !favortiesTextField) return;
  const std::string name = favortiesTextField->text().toStdString();
  // An empty name is refused with a message and the panel stays open for another try.
  if (ZQStringExt::isEmpty(name)) {
    QMTKToast::showErrorWithText(favoritesText("收藏名称不能为空").toStdString());
    return;
  }
  // If the model does not take the name, the panel stays open with the text still in it, so the
  // person can change it.
  if (!liveModel->favorites().favoritesWithName(name)) return;
  favoCoverView->hide();
  setCollectButtonOn_(true);
  // The group is read from the model only after favoritesWithName has succeeded, so that the
  // record matches what the button now shows.
  ZQPublicUtil::storage().writeLiveFavorites(liveModel->currentFavorites().get());
  favortiesTextField->clear();
}

// The text is cleared along with the closing, so the next opening starts with an empty field
// instead of the abandoned name.
void ZQLiveFavoritesPanel::onCancelCollectionViewClick() {
  APP_LOG_INFO("favourites name cancelled");
  if (favoCoverView) favoCoverView->hide();
  if (favortiesTextField) favortiesTextField->clear();
}

// ------------------------------------------------------ the text fields

bool ZQLiveFavoritesPanel::textFieldShouldReturn(QLineEdit *field) {
  // Giving up the focus ends the editing: the field gets a FocusOut event, FavoritesFieldEvents
  // passes it on, and textFieldDidEndEditing takes the border away.
  if (field) field->clearFocus();
  return false;
}

bool ZQLiveFavoritesPanel::textFieldShouldChangeCharacters(QLineEdit *field, int position,
                                                           int length, const QString &replacement) {
  // Only the name field is limited here; an edit in any other field is let through unchanged.
  if (!field || field != favortiesTextField) return true;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQTextInput state;
  state.text = field->text().toStdString();
  // Text an input method is still composing is reported separately, so the limit can tell it from
  // text already entered.
  state.hasMarkedText = platform::ui::TextChangeFilter::hasMarkedText(field);
  state.selectionLocation = position;
  state.selectionLength = length;
  // The check works on a copy and may rewrite it, so the text before is kept to see whether it
  // did.
  const std::string before = state.text;
  const bool allowed = ZQVerifyInputUtil::limitInputTextField(
      &state, nullptr, {position, length}, replacement.toStdString(), kFavoritesNameLimit);
  // A refused edit touches the field only if the check came up with a different text. Otherwise
  // the field is left alone and the cursor stays where it was.
  if (!allowed && state.text != before) {
    field->setText(QString::fromStdString(state.text));
    // The cursor has to be placed after setText, which moves it to the end of the text.
    field->setCursorPosition(static_cast<int>(state.selectionLocation));
  }
  return allowed;
}

// The coloured border marks the field being edited, and textFieldDidEndEditing sets its width back
// to 0. The answer is true in any case, so editing is not prevented here.
bool ZQLiveFavoritesPanel::textFieldShouldBeginEditing(QLineEdit *field) {
  if (field && field == favortiesTextField && favBgView)
    favoritesBorder(favBgView, 2, ZQKitPalette::kAccent);
  return true;
}

void ZQLiveFavoritesPanel::textFieldDidEndEditing(QLineEdit *field) {
  if (field && field == favortiesTextField && favBgView)
    favoritesBorder(favBgView, 0, ZQKitPalette::kFieldRest);
}

namespace {

// Tells the panel when its field starts and ends editing, and on return;
// the field going with the screen after the panel finds it gone.
class FavoritesFieldEvents : public QObject {
 public:
  // The object is a child of the field and is deleted with it, which may be later than the panel.
  // That is why it holds a weak life and tests it before each call.
  FavoritesFieldEvents(ZQLiveFavoritesPanel *panel, std::weak_ptr<int> life, QLineEdit *field)
      : QObject(field), panel_(panel), life_(std::move(life)), field_(field) {
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, [this] {
      if (life_.lock()) panel_->textFieldShouldReturn(field_);
    });
  }

 protected:
  // The filter only watches: false lets the event go on, so the field still handles its own focus.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != field_ || !life_.lock()) return false;
    if (event->type() == QEvent::FocusIn) panel_->textFieldShouldBeginEditing(field_);
    if (event->type() == QEvent::FocusOut) panel_->textFieldDidEndEditing(field_);
    return false;
  }

 private:
  ZQLiveFavoritesPanel *panel_;
  std::weak_ptr<int> life_;
  QLineEdit *field_;
};

}  // namespace

// ------------------------------------------------------------- the panel

void ZQLiveFavoritesPanel::creatFavoritesView() {
  using zq_live_layout::setCornerRadius;
  using zq_live_layout::setViewColor;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  // The width comes from the shorter side, so it fits both ways of holding the screen. On a 390 x
  // 844 screen w is 340, the box around the field 310 and the field itself 300.
  const int w = static_cast<int>(std::min(p.width, p.height)) - 50;

  favoCoverView = new QWidget(host_->panelParent());
  favoCoverView->setObjectName("favoCoverView");
  setViewColor(favoCoverView, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  favoCoverView->setAttribute(Qt::WA_StyledBackground);
  // The rule names the cover by its object name; without that, the dimming would apply to the
  // widgets inside it as well.
  favoCoverView->setStyleSheet(QString("#favoCoverView { background: %1; }")
                                   .arg(ZQKitStyle::cover(ZQKitPalette::kDimAlpha)));
  // The cover is built hidden, and the favourites button shows it once everything is in place.
  favoCoverView->hide();

  favortiesView = new QWidget(favoCoverView);
  favortiesView->setObjectName("favortiesView");
  favortiesView->resize(w, 144);
  favortiesView->setAttribute(Qt::WA_StyledBackground);
  setViewColor(favortiesView, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setCornerRadius(favortiesView, 6);
  favortiesView->setStyleSheet(ZQKitStyle::sheet(
      "#favortiesView { background: $background; border-radius: $panelRadius; }"));

  favortiesLabel = new QLabel(favoritesText("请输入名称"), favortiesView);
  favortiesLabel->setObjectName("favortiesLabel");
  favortiesLabel->setGeometry(0, 20, w, 20);
  favortiesLabel->setAlignment(Qt::AlignCenter);
  favortiesLabel->setWordWrap(true);
  favortiesLabel->setFont(systemFontOfSize(16, true));
  zqSetRole(favortiesLabel, "listTextClear");

  favBgView = new QWidget(favortiesView);
  favBgView->setObjectName("favBgView");
  favBgView->setGeometry(15, 55, w - 30, 30);
  favBgView->setAttribute(Qt::WA_StyledBackground);
  setViewColor(favBgView, Qt::white);
  setCornerRadius(favBgView, 6);
  // This comes after the name, the colour and the radius, which favoritesBorder reads back from
  // the view.
  favoritesBorder(favBgView, 2, ZQKitPalette::kFieldRest);

  favortiesTextField = new QLineEdit(favBgView);
  favortiesTextField->setObjectName("favortiesTextField");
  favortiesTextField->setGeometry(5, 0, w - 40, 30);
  favortiesTextField->setFont(systemFontOfSize(14));
  favortiesTextField->setPlaceholderText(favoritesText("请输入内容"));
  favortiesTextField->setFrame(false);
  favortiesTextField->setStyleSheet(
      ZQKitStyle::sheet("color: $listText; background: transparent; border: none;"));
  // Each change passes through textFieldShouldChangeCharacters before it is accepted. Once the
  // panel is gone the filter answers true, so a field that outlives it can still be edited.
  platform::ui::TextChangeFilter::install(
      favortiesTextField, [this, life = std::weak_ptr<int>(life_)](int position, int length,
                                                                   const QString &replacement) {
        return !life.lock() ||
               textFieldShouldChangeCharacters(favortiesTextField, position, length, replacement);
      });
  // The pointer is not kept because the field, as the parent, owns the object.
  new FavoritesFieldEvents(this, life_, favortiesTextField);

  favortiesButtonCancel = favoritesPanelButton(favortiesView, "favortiesButtonCancel", "取消");
  // The two buttons share one column so that their border lines fall together. With w at 340 this
  // one covers -1 to 169 and the other 169 to 340. The outer edges, and the bottom one at 100 + 45
  // = 145 in a panel 144 high, lie outside the panel and are cut off.
  favortiesButtonCancel->setGeometry(-1, 100, (w + 2) / 2, 45);
  QObject::connect(favortiesButtonCancel, &QPushButton::clicked, favoCoverView,
                   [this] { onCancelCollectionViewClick(); });
  favortiesButtonOk = favoritesPanelButton(favortiesView, "favortiesButtonOk", "确定");
  favortiesButtonOk->setGeometry(w / 2 - 1, 100, w / 2 + 2, 45);
  QObject::connect(favortiesButtonOk, &QPushButton::clicked, favoCoverView,
                   [this] { onOkInCollectionViewClick(); });
  // The question's keys: its field takes the focus as it opens, Esc is
  // 取消 and Enter 确定.
  const std::weak_ptr<int> life = life_;
  ZQAlertKeys::install(
      favoCoverView,
      [this, life] {
        if (life.lock()) onCancelCollectionViewClick();
      },
      [this, life] {
        if (life.lock()) onOkInCollectionViewClick();
      });

  // The frames are set last, because this call returns early or skips the inner panel while the
  // views do not exist.
  setFavoriteViewFrameWithIsPortrait(!state_.landscape());
}

// The sides are sorted first, so the result depends on the portrait flag and not on which way
// round the profile reports them. For 390 x 844, portrait gives a cover 390 wide with the panel's
// centre at (195, 402), landscape a cover 844 wide with the centre at (422, 175).
void ZQLiveFavoritesPanel::setFavoriteViewFrameWithIsPortrait(bool portrait) {
  if (!favoCoverView) return;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const int shorter = static_cast<int>(std::min(p.width, p.height));
  const int longer = static_cast<int>(std::max(p.width, p.height));
  favoCoverView->setGeometry(portrait ? QRect(0, 0, shorter, longer)
                                      : QRect(0, 0, longer, shorter));
  if (!favortiesView) return;
  QRect panel = favortiesView->geometry();
  // The panel sits 20 above the middle, and only its position changes; the size given when it was
  // built is kept.
  panel.moveCenter(QPoint(favoCoverView->width() / 2, favoCoverView->height() / 2 - 20));
  favortiesView->setGeometry(panel);
}

// A button that does not exist yet counts as off, so a press would lead to the naming panel.
bool ZQLiveFavoritesPanel::collectButtonOn_() const {
  QPushButton *button = links_.views->collectionButton;
  return button && button->isChecked();
}

void ZQLiveFavoritesPanel::setCollectButtonOn_(bool on) {
  if (QPushButton *button = links_.views->collectionButton) button->setChecked(on);
}
