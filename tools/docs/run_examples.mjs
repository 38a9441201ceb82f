// Runs every checked example of docs/ (a `wexlar` block followed by an
// `output` block) through the real runner under Wine and compares its standard
// output with the block: line ends read as \n, a final newline ignored. Each
// runs as example.wx in a folder of its own, and error reports name it so.
// Examples run in lanes, each one Wine process that starts its examples in
// turn (run_examples.wx): starting a Windows program is what costs, so lanes
// overlap those starts. Examples that use the desktop (windows, keys, the
// mouse, GUI) share one lane, beside the lane of those that only compute;
// those that touch the system (files, registry, processes) run after them,
// since a program they start may take the desktop's focus.
// usage: node run_examples.mjs RUNNER.exe LAUNCHER.exe [PAGE-FILTER]
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { readBuiltins, repoRoot } from './lib/builtin_table.mjs';
import { docsRoot, listPages, readPage } from './lib/pages.mjs';
import { lineDiff } from './lib/line_diff.mjs';

const [runner, launcher, filter = ''] = process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
if (!runner || !launcher) {
  console.error('usage: node run_examples.mjs RUNNER.exe LAUNCHER.exe [PAGE-FILTER]');
  process.exit(2);
}
const kSecondsEach = 60;
const kDesktopFamilies = new Set(['window', 'control', 'mouse', 'key', 'hotkey', 'gui', 'guiControl', 'dialog', 'popup']);
const kComputeFamilies = new Set(['core', 'string', 'regex', 'math', 'option']);
const windowsPath = (p) => `Z:${path.resolve(p).replaceAll('/', '\\')}`;
const normalise = (text) => text.replace(/\r\n?/g, '\n').replace(/\n$/, '');

// 'desktop', 'system' or 'compute', from the families of the built-ins it calls.
const familyOf = new Map(readBuiltins().map((b) => [b.upper, b.family?.stem]));
function kindOf(script) {
  const families = [...script.matchAll(/\b([A-Za-z_]\w*)\s*\(/g)].map((m) => familyOf.get(m[1].toUpperCase())).filter(Boolean);
  if (families.some((f) => kDesktopFamilies.has(f))) return 'desktop';
  return families.every((f) => kComputeFamilies.has(f)) ? 'compute' : 'system';
}

function commandLineHex(...args) {
  return execFileSync('bash', ['-c', 'source "$1"; shift; launch_command_line_hex_to h "$@"; printf %s "$h"', '_',
    path.join(repoRoot, 'tools/launcher/command_line.sh'), ...args], { encoding: 'utf8' });
}

// Runs one lane's examples, closing the program named after each (none: '');
// resolves to {status, output}.
function runLane(dir, count, leftover) {
  const hex = commandLineHex(runner, '/ErrorStdOut', path.join(repoRoot, 'tools/docs/run_examples.wx'),
    windowsPath(dir), windowsPath(runner), String(kSecondsEach), ...(leftover ? [leftover] : []));
  return new Promise((resolve) => {
    const child = spawn('wine', [launcher, '--box-wait', '30', hex], { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (d) => { output += d; });
    child.stderr.on('data', (d) => { output += d; });
    const timer = setTimeout(() => child.kill('SIGTERM'), (count * kSecondsEach + 120) * 1000);
    child.on('close', (status, signal) => { clearTimeout(timer); resolve({ status: status ?? signal, output }); });
  });
}

const examples = listPages().filter((file) => file.includes(filter)).flatMap((file) =>
  readPage(fs.readFileSync(path.join(docsRoot, file), 'utf8')).examples.map((e) => ({ file, ...e, kind: kindOf(e.script) })));
if (!examples.length) {
  console.log('docs examples: no checked example found');
  process.exit(1);
}
// Examples that drive windows, type or click need the desktop to themselves:
// those of files, processes and the registry may start programs whose windows
// take the focus, so they run after them. Pure computations run beside.
// A notepad an example leaves up is closed after it, but only in the lanes
// that start programs: closing in the compute lane would end, in mid-run, the
// notepad the desktop lane's example beside it is driving.
const lanes = [{ name: 'desktop', examples: [], leftover: 'notepad.exe' }, { name: 'compute', examples: [], leftover: '' },
  { name: 'system', examples: [], leftover: 'notepad.exe' }];
for (const e of examples) lanes[['desktop', 'compute', 'system'].indexOf(e.kind)].examples.push(e);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'wexlar-doc-examples-'));
let failed = 0;
let passed = 0;
try {
  const started = Date.now();
  const runLaneOf = (lane) => {
    lane.dir = path.join(work, lane.name);
    fs.mkdirSync(lane.dir);
    lane.examples.forEach((e, i) => {
      e.name = `ex${String(i + 1).padStart(4, '0')}`;
      e.dir = lane.dir;
      fs.mkdirSync(path.join(lane.dir, e.name));
      fs.writeFileSync(path.join(lane.dir, e.name, 'example.wx'), e.script.replace(/\r?\n/g, '\r\n'));
    });
    fs.writeFileSync(path.join(lane.dir, 'list.txt'), `${lane.examples.map((e) => e.name).join('\r\n')}\r\n`);
    return runLane(lane.dir, lane.examples.length, lane.leftover).then((result) => Object.assign(lane, result));
  };
  const present = (names) => lanes.filter((lane) => names.includes(lane.name) && lane.examples.length);
  await Promise.all(present(['desktop', 'compute']).map(runLaneOf));
  await Promise.all(present(['system']).map(runLaneOf));
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  for (const lane of lanes.filter((l) => l.examples.length)) {
    if (lane.status !== 0) {
      console.log(`FAIL the ${lane.name} lane's driver ended with ${lane.status}\n${lane.output.trim()}`);
      failed++;
    } else if (lane.output.trim()) {
      console.log(`the ${lane.name} lane's examples wrote on standard error:\n${lane.output.trim()}`);
    }
    const timesFile = path.join(lane.dir, 'times.txt');
    const times = fs.existsSync(timesFile) ? fs.readFileSync(timesFile, 'utf8').split(/\r?\n/).filter(Boolean).map(Number) : [];
    lane.examples.forEach((e, i) => { e.ms = times[i]; });
  }
  for (const e of examples) {
    const outFile = path.join(e.dir, `${e.name}.out`);
    if (!fs.existsSync(outFile)) { console.log(`FAIL docs/${e.file}:${e.line}: not run`); failed++; continue; }
    // An error report names the script: as example.wx, wherever it ran.
    const actual = normalise(fs.readFileSync(outFile, 'utf8').replaceAll(`${windowsPath(path.join(e.dir, e.name))}\\`, ''));
    const expected = normalise(e.output);
    if (actual === expected) { passed++; continue; }
    failed++;
    console.log(`FAIL docs/${e.file}:${e.line}: output differs\n${lineDiff(expected, actual)}\n`);
  }
  const slowest = examples.filter((e) => e.ms !== undefined).sort((a, b) => b.ms - a.ms).slice(0, 5);
  console.log(`(${examples.length} examples in ${seconds} s, lanes of ${lanes.map((l) => `${l.examples.length} ${l.name}`).join(', ')}; ` +
    `the slowest: ${slowest.map((e) => `docs/${e.file}:${e.line} ${e.ms} ms`).join(', ')})`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`docs examples: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
