#pragma once
// The live screen's favourites panel: the favourites button names the open
// panes as a group in a naming panel with its text field, or, while a
// group is shown, asks before deleting it. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveFavoritesPanel : public ZQLiveFavoritesCommands {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the panel's cover and question are children of.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
  };

  ZQLiveFavoritesPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                       const ZQLivePanelLinks &links);
  ~ZQLiveFavoritesPanel();

  // The bar's favourites button.
  void onCollectButtonClick() override;
  void onOkInCollectionViewClick();
  void onCancelCollectionViewClick();
  void deleteCollectAlertAnswered(int buttonIndex);  // 1 is "删除"
  void setFavoriteViewFrameWithIsPortrait(bool portrait) override;
  // The name field's delegate: `position` and `length` in UTF-16 units; NO
  // when the field took the (cut) text itself.
  bool textFieldShouldReturn(QLineEdit *field);
  bool textFieldShouldChangeCharacters(QLineEdit *field, int position, int length,
                                       const QString &replacement);
  bool textFieldShouldBeginEditing(QLineEdit *field);
  void textFieldDidEndEditing(QLineEdit *field);

  // The naming panel (built on the first press) and the delete question.
  // The cover is the screen's views record's (zq_live_screen_views.h): the
  // name writes and reads it.
  QWidget *&favoCoverView;
  QWidget *favortiesView = nullptr, *favBgView = nullptr;
  QLineEdit *favortiesTextField = nullptr;
  QWidget *deleteCollectAlertView = nullptr;

 private:
  // The bar's favourites button: on while a group is shown.
  bool collectButtonOn_() const;
  void setCollectButtonOn_(bool on);
  void creatFavoritesView();

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  QLabel *favortiesLabel = nullptr;
  QPushButton *favortiesButtonCancel = nullptr, *favortiesButtonOk = nullptr;
  // The field's events after the panel is gone find it gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
