#!/usr/bin/env bash
# bextor-cli never loses data and never passes a failure as success: one row per case, each
# with the exit status, the start of the first line on stderr, and what must hold afterwards
# (no output file, target unchanged, still a device or FIFO). Every case is also checked not
# to hang (10 s) and to stay below 100 MB of memory.
set -u
cli=$(realpath "$1")
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=C.UTF-8
mkdir -p "$HOME" "$work/run" "$work/files"
cd "$work/files"
failures=0
fail() { echo "FAILED: $1"; failures=$((failures + 1)); }
slowest=0 slowest_name="" largest=0

# --- fixtures, made here ---------------------------------------------------------------
"$cli" --version >/dev/null  # creates the folders and installs the sample drivers
drivers="$HOME/Documents/Bextor/drivers"
"$cli" new "$drivers/sample_w250.bdr" --box vented --name P -o P.bpr
"$cli" new "$drivers/sample_w250.bdr" --box bandpass4 --name B -o B.bpr
cp P.bpr input.bpr
ln -s P.bpr link.bpr
# Impossible designs, each a copy of P.bpr with one thing broken.
sed 's/^Vr=.*/Vr=-0.01/' P.bpr >negative.bpr
sed 's/^Vr=.*/Vr=NaN/' P.bpr >nan.bpr
sed 's/^Fs=.*/Fs=0/' P.bpr >fs0.bpr
sed 's/^T=.*/T=0/' P.bpr >t0.bpr
sed 's/^Qlr=.*/Qlr=0/' P.bpr >lossless.bpr
# An intra-chamber port longer than the universe: no air moves through it.
awk '/^\[/{intra = /VentIntra/} intra && /^len=/{print "len=1e300\r"; next} {print}' \
  "$(dirname "$cli")/../share/bextor/projects/ABC box C250.bpr" >endless.bpr
awk '/^\[Box\]/{skip=1; next} /^\[/{skip=0} !skip' P.bpr >nobox.bpr
awk '/^\[Driver\]/{skip=1; next} /^\[/{skip=0} !skip' P.bpr >nodriver.bpr
grep -av -e '^Re=' -e '^BL=' -e '^Qes=' P.bpr >noimpedance.bpr
sed 's/^Count=.*/Count=1\r\nfilter0type=0\r\nfilter0params=0;1;1000;1.0E+002;7.07E-001\r/' P.bpr >filter.bpr
printf '[Driver]\r\nQts=0.4\r\nVas=0.05\r\n' >nofs.bdr
printf '[Driver]\r\nFs=30\r\nQts=1.62\r\nVas=0.1\r\n' >q162.bdr
: >empty.bdr
printf 'just some notes\n' >text.bdr
printf '\xff\xfe[\0D\0r\0i\0v\0e\0r\0]\0\r\0\n\0' >utf16.bdr
head -c 300 /dev/urandom >binary.bdr
printf '[Shopping]\r\nMilk=2\r\n' >notes.txt
mkfifo fifo.bpr fifo.out
truncate -s 65M sparse.bpr
ln -s /dev/zero zero.bpr
mkdir folder
if [ "$(id -u)" -eq 0 ]; then mknod zerodev c 1 5; fi
mkdir -p "$work/badsettings/Documents/Bextor/settings"
printf '[Settings.Plot.Limits]\r\nFreqStart=500\r\nFreqEnd=50\r\n' >"$work/badsettings/Documents/Bextor/settings/settings.ini"
head -c 1024 /dev/urandom | base64 -w 64 | head -c 1024 >old.txt

# A full disk: a 64 KiB tmpfs where mounting is allowed (root), else nothing.
full=""
if mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  mounted="$work/full"
  full="$work/full"
  cp old.txt "$full/old.csv"
  cp old.txt "$full/old.bpr"
  dd if=/dev/zero of="$full/filler" bs=1k count=200 2>/dev/null
else
  echo "skipped: the full-disk rows need a tmpfs mount (run as root); the file-size-limit rows cover writes"
