#!/usr/bin/env bash
# Tool processes that meet each other on one inventory wait their turn: two writers adding
# records and a reader at the same time all succeed, and a holder that never lets go makes a
# writer give up naming the file and the holder's work.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" inventory create data Jars --element text:Name >/dev/null 2>&1
printf 'Name\nfirst jar\n' >first.csv
"$tool" inventory import data Jars first.csv >/dev/null 2>&1
inv=data/Database/Jars

adds=25
adder() {  # adder WORD FIRST_ID: adds records named WORD 1 .. WORD $adds, one process each
  for i in $(seq 1 $adds); do
    "$tool" record add $inv --table Inventory "ID=$(($2 + i))" "Name=$1 n$i" >/dev/null 2>>"$1.err" ||
      echo "add $1 $i failed" >>failed
  done
}
reader() {
  for i in $(seq 1 $adds); do
    "$tool" index search $inv jar >/dev/null 2>>reader.err || echo "search $i failed" >>failed
    "$tool" inventory export data Jars >/dev/null 2>>reader.err || echo "export $i failed" >>failed
  done
}
touch failed
adder red 100 &
adder blue 200 &
reader &
wait
check "no add and no read failed" "" "$(cat failed)"
check "nothing was said on standard error" "" "$(cat red.err blue.err reader.err)"
check "every record is there" $((2 * adds + 1)) "$("$tool" inventory export data Jars | tail -n +2 | wc -l)"
check "each writer's words are indexed" "$adds $adds" \
  "$("$tool" index search $inv red | head -1) $("$tool" index search $inv blue | head -1)"
check "the table verifies" yes "$("$tool" table verify $inv/Inventory.FF2 | grep -q '^OK' && echo yes || echo no)"
check "no journal is left behind" "" "$(ls $inv | grep -i 'ff\$$')"

# While the program has the inventory open (its engine holds every table), the reading commands
# still answer, with what is committed.
expected_export=$("$tool" inventory export data Jars)
expected_search=$("$tool" index search $inv red)
expected_select=$("$tool" sql $inv "SELECT ID FROM Inventory WHERE ID = 2")
rm -f held
hold=()
for table in $inv/*.FF2; do hold+=(flock --exclusive "$table"); done
"${hold[@]}" sh -c 'touch held; while [ -e held ]; do sleep 0.1; done' &
holder=$!
while [[ ! -e held ]]; do sleep 0.1; done
check "export while the program has it open" "$expected_export" "$("$tool" inventory export data Jars 2>&1)"
check "index search too" "$expected_search" "$("$tool" index search $inv red 2>&1)"
check "sql SELECT too" "$expected_select" "$("$tool" sql $inv "SELECT ID FROM Inventory WHERE ID = 2" 2>&1)"
check "table verify too" yes "$("$tool" table verify $inv/Inventory.FF2 2>&1 | grep -q '^OK' && echo yes || echo no)"
rm held
wait $holder

# A holder that keeps the table: the writer waits, then says which file and whose work.
rm -f held
flock --exclusive $inv/Inventory.FF2 -c 'touch held; while [ -e held ]; do sleep 0.1; done' &
holder=$!
while [[ ! -e held ]]; do sleep 0.1; done
err=$("$tool" record add $inv --table Inventory ID=300 "Name=late" 2>&1)
check "a writer that waited in vain fails" 1 $?
check "naming the file, the holder's work and the wait" yes \
  "$([[ "$err" == *"$PWD/$inv/Inventory.FF2, held by flock (process "*"), waited 10 s"* ]] && echo yes || echo "no: $err")"
rm held
wait $holder
"$tool" record add $inv --table Inventory ID=300 "Name=late" >/dev/null
check "once let go the writer gets its turn" 0 $?

exit $((failures > 0))
