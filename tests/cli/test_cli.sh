#!/usr/bin/env bash
# End-to-end checks of bextor-cli run as a user would, with a fresh home folder.
set -u
cli="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" LC_ALL=C.UTF-8
failures=0
check() {  # description, then a command that must succeed
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

help=$("$cli" --help)
check "--help lists the air command" grep -q "air" <<<"$help"
version=$("$cli" --version)
expected=$(sed -n 's/^Number=\(.*\)\r$/\1/p' "$(dirname "$cli")/../share/bextor/version.ini")
check "--version prints the number from version.ini ($version)" test "$version" = "$expected"
for folder in projects drivers settings; do
  check "Documents/Bextor/$folder is created" test -d "$home/Documents/Bextor/$folder"
done
check "the default unit choices are installed" test -s "$home/Documents/Bextor/settings/unitindex_default_metric.dat"

air=$("$cli" air)
check "air of the default environment" grep -q "sound velocity 343.68 m/s" <<<"$air"
air=$("$cli" air --temperature 300 --pressure "101325,0" --humidity 0)
check "air reads either decimal mark" grep -qx "density 1.17661 kg/m^3" <<<"$air"
out=$("$cli" air --temperature abc 2>&1)
status=$?
check "a letter is a clear error" grep -q "'abc' is not a number" <<<"$out"
check "a letter ends with a non-zero status" test "$status" -ne 0

printf '[Settings.Environment]\r\nTemperature=273,15\r\n' > "$home/Documents/Bextor/settings/settings.ini"
air=$("$cli" air 2>&1)
check "settings written with a decimal comma are read" grep -q "density 1.29" <<<"$air"

# Designing, simulating and drawing from the command line.
data="$(dirname "$0")/../data"
drivers="$home/Documents/Bextor/drivers"
check "sample drivers are installed" test -f "$drivers/sample_w200.bdr"
align=$("$cli" align "$drivers/sample_w200.bdr" --box vented)
check "align lists five vented alignments" test "$(wc -l <<<"$align")" -eq 5
check "align marks exactly one preselected entry" test "$(grep -c '^\*' <<<"$align")" -eq 1
check "align prints volumes and tunings" grep -qP '^ BB4/SBB4 \(Super-\)boom-box\tVr=0\.[0-9]+\tFr=[0-9.]+$' <<<"$align"
bp=$("$cli" align "$drivers/sample_w200.bdr" --box bandpass4 --drivers 2)
check "bandpass alignments print both chambers" grep -qP '\tVr=.*\tVf=.*\tFf=' <<<"$bp"

"$cli" new "$drivers/sample_w250.bdr" --box vented --name "Sub 1" -o "$home/sub.bpr"
check "new writes a project" grep -q '^BType=1' "$home/sub.bpr"
"$cli" new "$drivers/sample_w250.bdr" --box closed --name "Box" --alignment "0.900 Equal ripple response" -o "$home/closed.bpr"
check "new takes a chosen alignment" grep -q '^BType=0' "$home/closed.bpr"
"$cli" new "$drivers/sample_w250.bdr" --box closed --name "Box" --alignment "no such" -o "$home/x.bpr" 2>/dev/null
check "an alignment that is not offered is an error" test $? -ne 0 -a ! -e "$home/x.bpr"
"$cli" new "$drivers/sample_w250.bdr" --box closed --name "a/b" -o "$home/x.bpr" 2>/dev/null
check "a name with a slash is refused" test $? -ne 0 -a ! -e "$home/x.bpr"

out=$("$cli" new "$drivers/sample_w250.bdr" --box pr --name R --pr-vas 0.05 --pr-qms 5 --pr-fs 20 --pr-sd 0,05 \
  --pr-xmax 0.01 --pr-mass 0.02 --pr-count 2 -o "$home/pr.bpr" 2>&1)
check "new --box pr takes the radiator's data without a warning" test $? -eq 0 -a -z "$out"
radiator=$(sed -n '/^\[PassiveRadiator\]/,/^\r$/p' "$home/pr.bpr" | tr -d '\r' | grep = | tr '\n' ' ')
check "... and writes it in SI units" test "$radiator" = "Vas=0.05 Qms=5 Fs=20 Sd=0.05 Xmax=0.01 Me=0.02 "
check "... with the number of radiators" grep -q $'^Npr=2\r$' "$home/pr.bpr"
check "... and the design simulates" test "$("$cli" curve "$home/pr.bpr" --type 1 --points 3 | grep -c '^[0-9]')" -eq 3

printf '[Driver]\r\nFs=30\r\nQts=1.62\r\nVas=0.1\r\n' > "$home/q162.bdr"
out=$("$cli" new "$home/q162.bdr" --box closed --name Q -o "$home/q162.bpr" 2>&1)
check "new without a usable alignment says why" grep -q "q162.bdr: No closed-box alignment suits Qts = 1.62" <<<"$out"
check "... and starts the box from fixed values" grep -q $'^Vr=0.05\r$' "$home/q162.bpr"

csv=$("$cli" curve "$home/sub.bpr" --type 2 --points 5 --from 20 --to 200)
check "csv names its conditions in comment lines" \
  test "$(grep '^# \(program\|project\|box type\|plot\|unit\|input power\|distance\|air humidity\):' <<<"$csv" | tr -d '\r')" \
  = "$(printf '# program: Bextor %s\n# project: sub\n# box type: vented\n# plot: SPL\n# unit: dB\n# input power: 1 W\n# distance: 1 m\n# air humidity: 30 %%' "$expected")"
check "... then the column line" test "$(grep -v '^#' <<<"$csv" | head -1)" = "frequency_hz,value"
check "... and the date" grep -Eq '^# date: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$' <<<"$csv"
check "csv has one row per point" test "$(grep -c '^[0-9]' <<<"$csv")" -eq 5
check "csv starts and ends at the range" grep -q '^200,' <<<"$csv"
frd=$("$cli" curve "$home/sub.bpr" --type 1 --format frd --points 3)
check "frd rows are frequency, dB and phase" test "$(grep -v '^\*' <<<"$frd" | awk 'NF==3' | wc -l)" -eq 3
zma=$("$cli" curve "$home/sub.bpr" --type 6 --format zma --points 3 -o "$home/z.zma")
check "zma goes to its file" test "$(grep -cv '^\*' "$home/z.zma")" -eq 3
"$cli" curve "$home/sub.bpr" --type 3 --format frd >/dev/null 2>&1
check "frd of a type that is no magnitude is an error" test $? -ne 0
"$cli" curve "$home/sub.bpr" --type 22 >/dev/null 2>&1
check "an unknown plot type is an error" test $? -ne 0
out=$("$cli" curve "$home/missing.bpr" --type 1 2>&1)
check "a missing project names the file" grep -q "missing.bpr: file not found" <<<"$out"
printf '[Box]\r\nBType=0\r\n[Filters]\r\nCount=1\r\nfilter0type=42\r\n' > "$home/bad.bpr"
out=$("$cli" curve "$home/bad.bpr" --type 1 -o "$home/never.csv" 2>&1)
check "an unreadable project is an error and writes nothing" test $? -ne 0 -a ! -e "$home/never.csv"
check "... naming what is wrong" grep -q "bad.bpr: Filter class not found!" <<<"$out"
# An older hand-written file is read (decimal commas, missing keys); without loss values
# its vented box cannot be simulated, and the error says so instead of printing zeros.
out=$("$cli" curve "$data/project_old.bpr" --type 1 --points 3 2>&1)
check "an older hand-written project without losses is refused" test $? -eq 1
check "... naming the project" grep -q "project_old.bpr: " <<<"$out"
sed 's/^Vr=0,045/Vr=0,045\nQlr=10\nQar=100\nQpr=100/' "$data/project_old.bpr" >"$home/old_with_losses.bpr"
out=$("$cli" curve "$home/old_with_losses.bpr" --type 1 --points 3)
check "an older hand-written project with losses plots" test "$(grep -c '^[0-9]' <<<"$out")" -eq 3

section=$("$cli" driver "$drivers/sample_h200.bdr")
check "driver prints the section" grep -q '^Brand=Bextor Sample' <<<"$section"
"$cli" driver "$drivers/sample_h200.bdr" --check >/dev/null
check "a sample driver passes the checks" test $? -eq 0
printf '[Driver]\r\nQts=0.38\r\nQms=4\r\nQes=0.4\r\n' > "$home/bad.bdr"
out=$("$cli" driver "$home/bad.bdr" --check)
check "a failing relation is listed and fails the command" test $? -eq 1
check "... by its label" grep -q '^FAIL: Qts, Qms, Qes' <<<"$out"
printf '[Driver]\r\nFs=30\r\nQes=0,4\r\nQms=4\r\nVas=0.1\r\nRe=6\r\nSd=0.05\r\n' > "$home/ts.bdr"
out=$("$cli" driver "$home/ts.bdr" --solve)
check "--solve derives the missing values" grep -q '^Znom=8' <<<"$out"
check "... with the point as decimal mark" grep -q '^EBP=75' <<<"$out"

"$cli" plot "$home/sub.bpr" "$home/closed.bpr" --type 1 --size 640x400 -o "$home/plot.png" 2>/dev/null
check "plot writes a PNG" test "$(head -c 4 "$home/plot.png" | tail -c 3)" = "PNG"
"$cli" plot "$home/sub.bpr" --type 5 -o "$home/plot.svg" 2>/dev/null
check "plot writes an SVG" grep -q '<svg' "$home/plot.svg"
"$cli" plot "$home/sub.bpr" --type 1 --size 10 -o "$home/never.png" 2>/dev/null
check "a bad size is an error" test $? -ne 0 -a ! -e "$home/never.png"

# Measured curves beside the simulated ones: a response as REW writes it, and an impedance
# in a .txt file with semicolons and decimal commas, known as one by its header.
printf '* Freq(Hz) SPL(dB) Phase(degrees)\r\n20 80 10\r\n200 90 -20\r\n1000 95 -40\r\n' > "$home/woofer.frd"
printf 'Freq;Ohm;Deg\n10;6,5;5\n1000;9,25;30\n' > "$home/woofer.txt"
check "curve --help names --measurement" grep -q -- '--measurement' <<<"$("$cli" curve --help)"
check "plot --help names --measurement" grep -q -- '--measurement' <<<"$("$cli" plot --help)"
csv=$("$cli" curve "$home/sub.bpr" --type 2 --points 3 --from 20 --to 2000 --measurement "$home/woofer.frd")
check "curve --measurement adds a column" grep -qx 'frequency_hz,value,measured_1' <<<"$csv"
check "... named in a comment" grep -qx "# measured_1: $home/woofer.frd" <<<"$csv"
check "... holding the measured values" grep -q '^200,[^,]*,90$' <<<"$csv"
check "... and nothing outside the measured range" grep -q '^2000,[^,]*,$' <<<"$csv"
csv=$("$cli" curve "$home/sub.bpr" --type 6 --points 2 --from 10 --to 1000 --measurement "$home/woofer.txt" \
  --measurement "$home/woofer.frd" 2>"$home/err")
check "an impedance measurement shows on the impedance" grep -q '^1000,[^,]*,9.25$' <<<"$csv"
check "... and a response is left out there, with a warning" \
  grep -q "woofer.frd: a response has no curve in plot type 6 (Impedance); left out" "$home/err"
check "... so there is one measured column" grep -qx 'frequency_hz,value,measured_1' <<<"$csv"
"$cli" curve "$home/sub.bpr" --type 1 --format frd --measurement "$home/woofer.frd" >/dev/null 2>&1
check "--measurement with --format frd is a usage error" test $? -eq 2
out=$("$cli" curve "$home/sub.bpr" --type 2 --measurement "$home/gone.frd" -o "$home/never.csv" 2>&1)
check "a missing measurement file is an error and writes nothing" test $? -eq 1 -a ! -e "$home/never.csv"
check "... naming the file" grep -qx "error: $home/gone.frd: file not found" <<<"$out"
printf '20 80\n' > "$home/one.frd"
out=$("$cli" curve "$home/sub.bpr" --type 2 --measurement "$home/one.frd" 2>&1)
check "a measurement of one row is refused" grep -qx "error: $home/one.frd: no frequency data" <<<"$out"
"$cli" plot "$home/sub.bpr" --type 6 --size 640x400 -o "$home/plain.png" 2>/dev/null
"$cli" plot "$home/sub.bpr" --type 6 --size 640x400 --measurement "$home/woofer.txt" -o "$home/measured.png"
check "plot --measurement draws the measurement" test $? -eq 0 -a -s "$home/measured.png"
check "... into the picture" test "$(cmp -s "$home/plain.png" "$home/measured.png"; echo $?)" -eq 1

# Driver parameters fitted back from simulated impedance sweeps of the sample woofer: free (in a
# closed box of 1,000 m³, whose air is no load) and in a closed box of 20 litres.
"$cli" new "$drivers/sample_w200.bdr" --box closed --name Free -o "$home/free.bpr"
"$cli" new "$drivers/sample_w200.bdr" --box closed --name Sealed -o "$home/sealed.bpr"
sed -i 's/^Vr=.*\r$/Vr=1000\r/' "$home/free.bpr"
sed -i 's/^Vr=.*\r$/Vr=0.02\r/' "$home/sealed.bpr"
"$cli" curve "$home/free.bpr" --type 6 --format zma -o "$home/free.zma"
"$cli" curve "$home/sealed.bpr" --type 6 --format zma -o "$home/sealed.zma"
fit=$("$cli" fit "$home/free.zma" --closed-volume 0.02 --loaded "$home/sealed.zma" --sd 0.022 -o "$home/fitted.bdr")
check "fit takes a free-air and a closed-box sweep" test $? -eq 0
within() {  # name, expected value, relative tolerance: the fit printed name=value within it
  awk -F'[= ]' -v name="$1" -v want="$2" -v tol="$3" '$1 == name { found = 1; d = $2 / want - 1; ok = d <= tol && -d <= tol }
    END { exit !(found && ok) }' <<<"$fit"
}
for target in "Fs 33 0.005" "Re 5.8 0.02" "Qms 4.2 0.02" "Qes 0.38 0.02" "Vas 0.042 0.05" "Mms 0.038 0.05" "BL 10.97 0.05"; do
  check "fit finds the sample woofer's ${target%% *} ($(grep "^${target%% *}=" <<<"$fit"))" within $target
done
check "... and prints the fit's residual" grep -qx 'Residual=0.[0-9][0-9] %' <<<"$fit"
state=$(sed -n 's/^ParState=\(.*\)\r$/\1/p' "$home/fitted.bdr")
check "fit -o writes Fs, Re, Qms, Qes, Sd and Vas entered" test "${state:1:1}${state:4:1}${state:12:1}${state:13:1}${state:17:1}${state:19:1}" = EEEEEE
check "... and Qts, Mms, Cms and BL solved" test "${state:14:1}${state:16:1}${state:11:1}${state:8:1}" = CCCC
check "... a driver file the program reads" "$cli" driver "$home/fitted.bdr" >/dev/null
awk 'BEGIN { for (i = 0; i < 40; ++i) printf "%g 8\n", 10 * 1.2 ^ i }' > "$home/resistor.zma"
out=$("$cli" fit "$home/resistor.zma" 2>&1)
check "fit of a resistor's sweep is refused" test $? -eq 1
check "... saying why" grep -qx "error: free-air sweep: no resonance peak between 5 Hz and 1 kHz" <<<"$out"
grep -v '^\*' "$home/free.zma" | awk 'NR % 20 == 1' > "$home/coarse.zma"
out=$("$cli" fit "$home/coarse.zma" -o "$home/never.bdr" 2>&1)
check "fit of a sweep of 10 points is refused and writes nothing" test $? -eq 1 -a ! -e "$home/never.bdr"
check "... saying why" grep -qx "error: free-air sweep: the sweep is too coarse: 10 points, at least 20 are needed" <<<"$out"
"$cli" fit "$home/free.zma" --loaded "$home/sealed.zma" >/dev/null 2>&1
check "fit --loaded without its method is a usage error" test $? -eq 2
check "fit --help names both methods" grep -q -- "--closed-volume" <<<"$("$cli" fit --help)"

out=$(ALSOFT_DRIVERS=no-such-backend "$cli" tone 440 --seconds 0.2 2>&1)
check "tone without an audio device says so and fails" test $? -eq 1
check "... in one line" grep -qx "error: audio output unavailable" <<<"$out"
printf '[general]\ndrivers=wave\nfrequency=48000\nchannels=mono\n[wave]\nfile=%s\n' "$home/tone.wav" > "$home/alsoft.conf"
ALSOFT_CONF="$home/alsoft.conf" "$cli" tone 440 --seconds 0,5
check "tone plays through the audio output" test $? -eq 0 -a "$(stat -c %s "$home/tone.wav")" -gt 40000

echo "$failures failed"
exit $((failures > 0))
