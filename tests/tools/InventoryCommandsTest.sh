#!/usr/bin/env bash
# quillery-tool inventory ...: create inventories and templates as the naming dialog saves a
# design, list, show and delete them; names and designs the program refuses are refused here too.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" inventory create data "Coins" --element "text:Serial No:20" --element money:Price \
  --element "dropdown:Month:months" --element "dropdown:Colour:10:empty" --element picture:Photo \
  --element memo:Notes >/dev/null 2>&1
check "create exits 0" 0 $?
check "the inventory is listed, then its template" $'inventory Coins\ntemplate Coins' "$("$tool" inventory list data)"

check "the template has the design and the lists, not the records" "Colour.FF2 InventoryDef.FF2 Month.FF2" \
  "$(ls data/Database/Templates/Coins | tr '\n' ' ' | sed 's/ $//')"

header=$'Type\tName\tLength\tXLoc\tYLoc\tWidth\tHeight\tTabOrder'
check "show lists the rows in tab order, each label before its element, the buttons last" "$header
12	Serial No	0	8	8	65	16	1
2	Serial No	20	8	32	170	24	1
12	Price	0	8	72	65	16	3
3	Price	9	8	96	76	24	3
12	Month	0	8	136	65	16	5
14	Month	30	8	160	255	24	5
12	Colour	0	8	200	65	16	7
14	Colour	10	8	224	85	24	7
12	Photo	0	8	264	65	16	10
1	Photo	0	8	288	174	116	10
13	Photo	0	8	410	210	57	10
12	Notes	0	8	488	65	16	12
8	Notes	0	8	512	210	89	12
9	Save	0	204	624	65	25	13
9	Cancel	0	129	624	65	25	14" "$("$tool" inventory show data coins)"
check "the template holds the same design" "$("$tool" inventory show data Coins)" \
  "$("$tool" inventory show data Coins --template)"

check "the record table has ID, then the data columns in tab order" \
  $'  0 ID Int32\n  1 SerialNo NullAnsiStr\n  2 Price Currency\n  3 Month NullAnsiStr\n  4 Colour NullAnsiStr\n  5 Notes BLOBMemo' \
  "$("$tool" table info data/Database/Coins/Inventory.FF2 | grep -E '^  [0-9] ' | head -6 | cut -d' ' -f1-5)"
check "the months list holds the twelve months" $'Jan\nFeb\nMar\nApril\nMay\nJune\nJuly\nAug\nSept\nOct\nNov\nDec' \
  "$("$tool" table export data/Database/Coins/Month.FF2)"
check "an empty list is an empty table" "" "$("$tool" table export data/Database/Coins/Colour.FF2)"
check "a picture gives the Images folder and table" "Images Images.FF2" \
  "$(cd data/Database/Coins && ls -d Images Images.FF2 | tr '\n' ' ' | sed 's/ $//')"

err=$("$tool" inventory create data Coins --element text:Name 2>&1)
check "an existing inventory is not overwritten without --overwrite" 1 $?
check "and nothing of it changed" "12	Serial No	0	8	8	65	16	1" "$("$tool" inventory show data Coins | sed -n 2p)"
err=$("$tool" inventory create data Coins --overwrite --element text:Name --element dropdown:Month 2>&1)
check "with --overwrite it is replaced" 0 $?
check "each list file already in the template is reported once (the old Colour list stays in the folder)" \
  "quillery-tool: File $PWD/data/Database/Templates/Coins/Colour.FF2 already exists.
quillery-tool: File $PWD/data/Database/Templates/Coins/Month.FF2 already exists." "$(grep 'already' <<<"$err" | sort)"
check "the template's design is the new one" "2	Name	30	8	32	255	24	1" \
  "$("$tool" inventory show data Coins --template | sed -n 3p)"

refused() {  # refused NAME EXPECTED-MESSAGE ARGS...
  local what=$1 expected=$2
  shift 2
  err=$("$tool" inventory create data "$@" 2>&1)
  check "$what: exit 1" 1 $?
  check "$what: message" "$expected" "$err"
}
refused "a full stop" $'quillery-tool: This is not a valid name.\nThe character "." is not allowed.' \
  "Old.Coins" --element text:A
refused "a blank name" "quillery-tool: Please type a name for the Inventory." "   " --element text:A
refused "the templates folder" \
  $'quillery-tool: The name "TEMPLATES" is kept for the folder of the Templates.\nPlease choose another name.' \
  TEMPLATES --element text:A
