// What hover and signature help show, kept apart from the editor's API so
// that it can be tested with plain Node.

// The entry of a built-in named in any case, or null.
function builtinAt(builtins, word) {
  return builtins[String(word).toUpperCase()] ?? null;
}

// Hover text: the syntax, the one-line description and the parameters.
function hoverMarkdown(entry) {
  const parts = [];
  if (entry.syntax.length) parts.push(['```wexlar', ...entry.syntax, '```'].join('\n'));
  else parts.push(`**${entry.name}** (built-in, ${entry.min === entry.max ? entry.min : `${entry.min} to ${entry.max}`} arguments)`);
  if (entry.description) parts.push(entry.description);
  if (entry.parameters.length) {
    parts.push(entry.parameters.map((p) =>
      `- \`${p.name}\`${p.default ? ` (default ${p.default})` : ''}: ${p.meaning}`).join('\n'));
  }
  if (entry.family) parts.push(`*${entry.family}*`);
  return parts.join('\n\n');
}

// The innermost call open at the end of a line's text: {name, argument}, with
// the 0-based argument index, or null. Strings and comments are skipped.
function callAt(text) {
  const stack = [];
  let quote = null;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote) { if (c === quote) quote = null; continue; }
    if (c === '"' || c === "'") quote = c;
    else if (c === ';') return null;
    else if (c === '(') stack.push({ name: (/([A-Za-z_][A-Za-z0-9_]*)\s*$/.exec(text.slice(0, i)) ?? [])[1], argument: 0 });
    else if (c === ')') stack.pop();
    else if (c === '[') stack.push({ bracket: true });
    else if (c === ']') stack.pop();
    else if (c === ',' && stack.length) stack[stack.length - 1].argument++;
  }
  const top = stack[stack.length - 1];
  return top && top.name && !top.bracket ? { name: top.name, argument: top.argument } : null;
}

module.exports = { builtinAt, hoverMarkdown, callAt };
