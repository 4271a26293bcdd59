#!/usr/bin/env bash
# quillery-tool inventory export / import: records out as CSV or TSV, in again as one unit, with
# their pictures; what the tool refuses changes nothing.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" inventory create data Coins --element "text:Serial No:20" --element money:Price --element qty:Count \
  --element "date:Bought On" --element time:At --element memo:Notes --element "dropdown:Shelf Row:10:empty" \
  --element picture:Photo >/dev/null 2>&1
check "create exits 0" 0 $?
header='ID,Serial No,Price,Count,Bought On,At,Notes,Shelf Row,Pictures'
check "an empty inventory exports its header" "$header" "$("$tool" inventory export data coins | tr -d '\r')"

mkdir pics && printf 'not decoded' >pics/Scan.png
printf '%s\r\n' 'serial no,PRICE,count,bought on,at,notes,shelf row,pictures' \
  '"A, 1",12.5,3,2024-02-29,13:05:09,"brass ""old""' 'button",A1,scan.png' \
  'B-2,,,,,silver spoon,,' >in.csv
out=$("$tool" inventory import data Coins in.csv --pictures-from pics 2>&1)
check "import exits 0" 0 $?
check "import says what it added" "imported 2 records (IDs 1 to 2), 1 picture, 1 new list entry" "$out"
check "export gives every value in its format, quoted where needed" "$header
1,\"A, 1\",12.50,3,2024-02-29,13:05:09,\"brass \"\"old\"\"
button\",A1,1_1.png
2,B-2,,,,,silver spoon,," "$("$tool" inventory export data Coins | tr -d '\r')"
check "the picture was copied under its record's name" "not decoded" "$(cat data/Database/Coins/Images/1_1.png)"
check "a search finds imported words at once" $'1\n1' "$("$tool" index search data/Database/Coins brass)"
check "the new list entry is in the list" "A1" "$("$tool" table export data/Database/Coins/ShelfRow.FF2)"

"$tool" inventory export data Coins out.tsv --tsv >/dev/null
check "export to a file, tab-separated" $'ID\tSerial No\tPrice' "$(head -1 out.tsv | cut -f1-3)"
check "no partial file is left beside it" "data in.csv out.tsv pics" "$(ls | tr '\n' ' ' | sed 's/ $//')"
mkdir spool
TMPDIR=$PWD/spool "$tool" inventory export data Coins >/dev/null
check "an export to standard output leaves no work file behind" "" "$(ls spool)"
rmdir spool
"$tool" inventory create data Copy --element "text:Serial No:20" --element money:Price --element qty:Count \
  --element "date:Bought On" --element time:At --element memo:Notes --element "dropdown:Shelf Row:10:empty" \
  --element picture:Photo >/dev/null 2>&1
"$tool" inventory import data Copy out.tsv --pictures-from data/Database/Coins/Images >/dev/null
check "a tab-separated export imported into a like inventory gives the same records" \
  "$("$tool" inventory export data Coins)" "$("$tool" inventory export data Copy)"

snapshot() { (cd data/Database/Coins && find . -type f ! -name FFSTRAN.CFG -print0 | sort -z | xargs -0 md5sum); }
before=$(snapshot)
printf 'Serial No,Price\nok,1\nbad,"12,50"\n' >bad.csv
err=$("$tool" inventory import data Coins bad.csv 2>&1)
check "a refused file exits 1" 1 $?
check "the refusal names the line, the column and the value" \
  'quillery-tool: Line 3, column "Price": "12,50" is not an amount of money from 0.00 to 999999.99. Nothing was imported.' \
  "$err"
printf 'Serial No,Colour\nx,red\n' >bad.csv
err=$("$tool" inventory import data Coins bad.csv 2>&1)
check "an unknown column is refused" \
  'quillery-tool: Line 1, column 2: "Colour" is not the name of an element of the inventory. Nothing was imported.' "$err"
check "refusals changed nothing" "$before" "$(snapshot)"

{
  echo 'Notes'
  for i in $(seq 1 6000); do echo "row $i"; done
} >many.csv
err=$("$tool" inventory import data Coins many.csv 2>&1 >/dev/null)
check "a large file reports its progress on standard error" "quillery-tool: import: 6000 of 6000 rows" \
  "$(grep 'of 6000' <<<"$err" | tail -1)"
check "and its records are all there" "6002" "$("$tool" inventory export data Coins 2>/dev/null | tail -1 | cut -d, -f1)"

err=$("$tool" inventory import data Coins 2>&1)
check "import without a file shows its usage" \
  "quillery-tool: usage: inventory import DATA_DIR NAME FILE [--pictures-from DIR] [--tsv]" "$err"
err=$("$tool" inventory export data Missing 2>&1)
check "a missing inventory is reported" 'quillery-tool: There is no inventory named "Missing".' "$err"

printf 'Notes,Pictures\nwith pictures,a.jpg;b.jpg\n' >named.csv
out=$("$tool" inventory import data Coins named.csv 2>&1)
check "pictures named without --pictures-from are said to be skipped" \
  "imported 1 record (IDs 6003 to 6003)
2 pictures in the Pictures column skipped: give --pictures-from DIR to import them" "$out"
err=$("$tool" inventory import data Coins pics 2>&1)
check "a folder given for the file is named" "quillery-tool: $PWD/pics is a folder, not a file of records. Nothing was imported." "$err"

# Commands that read a data folder refuse a folder that is none, and make nothing in it.
mkdir plain
for command in "list plain" "show plain Coins" "export plain Coins" "delete plain Coins"; do
  err=$("$tool" inventory $command 2>&1)
  check "inventory $command: refused" "quillery-tool: plain is not a data folder: it holds no Database folder." "$err"
done
check "and nothing was made in it" "" "$(ls -A plain)"
"$tool" inventory list missing >/dev/null 2>&1
check "nor a folder that was not there" no "$([[ -e missing ]] && echo yes || echo no)"

exit $((failures > 0))
