#!/usr/bin/env python3
"""Footprint of the game next to a small C program, in the same run.

Both programs are started in turns in a fresh pseudo-terminal by ttyprobe
and left waiting for a key at their menu. Figures are medians over the runs;
the game is held to these targets against the C program:

  first output         at most 1.1 times the C program's time
  peak RSS at the menu at most 1.5 times the C program's
  wakeups while idle   none

Exit status: 0 all targets met, 1 a target missed, 2 no measurement.
See bench/README.md.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

GAME_MENU = r'Waehle, indem du'
REFERENCE_MENU = r'Press a key to choose\.'
DEFAULT_PROBE = '/work/shared/tools/ttyprobe.py'

# figure key, label, unit, target ratio (None: the game must show none)
TARGETS = [
    ('startup_ms', 'first output', 'ms', 1.1),
    ('peak_rss_mib', 'peak RSS at the menu', 'MiB', 1.5),
    ('idle_wakeups_s', 'wakeups while waiting', '/s', None),
]
SHOWN = [('prompt_ms', 'menu shown', 'ms'), ('idle_cpu_pct', 'CPU while waiting', '%')]


def probe_once(args, program, until, folder):
    """One run of program under ttyprobe; its figures, or an error text."""
    command = [sys.executable, args.probe, '-n', '1', '--json', '--until', until, '--idle',
               str(args.idle), '--', program]
    # The game in German, whatever the caller's language: its menu is what
    # the probe waits for.
    env = dict(os.environ, NEROK_PAUSE_SCALE='0', LANGUAGE='de')
    done = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        return None, f'ttyprobe failed: {done.stderr.strip()}'
    report = json.loads(done.stdout)
    notes = [n for n in report['notes'] if n]
    if notes:
        return None, '; '.join(notes)
    return {k: (v['median'] if v else None) for k, v in report['figures'].items()}, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--game', default='build/nerok', help='the game binary')
    parser.add_argument('--reference', default='build/nerok_reference_menu',
                        help='the C program (bench/reference/menu.c)')
    parser.add_argument('--probe', default=os.environ.get('TTYPROBE', DEFAULT_PROBE),
                        help='ttyprobe.py (default: $TTYPROBE or %(default)s)')
    parser.add_argument('-n', '--runs', type=int, default=9, help='runs of each program')
    parser.add_argument('--idle', type=float, default=3.0, help='seconds waiting at the menu')
    args = parser.parse_args()
    for path in (args.game, args.reference, args.probe):
        if not os.path.isfile(path):
            print(f'footprint: {path} not found', file=sys.stderr)
            return 2

    programs = {'reference': (os.path.abspath(args.reference), REFERENCE_MENU),
                'game': (os.path.abspath(args.game), GAME_MENU)}
    runs = {name: [] for name in programs}
    with tempfile.TemporaryDirectory(prefix='nerok-footprint-') as folder:
        for i in range(args.runs):
            # In turns, each first every other time, so that a change in the
            # machine's load falls on both alike.
            order = ['reference', 'game'] if i % 2 == 0 else ['game', 'reference']
            for name in order:
                figures, error = probe_once(args, *programs[name], folder)
                if error:
                    print(f'footprint: {name}, run {i + 1}: {error}', file=sys.stderr)
                    return 2
                runs[name].append(figures)
                print(f'run {i + 1} {name:9s} ' + '  '.join(
                    f'{k}={v:.2f}' for k, v in figures.items() if v is not None),
                      file=sys.stderr)

    def median(name, key):
        values = [r[key] for r in runs[name] if r.get(key) is not None]
        return statistics.median(values) if values else None

    print(f'median of {args.runs} runs each   {"C program":>10s} {"game":>10s} '
          f'{"ratio":>7s}  target')
    missed = 0
    for key, label, unit, target in TARGETS:
        ref, game = median('reference', key), median('game', key)
        if ref is None or game is None:
            print(f'footprint: no figure for {label}', file=sys.stderr)
            return 2
        if target is None:
            met = game == 0
            ratio, goal = '', 'none'
        else:
            ratio_value = game / ref if ref > 0 else float('inf')
            met = ratio_value <= target
            ratio, goal = f'{ratio_value:6.2f}x', f'<= {target:.2f}x'
        missed += not met
        print(f'  {label + " (" + unit + ")":29s} {ref:10.2f} {game:10.2f} {ratio:>7s}  '
              f'{goal:9s} {"met" if met else "MISSED"}')
    for key, label, unit in SHOWN:
        ref, game = median('reference', key), median('game', key)
        if ref is not None and game is not None:
            print(f'  {label + " (" + unit + ")":29s} {ref:10.2f} {game:10.2f}')
    return 1 if missed else 0


if __name__ == '__main__':
    sys.exit(main())
