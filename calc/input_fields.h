// The input fields of a design case, once: for every input the control it
// is typed into, its key (the label the program prints, and the key of a
// case file), the design-case field it fills, what it holds and the units
// it is typed in, and how the typed number becomes the internal one. The
// input reading and its conversions, the start button, the calculation's
// fresh case, the case files and kettle-calc's help all read this table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "calc/design_case.h"
#include "calc/form_texts.h"

namespace kettle {

// How a typed number becomes the number the calculation holds.
enum class TypedAs {
  Held,         // as typed, in both unit systems
  Millimetres,  // millimetres in both unit systems, held in metres (x 0.001 in double)
  Temperature,  // degrees Celsius in engineering units (+ 273), kelvin as typed in SI units
  SiDivided,    // as typed in engineering units; in SI units divided by `siFactor`
  SiMultiplied  // as typed in engineering units; in SI units multiplied by `siFactor`
};

// The units of one kind of input. The SI factor is a binary32 number, the
// number the display conversions of the results use; the conversion runs in
// double on the typed binary32 value and is rounded once.
struct InputUnit {
  std::string_view engineering;  // the unit typed in engineering units
  std::string_view si;           // the unit typed in SI units
  TypedAs typed;
  float siFactor = 1.0f;
};

// clang-format off
inline constexpr InputUnit kUnitless       {"-",         "-",      TypedAs::Held};
inline constexpr InputUnit kOptionCode     {"",          "",       TypedAs::Held};
inline constexpr InputUnit kMillimetre     {"mm",        "mm",     TypedAs::Millimetres};
inline constexpr InputUnit kDegree         {"deg",       "deg",    TypedAs::Held};
inline constexpr InputUnit kTemperature    {"degC",      "K",      TypedAs::Temperature};
inline constexpr InputUnit kConductivity   {"kcal/mhC",  "W/mK",   TypedAs::SiDivided,    1.163f};
inline constexpr InputUnit kSpecificHeat   {"kcal/kgC",  "kJ/kgK", TypedAs::SiDivided,    4.1863f};
inline constexpr InputUnit kLatentHeat     {"kcal/kg",   "kJ/kg",  TypedAs::SiDivided,    4.1863f};
inline constexpr InputUnit kPressure       {"kg/cm2",    "MPa",    TypedAs::SiDivided,    0.1f};
inline constexpr InputUnit kViscosity      {"m2/h",      "m2/s",   TypedAs::SiMultiplied, 3600.0f};
inline constexpr InputUnit kFouling        {"m2hC/kcal", "m2K/W",  TypedAs::SiMultiplied, 1.163f};
inline constexpr InputUnit kSurfaceTension {"kg/m",      "kg/m",   TypedAs::Held};
inline constexpr InputUnit kDensity        {"kg/m3",     "kg/m3",  TypedAs::Held};
inline constexpr InputUnit kExpansion      {"1/C",       "1/K",    TypedAs::Held};
inline constexpr InputUnit kMassFlow       {"t/h",       "t/h",    TypedAs::Held};
inline constexpr InputUnit kPerInch        {"1/inch",    "1/inch", TypedAs::Held};
// clang-format on

struct InputField {
  int edit;              // EDITn (OnUnitDialog: of FORM3; otherwise of MAINFORM)
  std::string_view key;  // the field's label, the key of a case file
  float DesignCase::*field;
  std::string_view meaning;  // what the caption asks for
  const InputUnit* unit;
};

// Every input, in the order of the design case and of a case file: the
// quantities by control, then the option codes. EDIT23 fills two fields,
// Dvt and Win; the heating mode decides which one the calculation uses.
// clang-format off
inline constexpr InputField kInputFields[] = {
    {1,  "TL",  &DesignCase::TL,  "tube length",                             &kMillimetre},
    {2,  "Di",  &DesignCase::Di,  "tube inside diameter",                    &kMillimetre},
    {3,  "Do",  &DesignCase::Do,  "tube outside (root) diameter",            &kMillimetre},
    {4,  "Nt",  &DesignCase::Nt,  "number of tubes",                         &kUnitless},
    {5,  "Pz",  &DesignCase::Pz,  "tube pitch / outermost tube diameter",    &kUnitless},
    {6,  "Km",  &DesignCase::Km,  "tube wall thermal conductivity",          &kConductivity},
    {7,  "Deg", &DesignCase::Deg, "inner angle of the tube layout",          &kDegree},
    {9,  "Tso", &DesignCase::Tso, "evaporating vapour temperature",          &kTemperature},
    {10, "Tsi", &DesignCase::Tsi, "evaporating-side liquid temperature",     &kTemperature},
    {11, "Ps",  &DesignCase::Ps,  "evaporating vapour pressure",             &kPressure},
    {12, "Ms",  &DesignCase::Ms,  "tube material factor (Cu 1, Cr steel .7)",   &kUnitless},
    {13, "Cs",  &DesignCase::Cs,  "boiling liquid specific heat",            &kSpecificHeat},
    {14, "Ks",  &DesignCase::Ks,  "boiling liquid thermal conductivity",     &kConductivity},
    {15, "Be",  &DesignCase::Be,  "boiling liquid surface tension",          &kSurfaceTension},
    {16, "Ds",  &DesignCase::Ds,  "boiling liquid density",                  &kDensity},
    {17, "Dvs", &DesignCase::Dvs, "boiling vapour density",                  &kDensity},
    {18, "Hfs", &DesignCase::Hfs, "boiling-side latent heat of evaporation", &kLatentHeat},
    {19, "Tti", &DesignCase::Tti, "heating-side inlet temperature",          &kTemperature},
    {20, "Ct",  &DesignCase::Ct,  "heating-side liquid specific heat",       &kSpecificHeat},
    {21, "Kt",  &DesignCase::Kt,  "heating-side thermal conductivity",       &kConductivity},
    {22, "Dt",  &DesignCase::Dt,  "heating-side liquid density",             &kDensity},
    {23, "Dvt", &DesignCase::Dvt, "heating steam density (HeatMode 1)",      &kDensity},
    {23, "Win", &DesignCase::Win, "heating-side flow (HeatMode 2)",          &kMassFlow},
    {24, "Hft", &DesignCase::Hft, "heating-side latent heat of condensation",&kLatentHeat},
    {25, "Vt",  &DesignCase::Vt,  "heating-side kinematic viscosity",        &kViscosity},
    {26, "Rt",  &DesignCase::Rt,  "heating-side fouling resistance",         &kFouling},
    {27, "Rs",  &DesignCase::Rs,  "evaporating-side fouling resistance",     &kFouling},
    {32, "Pn",  &DesignCase::Pn,  "number of tube passes",                   &kUnitless},
    {33, "Vs",  &DesignCase::Vs,  "boiling liquid kinematic viscosity",      &kViscosity},
    {34, "Bv",  &DesignCase::Bv,  "boiling liquid volume expansion",         &kExpansion},
    {35, "Fh",  &DesignCase::Fh,  "fin height",                              &kMillimetre},
    {36, "Ft",  &DesignCase::Ft,  "fin thickness",                           &kMillimetre},
    {37, "Fp",  &DesignCase::Fp,  "number of fins per inch",                 &kPerInch},
    {28, "HeatMode", &DesignCase::HeatMode, "1 saturated steam, 2 sensible-heat fluid", &kOptionCode},
    {38, "TubeType", &DesignCase::TubeType, "1 plain tubes, 2 radial fin tubes",        &kOptionCode},
    {89, "Layout",   &DesignCase::Layout,   "1 triangular, 2 square tube layout",       &kOptionCode},
    {kUnitSysEdit, "UnitSys", &DesignCase::UnitSys, "1 engineering units, 2 SI units",  &kOptionCode},
};
// clang-format on

inline constexpr std::size_t kInputFieldCount = std::size(kInputFields);

// The fields in the order the form is read: by control number, so that a
// field that cannot be read is the first such field of the form. A control
// that fills two fields comes twice, in the order of the table; its second
// reading is of the same text, so it can add no fault of its own.
//   TL, Di, Do, Nt, Pz, Km, Deg, Tso, ..., Dvt, Win, Hft, ..., Rs, HeatMode, Pn, ...
constexpr std::array<const InputField*, kInputFieldCount> InputFieldsByControl() {
  std::array<const InputField*, kInputFieldCount> order{};
  for (std::size_t i = 0; i < kInputFieldCount; ++i) {
    std::size_t at = i;  // an insertion sort keeps the table's order on equal controls
    while (at > 0 && order[at - 1]->edit > kInputFields[i].edit) {
      order[at] = order[at - 1];
      --at;
    }
    order[at] = &kInputFields[i];
  }
  return order;
}

// The row of a key; nullptr for a key that is no input field.
//   "TL" -> EDIT1   "Win" -> EDIT23   "tl" -> nullptr   "TubeFluidName" -> nullptr
constexpr const InputField* FindInputField(std::string_view key) {
  for (const InputField& f : kInputFields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// The controls whose numbers decide how the others are read and shown.
inline constexpr int kHeatModeEdit = FindInputField("HeatMode")->edit;  // 2: sensible-heat fluid
static_assert(FindInputField("UnitSys")->edit == kUnitSysEdit);

}  // namespace kettle
