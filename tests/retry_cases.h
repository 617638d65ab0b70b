// Sensible-heat cases whose given iteration ends on a later pass and that the
// damped retry settles, found by the sweeps: edits of the sample's texts
// (control number, text), for the retry's own tests and for the run under
// floating-point traps.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kettle::testing {

using TextEdits = std::vector<std::pair<int, std::string>>;

// Plain tubes: the given iteration runs into its guard (case 377 of the
// realistic sweep).
inline const TextEdits kGuardCaseEdits = {
    {1, " 2716.6"}, {2, " 30.211"}, {3, " 32.737"},  {4, " 789"},     {5, " 1.4355"},
    {32, " 3"},     {9, " 55.321"}, {10, " 40.687"}, {19, " 117.21"}, {23, " 41.576"},
};

// Fin tubes: a swing lands the outlet exactly on the boiling temperature, a
// division by zero in the mean temperature difference (case 24891 of a sweep
// of 30000).
inline const TextEdits kLaterPassFaultEdits = {
    {1, " 2961"}, {2, " 39.204"}, {3, " 43.92"},   {4, " 722"},    {5, " 1.7626"},
    {32, " 2"},   {9, " 141.59"}, {10, " 137.21"}, {19, " 174.9"}, {23, " 36.317"},
};

}  // namespace kettle::testing
