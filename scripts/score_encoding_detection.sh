#!/usr/bin/env bash
# Scores pelto's encoding detection against nkf --guess and uchardet on a
# corpus made from Debian's Japanese manuals (the Debian FAQ and the Debian
# Reference), each sample in Shift_JIS, EUC-JP, ISO-2022-JP and UTF-8:
#   scripts/score_encoding_detection.sh [-misses]
# Installs what it needs, builds the corpus in a temporary folder (kept in
# PELTO_ENCODING_CORPUS when that names a folder), builds the scoring
# program in BUILD_DIR (build-tests unless PELTO_TEST_BUILD_DIR says
# otherwise) and prints the table. -misses lists the files pelto reads wrongly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${PELTO_TEST_BUILD_DIR:-$top/build-tests}

"$top/scripts/install_packages.sh" cmake make g++ qt6-base-dev libtidy-dev pkg-config python3 \
  debian-faq-ja debian-reference-ja nkf uchardet
if [ -n "${PELTO_ENCODING_CORPUS:-}" ]; then
  corpus=$PELTO_ENCODING_CORPUS
else
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
fi
mapfile -t pages < <(dpkg -L debian-faq-ja debian-reference-ja | grep '\.ja\.html$')
python3 "$top/scripts/encoding_corpus.py" "$corpus" "${pages[@]}"

cmake -S "$top" -B "$build_dir" -DBUILD_TESTING=ON
cmake --build "$build_dir" --target score_encoding_detection -j"$(nproc)"
echo "nkf: $(nkf --version | head -1)"
echo "uchardet: $(uchardet --version | grep -i version)"
"$build_dir/score_encoding_detection" "$corpus" "$@"
