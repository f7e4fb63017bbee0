/*
 * Reads the driver files of FPath only when the list is not current: EnsureLoaded and FillTree
 * scan through ScanFolder, which empties the list through Clear, raising FGeneration, before
 * loading each file. Files failing with EFileError are listed in FLeftOut rather than stopping the
 * scan.
 */
#include "DBHandler.h"

#include "common/Errors.h"
#include "persistence/DriverFile.h"

#include <QDir>
#include <QString>

#include <unordered_map>

namespace bextor {

TDBHandler::TDBHandler(const TEnvironment& environment) : FEnvironment(environment) {}

void TDBHandler::SetPath(const std::string& path) {
  // Changing the path leaves FLoaded as it is; Invalidate is needed for the new folder to be read.
  if (path != FPath) FPath = path;
}

void TDBHandler::EnsureLoaded() {
  if (!FLoaded) ScanFolder();
}

void TDBHandler::Clear() {
  FDrivers.clear();
  FLoaded = false;
  ++FGeneration;
}

void TDBHandler::ReportProgress(int percentage) {
  // FLastPercent moves only when a handler receives the value.
  if (percentage == FLastPercent || !FOnProgress) return;
  FOnProgress(percentage);
  FLastPercent = percentage;
}

void TDBHandler::ScanFolder() {
  if (FLoaded) return;
  Clear();
  FLeftOut.clear();
  FCorrected.clear();
  FLastPercent = 0;  // every scan reports its own percentages
  // With no path the list stays empty and FLoaded false, so each later EnsureLoaded scans again.
  if (FPath.empty()) return;

  // One listing, sorted by name, of the files (not folders) ending in ".bdr" in any case.
  QDir folder(QString::fromStdString(FPath));
  folder.setNameFilters({QStringLiteral("*.bdr")});
  folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  folder.setSorting(QDir::Name);
  const QStringList names = folder.entryList();
  const auto n = names.size();
  FDrivers.reserve(static_cast<std::size_t>(n));
  for (qsizetype k = 1; k <= n; ++k) {
    // With three files the percentages are 33, 66 and 100.
    ReportProgress(static_cast<int>(k * 100 / n));
    const std::string path = FPath + names[k - 1].toStdString();
    try {
      FDrivers.push_back(LoadDriverFile(path, FEnvironment, FCorrected));
    } catch (const EFileError& error) {
      FLeftOut.emplace_back(error.what());
    }
  }
  FLoaded = true;
}

std::vector<TBrandNode> TDBHandler::FillTree() {
  EnsureLoaded();
  std::vector<TBrandNode> tree;
  std::unordered_map<std::string, std::size_t> node_of_brand;  // case-folded brand → node
  for (const auto& driver : FDrivers) {
    const std::string key = QString::fromStdString(driver->Data.Brand).toCaseFolded().toStdString();
    // try_emplace keeps the node of the first spelling met.
    const auto [entry, added] = node_of_brand.try_emplace(key, tree.size());
    if (added) tree.push_back({driver->Data.Brand, {}});
    tree[entry->second].Models.push_back(driver.get());
  }
  return tree;
}

}  // namespace bextor
