// The Report window: MAINFORM's own client area used as a character grid of
// 120 columns by 100 rows, drawn under the controls in the form's
// fixed-pitch face. It is the TextSurface the handlers write to and read
// typed answers from. The part of the grid on view follows the text cursor,
// so the line being written or typed is always visible.
#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/text_grid.h"
#include "text/text_surface.h"

class QEventLoop;
class QMenu;
class QPainter;
class QRect;
class QKeyEvent;
class QInputMethodEvent;
class QContextMenuEvent;

namespace kettle {

class FormWidget;
class ProgramEnd;

class ReportWindow : public TextSurface {
 public:
  // Cells are half the character height wide: 9 x 18 pixels at height 18.
  ReportWindow(FormWidget& form, ProgramEnd& programEnd);
  ~ReportWindow() override;

  void Clear() override;
  void MoveCursor(int column, int row) override;
  void WriteLine(std::string_view text) override;
  std::string ReadLine(std::string_view prompt) override;
  void WaitForKey() override;

  const TextGrid& grid() const { return grid_; }
  // The first grid row on view.
  int topRow() const { return topRow_; }
  int visibleRows() const;
  int cellWidth() const { return cellWidth_; }
  int cellHeight() const { return cellHeight_; }

  // The context menu of the Report window area (the clipboard entries), for
  // the program's further entries.
  QMenu& contextMenu() const { return *copyMenu_; }

  enum class Wait { None, Key, Line };
  Wait waiting() const { return wait_; }
  // Called when a wait begins (for a test that must act inside the wait).
  std::function<void(Wait)> onWaitStarted;

 private:
  void Paint(QPainter& painter, const QRect& dirty) const;
  bool OnKey(QKeyEvent& event);
  void OnInputMethod(QInputMethodEvent& event);
  void OnContextMenu(QContextMenuEvent& event);
  void Type(const QString& text);
  void RunWait(Wait wait);
  void FollowCursor();
  void Changed();

  FormWidget& form_;
  ProgramEnd& programEnd_;
  TextGrid grid_;
  QFont font_;
  int cellWidth_;
  int cellHeight_;
  int topRow_ = 0;

  Wait wait_ = Wait::None;
  QEventLoop* loop_ = nullptr;
  std::string typed_;
  std::vector<TextGrid::Placed> typedCells_;
  std::vector<std::size_t> typedBytes_;
  std::unique_ptr<QMenu> copyMenu_;
};

}  // namespace kettle
