#!/usr/bin/env bash
# Runs the freedesktop.org validators over a desktop entry and an AppStream
# metainfo file and fails on any message, hints and infos included.
# Usage: validate_desktop_metadata.sh <entry.desktop> <id.metainfo.xml>
set -uo pipefail

failed=0
if ! entry=$(desktop-file-validate "$1" 2>&1) || [[ -n $entry ]]; then
  echo "desktop-file-validate $1:"
  echo "$entry"
  failed=1
fi
if ! metainfo=$(appstreamcli validate --no-net "$2" 2>&1) || grep -qE '^[EWIP]: ' <<<"$metainfo"; then
  echo "appstreamcli validate $2:"
  echo "$metainfo"
  failed=1
fi
((failed == 0)) && echo "desktop entry and metainfo valid"
exit "$failed"
