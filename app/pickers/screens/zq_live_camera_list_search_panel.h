#pragma once
// The channel picker's search field in the head bar: a new text rebuilds
// the tree for it (the screen empties the check lists it would hide), a
// tap on the field's background starts editing, and the icon sits centred
// before the placeholder until editing moves it to the field's start,
// back again when the field is left empty. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

class ZQLiveCameraListSearchPanel : public QObject {
 public:
  // What the search needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The tree for a new search text.
    virtual void searchWithKeyword(const std::string &keyword) = 0;
    // The icon's centred place goes by the orientation.
    virtual bool isLandscape() = 0;
  };

  // In the head bar `bar`.
  ZQLiveCameraListSearchPanel(QWidget *bar, std::unique_ptr<Host> host);
  ZQLiveCameraListSearchPanel(const ZQLiveCameraListSearchPanel &) = delete;
  ZQLiveCameraListSearchPanel &operator=(const ZQLiveCameraListSearchPanel &) = delete;

  void searchTextEditingChange(QObject *sender);
  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  // The background from `x`, `width` wide, centred in the bar's 44-point
  // row at `rowTop`; the icon and the field inside it.
  void layout(int x, int rowTop, int width);

  QWidget *bgView = nullptr;
  QLabel *searchImage = nullptr;
  QLineEdit *searchTextField = nullptr;
  std::string tempKeyword;  // the search text applied last
  bool isEditing = false;
  double leftConstrant = 0;  // the icon's centred place
  double searchImageLeftConstrant = 11;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void placeSearchIcon_();

  std::unique_ptr<Host> host_;
};
