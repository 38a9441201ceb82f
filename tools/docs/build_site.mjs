// Builds the reference site: docs/*.md -> build/docs/*.html, code coloured with
// the project's own grammar, an index of built-ins by family, and a search
// index (pagefind).
// usage: node build_site.mjs [OUT-DIR]
import fs from 'node:fs';
import path from 'node:path';
import MarkdownIt from 'markdown-it';
import { createHighlighter } from 'shiki';
import * as pagefind from 'pagefind';
import { readBuiltins, readFamilies, repoRoot } from './lib/builtin_table.mjs';
import { docsRoot, listPages, readPage, syntaxLines } from './lib/pages.mjs';
import { makeGrammar } from './make_grammar.mjs';

const outDir = path.resolve(process.argv[2] ?? path.join(repoRoot, 'build/docs'));
const kTheme = 'github-light';

const escapeHtml = (s) => s.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

async function makeMarkdown(grammarText) {
  const grammar = { ...JSON.parse(grammarText), name: 'wexlar', aliases: ['wx'] };
  const highlighter = await createHighlighter({ themes: [kTheme], langs: [grammar] });
  const md = new MarkdownIt({ html: false, typographer: false });
  md.renderer.rules.fence = (tokens, i) => {
    const t = tokens[i];
    const lang = t.info.trim();
    if (lang === 'wexlar') {
      const checked = tokens[i + 1]?.type === 'fence' && tokens[i + 1].info.trim() === 'output';
      const html = highlighter.codeToHtml(t.content.replace(/\n$/, ''), { lang: 'wexlar', theme: kTheme });
      return `<div class="code${checked ? ' checked' : ''}">${html}</div>\n`;
    }
    if (lang === 'output') {
      return `<div class="output"><span class="label">Output</span><pre><code>${escapeHtml(t.content)}</code></pre></div>\n`;
    }
    return `<pre class="plain"><code>${escapeHtml(t.content)}</code></pre>\n`;
  };
  // Links between pages name the Markdown sources; the site has their HTML.
  const defaultLink = md.renderer.rules.link_open ?? ((tokens, i, options, env, self) => self.renderToken(tokens, i, options));
  md.renderer.rules.link_open = (tokens, i, options, env, self) => {
    const href = tokens[i].attrGet('href');
    if (href && !/^[a-z][a-z0-9+.-]*:/i.test(href)) tokens[i].attrSet('href', href.replace(/\.md(#|$)/, '.html$1'));
    return defaultLink(tokens, i, options, env, self);
  };
  // Headings get ids as their text reads in a link: "For...In" is #forin,
  // "Compound assignment" #compound-assignment.
  md.renderer.rules.heading_open = (tokens, i, options, env, self) => {
    const slug = tokens[i + 1].content.toLowerCase().replace(/[^a-z0-9 -]/g, '').trim().replace(/ +/g, '-');
    if (slug) tokens[i].attrSet('id', slug);
    return self.renderToken(tokens, i, options);
  };
  md.renderer.rules.table_open = () => '<div class="table"><table>\n';
  md.renderer.rules.table_close = () => '</table></div>\n';
  // Column headings say nothing to a search: keep them out of its excerpts.
  md.renderer.rules.thead_open = () => '<thead data-pagefind-ignore>\n';
  return md;
}

function layout({ title, body, file, nav }) {
  const depth = file.split('/').length - 1;
  const up = '../'.repeat(depth);
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(title)} · Wexlar reference</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="${up}style.css">
<link rel="stylesheet" href="${up}pagefind/pagefind-ui.css">
</head>
<body>
<header class="top">
  <a class="brand" href="${up}index.html">Wexlar <span>reference</span></a>
  <div id="search" data-bundle="${up}pagefind/"></div>
</header>
<div class="frame">
<nav class="side" aria-label="Contents">
${nav(up)}
</nav>
<main data-pagefind-body>
${body}
</main>
</div>
<script src="${up}pagefind/pagefind-ui.js"></script>
<script>
  const search = document.getElementById('search');
  // The search script loads its index relative to itself, so give it a full URL.
  new PagefindUI({ element: search, bundlePath: new URL(search.dataset.bundle, location.href).href, showSubResults: false,
                   showImages: false, resetStyles: false });
</script>
</body>
</html>
`;
}

function navigation(guide, families, current) {
  return (up) => {
    const link = (file, text) => {
      const here = file === current ? ' aria-current="page"' : '';
      return `<li><a href="${up}${file.replace(/\.md$/, '.html')}"${here}>${escapeHtml(text)}</a></li>`;
    };
    const parts = [`<ul>${link('index.md', 'Home')}</ul>`, '<h2>Guide</h2>',
      `<ul>${guide.map((g) => link(g.file, g.title)).join('')}</ul>`,
      `<h2>Built-ins</h2><ul>${link('builtins/index.md', 'All by family')}</ul>`];
    const family = families.find((f) => f.builtins.some((b) => b.page && `builtins/${b.page}.md` === current));
    if (family) {
      parts.push(`<h2>${escapeHtml(family.title)}</h2><ul class="family">${
        family.builtins.filter((b) => b.page).map((b) => link(`builtins/${b.page}.md`, b.name)).join('')}</ul>`);
    }
    return parts.join('\n');
  };
}

// The generated index of built-ins: one table per family, in the families' order.
function builtinIndex(families, pageInfo) {
  const out = ['<h1>Built-in functions</h1>',
    '<p>Every built-in function, grouped by family. Names are not case-sensitive: <code>StringUpper</code>, ' +
    '<code>stringupper</code> and <code>STRINGUPPER</code> are the same function.</p>',
    `<ul class="families">${families.map((f) => `<li><a href="#${f.stem}">${escapeHtml(f.title)}</a></li>`).join('')}</ul>`];
  for (const f of families) {
    out.push(`<h2 id="${f.stem}">${escapeHtml(f.title)}</h2>`, '<div class="table"><table class="index">',
      '<thead data-pagefind-ignore><tr><th>Built-in</th><th>Syntax</th><th>What it does</th></tr></thead><tbody>');
    for (const b of [...f.builtins].sort((x, y) => (x.name.toUpperCase() < y.name.toUpperCase() ? -1 : 1))) {
      const info = pageInfo.get(b.upper);
      const name = b.page ? `<a href="${b.page}.html">${escapeHtml(b.name)}</a>` : escapeHtml(b.name);
      const syntax = info?.syntax.map((s) => `<code>${escapeHtml(s)}</code>`).join('<br>') ?? '';
      out.push(`<tr><td>${name}</td><td>${syntax}</td><td>${escapeHtml(info?.lead ?? '')}</td></tr>`);
    }
    out.push('</tbody></table></div>');
  }
  return out.join('\n');
}

async function main() {
  // Coloured with the grammar as the table and the pages make it now (the
  // editor's copy is written by make_grammar.mjs).
  const grammarText = makeGrammar();
  const md = await makeMarkdown(grammarText);
  const builtins = readBuiltins();
  const families = readFamilies().map((f) => ({ ...f, builtins: f.names.map((n) => builtins.find((b) => b.upper === n)) }));
  const files = listPages();
  const pages = new Map(files.map((file) => {
    const text = fs.readFileSync(path.join(docsRoot, file), 'utf8');
    return [file, { text, page: readPage(text) }];
  }));
  const guide = files.filter((f) => f.startsWith('guide/')).map((file) => ({ file, title: pages.get(file).page.title ?? file }));
  const pageInfo = new Map(builtins.filter((b) => b.page).map((b) => {
    const { page } = pages.get(`builtins/${b.page}.md`);
    return [b.upper, { syntax: syntaxLines(page), lead: page.lead.replace(/\[([^\]]*)\]\([^)]*\)/g, '$1') }];
  }));

  fs.rmSync(outDir, { recursive: true, force: true });
  const write = (file, html) => {
    const target = path.join(outDir, file.replace(/\.md$/, '.html'));
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.writeFileSync(target, html);
  };
  for (const [file, { text, page }] of pages) {
    write(file, layout({ title: page.title ?? file, body: md.render(text), file, nav: navigation(guide, families, file) }));
  }
  write('builtins/index.md', layout({ title: 'Built-in functions', body: builtinIndex(families, pageInfo),
    file: 'builtins/index.md', nav: navigation(guide, families, 'builtins/index.md') }));
  fs.copyFileSync(path.join(repoRoot, 'tools/docs/site/style.css'), path.join(outDir, 'style.css'));

  const { index } = await pagefind.createIndex({});
  const added = await index.addDirectory({ path: outDir });
  if (added.errors?.length) throw new Error(`pagefind: ${added.errors.join('; ')}`);
  const written = await index.writeFiles({ outputPath: path.join(outDir, 'pagefind') });
  if (written.errors?.length) throw new Error(`pagefind: ${written.errors.join('; ')}`);
  await pagefind.close();
  console.log(`docs: ${pages.size + 1} pages (${added.page_count} indexed for search) in ${path.relative(process.cwd(), outDir) || '.'}`);
}

main().catch((error) => { console.error(`docs: ${error.stack ?? error}`); process.exit(1); });
