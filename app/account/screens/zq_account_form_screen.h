#pragma once
// What the account page and its change screens share: the custom bar laid
// out again on every pass (the notched-screen rule), a column of rows under
// it, the send buttons' look (theme colour, grey when disabled, round), the
// input checks' messages shown as toasts, and the screens' texts.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include "app/kit/screens/zq_base_home_view_controller.h"

class ZQAppStorage;

namespace zqaccountpage {

// The localised text of a key.
QString text(const char *key);
// The store the account screens read and write (the cloud clients' own).
ZQAppStorage &storage();
// The input checks' messages go to the toast presenter from now on.
void installInputToasts();
// The send buttons' look; the button starts disabled.
void styleSendButton(QPushButton *button);
// A text field with the clear button while editing.
QLineEdit *makeField(QWidget *parent, const char *objectName, const char *placeholderKey);
// Only the digits 0 to 9, at most `limit` of them (a paste is cut).
void limitDigits(QLineEdit *field, int64_t limit);
// Seconds since 1970 on the platform clock, truncated.
int64_t nowSeconds();

}  // namespace zqaccountpage

// A base screen with the bar and a column of rows.
template <class Base>
class ZQAccountColumnScreen : public Base {
 public:
  using Base::Base;

 protected:
  void installColumn(const char *titleKey) {
    this->installNavigationBar();
    this->navigationTitleLabel->setText(zqaccountpage::text(titleKey));
    content = new QWidget(this);
    content->setObjectName("content");
    column = new QVBoxLayout(content);
    column->setContentsMargins(20, 30, 20, 20);
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop);
  }
  void viewDidLayoutSubviews() override {
    if (auto *bar = this->navigationBar()) {
      if (auto m = ZQBaseViewController::currentNavigationBarMetrics(this))
        bar->setMetrics(m->height, m->sideInset, m->sideInset);
    }
    Base::viewDidLayoutSubviews();
    if (content) {
      const int top = this->contentTop();
      content->setGeometry(0, top, this->width(), std::max(0, this->height() - top));
    }
  }
  QLabel *addLabel(const char *objectName, const QString &text) {
    auto *label = new QLabel(text, content);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    column->addWidget(label);
    return label;
  }
  QPushButton *addSendButton(const char *objectName, const char *titleKey) {
    auto *button = new QPushButton(zqaccountpage::text(titleKey), content);
    button->setObjectName(objectName);
    zqaccountpage::styleSendButton(button);
    column->addSpacing(16);
    column->addWidget(button);
    return button;
  }

  QWidget *content = nullptr;
  QVBoxLayout *column = nullptr;
};
