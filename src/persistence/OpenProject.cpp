/*
 * Creates a project in the manager and fills it from the file; any exception removes it and
 * reactivates the previous project, otherwise it is prepared for showing and marked unmodified.
 */
#include "OpenProject.h"

#include "project/Project.h"
#include "persistence/ProjectFile.h"

namespace bextor {

TOpenedProject OpenProjectFile(TProjectManager& manager, const std::string& path) {
  TProject* previous = manager.ActiveProject();
  TOpenedProject opened{manager.AddProject(), {}};
  try {
    opened.Warnings = LoadProjectFromFile(path, *opened.Project);
  } catch (...) {
    manager.RemoveProject(opened.Project);
    manager.SetActiveProject(previous);
    throw;
  }
  PrepareForShowing(*opened.Project);
  opened.Project->SetModified(false);
  return opened;
}

}  // namespace bextor
