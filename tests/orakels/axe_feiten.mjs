// axe-core over jsdom: the violations of a page as lines "rule<TAB>src<TAB>href"
// (the src and href of each element axe names; empty when it has none).
// Usage: node axe_feiten.mjs page.html
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { JSDOM } from "jsdom";

const require = createRequire(import.meta.url);
const axeBron = readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const html = readFileSync(process.argv[2], "utf8");
const dom = new JSDOM(html, { runScripts: "outside-only", pretendToBeVisual: true });
dom.window.eval(axeBron);
const uitkomst = await dom.window.axe.run(dom.window.document);
for (const v of uitkomst.violations) {
  for (const knoop of v.nodes) {
    const el = dom.window.document.querySelector(knoop.target[0]);
    const src = el?.getAttribute("src") ?? "";
    const href = el?.getAttribute("href") ?? "";
    console.log([v.id, src, href].join("\t"));
  }
}
