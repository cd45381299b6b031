#!/usr/bin/env bash
# Times both programs, the flex and bison baseline and the start-up floor
# side by side, as whole processes: on a short text, and on every text shape
# at 64 B, 1 KiB, 16 KiB and 131071 B. Prints medians and ratios, adds
# callgrind instruction counts as the noise-free second figure, checks the
# performance goals against them, and writes the tables and the plot into
# docs/perf/.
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
            echo "$shape $p $ms $n" >> "$tmp/largest.dat"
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

echo "== goals"
# The lexer's share is what getWordIndex takes with everything it calls;
# each parser keeps it and its own parse out of line for this.
inclusive() {  # inclusive() FILE FUNCTION: callgrind's inclusive count of a function
    callgrind_annotate --inclusive=yes "$1" 2>/dev/null |
        awk -v f="$2" 'index($0, f) { gsub(/,/, "", $1); print $1; exit }'
}
"$bin/makeshape" sum 131071 > "$tmp/text"
for p in tablecheck callcheck; do
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$p.cg" "$bin/$p" "$(<"$tmp/text")" \
        > "$tmp/$p.out" 2>/dev/null
done
steps=$(tail -n 1 "$tmp/tablecheck.out")
lexemes=$(awk 'NF { print $2 }' "$tmp/callcheck.out")
# The programs' parsers are the templates with the silent watcher.
parserOf() { echo "$1::parserWith<lexer::silent>"; }
tLex=$(inclusive "$tmp/tablecheck.cg" "$(parserOf tablecheck)::getWordIndex")
tParse=$(inclusive "$tmp/tablecheck.cg" "$(parserOf tablecheck)::parse")
cLex=$(inclusive "$tmp/callcheck.cg" "$(parserOf callcheck)::getWordIndex")
cParse=$(inclusive "$tmp/callcheck.cg" "$(parserOf callcheck)::parse")
for figure in "$tLex" "$tParse" "$cLex" "$cParse"; do
    [ -n "$figure" ] || { echo "compare.sh: a parser's functions are missing from the profile" >&2; exit 1; }
done
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "met" : "not met") }'; }
row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }
{
    echo "| goal | figure | result |"
    echo "|---|---|---|"
    worst=$(awk '{ n[$1, $2] = $4; ms[$1, $2] = $3; s[$1] = 1 } END {
        wi = 0; wt = 0
        for (k in s) for (p = 1; p <= 2; ++p) { q = p == 1 ? "tablecheck" : "callcheck"
            ri = n[k, q] / n[k, "exprbaseline"]; rt = ms[k, q] / ms[k, "exprbaseline"]
            if (ri > wi) { wi = ri; wk = q " on " k }
            if (rt > wt) { wt = rt; wtk = q " on " k } }
        printf "%.2f %s|%.2f %s", wi, wk, wt, wtk }' "$tmp/largest.dat")
    wi=${worst%%|*}; wt=${worst#*|}
    row "every shape, each program at most flex+bison in instructions" "worst ${wi#* } at ${wi%% *}×" "$(verdict "${wi%% *}" 1)"
    row "every shape, each program no slower than flex+bison in median time" "worst ${wt#* } at ${wt%% *}×" "$(verdict "${wt%% *}" 1)"
    v=$(echo "$tLex / $lexemes" | bc -l)
    w=$(echo "$cLex / $lexemes" | bc -l)
    row "flat sum: the lexer at most 100 instructions a lexeme" "$(printf '%.1f (tablecheck), %.1f (callcheck)' "$v" "$w")" "$(verdict "$(echo "if ($v > $w) $v else $w" | bc -l)" 100)"
    v=$(echo "($tParse - $tLex) / $steps" | bc -l)
    row "flat sum: a step of the walk at most 10 instructions on average" "$(printf '%.1f' "$v")" "$(verdict "$v" 10)"
    v=$(echo "($cParse - $cLex) / $lexemes" | bc -l)
    row "flat sum: callcheck's parsing at most 50 instructions a lexeme" "$(printf '%.1f' "$v")" "$(verdict "$v" 50)"
    for p in tablecheck callcheck; do
        n=$(awk -v p=$p '$1 == "ident" && $2 == p { print $4 }' "$tmp/largest.dat")
        v=$(echo "$n / 131071" | bc -l)
        row "longest identifier: $p at most 12 instructions a character" "$(printf '%.1f' "$v")" "$(verdict "$v" 12)"
    done
    floorMs=$(median "$tmp/short.csv" | awk '$1 == "floor" { print $2 }')
    for p in tablecheck callcheck; do
        v=$(median "$tmp/short.csv" | awk -v p=$p -v f="$floorMs" '$1 == p { print $2 / f }')
        row "short text: $p at most 1.25× the start-up floor" "$(printf '%.2f×' "$v")" "$(verdict "$v" 1.25)"
    done
} > "$out/goals.md"
cat "$out/goals.md"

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
