#pragma once
// The region picker's list: the sections shown (the whole list or a
// search's result) with their headers and rows, the index bar beside the
// whole list, and the no-results label when nothing is shown. A tapped
// row's name goes to the screen, which decides what the choice does;
// dragging the list asks the screen to put the keyboard away. The parent
// given outlives the panel. Main thread only.

#include <QLabel>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/account/zq_country_list.h"
#include "platform/ui/table_view.h"

// One region row: flag, name and calling code.
class ZQCountryTableViewCell : public platform::ui::TableViewCell {
 public:
  explicit ZQCountryTableViewCell(QWidget *parent = nullptr);
  QLabel *flagImageView;
  QLabel *nameLabel;
  QLabel *phoneLabel;
  // Places the labels for the texts they hold now.
  void layoutContent();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

// The index bar at the list's right edge: the section titles one under the
// other, centred in the bar, in the lists' text colour on a clear ground; a press or a
// drag over a title calls onTitle with its position.
class ZQCountryListIndexBar : public QWidget {
 public:
  static constexpr int kWidth = 20;
  static constexpr int kTitleHeight = 15;

  explicit ZQCountryListIndexBar(QWidget *parent) : QWidget(parent) {
    setObjectName("sectionIndexBar");
  }
  std::function<void(int)> onTitle;
  void setTitles(std::vector<std::string> titles);
  const std::vector<std::string> &titles() const { return titles_; }
  QRect rectForTitle(int i) const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  void pick(QPoint at);
  std::vector<std::string> titles_;
};

class ZQCountryListSectionsPanel : public QObject,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The loaded tables the rows' flags and calling codes come from.
    virtual const ZQCountryList &countryList() = 0;
    virtual bool showsPhoneCode() = 0;
    // A row was tapped.
    virtual void rowChosen(const std::string &name) = 0;
    // The screen's views placed again: the index bar came or went.
    virtual void layOut() = 0;
    // The list was dragged.
    virtual void listDragged() = 0;
  };

  ZQCountryListSectionsPanel(std::unique_ptr<Host> host, QWidget *parent);
  ~ZQCountryListSectionsPanel() override;
  ZQCountryListSectionsPanel(const ZQCountryListSectionsPanel &) = delete;
  ZQCountryListSectionsPanel &operator=(const ZQCountryListSectionsPanel &) = delete;

  // Shows `sections` (kept by the caller while shown); a search's result
  // goes without the index bar. Takes effect at the next reload.
  void show(const ZQCountrySections &sections, bool searching);
  // Rows, separators, the no-results label and the index bar as the shown
  // sections have them.
  void reload();
  void scrollToTop();
  // The list and its index bar in `area`; the no-results label above the
  // centre of a view `size` big.
  void layOut(const QRect &area);
  void layOutNoResult(QSize size);

  const ZQCountrySections &currentDic() const { return *currentDic_; }
  const std::vector<std::string> &indexArray() const { return indexArray_; }
  bool isSearching() const { return searching_; }

  platform::ui::TableView *tableView = nullptr;
  ZQCountryListIndexBar *indexBar = nullptr;
  QLabel *noResultLabel = nullptr;

  // Table source and delegate.
  int numberOfSectionsInTableView(platform::ui::TableView *) override;
  int numberOfRowsInSection(platform::ui::TableView *, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *, int) override { return 18; }
  QWidget *viewForHeaderInSection(platform::ui::TableView *, int section) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath path) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::unique_ptr<Host> host_;
  const ZQCountrySections nothing_;
  const ZQCountrySections *currentDic_ = &nothing_;
  std::vector<std::string> indexArray_;
  bool searching_ = false;
};
