#!/bin/sh
# Fails when the program given loads a Qt, X11, xcb, GL, EGL, font or ICU library.
set -eu
program=${1:?program}
libs=$(ldd "$program") || { echo "ldd failed on $program"; exit 1; }
bad=$(printf '%s\n' "$libs" |
  grep -Ei 'libQt|libX|libxcb|libGL|libEGL|libOpenGL|libfontconfig|libfreetype|libharfbuzz|libicu' ||
  true)
if [ -n "$bad" ]; then
  echo "$program loads libraries a batch tool does not need:"
  printf '%s\n' "$bad"
  exit 1
fi
echo "$program loads: $(printf '%s\n' "$libs" | awk '{print $1}' | tr '\n' ' ')"
