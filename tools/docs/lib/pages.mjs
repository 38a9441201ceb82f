// Reading the reference's Markdown pages: their sections, syntax lines,
// parameter tables and checked examples (a `wexlar` block followed at once by
// an `output` block).
import fs from 'node:fs';
import path from 'node:path';
import MarkdownIt from 'markdown-it';
import { repoRoot } from './builtin_table.mjs';

export const docsRoot = path.join(repoRoot, 'docs');
const parser = new MarkdownIt({ html: false });

// Every Markdown source under docs/, as paths relative to it with '/' separators.
export function listPages(root = docsRoot) {
  const out = [];
  const visit = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (entry.name.endsWith('.md')) out.push(path.relative(root, full).split(path.sep).join('/'));
    }
  };
  if (fs.existsSync(root)) visit(root);
  return out.sort();
}

const inlineText = (token) => token.children?.map((c) => c.content).join('') ?? token.content;

// A page as {title, lead, sections: [{heading, tokens}], examples, fences}.
export function readPage(text) {
  const tokens = parser.parse(text, {});
  const page = { title: null, lead: '', sections: [], examples: [] };
  let section = null;
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if (t.type === 'heading_open') {
      const content = inlineText(tokens[i + 1]).trim();
      if (t.tag === 'h1' && page.title === null) page.title = content;
      else if (t.tag === 'h2') page.sections.push(section = { heading: content, tokens: [] });
      else if (section) section.tokens.push(t, tokens[i + 1], tokens[i + 2]);
      i += 2;
      continue;
    }
    if (!section && page.title !== null && !page.lead && t.type === 'inline') page.lead = t.content.replace(/\s+/g, ' ').trim();
    if (section) section.tokens.push(t);
    if (t.type === 'fence' && t.info.trim() === 'wexlar') {
      const next = tokens[i + 1];
      if (next?.type === 'fence' && next.info.trim() === 'output') {
        page.examples.push({ script: t.content, output: next.content, line: t.map[0] + 1 });
      }
    }
  }
  return page;
}

export const section = (page, heading) => page.sections.find((s) => s.heading === heading);

// The syntax lines of a page: the lines of the Syntax section's wexlar blocks.
export function syntaxLines(page) {
  const s = section(page, 'Syntax');
  if (!s) return [];
  return s.tokens.filter((t) => t.type === 'fence' && t.info.trim() === 'wexlar')
    .flatMap((t) => t.content.split('\n').map((l) => l.trim()).filter(Boolean));
}

// One syntax line read as {name, params: [{name, required}], list, error}.
// `list` is true when it ends its parameters with `...` (a list of values).
// Names lose their quotes and a `$`; a `ByRef` before one is read over.
export function parseSyntax(line) {
  const m = /^([A-Za-z_][A-Za-z0-9_]*)\s*\((.*)\)\s*$/.exec(line);
  if (!m) return { error: `not a call form: ${line}` };
  const params = [];
  let depth = 0;
  let list = false;
  let expectName = true;
  for (const part of m[2].match(/\[|\]|,|\.\.\.|"[^"]*"|[^\s[\],"]+/g) ?? []) {
    if (part === '[') depth++;
    else if (part === ']') { if (--depth < 0) return { error: `unbalanced ] in ${line}` }; }
    else if (part === ',') expectName = true;
    else if (part === '...') list = true;
    else if (/^byref$/i.test(part) && expectName) continue;
    else {
      if (!expectName) return { error: `missing comma before ${part} in ${line}` };
      params.push({ name: part.replace(/^"|"$/g, '').replace(/^\$/, ''), required: depth === 0 });
      expectName = false;
    }
  }
  if (depth !== 0) return { error: `unbalanced [ in ${line}` };
  return { name: m[1], params, list };
}

// The rows of the Parameters section's first table: [{name, default,
// meaning}]. (A later table there lists the values one parameter takes.)
export function parameterRows(page) {
  const s = section(page, 'Parameters');
  if (!s) return [];
  const rows = [];
  let row = null;
  let inBody = false;
  for (const t of s.tokens) {
    if (t.type === 'tbody_open') inBody = true;
    else if (t.type === 'tbody_close') break;
    else if (inBody && t.type === 'tr_open') row = [];
    else if (inBody && t.type === 'tr_close') { rows.push(row); row = null; }
    else if (row && t.type === 'inline') row.push(t.content.trim());
  }
  return rows.map(([name = '', def = '', meaning = '']) => ({ name, default: def, meaning }));
}

// The text of a section as plain paragraphs (for hover help).
export function sectionText(page, heading) {
  const s = section(page, heading);
  if (!s) return '';
  return s.tokens.filter((t) => t.type === 'inline').map((t) => t.content.replace(/\s+/g, ' ').trim()).join('\n\n');
}
