#!/bin/sh
# Starts the installed Velmora. The program keeps its data files in its own folder,
# PREFIX/lib/velmora, beside its executable.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/velmora/velmora"
