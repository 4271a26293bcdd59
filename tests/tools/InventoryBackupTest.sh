#!/usr/bin/env bash
# quillery-tool inventory backup|restore: a small word-indexed inventory with pictures and a
# template, backed up and restored under its own name and another, and archives that must be refused.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

data=$work/data
inv="$data/Database/Coin Box"
mkdir -p "$inv/Images" "$data/Database/Templates/Coin Box"
(cd "$inv" &&
  "$tool" table create InventoryDef.FF2 --field Type:Int32 --field Name:NullString:30 --index TabOrder:Type >/dev/null &&
  printf '2\tName\n3\tPrice\n' | "$tool" table import InventoryDef.FF2 &&
  "$tool" table create Inventory.FF2 --field ID:AutoInc --field Name:NullString:40 --field Notes:NullString:40 \
    --field Price:Currency --index ByID:ID:unique >/dev/null &&
  printf '\tsilver dollar\tfound in a drawer\t12.5\n\tcopper penny\t\t\n\tsilver dime\tgift\t3\n' |
    "$tool" table import Inventory.FF2 &&
  cp InventoryDef.FF2 "$data/Database/Templates/Coin Box/")
head -c 70000 /dev/urandom > "$inv/Images/1_1.jpg"
head -c 1234 /dev/urandom > "$inv/Images/3_1.gif"
"$tool" index make "$inv" --table Inventory --key ID --fields Name,Notes > /dev/null
check "the index is made" $'2\n1\n3' "$("$tool" index search "$inv" silver)"

out=$("$tool" inventory backup "$data" "coin box" coins.tar.gz)
check "backup exits 0" 0 $?
check "backup says what it carried" \
  'backed up inventory "Coin Box" with its template: 6 files' "$(printf '%s' "$out" | sed 's/, [0-9]* bytes$//')"

# Everything the program reads comes back: tables that verify alike, the same pictures, the same answers.
same_inventory() {  # same_inventory FOLDER: compares FOLDER with the original
  for table in InventoryDef Inventory Words; do
    check "$table verifies as before in $1" "$("$tool" table verify "$inv/$table.FF2")" \
      "$("$tool" table verify "$1/$table.FF2")"
  done
  for picture in 1_1.jpg 3_1.gif; do
    cmp -s "$inv/Images/$picture" "$1/Images/$picture"
    check "$picture is byte for byte the same in $1" 0 $?
  done
  for search in silver 'sil*' 'copper' 'gift dime' 'zebra'; do
    check "search '$search' gives the same answer in $1" "$("$tool" index search "$inv" "$search")" \
      "$("$tool" index search "$1" "$search")"
  done
}

out=$("$tool" inventory restore "$work/elsewhere" coins.tar.gz)
check "restore into a new data folder" 'restored inventory "Coin Box" with its template: 6 files' \
  "$(printf '%s' "$out" | sed 's/, [0-9]* bytes$//')"
same_inventory "$work/elsewhere/Database/Coin Box"
cmp -s "$data/Database/Templates/Coin Box/InventoryDef.FF2" "$work/elsewhere/Database/Templates/Coin Box/InventoryDef.FF2"
check "the template comes back" 0 $?

"$tool" inventory restore "$data" coins.tar.gz --as "Coin Copy" > /dev/null
check "restore under another name beside the original" 0 $?
same_inventory "$data/Database/Coin Copy"
check "with its template under that name" yes \
  "$([[ -f "$data/Database/Templates/Coin Copy/InventoryDef.FF2" ]] && echo yes || echo no)"

