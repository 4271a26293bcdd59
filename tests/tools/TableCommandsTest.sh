#!/usr/bin/env bash
# quillery-tool table ...: create, import (with escapes, nulls, dates), export by index, verify, and
# failures that exit 1 with the engine's message.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" table create Items.FF2 --field ID:AutoInc --field Name:NullAnsiStr:30:required \
  --field Price:Currency --field Added:DateTime --field Day:StDate --index ByName:Name:nocase --index ByID:ID:unique
check "create exits 0" 0 $?

rows=$'\tpear\t2.5\t2021-03-04 05:06:07\t2021-03-04\n\tApple\t\t2020-01-01\t\n\ttab\\there\\nline\\\\end\t-1.0001\t\t1600-01-01\n'
out=$(printf '%s' "$rows" | "$tool" table import Items.FF2 --commit-each)
check "import exits 0" 0 $?
check "import reports each commit" $'committed 1\ncommitted 2\ncommitted 3' "$out"

expected=$'1\tpear\t2.5\t2021-03-04 05:06:07\t2021-03-04\n2\tApple\t\t2020-01-01\t\n3\ttab\\there\\nline\\\\end\t-1.0001\t\t1600-01-01'
check "export in sequential order round-trips" "$expected" "$("$tool" table export Items.FF2)"
check "export by index" $'Apple\npear\ntab\\there\\nline\\\\end' "$("$tool" table export Items.FF2 --index ByName | cut -f2)"
check "verify" "OK: 3 records, 7 blocks" "$("$tool" table verify Items.FF2)"
"$tool" table info Items.FF2 | grep -q "^record count: 3$"
check "info shows the record count" 0 $?
"$tool" table dump Items.FF2 --block 0 | head -1 | grep -q "^block 0: signature 0x48024646"
check "dump shows a block" 0 $?

# Text crosses as UTF-8 and is stored as Windows-1252; é sorts between e and f.
"$tool" table create Words.FF2 --field W:NullAnsiStr:10 --index ByW:W
printf 'f\r\ncaf\xc3\xa9\r\ncafe\n' | "$tool" table import Words.FF2
check "export by index in dictionary order, as UTF-8" $'cafe\ncaf\xc3\xa9\nf' "$("$tool" table export Words.FF2 --index ByW)"
"$tool" table dump Words.FF2 | LC_ALL=C grep -q $'W=caf\xe9$'
check "stored as one Windows-1252 byte" 0 $?
err=$(printf '\xe2\x82\xac\xe2\x86\x92\n' | "$tool" table import Words.FF2 2>&1)
check "a character without a Windows-1252 byte is refused" "quillery-tool: line 1: field W: character U+2192 cannot be stored" "$err"

# One transaction for all rows: a bad row leaves nothing behind.
err=$(printf '\tkiwi\t1\t\t\n\t\t1\t\t\n' | "$tool" table import Items.FF2 2>&1)
check "a missing required value fails" 1 $?
check "with the row and field named" "quillery-tool: line 2: field Name: Field value required." "$err"
check "and nothing imported" "OK: 3 records, 7 blocks" "$("$tool" table verify Items.FF2)"

err=$(printf '7\tdup\t\t\t\n7\tdup2\t\t\t\n' | "$tool" table import Items.FF2 2>&1)
check "a duplicate unique key fails" 1 $?
check "with the key violation" "quillery-tool: line 2: Stowbase: Key violation. [\$2601/9729]" "$err"

err=$(printf 'x\ty\n' | "$tool" table import Items.FF2 2>&1)
check "a row of the wrong width fails" "quillery-tool: line 1: 2 cells for 5 fields" "$err"

printf 'not a table at all, just some text that is long enough to fill a header block.........\n' > Bad.FF2
err=$("$tool" table verify Bad.FF2 2>&1)
check "a non-table exits 1" 1 $?
check "with the engine text" "quillery-tool: [Bad.FF2] is not a Stowbase formatted file, or its file header is corrupt" "$err"

# Memo BLOBs cross as text with the usual escapes; other BLOBs as base64.
"$tool" table create Notes.FF2 --field ID:Int32 --field Memo:BLOBMemo --field Pic:BLOBGraphic
pic=$(printf 'GIF89a\x00\x01\xff\t\n' | base64 -w0)
big=$(head -c 150000 /dev/zero | tr '\0' 'x')
printf '1\tcaf\xc3\xa9 line\\nnext\\ttabbed\\\\end\tbase64:%s\n2\t\t\n3\t%s\tbase64:\n' "$pic" "$big" |
  "$tool" table import Notes.FF2
check "memo and graphic import" 0 $?
expected=$(printf '1\tcaf\xc3\xa9 line\\nnext\\ttabbed\\\\end\tbase64:%s\n2\t\t\n3\t%s\tbase64:' "$pic" "$big")
check "export gives them back the same way" "$expected" "$("$tool" table export Notes.FF2)"
LC_ALL=C grep -q $'caf\xe9 line\nnext' Notes.FF2
check "the memo is stored as Windows-1252 text" 0 $?
err=$(printf '4\tx\tGIF89a\n' | "$tool" table import Notes.FF2 2>&1)
check "a graphic without its prefix is refused" \
  'quillery-tool: line 1: field Pic: not "base64:" followed by the bytes in base64' "$err"
err=$(printf '4\tx\tbase64:R0l*\n' | "$tool" table import Notes.FF2 2>&1)
check "and one that is not base64" 'quillery-tool: line 1: field Pic: not valid base64 after "base64:"' "$err"
check "nothing of the refused rows is left" "OK: 3 records" "$("$tool" table verify Notes.FF2 | cut -d, -f1)"

# A damaged record count is named by the verifier.
printf '\x09' | dd of=Items.FF2 bs=1 seek=40 conv=notrunc status=none
err=$("$tool" table verify Items.FF2 2>&1)
check "verify of a damaged file exits 1" 1 $?
check "naming the fault" "quillery-tool: Items: the data blocks hold 3 records, the header says 9" "$err"

"$tool" table create Bad2.FF2 --block-size 10000 --field A:Int32 2>/dev/null
check "block size 10000 refused" 1 $?
[[ ! -e Bad2.FF2 ]]
check "and no file left" 0 $?

exit $((failures > 0))
