// Writes the editor grammar from its template and the built-in table:
//   node make_grammar.mjs          writes editors/vscode/syntaxes/wexlar.tmLanguage.json
//   node make_grammar.mjs --check  fails when the written grammar is out of date
// The grammar matches built-in names without regard to case, as the language
// does, so --check ignores case: a page that lands later only changes how a
// name is spelt in the file, and the next `./wexlar docs` spells it so.
import fs from 'node:fs';
import path from 'node:path';
import { readBuiltins, repoRoot } from './lib/builtin_table.mjs';

export const grammarPath = path.join(repoRoot, 'editors/vscode/syntaxes/wexlar.tmLanguage.json');

export function makeGrammar(builtins = readBuiltins()) {
  const template = fs.readFileSync(path.join(repoRoot, 'tools/docs/grammar_template.json'), 'utf8');
  const names = builtins.map((b) => b.name).sort((a, b) => a.toUpperCase() < b.toUpperCase() ? -1 : 1);
  if (!template.includes('__BUILTIN_NAMES__')) throw new Error('grammar template lacks __BUILTIN_NAMES__');
  const grammar = JSON.parse(template.replace('__BUILTIN_NAMES__', names.join('|')));
  delete grammar.$schema;
  return `${JSON.stringify(grammar, null, 2)}\n`;
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const wanted = makeGrammar();
  if (process.argv.includes('--check')) {
    const written = fs.existsSync(grammarPath) ? fs.readFileSync(grammarPath, 'utf8') : '';
    if (written.toUpperCase() !== wanted.toUpperCase()) {
      console.error(`${path.relative(repoRoot, grammarPath)} is out of date: run ./wexlar docs`);
      process.exit(1);
    }
    console.log('grammar: up to date with the built-in table');
  } else {
    fs.mkdirSync(path.dirname(grammarPath), { recursive: true });
    fs.writeFileSync(grammarPath, wanted);
    console.log(`wrote ${path.relative(repoRoot, grammarPath)}`);
  }
}
