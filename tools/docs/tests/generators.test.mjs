// The data the site, the grammar and the editor take from the sources.
import assert from 'node:assert/strict';
import test from 'node:test';
import { createRequire } from 'node:module';
import { readBuiltins, readFamilies, readNameTable } from '../lib/builtin_table.mjs';
import { makeHoverData } from '../lib/hover_data.mjs';
import { makeGrammar } from '../make_grammar.mjs';
import { lineDiff } from '../lib/line_diff.mjs';

const require = createRequire(import.meta.url);
const help = require('../../../editors/vscode/help.js');

test('every built-in of the table belongs to exactly one family', () => {
  const names = readNameTable().map((r) => r.name);
  const bound = readFamilies().flatMap((f) => f.names);
  assert.deepEqual([...bound].sort(), [...names].sort());
  assert.equal(readBuiltins().find((b) => b.upper === 'WINWAITACTIVE').family.title, 'Windows');
});

test('hover data of StringUpper comes from its page', () => {
  const entry = makeHoverData().STRINGUPPER;
  assert.equal(entry.name, 'StringUpper');
  assert.deepEqual(entry.syntax, ['StringUpper("string")']);
  assert.equal(entry.description, 'Gives a text with its lower-case letters turned into capitals.');
  assert.deepEqual(entry.parameters.map((p) => [p.name, p.default]), [['string', '']]);
  assert.equal(entry.family, 'Strings');
  const hover = help.hoverMarkdown(help.builtinAt({ STRINGUPPER: entry }, 'stringupper'));
  assert.match(hover, /^```wexlar\nStringUpper\("string"\)\n```\n\nGives a text/);
  assert.match(hover, /- `string`: The text to convert\./);
});

test('signature help finds the innermost open call and its argument', () => {
  const cases = [
    ['WinWaitActive("a", ', { name: 'WinWaitActive', argument: 1 }],
    ['$x = StringUpper(StringLeft("a, b", ', { name: 'StringLeft', argument: 1 }],
    ['StringUpper(StringLeft("x", 1), ', { name: 'StringUpper', argument: 1 }],
    ['$a[1', null],
    ['F(1) ; G(', null],
  ];
  for (const [text, expected] of cases) assert.deepEqual(help.callAt(text), expected, text);
});

test('the grammar names every built-in, matched without regard to case', () => {
  const grammar = JSON.parse(makeGrammar());
  const pattern = new RegExp(grammar.repository.builtin.match.replace('(?i)', ''), 'i');
  for (const row of readNameTable()) assert.ok(pattern.test(`${row.name.toLowerCase()}(`), row.name);
  assert.ok(!pattern.test('MyStringUpper('));
});

test('the line diff marks lines missing and lines added', () => {
  assert.equal(lineDiff('a\nb\nc', 'a\nx\nc'), '--- expected\n+++ actual\n  a\n+ x\n- b\n  c');
});
