#!/usr/bin/env bash
# quillery-tool index ... and record ...: make, list and search the word index, and change records
# through the word-indexed table so searches follow without a new make.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

mkdir inv
(cd inv && "$tool" table create Inventory.FF2 --field ID:AutoInc --field Name:NullString:40 \
  --field Notes:NullString:40 --field Price:Currency --index ByID:ID:unique >/dev/null &&
  printf '\tred car\tsome notes\t12.5\n\tblue boat\t\t\n\tgreen car\t\t3\n' | "$tool" table import Inventory.FF2)

err=$("$tool" record add inv --table Inventory Name=x 2>&1)
check "a record cannot be added before the index is made" 1 $?
check "and the reason is given" "quillery-tool: the folder has no word index; run 'quillery-tool index make' first" "$err"

out=$("$tool" index make inv --table Inventory --key ID --fields Name,Notes,Price)
check "make exits 0" 0 $?
check "make reports what it did" $'records indexed: 3\nwords written: 9' "$(printf '%s\n' "$out" | head -2)"
check "words in word order with their record counts" \
  $'12.50\t1\n3.00\t1\nBLUE\t1\nBOAT\t1\nCAR\t2\nGREEN\t1\nNOTES\t1\nRED\t1\nSOME\t1' "$("$tool" index words inv)"
check "words from a prefix" $'BLUE\t1\nBOAT\t1' "$("$tool" index words inv b)"
check "search prints the count, then the IDs" $'2\n1\n3' "$("$tool" index search inv car)"
check "every word must be found" $'1\n3' "$("$tool" index search inv 'CAR green')"
check "a missing word finds nothing" "0" "$("$tool" index search inv 'car zebra')"
check "one-character wildcard" $'1\n2' "$("$tool" index search inv 'b?at')"
check "any-run wildcards" $'1\n3' "$("$tool" index search inv 'G* *AR')"

err=$("$tool" index make inv --table Inventory --key ID --fields Nope 2>&1)
check "a make over an unknown field fails" 1 $?
check "naming the field" "quillery-tool: Field 'Nope' not found" "$err"
check "and the old index stays whole" $'2\n1\n3' "$("$tool" index search inv car)"

check "add" "added record 4" "$("$tool" record add inv --table Inventory 'Name=red bike' Price=4)"
check "an added record is found at once" $'2\n1\n4' "$("$tool" index search inv red)"
check "edit" "edited record 1" "$("$tool" record edit inv --table Inventory --id 1 'Name=old car')"
check "an edited record loses its old words" $'1\n4' "$("$tool" index search inv red)"
check "and gains its new ones" $'1\n1' "$("$tool" index search inv old)"
check "delete" "deleted record 3" "$("$tool" record delete inv --table Inventory --id 3)"
check "a deleted record is no longer found" $'1\n1' "$("$tool" index search inv car)"

# Another table of the folder, with or without the indexed fields, is not the index's table.
(cd inv && "$tool" table create Other.FF2 --field ID:AutoInc --field Title:NullString:40 --index ByID:ID:unique &&
  "$tool" table create Copy.FF2 --field ID:AutoInc --field Name:NullString:40 --field Notes:NullString:40 \
    --field Price:Currency --index ByID:ID:unique && printf '\tbefore\t\t\n' | "$tool" table import Copy.FF2)
for table in Other Copy; do
  err=$("$tool" record add inv --table $table 'Name=intruder word' 'Title=intruder word' 2>&1)
  check "a record change on $table is refused" \
    "quillery-tool: the word index of inv was not made for the table $table" "$err"
  err=$("$tool" record delete inv --table $table --id 1 2>&1)
  check "so is a delete on $table" "quillery-tool: the word index of inv was not made for the table $table" "$err"
done
check "the inventory's index is untouched" "0" "$("$tool" index search inv intruder)"
check "and keeps its words" $'1\n4' "$("$tool" index search inv red)"

err=$("$tool" record add inv --table Inventory $'Name=snow\xe2\x98\x83' 2>&1)
check "a character tables cannot store is refused" 1 $?
check "with its code" "quillery-tool: \"snow☃\" holds a character tables cannot store (U+2603)" "$err"
err=$("$tool" record edit inv --table Inventory --id 99 Name=x 2>&1)
check "editing a missing record fails" "quillery-tool: no record with ID 99" "$err"
out=$("$tool" record delete inv --table Inventory --id 1 2>&1)
check "deleting the lowest record succeeds" "deleted record 1" "$out"
check "and the index, made again at once, finds each word's own record" $'1\n4' "$("$tool" index search inv red)"
check "also for the lowest record left" $'1\n2' "$("$tool" index search inv boat)"

# Records deleted by SQL: the index is made again, so searches find just the records still there.
mkdir stale
(cd stale && "$tool" table create Inventory.FF2 --field ID:AutoInc --field Name:NullString:40 \
  --index ByID:ID:unique >/dev/null &&
  for i in $(seq 1 300); do printf '\tword%d common\n' $((i % 7)); done | "$tool" table import Inventory.FF2)
"$tool" index make stale --table Inventory --key ID --fields Name > /dev/null
"$tool" sql stale "DELETE FROM Inventory WHERE ID > 100" > /dev/null
"$tool" sql stale "DELETE FROM Inventory WHERE ID = 50" > /dev/null
check "a search after the highest records and record 50 went" "99" "$("$tool" index search stale common | head -1)"
check "finds the records still there" $'3\n10\n17' "$("$tool" index search stale word3 | sed -n '2,4p')"
check "and counts only those in range" "14" "$("$tool" index search stale word3 | head -1)"

exit $((failures > 0))
