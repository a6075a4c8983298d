// Prints the text layer of a PDF as PDFium itself gives it: the page count,
// then per page the character count, each character (Unicode value, whether
// PDFium generated it, its box) and the bounded text over the whole page.
// The engine's tests print the same lines from our own engine and compare.
//
//   node pdfium_tekst.mjs FILE [PAGE...]
//   node pdfium_tekst.mjs --alle FILE...
//
// Without page numbers (counted from 1) every page is printed. With --alle
// every page of each file, each file after a line "bestand FILE".
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { init } from '@embedpdf/pdfium';

const hier = path.dirname(fileURLToPath(import.meta.url));
const wasmBinary = fs.readFileSync(path.join(hier, 'node_modules/@embedpdf/pdfium/dist/pdfium.wasm'));
const m = await init({ wasmBinary });
const p = m.pdfium;
m.PDFiumExt_Init();

// The rectangle of the bounded text: wider than any page.
const RAND = 100000;

const regels = [];
const schrijf = (r) => regels.push(r);
const hex = (u) => 'U+' + u.toString(16).toUpperCase().padStart(4, '0');
const getal = (x) => (Math.round(x * 10) / 10).toFixed(1);

function druk(bestand, paginanummers) {
  const bytes = fs.readFileSync(bestand);
  const geheugen = p.wasmExports.malloc(bytes.length);
  p.HEAPU8.set(bytes, geheugen);
  const doc = m.FPDF_LoadMemDocument(geheugen, bytes.length, null);
  if (!doc) {
    schrijf(`fout ${m.FPDF_GetLastError()}`);
    p.wasmExports.free(geheugen);
    return;
  }
  const paginas = m.FPDF_GetPageCount(doc);
  schrijf(`paginas=${paginas}`);
  const gevraagd = paginanummers.map(Number).filter((n) => n >= 1 && n <= paginas);
  const lijst = gevraagd.length ? gevraagd : Array.from({ length: paginas }, (_, i) => i + 1);
  const doos = p.wasmExports.malloc(32);
  for (const nummer of lijst) {
    const pagina = m.FPDF_LoadPage(doc, nummer - 1);
    const tp = pagina ? m.FPDFText_LoadPage(pagina) : 0;
    if (!tp) {
      schrijf(`pagina ${nummer} -`);
      if (pagina) m.FPDF_ClosePage(pagina);
      continue;
    }
    const n = m.FPDFText_CountChars(tp);
    schrijf(`pagina ${nummer} tekens=${n}`);
    for (let c = 0; c < n; ++c) {
      const u = m.FPDFText_GetUnicode(tp, c) >>> 0;
      const gemaakt = m.FPDFText_IsGenerated(tp, c);
      let vak = '-';
      if (m.FPDFText_GetCharBox(tp, c, doos, doos + 8, doos + 16, doos + 24)) {
        const d = new Float64Array(p.HEAPU8.buffer, doos, 4);
        vak = `${getal(d[0])} ${getal(d[2])} ${getal(d[1])} ${getal(d[3])}`;
      }
      schrijf(` ${hex(u)} g=${gemaakt} ${vak}`);
    }
    const lengte = m.FPDFText_GetBoundedText(tp, -RAND, RAND, RAND, -RAND, 0, 0);
    let tekst = '';
    if (lengte > 0) {
      const buf = p.wasmExports.malloc(2 * lengte + 2);
      const gelezen = m.FPDFText_GetBoundedText(tp, -RAND, RAND, RAND, -RAND, buf, lengte);
      const eenheden = new Uint16Array(p.HEAPU8.buffer, buf, gelezen);
      for (let i = 0; i < eenheden.length; i += 8192) tekst += String.fromCharCode(...eenheden.subarray(i, i + 8192));
      p.wasmExports.free(buf);
    }
    schrijf(`begrensd=${JSON.stringify(tekst)}`);
    m.FPDFText_ClosePage(tp);
    m.FPDF_ClosePage(pagina);
  }
  p.wasmExports.free(doos);
  m.FPDF_CloseDocument(doc);
  p.wasmExports.free(geheugen);
}
if (process.argv[2] === '--alle') {
  for (const bestand of process.argv.slice(3)) {
    schrijf(`bestand ${bestand}`);
    druk(bestand, []);
    process.stdout.write(regels.join('\n') + '\n');
    regels.length = 0;
  }
} else {
  druk(process.argv[2], process.argv.slice(3));
  process.stdout.write(regels.join('\n') + '\n');
}
