#pragma once
// What the manual add screen's three forms (address, DDNS, P2P) stand on: a
// column whose name row comes first, for the address and DDNS forms the
// user name and password rows with the password's show button, and the
// three choice rows closing it; the start-live strip below it; shown and
// hidden together; the defaults loaded into, and the typed values read
// from, the rows they share. A form adds the rows of its own after the name
// and gives every widget the name it has on that form. Main thread only.

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/devices/screens/zq_add_device_form_host.h"
#include "app/devices/zq_add_device_model.h"

class ZQAddDeviceFormPanel {
 public:
  // The object names a form gives the widgets it shares with the others;
  // the account's are null on a form without account rows.
  struct Names {
    const char *column, *name, *namePlaceholder;
    const char *userName, *password, *passwordShow;
    // The choice labels' prefix (see zqAddFormChoiceRows).
    const char *choices;
    const char *startView;
  };

  ZQAddDeviceFormPanel(const ZQAddDeviceFormPanel &) = delete;
  ZQAddDeviceFormPanel &operator=(const ZQAddDeviceFormPanel &) = delete;

  void setShown(bool shown);
  void showChoices(const std::string &sdkType, int32_t live, int32_t recording);

 protected:
  ZQAddDeviceFormPanel(std::unique_ptr<ZQAddDeviceFormHost> host, const Names &names);
  ~ZQAddDeviceFormPanel();

  // The column with its name row.
  void makeColumn();
  // The user name and password rows.
  void addAccountRows();
  // The choice rows at the column's end, then the column and the start
  // strip at the end of `column`.
  void placeIn(QBoxLayout *column);
  // The name and the account of `defaults` in their fields.
  void loadShared(const ZQAddDeviceForm &defaults);
  // What the name and account fields hold, into `form`.
  void readShared(ZQAddDeviceForm &form) const;

  QWidget *column_ = nullptr;
  QLineEdit *nameField_ = nullptr, *userNameField_ = nullptr, *passwordField_ = nullptr;
  QPushButton *passwordShowButton_ = nullptr;
  // Under the password row: the note that the field holds the devices'
  // factory password, shown while it does.
  QLabel *passwordHint_ = nullptr;
  QString factoryPassword_;
  QLabel *sdkTypeLabel_ = nullptr, *liveLabel_ = nullptr, *playbackLabel_ = nullptr;
  QWidget *startView_ = nullptr;
  QPushButton *startButton_ = nullptr;
  std::unique_ptr<ZQAddDeviceFormHost> host_;

 private:
  void showPasswordHint_();
  Names names_;
};
