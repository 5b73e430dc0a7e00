#!/usr/bin/env bash
# The monkey in a real window on an Xvfb display: the window resized now and then, and every start of
# the game recorded as a windowed `reelplay --record` records (held to the clock, the sound what the
# device played). On the asan-ubsan build a sanitizer's report ends the monkey non-zero, and so this;
# the leak check passes over the one third-party leak a window brings (tests/lsan.supp), nothing else.
# Skipped, exit 77, where Xvfb is missing.
#   WindowMonkey.sh MONKEY SEED ACTIONS SEGMENT
set -u
monkey=$1 seed=$2 actions=$3 segment=$4
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed, and a window needs it (the xvfb and xauth packages)"
    exit 77
  fi
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
# A screen larger than the largest window the monkey asks for, so the window system grants every size.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$monkey" --seed "$seed" --actions "$actions" --segment "$segment" --window 360x640 --record