fi

# Runs a command with a file-size limit of KiB (its first word), as a full disk would stop it.
limited=(bash -c 'trap "" XFSZ; ulimit -f "$0"; exec "$@"')

# --- the table -------------------------------------------------------------------------
# row NAME STATUS MESSAGE CHECK COMMAND...
#   MESSAGE: the start of stderr's first line ("" = stderr must be empty)
#   CHECK:   none | absent:PATH | same:PATH | chr:PATH | fifo:PATH | replaced:PATH | nocr
row() {
  local name="$1" want_status="$2" want_message="$3" check="$4"; shift 4
  local path="${check#*:}" before=""
  case "$check" in same:*) before=$(sha256sum "$path" 2>/dev/null) ;; esac
  local listing_before; listing_before=$(ls -A)
  /usr/bin/time -f '%M %e' -o "$work/run/rss" timeout 10 "$@" >"$work/run/stdout" 2>"$work/run/stderr"
  local status=$?
  local first; first=$(head -n 1 "$work/run/stderr")
  local ok=1
  [ "$status" -eq "$want_status" ] || { ok=0; echo "  status $status, expected $want_status"; }
  if [ -z "$want_message" ]; then
    [ ! -s "$work/run/stderr" ] || { ok=0; echo "  unexpected stderr: $first"; }
  else
    [[ "$first" == "$want_message"* ]] || { ok=0; echo "  stderr: $first"; echo "  expected: $want_message..."; }
  fi
  local rss seconds; read -r rss seconds < <(tail -n 1 "$work/run/rss" 2>/dev/null)
  [[ "$rss" =~ ^[0-9]+$ ]] && [ "$rss" -lt 102400 ] || { ok=0; echo "  memory: ${rss} KiB"; }
  # Reported, not judged: the slowest case and the most memory any case took.
  if awk -v a="$seconds" -v b="$slowest" 'BEGIN { exit !(a > b) }'; then slowest=$seconds slowest_name=$name; fi
  [ "$rss" -gt "$largest" ] 2>/dev/null && largest=$rss
  case "$check" in
    absent:*) [ ! -e "$path" ] || { ok=0; echo "  $path was written"; } ;;
    same:*) [ "$(sha256sum "$path" 2>/dev/null)" = "$before" ] || { ok=0; echo "  $path changed"; }
            [ "$(ls -A)" = "$listing_before" ] || { ok=0; echo "  files left behind: $(ls -A)"; } ;;
    chr:*) [ -c "$path" ] || { ok=0; echo "  $path is no longer a device"; } ;;
    fifo:*) [ -p "$path" ] || { ok=0; echo "  $path is no longer a FIFO"; } ;;
    replaced:*) grep -q '^\[Box\]' "$path" && ! grep -q Shopping "$path" || { ok=0; echo "  $path was not replaced whole"; } ;;
    nocr) ! grep -q $'\r' "$work/run/stdout" || { ok=0; echo "  CR in the output"; } ;;
  esac
  if [ "$ok" -eq 1 ]; then echo "ok: $name"; else fail "$name"; fi
}

# Writes that cannot lose data: a file-size limit stops the write part-way.
row "curve: 10 KiB over a 1 KiB file, limit 4 KiB" 1 "error: old.txt: File too large" same:old.txt \
  "${limited[@]}" 4 "$cli" curve P.bpr --type 1 --points 260 -o old.txt
row "curve: 100 KiB over a 1 KiB file, limit 4 KiB" 1 "error: old.txt: File too large" same:old.txt \
  "${limited[@]}" 4 "$cli" curve P.bpr --type 1 --points 2600 -o old.txt
row "new: a project over a 1 KiB file, limit 1 KiB" 1 "error: old.txt: File too large" same:old.txt \
  "${limited[@]}" 1 "$cli" new "$drivers/sample_w250.bdr" --box vented --name Q -o old.txt
