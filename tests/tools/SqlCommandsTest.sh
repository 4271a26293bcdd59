#!/usr/bin/env bash
# quillery-tool sql FOLDER "STATEMENT": selects print a header and rows, deletes their count,
# failures the client's message with exit status 1.
set -u
tool=$1
source "$(dirname "$0")/check.sh"

"$tool" table create Images.FF2 --field ID:Int32:required --field SecID:Int32:required \
  --field GraphicType:NullAnsiStr:4:required --index InvID:ID:nocase --index ImageID:ID\;SecID:nocase
printf '2\t3\t.JPG\n1\t1\t.GIF\n2\t1\t.BMP\n2\t2\t.JPG\n' | "$tool" table import Images.FF2 > /dev/null

check "select with order" $'ID\tSecID\tGraphicType\n2\t1\t.BMP\n2\t2\t.JPG\n2\t3\t.JPG' \
  "$("$tool" sql . "SELECT * FROM Images where Images.ID = 2 ORDER BY Images.ID, Images.SecID")"
check "a column list" $'GraphicType\n.GIF' "$("$tool" sql . "select GraphicType from Images where ID = 1")"
check "delete reports its rows" "rows affected: 3" "$("$tool" sql . "DELETE FROM Images where Images.ID = 2")"
check "delete of nothing" "rows affected: 0" "$("$tool" sql . "DELETE FROM Images where Images.ID = 2")"
check "what is left" "OK: 1 records, 7 blocks" "$("$tool" table verify Images.FF2)"

err=$("$tool" sql . "SELEC * FROM Images" 2>&1)
check "a syntax error exits 1" 1 $?
check "with the listing" $'quillery-tool: Stowbase: Query preparation failed: \r\n    1  SELEC * FROM Images\r\n*****  ^ "SELECT" expected\r\n    1 error [$D53A/54586]' "$err"
"$tool" sql . "SELECT * FROM Nowhere" > /dev/null 2>&1
check "an unknown table exits 1" 1 $?

exit $((failures > 0))
