#pragma once
// A snapshot of a project's design: every value a save writes of it (driver with its status
// letters, box, vents, passive radiator, signal, filters, options, colour, description,
// measurements), and nothing of how it is shown (file name, visibility, dates of saving).
// Two snapshots compare bit for bit, and restoring one gives back the exact doubles, filter
// parameters and texts it was taken from. What undo and redo keep of each state.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bextor {

class TProject;
struct TMeasuredCurve;

class TDesignSnapshot {
public:
  explicit TDesignSnapshot(const TProject& project);

  // Writes the design into `project`. Its filters are rebuilt (new objects) only when they
  // differ from the snapshot's, and so are its measurements; everything else is assigned in
  // place. Nothing is re-derived: the caller re-derives the vents as after any edit.
  void RestoreInto(TProject& project) const;

  // Whether the filters of `project` differ from the snapshot's (a restore would replace them).
  bool FiltersDifferFrom(const TProject& project) const;

  // Same values, bit for bit (0.0 and -0.0 differ), same texts, same measured curves.
  bool operator==(const TDesignSnapshot& other) const = default;

  // Bytes the snapshot holds (its own storage, not the measured curves it shares).
  std::size_t ByteSize() const;

private:
  std::string FValues;   // driver, box, signal, options, colour, description
  std::string FFilters;  // each filter's type, sub-type, enabled flag and parameters
  std::string FMeasurements;
  std::vector<std::shared_ptr<const TMeasuredCurve>> FCurves;  // shared with the project, read-only
};

}  // namespace bextor
