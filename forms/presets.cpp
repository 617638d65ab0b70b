#include "forms/presets.h"

namespace kettle {
namespace {

constexpr int kGeometry[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int kShellSide[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 26, 27, 32, 33, 34, 19};
constexpr int kFin[] = {35, 36, 37};
constexpr int kSteam[] = {20, 21, 22, 23, 24, 25};
constexpr int kSensibleHeat[] = {20, 21, 22, 23, 25};
constexpr int kClosed[] = {1,  2,  3,  4,  5,  7,  32, 12, 6,  9,  10, 11, 13, 14, 15, 16,
                           17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 33, 34, 35, 36, 37};

}  // namespace

std::span<const int> GeometryFields() { return kGeometry; }
std::span<const int> ShellSideFields() { return kShellSide; }
std::span<const int> FinFields() { return kFin; }
std::span<const int> SteamFields() { return kSteam; }
std::span<const int> SensibleHeatFields() { return kSensibleHeat; }
std::span<const int> FieldsEmptiedByClose() { return kClosed; }

}  // namespace kettle
