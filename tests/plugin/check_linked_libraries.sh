#!/usr/bin/env bash
# Lists the shared libraries a host loads with each plug-in module and fails when the
# network library or what it pulls in is among them: the update check opens libcurl
# only when it runs, so hosts on machines without it still load the plug-in.
#   check_linked_libraries.sh <module.so>...
set -euo pipefail
status=0
for module in "$@"; do
    libraries=$(ldd "$module" | awk '{ print $1 }' | sort)
    echo "$(basename "$module"): $(echo "$libraries" | wc -l) libraries"
    echo "$libraries" | sed 's/^/  /'
    unwanted=$(echo "$libraries" | grep -E 'curl|gnutls|krb5|ldap' || true)
    if [ -n "$unwanted" ]; then
        echo "FAIL: $(basename "$module") links $(echo $unwanted)" >&2
        status=1
    fi
done
exit $status
