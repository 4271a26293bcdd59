#!/usr/bin/env bash
# quillery-tool picture ...: the size of a picture read from no more than it needs, and a thumbnail
# that is plain white because its kind is never decoded said so.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

# A GIF of a few dozen bytes whose screen is 14142 x 14142: the size comes from its headers, so
# the answer needs no room for its 600 MB of pixels.
printf 'GIF89a\x3e\x37\x3e\x37\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\x3e\x37\x3e\x37\x00\x02\x02\x4c\x01\x00\x3b' > big.gif
# The sanitizer reserves terabytes of address space up front, so its builds cannot run under the cap.
cap='ulimit -v 300000'
[ -n "${QUILLERY_SANITIZED:-}" ] && cap=':'
check "the size of a huge GIF" "14142 x 14142" "$(eval "$cap"; "$tool" picture info big.gif 2>&1)"

printf 'not a picture' > notes.txt
err=$("$tool" picture thumb notes.txt thumb.jpg --width 40 --height 30 2>&1 >/dev/null)
check "a thumbnail of a kind never decoded is made" 0 $?
check "and said to be plain white" \
  'quillery-tool: ".TXT" pictures are not decoded; their thumbnail is plain white' "$err"
[[ -s thumb.jpg ]]
check "the white thumbnail is written" 0 $?

err=$("$tool" picture thumb big.gif out.jpg --width 40 --height 30 --sharpen 2>&1)
check "an unknown option is refused" "quillery-tool: unknown option --sharpen" "$err"

exit $((failures > 0))
