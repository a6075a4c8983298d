// Prints what the accessibility check reads of a PDF, as PDFium itself
// answers it: document facts, then per page the counted and strange
// characters, whether an image object stands on it, its form fields and its
// structure tree. The engine's tests print the same lines from our own
// engine and compare.
//
//   node pdfium_feiten.mjs FILE
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { init } from '@embedpdf/pdfium';

const hier = path.dirname(fileURLToPath(import.meta.url));
const wasmBinary = fs.readFileSync(path.join(hier, 'node_modules/@embedpdf/pdfium/dist/pdfium.wasm'));
const m = await init({ wasmBinary });
const p = m.pdfium;
m.PDFiumExt_Init();

// Limits of the walk, the same as the engine test's.
const MAX_DIEPTE = 40;
let bezoeken = 0;
const MAX_BEZOEKEN = 20000;

const regels = [];
const schrijf = (r) => regels.push(r);

function tekst(haal) {
  const n = haal(0, 0);
  if (n < 2) return null;
  const buf = p.wasmExports.malloc(n + 2);
  haal(buf, n);
  const eenheden = [];
  for (let i = 0; i + 1 < n; i += 2) eenheden.push(p.HEAPU16[(buf + i) >> 1]);
  p.wasmExports.free(buf);
  while (eenheden.length && eenheden[eenheden.length - 1] === 0) eenheden.pop();
  return JSON.stringify(String.fromCharCode(...eenheden));
}

function element(el, diepte, inspringing) {
  if (!el) {
    schrijf(`${inspringing}-`);
    return;
  }
  if (++bezoeken > MAX_BEZOEKEN) {
    schrijf(`${inspringing}...`);
    return;
  }
  const type = tekst((b, n) => m.FPDF_StructElement_GetType(el, b, n)) ?? '-';
  const alt = tekst((b, n) => m.FPDF_StructElement_GetAltText(el, b, n)) ?? '-';
  const echt = tekst((b, n) => m.FPDF_StructElement_GetActualText(el, b, n)) ?? '-';
  const kinderen = m.FPDF_StructElement_CountChildren(el);
  schrijf(`${inspringing}${type} alt=${alt} echt=${echt} kinderen=${kinderen}`);
  if (diepte >= MAX_DIEPTE) return;
  for (let i = 0; i < kinderen; ++i) element(m.FPDF_StructElement_GetChildAtIndex(el, i), diepte + 1, inspringing + ' ');
}

const bytes = fs.readFileSync(process.argv[2]);
const geheugen = p.wasmExports.malloc(bytes.length);
p.HEAPU8.set(bytes, geheugen);
const doc = m.FPDF_LoadMemDocument(geheugen, bytes.length, null);
if (!doc) {
  console.log(`fout ${m.FPDF_GetLastError()}`);
  process.exit(0);
}
const info = m.PDFiumExt_OpenFormFillInfo();
const vorm = m.PDFiumExt_InitFormFillEnvironment(doc, info);
const paginas = m.FPDF_GetPageCount(doc);
schrijf(`paginas=${paginas} getagd=${m.FPDFCatalog_IsTagged(doc) ? 1 : 0} ` +
        `bladwijzer=${m.FPDFBookmark_GetFirstChild(doc, 0) ? 1 : 0} ` +
        `rechten=${(m.FPDF_GetDocPermissions(doc) >>> 0).toString(16)}`);
schrijf(`titel=${tekst((b, n) => m.FPDF_GetMetaText(doc, 'Title', b, n)) ?? '-'}`);
schrijf(`taal=${tekst((b, n) => m.FPDFCatalog_GetLanguage(doc, b, n)) ?? '-'}`);
for (let i = 0; i < paginas; ++i) {
  const pagina = m.FPDF_LoadPage(doc, i);
  if (!pagina) {
    schrijf(`pagina ${i + 1} -`);
    continue;
  }
  if (vorm) m.FORM_OnAfterLoadPage(pagina, vorm);
  let tekens = 0, vreemd = 0;
  const tp = m.FPDFText_LoadPage(pagina);
  if (tp) {
    const n = Math.max(m.FPDFText_CountChars(tp), 0);
    for (let c = 0; c < n; ++c) {
      const u = m.FPDFText_GetUnicode(tp, c) >>> 0;
      if (u <= 0x20 || u === 0xfffe) continue;
      ++tekens;
      if ((u >= 0xe000 && u <= 0xf8ff) || u === 0xfffd) ++vreemd;
    }
    m.FPDFText_ClosePage(tp);
  }
  let beeld = 0;
  const objecten = m.FPDFPage_CountObjects(pagina);
  for (let o = 0; o < objecten; ++o) {
    if (m.FPDFPageObj_GetType(m.FPDFPage_GetObject(pagina, o)) === 3) {
      beeld = 1;
      break;
    }
  }
  schrijf(`pagina ${i + 1} tekens=${tekens} vreemd=${vreemd} beeld=${beeld}`);
  const annotaties = m.FPDFPage_GetAnnotCount(pagina);
  for (let a = 0; a < annotaties; ++a) {
    const annot = m.FPDFPage_GetAnnot(pagina, a);
    if (!annot) continue;
    if (m.FPDFAnnot_GetSubtype(annot) === 20 && vorm) {
      const soort = m.FPDFAnnot_GetFormFieldType(vorm, annot);
      const naam = tekst((b, n) => m.FPDFAnnot_GetFormFieldName(vorm, annot, b, n)) ?? '-';
      const alt = tekst((b, n) => m.FPDFAnnot_GetFormFieldAlternateName(vorm, annot, b, n)) ?? '-';
      schrijf(` veld soort=${soort} naam=${naam} alt=${alt}`);
    }
    m.FPDFPage_CloseAnnot(annot);
  }
  const boom = m.FPDF_StructTree_GetForPage(pagina);
  if (boom) {
    const kinderen = m.FPDF_StructTree_CountChildren(boom);
    schrijf(` boom kinderen=${kinderen}`);
    bezoeken = 0;
    for (let k = 0; k < kinderen; ++k) element(m.FPDF_StructTree_GetChildAtIndex(boom, k), 0, '  ');
    m.FPDF_StructTree_Close(boom);
  } else {
    schrijf(' boom -');
  }
  if (vorm) m.FORM_OnBeforeClosePage(pagina, vorm);
  m.FPDF_ClosePage(pagina);
}
if (vorm) m.PDFiumExt_ExitFormFillEnvironment(vorm);
m.PDFiumExt_CloseFormFillInfo(info);
m.FPDF_CloseDocument(doc);
process.stdout.write(regels.join('\n') + '\n');
