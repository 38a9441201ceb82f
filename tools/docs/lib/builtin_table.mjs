// The built-ins as the interpreter knows them, read from its sources: the name
// table (names in upper case with their argument counts) and the families
// that bind them. The sources are read directly rather than through a dump
// program so that the site and the checks need no Windows build.
import fs from 'node:fs';
import path from 'node:path';

export const repoRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../..');

// Rows of src/script/builtin_names.h: {name, min, max}, name in upper case.
export function readNameTable(root = repoRoot) {
  const text = fs.readFileSync(path.join(root, 'src/script/builtin_names.h'), 'utf8');
  const count = Number(/kBuiltinCount\s*=\s*(\d+)/.exec(text)?.[1]);
  const rows = [...text.matchAll(/\{"([A-Z0-9_]+)",\s*(\d+),\s*(\d+)\}/g)].map((m) => ({
    name: m[1], min: Number(m[2]), max: Number(m[3]),
  }));
  if (!rows.length || rows.length !== count) {
    throw new Error(`builtin_names.h: read ${rows.length} rows, the table says ${count}`);
  }
  return rows;
}

// Titles of the families on the index page; a family missing here gets its
// function's name spelt out, so a new family still shows.
const kFamilyTitles = {
  core: 'Core', string: 'Strings', regex: 'Regular expressions', math: 'Math and conversion',
  option: 'Options', fileInstall: 'Installed files', window: 'Windows', control: 'Controls',
  registry: 'Registry', drive: 'Drives', dll: 'DLL calls', internet: 'Internet',
  mouse: 'Mouse and pixels', dialog: 'Dialogs', popup: 'Progress, splash and tips',
  gui: 'GUI windows', guiControl: 'GUI controls', fileIo: 'File reading and writing',
  fileSearch: 'File search', fileInfo: 'File information', fileCopy: 'Files and folders',
  fileShortcut: 'Shortcuts', process: 'Processes', stdio: 'Standard streams', system: 'System',
  ini: 'INI files', key: 'Keys', hotkey: 'Hotkeys and Adlib',
};

function familyTitle(stem) {
  return kFamilyTitles[stem] ?? stem.replace(/([a-z])([A-Z])/g, '$1 $2').replace(/^./, (c) => c.toUpperCase());
}

function sourceFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) return sourceFiles(full);
    return entry.name.endsWith('.cpp') ? [full] : [];
  });
}

// The families in the order src/app/builtin_families.cpp lists them, each
// {stem, title, names[]}: a family function `fooBuiltins` returns an array of
// BuiltinDeclaration rows {"NAME", handler...} in its own source file.
export function readFamilies(root = repoRoot) {
  const list = fs.readFileSync(path.join(root, 'src/app/builtin_families.cpp'), 'utf8');
  const array = /kBuiltinFamilies\[\]\s*=\s*\{([^}]*)\}/.exec(list);
  if (!array) throw new Error('builtin_families.cpp: no kBuiltinFamilies list');
  const functions = [...array[1].matchAll(/&(\w+)/g)].map((m) => m[1]);
  const sources = sourceFiles(path.join(root, 'src')).map((file) => fs.readFileSync(file, 'utf8'));
  return functions.map((fn) => {
    const definition = new RegExp(`BuiltinDeclaration>\\s+${fn}\\(\\)\\s*\\{\\s*return\\s+(\\w+);`);
    const source = sources.find((text) => definition.test(text));
    if (!source) throw new Error(`no source defines the family ${fn}`);
    const arrayName = definition.exec(source)[1];
    const body = new RegExp(`BuiltinDeclaration\\s+${arrayName}\\[\\]\\s*=\\s*\\{([\\s\\S]*?)\\n\\};`).exec(source);
    if (!body) throw new Error(`family ${fn}: no array ${arrayName}`);
    const names = [...body[1].matchAll(/\{\s*"([A-Z0-9_]+)"\s*,/g)].map((m) => m[1]);
    const stem = fn.replace(/Builtins$/, '');
    return { stem, title: familyTitle(stem), names };
  });
}

// Page file names in docs/builtins, keyed by upper-case name.
export function readPageNames(root = repoRoot) {
  const dir = path.join(root, 'docs/builtins');
  const pages = new Map();
  if (!fs.existsSync(dir)) return pages;
  for (const file of fs.readdirSync(dir)) {
    if (file.endsWith('.md')) pages.set(file.slice(0, -3).toUpperCase(), file.slice(0, -3));
  }
  return pages;
}

// The most frequent mixed-case spelling of each name in the project's own
// text (README, sources, tests, examples), for built-ins without a page yet.
function spellingsInSources(root, upperNames) {
  const wanted = new Set(upperNames);
  const counts = new Map();
  const visit = (dir) => {
    if (!fs.existsSync(dir)) return;
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) { visit(full); continue; }
      if (!/\.(cpp|h|wx|md|inc)$/.test(entry.name)) continue;
      for (const m of fs.readFileSync(full, 'latin1').matchAll(/\b[A-Za-z][A-Za-z0-9_]*\b/g)) {
        const word = m[0];
        const upper = word.toUpperCase();
        if (!wanted.has(upper) || word === upper) continue;
        // A handler named in lower camel case spells the name too (stringUpper).
        const spelling = word.charAt(0).toUpperCase() + word.slice(1);
        const byWord = counts.get(upper) ?? new Map();
        byWord.set(spelling, (byWord.get(spelling) ?? 0) + 1);
        counts.set(upper, byWord);
      }
    }
  };
  for (const dir of ['src', 'tests', 'examples']) visit(path.join(root, dir));
  const readme = path.join(root, 'README.md');
  const spelled = new Map();
  for (const [upper, byWord] of counts) {
    // Words joined in camel case beat a capital first letter alone (Isint).
    const rank = ([word, count]) => [/[a-z].*[A-Z]/.test(word) ? 1 : 0, count];
    const better = (a, b) => rank(b)[0] - rank(a)[0] || rank(b)[1] - rank(a)[1] || (a[0] < b[0] ? -1 : 1);
    spelled.set(upper, [...byWord].sort(better)[0][0]);
  }
  // The README names built-ins as users write them: it wins over code.
  for (const m of fs.readFileSync(readme, 'utf8').matchAll(/\b[A-Z][A-Za-z0-9_]*\b/g)) {
    const upper = m[0].toUpperCase();
    if (wanted.has(upper) && m[0] !== upper) spelled.set(upper, m[0]);
  }
  return spelled;
}

// Every built-in: {name (display), upper, min, max, family, page (file stem or null)}.
export function readBuiltins(root = repoRoot) {
  const rows = readNameTable(root);
  const pages = readPageNames(root);
  const familyOf = new Map();
  for (const family of readFamilies(root)) {
    for (const name of family.names) familyOf.set(name, family);
  }
  const spelled = spellingsInSources(root, rows.map((r) => r.name).filter((n) => !pages.has(n)));
  return rows.map((row) => {
    const page = pages.get(row.name) ?? null;
    const fallback = row.name.charAt(0) + row.name.slice(1).toLowerCase();
    return {
      name: page ?? spelled.get(row.name) ?? fallback,
      upper: row.name, min: row.min, max: row.max,
      family: familyOf.get(row.name) ?? null, page,
    };
  });
}
