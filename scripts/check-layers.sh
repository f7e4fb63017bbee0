#!/usr/bin/env bash
# Checks that every include between the core's folders runs downwards in the layer order
# below, and that only src/gui/ includes Qt Widgets and only the windows, the plot's drawing and
# the command line's picture export Qt Gui.
# Prints each include that breaks the order and fails; the few allowed exceptions are
# listed with their reason.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Lowest first: a folder may include its own files and those of the folders before it.
layers=(common settings drivers enclosure filters project simulation persistence plot)

# Includes that run upwards on purpose, as "file -> included header".
allowed=(
  # The driver model reads the signal source and simulator options of the project the
  # driver belongs to: two plain records that the driver points at.
  "drivers/DriverModel.cpp -> project/ProjectRecords.h"
)

rank() {
  local i
  for i in "${!layers[@]}"; do [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}

status=0
for from in "${layers[@]}"; do
  from_rank=$(rank "$from")
  for file in "$from"/*.h "$from"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS= read -r header; do
      to=${header%%/*}
      to_rank=$(rank "$to")
      ((to_rank <= from_rank)) && continue
      edge="$file -> $header"
      if [[ " ${allowed[*]} " == *" $edge "* ]]; then continue; fi
      echo "upward include: $edge" >&2
      status=1
    done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
  done
done

# Qt Widgets only in the windows, Qt Gui only there and in the plot drawing with its picture
# files (and the command line's picture export), no Qt at all in the test tone. A header's module is the folder of
# the installed Qt headers that holds it.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || /usr/lib/qt6/bin/qtpaths --query QT_INSTALL_HEADERS)
module_of() {
  local module
  for module in QtWidgets QtGui QtSvg QtCore; do
    [[ -e $qt_headers/$module/$1 ]] && { echo "$module"; return; }
  done
}
while IFS= read -r file; do
  while IFS= read -r header; do
    module=$(module_of "$header")
    case "$file:$module" in
      gui/*:*) ;;
      plot/PlotHelper.*:QtGui | plot/PlotPicture.*:QtGui | plot/PlotPicture.*:QtSvg | cli/*:QtGui | cli/*:QtSvg) ;;
      audio/*:Qt*) echo "Qt in the test tone: $file includes <$header>" >&2; status=1 ;;
      *:QtWidgets | *:QtGui | *:QtSvg) echo "$module outside its layer: $file includes <$header>" >&2; status=1 ;;
    esac
  done < <(sed -n 's/^#include <\(Q[A-Za-z]*\)>.*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
exit "$status"
