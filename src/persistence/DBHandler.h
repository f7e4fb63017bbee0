#pragma once
// The driver database: every ".bdr" file of the drivers folder, read into a list of
// drivers on demand and kept until marked stale, and offered as a brand/model tree.

#include "drivers/Driver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bextor {

class TEnvironment;

// One top-level node of the driver tree: a brand and its drivers in list order.
struct TBrandNode {
  std::string Brand;  // the spelling met first
  std::vector<const TDriverObject*> Models;
};

class TDBHandler {
public:
  // `environment` gives drivers read from files without "roo" or "c" their air.
  explicit TDBHandler(const TEnvironment& environment);

  // The drivers folder, with its trailing separator; does not mark the list stale.
  void SetPath(const std::string& path);
  const std::string& Path() const { return FPath; }

  // Called with each new percentage of a scan (0..100).
  std::function<void(int)> FOnProgress;

  // Scans unless the list is current.
  void EnsureLoaded();
  // The next EnsureLoaded rescans.
  void Invalidate() { FLoaded = false; }
  void Clear();
  // Reads every ".bdr" file (letter case ignored; folders skipped) in file-name order. A
  // file that is not a readable driver file is left out and reported in LeftOut(); every
  // other file loads, its corrected values reported in Corrected().
  void ScanFolder();
  // EnsureLoaded, then the brands in the order of their first driver (compared without
  // letter case), each with its drivers in list order.
  std::vector<TBrandNode> FillTree();

  bool Loaded() const { return FLoaded; }
  const std::vector<std::unique_ptr<TDriverObject>>& Drivers() const { return FDrivers; }
  // Counts the times the list was emptied (each scan empties it first): a position in the
  // list taken under another generation may name another driver, or none.
  int Generation() const { return FGeneration; }
  // The files the last scan left out, one "path: reason" each.
  const std::vector<std::string>& LeftOut() const { return FLeftOut; }
  // The values the last scan corrected in files it loaded, one "path: what" each.
  const std::vector<std::string>& Corrected() const { return FCorrected; }

private:
  void ReportProgress(int percentage);

  const TEnvironment& FEnvironment;
  int FLastPercent = 0;
  bool FLoaded = false;
  int FGeneration = 0;
  std::string FPath;
  std::vector<std::unique_ptr<TDriverObject>> FDrivers;
  std::vector<std::string> FLeftOut;
  std::vector<std::string> FCorrected;
};

}  // namespace bextor
