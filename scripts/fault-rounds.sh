#!/usr/bin/env bash
# Kill rounds and full-disk rounds against the converter's batch, for as long as asked.
#
# Each kill round copies corpus decks into a fresh folder, starts a batch (--json, -o) and
# kills, at a random moment, the parent, a worker or the flusher (SIGKILL; the flusher is
# the parent's first child). Then it checks what the batch promised:
#   - every deck reported converted has a document that holds its own text (its catdoc text
#     is the same as that of a reference document made once at the start);
#   - every document there parses (catdoc exits 0): none is half-written;
#   - a second run over the same folder converts every deck, and leaves no temporary
#     (".~*") behind.
# Rounds alternate between unnamed files (the default on Linux) and named temporaries (the
# batch run in a mount namespace without /proc, where unnamed files cannot be named; needs
# root, else those rounds are skipped). Every fifth round, as root, is a full-disk round:
# the documents go to a small tmpfs that fills up, and every deck must be reported either
# converted with its document whole, or failed with no document and no temporary left.
#
#   scripts/fault-rounds.sh [-b BUILD_DIR] [-c CORPUS_DIR] [-t SECONDS] [-n DECKS] [-j JOBS]
#                           [-r ROUNDS]
# Defaults: build, ../shared/corpus/ppt, 60 s, 200 decks a round, 4 jobs, no round limit.
# Exit status 0 when every check held, 1 when any failed, 2 for a usage error.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
corpus=$here/../shared/corpus/ppt
seconds=60
decks=200
jobs=4
maxRounds=0
while getopts "b:c:t:n:j:r:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    c) corpus=$OPTARG ;;
    t) seconds=$OPTARG ;;
    n) decks=$OPTARG ;;
    j) jobs=$OPTARG ;;
    r) maxRounds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
convert=$(realpath "$build/plexidune-convert" 2>/dev/null || true)
[ -x "$convert" ] || { echo "fault-rounds: no converter under $build" >&2; exit 2; }
command -v catdoc >/dev/null || { echo "fault-rounds: catdoc is needed" >&2; exit 2; }
[ -d "$corpus" ] || { echo "fault-rounds: no corpus at $corpus" >&2; exit 2; }

