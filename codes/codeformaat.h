#pragma once
// The symbologies the reader decodes.

enum class Codeformaat { Qr, DataMatrix, Ean13, Ean8, UpcA, UpcE, Code128, Code39, Itf, Codabar, Code93, Pdf417,
                         MicroQr, Aztec, RechthoekigeMicroQr, DataBar, DataBarLimited, DataBarExpanded,
                         MaxiCode };

// The symbology's usual name ("EAN-13", "QR Code" ...).
const char* formaatnaam(Codeformaat f);
