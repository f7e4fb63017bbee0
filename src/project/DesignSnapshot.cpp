/*
 * Turns a project's design into three byte strings (plain values, filters, measurements) plus a
 * list of its measured-curve pointers, and writes them back. TWriter and TReader are called
 * through the same VisitValues walk, so one function both records and restores the plain values in
 * a single fixed order. Filters and measurements are written with a count first and read back into
 * new objects. Restoring assigns the plain values in place, but rebuilds filters or measurements
 * only when re-encoding the project gives different bytes or different curve pointers, so
 * unchanged filter objects and measurements stay as they are.
 */
#include "DesignSnapshot.h"

#include "drivers/DriverParameters.h"
#include "project/Project.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace bextor {
namespace {

// Values go into a byte string as their raw bytes (texts with their length first) and come
// back in the same order: a double is restored with the very bits it had.
class TWriter {
public:
  // Texts go in as a 64-bit length followed by their characters. Every other value must be
  // arithmetic and is appended as its object bytes, so a double adds 8 bytes and an int32 adds 4.
  template <class T>
  void operator()(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      (*this)(static_cast<std::uint64_t>(value.size()));
      FBytes.append(value);
    } else {
      static_assert(std::is_arithmetic_v<T>);
      FBytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
  }
  // Moves the bytes out, leaving the writer's string moved-from, so each writer here is taken from
  // once, after its last value.
  std::string Take() { return std::move(FBytes); }

private:
  std::string FBytes;
};

// Reads values in the order a TWriter wrote them, keeping a read position into the bytes. The
// caller must ask for exactly the sequence of types that was written, or the values come back
// shifted.
class TReader {
public:
  explicit TReader(const std::string& bytes) : FBytes(bytes) {}
  template <class T>
  void operator()(T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
      std::uint64_t size = 0;
      (*this)(size);
      // assign copies at most size characters starting at FAt, so a text of length 0 gives an
      // empty string and leaves the position where it was.
      value.assign(FBytes, FAt, size);
      FAt += size;
    } else {
      static_assert(std::is_arithmetic_v<T>);
      std::memcpy(&value, FBytes.data() + FAt, sizeof value);
      FAt += sizeof value;
    }
  }

private:
  // Only a reference, so the string passed in must outlive the reader; the snapshot's members and
  // ReadFilters' argument do.
  const std::string& FBytes;
  std::size_t FAt = 0;
};

// Both reading and writing walk this table of member pointers, so the stored order of the box's
// doubles is the same in both directions by construction.
constexpr double TBox::*kBoxNumbers[] = {
    &TBox::Vf,     &TBox::Ff,     &TBox::Qlf,     &TBox::Qaf,     &TBox::Qpf,     &TBox::Vr,      &TBox::Fr,
    &TBox::Qlr,    &TBox::Qar,    &TBox::Qpr,     &TBox::Vc,      &TBox::Fc,      &TBox::Qlc,     &TBox::Qac,
    &TBox::Qpc,    &TBox::Qiclfr, &TBox::Qiclfc,  &TBox::Qiclcr,  &TBox::T,       &TBox::p,       &TBox::phi,
    &TBox::d,      &TBox::theta,  &TBox::Med,     &TBox::alfaVC,  &TBox::dTVC,    &TBox::Sdfport, &TBox::Sdrport,
    &TBox::Sdiport, &TBox::CurrQtc, &TBox::CurrFsc,
};
// The three vents are visited in this order: rear, front, intra. Each one contributes its count,
// its shape, the numbers of kVentNumbers and its cross-calculation flag.
constexpr TVent TBox::*kVents[] = {&TBox::RearVent, &TBox::FrontVent, &TBox::IntraVent};
constexpr double TVent::*kVentNumbers[] = {&TVent::Fb,  &TVent::Vb, &TVent::dia1, &TVent::dia2,
                                           &TVent::carea, &TVent::len, &TVent::k,  &TVent::FirstResonance};
constexpr double TPassiveRadiator::*kRadiatorNumbers[] = {
    &TPassiveRadiator::fs, &TPassiveRadiator::Fsm, &TPassiveRadiator::Me,  &TPassiveRadiator::Qms,
    &TPassiveRadiator::Sd, &TPassiveRadiator::Vas, &TPassiveRadiator::Xmax};
constexpr std::string TDriverData::*kDriverTexts[] = {&TDriverData::Manufacturer, &TDriverData::Brand,
                                                      &TDriverData::Model, &TDriverData::ProvidedBy,
                                                      &TDriverData::Comment};

// Every value of the design but the filters and measurements, in one fixed order; `Project`
// is TProject for reading, const TProject for writing.
template <class Io, class Project>
void VisitValues(Io& io, Project& project) {
  // With TWriter each io call appends the value; with TReader the same call overwrites it. The
  // read order therefore cannot drift from the write order.
  auto& box = project.Box;
  io(box.BType);
  for (double TBox::*number : kBoxNumbers) io(box.*number);
  io(box.Nd);
  io(box.Isobarik);
  io(box.Npr);
  for (TVent TBox::*member : kVents) {
    auto& vent = box.*member;
    io(vent.Num);
    io(vent.Shape);
    for (double TVent::*number : kVentNumbers) io(vent.*number);
    io(vent.CrossCalc);
  }
  for (double TPassiveRadiator::*number : kRadiatorNumbers) io(box.PassiveRadiator.*number);

  auto& driver = project.Driver.Data;
  for (std::string TDriverData::*text : kDriverTexts) io(driver.*text);
  io(driver.DateAdded);
  io(driver.DateModified);
  // Each driver parameter is visited through its int field when it has one, else through its
  // double field, in DriverParameters' order.
  for (const TDriverParameter& parameter : DriverParameters()) {
    if (parameter.IntField)
      io(driver.*parameter.IntField);
    else
      io(driver.*parameter.Field);
  }
  for (auto& letter : driver.ParState) io(letter);
  for (auto& error : driver.ParErrors) io(error);

  auto& signal = project.Signal;
  io(signal.Rg);
  io(signal.P);
  io(signal.U);
  auto& options = project.Options;
  io(options.VCInd);
  io(options.FlatResponse);
  io(options.TLPorts);
  io(options.RgIsAtDriver);
  io(options.SPLisXmaxLimited);
  io(project.Color);
  io(project.ProjectInfo.Description);
}

