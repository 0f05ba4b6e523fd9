#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for SECONDS
# (60 by default) on a copy of its seeds from fuzz/corpus:
#   scripts/fuzz.sh [SECONDS]
# Prints every target's executions and coverage and fails if any target
# crashed or broke a property; the input that did it is kept in
# BUILD_DIR/artifacts/TARGET/ and the whole output in BUILD_DIR/logs/.
# BUILD_DIR is build-fuzz beside the sources unless PELTO_FUZZ_BUILD_DIR says otherwise.
set -euo pipefail
seconds=${1:-60}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${PELTO_FUZZ_BUILD_DIR:-$top/build-fuzz}

# libclang-rt-14-dev holds libFuzzer and the sanitizer runtimes for clang 14.
"$top/scripts/install_packages.sh" cmake make clang-14 libclang-rt-14-dev qt6-base-dev qt6-svg-dev \
  libtidy-dev pkg-config
cmake -S "$top" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DPELTO_FUZZ=ON
cmake --build "$build_dir" --target fuzz_targets -j"$(nproc)"

# Runs grow the corpus; they work on a copy so the repository keeps its seeds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build_dir/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Hostile pages too large to keep as seeds: 10000 nested DIV, 100000
# attributes in one tag, 50000 comments, paragraphs inside 50000 open B.
# Each is run once (as seeds they would slow every execution of the
# target's run to a few a second); the seeds hold small ones of each kind.
hostile_pages() {
  local dir=$1
  { printf '<DIV>%.0s' $(seq 10000); printf x; printf '</DIV>%.0s' $(seq 10000); } >"$dir/nested_div.html"
  { printf '<P'; printf ' a="1"%.0s' $(seq 100000); printf '>x</P>'; } >"$dir/many_attributes.html"
  printf '<!-- c -->%.0s' $(seq 50000) >"$dir/many_comments.html"
  { printf '<B>%.0s' $(seq 50000); printf '<P>x%.0s' $(seq 50000); } >"$dir/paragraphs_in_b.html"
}

failed=()
summary=()
for source in "$top"/fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  corpus="$work/$target"
  mkdir -p "$corpus" "$build_dir/artifacts/$target"
  [ -d "$top/fuzz/corpus/$target" ] && cp "$top/fuzz/corpus/$target"/* "$corpus"/
  case $target in
    fuzz_html_tokens | fuzz_own_checks)
      mkdir -p "$work/hostile-$target"
      hostile_pages "$work/hostile-$target"
      echo "== $target: the hostile pages, once each"
      if ! "$build_dir/fuzz/$target" -timeout=60 -artifact_prefix="$build_dir/artifacts/$target/" \
        "$work/hostile-$target"/* >"$build_dir/logs/$target-hostile.log" 2>&1; then
        echo "$target FAILED on a hostile page; last lines of $build_dir/logs/$target-hostile.log:"
        tail -n 30 "$build_dir/logs/$target-hostile.log"
        failed+=("$target")
      fi
      ;;
  esac
  log="$build_dir/logs/$target.log"
  echo "== $target: ${seconds}s"
  status=0
  "$build_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target/" "$corpus" >"$log" 2>&1 || status=$?
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n1 || true)
  if [ "$status" -ne 0 ] || [ -z "$done_line" ]; then
    echo "$target FAILED (exit $status); last lines of $log:"
    tail -n 30 "$log"
    failed+=("$target")
    summary+=("$(printf '%-24s FAILED, see %s' "$target" "$log")")
  else
    echo "$done_line"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(sed -E -n 's/.* cov: ([0-9]+) ft: ([0-9]+) .*/\1/p' <<<"$done_line")
    ft=$(sed -E -n 's/.* cov: ([0-9]+) ft: ([0-9]+) .*/\2/p' <<<"$done_line")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    summary+=("$(printf '%-24s %12s %8s %8s %10s' "$target" "$executions" "$cov" "$ft" "$rate")")
  fi
done

echo
printf '%-24s %12s %8s %8s %10s\n' target executions cov ft exec/s
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
