#include "app/fluid_chooser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>
#include <utility>
#include <vector>

#include "app/qt_text.h"
#include "app/water_fills.h"

namespace kettle {
namespace {

// The dialog's captions, by the object name of their control.
struct Caption {
  const char* name;
  const char* text;
};
// clang-format off
constexpr Caption kCaptions[] = {
    {"title",           "流体を選ぶ（物性ライブラリ）"},
    {"sideGroup",       "物性値を入れる側"},
    {kFluidBoilingName, "蒸発側（シェル側）"},
    {"heatingLiquid",   "加熱側（管内、Tti の液）"},
    {"heatingSteam",    "加熱側（管内、Tti の飽和蒸気と凝縮液）"},
    {"pointGroup",      "蒸発側の温度"},
    {kFluidAtTsoName,   "Tso で（Ps はその沸点圧にする）"},
    {kFluidAtPsName,    "入力した Ps の沸点で（Tso を書き換える）"},
    {"searchLabel",     "名前で探す（日本語・英語）"},
    {kFluidAddName,     "混合物に加える ↓（Alt+A）"},
    {"mixtureGroup",    "混合物（空のときは一覧で選んだ成分）"},
    {kFluidMoleName,    "モル分率"},
    {kFluidMassName,    "質量分率"},
    {kFluidRemoveName,  "削除"},
    {"component",       "成分"},
    {"fractionHeader",  "分率"},
    {"ok",              "O K"},
    {"cancel",          "キャンセル"},
};
// clang-format on

QString CaptionOf(std::string_view name) {
  for (const Caption& c : kCaptions) {
    if (name == c.name) return FromUtf8(c.text);
  }
  return FromUtf8(name);
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QString ItemText(const ComponentChoice& c) {
  return FromUtf8(c.japanese) + QStringLiteral("\u3000") + FromUtf8(c.english);
}

class ChooserDialog : public QDialog {
 public:
  ChooserDialog(QWidget* parent, bool sensible)
      : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QString::fromLatin1(kFluidChooserName));
    setWindowTitle(CaptionOf("title"));
    auto* layout = new QVBoxLayout(this);

    auto* sides = new QGroupBox(CaptionOf("sideGroup"), this);
    auto* sideRow = new QHBoxLayout(sides);
    boiling_ = Named(new QRadioButton(CaptionOf(kFluidBoilingName), sides), kFluidBoilingName);
    heating_ =
        Named(new QRadioButton(CaptionOf(sensible ? "heatingLiquid" : "heatingSteam"), sides),
              kFluidHeatingName);
    boiling_->setChecked(true);
    sideRow->addWidget(boiling_);
    sideRow->addWidget(heating_);
    layout->addWidget(sides);

    points_ = new QGroupBox(CaptionOf("pointGroup"), this);
    auto* pointRow = new QHBoxLayout(points_);
    atTso_ = Named(new QRadioButton(CaptionOf(kFluidAtTsoName), points_), kFluidAtTsoName);
    atPs_ = Named(new QRadioButton(CaptionOf(kFluidAtPsName), points_), kFluidAtPsName);
    atTso_->setChecked(true);
    pointRow->addWidget(atTso_);
    pointRow->addWidget(atPs_);
    layout->addWidget(points_);
    connect(boiling_, &QRadioButton::toggled, points_, &QWidget::setEnabled);

    layout->addWidget(new QLabel(CaptionOf("searchLabel"), this));
    search_ = Named(new QLineEdit(this), kFluidSearchName);
    search_->setPlaceholderText(QStringLiteral("トルエン, toluene, n-butane …"));
    layout->addWidget(search_);
    list_ = Named(new QListWidget(this), kFluidListName);
    list_->setMinimumHeight(160);
    layout->addWidget(list_);
    add_ = Named(new QPushButton(CaptionOf(kFluidAddName), this), kFluidAddName);
    add_->setAutoDefault(false);
    layout->addWidget(add_, 0, Qt::AlignLeft);

    auto* mixture = new QGroupBox(CaptionOf("mixtureGroup"), this);
    auto* mixtureColumn = new QVBoxLayout(mixture);
    table_ = Named(new QTableWidget(0, 3, mixture), kFluidMixtureName);
    table_->setHorizontalHeaderLabels({CaptionOf("component"), CaptionOf("fractionHeader"), {}});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setMinimumHeight(100);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mixtureColumn->addWidget(table_);
    auto* basisRow = new QHBoxLayout;
    mole_ = Named(new QRadioButton(CaptionOf(kFluidMoleName), mixture), kFluidMoleName);
    mass_ = Named(new QRadioButton(CaptionOf(kFluidMassName), mixture), kFluidMassName);
    mole_->setChecked(true);
    basisRow->addWidget(mole_);
    basisRow->addWidget(mass_);
    basisRow->addStretch();
    mixtureColumn->addLayout(basisRow);
    layout->addWidget(mixture);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(CaptionOf("ok"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(CaptionOf("cancel"));
    layout->addWidget(buttons_);

    connect(search_, &QLineEdit::textChanged, this, [this] { Filter(); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { Check(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    search_->installEventFilter(this);
    list_->installEventFilter(this);
    Filter();
    search_->setFocus();
  }

 protected:
  // By keyboard alone: the arrow and page keys in the search field move
  // the list's current row (the first match is not always the one meant);
  // Enter in a fraction field goes back to the search for the next
  // component, where it would otherwise end the dialog half typed.
  // Alt+A adds the list's current row.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt+A adds at once from the search, the list or a fraction (a
    // mnemonic would click a moment later and leave the keyboard on the
    // button).
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::AltModifier) {
      Add();
      return true;
    }
    if (watched == search_ && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
         key->key() == Qt::Key_PageDown)) {
      QKeyEvent moved(QEvent::KeyPress, key->key(), Qt::NoModifier);
      QApplication::sendEvent(list_, &moved);
      search_->setFocus();  // the list would keep the keyboard
      return true;
    }
    if (watched != search_ && watched != list_ &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      search_->setFocus();
      search_->selectAll();
      return true;
    }
    return QDialog::eventFilter(watched, event);
  }

 public:
  FluidRequest Request() const {
    FluidRequest request;
    request.side = boiling_->isChecked() ? WaterSide::Boiling : WaterSide::Heating;
    request.point = atPs_->isChecked() ? FillPoint::kAtPs : FillPoint::kAtTso;
    request.fluid.basis =
        mass_->isChecked() ? props::FractionBasis::mass : props::FractionBasis::mole;
    if (parts_.empty()) {
      if (const auto* chosen = Current()) request.fluid.parts.push_back({chosen->component, ""});
      return request;
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const auto* field = table_->cellWidget(static_cast<int>(i), 1);
      request.fluid.parts.push_back(
          {parts_[i].component, static_cast<const QLineEdit*>(field)->text().toStdString()});
    }
    return request;
  }

 private:
  const ComponentChoice* Current() const {
    const int row = list_->currentRow();
    return row >= 0 && row < static_cast<int>(shown_.size())
               ? &shown_[static_cast<std::size_t>(row)]
               : nullptr;
  }

  // Each letter typed narrows the list; the first match is current, so
  // that Enter takes it.
  void Filter() {
    shown_ = SearchComponents(search_->text().toStdString());
    list_->clear();
    for (const ComponentChoice& c : shown_) list_->addItem(ItemText(c));
    if (!shown_.empty()) list_->setCurrentRow(0);
    Check();
  }

  void Add() {
    const ComponentChoice* chosen = Current();
    if (chosen == nullptr) return;
    for (const ComponentChoice& part : parts_) {
      if (part.component == chosen->component) return;  // once in a mixture
    }
    parts_.push_back(*chosen);
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(ItemText(*chosen)));
    auto* fraction = new QLineEdit(table_);
    fraction->setObjectName(QString::fromLatin1(kFluidFractionName) + QString::number(row));
    table_->setCellWidget(row, 1, fraction);
    fraction->installEventFilter(this);
    auto* remove = new QPushButton(CaptionOf(kFluidRemoveName), table_);
    remove->setObjectName(QString::fromLatin1(kFluidRemoveName) + QString::number(row));
    remove->setAutoDefault(false);
    table_->setCellWidget(row, 2, remove);
    connect(remove, &QPushButton::clicked, this, [this, remove] { Remove(remove); });
    fraction->setFocus();
    Check();
  }

  void Remove(const QPushButton* remove) {
    for (int row = 0; row < table_->rowCount(); ++row) {
      if (table_->cellWidget(row, 2) != remove) continue;
      table_->removeRow(row);
      parts_.erase(parts_.begin() + row);
      break;
    }
    // The rows' names follow their places.
    for (int row = 0; row < table_->rowCount(); ++row) {
      table_->cellWidget(row, 1)->setObjectName(QString::fromLatin1(kFluidFractionName) +
                                                QString::number(row));
      table_->cellWidget(row, 2)->setObjectName(QString::fromLatin1(kFluidRemoveName) +
                                                QString::number(row));
    }
    Check();
  }

  // OK needs a fluid: the table's, or the list's current component.
  void Check() {
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!parts_.empty() || Current() != nullptr);
    add_->setEnabled(Current() != nullptr);
  }

  QRadioButton* boiling_;
  QRadioButton* heating_;
  QGroupBox* points_;
  QRadioButton* atTso_;
  QRadioButton* atPs_;
  QLineEdit* search_;
  QListWidget* list_;
  QPushButton* add_;
  QTableWidget* table_;
  QRadioButton* mole_;
  QRadioButton* mass_;
  QDialogButtonBox* buttons_;
  std::vector<ComponentChoice> shown_;
  std::vector<ComponentChoice> parts_;
};

}  // namespace

AskFluid FluidChooserDialog(QWidget* parent) {
  return [parent](bool sensible) -> std::optional<FluidRequest> {
    ChooserDialog dialog(parent, sensible);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
  };
}

void FluidChooser::AskAndFill(bool sensible) {
  if (fills_.Busy()) return fills_.Say(std::string(kFluidBusy));
  if (const std::optional<FluidRequest> request = ask_(sensible)) {
    fills_.FillChosen(request->side, request->fluid, request->point);
  }
}

}  // namespace kettle
