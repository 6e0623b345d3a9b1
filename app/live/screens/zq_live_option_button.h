#pragma once
// The stream options' buttons and how a title fits them. A QPushButton
// draws its title on one line at its font whatever its width, so a longer
// translation runs out of the button on both sides; these buttons draw the
// title fitted to their size instead:
//   Wrap          lines broken at words (inside a word when one is wider
//                 than the button), centred, as many as the height holds
//                 and at least one, the last cut with "…" when text is left;
//   TruncateTail  one line, cut with "…" at its end;
//   ShrinkToFit   one line, the font made smaller (to 8 pixels at least)
//                 until it fits, then cut.
// Two pixels at each side stay clear. text() stays the whole title. The title's colour is the
// state's one that zq_live_layout::setTitleColors keeps on the button.

#include <QFont>
#include <QStringList>

#include "app/panes/screens/zq_live_layout_support.h"

namespace zq_live_layout {

enum class ZQTitleFit { Wrap, TruncateTail, ShrinkToFit };

// The title as drawn: its lines and the font they are drawn in.
struct ZQFittedTitle {
  QStringList lines;
  QFont font;
};

// `title` fitted into `size` at `font`.
ZQFittedTitle zqFitTitle(const QString &title, const QFont &font, QSize size, ZQTitleFit fit);

class ZQLiveOptionButton : public ZQLiveStateButton {
 public:
  explicit ZQLiveOptionButton(ZQTitleFit fit, QWidget *parent = nullptr);
  ZQTitleFit titleFit() const { return fit_; }
  // The title as it is drawn in the button's size now.
  ZQFittedTitle fittedTitle() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ZQTitleFit fit_;
};

}  // namespace zq_live_layout