listing() { (cd "$data" && find . | sort && cat Database/*/Images/* | cksum); }
before=$(listing)
err=$("$tool" inventory restore "$data" coins.tar.gz 2>&1)
check "an existing inventory is not overwritten" 1 $?
check "and the way out is named" \
  'quillery-tool: an inventory named "Coin Box" already exists; add --replace to overwrite it, or --as NAME to restore under another name' "$err"
check "nothing was written" "$before" "$(listing)"

printf 'changed' > "$data/Database/Coin Copy/Images/1_1.jpg"
"$tool" record add "$data/Database/Coin Copy" --table Inventory 'Name=gold coin' > /dev/null
check "restore --replace" 'replaced inventory "Coin Copy"' \
  "$("$tool" inventory restore "$data" coins.tar.gz --as "Coin Copy" --replace | cut -d" " -f1-4)"
same_inventory "$data/Database/Coin Copy"

# The renames are made durable: after the last one, every folder a name left or entered is flushed.
strace -f -y -o trace.log -e trace=fsync,rename,renameat,renameat2 \
  "$tool" inventory restore "$data" coins.tar.gz --as "Coin Flush" > /dev/null
after_renames=$(awk '/rename/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; ++i) print line[i] }' trace.log)
for folder in "$data/Database" "$data/Database/Templates"; do
  check "after the renames $folder is flushed" yes "$(grep -qF "fsync(" <<<"$after_renames" &&
    grep -qF "<$folder>)" <<<"$after_renames" && echo yes || echo no)"
done
"$tool" inventory delete "$data" "Coin Flush" && "$tool" inventory delete "$data" "Coin Flush" --template

# A restore --replace killed before any of its four renames (the old inventory and template
# out, the restored ones in): the next start of the tool finishes it, so the inventory is there
# under its name, whole, and no work folder is left or listed.
for rename in 1 2 3 4; do
  "$tool" record add "$data/Database/Coin Copy" --table Inventory "Name=extra $rename" > /dev/null
  status=$(strace -f -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=SIGKILL:when=$rename \
    "$tool" inventory restore "$data" coins.tar.gz --as "Coin Copy" --replace > /dev/null 2>&1; echo $?)
  check "killed before rename $rename" 137 "$status"
  check "killed before rename $rename: the next start lists the inventory, and no work folder" \
    $'inventory Coin Box\ninventory Coin Copy' "$("$tool" inventory list "$data" | grep '^inventory')"
  check "killed before rename $rename: the work folder is gone" "" "$(ls -A "$data/Database" | grep quillery-restore)"
  same_inventory "$data/Database/Coin Copy"
  check "killed before rename $rename: the template is back" yes \
    "$([[ -f "$data/Database/Templates/Coin Copy/InventoryDef.FF2" ]] && echo yes || echo no)"
done
mkdir "$data/Database/.quillery-restore-stale"
check "a work folder is never listed as an inventory" $'inventory Coin Box\ninventory Coin Copy' \
  "$("$tool" inventory list "$data" | grep '^inventory')"

# Archives a restore must refuse, each with its reason and without writing anything.
before=$(listing)
mkdir unpacked && tar -xzf coins.tar.gz -C unpacked
printf 'tampered' >> unpacked/inventory/Images/1_1.jpg
(cd unpacked && find . -type f | sed 's,^\./,,' | tar -czf ../tampered.tar.gz --no-recursion -T -)
ln -s /etc/passwd unpacked/inventory/Images/9_1.jpg
(cd unpacked && tar -czf ../linked.tar.gz --no-recursion quillery-backup.manifest inventory/Images/9_1.jpg)
(cd unpacked && tar -czPf ../absolute.tar.gz --no-recursion quillery-backup.manifest "$work/unpacked/inventory/Images/1_1.jpg")
head -c 5000 coins.tar.gz > cut.tar.gz
refusals=(
  'tampered.tar.gz|the SHA-256 sum of "inventory/Images/1_1.jpg" does not match the manifest: the archive is damaged'
  'linked.tar.gz|the archive entry "inventory/Images/9_1.jpg" is a symbolic link'
  "absolute.tar.gz|the archive entry \"$work/unpacked/inventory/Images/1_1.jpg\" is an absolute path"
  'cut.tar.gz|is damaged'
)
for refusal in "${refusals[@]}"; do
  file=${refusal%%|*}
  err=$("$tool" inventory restore "$data" "$file" --as Fresh 2>&1)
  check "$file is refused" 1 $?
  check "$file: the reason is given" yes "$([[ "$err" == *"${refusal#*|}"* ]] && echo yes || echo "no: $err")"
  check "$file: nothing was written" "$before" "$(listing)"
done

err=$("$tool" inventory backup "$data" "Stamp Box" stamps.tar.gz 2>&1)
check "backing up a missing inventory fails" "quillery-tool: there is no inventory named \"Stamp Box\" in $data/Database" "$err"
err=$("$tool" inventory restore "$data" 2>&1)
check "restore without an archive shows the usage" 1 $?

exit $((failures > 0))