std::string WriteValues(const TProject& project) {
  TWriter writer;
  VisitValues(writer, project);
  return writer.Take();
}

std::string WriteFilters(const TProject& project) {
  TWriter writer;
  writer(static_cast<std::uint64_t>(project.Filters.size()));
  for (const auto& filter : project.Filters) {
    writer(filter->FFilterType);
    writer(filter->FSubType);
    writer(filter->FEnabled);
    writer(static_cast<std::uint64_t>(filter->FParams.size()));
    // Each parameter's current value is stored through its FValue pointer, not the parameter
    // object itself.
    for (const TFilterParam& param : filter->FParams) writer(*param.FValue);
  }
  return writer.Take();
}

// All filters are built into a local vector first and moved in at the end. An exception part way,
// such as FParams.at on a filter with fewer parameters, leaves the project's filters untouched.
void ReadFilters(const std::string& bytes, TProject& project) {
  TReader reader(bytes);
  std::uint64_t count = 0;
  reader(count);
  std::vector<std::unique_ptr<TFilterBase>> filters;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::int32_t type = 0;
    reader(type);
    auto filter = CreateFilter(type);
    reader(filter->FSubType);
    reader(filter->FEnabled);
    std::uint64_t params = 0;
    reader(params);
    for (std::uint64_t k = 0; k < params; ++k) reader(*filter->FParams.at(k).FValue);
    // Calculate runs after every parameter is set, so each filter's derived data matches the
    // restored values.
    filter->Calculate();
    filters.push_back(std::move(filter));
  }
  project.Filters = std::move(filters);
}

std::string WriteMeasurements(const TProject& project) {
  TWriter writer;
  writer(static_cast<std::uint64_t>(project.Measurements.size()));
  for (const TMeasurement& measurement : project.Measurements) {
    writer(measurement.Path);
    writer(static_cast<std::int32_t>(measurement.Kind));
    writer(measurement.Shown);
    writer(measurement.Color);
    writer(measurement.LevelOffset);
    writer(measurement.Problem);
  }
  return writer.Take();
}

// Curves come from the snapshot's pointer list, position by position, rather than from the bytes.
// If that list is shorter, curves.at throws before the project's measurements are replaced.
void ReadMeasurements(const std::string& bytes, const std::vector<std::shared_ptr<const TMeasuredCurve>>& curves,
                      TProject& project) {
  TReader reader(bytes);
  std::uint64_t count = 0;
  reader(count);
  std::vector<TMeasurement> measurements(count);
  for (std::size_t i = 0; i < measurements.size(); ++i) {
    TMeasurement& measurement = measurements[i];
    reader(measurement.Path);
    std::int32_t kind = 0;
    reader(kind);
    measurement.Kind = static_cast<TMeasurementKind>(kind);
    reader(measurement.Shown);
    reader(measurement.Color);
    reader(measurement.LevelOffset);
    reader(measurement.Problem);
    measurement.Curve = curves.at(i);
  }
  project.Measurements = std::move(measurements);
}

// Copies only the pointers: a snapshot shares the project's curves and compares them by address.
std::vector<std::shared_ptr<const TMeasuredCurve>> Curves(const TProject& project) {
  std::vector<std::shared_ptr<const TMeasuredCurve>> curves;
  curves.reserve(project.Measurements.size());
  for (const TMeasurement& measurement : project.Measurements) curves.push_back(measurement.Curve);
  return curves;
}

}  // namespace

// Filters and measurements get strings of their own so that a restore can tell, by re-encoding the
// project, whether they changed.
TDesignSnapshot::TDesignSnapshot(const TProject& project)
    : FValues(WriteValues(project)), FFilters(WriteFilters(project)), FMeasurements(WriteMeasurements(project)),
      FCurves(Curves(project)) {}

void TDesignSnapshot::RestoreInto(TProject& project) const {
  TReader reader(FValues);
  VisitValues(reader, project);
  // Re-encoding and comparing keeps the existing filter objects whenever they already hold the
  // snapshot's values, for example when only a box volume differs between two states.
  if (FiltersDifferFrom(project)) ReadFilters(FFilters, project);
  // Measurements are replaced when either their stored fields or their curve pointers differ. A
  // measurement whose curve was reloaded in the meantime therefore gets the snapshot's curve back.
  if (WriteMeasurements(project) != FMeasurements || Curves(project) != FCurves)
    ReadMeasurements(FMeasurements, FCurves, project);
}

bool TDesignSnapshot::FiltersDifferFrom(const TProject& project) const { return WriteFilters(project) != FFilters; }

// Capacity counts the storage actually reserved, not just the bytes used. The curve vector counts
// only its pointers, not the curves they share; front() sits inside sizeof, so it is never
// evaluated and an empty vector is fine.
std::size_t TDesignSnapshot::ByteSize() const {
  return sizeof *this + FValues.capacity() + FFilters.capacity() + FMeasurements.capacity() +
         FCurves.capacity() * sizeof(FCurves.front());
}

}  // namespace bextor
