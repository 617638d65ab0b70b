// Builds the window of a form from its description: the one place where
// form data become widgets. Every control's object name is its control name
// and the window title is the form's title.
#pragma once

#include <QSize>
#include <memory>

#include "app/form_widget.h"
#include "forms/form_table.h"

namespace kettle {

// The descriptions give a form's outer size; the client area is that less a
// typical frame: a 4-pixel sizable border on each side and a 19-pixel
// caption (866 x 686 outer gives 858 x 659 inside, which holds MAINFORM's
// bottom bars at y = 644..658).
inline constexpr int kFrameBorder = 4;
inline constexpr int kCaptionHeight = 19;
QSize ClientSize(const FormDesc& desc);

// The form's window, hidden, with every control of the description.
std::unique_ptr<FormWidget> BuildForm(const FormDesc& desc);

}  // namespace kettle
