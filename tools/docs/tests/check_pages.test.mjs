// The page checks on pages made for each case.
import assert from 'node:assert/strict';
import test from 'node:test';
import { checkBuiltinPage } from '../check_pages.mjs';
import { parseSyntax, readPage } from '../lib/pages.mjs';
import { pageLinks } from '../lib/links.mjs';

const winWait = { page: 'WinWait', upper: 'WINWAIT', min: 1, max: 3 };
const bitAnd = { page: 'BitAnd', upper: 'BITAND', min: 2, max: 255 };

function pageText({ title = 'WinWait', syntax = 'WinWait("title" [, "text" [, timeout]])', rows = ['title', 'text', 'timeout'],
  sections = ['Syntax', 'Parameters', 'Result', 'Errors', 'Related', 'Examples'] } = {}) {
  const body = {
    Syntax: `\`\`\`wexlar\n${syntax}\n\`\`\``,
    Parameters: `| Parameter | Default | Meaning |\n|---|---|---|\n${rows.map((r) => `| ${r} | | x |`).join('\n')}`,
    Examples: '```wexlar\nConsoleWrite(1)\n```\n\n```output\n1\n```',
  };
  return `# ${title}\n\nWaits.\n\n${sections.map((s) => `## ${s}\n\n${body[s] ?? 'Text.'}\n`).join('\n')}`;
}
const problems = (builtin, options) => checkBuiltinPage(builtin, readPage(pageText(options)));

test('a page in the format has no problems', () => {
  assert.deepEqual(problems(winWait), []);
  assert.deepEqual(problems(winWait, { sections: ['Syntax', 'Parameters', 'Result', 'Errors', 'Remarks', 'Related', 'Examples'] }), []);
  assert.deepEqual(problems(bitAnd, { title: 'BitAnd', syntax: 'BitAnd(value1, value2 [, value3 ...])', rows: ['value1', 'value2', 'value3 ...'] }), []);
});

test('each departure from the table or the format is reported', () => {
  const cases = [
    [winWait, { syntax: 'WinWait("title", "text" [, timeout])' }, /2 required parameters; the table has 1 to 3/],
    [winWait, { syntax: 'WinWait("title" [, "text"])', rows: ['title', 'text'] }, /2 parameters in all; the table has 1 to 3/],
    [winWait, { syntax: 'WinWait("title" [, "text" [, timeout ...]])' }, /ends in "\.\.\."/],
    [bitAnd, { title: 'BitAnd', syntax: 'BitAnd(value1, value2 [, value3])', rows: ['value1', 'value2', 'value3'] }, /lacks the trailing "\.\.\."/],
    [winWait, { syntax: 'WinWait("title" [, "text" [, timeout]]' }, /not a call form/],
    [winWait, { syntax: 'WinWait("title" [, "text" [, timeout])' }, /unbalanced \[/],
    [winWait, { syntax: 'WinWaitActive("title" [, "text" [, timeout]])' }, /syntax names WinWaitActive/],
    [winWait, { title: 'Winwait' }, /title is "Winwait"/],
    [winWait, { rows: ['title', 'timeout', 'text'] }, /parameter table lists title, timeout, text/],
    [winWait, { sections: ['Syntax', 'Parameters', 'Errors', 'Result', 'Related', 'Examples'] }, /sections are/],
    [winWait, { sections: ['Syntax', 'Parameters', 'Result', 'Errors', 'Related'] }, /no example/],
  ];
  for (const [builtin, options, expected] of cases) {
    const found = problems(builtin, options);
    assert.ok(found.some((p) => expected.test(p)), `${JSON.stringify(options)}: got ${JSON.stringify(found)}`);
  }
});

test('syntax lines give required and optional parameters', () => {
  assert.deepEqual(parseSyntax('Name()'), { name: 'Name', params: [], list: false });
  assert.deepEqual(parseSyntax('F(a [, "b" [, c]])').params, [
    { name: 'a', required: true }, { name: 'b', required: false }, { name: 'c', required: false }]);
  assert.deepEqual(parseSyntax('F(ByRef $a [, $b])').params, [{ name: 'a', required: true }, { name: 'b', required: false }]);
  assert.match(parseSyntax('F(a b)').error, /missing comma/);
});

test('checked examples are a wexlar block with an output block right after it', () => {
  const page = readPage('# P\n\n```wexlar\nA()\n```\n\n```output\nx\n```\n\n```wexlar\nB()\n```\n\nText.\n\n```output\ny\n```\n');
  assert.deepEqual(page.examples.map((e) => [e.script, e.output, e.line]), [['A()\n', 'x\n', 3]]);
});

test('relative links are found with their lines, others left out', () => {
  const links = pageLinks('# P\n\n[a](WinWait.md) and [b](../guide/01-values.md#numbers)\n\n[c](https://x.invalid/) [d](#here)\n\n' +
    '| A | B |\n|---|---|\n| x | [e](WinActive.md) |\n');
  assert.deepEqual(links.map((l) => [l.path, l.line]), [['WinWait.md', 3], ['../guide/01-values.md', 3], ['WinActive.md', 9]]);
});
