// Loads the built site in headless Chromium: searching finds WinWaitActive,
// every internal link (and #fragment) of every page reached resolves, and a
// built-in's page is saved as a screenshot in build/docs/screens/.
// usage: node browser_test.mjs [SITE-DIR]
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { repoRoot } from './lib/builtin_table.mjs';
import { serveFolder } from './lib/static_server.mjs';

const site = path.resolve(process.argv[2] ?? path.join(repoRoot, 'build/docs'));
const chromium = process.env.WEXLAR_CHROMIUM ?? '/usr/bin/chromium';
const failures = [];
const fail = (text) => { failures.push(text); console.log(`FAIL ${text}`); };

if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.log(`FAIL no site in ${site}: run ./wexlar docs`);
  process.exit(1);
}
const server = await serveFolder(site);
const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run', '--disable-extensions'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  page.on('pageerror', (error) => fail(`script error on ${page.url()}: ${error.message}`));

  // Search, as a reader types it into the box.
  await page.goto(`${server.url}index.html`, { waitUntil: 'load' });
  await page.waitForSelector('.pagefind-ui__search-input', { timeout: 10000 });
  await page.type('.pagefind-ui__search-input', 'WinWaitActive');
  const found = await page.waitForFunction(() => [...document.querySelectorAll('.pagefind-ui__result-link')]
    .map((a) => ({ text: a.textContent.trim(), href: a.href }))
    .find((r) => r.text === 'WinWaitActive'), { timeout: 15000 }).then((h) => h.jsonValue()).catch(() => null);
  if (!found) fail('searching for WinWaitActive finds no page of that title');
  else if (!found.href.endsWith('/builtins/WinWaitActive.html')) fail(`search result links to ${found.href}`);
  else console.log(`search: WinWaitActive -> ${new URL(found.href).pathname}`);

  // Every page reachable from the home page, and every link on it: read by
  // the browser's own fetch and HTML parser (rendering each would cost more).
  const { visited: visitedList, links } = await page.evaluate(async (start) => {
    const queue = [start];
    const visited = {};  // page URL -> its ids, or null when it did not load
    const found = [];    // {from, href}
    while (queue.length) {
      const url = queue.shift();
      if (url in visited) continue;
      const response = await fetch(url);
      if (!response.ok) { visited[url] = null; continue; }
      if (!(response.headers.get('content-type') ?? '').startsWith('text/html')) { visited[url] = []; continue; }
      const html = new DOMParser().parseFromString(await response.text(), 'text/html');
      visited[url] = [...html.querySelectorAll('[id]')].map((e) => e.id);
      for (const a of html.querySelectorAll('a[href]')) {
        const href = new URL(a.getAttribute('href'), url).href;
        if (new URL(href).origin !== location.origin) continue;
        found.push({ from: url, href });
        const target = href.split('#')[0];
        if (!(target in visited)) queue.push(target);
      }
    }
    return { visited: Object.entries(visited), links: found };
  }, `${server.url}index.html`);
  const visited = new Map(visitedList.map(([url, ids]) => [url, ids && new Set(ids)]));
  for (const { from, href } of links) {
    const [target, fragment] = href.split('#');
    const ids = visited.get(target);
    if (!ids) fail(`${from}: link ${href} does not resolve`);
    else if (fragment && !ids.has(decodeURIComponent(fragment))) fail(`${from}: link ${href}: no #${fragment} there`);
  }
  console.log(`links: ${visited.size} pages visited, ${links.length} internal links checked`);
  if (!visited.has(`${server.url}builtins/WinWaitActive.html`)) fail('WinWaitActive\'s page is not reached from the home page');

  // A built-in's page as a reader sees it.
  const screens = path.join(site, 'screens');
  fs.mkdirSync(screens, { recursive: true });
  await page.goto(`${server.url}builtins/WinWaitActive.html`, { waitUntil: 'networkidle0' });
  const shot = path.join(screens, 'WinWaitActive.png');
  await page.screenshot({ path: shot, fullPage: true });
  const size = fs.statSync(shot).size;
  if (size < 10000) fail(`screenshot ${shot} is only ${size} bytes`);
  else console.log(`screenshot: ${path.relative(repoRoot, shot)}`);
} finally {
  await browser.close();
  await server.close();
}
console.log(`browser: ${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
