#!/usr/bin/env bash
# Runs QuarnAppFEM on the bundled examples in a scratch folder and reports a figure of
# each against its analytical value, or for the bracket, which has none, its largest
# deflection; then refines the plate with a hole adaptively with QuarnAppEFGold and
# reports its steps. Argument: the build folder.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/release}" && pwd)"
out="$top/build/demo"
rm -rf "$out"
mkdir -p "$out"
cp "$top"/examples/cantilever/cantilever.{tem,in} "$top"/examples/plate-with-hole/plate.{tem,in} \
  "$top"/examples/bracket/bracket.{tem,in} "$out"/
cd "$out"

# Prints the value of column `col` of section `section` (1 displacements, 2 strains,
# 3 stresses) of a .msg file at the node with coordinates (x, y).
msg_value() {
  awk -v X="$2" -v Y="$3" -v S="$4" -v C="$5" '
    NR == 1 { n = $1; loops = $2; k = $6; line = 1; next }
    { line++ }
    line <= n + 1 { if ($2 + 0 == X && $3 + 0 == Y) node = $1; next }
    loops > 0 { if (m == 0) { m = $2; next } if (--m == 0) loops--; next }
    k > 0 { k--; next }
    { sec = int(seen / n) + 1; seen++; if (sec == S && $1 == node) { print $C; exit } }
  ' "$1"
}

# The largest downward displacement of a .msg file's nodes.
msg_lowest_uy() {
  awk '
    NR == 1 { n = $1; loops = $2; k = $6; line = 1; next }
    { line++ }
    line <= n + 1 { next }
    loops > 0 { if (m == 0) { m = $2; next } if (--m == 0) loops--; next }
    k > 0 { k--; next }
    seen < n { if (seen == 0 || $3 + 0 < low + 0) low = $3; seen++ }
    END { print low }
  ' "$1"
}

for job in cantilever plate bracket; do
  echo "=== QuarnAppFEM $job.in"
  "$build/bin/QuarnAppFEM" "$job.in" </dev/null
  echo
done

# The adaptive run in a folder of its own: its plate.msg and plate_<k>.tem would otherwise
# meet the finite-element run's files.
mkdir -p adaptive
cp plate.tem plate.in adaptive/
echo "=== QuarnAppEFGold plate.in (adaptive, in $out/adaptive)"
(cd adaptive && "$build/bin/QuarnAppEFGold" plate.in </dev/null)
echo

tip=$(msg_value cantilever.msg 48 6 1 3)
peak=$(msg_value plate.msg 0 1 3 2)
sag=$(msg_lowest_uy bracket.msg)
echo "Cantilever (48 x 12, tip load 1000): tip deflection uy(48, 6) = $tip   (Timoshenko: -8.9000E-03)"
echo "Plate with a hole (unit tension):    sxx at the top of the hole = $peak   (infinite plate: 3)"
echo "Bracket (point force 1000 at x = 20): largest downward displacement uy = $sag"
steps=$(od -An -t d4 -j 20 -N 4 adaptive/plate.out | tr -d ' ')
first=$(head -n 1 adaptive/plate.tem | awk '{ print $1 }')
lastmsg=adaptive/plate.msg
lasttem=adaptive/plate.tem
if [ "$steps" -gt 1 ]; then
  lastmsg="adaptive/plate_$((steps - 1)).msg"
  lasttem="adaptive/plate_$((steps - 1)).tem"
fi
last=$(head -n 1 "$lasttem" | awk '{ print $1 }')
echo "Adaptive plate (element-free Galerkin): $steps steps, $first nodes at step 0, $last at the last;"
echo "  sxx at the top of the hole = $(msg_value adaptive/plate.msg 0 1 3 2) at step 0, $(msg_value "$lastmsg" 0 1 3 2) at the last   (infinite plate: 3)"
"$build/bin/QuarnPostInfo" plateFEM.out --render plateFEM.bmp --size 1024x768 --field 37 --style 1
echo
echo "Results are in $out:"
echo "  cantileverFEM.out, plateFEM.out, bracketFEM.out   binary result files (for the result viewer)"
echo "  cantilever.msg, plate.msg, bracket.msg            text result files: nodes, loops, cells, displacements, strains, stresses"
echo "  adaptive/plate.out                                 every refinement step of the adaptive run (for the result viewer)"
echo "  adaptive/plate.msg, adaptive/plate_<k>.msg         its text results, step by step, beside each step's mesh plate_<k>.tem"
echo "  plateFEM.bmp                                       the plate's Mises stress as the result viewer draws it"
echo "A result file's steps and ranges, without the viewer: $build/bin/QuarnPostInfo $out/adaptive/plate.out"
echo "The projects themselves open in the modeller: Brisel examples/plate-with-hole/plate.proj"
