#!/usr/bin/env bash
# Runs a command as on a machine without libcurl: in a mount namespace of its own, every
# libcurl file is covered by an empty one, so opening the library fails. The command sees
# ZARVO_TEST_LIBCURL_HIDDEN=1. Exits 77 (ctest: skipped) where mount namespaces are not
# allowed.   without_libcurl.sh <command> [arguments...]
set -euo pipefail
if [ -z "${ZARVO_TEST_LIBCURL_HIDDEN:-}" ]; then
    for flags in "--mount" "--mount --map-root-user"; do
        # shellcheck disable=SC2086
        if unshare $flags --propagation private true 2> /dev/null; then
            exec unshare $flags --propagation private env ZARVO_TEST_LIBCURL_HIDDEN=1 "$0" "$@"
        fi
    done
    echo "this machine allows no mount namespace: cannot hide libcurl" >&2
    exit 77
fi
for library in /usr/lib/x86_64-linux-gnu/libcurl*.so*; do
    mount --bind /dev/null "$library"
done
exec "$@"
