#pragma once
// The region picker's strip for the region of the current network, under
// the head bar: shown only for a code that names a region, with the
// region's name and, where the list shows them, its calling code. A tap on
// it goes to the screen, which chooses that region. The parent given
// outlives the panel. Main thread only.

#include <QLabel>
#include <QObject>
#include <QWidget>
#include <memory>
#include <string>

#include "app/account/zq_country_list.h"

class ZQCountryListRegionPanel : public QObject {
 public:
  static constexpr int kHeight = 33;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual const ZQCountryList &countryList() = 0;
    virtual bool showsPhoneCode() = 0;
    // The strip was tapped.
    virtual void regionTapped() = 0;
  };

  ZQCountryListRegionPanel(std::unique_ptr<Host> host, QWidget *parent);
  ~ZQCountryListRegionPanel() override;
  ZQCountryListRegionPanel(const ZQCountryListRegionPanel &) = delete;
  ZQCountryListRegionPanel &operator=(const ZQCountryListRegionPanel &) = delete;

  // Shows the strip for `code`, or hides it when the code names no region.
  void show(const std::string &code);
  bool isShown() const { return shown_; }
  // The strip at `top` across `width` when shown; the height it takes.
  int layOut(int top, int width);

  QWidget *currentRegionView = nullptr;
  QLabel *currentRegionLabel = nullptr;
  QLabel *currentRegionPhoneLabel = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::unique_ptr<Host> host_;
  bool shown_ = false;
};
