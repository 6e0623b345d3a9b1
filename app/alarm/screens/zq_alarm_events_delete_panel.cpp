/*
 * Asks before deleting alarm events and carries out the answer. A request opens a non-blocking
 * message box and remembers it in one of two pointers. The box's delete button later leads to
 * answerDelete, which compares the box with those pointers to choose the model call, then informs
 * the host.
 */
#include "app/alarm/screens/zq_alarm_events_delete_panel.h"

#include <QPushButton>

#include "app/alarm/zq_alarm_events_list_model.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"

ZQAlarmEventsDeletePanel::ZQAlarmEventsDeletePanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

QMessageBox *ZQAlarmEventsDeletePanel::confirmDelete() {
  auto *box = new ZQAlertController(QMessageBox::NoIcon, QString(), localizedText("确认删除？"),
                                    QMessageBox::NoButton, host_->panelParent());
  // The box frees itself once closed, and the QPointer members then read null.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->addButton(localizedText("取消"), QMessageBox::RejectRole)->setObjectName("cancelButton");
  QAbstractButton *go = box->addButton(localizedText("删除"), QMessageBox::DestructiveRole);
  go->setObjectName("deleteButton");
  QObject::connect(box, &QMessageBox::buttonClicked, box, [this, box, go](QAbstractButton *b) {
    if (b == go) answerDelete(box);
  });
  box->setWindowModality(Qt::WindowModal);
  box->show();
  return box;
}

void ZQAlarmEventsDeletePanel::deleteRow(int row) {
  // The model takes the row now because confirmPendingDelete gets no row when the answer comes.
  host_->listModel().beginDeleteAtRow(row);
  deleteAlert = confirmDelete();
  deleteAlert->setObjectName("deleteAlert");
}

void ZQAlarmEventsDeletePanel::deleteCheckedRows() {
  deleteAllAlert = confirmDelete();
  deleteAllAlert->setObjectName("deleteAllAlert");
}

void ZQAlarmEventsDeletePanel::answerDelete(QMessageBox *alert) {
  ZQAlarmEventsListModel &model = host_->listModel();
  if (alert == deleteAlert) {
    if (!model.confirmPendingDelete()) {
      QMTKToast::showErrorWithText(localizedText("删除数据失败").toStdString());
      return;
    }
  } else if (alert == deleteAllAlert) {
    model.removeAlarmEventList();
  } else {
    // A box replaced by a newer question of its kind matches neither pointer.
    return;
  }
  host_->rowsDeleted();
  if (model.mustLeaveEditAfterDelete()) host_->leaveEditMode();
}