row "plot: a PNG over a 1 KiB file, limit 4 KiB" 1 "error: old.txt: File too large" same:old.txt \
  "${limited[@]}" 4 "$cli" plot P.bpr --type 1 --format png -o old.txt
row "plot: an SVG over a 1 KiB file, limit 4 KiB" 1 "error: old.txt: File too large" same:old.txt \
  "${limited[@]}" 4 "$cli" plot P.bpr --type 1 --format svg -o old.txt
row "a file-size limit whose signal is not ignored" 1 "error: old.txt: File too large" same:old.txt \
  bash -c 'ulimit -f 4; exec "$@"' - "$cli" curve P.bpr --type 1 --points 2600 -o old.txt
if [ -n "$full" ]; then
  row "curve: 10 KiB onto a full disk" 1 "error: $full/old.csv: No space left on device" same:"$full/old.csv" \
    "$cli" curve P.bpr --type 1 --points 260 -o "$full/old.csv"
  row "curve: 100 KiB onto a full disk" 1 "error: $full/old.csv: No space left on device" same:"$full/old.csv" \
    "$cli" curve P.bpr --type 1 --points 2600 -o "$full/old.csv"
  row "new: onto a full disk" 1 "error: $full/old.bpr: No space left on device" same:"$full/old.bpr" \
    "$cli" new "$drivers/sample_w250.bdr" --box vented --name Q -o "$full/old.bpr"
  row "plot: onto a full disk" 1 "error: $full/old.csv: No space left on device" same:"$full/old.csv" \
    "$cli" plot P.bpr --type 1 --format png -o "$full/old.csv"
fi
row "writing to a full standard output" 1 "error: standard output: No space left on device" none \
  bash -c '"$0" curve P.bpr --type 1 >/dev/full' "$cli"

# Output targets.
row "-o /dev/null" 0 "" chr:/dev/null "$cli" curve P.bpr --type 1 -o /dev/null
row "-o /dev/stdout into a pipe" 0 "" none bash -c '"$0" curve P.bpr --type 1 -o /dev/stdout | grep -q "^500,"' "$cli"
printf 'kept\n' >appended.csv
row "-o /dev/stdout appended to a file" 0 "" none bash -c '"$0" curve P.bpr --type 1 -o /dev/stdout >>appended.csv && head -n 1 appended.csv | grep -qx kept && grep -q "^500," appended.csv' "$cli"
row "-o - writes standard output" 0 "" none bash -c '"$0" curve P.bpr --type 1 -o - | grep -q "^500,"' "$cli"
row "-o a folder" 1 "error: folder: is a directory" none "$cli" curve P.bpr --type 1 -o folder
row "-o a FIFO with a reader" 0 "" fifo:fifo.out bash -c 'cat fifo.out >/dev/null & "$0" curve P.bpr --type 1 -o fifo.out; s=$?; wait; exit $s' "$cli"
row "new -o a FIFO with a reader" 0 "" fifo:fifo.out bash -c 'cat fifo.out >/dev/null & "$0" new "$1" --box closed --name Q -o fifo.out; s=$?; wait; exit $s' "$cli" "$drivers/sample_w250.bdr"
row "new -o a FIFO nobody reads" 1 "error: fifo.out: no program reads from this FIFO" fifo:fifo.out \
  "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o fifo.out
row "new -o a symlink to /dev/zero" 0 "" chr:/dev/zero "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o zero.bpr
if [ -e zerodev ]; then
  row "new -o a copy of the /dev/zero device" 0 "" chr:zerodev "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o zerodev
else
  echo "skipped: new -o a device node made with mknod (needs root)"
fi
row "new -o /dev/full" 1 "error: /dev/full: No space left on device" chr:/dev/full \
  "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o /dev/full
row "curve -o its own input" 2 "error: output would overwrite the input input.bpr" same:input.bpr \
  "$cli" curve input.bpr --type 1 -o input.bpr
row "curve -o its input through a link" 2 "error: output would overwrite the input P.bpr" same:P.bpr \
  "$cli" curve P.bpr --type 1 -o link.bpr
