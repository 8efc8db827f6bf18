#!/usr/bin/env bash
# Installs the Debian package with dpkg, starts the installed kubeln on a
# virtual X display until its window "Kubeln 1.2" is mapped, then purges the
# package and checks that it left no file behind: neither one of its own nor
# one made by the triggers its files set off.
# Usage: install_start_remove.sh <kubeln_*.deb> [command to start it with...]
# The command, e.g. "qemu-aarch64-static -L /" for an arm64 package on this
# machine, goes before the installed /usr/bin/kubeln. Exits 77 (skipped)
# without root.
set -euo pipefail

deb=$1
shift
start_with=("$@")
caption="Kubeln 1.2"
# An emulated processor starts the program many times slower.
wait_seconds=30
((${#start_with[@]})) && wait_seconds=180

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: installing a package with dpkg needs root"
  exit 77
fi
if [[ ! -f $deb ]]; then
  echo "FAILED: no package $deb; scripts/package.sh builds it"
  exit 1
fi
status=$(dpkg-query -W -f='${db:Status-Status}' kubeln 2>/dev/null || true)
if [[ -n $status && $status != not-installed ]]; then
  echo "FAILED: kubeln is already installed here; this test does not touch an installation" \
       "it did not make (dpkg --purge kubeln removes it)"
  exit 1
fi

work=$(mktemp -d)
xvfb_pid=
kubeln_pid=
# Whatever happens, the program and the display end and the package goes.
cleanup() {
  for pid in $kubeln_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [[ -n $(dpkg-query -W -f='${db:Status-Status}' kubeln 2>/dev/null | grep -v not-installed) ]]; then
    dpkg --purge kubeln >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Every file outside the folders that change on their own while the test runs
# (dpkg's and apt's own records, logs, spools, the print service's state).
snapshot() {
  find /usr /opt /etc /var -xdev \
    \( -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache/apt -o -path /var/log \
       -o -path /var/tmp -o -path /var/spool -o -path /var/cache/debconf -o -path /var/lib/cups \
       -o -path /var/cache/cups -o -path /etc/cups -o -path /var/run -o -path /var/lock \) -prune \
    -o -print | sort
}
snapshot >"$work/before"

# A package for another architecture (arm64 on this amd64 machine) takes its
# libraries from that architecture's packages, installed beside this one's.
# A package of Architecture "all" counts as this machine's own architecture,
# though, so unless it is Multi-Arch "foreign" it satisfies no other
# architecture's dependency, while on an arm64 system it does. Such
# dependencies (Qt's German texts) must be installed; dpkg is then told to
# pass over them, as the package's architecture's, and only them.
ignore=()
deb_arch=$(dpkg-deb --field "$deb" Architecture)
if [[ $deb_arch != "$(dpkg --print-architecture)" ]]; then
  for dep in $(dpkg-deb --field "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g'); do
    fields=$(dpkg-query -W -f='${db:Status-Status} ${Architecture} ${Multi-Arch}' "$dep" 2>/dev/null || true)
    read -r status arch multiarch <<<"$fields"
    if [[ $arch == all && $multiarch != foreign ]]; then
      [[ $status == installed ]] || { echo "FAILED: $deb needs $dep, which is not installed"; exit 1; }
      ignore+=("$dep:$deb_arch")
    fi
  done
fi

echo "== dpkg -i $deb"
if ((${#ignore[@]})); then
  echo "(passed over, installed as Architecture all: ${ignore[*]})"
  dpkg -i --ignore-depends="$(IFS=,; echo "${ignore[*]}")" "$deb"
else
  dpkg -i "$deb"
fi
dpkg -L kubeln | sort >"$work/files"
for path in /usr/bin/kubeln /usr/share/applications/kubeln.desktop \
            /usr/share/icons/hicolor/64x64/apps/kubeln.png \
            /usr/share/icons/hicolor/scalable/apps/kubeln.svg \
            /usr/share/metainfo/org.kubeln.kubeln.metainfo.xml /usr/share/man/man1/kubeln.1.gz \
            /usr/share/doc/kubeln/copyright /usr/share/doc/kubeln/changelog.gz; do
  grep -qx "$path" "$work/files" || { echo "FAILED: the package lacks $path"; exit 1; }
done
[[ "$(command -v kubeln)" == /usr/bin/kubeln ]] || { echo "FAILED: kubeln is not on PATH"; exit 1; }

echo "== start kubeln on a virtual display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
display=":$(cat "$work/display")"
mkdir -m 0700 "$work/runtime" "$work/home"
# Starts the installed program in the background; its pid goes to kubeln_pid.
start_kubeln() {
  HOME=$work/home XDG_RUNTIME_DIR=$work/runtime DISPLAY=$display QT_QPA_PLATFORM=xcb \
    "${start_with[@]}" "$(command -v kubeln)" >"$work/kubeln.log" 2>&1 &
  kubeln_pid=$!
}
# An emulated program that crashes makes the emulator say so ("qemu:
# uncaught target signal ...") before it dies of the same signal, so an
# emulator that dies of a signal without a word has most likely failed
# itself. Under emulation such a start is tried again, twice at most, and the
# log says so; any other end fails at once, with its exit status.
attempts=1
((${#start_with[@]})) && attempts=3
started=$SECONDS
start_kubeln
up=
for _ in $(seq $((wait_seconds * 10))); do
  if ! kill -0 "$kubeln_pid" 2>/dev/null; then
    status=0
    wait "$kubeln_pid" || status=$?
    kubeln_pid=
    if ((status > 128 && attempts > 1)) && [[ ! -s $work/kubeln.log ]]; then
      attempts=$((attempts - 1))
      echo "the emulator died of signal $((status - 128)) without a word; starting again"
      start_kubeln
      continue
    fi
    echo "FAILED: kubeln ended (exit status $status) before its window came up:"
    cat "$work/kubeln.log"; exit 1
  fi
  if xwininfo -display "$display" -name "$caption" 2>/dev/null | grep -q 'Map State: IsViewable'; then
    up=yes; break
  fi
  sleep 0.1
done
[[ -n $up ]] || { echo "FAILED: no window \"$caption\" within $wait_seconds s"; cat "$work/kubeln.log"; exit 1; }
xwininfo -display "$display" -name "$caption" | grep -E 'xwininfo|Width|Height|Map State'
echo "window up after $((SECONDS - started)) s"
kill "$kubeln_pid"; wait "$kubeln_pid" 2>/dev/null || true; kubeln_pid=

echo "== dpkg --purge kubeln"
dpkg --purge kubeln
left=0
while read -r path; do
  # Shared folders such as /usr/bin stay; the package's own files and folders go.
  if [[ -e $path && ! -d $path ]] || [[ -d $path && $path == *kubeln* ]]; then
    echo "left behind: $path"; left=1
  fi
done <"$work/files"
snapshot >"$work/after"
if comm -13 "$work/before" "$work/after" | grep .; then
  echo "(new since before the install)"; left=1
fi
if ((left)); then echo "FAILED: files left behind"; exit 1; fi
echo "installed $(grep -vc '/$' "$work/files") paths, started, removed; nothing left behind"
