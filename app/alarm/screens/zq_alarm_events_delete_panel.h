#pragma once
// The events screen's deleting: the confirmation a row's delete button or
// the bottom bar's asks for, and its answer. One row's delete holds its
// event while the question is open and toasts when the table refuses it,
// changing nothing; the checked rows go together. Afterwards no row left
// ends edit mode. The deletes themselves are ZQAlarmEventsListModel's
// (app/alarm). Main thread only.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>

class ZQAlarmEventsListModel;

class ZQAlarmEventsDeletePanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the confirmation is modal over.
    virtual QWidget *panelParent() = 0;
    virtual ZQAlarmEventsListModel &listModel() = 0;
    // A delete went through: what shows the lists follows them.
    virtual void rowsDeleted() = 0;
    // No row is left: edit mode ends, without the empty list's warning.
    virtual void leaveEditMode() = 0;
  };

  explicit ZQAlarmEventsDeletePanel(std::unique_ptr<Host> host);

  // A row's delete button.
  void deleteRow(int row);
  // The bottom bar's delete with rows checked.
  void deleteCheckedRows();

  // The open questions; their answer tells them apart.
  QPointer<QMessageBox> deleteAlert;
  QPointer<QMessageBox> deleteAllAlert;

 private:
  QMessageBox *confirmDelete();
  void answerDelete(QMessageBox *alert);

  std::unique_ptr<Host> host_;
};
