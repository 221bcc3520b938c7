// node mdream_in_process.mjs DIR FILE RUNS: mdream (the npm package installed under DIR)
// converts the HTML of FILE RUNS times in one process, after one conversion that is not
// counted, and the wall seconds of each are printed on a line of their own: the same
// measurement that quorvel_in_process makes, for the compare script's ratio.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [dir, file, runsText] = process.argv.slice(2);
const runs = Number(runsText);
if (!dir || !file || !(runs >= 1)) {
  console.error('usage: node mdream_in_process.mjs DIR FILE RUNS');
  process.exit(2);
}
const entry = createRequire(join(dir, 'package.json')).resolve('mdream');
const { htmlToMarkdown } = await import(pathToFileURL(entry).href);
const html = readFileSync(file, 'utf8');
let outputLength = htmlToMarkdown(html).length;
for (let run = 0; run < runs; ++run) {
  const start = process.hrtime.bigint();
  outputLength += htmlToMarkdown(html).length;
  console.log((Number(process.hrtime.bigint() - start) / 1e9).toFixed(9));
}
// Printed so that the conversions cannot be left out as unused.
console.error(`${outputLength} characters of Markdown`);
