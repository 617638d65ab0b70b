#include "forms/unit_captions.h"

namespace kettle {
namespace {

constexpr FormId M = FormId::MainForm;
constexpr FormId R = FormId::ResultForm;

constexpr UnitCaption kInputCaptions[] = {
    {M, "TEXT6", "伝熱管熱伝導率(kcal/mhC)", "伝熱管熱伝導率(W/mK)"},
    {M, "TEXT12", "蒸発側蒸気温度(℃)", "蒸発蒸気温度(K)"},
    {M, "TEXT13", "蒸発側液温度(℃)", "蒸発側液温度(K)"},
    {M, "TEXT14", "蒸発蒸気圧力(kg/cm2)", "蒸発蒸気圧力(MPa)"},
    {M, "TEXT16", "蒸発側液の比熱(kca/kgC)", "蒸発側液の比熱(kJ/kgK)"},
    {M, "TEXT51", "蒸発側動粘性係数(m2/h)", "蒸発側動粘性係数(m2/s)"},
    {M, "TEXT52", "蒸発側液体の体積膨張率(1/C)", "蒸発側液体の体積膨張率(1/K)"},
    {M, "TEXT21", "蒸発潜熱(kcal/kg)", "蒸発潜熱(kJ/kg)"},
    {M, "TEXT35", "蒸発側汚れ係数(m2hC/kcal)", "蒸発側汚れ係数(m2K/W)"},
    {M, "TEXT34", "加熱側汚れ係数(m2hC/kcal)", "加熱側汚れ係数(m2K/W)"},
    {M, "TEXT22", "加熱側入側温度(℃)", "加熱側入側温度(K)"},
    {M, "TEXT23", "加熱側液比熱(kcal/kgC)", "加熱側液比熱(kJ/kgK)"},
    {M, "TEXT24", "加熱側液熱伝導率(kcal/mhC)", "加熱側液熱伝導率(W/mK)"},
    {M, "TEXT33", "加熱側凝縮液熱動粘性係数(m2/h)", "加熱側凝縮液熱動粘性係数(m2/s)"},
    {M, "TEXT27", "加熱側凝縮潜熱(kcal/kg)", "加熱側凝縮潜熱(kJ/kg)"},
    // Ks is typed in W/(m K) in SI units like the two other conductivities;
    // in engineering units the caption stays the one of the form.
    {M, "TEXT17", "蒸発側液の熱伝導率（kcal/mhC)", "蒸発側液の熱伝導率(W/mK)"},
};

// clang-format off
constexpr UnitCaption kResultCaptions[] = {
    {R, "TEXT58", "℃", " K"},
    {R, "TEXT59", "kg/h", " kg/s"},
    {R, "TEXT67", "kg/h", " kg/s"},
    {R, "TEXT61", "℃", " K"},
    {R, "TEXT62", "℃", " K"},
    {R, "TEXT76", "k/h", " kg/s"},
    {R, "TEXT66", "℃", " K"},
};
// clang-format on

constexpr UnitCaption kGridUnitCells[] = {
    {R, "EDIT65", "     kcal/h", "        kW"},
    {R, "EDIT66", "     kcal/m2hC", "      kJ/m2k"},
    {R, "EDIT67", "     kcal/m2hC", "      kJ/m2k"},
    {R, "EDIT72", "      kg/h", "       kg/s"},
    {R, "EDIT76", "      kg/h", "       kg/s"},
    {R, "EDIT84", "      mmAq", "        Pa"},
    {R, "EDIT88", "       ℃", "        K"},
    {R, "EDIT78", "       ℃", "        K"},
};

}  // namespace

std::span<const UnitCaption> InputFormUnitCaptions() { return kInputCaptions; }
std::span<const UnitCaption> ResultFormUnitCaptions() { return kResultCaptions; }
std::span<const UnitCaption> ResultGridUnitCells() { return kGridUnitCells; }

}  // namespace kettle
