#!/bin/sh
# The Debian package: CPack builds it from the build folder; lintian finds no
# error in it; its desktop entry and AppStream metadata pass their validators;
# it holds the program, the entry, the metadata and the badge at every icon
# size, named after the application id; its control fields carry the
# project's whole version, the section, the computed dependencies and the
# sound server it recommends. Unpacked (never installed), its program starts
# on a private desktop and docks in the tray.
# Usage: package_test.sh BUILD_FOLDER SCREENSHOT_FOLDER APP_ID VERSION
set -u
BUILD=$1 SHOTS=$2 APP_ID=$3 VERSION=$4
here=$(dirname "$0")
. "$here/desktop.sh"
. "$here/shell_lib.sh"

desktop_start || exit 1
mkdir -p "$SHOTS"
work="$DESKTOP_DIR/package"
mkdir -p "$work"
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb="$work/out/tembrel_${VERSION}_amd64.deb"
check "the package is named after the whole version: $(basename "$deb")" test -f "$deb"
[ -f "$deb" ] || finish

lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
cat "$work/lintian.log"
check "lintian reports no error" test "$lintian_status" = 0

field() { dpkg-deb -f "$deb" "$1"; }
check "version $(field Version)" test "$(field Version)" = "$VERSION"
check "section $(field Section)" test "$(field Section)" = sound
check "recommends $(field Recommends)" test "$(field Recommends)" = "pipewire-pulse | pulseaudio, qt6-translations-l10n"
check "dependencies computed from the binary: $(field Depends)" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6' && dpkg-deb -f '$deb' Depends | grep -q 'libc6 (>='"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | sort >"$work/files"
echo "--- the package's files:"; cat "$work/files"
expected="/usr/bin/tembrel /usr/share/applications/$APP_ID.desktop /usr/share/metainfo/$APP_ID.metainfo.xml
  /usr/share/doc/tembrel/copyright /usr/share/doc/tembrel/changelog.gz"
for size in 16 22 24 32 48 64 128 256; do
  expected="$expected /usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
done
for f in $expected; do check "the package holds $f" grep -qx "$f" "$work/files"; done

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop_file="$root/usr/share/applications/$APP_ID.desktop"
check "desktop-file-validate passes" desktop-file-validate "$desktop_file"
desktop-file-validate "$desktop_file"
check "the desktop entry starts tembrel, shows the badge and has a Chinese name" \
  sh -c "grep -qx 'Exec=tembrel' '$desktop_file' && grep -qx 'Icon=$APP_ID' '$desktop_file' &&
         grep -q '^Name\[zh_CN\]=' '$desktop_file' && ! grep -qi '^X-GNOME-Autostart' '$desktop_file'"
appstreamcli validate --no-net "$root/usr/share/metainfo/$APP_ID.metainfo.xml" >"$work/appstream.log" 2>&1
appstream_status=$?
cat "$work/appstream.log"
check "appstreamcli validate passes" test "$appstream_status" = 0
check "the metadata has a Chinese and an English summary" \
  sh -c "grep -q '<summary>' '$root/usr/share/metainfo/$APP_ID.metainfo.xml' &&
         grep -q '<summary xml:lang=\"zh-CN\">' '$root/usr/share/metainfo/$APP_ID.metainfo.xml'"
for size in 16 22 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  check "the ${size} px icon is ${size} x ${size} with alpha" \
    test "$(identify -format '%w %h %[channels]' "$png" 2>/dev/null)" = "$size $size srgba"
done

# The unpacked program on the private desktop.
TEMBREL="$root/usr/bin/tembrel"
tembrel_start
check "the unpacked program docks in the tray" desktop_wait 10 tray_icon
desktop_shot "$SHOTS/package-docked.png"
kill -TERM "$tembrel_pid"
tembrel_wait_end 10
check "the unpacked program ends with 0 ($tembrel_status)" test "$tembrel_status" = 0
finish