row "plot -o one of its inputs" 2 "error: output would overwrite the input input.bpr" same:input.bpr \
  "$cli" plot P.bpr input.bpr --type 1 --format png -o input.bpr
row "new -o its driver file" 2 "error: output would overwrite the input" same:"$drivers/sample_w200.bdr" \
  "$cli" new "$drivers/sample_w200.bdr" --box closed --name Q -o "$drivers/sample_w200.bdr"
row "new -o an unrelated text file replaces it whole" 0 "" replaced:notes.txt \
  "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o notes.txt

# Designs that cannot be computed.
row "negative volume" 1 "error: negative.bpr: rear volume must be greater than 0" absent:out.csv \
  "$cli" curve negative.bpr --type 1 -o out.csv
row "NaN volume" 1 "error: nan.bpr: rear volume must be greater than 0" absent:out.csv "$cli" curve nan.bpr --type 1 -o out.csv
row "Fs 0" 1 "error: fs0.bpr: the driver has no Fs" absent:out.csv "$cli" curve fs0.bpr --type 1 -o out.csv
row "T 0 K" 1 "error: t0.bpr: air temperature must be above 0 K" absent:out.csv "$cli" curve t0.bpr --type 1 -o out.csv
row "no [Box]" 1 "error: nobox.bpr: no [Box] section" absent:out.csv "$cli" curve nobox.bpr --type 1 -o out.csv
row "no [Driver]" 1 "error: nodriver.bpr: no [Driver] section" absent:out.csv "$cli" curve nodriver.bpr --type 1 -o out.csv
row "plot of an impossible design" 1 "error: fs0.bpr: the driver has no Fs" absent:out.png \
  "$cli" plot P.bpr fs0.bpr --type 1 -o out.png
row "impedance of a driver without impedance data" 1 "error: noimpedance.bpr: plot type 6:" absent:out.zma \
  "$cli" curve noimpedance.bpr --type 6 --format zma -o out.zma
row "curve: a plot type the box does not have" 1 "error: P.bpr: plot type 12 (Front port - Gain) does not apply to a vented box" \
  absent:out.csv "$cli" curve P.bpr --type 12 -o out.csv
row "plot: a plot type one of the boxes does not have" 0 "warning: P.bpr: plot type 12 (Front port - Gain) does not apply to a vented box" \
  none "$cli" plot P.bpr B.bpr --type 12 -o out12.png
row "plot: a plot type none of the boxes has" 1 "warning: P.bpr: plot type 12" absent:out.png "$cli" plot P.bpr --type 12 -o out.png
row "a design without a leakage loss" 1 "error: lossless.bpr: rear chamber leakage Q (Qlr) must be greater than 0" \
  absent:out.csv "$cli" curve lossless.bpr --type 1 -o out.csv
row "a curve that is zero at every frequency" 1 "error: endless.bpr: the simulation gives no value for plot type 21 at any frequency" \
  absent:out.csv "$cli" curve endless.bpr --type 21 -o out.csv
row "new: an ABC box still to be filled in is saved with a warning" 0 \
  "warning: abc.bpr: to be simulated the design needs more: intra-chamber port area must be greater than 0" none \
  "$cli" new "$drivers/sample_w250.bdr" --box abc --name A -o abc.bpr
row "new: a passive radiator without its data names the missing options" 2 \
  "error: --box pr needs the passive radiator's data: --pr-vas, --pr-qms, --pr-fs, --pr-sd" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R -o out.bpr
row "new: a passive radiator with part of its data names the rest" 2 \
  "error: --box pr needs the passive radiator's data: --pr-fs, --pr-sd" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-xmax 0.01 -o out.bpr
