// Writes the editor extension's built-in data: editors/vscode/data/builtins.json.
import fs from 'node:fs';
import path from 'node:path';
import { repoRoot } from './lib/builtin_table.mjs';
import { makeHoverData } from './lib/hover_data.mjs';

const out = path.join(repoRoot, 'editors/vscode/data/builtins.json');
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, `${JSON.stringify(makeHoverData(), null, 1)}\n`);
console.log(`wrote ${path.relative(repoRoot, out)}`);
