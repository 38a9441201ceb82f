// Hover and signature help for Wexlar's built-ins, from data/builtins.json,
// which `./wexlar docs` makes from the reference pages when it packages the
// extension (tools/docs/make_hover_data.mjs).
const vscode = require('vscode');
const { builtinAt, hoverMarkdown, callAt } = require('./help');

const builtins = require('./data/builtins.json');

function activate(context) {
  const selector = { language: 'wexlar' };
  context.subscriptions.push(vscode.languages.registerHoverProvider(selector, {
    provideHover(document, position) {
      const range = document.getWordRangeAtPosition(position, /[A-Za-z_][A-Za-z0-9_]*/);
      if (!range) return null;
      const entry = builtinAt(builtins, document.getText(range));
      if (!entry) return null;
      return new vscode.Hover(new vscode.MarkdownString(hoverMarkdown(entry)), range);
    },
  }));
  context.subscriptions.push(vscode.languages.registerSignatureHelpProvider(selector, {
    provideSignatureHelp(document, position) {
      const call = callAt(document.lineAt(position.line).text.slice(0, position.character));
      const entry = call && builtinAt(builtins, call.name);
      if (!entry || !entry.syntax.length) return null;
      const help = new vscode.SignatureHelp();
      help.signatures = entry.syntax.map((line, i) => {
        const signature = new vscode.SignatureInformation(line, entry.description);
        signature.parameters = (entry.forms[i] ?? []).map((name) => {
          const row = entry.parameters.find((p) => p.name.replace(/[`"$]/g, '') === name);
          return new vscode.ParameterInformation(name, row ? row.meaning : undefined);
        });
        return signature;
      });
      help.activeSignature = 0;
      help.activeParameter = call.argument;
      return help;
    },
  }, '(', ','));
}

function deactivate() {}

module.exports = { activate, deactivate };
