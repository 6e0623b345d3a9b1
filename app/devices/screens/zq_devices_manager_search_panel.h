#pragma once
// The devices manager's search bar in its navigation bar: the rounded
// background a tap on which starts editing, the search icon and the field
// centred together while the field is idle (at the left while editing),
// the field's clear button and Return. What is typed goes to the host,
// which filters the list; clearing, or leaving the field empty, ends the
// search. Main thread only.

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

class ZQDevicesManagerSearchPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The field's text after an edit.
    virtual void searchTyped(const std::string &text) = 0;
    // The search is over: the whole list again.
    virtual void searchEnded() = 0;
  };

  static constexpr int kSearchBarHeight = 30;

  explicit ZQDevicesManagerSearchPanel(std::unique_ptr<Host> host);
  ~ZQDevicesManagerSearchPanel() override;

  // The bar inside `bar` (the navigation bar).
  void makeViews(QWidget *bar);
  // The bar at `frame` in its parent, for a screen `screenWidth` wide.
  void layout(const QRect &frame, int screenWidth, bool landscape);

  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  // The clear button: ends the search and lets the field clear.
  bool textFieldShouldClear();
  void searchTextEditingChange(const QString &text);
  int searchImageLeft() const;

  QWidget *bgView = nullptr;
  QLabel *searchImage = nullptr;
  QLineEdit *searchTextField = nullptr;
  bool isEditing = false;
  // Where the icon sits while idle so that it and the placeholder are centred.
  double leftConstrant = 11;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void placeSearchImage();

  std::unique_ptr<Host> host_;
  int screenWidth_ = 0;
  bool landscape_ = false;
};
