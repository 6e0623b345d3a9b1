#pragma once
// The events screen's edit mode: the navigation bar's edit and close
// buttons, which also hide the side-menu button while editing, and the
// bottom bar of select all, mark read, share and delete, enabled while a
// row is checked. The mode and the checks are ZQAlarmEventsListModel's
// (app/alarm); deleting itself is the delete panel's. Main thread only.

#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <memory>

class ZQAlarmEventsListModel;
struct ZQAlarmEventsScreenServices;

class ZQAlarmEventsEditPanel {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAlarmEventsListModel &listModel() = 0;
    virtual const ZQAlarmEventsScreenServices &services() = 0;
    // The checks or the read marks changed: the list and its title follow.
    virtual void rowsChanged() = 0;
    // Edit mode came or went: what else the screen shows follows it.
    virtual void editModeChanged(bool edit) = 0;
    // The delete button with rows checked: the confirmation.
    virtual void confirmDeleteChecked() = 0;
  };

  explicit ZQAlarmEventsEditPanel(std::unique_ptr<Host> host);

  // The edit and close buttons on `bar` beside its side-menu button, the
  // bottom bar inside `content`, hidden.
  void makeViews(QWidget *bar, QPushButton *menu, QWidget *content);

  // Enters or leaves edit mode; an empty list refuses, with a warning
  // unless the close button or the screen itself asked.
  void onEditButtonClick(QObject *sender);
  void leaveEditMode() { onEditButtonClick(shutDownButton); }
  void onSelectedAllButtonClick();
  void onRedButtonClick();
  void onExportButtonClick();
  void onDeleteButtonClick();
  // Share, read and delete enabled while a row is checked.
  void setBottomButtonImage();
  // Select all is on while every row is checked.
  void followChecks();
  // A reload of the lists left nothing checked.
  void checksCleared();

  // The bar's buttons at its trailing end; the bottom bar at `y`.
  void layoutBarButtons(QWidget *bar, int rightSpace);
  void layoutBottomBar(int y, int width, int height, int lead, int trail);

  QPushButton *menuButton = nullptr;
  QPushButton *editButton = nullptr;
  QPushButton *shutDownButton = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *selectedAllButton = nullptr;
  QPushButton *readButton = nullptr;
  QPushButton *exportButton = nullptr;
  QPushButton *deleteButton = nullptr;

 private:
  void applyEditLook();

  std::unique_ptr<Host> host_;
};
