// The remember button (close every pane, remembering them; bring them back
// playing) and the favourites button (name the open panes as a group; delete
// the group shown), with the naming panel and its text field.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_umeng_analysis_tool.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_play_time_alert_tool.h"
#include "app/live/zq_voice_intercom_manager.h"
#include "app/system/qmtk_network_util.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/ui/text_change_filter.h"

namespace {

// Closes and restores the open panes in one button, and names or deletes a favourites group in the
// other. The first does its model work on a background queue and posts each change of the screen
// back to the main queue. The second goes by the button's checked state: checked leads to the
// question whether to delete, unchecked to a naming panel that is built on first use. The panel's
// field reports typing through a text filter and focus through an event filter. Saving, deleting
// and restoring all update the stored live favourites, so button and storage change together.
constexpr int64_t kFavoritesNameLimit = 32;

QString favoritesText(const char *key) { return localizedText(key); }

QColor favoritesHex(const char *hex) { return QColor(QString::fromLatin1(hex)); }

// A style sheet is replaced as a whole, so the background and corner radius are read back from the
// view and written again with the new border. Both must therefore be set before the first call. A
// white view of radius 6 with width 2 gets "background: #ffffffff; border: 2px solid" and the
// given colour.
void favoritesBorder(QWidget *view, int width, const char *hex) {
  view->setProperty("borderWidth", width);
  view->setProperty("borderColor", QString::fromLatin1(hex));
  const QString radius = QString::number(view->property("cornerRadius").toDouble());
  view->setStyleSheet(
      QString("#%1 { background: %2; border: %3px solid %4; border-radius: %5px; }")
          .arg(view->objectName(), zq_live_layout::viewColor(view).name(QColor::HexArgb))
          .arg(width)
          .arg(QString::fromLatin1(hex), radius));
}

QPushButton *favoritesPanelButton(QWidget *parent, const char *name, const char *title) {
  auto *button = new QPushButton(favoritesText(title), parent);
  button->setObjectName(name);
  button->setFont(systemFontOfSize(16, true));
  button->setFlat(true);
  button->setStyleSheet(
      QString("#%1 { color: #1b86fc; background: transparent; border: 1px solid #cdcdcd; }")
          .arg(name));
  return button;
}

}  // namespace

// ------------------------------------------------------------- remember

void ZQLiveViewController::onRememberButtonClick() {
  if (!liveModel) return;
  // Counted once, at the click, and handed to both jobs. Clearing the panes changes the count, so
  // counting again later would take the other branch.
  const int64_t open = liveModel->getStuffCellNum();
  APP_LOG_INFO("remember button, %@ panes with a channel", std::to_string(open));
  QMTKProgressHUD::showLoading();
  // The background job holds its own share of the model, so the model lives at least until the job
  // is done.
  const std::shared_ptr<zq_live::ZQLiveModel> model = liveModel;
  platform::DispatchQueue::global()->async([this, model, open] {
    int32_t restored = 0;
    if (open > 0) {
      model->favorites().clearCellList();
      onMainQueue_([this] {
        if (fullScreenButton && !fullScreenButton->isHidden()) fullScreenButton->hide();
        liveModel->oldIndexPath.store(0);
      });
    } else {
      // The number of panes brought back; the closing job below uses it as the new page size.
      restored = model->favorites().reloadHistoryCellList();
      for (const Cell &pane : model->getCurrentPageCellList()) pane->isAutoChangeStream = true;
      // Only a channel talk carries over to the panes it was stored with.
      if (!zq_live::ZQVoiceIntercomManager::sharedInstance().isChannel())
        for (const Cell &pane : model->getAllStuffCell()) pane->isMicro = false;
      onMainQueue_([this] { playCurrentPage(); });
    }
    // Posted after the branch's own job, for both cases, so the loading sign goes only once the
    // model work is over.
    onMainQueue_([this, open, restored] {
      QMTKProgressHUD::dismiss();
      if (open > 0) {
        if (remindView && !remindView->isHidden()) hideRemindView();
        reloadAllView();
        updateBarStatus();
      } else {
        ZQAppStorage &store = ZQPublicUtil::storage();
        const int32_t remembered = liveModel->favorites().tempFavoritesChannelNum();
        // The notice on mobile data needs remembered channels and is given once: the flag set here
        // keeps it from the next click.
        if (QMTKNetworkUtil::isShowAlertIfNotWifi() && !store.isAgreePlayIn3G && remembered > 0) {
          store.isAgreePlayIn3G = true;
          QMTKToast::showWithText(
              favoritesText("您正在使用数据流量，可能产生额外费用。").toStdString());
        }
        // With nothing restored the page keeps its layout. The test also keeps a negative number
        // from turning into a huge one in the unsigned cast; a result of 4 sets the state to 4.
        if (restored > 0) {
          screenNumbersState = static_cast<uint64_t>(restored);
          reloadAllView();
        }
      }
      updateStreamAndBottomBarStatus();
      ZQPublicUtil::storage().writeLiveFavorites(nullptr);
    });
  });
}