row "new: a radiator area of 0" 2 "error: --pr-sd: must be greater than 0" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-fs 20 --pr-sd 0 -o out.bpr
row "new: a negative added mass" 2 "error: --pr-mass: -0.01 is outside 0..1000000000" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-fs 20 --pr-sd 0.05 --pr-mass -0.01 -o out.bpr
row "new: no passive radiators" 2 "error: --pr-count: 0 is outside 1..100" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-fs 20 --pr-sd 0.05 --pr-count 0 -o out.bpr
row "new: half a passive radiator" 2 "error: --pr-count: '1.5' is not a whole number" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-fs 20 --pr-sd 0.05 --pr-count 1.5 -o out.bpr
row "new: passive radiator data for a vented box" 2 "error: --pr-vas: only for --box pr" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box vented --name V --pr-vas 0.05 -o out.bpr
row "new: a passive radiator count for a closed box" 2 "error: --pr-count: only for --box pr" absent:out.bpr \
  "$cli" new "$drivers/sample_w250.bdr" --box closed --name C --pr-count 2 -o out.bpr
row "a filter its guard rejects is a load warning" 0 "warning: filter.bpr: filter 1" none "$cli" curve filter.bpr --type 1
row "align: a driver without Fs" 1 "error: nofs.bdr: the driver has no Fs" none "$cli" align nofs.bdr --box vented
row "align: a Qts no closed-box alignment suits" 1 "error: q162.bdr: No closed-box alignment suits Qts = 1.62" none \
  "$cli" align q162.bdr --box closed
row "new: a driver without Fs" 1 "error: nofs.bdr: the driver has no Fs" absent:out.bpr \
  "$cli" new nofs.bdr --box closed --name Q -o out.bpr

# Files that are not what they claim.
for f in empty text utf16 binary; do
  row "driver: $f.bdr is no driver file" 1 "error: $f.bdr: not a driver file (no [Driver] section)" none "$cli" driver "$f.bdr"
done
row "curve: a FIFO as the project" 1 "error: fifo.bpr: not a regular file" absent:out.csv "$cli" curve fifo.bpr --type 1 -o out.csv
row "curve: /dev/zero as the project" 1 "error: zero.bpr: not a regular file" absent:out.csv "$cli" curve zero.bpr --type 1 -o out.csv
row "curve: a 65 MiB file as the project" 1 "error: sparse.bpr: larger than 16 MiB" absent:out.csv "$cli" curve sparse.bpr --type 1 -o out.csv
row "curve: a folder as the project" 1 "error: folder: is a directory" absent:out.csv "$cli" curve folder --type 1 -o out.csv
row "driver: a folder" 1 "error: folder: is a directory" none "$cli" driver folder
cp P.bpr $'latin1-caf\xe9.bpr'
row "a project whose name is not UTF-8" 0 "" none "$cli" curve $'latin1-caf\xe9.bpr' --type 1 --points 2
cp P.bpr locked.bpr && chmod 000 locked.bpr
# Root reads every file: the case runs as an ordinary user, with a copy of the program and its
# data in the work folder, as the build may lie where that user cannot enter (root's home).
as_user=() user_cli=$cli
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$work/program/bin" "$work/program/share"
  cp "$cli" "$work/program/bin/"
  cp -R "$(dirname "$cli")/../share/bextor" "$work/program/share/"
  chmod -R a+rX "$work/program" && chmod 755 "$work" "$work/files"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
  user_cli="$work/program/bin/$(basename "$cli")"
fi
row "a project that cannot be read says why" 1 "error: locked.bpr: Permission denied" none "${as_user[@]}" "$user_cli" curve locked.bpr --type 1

# Settings and options.
row "settings.ini with an inverted plot range" 0 "warning: $work/badsettings/Documents/Bextor/settings/settings.ini: [Settings.Plot.Limits] FreqStart=500 is not below FreqEnd=50" \
  none env HOME="$work/badsettings" "$cli" curve P.bpr --type 1 --points 2
