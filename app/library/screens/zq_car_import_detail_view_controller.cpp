#include "app/library/screens/zq_car_import_detail_view_controller.h"

#include <QDynamicPropertyChangeEvent>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_item_button.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/library/zq_library_form_rules.h"
#include "app/system/qmtk_network_util.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_change_filter.h"

namespace {

namespace plateRules = ZQLibraryFormRules;

constexpr int kPlateRowHeight = 48;
constexpr int kPlateSendHeight = 40;

}  // namespace

ZQCarImportDetailViewController::ZQCarImportDetailViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQCarImportDetailViewController");
}

ZQCarImportDetailViewController::~ZQCarImportDetailViewController() = default;

bool ZQCarImportDetailViewController::event(QEvent *e) {
  if (e->type() == QEvent::DynamicPropertyChange) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
    const QVariant value = property(name.constData());
    if (name == "deviceInfo" && value.metaType() == QMetaType::fromType<Device>()) {
      deviceInfo = value.value<Device>();
    } else if (name == "fileInfo" &&
               value.metaType() == QMetaType::fromType<std::shared_ptr<ZQCarFileInfo>>()) {
      fileInfo = value.value<std::shared_ptr<ZQCarFileInfo>>();
      if (titleLable) titleLable->setText(QString::fromStdString(fileInfo->fileName));
    }
  }
  return ZQBaseViewController::event(e);
}

void ZQCarImportDetailViewController::initViews() {
  installNavigationBar();
  titleLable = navigationTitleLabel;
  titleLable->setObjectName("titleLable");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQCarImportDetailViewController { background: $groundLight; }"));
  if (fileInfo) titleLable->setText(QString::fromStdString(fileInfo->fileName));

  auto *row = new QWidget(this);
  row->setObjectName("carNumberView");
  row->setAttribute(Qt::WA_StyledBackground);
  row->setStyleSheet(ZQKitStyle::sheet("QWidget#carNumberView { background: $white; }"));
  auto *caption = new QLabel(localizedText("车牌号"), row);
  caption->setObjectName("carNumberCaption");
  zqSetRole(caption, "body");
  caption->setGeometry(16, 0, 96, kPlateRowHeight);
  carNumberTextField = new QLineEdit(row);
  carNumberTextField->setObjectName("carNumberTextField");
  carNumberTextField->setPlaceholderText(localizedText("请输入车牌号"));
  zqSetRole(carNumberTextField, "clearBodyField");

  sureButton = new QPushButton(localizedText("确定"), this);
  sureButton->setObjectName("sureButton");
  // Disabled until something is typed.
  ZQBaseItemButton::setCustomaryButton(sureButton);
  sureButton->setStyleSheet(sureButton->styleSheet() + ZQKitStyle::customaryTitle());
}

void ZQCarImportDetailViewController::initListener() {
  ZQBaseViewController::initListener();
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this, [this] { backController(); });
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
  platform::ui::TextChangeFilter::install(
      carNumberTextField, [this](int position, int length, const QString &replacement) {
        return textFieldShouldChangeCharacters(position, length, replacement);
      });
  connect(carNumberTextField, &QLineEdit::textChanged, this, [this] { textFieldDidChange(); });
}

bool ZQCarImportDetailViewController::textFieldShouldChangeCharacters(int position, int length,
                                                                      const QString &replacement) {
  const QString after = carNumberTextField->text().replace(position, length, replacement);
  sureButton->setEnabled(!after.isEmpty());
  return true;
}

void ZQCarImportDetailViewController::textFieldDidChange() {
  zqLibraryLimitBytes(carNumberTextField, plateRules::kNameLimit);
  // A text set whole (a clear, a paste the filter let through) decides too.
  sureButton->setEnabled(!carNumberTextField->text().isEmpty());
}

void ZQCarImportDetailViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar) {
    const auto insets = zqLibraryFormInsets(this);
    if (!insets) return;
    letfBarBtnLeftConstrait = insets->left;
    topNavigationViewHight = insets->topBar;
    bar->setMetrics(insets->topBar, insets->left, insets->left);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !carNumberTextField) return;
  const int left = letfBarBtnLeftConstrait;
  const int w = std::max(0, width() - 2 * left);
  QWidget *row = carNumberTextField->parentWidget();
  row->setGeometry(left, contentTop() + 16, w, kPlateRowHeight);
  carNumberTextField->setGeometry(112, 0, std::max(0, w - 112 - 16), kPlateRowHeight);
  sureButton->setGeometry(left + 47, row->geometry().bottom() + 40, std::max(0, w - 94),
                          kPlateSendHeight);
}

nlohmann::json ZQCarImportDetailViewController::setCarJsonEnable(const ZQCarDetialInfo &car) const {
  return ZQLibraryRecords::carBody(car);
}

void ZQCarImportDetailViewController::sureButtonClick() {
  const std::string plate = carNumberTextField->text().toStdString();
  switch (plateRules::plateSendCheck(QMTKNetworkUtil::isConnected(), plate)) {
    case plateRules::SendCheck::NoNetwork:
      QMTKToast::showErrorWithText(localizedText("当前网络不可用").toStdString());
      return;
    case plateRules::SendCheck::BlankPlate:
      QMTKToast::showWarnWithText(localizedText("不能为空").toStdString());
      return;
    default: break;
  }
  QMTKProgressHUD::showLoading();
  const nlohmann::json body = setCarJsonEnable(plateRules::plateOf(plate, zqLibraryNow()));
  const auto send = ZQLibraryImportServices::current().setCarLibrariesInfo;
  const Device device = deviceInfo;
  const int32_t library = fileInfo ? fileInfo->ID : 0;
  QPointer<ZQCarImportDetailViewController> self(this);
  platform::DispatchQueue::global()->async([self, send, device, library, body] {
    auto answer = [self](int64_t code, const nlohmann::json &response) {
      platform::mainQueue()->async([self, code, response] {
        if (self)
          self->applyReply(code, response);
        else
          QMTKProgressHUD::dismiss();
      });
    };
    if (send)
      send(device, library, body, answer);
    else
      answer(-1, nullptr);
  });
}

void ZQCarImportDetailViewController::applyReply(int64_t code, const nlohmann::json &response) {
  // A device that refuses the plate in "ResponseCode" refused it.
  const int64_t result = ZQLibraryRecords::plateImportResult(code, response);
  QMTKProgressHUD::dismiss();
  const std::string title = titleLable->text().toStdString();
  if (result != 0) {
    zqLibraryPushResultPage(this, result, title, [] {});
    return;
  }
  QPointer<ZQCarImportDetailViewController> self(this);
  zqLibraryPushResultPage(this, 0, title, [self] {
    if (!self) return;
    self->carNumberTextField->clear();
    self->sureButton->setEnabled(false);
  });
}

void ZQCarImportDetailViewController::backController() {
  if (carNumberTextField->text().isEmpty()) {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
    return;
  }
  QPointer<ZQCarImportDetailViewController> self(this);
  showAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("返回将不保留信息，是否返回？"), 1, this, localizedText("否"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(self->showAlert, 0);
      },
      localizedText("是"),
      [self] {
        if (self) self->alertViewClickedButtonAtIndex(self->showAlert, 1);
      });
}

void ZQCarImportDetailViewController::alertViewClickedButtonAtIndex(QMessageBox *alert, int index) {
  if (alert != showAlert || index != 1) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

bool ZQCarImportDetailViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  return carNumberTextField->text().isEmpty() &&
         ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}
