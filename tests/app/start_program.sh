#!/bin/sh
# Starts the built program unattended against the test server:
#   start_program.sh PROGRAM HOME DBDIR DEMONAME "EXTRA CONFIG LINES" [PROGRAM ARGUMENTS...]
# A demo company database of that name is made (user "demo", bound to the main branch),
# the local configuration gets a silent log-in with the printed password and the extra
# lines, and the program runs with DUKANOR_AUTOMATION=1: it prints its messages, the main
# window it showed and its menu, saves a picture of it as HOME/main.png and closes.
set -e
prog=$1; home=$2; dbdir=$3; name=$4; extra=$5
shift 5
rm -rf "$home"
mkdir -p "$home/config"
export DUKANOR_HOME="$home" XDG_CONFIG_HOME="$home/config" QT_QPA_PLATFORM=offscreen
out=$("$prog" --create-demo --demo-name "$name" --server 127.0.0.1 --port "$(cat "$dbdir/port")" \
      --password-file "$dbdir/client.cnf")
pw=$(printf '%s\n' "$out" | sed -n 's/^Password: *//p')
if [ -z "$pw" ]; then
  printf '%s\n' "$out"
  echo "no password for the demo user"
  exit 1
fi
printf 'Silent=1\nu=demo\np=%s\n%b\n' "$pw" "$extra" >> "$home/dukanor.txt"
rc=0
DUKANOR_AUTOMATION=1 DUKANOR_SCREENSHOT="$home/main.png" "$prog" "$@" || rc=$?
# A run log asked for in the extra lines follows the program's own output.
if [ -f "$home/dukanor.log" ]; then
  cat "$home/dukanor.log"
fi
exit $rc