// ------------------------------------------------------------ favourites

void ZQLiveViewController::onCollectButtonClick() {
  APP_LOG_INFO("favourites button");
  ZQUmengAnalysisTool::uploadEventWithAttribute({}, "um_jqview_live_favorite");
  if (!liveModel || liveModel->getStuffCellNum() == 0) return;
  if (collectionButton && collectionButton->isChecked()) {
    // Built and connected once, then shown again on later clicks, so an answer is handled a single
    // time.
    if (!deleteCollectAlertView) {
      auto *box =
          new ZQAlertController(QMessageBox::NoIcon, QString(), favoritesText("确认删除该收藏"),
                                QMessageBox::NoButton, this);
      box->setObjectName("deleteCollectAlertView");
      box->addButton(favoritesText("取消"), QMessageBox::RejectRole);
      QAbstractButton *remove = box->addButton(favoritesText("删除"), QMessageBox::DestructiveRole);
      box->setWindowModality(Qt::WindowModal);
      connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton *b) {
        deleteCollectAlertAnswered(b == remove ? 1 : 0);
      });
      deleteCollectAlertView = box;
    }
    // Showing the box returns at once; the choice arrives through the connection above, as 1 for
    // delete and 0 for the other button.
    deleteCollectAlertView->show();
    return;
  }
  if (!favoCoverView) creatFavoritesView();
  favoCoverView->raise();
  favoCoverView->show();
}

void ZQLiveViewController::deleteCollectAlertAnswered(int buttonIndex) {
  // Either answer hides the box, but only 1 goes on to delete.
  if (deleteCollectAlertView) deleteCollectAlertView->hide();
  if (buttonIndex != 1 || !liveModel) return;
  APP_LOG_INFO("delete the favourites group shown");
  // A group that could not be deleted is still stored and still shown.
  if (!liveModel->cancelCurrentFavorites()) {
    APP_LOG_INFO("the favourites group was not deleted");
    return;
  }
  if (collectionButton) collectionButton->setChecked(false);
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
}

void ZQLiveViewController::onOkInCollectionViewClick() {
  APP_LOG_INFO("favourites name confirmed");
  if (!liveModel || !favortiesTextField) return;
  const std::string name = favortiesTextField->text().toStdString();
  if (ZQStringExt::isEmpty(name)) {
    QMTKToast::showErrorWithText(favoritesText("收藏名称不能为空").toStdString());
    return;
  }
  // When the group isn't stored, the panel stays open with the name still in the field, so it can
  // be changed and tried again.
  if (!liveModel->favorites().favoritesWithName(name)) return;
  favoCoverView->hide();
  if (collectionButton) collectionButton->setChecked(true);
  // Written after the save, so that the stored favourites are the group now current in the model.
  ZQPublicUtil::storage().writeLiveFavorites(liveModel->currentFavorites().get());
  favortiesTextField->clear();
}

