#pragma once
// The app's main menu beside the content of the root container: nine
// sections and the cloud account entry, the current one marked, a dot for
// unread alarm events and one for a newer app version, the account's name
// on top. Picking an entry makes its section the container's content.

#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/kit/screens/zq_base_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/side_menu_container.h"

class ZQMenuViewController : public ZQBaseViewController, public platform::ui::SideMenuDelegate {
  Q_OBJECT

 public:
  // What the menu reads outside the settings store; tests replace them.
  struct Services {
    std::function<int64_t()> unreadCount;         // ZQAlarmEventDao's by default
    std::function<bool()> hasNewVersion;          // the version check's answers;
    std::function<bool()> hasMustUpgradeVersion;  // NO until one is installed
  };
  static Services &services();
  static void resetServices();

  // One entry's four views and its section.
  struct Entry {
    const char *identifier;
    const char *title;  // localisation key
    QPushButton *button = nullptr;
    QLabel *label = nullptr;
    QWidget *selectView = nullptr;
    QLabel *image = nullptr;
  };
  static constexpr int kEntryCount = 9;

  ZQMenuViewController();
  ~ZQMenuViewController() override;

  QLabel *acountName = nullptr;
  QPushButton *p2pAccountBtn = nullptr;
  QWidget *separateView = nullptr;
  QLabel *eventImage = nullptr;
  QLabel *versionImage = nullptr;
  // In display order: Live, Recordings, Devices manager, Files manager,
  // Favourites, Events manager, Options, Remote configuration, Help.
  const std::array<Entry, kEntryCount> &entries() const { return entries_; }
  const Entry *entryFor(const std::string &identifier) const;

  void updateContentViewControllerWithIdentifier(const std::string &identifier);
  void isBeSelectedWithIdenfiier();
  void reloadViewWithIdenfiier(const Entry &entry);
  // Spreads the label's text from its left edge to its right; a text of
  // fewer than two characters stays as laid out.
  static void changeAlignmentRightandLeft(QLabel *label);

  void onLiveButtonClick() { pick(0); }
  void onRecordingsButtonClick() { pick(1); }
  void onDevicesManagerButtonClick() { pick(2); }
  void onFilesManagerButtonClick() { pick(3); }
  void onFavoritesButtonClick() { pick(4); }
  void onEventsManagerButtonClick() { pick(5); }
  void onOptionButtonClick() { pick(6); }
  void onRemoteConfigButtonClick() { pick(7); }
  void onHelpButtonClick() { pick(8); }
  void onCloudAccountButtonClick();

  void showEventImage();
  void hideEventImage();

  void willShowMenuViewController(platform::ui::SideMenuContainer *,
                                  platform::ui::ViewController *) override;

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void pick(int index);
  void refreshDotsAndAccount();
  void placeEntries();
  std::array<Entry, kEntryCount> entries_;
  std::vector<platform::ObserverToken> menuObservers_;
  bool spread_ = false;
};
