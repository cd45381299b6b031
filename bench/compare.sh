#!/usr/bin/env bash
# Times both programs, the flex and bison baseline and the start-up floor
# side by side, as whole processes: on a short text, and on every text shape
# at 64 B, 1 KiB, 16 KiB and 131071 B. Prints medians and ratios, adds
# callgrind instruction counts as the noise-free second figure, and writes the
# tables and the plot into docs/perf/.
#
# Needs the release build with flex and bison found, and hyperfine, gnuplot,
# valgrind and GNU time:
#   bash .ci/install-deps flex bison hyperfine gnuplot-nox time
#   cmake --preset release && cmake --build --preset release
#   bash bench/compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/release/bin
out=docs/perf
runs=${RUNS:-100}
short='x-(y+1)*2'
shapes=(sum product mix nesting ident number blanks)
sizes=(64 1024 16384 131071)
programs=(tablecheck callcheck exprbaseline)

for tool in hyperfine gnuplot valgrind /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare.sh: $tool is missing" >&2; exit 1; }
done
for p in "${programs[@]}" startfloor makeshape parse_bench; do
    [ -x "$bin/$p" ] || { echo "compare.sh: $bin/$p is missing; build the release preset with flex and bison" >&2; exit 1; }
done

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median() {  # hyperfine CSV: the median column of each row, in ms
    awk -F, 'NR > 1 { printf "%s %.4f\n", $1, $4 * 1000 }' "$1"
}

instructions() {  # callgrind's count for one run of a command
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected/ { print $4 }'
}

echo "== short text: $short"
hyperfine -N --warmup 20 --runs "$((runs * 3))" --export-csv "$tmp/short.csv" \
    -n floor "$bin/startfloor" \
    -n tablecheck "$bin/tablecheck $short" \
    -n callcheck "$bin/callcheck $short" \
    -n exprbaseline "$bin/exprbaseline $short" >/dev/null
{
    echo "| program | median ms | × floor | instructions |"
    echo "|---|---:|---:|---:|"
    floorMs=$(median "$tmp/short.csv" | awk '$1 == "floor" { print $2 }')
    median "$tmp/short.csv" | while read -r name ms; do
        if [ "$name" = floor ]; then n=$(instructions "$bin/startfloor"); else n=$(instructions "$bin/$name" "$short"); fi
        printf '| %s | %.3f | %.2f | %s |\n' "$name" "$ms" "$(echo "$ms / $floorMs" | bc -l)" "$n"
    done
} > "$out/short.md"
cat "$out/short.md"

# A whole argument of 131071 bytes cannot stand inside a command line of its
# own, so bash hands the text over: hyperfine takes off the shell's start-up,
# and the floor, given the same text, shows what reading it costs.
echo "== text shapes: whole-process medians (ms)"
echo "shape size tablecheck callcheck exprbaseline floor" > "$out/sizes.dat"
for shape in "${shapes[@]}"; do
    for size in "${sizes[@]}"; do
        "$bin/makeshape" "$shape" "$size" > "$tmp/text"
        args=()
        for p in "${programs[@]}" startfloor; do args+=(-n "$p" "$bin/$p \"\$(<$tmp/text)\""); done
        hyperfine --shell=bash --warmup 5 --runs "$runs" --export-csv "$tmp/run.csv" "${args[@]}" >/dev/null
        echo "$shape $size $(median "$tmp/run.csv" | awk '{ printf "%s ", $2 }')" >> "$out/sizes.dat"
    done
done
column -t "$out/sizes.dat"

echo "== 131071 B: time and instructions against the baseline"
{
    echo "| shape | program | median ms | × baseline | instructions | × baseline |"
    echo "|---|---|---:|---:|---:|---:|"
    for shape in "${shapes[@]}"; do
        "$bin/makeshape" "$shape" 131071 > "$tmp/text"
        text=$(<"$tmp/text")
        base=$(instructions "$bin/exprbaseline" "$text")
        read -r tms cms bms < <(awk -v s="$shape" '$1 == s && $2 == 131071 { print $3, $4, $5 }' "$out/sizes.dat")
        for p in tablecheck callcheck exprbaseline; do
            case $p in tablecheck) ms=$tms ;; callcheck) ms=$cms ;; *) ms=$bms ;; esac
            n=$(instructions "$bin/$p" "$text")
            printf '| %s | %s | %.3f | %.2f | %s | %.2f |\n' "$shape" "$p" "$ms" \
                "$(echo "$ms / $bms" | bc -l)" "$n" "$(echo "$n / $base" | bc -l)"
        done
    done
} > "$out/largest.md"
cat "$out/largest.md"

echo "== linear growth: in-process ns per byte, 131071 B against 16 KiB"
"$bin/parse_bench" --benchmark_filter='/(16384|131071)/real_time$' --benchmark_min_time=0.2 \
    --benchmark_format=csv 2>/dev/null > "$tmp/bench.csv"
{
    echo "| check | shape | ns/byte at 16 KiB | ns/byte at 131071 B | ratio |"
    echo "|---|---|---:|---:|---:|"
    awk -F, '/^"/ {
        gsub(/"/, "", $1); split($1, part, "/")
        key = part[1] " | " part[2]; perByte = $3 / part[3]
        if (part[3] == 16384) small[key] = perByte; else { large[key] = perByte; order[++n] = key }
    } END {
        for (i = 1; i <= n; ++i) { k = order[i]
            printf "| %s | %.3f | %.3f | %.2f |\n", k, small[k], large[k], large[k] / small[k] }
    }' "$tmp/bench.csv"
} > "$out/linear.md"
cat "$out/linear.md"

echo "== peak memory (KiB) on the deepest and on a flat text of 131071 B"
{
    echo "| program | deepest nesting | flat sum | longest identifier |"
    echo "|---|---:|---:|---:|"
    for p in "${programs[@]}"; do
        row="| $p"
        for shape in nesting sum ident; do
            "$bin/makeshape" "$shape" 131071 > "$tmp/text"
            kb=$(/usr/bin/time -f %M "$bin/$p" "$(<"$tmp/text")" 2>&1 >/dev/null | tail -n 1)
            row="$row | $kb"
        done
        echo "$row |"
    done
} > "$out/memory.md"
cat "$out/memory.md"

gnuplot <<GNUPLOT
set terminal svg size 1100,420 font "sans,11" background "white"
set output "$out/time-vs-size.svg"
set multiplot layout 1,3 title "Whole-process median time against text size (log-log)"
set logscale xy
set xlabel "text size (bytes)"
set ylabel "time (ms)"
set key top left
set grid
do for [s in "sum nesting ident"] {
    set title s
    plot "< awk '\$1 == \"".s."\"' $out/sizes.dat" using 2:3 with linespoints title "tablecheck", \
         "" using 2:4 with linespoints title "callcheck", \
         "" using 2:5 with linespoints title "flex+bison"
}
unset multiplot
GNUPLOT
echo "wrote $out/time-vs-size.svg"
