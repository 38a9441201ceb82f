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
  const visit = (tokens, line) => {
    for (const t of tokens) {
      const here = t.map ? t.map[0] + 1 : line;
      if (t.type === 'link_open') {
        const href = t.attrGet('href');
        if (href && !/^[a-z][a-z0-9+.-]*:/i.test(href) && !href.startsWith('#')) {
          links.push({ href, path: decodeURI(href.split('#')[0]), line: here });
        }
      }
      if (t.children) visit(t.children, here);
    }
  };
  visit(parser.parse(text, {}), 1);
  return links;
}
