#!/usr/bin/env bash
# quillery-tool inventory export / backup FILE: the file never lands on the data folder's
# inventories, whatever the spelling or links lead there, and an existing file is replaced only
# with --force.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

for name in Coins Other; do
  "$tool" inventory create data $name --element text:Name >/dev/null 2>&1
  printf 'Name\n%s one\n%s two\n' $name $name >in.csv
  "$tool" inventory import data $name in.csv >/dev/null 2>&1
done
mkdir out && echo old >out/existing.csv
ln -s "$PWD/data/Database/Coins" out/into-inventory
ln -s "$PWD/data/Database/Other/Inventory.FF2" out/table-link.csv
ln -s "$PWD/data/DATABASE" out/missing-spelling

snapshot() { (cd data && find . -type f ! -name FFSTRAN.CFG -print0 | sort -z | xargs -0 md5sum); }
before=$(snapshot)
# FILE|what the refusal says
refusals=(
  "data/Database/Coins/Inventory.FF2|is inside the data folder's Database folder"
  "data/Database/Other/Inventory.FF2|is inside the data folder's Database folder"
  "data/database/coins/INVENTORY.ff2|is inside the data folder's Database folder"
  "data/Database/Other/new.csv|is inside the data folder's Database folder"
  "data/Database/Templates/Coins/copy.csv|is inside the data folder's Database folder"
  "data/Database|is a folder"
  "out/into-inventory/new.csv|is inside the data folder's Database folder"
  "out/table-link.csv|is inside the data folder's Database folder"
  "out/missing-spelling/new.csv|is inside the data folder's Database folder"
  "out/copy.FF2|is named like a table file or a journal"
  "out/copy.ff\$|is named like a table file or a journal"
  "out/existing.csv|exists; add --force to replace it"
)
for refusal in "${refusals[@]}"; do
  file=${refusal%%|*}
  for command in export backup; do
    err=$("$tool" inventory $command data Coins "$file" 2>&1)
    check "$command $file is refused" 1 $?
    check "$command $file: the reason" yes "$([[ "$err" == *"${refusal#*|}"* ]] && echo yes || echo "no: $err")"
  done
done
check "no refusal changed the data folder" "$before" "$(snapshot)"
check "nor the existing file" old "$(cat out/existing.csv)"
check "Other still has its records" "$(printf 'ID,Name\n1,Other one\n2,Other two')" \
  "$("$tool" inventory export data Other | tr -d '\r')"

"$tool" inventory export data Coins out/existing.csv --force >/dev/null
check "export --force replaces an existing file outside" "ID,Name" "$(head -1 out/existing.csv | tr -d '\r')"
"$tool" inventory backup data Coins out/existing.csv --force >/dev/null
check "backup --force replaces it too" 0 $?
check "with an archive" yes "$(tar -tzf out/existing.csv | grep -q manifest && echo yes || echo no)"
"$tool" inventory export data Coins out/fresh.csv >/dev/null
check "a new file outside needs no --force" 0 $?
"$tool" inventory backup data Coins out/fresh.tar.gz >/dev/null
check "for a backup neither" 0 $?

exit $((failures > 0))
