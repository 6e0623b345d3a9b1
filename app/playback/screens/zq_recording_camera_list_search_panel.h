#pragma once
// The recording channel picker's search field in the head bar: a changed
// text rebuilds the device tree for it (the same text again does not), a
// tap on the field's background starts editing, and the icon sits centred
// before the placeholder until editing moves it to the field's start, back
// again when the field is left blank. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

class ZQRecordingCameraListSearchPanel : public QObject {
 public:
  // What the search needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The tree rebuilt for a new search text.
    virtual void searchWithKeyword(const std::string &keyword) = 0;
    // The icon's centred place goes by the orientation.
    virtual bool isLandscape() = 0;
  };

  // In the head bar `bar`.
  ZQRecordingCameraListSearchPanel(QWidget *bar, std::unique_ptr<Host> host);
  ZQRecordingCameraListSearchPanel(const ZQRecordingCameraListSearchPanel &) = delete;
  ZQRecordingCameraListSearchPanel &operator=(const ZQRecordingCameraListSearchPanel &) = delete;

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
