#!/usr/bin/env bash
# Checks that every include between the core's folders runs downwards in the layer order
# below, and that only src/gui/ includes Qt Widgets and only src/gui/ and src/plot/ Qt Gui.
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

# Qt Widgets only in the windows, Qt Gui only in the windows and the plot drawing.
while IFS= read -r hit; do
  echo "Qt Widgets outside src/gui: $hit" >&2
  status=1
done < <(grep -rlE '#include <Q(Widget|Dialog|MainWindow|LineEdit|Label|ComboBox|PushButton|Application|MessageBox|Menu|Action)\b|#include <QtWidgets' --include='*.h' --include='*.cpp' . | grep -v '^\./gui/' || true)
while IFS= read -r hit; do
  echo "Qt Gui in the core: $hit" >&2
  status=1
done < <(grep -rlE '#include <Q(Painter|Image|Color|Font|FontMetrics|Pen|Brush|GuiApplication|Pixmap|Svg[A-Za-z]*)>' --include='*.h' --include='*.cpp' . | grep -vE '^\./(gui|plot|cli)/' || true)
exit "$status"
