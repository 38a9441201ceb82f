// Runs every checked example of docs/ (a `wexlar` block followed by an
// `output` block) through the real runner under Wine and compares its standard
// output with the block: line ends read as \n, a final newline ignored. All
// examples run in one Wine process (run_examples.wx starts each in turn).
// usage: node run_examples.mjs RUNNER.exe LAUNCHER.exe [PAGE-FILTER]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { repoRoot } from './lib/builtin_table.mjs';
import { docsRoot, listPages, readPage } from './lib/pages.mjs';
import { lineDiff } from './lib/line_diff.mjs';

const [runner, launcher, filter = ''] = process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
if (!runner || !launcher) {
  console.error('usage: node run_examples.mjs RUNNER.exe LAUNCHER.exe [PAGE-FILTER]');
  process.exit(2);
}
const kSecondsEach = 60;
const windowsPath = (p) => `Z:${path.resolve(p).replaceAll('/', '\\')}`;
const normalise = (text) => text.replace(/\r\n?/g, '\n').replace(/\n$/, '');

const examples = listPages().filter((file) => file.includes(filter)).flatMap((file) =>
  readPage(fs.readFileSync(path.join(docsRoot, file), 'utf8')).examples.map((e) => ({ file, ...e })));
if (!examples.length) {
  console.log('docs examples: no checked example found');
  process.exit(1);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'wexlar-doc-examples-'));
let failed = 0;
try {
  const names = examples.map((e, i) => {
    const name = `ex${String(i + 1).padStart(4, '0')}`;
    fs.writeFileSync(path.join(work, `${name}.wx`), e.script.replace(/\r?\n/g, '\r\n'));
    return name;
  });
  fs.writeFileSync(path.join(work, 'list.txt'), `${names.join('\r\n')}\r\n`);
  // The launcher takes the exact Windows command line, made as every run makes it.
  const hex = execFileSync('bash', ['-c', 'source "$1"; shift; launch_command_line_hex_to h "$@"; printf %s "$h"', '_',
    path.join(repoRoot, 'tools/launcher/command_line.sh'), runner, '/ErrorStdOut',
    path.join(repoRoot, 'tools/docs/run_examples.wx'), windowsPath(work), windowsPath(runner), String(kSecondsEach)],
  { encoding: 'utf8' });
  const started = Date.now();
  const run = spawnSync('wine', [launcher, '--box-wait', '0', hex], {
    encoding: 'utf8', timeout: (examples.length * kSecondsEach + 120) * 1000, stdio: ['ignore', 'pipe', 'pipe'],
  });
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  if (run.status !== 0) {
    console.log(`FAIL the example driver ended with ${run.status ?? run.signal}`);
    console.log(`${run.stdout}${run.stderr}`.trim());
    failed++;
  } else if (run.stderr.trim()) {
    console.log(`standard error of the examples:\n${run.stderr.trim()}`);
  }
  examples.forEach((e, i) => {
    const outFile = path.join(work, `${names[i]}.out`);
    if (!fs.existsSync(outFile)) { if (run.status === 0) { console.log(`FAIL docs/${e.file}:${e.line}: not run`); failed++; } return; }
    const actual = normalise(fs.readFileSync(outFile, 'utf8'));
    const expected = normalise(e.output);
    if (actual === expected) return;
    failed++;
    console.log(`FAIL docs/${e.file}:${e.line}: output differs\n${lineDiff(expected, actual)}\n`);
  });
  console.log(`(${examples.length} examples in ${seconds} s)`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`docs examples: ${examples.length - Math.min(failed, examples.length)} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
