#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks what it installs and what it needs, then
# unpacks it into a scratch root (not a real install) and starts the program from there.
set -u
build=$1
screenshots=$2
source "$(dirname "$0")/../tools/check.sh"

# gzip instead of xz keeps this quick; the files are the same.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
     > cpack.log 2>&1; then
  cat cpack.log; echo "FAILED: cpack"; exit 1
fi
deb=$(ls "$work"/out/quillery_*.deb)
check "one package named after the program" 1 "$(printf '%s\n' "$deb" | wc -l)"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
has() { printf '%s\n' "$listing" | grep -qxF "$1" && echo yes || echo no; }
expected=(
  ./usr/bin/quillery
  ./usr/bin/quillery-tool
  ./usr/share/applications/quillery.desktop
  ./usr/share/icons/hicolor/scalable/apps/quillery.svg
  ./usr/share/quillery/QuilrHelp.html
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/quillery.png")
done
# The user guide's pictures.
for picture in design record grid viewer printout; do
  expected+=("./usr/share/quillery/first-day-${picture}.png")
done
for file in "${expected[@]}"; do check "the package holds $file" yes "$(has "$file")"; done
check "nothing is installed outside /usr" "" "$(printf '%s\n' "$listing" | grep -v '^\./$' | grep -v '^\./usr/')"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6printsupport6 libarchive13 libssl3 libjpeg62-turbo libgif7 qt6-qpa-plugins; do
  check "the package depends on $package" yes "$([[ ", $depends" == *", $package"* ]] && echo yes || echo no)"
done

dpkg-deb -x "$deb" root
if command -v desktop-file-validate > /dev/null; then
  check "the menu entry is valid" "" "$(desktop-file-validate root/usr/share/applications/quillery.desktop 2>&1)"
fi
check "the menu entry starts the installed program" "Exec=quillery" \
  "$(grep '^Exec=' root/usr/share/applications/quillery.desktop)"
# A PNG's width and height are the two big-endian words after its signature and chunk header.
for size in 16 48 256; do
  png=root/usr/share/icons/hicolor/${size}x${size}/apps/quillery.png
  check "the ${size}x${size} icon is a PNG of that size" "89504e47 $(printf '%08x%08x' "$size" "$size")" \
    "$(od -An -tx1 -N4 "$png" | tr -d ' \n') $(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')"
done

mkdir -p "$screenshots"
shot="$screenshots/installed-main-window.png"
rm -f "$shot"
xvfb-run -a root/usr/bin/quillery --data-dir "$work/data" --screenshot "$shot" > run.log 2>&1
check "the installed program starts and quits" 0 $?
check "it showed its main window" yes "$([[ -s "$shot" ]] && echo yes || echo no)"
check "it laid out the data folder" yes "$([[ -d "$work/data/Database/Templates" ]] && echo yes || echo no)"
root/usr/bin/quillery-tool > tool.log 2>&1
check "the installed tool runs and lists its commands" yes "$(grep -q '^inventory backup' tool.log && echo yes || echo no)"
[[ $failures -eq 0 ]] || cat run.log
exit $((failures > 0))
