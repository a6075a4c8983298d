#pragma once
// The formats of a bitmap, numbered as PDFium's interface numbers them: what
// the canvas and its users need of that interface (fpdf_api.h gives them
// out with the rest of it).

#define FPDFBitmap_Unknown 0
#define FPDFBitmap_Gray 1
#define FPDFBitmap_BGR 2
#define FPDFBitmap_BGRx 3
#define FPDFBitmap_BGRA 4
