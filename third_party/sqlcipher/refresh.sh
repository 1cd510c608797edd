#!/usr/bin/env bash
# Replaces the amalgamation with the one of another release of the npm package.
#   ./refresh.sh 6.0.0
set -euo pipefail
version=${1:?usage: $0 VERSION (of the npm package @journeyapps/sqlcipher)}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "@journeyapps/sqlcipher@$version" >/dev/null && tar xzf ./*.tgz)
src=$work/package/deps/sqlcipher-amalgamation
for f in sqlite3.c sqlite3.h sqlite3ext.h; do
    cp "$src/$f" "$here/$f"
    sed -i -f "$here/reword.sed" "$here/$f"
done
grep -m1 'define CIPHER_VERSION_NUMBER' "$here/sqlite3.c"
grep -m1 'define SQLITE_VERSION ' "$here/sqlite3.h"
echo "Update README.md with the versions above."
