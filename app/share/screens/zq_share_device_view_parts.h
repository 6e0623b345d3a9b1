/*
 * Gives the rows of the share screen one look and gives their widgets object names, by which style
 * sheets can pick them out. The makers hand each new widget to the parent they are given, which
 * then owns it, and leave its frame to the caller. The role cell is built from the same makers:
 * its constructor creates the parts once, and fill() later writes a row's texts, marks and frames
 * into them.
 */
#pragma once
// The share screen's own small pieces, shared by its three source files:
// sizes, the widget makers of its rows and the role list's row.

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "app/foundation/vextal_time.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/zq_share_device_model.h"
#include "platform/ui/table_view.h"

namespace zqshareui {

inline constexpr int kShareRowHeight = 44;
inline constexpr int kShareHeadingHeight = 36;
inline constexpr int kShareGridHeight = 228;
inline constexpr const char *kRoleCellId = "userShareTypeCheckedTableViewCell";

inline QString shareText(const std::string &key) { return localizedText(key.c_str()); }

// The style sheet selects by object name, so the background stays on this box and does not spread
// to its children: the name roleLine gives a rule that starts with #roleLine.
inline QWidget *shareBox(QWidget *parent, const char *name, const QString &background) {
  auto *box = new QWidget(parent);
  box->setObjectName(name);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet(QString("#%1 { background: %2; }").arg(name, background));
  return box;
}

inline QLabel *shareLabel(QWidget *parent, const char *name, const QString &text, int size,
                          const QString &colour) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(systemFontOfSize(size));
  label->setStyleSheet(ZQKitStyle::clearText(colour));
  return label;
}

inline QLineEdit *shareField(QWidget *parent, const char *name, bool readOnly) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(readOnly);
  field->setFrame(false);
  // A read-only field shows a value at the right end of its row, while one for typing starts at
  // the left.
  field->setAlignment(readOnly ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
  field->setFont(systemFontOfSize(14));
  zqSetRole(field, "listTextClear");
  return field;
}

// A transparent button over a row, grey while held.
inline QPushButton *shareCover(QWidget *parent, const char *name) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFlat(true);
  button->setStyleSheet(
      QString("QPushButton { border: none; background: transparent; }"
              " QPushButton:pressed { background: %1; }")
          .arg(ZQKitStyle::shade(ZQKitPalette::kBorder, ZQKitPalette::kPressedAlpha)));
  return button;
}

inline QPushButton *shareBarButton(QWidget *parent, const char *name, const QString &title) {
  auto *button = new QPushButton(title, parent);
  button->setObjectName(name);
  button->setFont(systemFontOfSize(16));
  return button;
}

// The parts of "yyyy-MM-dd HH:mm:ss" for the picker (zeros when it is not
// one).
inline tagVEXTALTime shareExpiryParts(const std::string &text) {
  tagVEXTALTime t{};
  unsigned v[6] = {};
  // The parts are taken over only when all six numbers were read: "2026-03-31 10:00:05" gives
  // 2026, 3, 31, 10, 0, 5, while "2026-03-31" stops after three and leaves every part zero, as
  // does an empty text.
  if (std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) == 6)
    t = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return t;
}

// One row of the role list: the check mark, the name and the line under it,
// each found again by its tag.
class ZQShareRoleCell : public platform::ui::TableViewCell {
 public:
  ZQShareRoleCell() : platform::ui::TableViewCell(kRoleCellId) {
    // Lets the cell paint the style sheet background that fill() sets.
    setAttribute(Qt::WA_StyledBackground);
    check = new QLabel(this);
    check->setProperty("tag", 10000);
    check->setPixmap(checkPicture());
    // The picture is stretched to the frame fill() gives the label, so a bundled one may have
    // another size than the drawn one.
    check->setScaledContents(true);
    name = shareLabel(this, "roleName", QString(), 14, ZQKitStyle::hex(ZQKitPalette::kListText));
    name->setProperty("tag", 10001);
    line = shareBox(this, "roleLine", ZQKitStyle::hex(ZQKitPalette::kPaleBlue));
    line->setProperty("tag", 10002);
  }
  // The model's row for the table's width: texts, marks and frames.
  void fill(const ZQShareDeviceModel::RoleRow &r) {
    // Everything that differs between rows is written on each call, so a cell filled again keeps
    // nothing of its former row.
    name->setText(QString::fromStdString(r.name));
    check->setVisible(r.checked);
    line->setVisible(!r.separatorHidden);
    // The plain sheet is needed as well, since it takes the rounded corners off a cell that had
    // them before.
    setStyleSheet(r.roundedBottom
                      ? ZQKitStyle::sheet("background: $white; border-bottom-left-radius: 10px;"
                                          " border-bottom-right-radius: 10px;")
                      : ZQKitStyle::sheet("background: $white;"));
    check->setGeometry(roleRect(r.check));
    name->setGeometry(roleRect(r.label));
    line->setGeometry(roleRect(r.separator));
  }
  static QRect roleRect(const ZQShareRect &f) {
    // Position and size are rounded separately: an x of 10.5 becomes 11 and a width of 20.4
    // becomes 20.
    return QRect(qRound(f.x), qRound(f.y), qRound(f.width), qRound(f.height));
  }
  static QPixmap checkPicture() {
    // The bundled picture wins. Without one a tick is drawn in the theme colour on a transparent
    // 44 by 44 ground, its corner points far enough inside that the 5 wide pen is not cut off.
    QPixmap bundled = imageNamed("share_user_checked");
    if (!bundled.isNull()) return bundled;
    QPixmap drawn(44, 44);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColorWithName("navigation.backgroundcolor.portrait"), 5));
    p.drawPolyline(QPolygonF({QPointF(8, 22), QPointF(18, 32), QPointF(36, 12)}));
    return drawn;
  }
  QLabel *check;
  QLabel *name;
  QWidget *line;
};

}  // namespace zqshareui
