#pragma once
// Checks a driver's parameters against 22 relations of the driver model.

#include "drivers/Driver.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bextor {

constexpr double kConsistencyTolerance = 1e-10;

// The parameter groups as the error list shows them, by relation.
extern const std::array<std::string_view, kConsistencyRelationCount> ConsistencyLabels;

// Stores the relative error of every relation whose parameters are all positive in
// ParErrors (0 for the others) and returns whether all are within 1e-10.
bool CheckConsistency(TDriverObject& driver);

// A relation that failed and how far off it is.
//
// Each relation checks one stored parameter against the value the other parameters of its
// group give for it. That checked parameter is the first of the label, except for
// "Bl, Fs, Mms, Re, Qes" (Qes), "fs, Mms, Cms" (Mms) and "no, SPL, rho, c" (SPL).
// ErrorPercent = |computed - given| / |given| x 100 for that parameter, which is the stored
// error's magnitude in percent: Qts 0.38 beside Qms 4 and Qes 0.4 (which give 0.3636) is
// 4.3 % off. A relation whose error is not a number (a parameter too large for the arithmetic)
// counts as failed and its ErrorPercent is not finite.
struct TFailedRelation {
  std::string Label;
  double ErrorPercent;
};

// The relations whose stored error is not within the tolerance, in order: what the error
// list shows (from the last CheckConsistency, not recomputed).
std::vector<TFailedRelation> FailedRelations(const TDriverObject& driver);

// The labels of FailedRelations.
std::vector<std::string> FailedConsistencyGroups(const TDriverObject& driver);

}  // namespace bextor