work=$(mktemp -d)
mounted=()
cleanup() {
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
root=no
[ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null && root=yes
[ $root = yes ] || echo "fault-rounds: not root: named-temporary and full-disk rounds skipped" >&2

# The reference documents: each corpus deck that converts, once, alone.
mkdir -p "$work/ref"
refs=()
for deck in "$corpus"/*.ppt; do
  base=$(basename "$deck")
  if "$convert" -q -o "$work/ref" "$deck" >/dev/null 2>&1 &&
    catdoc -d utf-8 "$work/ref/$base.Plexidune.doc" >"$work/ref/$base.txt" 2>/dev/null; then
    refs+=("$base")
  fi
done
[ ${#refs[@]} -gt 0 ] || { echo "fault-rounds: no corpus deck converts" >&2; exit 2; }

rounds=0 killsParent=0 killsWorker=0 killsFlusher=0 killsMissed=0 diskRounds=0 namedRounds=0
totalDecks=0 diskFailed=0 falseReports=0 lost=0 leaked=0 leftovers=0 halfWritten=0 unreported=0
problem() { echo "round $rounds ($1): $2" >&2; }

# The batch, in the foreground or not; named temporaries through a namespace without /proc
# (the harness reads the processes through a /proc of its own, mounted before).
batch() { # mode out src json err
  local mode=$1
  shift
  if [ "$mode" = named ]; then
    unshare -m --propagation private sh -c 'umount -l /proc && exec "$@"' sh \
      "$convert" -r -j "$jobs" --json -o "$1" "$2" >"$3" 2>"$4"
  else
    "$convert" -r -j "$jobs" --json -o "$1" "$2" >"$3" 2>"$4"
  fi
}

children() { cat "$work/proc/$1/task/$1/children" 2>/dev/null; }

# Checks a round's folder: reports against the disk.
check() { # label src out json
  local label=$1 src=$2 out=$3 json=$4
  python3 - "$src" "$out" "$json" "$work/ref" <<'EOF' >"$work/verdict" 2>>"$work/verdict"
import json, os, subprocess, sys
src, out, report, ref = sys.argv[1:]
bad = {"false": 0, "half": 0, "unreported": 0}
seen = set()
def text(doc):
    r = subprocess.run(["catdoc", "-d", "utf-8", doc], capture_output=True)
    return r.returncode, r.stdout
for line in open(report, encoding="utf-8", errors="replace"):
    try:
        j = json.loads(line)
    except ValueError:
        continue  # a line cut by the kill of the parent
    name = os.path.basename(j["input"])
    seen.add(name)
    doc = os.path.join(out, name + ".Plexidune.doc")
    if j["status"] == "converted":
        code, got = text(doc) if os.path.exists(doc) else (-1, b"")
        want = open(os.path.join(ref, name.split("-", 1)[1] + ".txt"), "rb").read()
        if code != 0 or got != want:
            bad["false"] += 1
            print("false report: converted, but", doc, "is", "missing" if code < 0 else "wrong",
                  file=sys.stderr)
for entry in os.listdir(out) if os.path.isdir(out) else []:
    if entry.endswith(".Plexidune.doc") and text(os.path.join(out, entry))[0] != 0:
        bad["half"] += 1
        print("half-written:", entry, file=sys.stderr)
print(bad["false"], bad["half"], len(seen))
EOF
  local f h s
  read -r f h s <"$work/verdict"
  if [ -z "${s:-}" ]; then problem "$label" "$(cat "$work/verdict")"; f=1 h=0 s=0; fi
  [ "$f" -gt 0 ] || [ "$h" -gt 0 ] && problem "$label" "$(tail -n +2 "$work/verdict")"
  falseReports=$((falseReports + f)) halfWritten=$((halfWritten + h))
  seenDecks=$s
}

temporaries() { find "$1" -name '.~*' 2>/dev/null | wc -l; }

mkdir -p "$work/proc"
if [ $root = yes ]; then
  mount -t proc proc "$work/proc" && mounted+=("$work/proc")
else
  rmdir "$work/proc" && ln -s /proc "$work/proc"
fi

# How long a whole batch takes, to spread the kills over it.
mkdir -p "$work/time/src"
for ((k = 0; k < decks; ++k)); do
  cp "$corpus/${refs[k % ${#refs[@]}]}" "$work/time/src/$k-${refs[k % ${#refs[@]}]}"
done
t0=$(date +%s%N)
batch unnamed "$work/time/out" "$work/time/src" /dev/null /dev/null
span=$((($(date +%s%N) - t0) / 1000000))
[ $span -gt 0 ] || span=1
rm -rf "$work/time"

end=$(($(date +%s) + seconds))
while :; do
  [ "$maxRounds" -gt 0 ] && [ $rounds -ge "$maxRounds" ] && break
  [ "$maxRounds" -eq 0 ] && [ "$(date +%s)" -ge $end ] && break
  rounds=$((rounds + 1))
  r=$work/round
  rm -rf "$r"
  mkdir -p "$r/src" "$r/out"
  for ((k = 0; k < decks; ++k)); do
    deck=${refs[RANDOM % ${#refs[@]}]}
    cp "$corpus/$deck" "$r/src/$k-$deck"
  done
  totalDecks=$((totalDecks + decks))
  mode=unnamed
  [ $root = yes ] && [ $((rounds % 2)) = 0 ] && mode=named

  if [ $root = yes ] && [ $((rounds % 5)) = 0 ]; then
    # Full disk: room for a few documents only.
    diskRounds=$((diskRounds + 1))
    mount -t tmpfs -o size=$((64 + RANDOM % 192))k tmpfs "$r/out" && mounted+=("$r/out")
    batch $mode "$r/out" "$r/src" "$r/json" "$r/err"
    check "full disk, $mode" "$r/src" "$r/out" "$r/json"
    if [ "$seenDecks" -ne "$decks" ]; then
      problem "full disk" "$seenDecks of $decks decks reported"
      unreported=$((unreported + decks - seenDecks))
    fi
    # A deck reported failed has no document.
    diskFailed=$((diskFailed + $(grep -c '"status": "failed"' "$r/json")))
    missingOrFailed=$(python3 -c '
import json, os, sys
n = 0
for line in open(sys.argv[1]):
    j = json.loads(line)
    if j["status"] != "converted" and os.path.exists(os.path.join(sys.argv[2], os.path.basename(j["input"]) + ".Plexidune.doc")):
        n += 1
print(n)' "$r/json" "$r/out")
    [ "$missingOrFailed" -gt 0 ] && problem "full disk" "$missingOrFailed failed decks left a document"
    falseReports=$((falseReports + missingOrFailed))
    n=$(temporaries "$r/out")
    [ "$n" -gt 0 ] && problem "full disk" "$n temporaries left"
    leftovers=$((leftovers + n))
    umount -l "$r/out"
    unset 'mounted[${#mounted[@]}-1]'
    continue
  fi

  [ $mode = named ] && namedRounds=$((namedRounds + 1))
  (batch $mode "$r/out" "$r/src" "$r/json" "$r/err") 2>/dev/null &
  shell=$!
  # The converter: the batch's own process (the shell's, or unshare's, child), found first;
  # then the kill comes at a random moment of the batch's usual length.
  parent=$shell
  for ((i = 0; i < 2000; ++i)); do
    [ "$(cat "$work/proc/$parent/comm" 2>/dev/null)" = plexidune-conve ] && break
    c=$(children "$parent")
    if [ -n "$c" ]; then
      set -- $c
      parent=$1
    else
      kill -0 "$shell" 2>/dev/null || break
    fi
  done
  delay=$((RANDOM * span / 32768))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kids=$(children "$parent")
  set -- $kids
  kind=$((RANDOM % 3))
  victim=
  if [ "$(cat "$work/proc/$parent/comm" 2>/dev/null)" = plexidune-conve ]; then
    case $kind in
      0) victim=$parent ;;
      1) [ $# -ge 2 ] && shift && victim=$(eval echo "\${$((RANDOM % $# + 1))}") ;;
      2) [ $# -ge 1 ] && victim=$1 ;;
    esac
  fi
  if [ -n "$victim" ] && kill -9 "$victim" 2>/dev/null; then
    case $kind in
      0) killsParent=$((killsParent + 1)) ;;
      1) killsWorker=$((killsWorker + 1)) ;;
      2) killsFlusher=$((killsFlusher + 1)) ;;
    esac
  else
    killsMissed=$((killsMissed + 1)) # the batch had ended, or had no such process yet
  fi
  wait $shell 2>/dev/null
  # A killed parent's children end with it: wait for them before looking.
  for pid in $kids; do
    for ((i = 0; i < 500; ++i)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
  done
  check "kill, $mode" "$r/src" "$r/out" "$r/json"
  if [ $mode = unnamed ] && [ "$kind" != 0 ]; then
    n=$(temporaries "$r/out")
    [ "$n" -gt 0 ] && problem "kill, $mode" "$n temporaries left by the killed batch"
    leaked=$((leaked + n))
  fi
  # The next run over the same folder converts every deck and leaves nothing behind.
  batch $mode "$r/out" "$r/src" "$r/json2" "$r/err2"
  check "rerun, $mode" "$r/src" "$r/out" "$r/json2"
  converted=$(grep -c '"status": "converted"' "$r/json2")
  if [ "$converted" -ne "$decks" ]; then
    problem "rerun, $mode" "$converted of $decks converted: $(head -3 "$r/err2")"
    lost=$((lost + decks - converted))
  fi
  n=$(temporaries "$r/out")
  [ "$n" -gt 0 ] && problem "rerun, $mode" "$n temporaries left after the next run"
  leftovers=$((leftovers + n))
done

cat <<EOF
rounds: $rounds ($namedRounds with named temporaries, $diskRounds full-disk)
kills: parent $killsParent, worker $killsWorker, flusher $killsFlusher, after the end $killsMissed
decks: $totalDecks ($decks a round, $jobs jobs, batch of about $span ms; $diskFailed failed on a full disk)
false reports: $falseReports
half-written: $halfWritten
unreported: $unreported
lost: $lost
leaked: $leaked
leftovers: $leftovers
EOF
[ $((falseReports + halfWritten + unreported + lost + leaked + leftovers)) -eq 0 ]
