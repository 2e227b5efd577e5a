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
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
root="$stage$prefix"
app="$root/lib/tarv-designer"

DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"

has_designer=0
[ -d "$source/designer/shell" ] && grep -q 'add_executable(Designer' \
    "$source/designer/shell/CMakeLists.txt" && has_designer=1

# The program folder mirrors build/bin.
expected=(
    "$app/tarvc" "$app/HEXPACK"
    "$app/PlugIns/TARVExportPlugIn.so" "$app/PlugIns/TARVImportPlugIn.so"
)
for size in 16 32 48 64 128 256; do
    expected+=("$root/share/icons/hicolor/${size}x$size/apps/tarv-designer.png")
done
[ $has_designer -eq 1 ] && expected+=(
    "$app/Designer"
    "$root/share/applications/tarv-designer.desktop"
    "$root/share/mime/packages/tarv-designer.xml"
)
[ -d "$source/Help" ] && expected+=("$app/Help/main.htm" "$app/no_note.htm")
[ -d "$source/samples/fifo" ] && expected+=("$app/fifo/fifo.tvp" "$app/fifo/app_note.htm")
defaults="$source/designer/shell/settings-defaults.ini"
system_defaults="$root/etc/xdg/Varnel/TARV Designer.ini"
[ -f "$defaults" ] && expected+=("$app/settings-defaults.ini" "$system_defaults")
for f in "${expected[@]}"; do
    [ -f "$f" ] || fail "not installed: ${f#"$stage"}"
done
for f in "$app/tarvc" "$app/HEXPACK" "$app/Designer"; do
    [ ! -e "$f" ] || [ -x "$f" ] || fail "not executable: ${f#"$stage"}"
done

if [ -f "$defaults" ]; then
    for f in "$app/settings-defaults.ini" "$system_defaults"; do
        cmp -s "$defaults" "$f" || fail "${f#"$stage"} differs from $defaults"
    done
fi

# Launchers: relative links into the program folder, so the staged tree works where it is.
launchers=(tarvc:tarvc HEXPACK:HEXPACK)
[ $has_designer -eq 1 ] && launchers+=(tarv-designer:Designer)
for pair in "${launchers[@]}"; do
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

ihx="$source/tests/hexpack/firmware/blink.ihx"
"$root/bin/HEXPACK" -O "$work/installed.bix" "$ihx" >"$work/hexpack.log" 2>&1 ||
    fail "installed HEXPACK failed: $(cat "$work/hexpack.log")"
"$build/bin/HEXPACK" -O "$work/built.bix" "$ihx" >/dev/null 2>&1
cmp -s "$work/installed.bix" "$work/built.bix" ||
    fail "installed HEXPACK wrote another image than the built one"

if [ $has_designer -eq 1 ]; then
    export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/xdg"
    out="$(timeout 20 "$root/bin/tarv-designer" --version 2>&1)" ||
        fail "tarv-designer --version failed: $out"
    [ "$out" = "$version" ] || fail "tarv-designer --version printed '$out', not '$version'"
    if [ -f "$app/fifo/fifo.tvp" ]; then
        # A whole start from the installed tree: settings, plug-ins, the sample, a painted window.
        out="$(TARV_DESIGNER_EXIT_AFTER_PAINT=1 XDG_CONFIG_DIRS="$root/etc/xdg" \
            timeout 20 "$root/bin/tarv-designer" "$app/fifo/fifo.tvp" 2>&1)" ||
            fail "the installed Designer did not start and end cleanly: $out"
    fi
    desktop-file-validate "$root/share/applications/tarv-designer.desktop" ||
        fail "the desktop entry does not validate"
fi
echo "installed and checked in $root"
