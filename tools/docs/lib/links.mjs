// Links between the reference's pages.
import MarkdownIt from 'markdown-it';

const parser = new MarkdownIt({ html: false });

// Pages the site generator writes itself: links may point at them.
export function generatedPages() {
  return new Set(['builtins/index.md']);
}

// The relative links of a page's Markdown: [{href, path, line}] (the path
// without its #fragment). Links with a scheme and bare #fragments are left out.
export function pageLinks(text) {
  const links = [];
  // Tokens come in order; those without a line (table cells) are on the last one seen.
  let line = 1;
  const visit = (tokens) => {
    for (const t of tokens) {
      if (t.map) line = t.map[0] + 1;
      if (t.type === 'link_open') {
        const href = t.attrGet('href');
        if (href && !/^[a-z][a-z0-9+.-]*:/i.test(href) && !href.startsWith('#')) {
          links.push({ href, path: decodeURI(href.split('#')[0]), line });
        }
      }
      if (t.children) visit(t.children);
    }
  };
  visit(parser.parse(text, {}));
  return links;
}