row "--points above a million" 2 "error: --points: 1000001 is outside 2..1000000" none "$cli" curve P.bpr --type 1 --points 1000001
row "--from 0" 2 "error: --from: 0 is outside 0.001..1000000" none "$cli" curve P.bpr --type 1 --from 0
row "--from and --to so far apart that the steps overflow" 2 "error: --from: 1e-300 is outside 0.001..1000000" none \
  "$cli" curve P.bpr --type 1 --from 1e-300 --to 1e300
row "--points in hexadecimal" 2 "error: --points: '0x10' is not a whole number" none "$cli" curve P.bpr --type 1 --points 0x10
row "-o an empty name" 2 "error: -o: the file name is empty" none "$cli" curve P.bpr --type 1 -o ""
row "new -o -" 2 "error: -o: new writes a project file" none "$cli" new "$drivers/sample_w250.bdr" --box closed --name Q -o -
row "air: a pressure in kPa" 2 "error: air at 101.3 Pa has no usable density" none "$cli" air --pressure 101.3
row "help into a full standard output" 1 "error: standard output: No space left on device" none bash -c '"$0" --help >/dev/full' "$cli"
row "--from negative" 2 "error: --from: -5 is outside" none "$cli" curve P.bpr --type 1 --from -5
row "--to overflowing" 2 "error: --to: '1e400' is not a number" none "$cli" curve P.bpr --type 1 --to 1e400
row "--from above --to" 2 "error: --from 300 is not below --to 200" none "$cli" curve P.bpr --type 1 --from 300 --to 200
row "--from above the plot range's end" 2 "error: --from 600 is not below the plot range's end 500 Hz" none "$cli" curve P.bpr --type 1 --from 600
row "air: pressure 0" 2 "error: --pressure: must be greater than 0 Pa" none "$cli" air --pressure 0
row "air: temperature 400 K" 2 "error: --temperature: 400 is outside 174..373" none "$cli" air --temperature 400
row "--drivers 0" 2 "error: --drivers: 0 is outside 1..100" none "$cli" align "$drivers/sample_w250.bdr" --box closed --drivers 0
row "--drivers 101" 2 "error: --drivers: 101 is outside 1..100" none "$cli" align "$drivers/sample_w250.bdr" --box closed --drivers 101
row "--size with a unit" 2 "error: --size: '640x400px' is not WIDTHxHEIGHT" absent:out.png "$cli" plot P.bpr --type 1 --size 640x400px -o out.png
row "--size with a blank" 2 "error: --size: ' 640x400' is not WIDTHxHEIGHT" absent:out.png "$cli" plot P.bpr --type 1 --size " 640x400" -o out.png
row "an unknown option is one line, status 2" 2 "error: The following argument was not expected: --bogus" none "$cli" curve P.bpr --type 1 --bogus
row "a missing option is one line, status 2" 2 "error: --type is required" none "$cli" curve P.bpr
row "tone without audio is one line" 1 "error: audio output unavailable" none env ALSOFT_DRIVERS=no-such-backend "$cli" tone 440 --seconds 0.1
[ "$(ALSOFT_DRIVERS=no-such-backend "$cli" tone 440 --seconds 0.1 2>&1 | wc -l)" -eq 1 ] && echo "ok: ... and only one line" || fail "tone without audio prints more than one line"
[ "$("$cli" curve P.bpr --bogus 2>&1 | wc -l)" -eq 1 ] && echo "ok: a usage error prints one line" || fail "a usage error prints more than one line"
row "a closed pipe ends quietly" 0 "" none bash -c '"$0" curve P.bpr --type 1 --points 100000 | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}' "$cli"
row "driver into a pipe has LF line ends" 0 "" nocr bash -c '"$0" driver "$1" | cat' "$cli" "$drivers/sample_w250.bdr"
"$cli" driver "$drivers/sample_w250.bdr" >section.bdr
grep -q $'^\[Driver\]\r$' section.bdr && echo "ok: driver into a file keeps CR LF" || fail "driver into a file lost its CR LF"

echo "slowest case: ${slowest} s ($slowest_name); most memory: $((largest / 1024)) MB"
echo "$failures failed"
exit $((failures > 0))