void ZQLiveViewController::onCancelCollectionViewClick() {
  APP_LOG_INFO("favourites name cancelled");
  if (favoCoverView) favoCoverView->hide();
  if (favortiesTextField) favortiesTextField->clear();
}

// ------------------------------------------------------ the text fields

bool ZQLiveViewController::textFieldShouldReturn(QLineEdit *field) {
  // Giving up the focus ends editing, and the focus event then takes the border away.
  if (field) field->clearFocus();
  return false;
}

bool ZQLiveViewController::textFieldShouldChangeCharacters(QLineEdit *field, int position,
                                                           int length, const QString &replacement) {
  if (!field || field != favortiesTextField) return true;
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  ZQTextInput state;
  // The limiter works on a copy of the field's state and may alter its text, so the text before is
  // kept for comparison.
  state.text = field->text().toStdString();
  state.hasMarkedText = platform::ui::TextChangeFilter::hasMarkedText(field);
  state.selectionLocation = position;
  state.selectionLength = length;
  const std::string before = state.text;
  const bool allowed = ZQVerifyInputUtil::limitInputTextField(
      &state, nullptr, {position, length}, replacement.toStdString(), kFavoritesNameLimit);
  // A refused edit can still leave the limiter's own version of the text. Only then is the field
  // rewritten and its cursor set; a refusal without changes leaves it alone.
  if (!allowed && state.text != before) {
    field->setText(QString::fromStdString(state.text));
    field->setCursorPosition(static_cast<int>(state.selectionLocation));
  }
  return allowed;
}

bool ZQLiveViewController::textFieldShouldBeginEditing(QLineEdit *field) {
  // Editing gives the box a blue border two pixels wide; the end of editing sets the width to 0.
  if (field && field == favortiesTextField && favBgView) favoritesBorder(favBgView, 2, "#4d97e4");
  return true;
}

void ZQLiveViewController::textFieldDidEndEditing(QLineEdit *field) {
  if (field && field == favortiesTextField && favBgView) favoritesBorder(favBgView, 0, "#efefef");
}

namespace {

// Tells the screen when its field starts and ends editing, and on return.
class FavoritesFieldEvents : public QObject {
 public:
  // The field is the parent, so this object is deleted with it and the creator needs to keep no
  // pointer.
  FavoritesFieldEvents(ZQLiveViewController *screen, QLineEdit *field)
      : QObject(field), screen_(screen), field_(field) {
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this,
            [this] { screen_->textFieldShouldReturn(field_); });
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == field_ && event->type() == QEvent::FocusIn)
      screen_->textFieldShouldBeginEditing(field_);
    if (watched == field_ && event->type() == QEvent::FocusOut)
      screen_->textFieldDidEndEditing(field_);
    // False passes the event on, so the field still handles its own focus and shows its cursor.
    return false;
  }

 private:
  ZQLiveViewController *screen_;
  QLineEdit *field_;
};

}  // namespace

// ------------------------------------------------------------- the panel

