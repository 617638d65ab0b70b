// 「流体を選んで物性値を入れる…」 of the Input form's context menu (Ctrl+F):
// a dialog that chooses a fluid of the component library for either side,
// and the fill of that side from it (calc/water_fill.h's FillChosenFluid)
// through the water fills' apply and their one undo (app/water_fills.h).
//
// The dialog: the side (the boiling side at Tso, or at the bubble point of
// the typed Ps; the heating side at Tti), a search field whose every letter
// narrows the list of components (Japanese or English names), and the
// mixture's table (components with their fractions, mole or mass). OK with
// an empty table fills the component the list has current; with rows, the
// table's fluid. By keyboard alone: the arrow keys in the search field move
// the list's current row, Alt+A adds it to the mixture with the keyboard in
// its fraction field, Enter there goes back to the search field, and Enter
// in the search field is OK. During a calculation or a wait no dialog
// opens: one line says so.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "calc/water_fill.h"

class QWidget;

namespace kettle {

class WaterFills;

// The menu entry, and its refusal while the program calculates or waits.
inline constexpr const char* kFluidChooserEntry = "流体を選んで物性値を入れる…";
inline constexpr std::string_view kFluidBusy =
    "★ 計算中・入力待ちの間は流体の物性値を入れられません";

// The object names of the dialog and its controls, for the tests.
inline constexpr const char* kFluidChooserName = "FluidChooser";
inline constexpr const char* kFluidSearchName = "search";
inline constexpr const char* kFluidListName = "components";
inline constexpr const char* kFluidAddName = "add";
inline constexpr const char* kFluidMixtureName = "mixture";
// The fraction field of the mixture's row n: "fraction0", "fraction1", ...
inline constexpr const char* kFluidFractionName = "fraction";
inline constexpr const char* kFluidRemoveName = "remove";
inline constexpr const char* kFluidBoilingName = "boiling";
inline constexpr const char* kFluidHeatingName = "heating";
inline constexpr const char* kFluidAtTsoName = "atTso";
inline constexpr const char* kFluidAtPsName = "atPs";
inline constexpr const char* kFluidMoleName = "mole";
inline constexpr const char* kFluidMassName = "mass";

struct FluidRequest {
  WaterSide side = WaterSide::Boiling;
  ChosenFluid fluid;
  FillPoint point = FillPoint::kAtTso;
};

// Asks for the fluid; std::nullopt when cancelled. `sensible` names the
// heating side's state in the side's caption (a liquid, or condensing).
using AskFluid = std::function<std::optional<FluidRequest>(bool sensible)>;

// The program's own dialog, in Japanese, over `parent`.
AskFluid FluidChooserDialog(QWidget* parent);

class FluidChooser {
 public:
  FluidChooser(WaterFills& fills, AskFluid ask) : fills_(fills), ask_(std::move(ask)) {}

  // The menu entry: refused while busy; otherwise asks and fills.
  void AskAndFill(bool sensible);

 private:
  WaterFills& fills_;
  AskFluid ask_;
};

}  // namespace kettle
