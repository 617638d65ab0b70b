// The handles on the controls the program addresses, taken in the order of
// the binding table and kept for the whole run: at start-up for the forms
// made then, and for FORM2 when it is made. Handlers reach the bound controls
// through them. A few find a control by name each
// time instead: the fluid names when the result table is shown, the input
// captions a message names, the unit button a case file presses, and the
// heat-flux label the program adds to the Result form.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "app/edit_name.h"
#include "forms/bindings.h"
#include "forms/form_table.h"

class QWidget;

namespace kettle {

class FormWidget;

// A form made on its first use rather than at start-up: FORM2 stays hidden
// until the first result, and making it costs the start-up a tenth of its
// time. `made` runs once, right after the form is made, before Get()
// returns it (it wires the form and resolves its handles).
class LateForm {
 public:
  LateForm(const FormDesc& desc, std::function<void(FormWidget&)> made);
  ~LateForm();
  LateForm(const LateForm&) = delete;
  LateForm& operator=(const LateForm&) = delete;

  // The form, made the first time.
  FormWidget& Get();
  // The form once made, else nullptr.
  FormWidget* IfMade() const { return form_.get(); }
  const FormDesc& desc() const { return desc_; }

 private:
  const FormDesc& desc_;
  std::function<void(FormWidget&)> made_;
  std::unique_ptr<FormWidget> form_;
};

// The three forms, by id.
struct FormSet {
  FormWidget* mainForm = nullptr;
  LateForm* resultForm = nullptr;
  FormWidget* unitDialog = nullptr;
  // The form, FORM2 made if it is not yet; nullptr only for a form the set
  // lacks.
  FormWidget* Get(FormId id) const;
  // The form if it has been made.
  FormWidget* IfMade(FormId id) const;
  // The description of the form, or nullptr for a form the set lacks.
  const FormDesc* Desc(FormId id) const;
};

class ControlHandles {
 public:
  // Takes a handle on every control of `bindings`, in order, on the forms
  // made; for a form not yet made the control is looked up in its
  // description, and the handle taken when the form is made. A control a form
  // lacks gives the message that ends the start-up instead.
  static std::variant<ControlHandles, std::string> Take(std::span<const ControlBinding> bindings,
                                                        const FormSet& forms);

  // Takes the handles on a form just made and writes the texts that waited
  // for it; nothing for a form whose handles are taken.
  void FormMade(FormId form) const;

  // The control behind a handle, its form made if it is not yet; throws
  // std::out_of_range for a control that has none (a fault of the program,
  // not of the user).
  QWidget& Control(FormId form, std::string_view name) const;

  // The text of an edit field, label, button or group frame (UTF-8).
  std::string Text(FormId form, std::string_view name) const;
  // A text for a form not yet made waits for it (the last text of each
  // control is written when it is made), so that the unit captions of
  // FORM2 do not make it.
  void SetText(FormId form, std::string_view name, std::string_view text) const;
  void Enable(FormId form, std::string_view name) const;
  void Disable(FormId form, std::string_view name) const;

  // The handles taken and still to take.
  std::size_t size() const { return handles_.size() + late_.size(); }

 private:
  FormSet forms_;
  // Taken on first need for a late form, hence mutable.
  mutable std::map<std::pair<FormId, std::string>, QWidget*, std::less<>> handles_;
  // The bindings of forms not yet made, in the table's order.
  mutable std::vector<ControlBinding> late_;
  // Texts for forms not yet made, in the order first written.
  mutable std::vector<std::tuple<FormId, std::string, std::string>> waiting_;
};

}  // namespace kettle