void ZQLiveViewController::creatFavoritesView() {
  using zq_live_layout::setCornerRadius;
  using zq_live_layout::setViewColor;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  // Taken from the shorter side, so the panel is equally wide in both orientations: 340 on a
  // screen of 390 by 844.
  const int w = static_cast<int>(std::min(p.width, p.height)) - 50;

  // The cover holds the whole panel, so showing or hiding it does the same for everything inside.
  favoCoverView = new QWidget(this);
  favoCoverView->setObjectName("favoCoverView");
  setViewColor(favoCoverView, QColor(0, 0, 0, 128));
  favoCoverView->setAttribute(Qt::WA_StyledBackground);
  favoCoverView->setStyleSheet("#favoCoverView { background: rgba(0, 0, 0, 128); }");
  favoCoverView->hide();

  favortiesView = new QWidget(favoCoverView);
  favortiesView->setObjectName("favortiesView");
  favortiesView->resize(w, 144);
  favortiesView->setAttribute(Qt::WA_StyledBackground);
  setViewColor(favortiesView, favoritesHex("#f2f3f7"));
  setCornerRadius(favortiesView, 6);
  favortiesView->setStyleSheet("#favortiesView { background: #f2f3f7; border-radius: 6px; }");

  favortiesLabel = new QLabel(favoritesText("请输入名称"), favortiesView);
  favortiesLabel->setObjectName("favortiesLabel");
  favortiesLabel->setGeometry(0, 20, w, 20);
  favortiesLabel->setAlignment(Qt::AlignCenter);
  favortiesLabel->setWordWrap(true);
  favortiesLabel->setFont(systemFontOfSize(16, true));
  favortiesLabel->setStyleSheet("color: #424242; background: transparent;");

  favBgView = new QWidget(favortiesView);
  favBgView->setObjectName("favBgView");
  favBgView->setGeometry(15, 55, w - 30, 30);
  favBgView->setAttribute(Qt::WA_StyledBackground);
  setViewColor(favBgView, Qt::white);
  setCornerRadius(favBgView, 6);
  // Comes after the colour and the corner radius, which it reads back from the view.
  favoritesBorder(favBgView, 2, "#efefef");

  favortiesTextField = new QLineEdit(favBgView);
  favortiesTextField->setObjectName("favortiesTextField");
  favortiesTextField->setGeometry(5, 0, w - 40, 30);
  favortiesTextField->setFont(systemFontOfSize(14));
  favortiesTextField->setPlaceholderText(favoritesText("请输入内容"));
  favortiesTextField->setFrame(false);
  favortiesTextField->setStyleSheet("color: #424242; background: transparent; border: none;");
  platform::ui::TextChangeFilter::install(
      favortiesTextField, [this](int position, int length, const QString &replacement) {
        return textFieldShouldChangeCharacters(favortiesTextField, position, length, replacement);
      });
  new FavoritesFieldEvents(this, favortiesTextField);

  favortiesButtonCancel = favoritesPanelButton(favortiesView, "favortiesButtonCancel", "取消");
  // With a width of 340 this button covers columns -1 to 169 and the other 169 to 340. They share
  // one border line in the middle, while the outer lines, and the bottom one at 144, fall just
  // outside the panel and are clipped.
  favortiesButtonCancel->setGeometry(-1, 100, (w + 2) / 2, 45);
  connect(favortiesButtonCancel, &QPushButton::clicked, this,
          [this] { onCancelCollectionViewClick(); });
  favortiesButtonOk = favoritesPanelButton(favortiesView, "favortiesButtonOk", "确定");
  favortiesButtonOk->setGeometry(w / 2 - 1, 100, w / 2 + 2, 45);
  connect(favortiesButtonOk, &QPushButton::clicked, this, [this] { onOkInCollectionViewClick(); });

  setFavoriteViewFrameWithIsPortrait(!gIsLandScreen.load());
}

void ZQLiveViewController::setFavoriteViewFrameWithIsPortrait(bool portrait) {
  if (!favoCoverView) return;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const int shorter = static_cast<int>(std::min(p.width, p.height));
  const int longer = static_cast<int>(std::max(p.width, p.height));
  // The flag alone decides the orientation; the profile's sides are sorted first, so it doesn't
  // matter which way round they come.
  favoCoverView->setGeometry(portrait ? QRect(0, 0, shorter, longer)
                                      : QRect(0, 0, longer, shorter));
  if (!favortiesView) return;
  QRect panel = favortiesView->geometry();
  // Moves the panel without resizing it, 20 above the middle: in a portrait cover of 390 by 844
  // the centre is at (195, 402).
  panel.moveCenter(QPoint(favoCoverView->width() / 2, favoCoverView->height() / 2 - 20));
  favortiesView->setGeometry(panel);
}
