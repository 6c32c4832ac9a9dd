#!/usr/bin/env bash
# Pictures of the modeller's dialogs for docs/dialogs/.
#
#   scripts/dialog-screenshots.sh [--build DIR] [NAME ...]
#
# Each docs/dialogs/NAME.steps holds the harness steps that bring one dialog up in Brisel,
# one step a line (blank lines and lines starting with '#' are skipped; {root} stands for
# the top of the source tree, {work} for the scratch folder the shot runs in). Brisel runs
# them at 1000 x 700 under a virtual X server with a small window manager, so that dialogs
# have their title bar, and the dialog on top is written to docs/dialogs/NAME.png. Without
# names every .steps file is shot.
#
# --build DIR is the build folder whose bin/Brisel runs (default: build/release, else the
# first build folder that has one). Installs the window manager (openbox) from Debian when
# it is missing; that needs root or sudo.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
shots="$root/docs/dialogs"

if [ "${1:-}" = "--inside" ]; then
  # Under the virtual X server: the window manager first, then one run of Brisel a shot.
  shift
  brisel=$1
  shift
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm 2>/dev/null || true' EXIT
  sleep 1
  kill -0 $wm 2>/dev/null || { echo "dialog-screenshots: the window manager did not start" >&2; exit 1; }
  failed=0
  for name in "$@"; do
    work=$(mktemp -d)
    # A first key closes the splash, which would stay above the dialog for five seconds.
    args=(--size 1000x700 --step key:Escape)
    while IFS= read -r line || [ -n "$line" ]; do
      case "$line" in ''|'#'*) continue ;; esac
      line=${line//\{root\}/$root}
      line=${line//\{work\}/$work}
      args+=(--step "$line")
    done < "$shots/$name.steps"
    rm -f "$shots/$name.png"
    args+=(--step "dialog-screenshot:$shots/$name.png" --step close-dialogs)
    if (cd "$work" && XDG_CONFIG_HOME="$work" XDG_DATA_HOME="$work" "$brisel" "${args[@]}" >"$work/log" 2>&1) &&
       [ -s "$shots/$name.png" ]; then
      echo "dialog-screenshots: docs/dialogs/$name.png"
    else
      echo "dialog-screenshots: $name failed:" >&2
      grep -v '^ ' "$work/log" | head -20 >&2 || true
      failed=1
    fi
    rm -rf "$work"
  done
  exit $failed
fi

build=""
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done

if [ -z "$build" ]; then
  for candidate in "$root/build/release" "$root"/build/*; do
    if [ -x "$candidate/bin/Brisel" ]; then build=$candidate; break; fi
  done
fi
brisel="$(cd "${build:-.}" 2>/dev/null && pwd)/bin/Brisel"
[ -x "$brisel" ] || { echo "dialog-screenshots: no Brisel built (make release)" >&2; exit 1; }

if [ ${#names[@]} -eq 0 ]; then
  for steps in "$shots"/*.steps; do
    [ -e "$steps" ] && names+=("$(basename "$steps" .steps)")
  done
fi
for name in "${names[@]}"; do
  [ -f "$shots/$name.steps" ] || { echo "dialog-screenshots: no docs/dialogs/$name.steps" >&2; exit 1; }
done
[ ${#names[@]} -gt 0 ] || { echo "dialog-screenshots: no docs/dialogs/*.steps" >&2; exit 1; }

command -v xvfb-run >/dev/null || "$root/scripts/install-deps.sh"
if ! command -v openbox >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends openbox >/dev/null
fi

# Mesa's software renderer as in the tests; a sanitizer build's leak report at exit is no
# failure of a picture.
export LIBGL_ALWAYS_SOFTWARE=1
export ASAN_OPTIONS=detect_leaks=0
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside "$brisel" "${names[@]}"
