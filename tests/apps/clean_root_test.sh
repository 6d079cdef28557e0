#!/usr/bin/env bash
# The README's set-up on a clean Debian 12: a root made by mmdebstrap from Debian's packages
# (the apt variant: nothing but what apt needs), the project's tracked files copied into it,
# then, inside it, the run command on the bundled sample (it installs what the build needs,
# builds and converts), the test command's installing step (every package the tests use
# must resolve there), and the two Debian packages made by CPack and installed by apt, their
# converter run on the sample. Packages this machine has already downloaded are lent to the
# new root, so that only what is missing comes over the network.
#   clean_root_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "$1")
skip() {
  if [ "${CI:-}" = true ]; then echo "FAIL: $*" >&2; exit 1; fi
  echo "SKIP: $*"; exit 0
}
[ "$(id -u)" -eq 0 ] || skip "making a root with mmdebstrap needs root"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed"

work=$(mktemp -d /var/tmp/plexidune-clean-root.XXXXXX)
root=$work/root
cleanup() {
  for m in dev/pts dev proc sys; do umount -l "$root/$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The host's downloaded packages, linked in (copied where the two are not on one file system).
lend_cache='mkdir -p "$1/var/cache/apt/archives" && for f in /var/cache/apt/archives/*.deb; do [ -e "$f" ] || continue; ln "$f" "$1/var/cache/apt/archives/" 2>/dev/null || cp "$f" "$1/var/cache/apt/archives/"; done'
mmdebstrap --quiet --variant=apt --setup-hook="$lend_cache" \
  --essential-hook='rm -f "$1/etc/apt/apt.conf.d/docker-clean"' \
  --customize-hook='echo "APT::Keep-Downloaded-Packages \"true\";" > "$1/etc/apt/apt.conf.d/90keep"' \
  bookworm "$root" >"$work/mmdebstrap.log" 2>&1 ||
  { cat "$work/mmdebstrap.log" >&2; echo "FAIL: mmdebstrap could not make the root" >&2; exit 1; }

# Only what a clone holds: the tracked files (and new ones not yet committed).
mkdir "$root/src"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
   xargs -0 -I{} cp --parents -a {} "$root/src/")

for m in dev dev/pts proc sys; do mount --bind "/$m" "$root/$m"; done
cp /etc/resolv.conf "$root/etc/resolv.conf"

inside() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  LANG=C.UTF-8 bash -euo pipefail -c "$1"; }
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

inside 'cd /src && scripts/run.sh >/tmp/run.log 2>&1' ||
  { tail -40 "$root/tmp/run.log" >&2; fail "scripts/run.sh failed on the clean root"; }
grep -q 'OK,All Done.' "$root/tmp/run.log" || fail "the sample was not converted: $(tail -5 "$root/tmp/run.log")"
[ -s "$root/src/build/sample/sample.ppt.Plexidune.doc" ] || fail "no document from the sample"

inside 'cd /src && scripts/deps.sh test >/tmp/deps.log 2>&1' ||
  { tail -40 "$root/tmp/deps.log" >&2; fail "scripts/deps.sh test failed on the clean root"; }

inside 'cd /src/build && cpack -G DEB >/tmp/cpack.log 2>&1 &&
        apt-get install -y ./plexidune-convert_*.deb ./plexidune_*.deb >/tmp/apt.log 2>&1 &&
        mkdir -p /tmp/talk && cp /src/examples/sample.ppt /tmp/talk/ &&
        plexidune-convert /tmp/talk/sample.ppt >/tmp/convert.log 2>&1' ||
  { tail -20 "$root"/tmp/{cpack,apt,convert}.log >&2 2>/dev/null
    fail "the packages could not be made, installed or run on the clean root"; }
[ -s "$root/tmp/talk/sample.ppt.Plexidune.doc" ] || fail "the installed converter wrote no document"

[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
