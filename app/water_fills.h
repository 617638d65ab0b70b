// Water and steam from the tables in the window program: the Input form's
// context-menu entries (and their shortcuts) that fill the boiling side at
// Tso or the heating side at Tti (calc/water_fill.h), and the one undo that
// puts back every text the last fill changed. Each says what it did in one
// line of the Report window; during a calculation or a wait nothing changes,
// and the line is written once the running handler has ended, as the case
// files do. A boiling-side fill also gives the checks beside the results
// water's constants (the check key ShellFluid = water), which the undo puts
// back.
#pragma once

#include <optional>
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
  void Undo();
  bool CanUndo() const { return !undo_.empty(); }

 private:
  bool Busy() const;
  void Say(std::string line);

  HandlerContext& ctx_;
  PressQueue& queue_;
  // The texts before the last fill, by control, with the keys for the line.
  std::vector<std::pair<int, std::string>> undo_;
  std::string undoKeys_;
  // The check keys ShellFluid and ShellMixture before a boiling-side fill
  // set the one to water and emptied the other (a case may not name two
  // boiling liquids).
  std::optional<std::string> undoFluid_;
  std::string undoMixture_;
};

}  // namespace kettle
