// Water and steam from the tables in the window program: the Input form's
// context-menu entries (and their shortcuts) that fill the boiling side at
// Tso or the heating side at Tti (calc/water_fill.h), and the one undo that
// puts back every text the last fill changed. Each says what it did in one
// line of the Report window; during a calculation or a wait nothing changes,
// and the line is written once the running handler has ended, as the case
// files do. A boiling-side fill also gives the checks beside the results
// water's constants (the check key ShellFluid = water, and no Pc, M or
// ShellMixture of a fluid chosen before), a heating-side fill TubeFluid =
// water; the undo puts them back.
//
// The fluid chooser's fill (app/fluid_chooser.h) goes through the same
// apply and the same one undo: its texts, the fluid-name field of FORM3 it
// writes where empty, and the check keys it sets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/handler_context.h"
#include "calc/water_fill.h"

namespace kettle {

class PressQueue;

// The context-menu entries (Ctrl+B, Ctrl+T, Ctrl+Z).
inline constexpr const char* kWaterBoilingEntry = "蒸発側に水の物性値を入れる（Tso の飽和水）";
inline constexpr const char* kWaterHeatingEntry = "加熱側に水の物性値を入れる（Tti）";
inline constexpr const char* kWaterUndoEntry = "物性値の入力を元に戻す";

inline constexpr std::string_view kWaterBusy = "★ 計算中・入力待ちの間は水の物性値を入れられません";
inline constexpr std::string_view kWaterUndoBusy = "★ 計算中・入力待ちの間は元に戻せません";
inline constexpr std::string_view kWaterNothingToUndo = "★ 元に戻す物性値の入力はありません";
// "★ 物性値の入力を元に戻しました：Ps Cs ...": the keys whose texts came back.
inline constexpr std::string_view kWaterUndone = "★ 物性値の入力を元に戻しました：";

class WaterFills {
 public:
  WaterFills(HandlerContext& ctx, PressQueue& queue);

  void Fill(WaterSide side);
  // A fill of a chosen fluid (calc/water_fill.h's FillChosenFluid) on the
  // texts of the forms now.
  void FillChosen(WaterSide side, const ChosenFluid& fluid, FillPoint point);
  void Undo();
  bool CanUndo() const { return !undo_.empty(); }
  bool Busy() const;
  void Say(std::string line);

  // The texts of the forms as a fill reads them: the temperature and
  // pressure fields' captions as shown, for the refusals.
  FormTexts TextsToFill() const;

 private:
  // Writes a fill's texts and check keys (index, text), keeping what they
  // replace for the undo, and says its line; a refusal changes nothing.
  void Apply(const WaterFill& fill, const std::vector<std::pair<std::size_t, std::string>>& checks);

  HandlerContext& ctx_;
  PressQueue& queue_;
  // The texts before the last fill, by control, with the keys for the line.
  std::vector<std::pair<int, std::string>> undo_;
  std::string undoKeys_;
  // The check keys before the last fill set them.
  std::vector<std::pair<std::size_t, std::string>> undoChecks_;
};

}  // namespace kettle
