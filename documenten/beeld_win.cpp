// Image files through the Windows Imaging Component, in memory: the caller
// reads and writes the file itself.

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>
#include <winerror.h>

#include <cstdio>

#include "documenten/beeld.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"

// The system's description; WIC's own codes are not in the system's message
// table, so the common ones are named here.
static std::string hr_tekst(HRESULT hr) {
  struct Naam {
    HRESULT code;
    const char* sleutel;  // the key of its text
  };
  // The texts are looked up by key at the moment of failure, so the table itself holds nothing in
  // any language. A code that is missing here goes on to the system's message table below.
  static const Naam namen[] = {
      {WINCODEC_ERR_COMPONENTNOTFOUND, "WicGeenCodec"},
      {WINCODEC_ERR_UNKNOWNIMAGEFORMAT, "WicSoortOnbekend"},
      {WINCODEC_ERR_BADIMAGE, "WicBeschadigd"},
      {WINCODEC_ERR_BADHEADER, "WicKopBeschadigd"},
      {WINCODEC_ERR_FRAMEMISSING, "WicZonderBeeld"},
      {WINCODEC_ERR_STREAMREAD, "WicNietGelezen"},
      {WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, "WicKleurindeling"},
      {WINCODEC_ERR_UNSUPPORTEDOPERATION, "WicBewerking"},
  };
  char hex[16];
  // The step through uint32_t keeps the bits of a negative HRESULT without widening its sign: -1
  // is written as 0xFFFFFFFF. With "0x" and eight digits the text takes 11 bytes, terminator
  // included.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(hr)));
  for (const Naam& n : namen) {
    if (n.code == hr) return tekst(n.sleutel) + " (WIC " + hex + ")";
  }
  std::string systeem = os_fout_tekst(static_cast<std::uint32_t>(hr));
  // This test rests on the literal opening words of os_fout_tekst for a code it cannot describe.
  // If those words change there, they must change here too, or the WicFout text is no longer used.
  if (systeem.starts_with("Onbekende fout")) return tekst_met("WicFout", {hex});
  return systeem;
}

Resultaat<ComPtr<IWICImagingFactory>> wic_fabriek() {
  // A thread that already runs an apartment keeps it.
  ComAppartement::voor_de_draad(ComAppartement::Soort::Gedeeld);
  ComPtr<IWICImagingFactory> fabriek;
  // COM has to be running on this thread by now, which is why the apartment is arranged first.
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(fabriek.adres()));
  if (FAILED(hr)) return Fout("WIC: " + hr_tekst(hr));
  return fabriek;
}

static std::string te_groot(std::uint64_t breedte, std::uint64_t hoogte) { return beeld_te_groot_tekst(breedte, hoogte); }

// container() has an entry for each Beeldsoort, so no format is turned away beforehand; a codec
// that is absent shows up as a failure of CreateEncoder.
bool kan_bewaren(Beeldsoort) { return true; }

// Gives either the frames up to the cap or one error: the first failing frame discards those
// before it. onleesbaar is set for a file past the DWORD range and for data that no decoder
// accepts. laad_beeld logs those and gives a general text, while it passes the other messages on
// unchanged.
std::expected<std::vector<Beeld>, Decodeerfout> decodeer_beelden(std::string_view bestand) {
  auto fout = [](std::string melding, bool onleesbaar = false) {
    return std::unexpected(Decodeerfout{onleesbaar, std::move(melding)});
  };
  // InitializeFromMemory takes the length as a DWORD, so a larger size would be cut off by the
  // cast below.
  if (bestand.size() > 0xFFFF'FFFFu) return fout("het bestand is te groot", true);
  auto fabriek = wic_fabriek();
  if (!fabriek) return fout(fabriek.error());
  IWICImagingFactory* f = fabriek->get();

  // The stream refers to the bytes of bestand and does not copy them, so they must stay in place
  // until the last frame is copied out.
  ComPtr<IWICStream> stroom;
  HRESULT hr = f->CreateStream(stroom.adres());
  if (SUCCEEDED(hr)) {
    // WIC only reads from the buffer.
    hr = stroom->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bestand.data())),
                                      static_cast<DWORD>(bestand.size()));
  }
  if (FAILED(hr)) return fout(hr_tekst(hr));
  ComPtr<IWICBitmapDecoder> decoder;
  hr = f->CreateDecoderFromStream(stroom.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.adres());
  if (FAILED(hr)) return fout(hr_tekst(hr), true);

  UINT aantal = 0;
  hr = decoder->GetFrameCount(&aantal);
  if (FAILED(hr)) return fout(hr_tekst(hr));
  aantal = std::min<UINT>(aantal, static_cast<UINT>(MAX_BEELDFRAMES));

  std::vector<Beeld> uit;
  std::uint64_t samen = 0;
  for (UINT i = 0; i < aantal; ++i) {
    ComPtr<IWICBitmapFrameDecode> frame;
    hr = decoder->GetFrame(i, frame.adres());
    if (FAILED(hr)) return fout(hr_tekst(hr));
    UINT breedte = 0, hoogte = 0;
    hr = frame->GetSize(&breedte, &hoogte);
    if (FAILED(hr)) return fout(hr_tekst(hr));
    // Checked before the pixel buffer is allocated. For a kind that controleer_aangegeven_maat
    // does not cover, such as JPEG XR, this is the first size check.
    if (!beeldmaat_toegestaan(breedte, hoogte)) return fout(te_groot(breedte, hoogte));
    samen += static_cast<std::uint64_t>(breedte) * hoogte;
    if (samen > MAX_BEELDPIXELS_SAMEN) {
      return fout(beelden_samen_te_groot_tekst());
    }
    // A converter serves one source, so each frame gets its own. The target has the byte order of
    // Beeld, blue, green, red and straight alpha, whatever the frame stores.
    ComPtr<IWICFormatConverter> omzetter;
    hr = f->CreateFormatConverter(omzetter.adres());
    if (SUCCEEDED(hr)) {
      hr = omzetter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom);
    }
    if (FAILED(hr)) return fout(hr_tekst(hr));
    Beeld b;
    b.breedte = breedte;
    b.hoogte = hoogte;
    // At most 400 MB, so the sizes fit in a UINT.
    b.pixels.resize(static_cast<std::size_t>(breedte) * hoogte * 4);
    if (!b.pixels.empty()) {
      // The stride is exactly four bytes per pixel, as Beeld has no gap between rows.
      hr = omzetter->CopyPixels(nullptr, breedte * 4, static_cast<UINT>(b.pixels.size()), b.pixels.data());
      if (FAILED(hr)) return fout(hr_tekst(hr));
    }
    uit.push_back(std::move(b));
  }
  return uit;
}

