#pragma once
// Signal-path filters (equalisers and crossovers ahead of the loudspeaker). Each filter
// describes itself by editable parameters, computes a rational transfer function from them,
// answers its response and group delay at any frequency, and serialises its parameters to
// one line of text for the project file.

#include "common/Rational.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bextor {

// One editable parameter: the filter's double that holds it, its caption and unit caption.
struct TFilterParam {
  double* FValue;
  std::string FName;
  std::string FUnit;
};

// Type indices as stored in project files.
enum TFilterType : std::int32_t {
  ftLowpass = 0,
  ftHighpass = 1,
  ftAllpass = 2,
  ftLinkwitzTransform = 3,
  ftParametricEQ = 4,
  ftPeakHighpass = 5,
  ftStaticGain = 6,
  ftRaisedCosine = 7,
};
constexpr int kFilterTypeCount = 8;
extern const std::array<std::string_view, kFilterTypeCount> FilterTypeNames;

class TFilterBase {
public:
  virtual ~TFilterBase() = default;
  TFilterBase(const TFilterBase&) = delete;  // FParams point into the object itself
  TFilterBase& operator=(const TFilterBase&) = delete;

  // Complex response at f Hz. A filter whose parameters never passed Calculate's guard
  // answers 1 + 0j.
  virtual TComplex GetResponse(double f) const;
  // Group delay in s at f Hz: −d(phase)/dω of the transfer function, from the exact
  // derivatives of its numerator and denominator.
  virtual double GetGroupDelay(double f) const;
  // One-line summary of the parameters, with the locale's decimal separator.
  virtual std::string GetDescription() const { return "(No description)"; }
  // The parameter string of the project file: "sub-type;enabled;" and the parameters in
  // string order, the order as an integer and every other value in scientific notation.
  virtual std::string SaveToString() const;
  // Sets the parameters from a parameter string. With fewer fields than the layout has,
  // nothing changes; a malformed integer field raises EConvertError; an unreadable float
  // reads as 0.
  virtual void LoadFromString(std::string_view s);
  // Recomputes FCoeffs; parameters that fail the type's guard keep the previous ones.
  virtual void Calculate() = 0;
  // Why the parameters cannot make a filter of this type ("order 11 is outside 1..10",
  // "Q must be greater than 0"); empty when they can. Calculate's guard.
  virtual std::string ParameterError() const { return {}; }
  // What an entered set of parameters is refused for: ParameterError, or an order that is
  // no whole number (Calculate would round it). Empty when the parameters can be taken.
  std::string EntryError() const;
  // Why the last Calculate kept the previous coefficients ("order 1000 is outside 1..10",
  // "Q must be greater than 0"); empty when it took new ones or has not run.
  const std::string& Rejection() const { return FRejection; }

  bool FEnabled = true;
  std::int32_t FSubType = 0;
  std::int32_t FFilterType = 0;
  std::vector<TFilterParam> FParams;
  std::vector<std::string> FSubTypeNames;
  TRationalCoeffs FCoeffs;

protected:
  TFilterBase(TFilterType type, std::vector<std::string> sub_type_names = {});

  // Takes new coefficients when they are finite and the denominator is not zero; returns
  // whether it did. Every Calculate stores its result through this.
  bool SetCoeffs(const TRationalCoeffs& coeffs);
  bool HasCoeffs() const { return FHasCoeffs; }
  // Records why Calculate keeps the previous coefficients.
  void Reject(std::string reason) { FRejection = std::move(reason); }
  // Whether ParameterError has nothing against the parameters; otherwise rejects with it.
  bool PassesGuard();
  // "<name> must be greater than 0" for the first value that is not; empty when all are.
  static std::string NotPositiveError(std::initializer_list<std::pair<double, const char*>> values);
  // Why `order` is no order of 1..`highest`: not greater than 0, or rounded outside the range.
  static std::string OrderError(double order, int highest);

  // Positions in FParams of the parameter string's fields, where they differ from the
  // editor order (empty: the editor order).
  std::vector<std::size_t> FStringOrder;

private:
  std::vector<const TFilterParam*> StringParams() const;

  bool FHasCoeffs = false;
  std::string FRejection;
};

// Where a new Linkwitz transform starts: a closed box's last reported resonance (Hz) and its
// driver's Qts. A value of 0 (not a closed box, not known yet) keeps the ordinary default.
struct TTransformStart {
  double Resonance = 0.0;
  double Qts = 0.0;
};

// A filter of type `type_index` with its default parameters, enabled, not yet calculated; a
// Linkwitz transform starts from `start`. Raises EBextorError "Filter class not found!" for
// an index outside 0..7.
std::unique_ptr<TFilterBase> CreateFilter(int type_index, const TTransformStart& start = {});

// Splits a parameter string at ";" and line breaks, drops empty pieces, keeps quoted text
// together.
std::vector<std::string> SplitFilterString(std::string_view s);
// The integer an order stands for: the stored value rounded to the nearest, ties to even.
int RoundedOrder(double order);

}  // namespace bextor
