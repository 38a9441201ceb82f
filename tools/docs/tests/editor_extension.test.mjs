// The extension's providers, driven through a stand-in for the editor's API
// that records what they register, on the data `./wexlar docs` packages
// (made afresh here).
import assert from 'node:assert/strict';
import path from 'node:path';
import Module, { createRequire } from 'node:module';
import test from 'node:test';
import { repoRoot } from '../lib/builtin_table.mjs';
import { makeHoverData } from '../lib/hover_data.mjs';

const require = createRequire(import.meta.url);
const extensionDir = path.join(repoRoot, 'editors/vscode');

function fakeEditorApi(registered) {
  class Labelled { constructor(label, documentation) { this.label = label; this.documentation = documentation; } }
  return {
    Hover: class { constructor(contents, range) { this.contents = contents; this.range = range; } },
    MarkdownString: class { constructor(value) { this.value = value; } },
    SignatureHelp: class { constructor() { this.signatures = []; } },
    SignatureInformation: Labelled,
    ParameterInformation: Labelled,
    languages: {
      registerHoverProvider: (selector, provider) => { registered.hover = provider; return {}; },
      registerSignatureHelpProvider: (selector, provider, ...triggers) => {
        registered.signature = provider; registered.triggers = triggers; return {};
      },
    },
  };
}

function document(line) {
  return {
    lineAt: () => ({ text: line }),
    getText: (range) => line.slice(range.start, range.end),
    getWordRangeAtPosition: (position, pattern) => {
      for (const m of line.matchAll(new RegExp(pattern.source, 'g'))) {
        if (m.index <= position.character && position.character <= m.index + m[0].length) {
          return { start: m.index, end: m.index + m[0].length };
        }
      }
      return undefined;
    },
  };
}

test('hover and signature help of a built-in, in any case', () => {
  const registered = {};
  const data = makeHoverData();
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return fakeEditorApi(registered);
    if (request === './data/builtins.json') return data;
    return load.call(this, request, ...rest);
  };
  try {
    require(path.join(extensionDir, 'extension.js')).activate({ subscriptions: [] });
  } finally {
    Module._load = load;
  }
  const line = '$ok = winwaitactive("Untitled", ';
  const hover = registered.hover.provideHover(document(line), { line: 0, character: 8 });
  assert.match(hover.contents.value, /WinWaitActive\("title" \[, "text" \[, timeout\]\]\)/);
  assert.deepEqual(hover.range, { start: 6, end: 19 });
  assert.equal(registered.hover.provideHover(document('$x = MyOwn(1)'), { line: 0, character: 7 }), null);

  const help = registered.signature.provideSignatureHelp(document(line), { line: 0, character: line.length });
  assert.equal(help.activeParameter, 1);
  assert.deepEqual(help.signatures[0].parameters.map((p) => p.label), ['title', 'text', 'timeout']);
  assert.match(help.signatures[0].parameters[1].documentation, /^Text the window must hold/);
  assert.deepEqual(registered.triggers, ['(', ',']);
});
