#!/usr/bin/env bash
# Installs the build into a temporary prefix and makes the .deb, then checks that both hold
# the program, its libraries and data files, the tools, the menu entry and the MIME type.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
for f in bin/quorva02 bin/qvdat lib/quorva02/quorva02 lib/quorva02/libqvplatform.so \
         lib/quorva02/libqvnet.so \
         lib/quorva02/FEDCALC.so lib/quorva02/FEDERAL.DAT share/applications/quorva02.desktop \
         share/mime/packages/quorva02.xml share/icons/hicolor/scalable/apps/quorva02.svg; do
  [ -e "$tmp/usr/$f" ] || { echo "missing after cmake --install: $f"; exit 1; }
done
[ "$(readlink "$tmp/usr/bin/quorva02")" = ../lib/quorva02/quorva02 ] ||
  { echo "bin/quorva02 does not point at the program"; exit 1; }
desktop-file-validate "$tmp/usr/share/applications/quorva02.desktop"
grep -q 'glob pattern="\*.ta2"' "$tmp/usr/share/mime/packages/quorva02.xml"

(cd "$build" && cpack -G DEB -B "$tmp/deb" >/dev/null)
deb=$(ls "$tmp"/deb/*.deb)
listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/quorva02 ./usr/bin/qvdat ./usr/lib/quorva02/quorva02 \
         ./usr/lib/quorva02/libqvplatform.so ./usr/lib/quorva02/FEDCALC.so \
         ./usr/lib/quorva02/FEDERAL.DAT ./usr/share/applications/quorva02.desktop \
         ./usr/share/mime/packages/quorva02.xml; do
  grep -qE " $f( |$)" <<<"$listing" || { echo "missing in the package: $f"; exit 1; }
done
dpkg-deb -f "$deb" Package Depends
echo "1 passed, 0 failed"
