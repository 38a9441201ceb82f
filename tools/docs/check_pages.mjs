// Checks docs/ against the built-in table and itself:
//   - every built-in of the table has a page, and every page names a built-in;
//   - a page keeps the format's sections, its syntax lines agree with the
//     table's argument counts, and its parameter table lists the syntax's
//     parameters in order;
//   - every relative link between pages resolves.
// With --existing (or WEXLAR_DOCS_EXISTING_ONLY=1) built-ins without a page and
// links to pages not written yet are only counted, for work on a few pages.
import fs from 'node:fs';
import path from 'node:path';
import { readBuiltins } from './lib/builtin_table.mjs';
import { docsRoot, listPages, readPage, syntaxLines, parseSyntax, parameterRows } from './lib/pages.mjs';
import { generatedPages, pageLinks } from './lib/links.mjs';

const kSections = ['Syntax', 'Parameters', 'Result', 'Errors', 'Remarks', 'Related', 'Examples'];
const kOptionalSections = new Set(['Remarks']);
const kListMax = 255;

// Problems with one built-in's page, as texts.
export function checkBuiltinPage(builtin, page) {
  const problems = [];
  if (page.title !== builtin.page) problems.push(`its title is "${page.title}", not "${builtin.page}"`);
  const headings = page.sections.map((s) => s.heading);
  const wanted = kSections.filter((h) => !kOptionalSections.has(h) || headings.includes(h));
  if (headings.join('|') !== wanted.join('|')) {
    problems.push(`sections are ${headings.join(', ') || 'none'}; want ${wanted.join(', ')}`);
  }
  const forms = syntaxLines(page).map(parseSyntax);
  if (!forms.length) problems.push('no syntax line');
  for (const form of forms) {
    if (form.error) problems.push(`syntax: ${form.error}`);
    else if (form.name !== builtin.page) problems.push(`syntax names ${form.name}, not ${builtin.page}`);
  }
  const good = forms.filter((f) => !f.error);
  if (good.length) {
    const required = Math.min(...good.map((f) => f.params.filter((p) => p.required).length));
    const total = Math.max(...good.map((f) => f.params.length));
    const list = good.some((f) => f.list);
    const counts = `the table has ${builtin.min} to ${builtin.max}`;
    if (required !== builtin.min) problems.push(`syntax has ${required} required parameters; ${counts}`);
    if (builtin.max === kListMax) {
      if (!list) problems.push(`syntax lacks the trailing "..." of a list of values; ${counts}`);
      else if (total > builtin.max) problems.push(`syntax has ${total} parameters; ${counts}`);
    } else if (list) {
      problems.push(`syntax ends in "..." but ${counts}`);
    } else if (total !== builtin.max) {
      problems.push(`syntax has ${total} parameters in all; ${counts}`);
    }
    const names = [...new Set(good.flatMap((f) => f.params.map((p) => p.name)))];
    const rows = parameterRows(page).map((r) => r.name.replace(/[`"$]/g, '').replace(/\s*\.\.\.$/, '').trim());
    const listed = builtin.max === kListMax ? rows.slice(0, names.length) : rows;
    if (names.length && listed.join(', ') !== names.join(', ')) {
      problems.push(`parameter table lists ${rows.join(', ') || 'nothing'}; the syntax has ${names.join(', ')}`);
    }
  }
  if (!page.sections.find((s) => s.heading === 'Examples')?.tokens.some((t) => t.type === 'fence' && t.info.trim() === 'wexlar')) {
    problems.push('no example');
  }
  return problems;
}

export function checkDocs({ existingOnly = false, root = docsRoot } = {}) {
  const problems = [];
  const notes = [];
  const report = (file, text) => problems.push(`${file}: ${text}`);
  const builtins = readBuiltins();
  const byUpper = new Map(builtins.map((b) => [b.upper, b]));
  const files = listPages(root);
  const generated = generatedPages();
  let missing = 0;
  for (const b of builtins) {
    if (b.page) continue;
    missing++;
    if (!existingOnly) problems.push(`${b.name}: built-in without a page (docs/builtins/${b.name}.md)`);
  }
  for (const file of files) {
    const text = fs.readFileSync(path.join(root, file), 'utf8');
    const page = readPage(text);
    if (generated.has(file)) report(file, 'this page is generated; the source must not exist');
    if (file.startsWith('builtins/')) {
      const stem = path.basename(file, '.md');
      const builtin = byUpper.get(stem.toUpperCase());
      if (!builtin) report(file, `names ${stem}, which is not a built-in`);
      else for (const p of checkBuiltinPage(builtin, page)) report(file, p);
    }
    for (const link of pageLinks(text)) {
      const target = path.posix.normalize(path.posix.join(path.posix.dirname(file), link.path));
      if (files.includes(target) || generated.has(target)) continue;
      const toUnwrittenPage = /^builtins\/[^/]+\.md$|^guide\/[^/]+\.md$/.test(target);
      if (existingOnly && toUnwrittenPage) { notes.push(`${file}: link to ${link.href} (not written yet)`); continue; }
      report(file, `line ${link.line}: link ${link.href} does not resolve`);
    }
  }
  return { problems, notes, pages: files.length, missing };
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const existingOnly = process.argv.includes('--existing') || process.env.WEXLAR_DOCS_EXISTING_ONLY === '1';
  const { problems, notes, pages, missing } = checkDocs({ existingOnly });
  for (const p of problems) console.log(`FAIL ${p}`);
  if (existingOnly) console.log(`(existing pages only: ${missing} built-ins without a page, ${notes.length} links to pages not written yet)`);
  console.log(`docs pages: ${pages} checked, ${problems.length} problems`);
  process.exit(problems.length || !pages ? 1 : 0);
}
