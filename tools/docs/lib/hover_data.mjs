// What the editor shows for a built-in (hover, signature help), taken from
// its page: syntax lines, the one-line description, the parameter table.
import fs from 'node:fs';
import path from 'node:path';
import { readBuiltins } from './builtin_table.mjs';
import { docsRoot, readPage, syntaxLines, parseSyntax, parameterRows } from './pages.mjs';

// Markdown links become their text: the editor has no pages to follow.
const plain = (text) => text.replace(/\[([^\]]*)\]\([^)]*\)/g, '$1');

export function makeHoverData(builtins = readBuiltins(), root = docsRoot) {
  const data = {};
  for (const b of builtins) {
    const entry = { name: b.name, min: b.min, max: b.max, family: b.family?.title ?? '', syntax: [], description: '', parameters: [] };
    if (b.page) {
      const page = readPage(fs.readFileSync(path.join(root, 'builtins', `${b.page}.md`), 'utf8'));
      entry.syntax = syntaxLines(page);
      entry.description = plain(page.lead);
      entry.parameters = parameterRows(page).map((r) => ({ name: r.name, default: r.default, meaning: plain(r.meaning) }));
      entry.forms = entry.syntax.map((line) => parseSyntax(line).params?.map((p) => p.name) ?? []);
    }
    data[b.upper] = entry;
  }
  return data;
}
