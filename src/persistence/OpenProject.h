#pragma once
// Opening a project file, as every front end does it: the program's window and bextor-cli
// call this one function.

#include <string>
#include <vector>

namespace bextor {

class TProject;
class TProjectManager;

struct TOpenedProject {
  TProject* Project = nullptr;        // owned by the manager, and its active project
  std::vector<std::string> Warnings;  // values out of range that the reader replaced
};

// Reads the file at `path` into a new project of `manager` and brings it into the state in
// which it is shown: vents re-derived from the chambers, the voltage from the power, not
// modified. When reading raises (EFileError "path: what"), the half-read project is removed,
// the project that was active before is active again, and the error passes on. Whether a
// file that is already open may be opened once more is the caller's rule: the window
// refuses it, bextor-cli draws a file named twice twice.
TOpenedProject OpenProjectFile(TProjectManager& manager, const std::string& path);

}  // namespace bextor
