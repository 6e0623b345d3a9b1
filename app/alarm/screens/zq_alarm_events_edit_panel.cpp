/*
 * Switches the events screen in and out of edit mode and runs the actions on checked rows. The
 * list model holds the mode and the checks, and the buttons are set again from it after a change.
 * Clicks go to the model first, then the looks are refreshed and the host is told, so it reads the
 * new state. makeViews must run before the click handlers, as they use its buttons without a
 * check.
 */
#include "app/alarm/screens/zq_alarm_events_edit_panel.h"

#include "app/alarm/screens/zq_alarm_events_screen_services.h"
#include "app/alarm/screens/zq_alarm_events_pictures.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

namespace zq_alarm_events_edit_panel {

constexpr int kBarButtonSide = 44;

}  // namespace zq_alarm_events_edit_panel

ZQAlarmEventsEditPanel::ZQAlarmEventsEditPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

// The menu button belongs to the caller; it is kept here only to be hidden while editing and to be
// asked for its visibility.
void ZQAlarmEventsEditPanel::makeViews(QWidget *bar, QPushButton *menu, QWidget *content) {
  menuButton = menu;
  editButton = new QPushButton(bar);
  editButton->setObjectName("editButton");
  editButton->setFlat(true);
  editButton->setText(localizedText("编辑"));
  QObject::connect(editButton, &QPushButton::clicked, editButton,
                   [this] { onEditButtonClick(editButton); });
  shutDownButton = new QPushButton(bar);
  shutDownButton->setObjectName("shutDownButton");
  shutDownButton->setFlat(true);
  shutDownButton->setText(localizedText("取消"));
  shutDownButton->hide();
  QObject::connect(shutDownButton, &QPushButton::clicked, shutDownButton,
                   [this] { onEditButtonClick(shutDownButton); });
  for (QPushButton *b : {editButton, shutDownButton})
    b->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: $white; border: none; font-size: $buttonSize; }"));

  bottomView = new QWidget(content);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  bottomView->setStyleSheet(ZQKitStyle::sheet(
      "#bottomView { background: $groundPale; border-top: 1px solid $lineLight; }"));
  // Builds one bottom bar button and ties its click to a member function. The connection ends with
  // the button, not with the panel, so the panel must exist whenever a click can arrive.
  auto button = [this](const char *name, const char *text, const char *image,
                       void (ZQAlarmEventsEditPanel::*action)()) {
    auto *b = new QPushButton(QIcon(zqAlarmEventsPicture(image, QSize(20, 20))),
                              localizedText(text), bottomView);
    b->setObjectName(name);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [this, action] { (this->*action)(); });
    return b;
  };
  selectedAllButton = button("selectedAllButton", "全选", "selectall_2",
                             &ZQAlarmEventsEditPanel::onSelectedAllButtonClick);
  // Being checkable, it flips its own state before clicked is sent, which onSelectedAllButtonClick
  // relies on.
  selectedAllButton->setCheckable(true);
  readButton = button("readButton", "已读", "read_2", &ZQAlarmEventsEditPanel::onRedButtonClick);
  exportButton =
      button("exportButton", "分享", "share_two_2", &ZQAlarmEventsEditPanel::onExportButtonClick);
  deleteButton =
      button("deleteButton", "删除", "delete_two_2", &ZQAlarmEventsEditPanel::onDeleteButtonClick);
  bottomView->hide();
}

// Both bar buttons and leaveEditMode come through here; the sender only decides what the model is
// told.
void ZQAlarmEventsEditPanel::onEditButtonClick(QObject *sender) {
  ZQAlarmEventsListModel &model = host_->listModel();
  APP_LOG_INFO("[Alarm events] edit button, edit mode %d", model.isEdit() ? 1 : 0);
  bool warn = false;
  // The flag is true only for a sender other than the close button while the menu button is really
  // on screen. isVisible also needs the bar itself to be shown, so under a hidden bar the edit
  // button passes false.
  const auto change =
      model.onEditButtonClick(sender != shutDownButton && menuButton->isVisible(), &warn);
  if (warn) QMTKToast::showWarnWithText(localizedText("暂无事件信息可编辑").toStdString());
  // Entering and leaving both start select all afresh; a refusal leaves it as it was.
  if (change != ZQAlarmEventsListModel::EditChange::Refused) {
    selectedAllButton->setEnabled(true);
    selectedAllButton->setChecked(false);
  }
  // Runs after a refusal too, so the host's editModeChanged can be called with an unchanged mode.
  applyEditLook();
  setBottomButtonImage();
  host_->rowsChanged();
}

