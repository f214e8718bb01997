#!/usr/bin/env bash
# Checks Quarvel as a desktop application, on a build made by quarvel.sh:
# the menu entries and AppStream metadata validate; an install into a staging
# folder holds every file; the programs started from there (with no --content)
# find the course and open a question file; the question-file type leads to
# Prelox; the Debian package builds and lintian finds no error in it.
#
#   packaging/check.sh [BUILD_DIR]      (default build; CI runs it after the tests)
#
# Needs: desktop-file-utils appstream lintian dpkg-dev file
# shared-mime-info libglib2.0-bin xvfb xauth.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=$(cd "${1:-build}" && pwd)

# The checking tools (.ci/run installs them).
TOOLS=(desktop-file-utils appstream lintian dpkg-dev file shared-mime-info libglib2.0-bin xvfb xauth)
missing=()
for p in "${TOOLS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Install these first: apt-get install ${missing[*]}" >&2
  exit 2
fi

passed=0
failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAILED: $*"; failed=$((failed + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
usr=$stage/usr

# --- staging install ----------------------------------------------------------
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >"$work/install.log"
(cd "$stage" && find . -mindepth 1 | sed 's|^\./||' | sort) >"$work/stage.list"

# --- menu entries and metadata ----------------------------------------------------
for app in Vantrel Prelox; do
  if desktop-file-validate "$usr/share/applications/org.brantock.$app.desktop"; then
    ok "desktop-file-validate org.brantock.$app.desktop"
  else
    bad "desktop-file-validate org.brantock.$app.desktop"
  fi
  if appstreamcli validate --no-net "$usr/share/metainfo/org.brantock.$app.metainfo.xml" >"$work/as.log" 2>&1; then
    ok "appstreamcli validate org.brantock.$app.metainfo.xml"
  else
    cat "$work/as.log"
    bad "appstreamcli validate org.brantock.$app.metainfo.xml"
  fi
done

# --- every file in place -------------------------------------------------------------
expected=(
  bin/vantrel bin/prelox bin/quarvel-index bin/quarvel-questions
  share/quarvel/vantrel.ini share/quarvel/CREDITS share/quarvel/HTML/index.html share/quarvel/HTML/index.ux
  share/quarvel/HTML/images/Splash.png share/quarvel/questions/mctest.umq
  share/applications/org.brantock.Vantrel.desktop share/applications/org.brantock.Prelox.desktop
  share/metainfo/org.brantock.Vantrel.metainfo.xml share/metainfo/org.brantock.Prelox.metainfo.xml
  share/mime/packages/quarvel.xml
  share/doc/quarvel/copyright share/doc/quarvel/changelog.gz
  share/man/man1/vantrel.1.gz share/man/man1/prelox.1.gz
  share/man/man1/quarvel-index.1.gz share/man/man1/quarvel-questions.1.gz
)
for icon in apps/org.brantock.Vantrel apps/org.brantock.Prelox mimetypes/application-x-quarvel-questions; do
  expected+=("share/icons/hicolor/scalable/$icon.svg")
  for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/$icon.png")
  done
