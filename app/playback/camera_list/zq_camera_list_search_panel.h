#pragma once
// The search field in the head bar of the channel pickers on the device
// tree (live view's and playback's in app/pickers, the recording one
// here): a changed text asks the screen for its tree (the same text again
// does not), a tap on the field's background starts editing, and the icon
// sits centred before the placeholder until editing moves it to the
// field's start, back again when the field is left empty. The pickers
// differ in what a search does, in whether a text set from code searches
// as well as the user's typing, and in whether blanks count as empty;
// each says so through its host. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

class ZQCameraListSearchPanel : public QObject {
 public:
  // What the search needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The tree rebuilt for a new search text.
    virtual void searchWithKeyword(const std::string &keyword) = 0;
    // The icon's centred place goes by the orientation.
    virtual bool isLandscape() = 0;
    // True: every change of the text searches, a text set from code too;
    // false: only what the user types does.
    virtual bool searchesTextSetFromCode() const = 0;
    // True: a field holding only blanks counts as empty when editing ends.
    virtual bool blanksAreEmpty() const = 0;
  };

  // In the head bar `bar`.
  ZQCameraListSearchPanel(QWidget *bar, std::unique_ptr<Host> host);
  ZQCameraListSearchPanel(const ZQCameraListSearchPanel &) = delete;
  ZQCameraListSearchPanel &operator=(const ZQCameraListSearchPanel &) = delete;

  void searchTextEditingChange(QObject *sender);
  void textFieldDidBeginEditing();  // also a tap on the background
  void textFieldDidEndEditing();
  // The background from `x`, `width` wide, centred in the bar's 44-point
  // row at `rowTop`; the icon and the field inside it.
  void layout(int x, int rowTop, int width);
  // The icon and the field placed again (the orientation may have turned).
  void placeSearchIcon();

  QWidget *bgView = nullptr;
  QLabel *searchImage = nullptr;
  QLineEdit *searchTextField = nullptr;
  std::string tempKeyword;  // the search text applied last
  bool isEditing = false;
  double leftConstrant = 0;  // the icon's place that centres the placeholder
  double searchImageLeftConstrant = 11;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::unique_ptr<Host> host_;
};
