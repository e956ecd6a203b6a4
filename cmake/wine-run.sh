#!/bin/sh
# Runs a Windows program under Wine, as the build's emulator:
#
#   wine-run.sh <program.exe> [arguments...]
#
# The Wine prefix is wine-prefix/ in the program's directory (for the
# build's programs, the build directory), or CHECK_WINEPREFIX. It is made
# quietly on first use. Standard input, output and error, the arguments and
# the exit code are the program's own.
#
# Wine's server and its system processes (services.exe and the rest) are
# started here, with /dev/null for their standard streams: started by the
# program itself, they would inherit its standard output and error, and a
# caller that reads those to their end would wait for the server to exit.
# A lock keeps parallel runs from booting the prefix twice.
#
# Wine's processes run without address space randomisation (setarch -R).
# Debian's Wine has no preloader to reserve the low addresses a Windows
# process needs, and now and then a randomly placed mapping takes one of
# them: Wine then exits with 1 before the program starts ("failed to map
# the shared user data").
set -eu

if [ $# -eq 0 ]; then
    echo "usage: $0 <program.exe> [arguments...]" >&2
    exit 2
fi
for tool in wine wineserver wineboot flock setarch; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is missing (Debian packages: wine wine64)" >&2
        exit 2
    fi
done

program_dir=$(cd "$(dirname "$1")" && pwd)
WINEPREFIX=${CHECK_WINEPREFIX:-$program_dir/wine-prefix}
WINEDEBUG=-all
# No Mono or Gecko installer when the prefix is made.
WINEDLLOVERRIDES="mscoree,mshtml="
# Arguments and file names pass between this system and Wine as UTF-8.
LC_ALL=C.UTF-8
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES LC_ALL
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$WINEPREFIX"
(
    flock 9
    # A server started here (exit status 0) is a new session of the
    # prefix: boot it, making the prefix the first time, before any
    # program of the caller's connects. The server lingers 30 seconds
    # after the last program.
    if wineserver -p30 9>&-; then
        setarch -R wineboot --init 9>&- || true
    fi
) 9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1

exec setarch -R wine "$@"