done
# Every course file of the sources, and every compiled manual the build made.
while IFS= read -r f; do
  case "$f" in CMakeLists.txt | tools/* | HTML/index.json | questions/mctest.json) continue ;; esac
  expected+=("share/quarvel/$f")
done < <(cd content && find . -type f | sed 's|^\./||')
if [ -d "$build/bin/help" ]; then
  while IFS= read -r f; do expected+=("share/quarvel/help/$f"); done \
    < <(cd "$build/bin/help" && find . -type f \( -name '*.qch' -o -name '*.qhc' \) | sed 's|^\./||')
fi
absent=0
for f in "${expected[@]}"; do
  [ -f "$usr/$f" ] || { echo "  missing: usr/$f"; absent=$((absent + 1)); }
done
[ $absent -eq 0 ] && ok "the staging install holds all ${#expected[@]} files" || bad "$absent files missing from the staging install"

for size in 16 48 256; do
  dims=$(file -b "$usr/share/icons/hicolor/${size}x$size/apps/org.brantock.Vantrel.png")
  case "$dims" in *"$size x $size"*) ok "icon at $size px is $size x $size" ;; *) bad "icon at $size px: $dims" ;; esac
done

# No path of this machine's sources or build anywhere in the installed files.
if grep -rlF -e "$src" -e "$build" "$usr" >"$work/paths.log"; then
  sed 's/^/  holds a build path: /' "$work/paths.log"
  bad "build paths baked into the install"
else
  ok "no build path in the install"
fi
if [ -n "$(find "$usr" -type f -perm /111 ! -path "$usr/bin/*")" ]; then
  bad "executable files outside bin"
else
  ok "only bin holds executables"
fi

# --- the programs, started from the staging folder with no --content -----------------
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QTWEBENGINE_DISABLE_SANDBOX=1
run_x() { (cd "$work" && timeout 180 xvfb-run -a -s "-screen 0 1920x1080x24" "$@"); }

run_x "$usr/bin/vantrel" --open MOONPHASE.HTM --screenshot "$work/vantrel.png" --quit >"$work/vantrel.log" 2>&1 || true
if [ -s "$work/vantrel.png" ] && ! grep -q "No page" "$work/vantrel.log"; then
  ok "vantrel from the staging folder shows the course (MOONPHASE.HTM opened)"
else
  cat "$work/vantrel.log"
  bad "vantrel from the staging folder did not show the course"
fi

cp "$usr/share/quarvel/questions/mctest.umq" "$work/bank.umq"
run_x "$usr/bin/prelox" --screenshot "$work/prelox.png" --quit "$work/bank.umq" >"$work/prelox.log" 2>&1 || true
if [ -s "$work/prelox.png" ] && ! grep -q "not a valid question file" "$work/prelox.log"; then
  ok "prelox from the staging folder opens a question file"
else
  cat "$work/prelox.log"
  bad "prelox from the staging folder did not open a question file"
fi
# The same check must see a file that is not a question file.
printf 'not questions' >"$work/wrong.umq"
run_x "$usr/bin/prelox" --screenshot "$work/prelox-wrong.png" --quit "$work/wrong.umq" >"$work/wrong.log" 2>&1 || true
if grep -q "not a valid question file" "$work/wrong.log"; then
  ok "prelox from the staging folder reports a file that is not a question file"
else
  cat "$work/wrong.log"
  bad "prelox said nothing of a file that is not a question file"
fi

# --- the question-file type: by name and by tag, and Prelox opens it -------------------
update-mime-database "$usr/share/mime" >/dev/null 2>&1
update-desktop-database "$usr/share/applications"
# As installed: the staged folders searched first, the programs on the PATH.
export XDG_DATA_DIRS=$usr/share:/usr/share
export PATH=$usr/bin:$PATH
cp "$work/bank.umq" "$work/bank-without-extension"
for f in bank.umq bank-without-extension; do
  type=$(gio info -a standard::content-type "$work/$f" | sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-quarvel-questions ] && ok "$f is a question file ($type)" || bad "$f is $type"
done
# Read whole first: grep -q would end the pipe early, and with pipefail
# gio's broken pipe would count as a failure.
handlers=$(gio mime application/x-quarvel-questions 2>&1 || true)
if grep -q "org.brantock.Prelox.desktop" <<<"$handlers"; then
  ok "question files open with Prelox"
else
  echo "$handlers"
  bad "no Prelox for question files"
fi
unset XDG_DATA_DIRS
PATH=${PATH#"$usr/bin:"}

# --- the Debian package ----------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/quarvel_${version}_amd64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; bad "cpack"; }
if [ -f "$deb" ]; then
  ok "package built: $(basename "$deb")"
  depends=$(dpkg-deb -f "$deb" Depends)
  case "$depends" in *libqt6webenginecore6*) ok "dependencies from shlibdeps: $depends" ;; *) bad "dependencies: $depends" ;; esac
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||; s|/$||' | grep -v '^$' | sort >"$work/deb.list"
  if diff -q "$work/stage.list" "$work/deb.list" >/dev/null; then
    ok "the package holds the staging install"
  else
    diff "$work/stage.list" "$work/deb.list" | head -20 || true
    bad "the package differs from the staging install"
  fi
  if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
    ok "lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
  else
    cat "$work/lintian.log"
    bad "lintian reports errors"
  fi
else
  cat "$work/cpack.log"
  bad "no package $deb"
fi

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
