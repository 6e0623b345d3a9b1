#pragma once
// The region picker's search: the field in the head bar with its clear
// button, the cover that dims the list while a search starts, and the
// result the field's text finds. Typed or committed text shows its result
// in the screen's list; an empty text, the cover's tap, Esc and the end of
// editing with nothing typed bring the whole list back. The screen's own
// changes of the text are not searches. The parents given outlive the
// panel. Main thread only.

#include <QLineEdit>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

#include "app/account/zq_country_list.h"

class ZQCountryListSearchPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The tables searched.
    virtual ZQCountryList &countryList() = 0;
    // The whole list shown again, with its index bar.
    virtual void showWholeList() = 0;
    // `result` shown from its top; the panel keeps it while shown.
    virtual void showResult(const ZQCountrySections &result) = 0;
  };

  // The field goes on `bar`, the cover over the list in `listParent`.
  ZQCountryListSearchPanel(std::unique_ptr<Host> host, QWidget *bar, QWidget *listParent);
  ~ZQCountryListSearchPanel() override;
  ZQCountryListSearchPanel(const ZQCountryListSearchPanel &) = delete;
  ZQCountryListSearchPanel &operator=(const ZQCountryListSearchPanel &) = delete;

  void searchTextDidChange(const QString &text);
  void searchBarTextDidBeginEditing();
  void searchBarTextDidEndEditing();
  void searchBarCancelButtonClicked();
  void coverViewTapped();
  // The keyboard put away.
  void endEditing();
  // The field across a bar `barHeight` high and `width` wide, `room` from
  // either side; the cover over `list`, on top while shown.
  void layOut(int barHeight, int room, int width, const QRect &list);

  const ZQCountrySections &result() const { return result_; }

  QLineEdit *searchTextField = nullptr;
  QWidget *coverView = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void showCover(bool shown);

  std::unique_ptr<Host> host_;
  ZQCountrySections result_;
  // Ending the editing while cancelling comes back through the focus change.
  bool cancelling_ = false;
};
