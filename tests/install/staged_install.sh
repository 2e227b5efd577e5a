#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with the default prefix and checks the result as a
# user would meet it: the program folder, the launchers, the desktop files and the settings
# defaults are in place, no installed program depends on the build tree, and the installed
# launchers run.
#   usage: staged_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail

build="$1"
source="$2"
version="$3"
prefix=/usr/local

fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d)"
# cmake --install rewrites the build's install_manifest.txt; keep the one a real install left.
manifest="$build/install_manifest.txt"
if [ -f "$manifest" ]; then
    cp -p "$manifest" "$work/manifest"
    trap 'cp -p "$work/manifest" "$manifest"; rm -rf "$work"' EXIT
else
    trap 'rm -f "$manifest"; rm -rf "$work"' EXIT
fi
stage="$work/stage"
root="$stage$prefix"
app="$root/lib/tarv-designer"

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

# The program folder mirrors build/bin: everything the build puts there is installed, the
# programs executable.
for f in Designer tarvc HEXPACK PlugIns/TARVExportPlugIn.so PlugIns/TARVImportPlugIn.so \
    Help/main_hlp.htm no_note.htm fifo/fifo.tvp fifo/app_note.htm settings-defaults.ini; do
    [ -f "$build/bin/$f" ] || fail "the build has no bin/$f"
done
while IFS= read -r -d '' f; do
    [ -f "$app/$f" ] || fail "not installed: bin/$f"
    case "$f" in *.so) continue ;; esac # libraries are installed 644
    [ ! -x "$build/bin/$f" ] || [ -x "$app/$f" ] || fail "not executable: ${app#"$stage"}/$f"
done < <(cd "$build/bin" && find . -type f -printf '%P\0')

# Desktop integration and the system settings defaults.
for size in 16 32 48 64 128 256; do
    [ -f "$root/share/icons/hicolor/${size}x$size/apps/tarv-designer.png" ] ||
        fail "no ${size}x$size icon"
done
for f in share/applications/tarv-designer.desktop share/mime/packages/tarv-designer.xml; do
    [ -f "$root/$f" ] || fail "not installed: $prefix/$f"
done
system_defaults="$root/etc/xdg/Varnel/TARV Designer.ini"
cmp -s "$build/bin/settings-defaults.ini" "$system_defaults" ||
    fail "no system settings file ${system_defaults#"$stage"} equal to the program folder's defaults"

# A distribution's prefix /usr puts the system file where Qt looks by default.
DESTDIR="$work/usr-stage" cmake --install "$build" --prefix /usr >"$work/install-usr.log" 2>&1 ||
    fail "cmake --install --prefix /usr failed: $(cat "$work/install-usr.log")"
[ -f "$work/usr-stage/etc/xdg/Varnel/TARV Designer.ini" ] ||
    fail "prefix /usr: no /etc/xdg/Varnel/TARV Designer.ini"

# Launchers: relative links into the program folder, so the staged tree works where it is.
for pair in tarv-designer:Designer tarvc:tarvc HEXPACK:HEXPACK; do
    link="$root/bin/${pair%%:*}"
    [ -L "$link" ] || fail "launcher ${link#"$stage"} is not a symbolic link"
    target="$(readlink "$link")"
    [ "${target#/}" = "$target" ] || fail "launcher ${link#"$stage"} points to an absolute path"
    [ "$(realpath "$link")" = "$(realpath "$app/${pair#*:}")" ] ||
        fail "launcher ${link#"$stage"} points to $target"
done

# No installed program or plug-in looks for libraries in the build or source tree.
while IFS= read -r -d '' f; do
    [ "$(head -c 4 "$f" | tr -d '\0')" = $'\x7fELF' ] || continue
    paths="$(readelf -d "$f" | grep -E '\((RPATH|RUNPATH)\)' || true)"
    case "$paths" in
    *"$build"* | *"$source"*) fail "${f#"$stage"} keeps a build-tree search path: $paths" ;;
    esac
    if ldd "$f" | grep -E "not found|$build|$source" >"$work/ldd"; then
        fail "${f#"$stage"} resolves libraries badly: $(cat "$work/ldd")"
    fi
done < <(find "$app" -type f -print0)

# The installed programs run.
[ "$("$root/bin/tarvc" --version)" = "tarvc $version" ] ||
    fail "tarvc --version printed: $("$root/bin/tarvc" --version)"
"$root/bin/tarvc" export "$app/fifo/fifo.tvp" -o "$work/installed.c" >"$work/tarvc.log" 2>&1 ||
    fail "installed tarvc export of the installed sample failed: $(cat "$work/tarvc.log")"
"$build/bin/tarvc" export "$build/bin/fifo/fifo.tvp" -o "$work/built.c" >/dev/null 2>&1
{ [ -s "$work/installed.c" ] && cmp -s "$work/installed.c" "$work/built.c"; } ||
    fail "installed tarvc wrote another source than the built one"

ihx="$source/tests/hexpack/firmware/blink.ihx"
"$root/bin/HEXPACK" -O "$work/installed.bix" "$ihx" >"$work/hexpack.log" 2>&1 ||
    fail "installed HEXPACK failed: $(cat "$work/hexpack.log")"
"$build/bin/HEXPACK" -O "$work/built.bix" "$ihx" >/dev/null 2>&1
cmp -s "$work/installed.bix" "$work/built.bix" ||
    fail "installed HEXPACK wrote another image than the built one"

export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/xdg"
out="$(timeout 20 "$root/bin/tarv-designer" --version 2>&1)" ||
    fail "tarv-designer --version failed: $out"
[ "$out" = "$version" ] || fail "tarv-designer --version printed '$out', not '$version'"
# A whole start from the installed tree: settings, plug-ins, the sample, a painted window.
out="$(TARV_DESIGNER_EXIT_AFTER_PAINT=1 XDG_CONFIG_DIRS="$root/etc/xdg" \
    timeout 20 "$root/bin/tarv-designer" "$app/fifo/fifo.tvp" 2>&1)" ||
    fail "the installed Designer did not start and end cleanly: $out"
desktop="$root/share/applications/tarv-designer.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qxF "Exec=\"$prefix/bin/tarv-designer\" %f" "$desktop" ||
    fail "the desktop entry does not start $prefix/bin/tarv-designer: $(grep '^Exec=' "$desktop")"
echo "installed and checked in $root"
