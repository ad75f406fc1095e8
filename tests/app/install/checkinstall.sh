#!/usr/bin/env bash
# Installs the program under a fresh prefix, as a user or a package would,
# and checks what a desktop takes from it: the desktop entry, the MIME type
# of map-server scripts and of links to places, and the icons, the bus
# service that starts it for automation, and that the program and the map
# control modules find the platform library they were installed with.
set -euo pipefail
# grep -q would stop reading early and fail the pipeline with SIGPIPE in
# ldd, so the library checks let grep read everything.
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --component program >/dev/null

desktop="$prefix/share/applications/vstrn98.desktop"
desktop-file-validate "$desktop"
grep -qxF "Exec=\"$prefix/bin/vstrn98\" %u" "$desktop"
grep -qxF "MimeType=application/x-zazodoraz;application/x-kiv-document;" "$desktop"

update-mime-database "$prefix/share/mime" 2>/dev/null
test -f "$prefix/share/mime/application/x-zazodoraz.xml"
grep -qF "application/x-zazodoraz:*.mps" "$prefix/share/mime/globs2"
test -f "$prefix/share/mime/application/x-kiv-document.xml"
grep -qF "application/x-kiv-document:*.rdd" "$prefix/share/mime/globs2"

service="$prefix/share/dbus-1/services/Vstrn.Map1.service"
grep -qxF "Name=Vstrn.Map1" "$service"
grep -qxF "Exec=\"$prefix/bin/vstrn98\" /Automation" "$service"

test -f "$prefix/share/vstrn98/vstrn98.html"
test -f "$prefix/share/vstrn98/vstrn98-home.html"
for size in 16 32 48 128; do
  test -f "$prefix/share/icons/hicolor/${size}x${size}/apps/vstrn98.png"
done
test -x "$prefix/bin/vstrn98"
ldd "$prefix/bin/vstrn98" | grep -F "libkivplatform.so => $prefix/" >/dev/null
for name in vstrn98.ocx vstrnct2.ocx; do
  module=$(echo "$prefix"/lib*/kiv/$name)
  test -f "$module"
  ldd "$module" | grep -F "libkivplatform.so => $prefix/" >/dev/null
done
echo "installed and checked under $prefix"
