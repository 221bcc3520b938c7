// node article_peers.mjs DIR TOOL PAGE ADDRESS: the article of the saved page PAGE (whose
// address is ADDRESS) as another extractor finds it, in Markdown on standard output, for the
// article benchmark's score beside ours. The extractors are npm packages installed under DIR:
//   readability-linkedom  @mozilla/readability on linkedom's DOM, Markdown by turndown
//   readability-jsdom     @mozilla/readability on jsdom's DOM, Markdown by turndown
//   defuddle              defuddle's Node entry, with its own Markdown output
// node article_peers.mjs DIR speed TOOL PAGE... : the pages per second of TOOL's extraction
// (parse and find, no Markdown) over the pages in one process, after one round not counted, with
// the CPU time the process took for them (its threads' too: the collector's).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [dir, tool, ...rest] = process.argv.slice(2);
if (!dir || !tool || rest.length < 1) {
  console.error('usage: node article_peers.mjs DIR TOOL PAGE ADDRESS | DIR speed TOOL PAGE...');
  process.exit(2);
}
const require = createRequire(join(dir, 'package.json'));
const load = async (name) => import(pathToFileURL(require.resolve(name)).href);

async function extractor(name) {
  if (name === 'readability-linkedom' || name === 'readability-jsdom') {
    const { Readability } = await load('@mozilla/readability');
    let parse;
    if (name === 'readability-linkedom') {
      const { parseHTML } = await load('linkedom');
      parse = (html) => parseHTML(html).document;
    } else {
      const { JSDOM } = await load('jsdom');
      parse = (html, address) => new JSDOM(html, { url: address }).window.document;
    }
    return async (html, address, markdown) => {
      const article = new Readability(parse(html, address)).parse();
      if (!article || !markdown) return article ? article.content.length : 0;
      const TurndownService = (await load('turndown')).default;
      const body = new TurndownService({ headingStyle: 'atx', codeBlockStyle: 'fenced' })
        .turndown(article.content || '');
      return `# ${article.title || ''}\n\n${body}\n`;
    };
  }
  if (name === 'defuddle') {
    // Its Node entry is exported for import alone, which require.resolve cannot name: it sits
    // beside the main entry.
    const main = require.resolve('defuddle');
    const { Defuddle } = await import(pathToFileURL(join(dirname(main), 'node.js')).href);
    const { JSDOM } = await load('jsdom');
    return async (html, address, markdown) => {
      const dom = new JSDOM(html, { url: address });
      const result = await Defuddle(dom, address, { markdown });
      if (!markdown) return result.content.length;
      return `# ${result.title || ''}\n\n${result.content}\n`;
    };
  }
  console.error(`unknown extractor: ${name}`);
  process.exit(2);
}

if (tool === 'speed') {
  const [name, ...pages] = rest;
  const extract = await extractor(name);
  const htmls = pages.map((page) => readFileSync(page, 'utf8'));
  const address = 'https://example.org/article';
  // A page the extractor throws on counts as a page with nothing found, as in the scoring.
  const attempt = async (html) => {
    try {
      return await extract(html, address, false);
    } catch {
      return 0;
    }
  };
  for (const html of htmls) await attempt(html);
  const start = process.hrtime.bigint();
  const cpuStart = process.cpuUsage();
  let size = 0;
  for (const html of htmls) size += await attempt(html);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const cpu = process.cpuUsage(cpuStart);
  const cpuSeconds = (cpu.user + cpu.system) / 1e6;
  console.log(`${name}: ${htmls.length} pages in ${seconds.toFixed(3)} s, ` +
              `${(htmls.length / seconds).toFixed(1)} pages/s, ${cpuSeconds.toFixed(3)} s CPU ` +
              `(${size} characters found)`);
} else {
  const [page, address] = rest;
  const extract = await extractor(tool);
  process.stdout.write(await extract(readFileSync(page, 'utf8'), address, true));
}
