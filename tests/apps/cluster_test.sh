#!/usr/bin/env bash
# An archive converted across machines, for real: two SSH hosts, each an sshd in a network
# namespace of this test's own (listening on that namespace's loopback alone), take shares of
# a shared folder's names from GNU parallel, as the README's recipe has it; then a one-node
# Slurm cluster (munged, slurmctld and slurmd in a namespace of their own) runs the README's
# job array over shards of a list. In both, the failed deck is named by the converter's
# --json lines and each document is checked on the disk.
#   cluster_test.sh PATH/TO/plexidune-convert FIXTURE.ppt
set -euo pipefail
convert=$(realpath "$1")
fixture=$(realpath "$2")
skip() {
  if [ "${CI:-}" = true ]; then echo "FAIL: $*" >&2; exit 1; fi
  echo "SKIP: $*"; exit 77
}
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
for program in ip sshd ssh ssh-keygen parallel; do
  command -v "$program" >/dev/null || skip "$program is not installed"
done

work=$(mktemp -d /tmp/plexidune-cluster.XXXXXX)
id=$(printf '%05d' $((RANDOM)))
namespaces=(pxa$id pxb$id pxs$id)
cleanup() {
  for ns in "${namespaces[@]}"; do
    ip netns pids "$ns" 2>/dev/null | xargs -r kill 2>/dev/null || true
  done
  sleep 0.2
  for ns in "${namespaces[@]}"; do
    ip netns pids "$ns" 2>/dev/null | xargs -r kill -9 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
for ns in "${namespaces[@]}"; do
  ip netns add "$ns"
  ip -n "$ns" link set lo up
done

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The shared folder: an archive with a broken deck among good ones, names with spaces.
archive=$work/archive
mkdir -p "$archive/2019/spring" "$archive/2020"
good=("2019/spring/first talk.ppt" "2019/b.PPT" "2020/c.ppt" "top.ppt" "2020/z.Ppt")
for name in "${good[@]}"; do cp "$fixture" "$archive/$name"; done
printf 'PK\003\004 not a presentation' >"$archive/2020/broken.ppt"

# What a batch's --json lines say: each deck's status, and the failed one by name.
check_reports() {  # check_reports WHAT DOCUMENTS_DIR REPORT_FILE...
  local what=$1 documents=$2
  shift 2
  python3 - "$documents" "$@" <<'PY' || fail "$what: the --json reports do not match the disk"
import json, os, sys
documents, files = sys.argv[1], sys.argv[2:]
reports = [json.loads(line) for f in files for line in open(f, encoding="utf-8") if line.strip()]
ok = True
def complain(text):
    global ok
    ok = False
    print(text, file=sys.stderr)
if len(reports) != 6:
    complain(f"{len(reports)} reports, not 6: {reports}")
for r in reports:
    name = os.path.normpath(r["input"])
    if name.endswith("broken.ppt"):
        if r["status"] != "failed" or not r.get("reason"):
            complain(f"the broken deck is not reported failed with a reason: {r}")
        if r.get("output") and os.path.exists(r["output"]):
            complain(f"a document was written for the broken deck: {r}")
    else:
        if r["status"] != "converted":
            complain(f"{name} is not reported converted: {r}")
        elif not os.path.isfile(r["output"]) or os.path.getsize(r["output"]) != r["bytes"]:
            complain(f"{name}: the reported document is not what is on the disk: {r}")
        elif r["slides"] != 2:
            complain(f"{name}: {r['slides']} slides reported, not 2")
sys.exit(0 if ok else 1)
PY
  for name in "${good[@]}"; do
    [ -s "$documents/$name.Plexidune.doc" ] || fail "$what: no document for $name"
  done
}

# --- Two SSH hosts -------------------------------------------------------------------------
ssh-keygen -q -t ed25519 -N '' -f "$work/client-key"
ssh-keygen -q -t ed25519 -N '' -f "$work/host-key"
cp "$work/client-key.pub" "$work/authorized_keys"
mkdir -p /run/sshd
for host in a b; do
  cat >"$work/sshd-$host.conf" <<EOF
ListenAddress 127.0.0.1
Port 22
HostKey $work/host-key
PidFile $work/sshd-$host.pid
AuthorizedKeysFile $work/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
LogLevel VERBOSE
EOF
  ns=px$host$id
  ip netns exec "$ns" /usr/sbin/sshd -f "$work/sshd-$host.conf" -E "$work/sshd-$host.log"
  # The ssh a machine of the recipe is reached with: into its namespace, then to its sshd.
  cat >"$work/ssh-$host" <<EOF
#!/bin/sh
exec ip netns exec $ns ssh -i $work/client-key -o BatchMode=yes -o LogLevel=ERROR \
  -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null "\$@"
EOF
  chmod +x "$work/ssh-$host"
done
for host in a b; do
  for _ in $(seq 50); do "$work/ssh-$host" root@127.0.0.1 true 2>/dev/null && break; sleep 0.1; done
  "$work/ssh-$host" root@127.0.0.1 true || fail "host $host cannot be reached"
done

status=0
(cd "$archive" && find . -iname '*.ppt' -print0 | sort -z |
  parallel --pipe --recend '\0' -N 2 --jobs 1 \
    --sshlogin "1/$work/ssh-a root@127.0.0.1,1/$work/ssh-b root@127.0.0.1" \
    --joblog "$work/jobs.log" --workdir "$archive" \
    "$convert" -q --json -o "$work/ssh-documents" --files-from -) \
  >"$work/ssh.out" 2>"$work/ssh.err" || status=$?
[ "$status" -eq 1 ] || fail "parallel over SSH: status $status, expected 1: $(cat "$work/ssh.err")"
[ "$(awk 'NR > 1' "$work/jobs.log" | wc -l)" -eq 3 ] || fail "three jobs expected: $(cat "$work/jobs.log")"
for host in a b; do
  grep -q 'Accepted publickey' "$work/sshd-$host.log" || fail "host $host ran no job"
done
check_reports "SSH" "$work/ssh-documents" "$work/ssh.out"
[ -z "$(find "$archive" -name '*.Plexidune.doc')" ] || fail "documents were written into the archive"

# --- A one-node Slurm cluster --------------------------------------------------------------
if command -v slurmctld >/dev/null && command -v slurmd >/dev/null && command -v munged >/dev/null; then
  ns=pxs$id
  in_cluster() { ip netns exec "$ns" env SLURM_CONF="$work/slurm.conf" "$@"; }
  # Slurm resolves its own addresses only where the host has one beyond the loopback's: one
  # of the private range, on the namespace's own loopback device, reaches nothing outside.
  ip -n "$ns" addr add 10.254.$((RANDOM % 250)).1/32 dev lo
  mkdir -p "$work/state" "$work/spool" "$work/slurm-out"
  head -c 1024 /dev/urandom >"$work/munge.key"
  chmod 400 "$work/munge.key"
  in_cluster munged --force --key-file="$work/munge.key" --socket="$work/munge.socket" \
    --pid-file="$work/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munge.seed"
  cpus=$(nproc)
  cat >"$work/slurm.conf" <<EOF
ClusterName=plexidune
SlurmctldHost=localhost(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge.socket
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
NodeName=localhost NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=convert Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
  # The cgroups of the first version, where a machine has them mounted; slurmd reads them
  # even when it tracks processes without them.
  printf 'CgroupPlugin=cgroup/v1\nCgroupMountpoint=/sys/fs/cgroup\nCgroupAutomount=no\n' \
    >"$work/cgroup.conf"
  in_cluster slurmctld -f "$work/slurm.conf"
  in_cluster slurmd -f "$work/slurm.conf" -N localhost
  for _ in $(seq 100); do
    in_cluster sinfo -h -o %T 2>/dev/null | grep -q idle && break
    sleep 0.2
  done
  if ! in_cluster sinfo -h -o %T 2>/dev/null | grep -q idle; then
    # A machine without the cgroups slurmd needs cannot run a cluster: said, not failed.
    echo "SKIP: the one-node Slurm cluster did not start here:"
    tail -n 3 "$work/slurmd.log" "$work/slurmctld.log" 2>&1 | sed 's/^/  /'
  else
  # (The steps of the cluster are not indented: their here-documents are taken as written.)
  # The README's job array: the list cut into shards of two names, one task a shard.
  (cd "$archive" && find . -iname '*.ppt' -print0 | sort -z) >"$work/all.list"
  python3 - "$work/all.list" "$work/shard" <<'PY'
import sys
names = [n for n in open(sys.argv[1], "rb").read().split(b"\0") if n]
for k in range(0, len(names), 2):
    open(f"{sys.argv[2]}-{k // 2}", "wb").write(b"\0".join(names[k:k + 2]) + b"\0")
PY
  cat >"$work/convert-shard.sh" <<EOF
#!/bin/sh
cd "$archive" &&
exec "$convert" -q --json -o "$work/slurm-documents" --files-from "$work/shard-\$SLURM_ARRAY_TASK_ID"
EOF
  chmod +x "$work/convert-shard.sh"
  status=0
  in_cluster sbatch --wait --array=0-2 --output="$work/slurm-out/%a.json" \
    --error="$work/slurm-out/%a.err" "$work/convert-shard.sh" >"$work/sbatch.out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "sbatch --wait reported success for an array with a failed deck"
  check_reports "Slurm" "$work/slurm-documents" "$work"/slurm-out/*.json
  grep -q broken.ppt "$work"/slurm-out/*.err || fail "the Slurm task's failure is not named"
  fi
elif [ "${CI:-}" = true ]; then
  fail "slurm-wlm and munge are not installed"
fi

[ "$failed" -eq 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
