#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a mount namespace of its own, so that it can mount small file
# systems (a full disk, a read-only one) without touching the machine's. Root
# keeps its own users (the test runs some writers as an ordinary user); anyone
# else gets a user namespace of their own where that is allowed. Where neither
# works the test runs as it is and skips what needs a mount, saying why.
if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
    exec unshare -m --propagation private "$@"
fi
if unshare -rm --propagation private true 2>/dev/null; then
    exec unshare -rm --propagation private "$@"
fi
exec "$@"
