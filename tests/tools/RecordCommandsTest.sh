#!/usr/bin/env bash
# quillery-tool record ... and sql ... on an inventory the program made: a record goes with its
# pictures, and every search keeps answering with the records that hold its words, whichever
# record went and however.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" inventory create data Shop --element "text:Name:30" --element picture:Photo >/dev/null 2>&1
mkdir pics && printf 'picture a' >pics/a.png && printf 'picture b' >pics/b.png
printf '%s\n' 'Name,Pictures' 'wone every,a.png;b.png' 'wtwo every,b.png' 'wthree every,' 'wfour every,a.png' \
  'wfive every,' >in.csv
"$tool" inventory import data Shop in.csv --pictures-from pics >/dev/null 2>&1
inv=data/Database/Shop
pictures() { ls "$inv/Images" | tr '\n' ' ' | sed 's/ $//'; }
rows() { "$tool" sql "$inv" "SELECT ID, SecID FROM Images" | tail -n +2 | tr '\t\n' ': ' | sed 's/ $//'; }
check "five records, four pictures" "1_1.png 1_2.png 2_1.png 4_1.png" "$(pictures)"

out=$("$tool" record delete "$inv" --table Inventory --id 1 2>&1)
check "deleting the lowest record exits 0" 0 $?
check "and says so, with nothing else" "deleted record 1" "$out"
check "its picture files are gone" "2_1.png 4_1.png" "$(pictures)"
check "and so are its Images rows" "2:1 4:1" "$(rows)"
check "a word of a later record finds that record" $'1\n5' "$("$tool" index search "$inv" wfive)"
check "the lowest record left is found by its word" $'1\n2' "$("$tool" index search "$inv" wtwo)"
check "the deleted record's word finds nothing" "0" "$("$tool" index search "$inv" wone)"

out=$("$tool" sql "$inv" "DELETE FROM Inventory WHERE ID = 2" 2>&1)
check "an SQL delete of the lowest record" "rows affected: 1" "$out"
check "takes its pictures" "4_1.png" "$(pictures)"
check "and its rows" "4:1" "$(rows)"
check "and searches still answer right" $'3\n3\n4\n5' "$("$tool" index search "$inv" every)"
check "word by word" $'1\n3' "$("$tool" index search "$inv" wthree)"

out=$("$tool" sql "$inv" "delete from inventory where ID > 5" 2>&1)
check "a delete of no record changes nothing" "rows affected: 0" "$out"
check "and keeps the index" $'3\n3\n4\n5' "$("$tool" index search "$inv" every)"

err=$("$tool" record delete "$inv" --table Inventory --id 9 2>&1)
check "deleting a record that is not there exits 1" 1 $?
check "naming it" "quillery-tool: no record with ID 9" "$err"
err=$("$tool" record delete "$inv" --table Inventory --id x1 2>&1)
check "an ID that is no number names no record" "quillery-tool: no record with ID x1" "$err"
check "and nothing went" "4_1.png" "$(pictures)"

# Adding records: an inventory indexed while it was empty takes its first record.
"$tool" inventory create data Coins --element "text:Name:10" --element money:Price --element qty:Count \
  --element "date:Bought On" >/dev/null 2>&1
coins=data/Database/Coins
"$tool" index make "$coins" --table Inventory --key ID --fields Name >/dev/null
out=$("$tool" record add "$coins" --table Inventory Name=Cafe 2>&1)
check "the first record of an inventory indexed while empty" "added record 1" "$out"
check "is found at once" $'1\n1' "$("$tool" index search "$coins" cafe)"
check "the next takes the next ID" "added record 2" "$("$tool" record add "$coins" --table Inventory Name=Tea)"
check "a free ID may be chosen" "added record 7" "$("$tool" record add "$coins" --table Inventory ID=7 Name=Jam)"

# Each value is checked as the form and the import check it; nothing is written for a refusal.
while IFS='|' read -r what value expected; do
  err=$("$tool" record add "$coins" --table Inventory Name=x "$value" 2>&1)
  check "$what exits 1" 1 $?
  check "$what is refused" "$expected" "$err"
done <<'CASES'
an ID in use|ID=2|quillery-tool: a record with ID 2 exists
an ID below 1|ID=0|quillery-tool: "0" is no record ID: a whole number from 1 up
a negative price|Price=-5|quillery-tool: field Price: "-5" is not an amount of money from 0.00 to 999999.99
a price with three decimals|Price=12.345|quillery-tool: field Price: "12.345" is not an amount of money from 0.00 to 999999.99
a negative count|Count=-1|quillery-tool: field Count: "-1" is not a quantity from 0 to 999999
a date that is no day|Bought On=2023-02-29|quillery-tool: field Bought On: "2023-02-29" is not a date (YYYY-MM-DD)
a name longer than its element|Name=abcdefghijk|quillery-tool: field Name: "abcdefghijk" is longer than the 10 characters the element holds
CASES
check "and none of them was written" $'ID\tName' "$("$tool" sql "$coins" "SELECT ID, Name FROM Inventory WHERE ID > 7")"
check "good values are stored as the form stores them" "added record 8" \
  "$("$tool" record add "$coins" --table Inventory 'Name=Pen' Price=12.5 Count=3 'Bought On=2024-02-29')"
check "and read back the same" $'8,Pen,12.50,3,2024-02-29' \
  "$("$tool" inventory export data Coins | tr -d '\r' | grep '^8,')"
err=$("$tool" record edit "$coins" --table Inventory --id 8 Price=-1 2>&1)
check "an edit is checked the same way" 'quillery-tool: field Price: "-1" is not an amount of money from 0.00 to 999999.99' "$err"

# A table of another folder has no design: a required field left empty is named.
mkdir plain
(cd plain && "$tool" table create Inventory.FF2 --field ID:Int32:required --field Name:NullString:20:required \
  --index ByID:ID:unique >/dev/null)
"$tool" index make plain --table Inventory --key ID --fields Name >/dev/null
err=$("$tool" record add plain --table Inventory ID=1 2>&1)
check "a required field left empty is named" "quillery-tool: field Name: Field value required." "$err"

exit $((failures > 0))
