#!/bin/bash
# The Debian package as a user gets it: build it, unpack it into a temporary
# root, start the programs from there with a fresh HOME. The first start seeds
# ~/.local/share/mivo, a lookup works, the window's lookup lands in that
# folder's history, and a later start keeps it. The desktop entry and the
# AppStream metainfo pass their validators.
# Usage: package.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
xvfb_pid=
mivo_pid=
cleanup() {
    stop_processes "$mivo_pid"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck source=common.sh
. "$(dirname "$0")/common.sh"

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
    fail "cpack: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/pkg/mivo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6webenginewidgets6 libqt6core6 qt6-qpa-plugins libxtst6; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
desktop-file-validate "$usr/share/applications/mivo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml)"
[ -s "$usr/share/man/man1/mivo-cli.1" ] || fail "no man page"
[ -s "$usr/share/icons/hicolor/48x48/apps/mivo.png" ] || fail "no icon"

unset MIVO_PROGRAM_DIR XDG_DATA_HOME
export HOME=$work/home
mkdir -p "$HOME"
export PATH=$usr/bin:$PATH
data=$HOME/.local/share/mivo
"$usr/bin/mivo-cli" --version | grep -qx "mivo-cli [0-9.]*" || fail "no version"
"$usr/bin/mivo-cli" info | grep -q "Thư mục chương trình: $data/" || fail "not the user's folder"
[ -f "$data/dic/history.dat" ] && [ ! -L "$data/dic/history.dat" ] || fail "history not seeded"
[ -L "$data/dic/AVA.dic" ] || fail "the shipped dictionary is not linked"
[ "$(stat -c %a "$data")" = 700 ] || fail "the user's folder is not private"
[ -s "$data/help/huong-dan.txt" ] || fail "the help text is not in the user's folder"
"$usr/bin/mivo-cli" lookup house | grep -q "^AVA: house" || fail "lookup from the package"
# Voices, sound and translation run in mivo-cli-media, found beside mivo-cli.
"$usr/bin/mivo-cli" speak --out "$work/hello.wav" hello >/dev/null && [ -s "$work/hello.wav" ] ||
    fail "speak from the package"

# The desktop entry's command under X: type, Enter, the row lands in the user's history.
export XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$TMPDIR"
start_xvfb || fail "Xvfb did not start"
command=$(sed -n 's/^Exec=//p' "$usr/share/applications/mivo.desktop")
$command >"$work/mivo.log" 2>&1 &
mivo_pid=$!
wait_for window_shows '^MIVO Dictionary$' || fail "the input box did not show"
# Keys go to the box only once it has the focus, and the start-up warm-up
# window must not take it meanwhile.
wait_for warm_up_done || fail "the start-up definition window did not close"
box=$(first_window '^MIVO Dictionary$')
focus_window "$box" || fail "the input box did not take the keyboard focus"
xdotool type --delay 40 house
xdotool key Return
history_has_house() { "$usr/bin/mivo-cli" history | cut -f4 | grep -qx house; }
wait_for history_has_house ||
    fail "the lookup is not in the user's history: $("$usr/bin/mivo-cli" history 2>&1) $(tail -n 5 "$work/mivo.log")"
kill -TERM "$mivo_pid"
wait "$mivo_pid" || fail "mivo did not end cleanly"
mivo_pid=
"$usr/bin/mivo-cli" info >/dev/null
history_has_house || fail "a later start lost the history"

# Upgrades reach existing users: a dictionary the package adds (file and
# catalogue row) is listed at the next start; one the package drops and a
# link the user deleted leave the list once, without a word then or later.
share=$usr/share/mivo
ls -A "$share" >"$work/share.before"
printf 'mới\t<p>từ mới</p>\n' >"$work/new.tab"
"$usr/bin/mivo-cli" --program-dir "$share" import --format tab --name Moi "$work/new.tab" >/dev/null ||
    fail "the new shipped dictionary could not be made"
# Only dic/ changes in a real upgrade: what the import left beside it goes.
{ ls -A "$share" | grep -vxF -f "$work/share.before" || true; } | while read -r extra; do
    rm -rf "${share:?}/$extra"
done
"$usr/bin/mivo-cli" info >"$work/info.out" 2>"$work/info.err" || fail "info after the upgrade"
grep -q "Moi — 1 mục" "$work/info.out" || fail "the added dictionary did not reach the user: $(cat "$work/info.out")"
"$usr/bin/mivo-cli" lookup --dict Moi mới | grep -q "^Moi: mới" || fail "no lookup in the added dictionary"
deleted=
for f in "$data"/dic/*.dic; do
    name=$(basename "$f")
    if [ -L "$f" ] && [ "$name" != AVA.dic ]; then deleted=$name; break; fi
done
[ -n "$deleted" ] || fail "no shipped dictionary to delete"
rm "$data/dic/$deleted"
rm "$share/dic/Moi.dic"
for start in first second; do
    "$usr/bin/mivo-cli" info >"$work/info.out" 2>"$work/info.err" || fail "info ($start start after the drop)"
    [ ! -s "$work/info.err" ] || fail "a warning at the $start start: $(cat "$work/info.err")"
    ! grep -q -e "Moi — " -e "${deleted%.dic} — " "$work/info.out" ||
        fail "a dropped dictionary is still listed: $(cat "$work/info.out")"
done
[ ! -e "$data/dic/$deleted" ] && [ ! -L "$data/dic/$deleted" ] || fail "the user's deletion was undone"
[ ! -L "$data/dic/Moi.dic" ] || fail "the dangling link of the dropped dictionary stayed"
echo "package: ok"
