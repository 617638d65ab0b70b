#include "app/control_handles.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

#include "app/form_builder.h"
#include "app/form_widget.h"
#include "app/qt_text.h"

namespace kettle {

LateForm::LateForm(const FormDesc& desc, std::function<void(FormWidget&)> made)
    : desc_(desc), made_(std::move(made)) {}

LateForm::~LateForm() = default;

FormWidget& LateForm::Get() {
  if (!form_) {
    form_ = BuildForm(desc_);
    if (made_) made_(*form_);
  }
  return *form_;
}

FormWidget* FormSet::Get(FormId id) const {
  switch (id) {
    case FormId::ResultForm:
      return resultForm == nullptr ? nullptr : &resultForm->Get();
    case FormId::UnitDialog:
      return unitDialog;
    case FormId::MainForm:
      break;
  }
  return mainForm;
}

FormWidget* FormSet::IfMade(FormId id) const {
  if (id == FormId::ResultForm) return resultForm == nullptr ? nullptr : resultForm->IfMade();
  return Get(id);
}

const FormDesc* FormSet::Desc(FormId id) const {
  if (id == FormId::ResultForm) return resultForm == nullptr ? nullptr : &resultForm->desc();
  const FormWidget* form = Get(id);
  return form == nullptr ? nullptr : &form->desc();
}

namespace {

QWidget* FindBound(FormWidget& form, std::string_view name) {
  return form.findChild<QWidget*>(FromUtf8(name), Qt::FindDirectChildrenOnly);
}

void WriteText(QWidget& control, std::string_view text) {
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

}  // namespace

std::variant<ControlHandles, std::string> ControlHandles::Take(
    std::span<const ControlBinding> bindings, const FormSet& forms) {
  ControlHandles handles;
  handles.forms_ = forms;
  for (const ControlBinding& binding : bindings) {
    FormWidget* form = forms.IfMade(binding.form);
    const FormDesc* desc = forms.Desc(binding.form);
    QWidget* control = form == nullptr ? nullptr : FindBound(*form, binding.name);
    // A form made later gets every control of its description.
    const bool later = form == nullptr && desc != nullptr && FindControl(*desc, binding.name);
    if (control == nullptr && !later) {
      const std::string formName(desc == nullptr ? std::string_view("?") : desc->name);
      return "kettle-reboiler: the form " + formName + " has no control " +
             std::string(binding.name) + "; the program cannot start.";
    }
    if (later) {
      handles.late_.push_back(binding);
    } else {
      handles.handles_.emplace(std::pair{binding.form, std::string(binding.name)}, control);
    }
  }
  return handles;
}

void ControlHandles::FormMade(FormId form) const {
  FormWidget* made = forms_.IfMade(form);
  if (made == nullptr) return;
  bool taken = false;
  for (const ControlBinding& binding : late_) {
    if (binding.form != form) continue;
    QWidget* control = FindBound(*made, binding.name);
    if (control == nullptr) {
      throw std::logic_error("the form " + std::string(made->desc().name) + " was made without " +
                             std::string(binding.name));
    }
    handles_.emplace(std::pair{binding.form, std::string(binding.name)}, control);
    taken = true;
  }
  if (!taken) return;
  std::erase_if(late_, [form](const ControlBinding& binding) { return binding.form == form; });
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, name, text] : waiting) {
    if (id == form) {
      WriteText(Control(id, name), text);
    } else {
      waiting_.emplace_back(id, std::move(name), std::move(text));
    }
  }
}

QWidget& ControlHandles::Control(FormId form, std::string_view name) const {
  auto it = handles_.find(std::pair{form, std::string(name)});
  if (it == handles_.end() && forms_.Get(form) != nullptr) {
    FormMade(form);
    it = handles_.find(std::pair{form, std::string(name)});
  }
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
  const bool late = std::any_of(late_.begin(), late_.end(), [&](const ControlBinding& binding) {
    return binding.form == form && binding.name == name;
  });
  if (late && forms_.IfMade(form) == nullptr) {
    for (auto& [id, waitingName, waitingText] : waiting_) {
      if (id == form && waitingName == name) {
        waitingText = text;
        return;
      }
    }
    waiting_.emplace_back(form, std::string(name), std::string(text));
    return;
  }
  WriteText(Control(form, name), text);
}

void ControlHandles::Enable(FormId form, std::string_view name) const {
  Control(form, name).setEnabled(true);
}

void ControlHandles::Disable(FormId form, std::string_view name) const {
  Control(form, name).setEnabled(false);
}

}  // namespace kettle
