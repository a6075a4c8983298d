// Renders pages of a PDF as PDFium itself draws them, grey, as PGM files
// (PREFIX-N.pgm, N the page number), the way the engine's drawing benchmark
// writes its own pages, so the two can be laid side by side.
//
//   node pdfium_teken.mjs FILE DPI PREFIX [PAGE...]
//
// Without page numbers (counted from 1) every page is drawn. With
// PDFIUM_KLEUR=1 in the environment the pages are written in colour, as PPM
// files (PREFIX-N.ppm).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { init } from '@embedpdf/pdfium';

const hier = path.dirname(fileURLToPath(import.meta.url));
const wasmBinary = fs.readFileSync(path.join(hier, 'node_modules/@embedpdf/pdfium/dist/pdfium.wasm'));
const m = await init({ wasmBinary });
const p = m.pdfium;
m.PDFiumExt_Init();

const [bestand, dpiTekst, voorvoegsel] = process.argv.slice(2);
const dpi = Number(dpiTekst);
if (!bestand || !(dpi > 0) || !voorvoegsel) {
  console.error('gebruik: node pdfium_teken.mjs BESTAND DPI VOORVOEGSEL [PAGINA...]');
  process.exit(2);
}
const bytes = fs.readFileSync(bestand);
const geheugen = p.wasmExports.malloc(bytes.length);
p.HEAPU8.set(bytes, geheugen);
const doc = m.FPDF_LoadMemDocument(geheugen, bytes.length, null);
if (!doc) {
  console.error(`fout ${m.FPDF_GetLastError()}`);
  process.exit(1);
}
const paginas = m.FPDF_GetPageCount(doc);
const gevraagd = process.argv.slice(5).map(Number).filter((n) => n >= 1 && n <= paginas);
const lijst = gevraagd.length ? gevraagd : Array.from({ length: paginas }, (_, i) => i + 1);
const FPDF_ANNOT = 0x01;
for (const nummer of lijst) {
  const pagina = m.FPDF_LoadPage(doc, nummer - 1);
  if (!pagina) continue;
  const b = Math.ceil((m.FPDF_GetPageWidthF(pagina) * dpi) / 72 - 1e-6);
  const h = Math.ceil((m.FPDF_GetPageHeightF(pagina) * dpi) / 72 - 1e-6);
  const bm = m.FPDFBitmap_Create(b, h, 0);
  m.FPDFBitmap_FillRect(bm, 0, 0, b, h, 0xffffffff);
  m.FPDF_RenderPageBitmap(bm, pagina, 0, 0, b, h, 0, FPDF_ANNOT);
  const buf = m.FPDFBitmap_GetBuffer(bm);
  const stride = m.FPDFBitmap_GetStride(bm);
  if (process.env.PDFIUM_KLEUR === '1') {
    const rgb = Buffer.alloc(b * h * 3);
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < b; ++x) {
        const q = buf + y * stride + 4 * x, d = 3 * (y * b + x);
        rgb[d] = p.HEAPU8[q + 2];
        rgb[d + 1] = p.HEAPU8[q + 1];
        rgb[d + 2] = p.HEAPU8[q];
      }
    fs.writeFileSync(`${voorvoegsel}-${nummer}.ppm`, Buffer.concat([Buffer.from(`P6\n${b} ${h}\n255\n`), rgb]));
  } else {
    const grijs = Buffer.alloc(b * h);
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < b; ++x) {
        const q = buf + y * stride + 4 * x;
        grijs[y * b + x] = Math.floor((p.HEAPU8[q] * 114 + p.HEAPU8[q + 1] * 587 + p.HEAPU8[q + 2] * 299) / 1000);
      }
    fs.writeFileSync(`${voorvoegsel}-${nummer}.pgm`, Buffer.concat([Buffer.from(`P5\n${b} ${h}\n255\n`), grijs]));
  }
  m.FPDFBitmap_Destroy(bm);
  m.FPDF_ClosePage(pagina);
}
m.FPDF_CloseDocument(doc);
