#include "app/control_handles.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

#include "app/form_builder.h"
#include "app/form_widget.h"
#include "app/qt_text.h"

namespace kettle {

FormWidget* FormSet::Get(FormId id) const {
  switch (id) {
    case FormId::ResultForm:
      return resultForm;
    case FormId::UnitDialog:
      return unitDialog;
    case FormId::MainForm:
      break;
  }
  return mainForm;
}

std::variant<ControlHandles, std::string> ControlHandles::Take(
    std::span<const ControlBinding> bindings, const FormSet& forms) {
  ControlHandles handles;
  for (const ControlBinding& binding : bindings) {
    FormWidget* form = forms.Get(binding.form);
    const QString name = FromUtf8(binding.name);
    QWidget* control =
        form == nullptr ? nullptr : form->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    if (control == nullptr) {
      const std::string formName(form == nullptr ? std::string_view("?") : form->desc().name);
      return "kettle-reboiler: the form " + formName + " has no control " +
             std::string(binding.name) + "; the program cannot start.";
    }
    handles.handles_.emplace(std::pair{binding.form, std::string(binding.name)}, control);
  }
  return handles;
}

QWidget& ControlHandles::Control(FormId form, std::string_view name) const {
  auto it = handles_.find(std::pair{form, std::string(name)});
  if (it == handles_.end()) throw std::out_of_range("no handle on control " + std::string(name));
  return *it->second;
}

std::string ControlHandles::Text(FormId form, std::string_view name) const {
  QWidget& control = Control(form, name);
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    text = edit->text();
  } else if (auto* label = qobject_cast<QLabel*>(&control)) {
    text = label->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    text = button->text();
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    text = group->title();
  }
  return text.toStdString();
}

void ControlHandles::SetText(FormId form, std::string_view name, std::string_view text) const {
  QWidget& control = Control(form, name);
  const QString value = FromUtf8(text);
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    edit->setText(value);
    edit->setCursorPosition(0);
  } else if (auto* label = qobject_cast<QLabel*>(&control)) {
    label->setText(value);
    FitTextToControl(*label);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
    button->setText(value);
  } else if (auto* group = qobject_cast<QGroupBox*>(&control)) {
    group->setTitle(value);
  }
}

void ControlHandles::Enable(FormId form, std::string_view name) const {
  Control(form, name).setEnabled(true);
}

void ControlHandles::Disable(FormId form, std::string_view name) const {
  Control(form, name).setEnabled(false);
}

}  // namespace kettle
