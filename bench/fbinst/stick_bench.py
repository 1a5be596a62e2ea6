#!/usr/bin/python3
"""Benchmark: a make (format, load, pack) and a restore by the formatting
tool's native build on a modelled USB stick (stick_model_fs: writes at
20 MB/s, reads at 80 MB/s, 5 ms a flush, one transfer at a time, each as the
tool issued it), a 16 GiB image behind FUSE.

Each step is held against the stick's own limit: the bytes the step must
write (the layout's least and the capacity probe's, bench/fbinst/
layout_bytes.py) at its write speed, plus the bytes it must read (what it
plans from, the probe's reads and the read-back) at its read speed, plus
5 ms for each flush the stick counted. Two more costs are no part of the
tool's work, and the goal (<= 1.15) is held against the limit plus both:
- the floor: a run of the tool starts a process, lists the image folder and
  opens the image, which no stick does; `fbinst -l` on the same stick,
  timed just before and just after each step (their mean), is that floor;
- the model's own lateness: on a busy machine its sleeping thread wakes
  late, and the tool waits for it; the stick counts how late it answered.
The stick counts what it served, so that bytes written or read beyond the
least, and the flushes, are reported beside the times.

Usage: stick_bench.py NATIVE_BUILD_DIR [ROUNDS [ARCHIVE]]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout_bytes  # noqa: E402

WRITE_BYTES_PER_SECOND = 20e6
READ_BYTES_PER_SECOND = 80e6
FLUSH_SECONDS = 0.005
DISK_BYTES = 16 << 30
GOAL = 1.15

STEPS = [
    ('format', ['format', '--extended', '105m', '--force', '--fat32', '--align', '--primary', '8m']),
    ('load', None),  # the archive's path follows
    ('pack', ['pack']),
    ('restore', ['format', '--raw', '--force']),
]


def counters(mount):
    with open(os.path.join(mount, 'counters')) as f:
        return {name: int(value) for name, value in (line.split() for line in f)}


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def spread(values, digits=3):
    return '/'.join(f'{v:.{digits}f}' for v in (min(values), statistics.median(values), max(values)))


def mount_stick(model, backing, mount):
    server = subprocess.Popen([model, backing, mount, '-f', '-s'], stderr=subprocess.PIPE)
    for _ in range(100):
        if os.path.ismount(mount):
            return server
        if server.poll() is not None:
            break
        time.sleep(0.1)
    server.kill()
    sys.exit('stick_bench: the stick model could not be mounted: ' + server.stderr.read().decode())


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    archive = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else f'{build}/bench/bench-archive.fba')
    if not os.access('/dev/fuse', os.R_OK | os.W_OK):
        print('Stick model: SKIPPED, /dev/fuse is not usable here')
        return
    work = tempfile.mkdtemp()
    # A copy of its own: a reason file that a failed run left beside the
    # build's tool would make every writing step refuse.
    tool = shutil.copy(f'{build}/fbinst/fbinst', work)
    backing = os.path.join(work, 'backing', 'hd1.img')
    mount = os.path.join(work, 'mnt')
    os.makedirs(os.path.dirname(backing))
    os.makedirs(mount)
    with open(backing, 'wb') as f:
        f.truncate(DISK_BYTES)
    load_at_start = os.getloadavg()[0]
    server = mount_stick(f'{build}/fbinst/stick_model_fs', backing, mount)
    env = dict(os.environ, FBINST_DISKS=mount)
    disk_sectors = DISK_BYTES // layout_bytes.SECTOR
    figures = {name: {'tool': [], 'floor': [], 'late': [], 'limit': [], 'ratio': [], 'bare': []}
               for name, _ in STEPS}
    served = {}
    try:
        for _ in range(rounds):
            for name, args in STEPS:
                command = [tool, '(hd1)'] + (args or ['load', archive])
                floor = timed([tool, '-l'], env)
                before = counters(mount)
                seconds = timed(command, env)
                after = counters(mount)
                floor = (floor + timed([tool, '-l'], env)) / 2
                done = {key: after[key] - before[key] for key in after}
                must_write = (layout_bytes.written(name, backing, archive) +
                              layout_bytes.probe_bytes(name, disk_sectors))
                must_read = layout_bytes.read(name, backing, archive, disk_sectors)
                limit = (must_write / WRITE_BYTES_PER_SECOND + must_read / READ_BYTES_PER_SECOND +
                         done['flushes'] * FLUSH_SECONDS)
                late = done['late_us'] / 1e6
                served[name] = (done, must_write, must_read)
                step = figures[name]
                step['tool'].append(seconds)
                step['floor'].append(floor)
                step['late'].append(late)
                step['limit'].append(limit)
                step['ratio'].append(seconds / (limit + floor + late))
                step['bare'].append(seconds / limit)
    finally:
        subprocess.run(['fusermount3', '-u', mount], check=False)
        server.wait()
        shutil.rmtree(work)

    print(f'Stick model (20 MB/s write, 80 MB/s read, 5 ms a flush), 16 GiB, archive of '
          f'{os.path.getsize(archive)} bytes, {rounds} rounds, load {load_at_start:.1f} at the start;'
          f' seconds min/median/max:')
    for name, _ in STEPS:
        done, must_write, must_read = served[name]
        step = figures[name]
        print(f'  {name}: tool {spread(step["tool"], 4)} s; stick limit {statistics.median(step["limit"]):.4f} s'
              f' + floor {spread(step["floor"], 4)} s + model late {spread(step["late"], 4)} s;'
              f' ratio {spread(step["ratio"])} (goal <= {GOAL}); against the bare limit {spread(step["bare"])}')
        print(f'    written {done["written"]} of {must_write} needed in {done["writes"]} transfers,'
              f' read {done["read"]} of {must_read} in {done["reads"]}, {done["flushes"]} flushes')


if __name__ == '__main__':
    main()