// Takes the mode from the model rather than from the click, so a refused request shows the normal
// bar again. The edit and close buttons share one place, and exactly one of them is set visible.
void ZQAlarmEventsEditPanel::applyEditLook() {
  const bool edit = host_->listModel().isEdit();
  editButton->setVisible(!edit);
  editButton->setChecked(edit);
  shutDownButton->setVisible(edit);
  menuButton->setVisible(!edit);
  bottomView->setVisible(edit);
  host_->editModeChanged(edit);
}

void ZQAlarmEventsEditPanel::onSelectedAllButtonClick() {
  // The button toggles itself on the click: its new state is the wish.
  host_->listModel().setAllControlCheckedWithStatus(selectedAllButton->isChecked());
  host_->rowsChanged();
  setBottomButtonImage();
}

// The checks stay as they are, so only the rows are refreshed and not the bottom bar.
void ZQAlarmEventsEditPanel::onRedButtonClick() {
  ZQAlarmEventsListModel &model = host_->listModel();
  model.readAlarmEventList(model.controlList());
  host_->rowsChanged();
}

void ZQAlarmEventsEditPanel::onExportButtonClick() {
  const ZQAlarmEventsListModel &model = host_->listModel();
  // The button is disabled with nothing checked, but the method is public and can be called
  // directly.
  if (!model.isAcceptClick()) {
    QMTKToast::showWithText(localizedText("您未选择任何项目！").toStdString());
    return;
  }
  const ZQAlarmEventsScreenServices &s = host_->services();
  if (s.networkStatus() == 0)
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
  const std::string text = model.shareTextOfCheckedRows();
  // Checked rows may still give no text; then nothing is handed to the share service.
  if (text.empty()) {
    APP_LOG_INFO("share content is nil");
    return;
  }
  s.share(text, exportButton);
}

void ZQAlarmEventsEditPanel::onDeleteButtonClick() {
  if (!host_->listModel().isAcceptClick()) {
    QMTKToast::showWithText(localizedText("您未选择任何项目！").toStdString());
    return;
  }
  host_->confirmDeleteChecked();
}

void ZQAlarmEventsEditPanel::setBottomButtonImage() {
  // deleteButton is the last one makeViews creates, so once it is set the other two exist as well.
  if (!deleteButton) return;
  const bool on = host_->listModel().isAcceptClick();
  for (QPushButton *b : {exportButton, readButton, deleteButton}) b->setEnabled(on);
}

void ZQAlarmEventsEditPanel::followChecks() {
  // setChecked does not send clicked, so following the rows does not run onSelectedAllButtonClick
  // and change their checks in turn.
  if (selectedAllButton) selectedAllButton->setChecked(host_->listModel().isNeedHightLight());
}

void ZQAlarmEventsEditPanel::checksCleared() {
  if (selectedAllButton) selectedAllButton->setChecked(false);
  setBottomButtonImage();
}

void ZQAlarmEventsEditPanel::layoutBarButtons(QWidget *bar, int rightSpace) {
  if (!bar || !editButton) return;
  const int y = bar->height() - zq_alarm_events_edit_panel::kBarButtonSide;
  // The buttons are 52 wide but placed 56 before the right space, which leaves a gap of 4. With a
  // bar 390 wide and no right space, x is 334 and the button ends at 386.
  const int x = bar->width() - rightSpace - zq_alarm_events_edit_panel::kBarButtonSide - 12;
  for (QPushButton *b : {editButton, shutDownButton}) {
    b->setGeometry(x, y, zq_alarm_events_edit_panel::kBarButtonSide + 8,
                   zq_alarm_events_edit_panel::kBarButtonSide);
    // Keeps the button above its siblings in the bar, which could otherwise cover it and take its
    // clicks.
    b->raise();
  }
}

void ZQAlarmEventsEditPanel::layoutBottomBar(int y, int width, int height, int lead, int trail) {
  if (!bottomView) return;
  bottomView->setGeometry(0, y, width, height);
  // Insets wider than the bar give 0, not a negative width. The division drops the remainder: 390
  // without insets gives 97 each, at 0, 97, 194 and 291, with 2 left over at the end.
  const int each = std::max(0, width - lead - trail) / 4;
  int x = lead;
  for (QPushButton *b : {selectedAllButton, readButton, exportButton, deleteButton}) {
    b->setGeometry(x, 0, each, height);
    x += each;
  }
}
