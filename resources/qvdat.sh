#!/bin/sh
# Runs the container tool installed beside the program, with the program's libraries.
dir=$(dirname "$(readlink -f "$0")")/../lib/quorva02
LD_LIBRARY_PATH="$dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" exec "$dir/qvdat" "$@"
