#!/bin/bash
# The Debian package from install to removal, on this machine: CPack makes the .deb
# from this build, lintian finds no error in it, apt-get installs it, the desktop
# file's command starts the installed game under Xvfb (title on screen, Alt+F4 ends
# it with exit code 0), the launcher's icon, the metainfo and the manual page are
# where the desktop and man look for them, and apt-get remove leaves nothing behind.
# Needs root and apt; skips otherwise. It changes the machine's package set, so it
# holds a lock against a second run and leaves alone a kesselzorn it did not install.
build=$1
play_check=$2
E2E_SCREENS=$3
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { e2e_log "skipped: installing a package needs root"; exit $E2E_SKIP; }
e2e_require apt-get dpkg-deb cpack lintian
app_id=org.kesselzorn.Kesselzorn
installed_by_us=""
remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q -o DPkg::Lock::Timeout=300 kesselzorn >"$E2E_TMP/remove.log" 2>&1
}
package_cleanup() {
    [ -n "$installed_by_us" ] && remove_package
    e2e_cleanup
}
trap package_cleanup EXIT

exec 9>/tmp/kesselzorn-package-test.lock
flock -w 600 9 || e2e_fail "another run of this test holds the lock"
if dpkg-query -W -f='${Status}' kesselzorn 2>/dev/null | grep -q "ok installed"; then
    e2e_log "skipped: a kesselzorn package is installed on this machine already; it is left alone"
    exit $E2E_SKIP
fi

# Build and check the package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_TMP/package" >"$E2E_TMP/cpack.log" 2>&1 ||
    { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
deb=$(ls "$E2E_TMP"/package/kesselzorn_*.deb)
[ -f "$deb" ] || e2e_fail "cpack made no .deb"
e2e_log "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
lintian --fail-on error "$deb" >"$E2E_TMP/lintian.log" 2>&1
lintian_code=$?
grep -v "root privileges" "$E2E_TMP/lintian.log" >&2
[ "$lintian_code" -eq 0 ] || e2e_fail "lintian reports errors"

# Install it as a user would, dependencies from the archive.
chmod 755 "$E2E_TMP" "$E2E_TMP/package"  # apt reads local .debs as its own unprivileged user
installed_by_us=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >"$E2E_TMP/install.log" 2>&1 ||
    { tail -n 20 "$E2E_TMP/install.log" >&2; e2e_fail "apt-get install failed"; }
dpkg-query -L kesselzorn >"$E2E_TMP/files"
owned() { grep -qxF "$1" "$E2E_TMP/files"; }

# The launcher: its command, looked up on a desktop session's PATH, is the installed game.
desktop=/usr/share/applications/$app_id.desktop
owned "$desktop" || e2e_fail "the package has no $desktop"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || e2e_fail "the installed desktop file is not valid"
fi
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
command=${exec_line%% *}
session_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games  # Debian's PATH for users
launched=$(PATH=$session_path command -v "$command") || e2e_fail "the launcher's command $command is not on the PATH"
owned "$launched" || e2e_fail "the launcher starts $launched, which the package does not hold"
e2e_log "the launcher starts $launched"

# The icon in the hicolor theme, the metainfo naming this launcher, the manual page.
icon=$(sed -n 's/^Icon=//p' "$desktop" | head -n1)
for size in 16 24 32 48 64 96 128 256; do
    owned "/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" || e2e_fail "no $size-pixel icon named $icon"
done
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
owned "$metainfo" || e2e_fail "the package has no $metainfo"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    e2e_fail "the metainfo does not name the launcher"
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || e2e_fail "the installed metainfo is not valid"
fi
owned /usr/share/man/man6/kesselzorn.6.gz || e2e_fail "the package has no manual page"
if command -v man >/dev/null 2>&1; then
    [ "$(man -w 6 kesselzorn)" = /usr/share/man/man6/kesselzorn.6.gz ] || e2e_fail "man does not find kesselzorn(6)"
    MANWIDTH=80 man 6 kesselzorn 2>/dev/null | grep -q "EXIT STATUS" || e2e_fail "the manual page does not render"
fi

# The installed game, started as the launcher starts it.
e2e_start_x
e2e_start_program "$launched"
wid=$(e2e_find_window '^Kesselzorn$') || e2e_fail "the installed game opened no window"
e2e_wait_trace "menu bar item 2" || e2e_fail "no menu bar"
sleep 1
xdotool windowactivate --sync "$wid" || e2e_fail "cannot activate the window"
strip=$(($(e2e_window_height "$wid") - 720))
facts=$("$play_check" look "$wid" "$strip" "$E2E_SCREENS/package_title.png")
e2e_log "title: $facts"
case "$facts" in phase=title*) ;; *) e2e_fail "the installed game shows no title" ;; esac
xdotool key alt+F4
e2e_expect_exit 0

# Removal leaves none of the package's files behind.
remove_package || { tail -n 20 "$E2E_TMP/remove.log" >&2; e2e_fail "apt-get remove failed"; }
installed_by_us=""
status=$(dpkg-query -W -f='${db:Status-Status}' kesselzorn 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || e2e_fail "after removal the package is still $status"
left=()
while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && left+=("$path")
done <"$E2E_TMP/files"
for dir in /usr/share/doc/kesselzorn; do [ -e "$dir" ] && left+=("$dir"); done
[ ${#left[@]} -eq 0 ] || e2e_fail "left behind after removal: ${left[*]}"
e2e_log "package: all checks passed"