refused "two names of one field" \
  $'quillery-tool: The elements named "Serial No" and "SerialNo" would both be stored in the field "SerialNo".\nPlease give one of them another name.' \
  Stamps --element "text:Serial No" --element text:SerialNo
refused "a duplicate name" \
  $'quillery-tool: A field named "Save" alread exists.\nDuplicate field names are not allowed.' \
  Stamps --element text:save
refused "a list longer than its items allow" \
  $'quillery-tool: The list item "Sunday" of "Day" is longer than its length of 3.\nPlease give the list a greater length.' \
  Stamps --element dropdown:Day:3:days
refused "a length for a money element" \
  "quillery-tool: Only text and drop-down elements take a length: \"Price\"." Stamps --element money:Price:5
check "nothing refused was written" "Coins Templates" "$(ls data/Database | tr '\n' ' ' | sed 's/ $//')"

"$tool" inventory create data "Old Stamps" --element "text:Name" >/dev/null 2>&1
mkdir outside && echo keep >outside/precious
ln -s "$PWD/outside" "data/Database/Old Stamps/link"
"$tool" inventory delete data "old stamps"
check "delete exits 0" 0 $?
check "the inventory folder is gone" "no" "$([[ -e "data/Database/Old Stamps" ]] && echo yes || echo no)"
check "what a link inside pointed to survives" "keep" "$(cat outside/precious)"
check "its template stays" $'inventory Coins\ntemplate Coins\ntemplate Old Stamps' "$("$tool" inventory list data)"
"$tool" inventory delete data "Old Stamps" --template
check "a template is deleted with --template" $'inventory Coins\ntemplate Coins' "$("$tool" inventory list data)"
err=$("$tool" inventory delete data ../outside 2>&1)
check "a name that leaves the Database folder is refused" 1 $?
check "and what it names stays" "keep" "$(cat outside/precious)"
err=$("$tool" inventory delete data Missing 2>&1)
check "a missing inventory is reported" 'quillery-tool: There is no inventory named "Missing".' "$err"
mkdir data/Database/templates2 data/Database/tEMPLATES
check "the templates folder is never an inventory, in any letter case" \
  $'inventory Coins\ninventory templates2\ntemplate Coins' "$("$tool" inventory list data)"

# Another process with a table of the inventory open holds the engine's lock on it (exclusive to
# write, shared to read): the inventory is then neither deleted nor overwritten.
"$tool" inventory create data Jars --element text:Name >/dev/null 2>&1
printf 'Name\nblue jar\n' >jars.csv
"$tool" inventory import data Jars jars.csv >/dev/null 2>&1
jars() { (cd data/Database/Jars && find . -type f ! -name FFSTRAN.CFG -print0 | sort -z | xargs -0 md5sum); }
before=$(jars)
for lock in --exclusive --shared; do
  rm -f held
  flock $lock data/Database/Jars/Inventory.FF2 -c 'touch held; while [ -e held ]; do sleep 0.1; done' &
  holder=$!
  while [[ ! -e held ]]; do sleep 0.1; done
  # COMMAND ARGS...|what the refusal says
  for attempt in "delete data Jars" "create data Jars --overwrite --element text:Other"; do
    err=$("$tool" inventory $attempt 2>&1)
    check "$lock lock: $attempt is refused" 1 $?
    check "$lock lock: $attempt names the inventory" yes \
      "$([[ "$err" == *'The inventory "Jars" is open in the program or another process'* ]] && echo yes || echo "no: $err")"
  done
  check "$lock lock: nothing of the inventory changed" "$before" "$(jars)"
  rm held
  wait $holder
done

check "the inventory has a word index" yes "$([[ -e data/Database/Jars/Words.FF2 ]] && echo yes || echo no)"
"$tool" inventory create data Jars --overwrite --element text:Name >/dev/null 2>&1
check "once let go it is overwritten" 0 $?
check "and the old word index went with the old records" "Inventory.FF2 InventoryDef.FF2" \
  "$(cd data/Database/Jars && ls | grep -iv 'ffstran' | tr '\n' ' ' | sed 's/ $//')"
printf 'Name\nred lid\n' >jars.csv
"$tool" inventory import data Jars jars.csv >/dev/null 2>&1
check "an old word finds nothing in the new records" 0 "$("$tool" index search data/Database/Jars blue | head -1)"
check "a new word finds the new record" $'1\n1' "$("$tool" index search data/Database/Jars red)"
"$tool" inventory delete data Jars
check "and deleted" "no" "$([[ -e data/Database/Jars ]] && echo yes || echo no)"

exit $((failures > 0))