static const GUID& container(Beeldsoort soort) {
  switch (soort) {
    case Beeldsoort::png: return GUID_ContainerFormatPng;
    case Beeldsoort::jpeg: return GUID_ContainerFormatJpeg;
    case Beeldsoort::bmp: return GUID_ContainerFormatBmp;
    case Beeldsoort::gif: return GUID_ContainerFormatGif;
    case Beeldsoort::tiff: return GUID_ContainerFormatTiff;
    case Beeldsoort::jxr: return GUID_ContainerFormatWmp;
  }
  // Only a value outside the enum gets here.
  return GUID_ContainerFormatPng;
}

// Writes every image it is given as a frame of its own; bewaar_beelden has already cut the list to
// one image for formats other than TIFF.
Resultaat<std::string> codeer_beelden(Beeldsoort soort, const std::vector<Beeld>& beelden) {
  auto fabriek = wic_fabriek();
  if (!fabriek) return Fout(fabriek.error());
  IWICImagingFactory* f = fabriek->get();

  ComPtr<IStream> stroom;
  // TRUE makes the stream own its memory, which is freed with the last reference to it.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, stroom.adres());
  if (FAILED(hr)) return Fout(hr_tekst(hr));
  ComPtr<IWICBitmapEncoder> encoder;
  hr = f->CreateEncoder(container(soort), nullptr, encoder.adres());
  if (SUCCEEDED(hr)) hr = encoder->Initialize(stroom.get(), WICBitmapEncoderNoCache);
  if (FAILED(hr)) return Fout(hr_tekst(hr));

  for (const Beeld& b : beelden) {
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> opties;
    // The calls must follow this order: initialise, set the size, write, commit. After a failure
    // the SUCCEEDED tests skip the remaining steps, and the one check at the end reports the first
    // error.
    hr = encoder->CreateNewFrame(frame.adres(), opties.adres());
    if (SUCCEEDED(hr)) hr = frame->Initialize(opties.get());
    if (SUCCEEDED(hr)) hr = frame->SetSize(b.breedte, b.hoogte);
    ComPtr<IWICBitmap> bitmap;
    if (SUCCEEDED(hr)) {
      // WIC only reads from the buffer.
      hr = f->CreateBitmapFromMemory(b.breedte, b.hoogte, GUID_WICPixelFormat32bppBGRA, b.breedte * 4,
                                     static_cast<UINT>(b.pixels.size()), const_cast<BYTE*>(b.pixels.data()),
                                     bitmap.adres());
    }
    if (SUCCEEDED(hr)) hr = frame->WriteSource(bitmap.get(), nullptr);
    if (SUCCEEDED(hr)) hr = frame->Commit();
    if (FAILED(hr)) return Fout(hr_tekst(hr));
  }
  // The container is complete only after this commit, so the size may not be asked for earlier.
  hr = encoder->Commit();
  if (FAILED(hr)) return Fout(hr_tekst(hr));

  STATSTG stat{};
  hr = stroom->Stat(&stat, STATFLAG_NONAME);
  if (FAILED(hr)) return Fout(hr_tekst(hr));
  LARGE_INTEGER begin{};
  // Writing left the position elsewhere in the stream; reading has to begin at the first byte.
  hr = stroom->Seek(begin, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return Fout(hr_tekst(hr));
  std::string bytes(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
  std::size_t gelezen = 0;
  while (gelezen < bytes.size()) {
    ULONG n = 0;
    // Read counts in a ULONG, so a request is kept to 1 GiB and the loop goes on until all bytes
    // are in.
    ULONG vraag = static_cast<ULONG>(std::min<std::size_t>(bytes.size() - gelezen, 1u << 30));
    hr = stroom->Read(bytes.data() + gelezen, vraag, &n);
    if (FAILED(hr)) return Fout(hr_tekst(hr));
    // A stream that ends early would otherwise keep the loop running; the resize below then cuts
    // the string to what was read.
    if (n == 0) break;
    gelezen += n;
  }
  bytes.resize(gelezen);
  return bytes;
}
