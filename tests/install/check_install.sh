#!/bin/sh
# Installs a build into an empty temporary prefix and checks that everything a desktop needs is
# there: both programs (and that they run without a display), the menu entry, the icon at 48 and
# 256 pixels and as a scalable picture, and the .gcs file type, all naming one another correctly.
#
#   tests/install/check_install.sh BUILD_DIR
#
# Exits 0 when every check passes, 1 on the first failure (with a message), 2 on a usage error.
# The prefix is removed afterwards.
set -eu

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$1

prefix=$(mktemp -d "${TMPDIR:-/tmp}/glyphorix-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT INT TERM

fail() {
  echo "check_install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  fail "cmake --install failed"
}
rm -f "$prefix.log"

share=$prefix/share
desktop=$share/applications/glyphorix.desktop
mime=$share/mime/packages/glyphorix.xml
icons=$share/icons/hicolor

# The programs, and that they answer without a display (neither may need one for this).
for program in glyphorix glyphorix-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" --version) ||
    fail "$program --version failed"
  case $version in
    "$program "*) ;;
    *) fail "$program --version printed '$version'" ;;
  esac
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/glyphorix" --help |
  grep -q '^Usage: glyphorix' || fail "glyphorix --help printed no usage"

# The menu entry starts the installed program with the files it was given and shows the icon.
[ -f "$desktop" ] || fail "share/applications/glyphorix.desktop is missing"
grep -qx 'Type=Application' "$desktop" || fail "the desktop entry is not an application"
grep -q '^Exec=glyphorix %[fF]$' "$desktop" || fail "the desktop entry does not run glyphorix with files"
grep -qx 'Icon=glyphorix' "$desktop" || fail "the desktop entry does not name the icon glyphorix"
grep -q '^MimeType=.*application/x-glyphorix-charset;' "$desktop" ||
  fail "the desktop entry does not open the .gcs file type"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
fi

# The icon, under the name the entry and the file type use.
[ -f "$icons/scalable/apps/glyphorix.svg" ] || fail "the scalable icon is missing"
for size in 48 256; do
  png=$icons/${size}x${size}/apps/glyphorix.png
  [ -f "$png" ] || fail "the ${size}-pixel icon is missing"
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG file.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}-pixel icon is $dims"
done

# The file type: *.gcs, named as users see it, with the same icon.
[ -f "$mime" ] || fail "share/mime/packages/glyphorix.xml is missing"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$mime" || fail "the mime entry is not well-formed XML"
fi
grep -q 'type="application/x-glyphorix-charset"' "$mime" || fail "the mime entry has no type"
grep -q '<glob pattern="\*\.gcs"/>' "$mime" || fail "the mime entry does not match *.gcs"
grep -q '<comment>Glyphorix C64 character set</comment>' "$mime" || fail "the mime entry's name is wrong"
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database rejects the entry"
  grep -q '^application/x-glyphorix-charset:\*\.gcs$' "$share/mime/globs" ||
    fail "the mime database does not map *.gcs to the type"
fi

echo "check_install: all files installed under a fresh prefix"
