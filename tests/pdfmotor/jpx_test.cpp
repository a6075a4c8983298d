// JPEG 2000 decoding against opj_decompress's samples of the same files
// (fixtures/jpx, made by maak_jpx.py), JP2 colour, palettes and opacity,
// and damaged or oversized input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pdfmotor/jpx.h"
#include "tests/pdfmotor/beeld_hulp.h"

namespace {

namespace jp = pdfmotor::jpx;

std::string jpx_bestand(const std::string& naam) {
  std::ifstream f(std::string(PDFMOTOR_FIXTURES) + "/jpx/" + naam, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct Referentie {
  int b, h, bits;
  bool teken;
  std::vector<int32_t> w;
};

std::vector<Referentie> lees_ref(const std::string& data) {
  std::vector<Referentie> uit;
  std::istringstream in(data);
  std::string kop;
  int n = 0;
  in >> kop >> n;
  in.get();
  for (int c = 0; c < n && in; ++c) {
    Referentie r{};
    int teken = 0;
    in >> r.b >> r.h >> r.bits >> teken;
    in.get();
    r.teken = teken;
    for (int i = 0; i < r.b * r.h; ++i) {
      int hi = in.get(), lo = in.get();
      int v = (hi << 8) | lo;
      if (r.teken && v >= 32768) v -= 65536;
      r.w.push_back(v);
    }
    uit.push_back(std::move(r));
  }
  return uit;
}

// Every fixture decodes to opj_decompress's samples: exactly for the
// reversible wavelet, within one level for the irreversible one.
TEST(PdfmotorJpx, GelijkAanOpjDecompress) {
  struct Geval {
    const char* naam;
    int marge;
  };
  const Geval gevallen[] = {
      {"omkeerbaar.j2k", 0},       {"onomkeerbaar.j2k", 1},     {"grijs.jp2", 0},
      {"grijs_onomkeerbaar.jp2", 1}, {"volgorde_lrcp.j2k", 0},  {"volgorde_rlcp.j2k", 0},
      {"volgorde_rpcl.j2k", 0},    {"volgorde_pcrl.j2k", 0},    {"volgorde_cprl.j2k", 0},
      {"tegels.j2k", 0},           {"precincten_lagen.j2k", 1}, {"niveaus_0.j2k", 0},
      {"niveaus_7.j2k", 1},        {"bypass.j2k", 0},           {"reset_termall.j2k", 0},
      {"causaal_segsym.j2k", 1},   {"alle_stijlen.j2k", 0},     {"sop_eph.j2k", 0},
      {"plt_tlm.j2k", 0},          {"roi.j2k", 0},              {"poc.j2k", 0},
      {"zonder_mct.j2k", 1},       {"een_bit.j2k", 0},          {"twaalf_bit.j2k", 1},
      {"zestien_bit.j2k", 0},      {"met_alfa.jp2", 0},         {"grijs_met_alfa.jp2", 1},
      {"onderbemonsterd.j2k", 0},  {"met_teken.j2k", 1},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::string data = jpx_bestand(g.naam);
    std::string naam(g.naam);
    auto ref = lees_ref(jpx_bestand(naam.substr(0, naam.rfind('.')) + ".ref"));
    ASSERT_FALSE(data.empty());
    ASSERT_FALSE(ref.empty());
    std::string fout;
    auto beeld = jp::decodeer(data, {}, &fout);
    ASSERT_TRUE(beeld) << fout;
    EXPECT_FALSE(beeld->beschadigd);
    ASSERT_EQ(beeld->comps.size(), ref.size());
    for (size_t c = 0; c < ref.size(); ++c) {
      const auto& k = beeld->comps[c];
      ASSERT_EQ(k.b, ref[c].b);
      ASSERT_EQ(k.h, ref[c].h);
      EXPECT_EQ(k.diepte, ref[c].bits);
      EXPECT_EQ(k.met_teken, ref[c].teken);
      int verschil = 0;
      for (size_t i = 0; i < k.w.size(); ++i) verschil = std::max(verschil, std::abs(k.w[i] - ref[c].w[i]));
      EXPECT_LE(verschil, g.marge) << "component " << c;
    }
  }
}

TEST(PdfmotorJpx, KleurEnOndoorzichtigheidUitDeKop) {
  auto grijs = jp::decodeer(jpx_bestand("grijs.jp2"));
  ASSERT_TRUE(grijs);
  EXPECT_EQ(grijs->kleuren, jp::Kleuren::Grijs);
  EXPECT_EQ(grijs->kleur_kanalen, 1);
  EXPECT_EQ(grijs->alfa, -1);

  auto alfa = jp::decodeer(jpx_bestand("met_alfa.jp2"));
  ASSERT_TRUE(alfa);
  EXPECT_EQ(alfa->kleuren, jp::Kleuren::Srgb);
  EXPECT_EQ(alfa->kleur_kanalen, 3);
  ASSERT_EQ(alfa->alfa, 3);
  // The picture's alpha: opaque in a disc in the middle, a ramp outside it.
  const auto& a = alfa->comps[3];
  int midden = a.w[static_cast<size_t>(a.h / 2) * a.b + a.b / 2], hoek = a.w[0];
  EXPECT_EQ(midden, 255);
  EXPECT_EQ(hoek, 0);
  // /SMaskInData 1 takes the channel as opacity; 0 ignores it.
  jp::Weergave w;
  w.smask_in_data = 1;
  auto rgba = jp::naar_rgba(*alfa, w);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(alfa->b) * alfa->h * 4);
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[(static_cast<size_t>(a.h / 2) * a.b + a.b / 2) * 4 + 3], 255);
  w.smask_in_data = 0;
  EXPECT_EQ(jp::naar_rgba(*alfa, w)[3], 255);
  // The samples are the picture's colour as they stand.
  EXPECT_EQ(rgba[0], alfa->comps[0].w[0]);
  EXPECT_EQ(rgba[2], alfa->comps[2].w[0]);
}

TEST(PdfmotorJpx, DecodeEnKleurruimteVanDePdf) {
  auto grijs = jp::decodeer(jpx_bestand("grijs.jp2"));
  ASSERT_TRUE(grijs);
  jp::Weergave w;
  auto gewoon = jp::naar_rgba(*grijs, w);
  w.decode = {1, 0};
  auto omgekeerd = jp::naar_rgba(*grijs, w);
  for (size_t i = 0; i < gewoon.size(); i += 4) ASSERT_EQ(gewoon[i] + omgekeerd[i], 255) << i;
  // A colour space from the dictionary replaces the file's own.
  w.decode.clear();
  w.ruimte_n = 1;
  w.naar_rgb = [](const double* c, double& r, double& g, double& b) {
    r = c[0];
    g = 0;
    b = 1;
  };
  auto rood = jp::naar_rgba(*grijs, w);
  EXPECT_EQ(rood[0], gewoon[0]);
  EXPECT_EQ(rood[1], 0);
  EXPECT_EQ(rood[2], 255);
}

// A page whose picture is a JPEG 2000 image is drawn, in its colours (it
// used to stay white).
TEST(PdfmotorJpx, PaginaMetJpegTweeduizendBeeld) {
  auto beeld = jp::decodeer(jpx_bestand("onomkeerbaar.j2k"));
  ASSERT_TRUE(beeld);
  pdfmotor_test::Beeld pagina = pdfmotor_test::teken(jpx_bestand("kleur.pdf"));
  ASSERT_EQ(pagina.b, 32);
  ASSERT_EQ(pagina.h, 32);
  EXPECT_GT(pagina.inkt_in(0, 0, 32, 32), 100);
  // Each page pixel averages two by two image pixels of the same picture
  // (made with the irreversible wavelet as well): near in colour.
  int verst = 0;
  for (int y = 0; y < 32; y += 5)
    for (int x = 0; x < 32; x += 5)
      for (int c = 0; c < 3; ++c) {
        int som = 0;
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 2; ++i)
            som += beeld->comps[static_cast<size_t>(c)].w[static_cast<size_t>(2 * y + j) * 64 + 2 * x + i];
        verst = std::max(verst, std::abs(pagina.px(x, y)[2 - c] - som / 4));
      }
  EXPECT_LE(verst, 12);
}

// A JP2 file around a codestream, with optional palette boxes.
std::string doos(const char* soort, const std::string& inhoud) {
  uint32_t n = static_cast<uint32_t>(inhoud.size() + 8);
  std::string d;
  for (int s = 24; s >= 0; s -= 8) d += static_cast<char>((n >> s) & 0xFF);
  return d + soort + inhoud;
}

std::string codestroom_van(const std::string& jp2) {
  size_t p = jp2.find("jp2c");
  return p == std::string::npos ? std::string() : jp2.substr(p + 4);
}

TEST(PdfmotorJpx, PaletMetKaart) {
  std::string code = codestroom_van(jpx_bestand("grijs.jp2"));
  ASSERT_FALSE(code.empty());
  // 256 entries of three columns: red = index, green = 255 - index, blue 7.
  std::string pclr("\x01\x00\x03\x07\x07\x07", 6);
  for (int i = 0; i < 256; ++i) {
    pclr += static_cast<char>(i);
    pclr += static_cast<char>(255 - i);
    pclr += '\x07';
  }
  std::string cmap("\x00\x00\x01\x00\x00\x00\x01\x01\x00\x00\x01\x02", 12);
  std::string colr("\x01\x00\x00\x00\x00\x00\x10", 7);
  std::string ihdr("\x00\x00\x00\x2F\x00\x00\x00\x3D\x00\x03\x07\x07\x00\x00", 14);
  std::string jp2 = doos("jP  ", std::string("\x0D\x0A\x87\x0A", 4)) + doos("ftyp", std::string("jp2 \0\0\0\0jp2 ", 12)) +
                    doos("jp2h", doos("ihdr", ihdr) + doos("colr", colr) + doos("pclr", pclr) + doos("cmap", cmap)) +
                    doos("jp2c", code);
  auto grijs = jp::decodeer(jpx_bestand("grijs.jp2"));
  auto beeld = jp::decodeer(jp2);
  ASSERT_TRUE(grijs && beeld);
  EXPECT_TRUE(beeld->palet_toegepast);
  ASSERT_EQ(beeld->comps.size(), 3u);
  EXPECT_EQ(beeld->kleuren, jp::Kleuren::Srgb);
  for (size_t i = 0; i < grijs->comps[0].w.size(); i += 97) {
    int idx = grijs->comps[0].w[i];
    EXPECT_EQ(beeld->comps[0].w[i], idx);
    EXPECT_EQ(beeld->comps[1].w[i], 255 - idx);
    EXPECT_EQ(beeld->comps[2].w[i], 7);
  }
}

// Packet headers kept apart from the packets, in the tile-part header (PPT)
// or the main header (PPM): made from a stream with SOP and EPH markers,
// where each header ends at its EPH. The picture stays the same.
TEST(PdfmotorJpx, PakketkoppenApart) {
  std::string code = jpx_bestand("sop_eph.j2k");
  size_t sot = code.find("\xFF\x90");
  size_t sod = code.find("\xFF\x93", sot);
  ASSERT_NE(sod, std::string::npos);
  std::string hoofd = code.substr(0, sot), data = code.substr(sod + 2);
  if (data.size() >= 2 && data.compare(data.size() - 2, 2, "\xFF\xD9") == 0) data.resize(data.size() - 2);
  std::string koppen, lijf;
  for (size_t p = 0; p < data.size();) {
    ASSERT_EQ(data.compare(p, 2, "\xFF\x91"), 0) << p;
    size_t eph = data.find("\xFF\x92", p + 6);
    ASSERT_NE(eph, std::string::npos);
    size_t volgende = data.find("\xFF\x91", eph);
    if (volgende == std::string::npos) volgende = data.size();
    koppen += data.substr(p + 6, eph + 2 - (p + 6));
    lijf += data.substr(p, 6) + data.substr(eph + 2, volgende - (eph + 2));
    p = volgende;
  }
  ASSERT_LT(koppen.size(), 60000u);
  auto be = [](uint32_t v, int n) {
    std::string d;
    for (int i = n - 1; i >= 0; --i) d += static_cast<char>((v >> (8 * i)) & 0xFF);
    return d;
  };
  auto tegeldeel = [&](const std::string& kop) {
    std::string rest = kop + "\xFF\x93" + lijf;
    return "\xFF\x90" + be(10, 2) + be(0, 2) + be(static_cast<uint32_t>(12 + rest.size()), 4) + std::string("\0\1", 2) +
           rest + "\xFF\xD9";
  };
  std::string ppt = hoofd + tegeldeel("\xFF\x61" + be(static_cast<uint32_t>(3 + koppen.size()), 2) +
                                      std::string(1, '\0') + koppen);
  std::string ppm = hoofd + "\xFF\x60" + be(static_cast<uint32_t>(7 + koppen.size()), 2) + std::string(1, '\0') +
                    be(static_cast<uint32_t>(koppen.size()), 4) + koppen + tegeldeel("");
  auto ref = jp::decodeer(code);
  ASSERT_TRUE(ref);
  for (const std::string* variant : {&ppt, &ppm}) {
    auto beeld = jp::decodeer(*variant);
    ASSERT_TRUE(beeld);
    EXPECT_FALSE(beeld->beschadigd);
    ASSERT_EQ(beeld->comps.size(), ref->comps.size());
    for (size_t c = 0; c < ref->comps.size(); ++c) EXPECT_EQ(beeld->comps[c].w, ref->comps[c].w) << c;
  }
}

// Cut-off and damaged streams decode what they can, never outside their
// bytes (the sanitizers watch), and say they were damaged.
TEST(PdfmotorJpx, BeschadigdeStromen) {
  for (const char* naam : {"omkeerbaar.j2k", "alle_stijlen.j2k", "volgorde_rpcl.j2k", "sop_eph.j2k", "met_alfa.jp2",
                           "poc.j2k", "tegels.j2k"}) {
    SCOPED_TRACE(naam);
    std::string data = jpx_bestand(naam);
    auto heel = jp::decodeer(data);
    ASSERT_TRUE(heel);
    for (size_t lengte : {data.size() / 8, data.size() / 3, data.size() / 2, data.size() - 7}) {
      auto deel = jp::decodeer(std::string_view(data).substr(0, lengte));
      if (!deel) continue;
      EXPECT_EQ(deel->b, heel->b);
      for (const auto& k : deel->comps) EXPECT_EQ(k.w.size(), static_cast<size_t>(k.b) * k.h);
    }
    // Half of a stream: the picture's first rows are there already.
    auto half = jp::decodeer(std::string_view(data).substr(0, data.size() * 3 / 4));
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->beschadigd);
    std::string kapot = data;
    uint32_t z = 12345;
    for (size_t i = 200; i < kapot.size(); i += 1 + (z % 61)) {
      z = z * 1103515245 + 12345;
      kapot[i] = static_cast<char>(z >> 16);
    }
    auto rommel = jp::decodeer(kapot);
    if (rommel) {
      for (const auto& k : rommel->comps) EXPECT_EQ(k.w.size(), static_cast<size_t>(k.b) * k.h);
    }
  }
}

// Coefficients near the 32-bit limit from a damaged stream: the wavelet
// and the colour transform saturate instead of overflowing (the sanitizer
// watches).
TEST(PdfmotorJpx, ReuzeCoefficienten) {
  auto beeld = jp::decodeer(jpx_bestand("overloop.j2k"));
  ASSERT_TRUE(beeld);
  for (const auto& k : beeld->comps)
    for (int32_t v : k.w) ASSERT_TRUE(v >= 0 && v < (1 << k.diepte));
}

TEST(PdfmotorJpx, GrenzenVoorTeGroteBeelden) {
  std::string data = jpx_bestand("omkeerbaar.j2k");
  ASSERT_GT(data.size(), 50u);
  auto met_grootte = [&](uint32_t b, uint32_t h) {
    std::string d = data;
    for (int i = 0; i < 4; ++i) {
      d[8 + i] = static_cast<char>((b >> (24 - 8 * i)) & 0xFF);
      d[12 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xFF);
    }
    return d;
  };
  std::string fout;
  // 100000 x 100000: beyond the pixel cap, refused before anything is allocated.
  EXPECT_FALSE(jp::decodeer(met_grootte(100000, 100000), {}, &fout));
  EXPECT_FALSE(fout.empty());
  // 20000 x 20000 from a few kilobytes: beyond any compression ratio.
  EXPECT_FALSE(jp::decodeer(met_grootte(20000, 20000), {}, &fout));
  // A lower cap of the caller's.
  jp::Grenzen klein;
  klein.max_pixels = 1000;
  EXPECT_FALSE(jp::decodeer(data, klein, &fout));
  int b = 0, h = 0, n = 0;
  ASSERT_TRUE(jp::lees_afmetingen(data, b, h, n));
  EXPECT_EQ(b, 64);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(jp::decodeer("", {}, &fout));
  EXPECT_FALSE(jp::decodeer(std::string("\xFF\x4F\xFF\x51\x00", 5), {}, &fout));
}

// A raw codestream of one component and one tile-part: the image's place
// and size, its levels, code-block size exponent, layers and progression,
// optional POC entries, and `data` after SOD.
std::string kleine_codestroom(uint32_t x0, uint32_t x1, int niveaus, int cb, int lagen, int volgorde,
                              const std::string& poc, const std::string& data) {
  auto be = [](uint32_t v, int n) {
    std::string d;
    for (int i = n - 1; i >= 0; --i) d += static_cast<char>((v >> (8 * i)) & 0xFF);
    return d;
  };
  std::string c = "\xFF\x4F";
  c += "\xFF\x51" + be(41, 2) + be(0, 2) + be(x1, 4) + be(x1, 4) + be(x0, 4) + be(x0, 4) + be(x1, 4) + be(x1, 4) +
       be(0, 4) + be(0, 4) + be(1, 2) + std::string("\x07\x01\x01", 3);
  c += "\xFF\x52" + be(12, 2) + be(0, 1) + be(static_cast<uint32_t>(volgorde), 1) +
       be(static_cast<uint32_t>(lagen), 2) + be(0, 1) + be(static_cast<uint32_t>(niveaus), 1) +
       be(static_cast<uint32_t>(cb - 2), 1) + be(static_cast<uint32_t>(cb - 2), 1) + be(0, 1) + be(1, 1);
  c += "\xFF\x5C" + be(4, 2) + std::string("\x40\x40", 2);
  if (!poc.empty()) c += "\xFF\x5F" + be(static_cast<uint32_t>(2 + poc.size()), 2) + poc;
  c += "\xFF\x90" + be(10, 2) + be(0, 2) + be(0, 4) + std::string("\0\1", 2) + "\xFF\x93" + data + "\xFF\xD9";
  return c;
}

// Streams of a few bytes that declare work far beyond their data are
// refused at once, with the reason: packet walks over thousands of layers
// and empty levels, repeated by POC entries, and millions of tiny
// code-blocks.
TEST(PdfmotorJpx, WerkBegrensdDoorDeData) {
  // A one-pixel image at (1, 1): with 32 levels every resolution but the
  // last is empty, and each of the 2000 POC entries walks 65535 layers of them.
  auto poc = [](char volgorde) {
    std::string p;
    for (int i = 0; i < 2000; ++i) p += std::string("\x00\x00\xFF\xFF\x20\x00", 6) + volgorde;
    return p;
  };
  std::string leeg(64, '\0');
  struct Geval {
    const char* wat;
    std::string stroom;
  };
  const Geval gevallen[] = {
      {"lagen en niveaus", kleine_codestroom(1, 2, 32, 6, 65535, 1, poc('\x01'), leeg)},
      {"lagen en niveaus, laag eerst", kleine_codestroom(1, 2, 32, 6, 65535, 0, poc('\x00'), leeg)},
      {"piepkleine codeblokken", kleine_codestroom(0, 6000, 0, 2, 1, 0, "", std::string(700, '\0'))},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    std::string fout;
    EXPECT_FALSE(jp::decodeer(g.stroom, {}, &fout));
    EXPECT_NE(fout.find("for the image's data"), std::string::npos) << fout;
  }
  // The same shapes within reason decode: one POC entry over a few layers,
  // and the tiny code-blocks on a small image.
  std::string een_poc("\x00\x00\x00\x04\x21\x00\x01", 7);
  for (const std::string& stroom :
       {kleine_codestroom(1, 2, 32, 6, 4, 1, een_poc, leeg), kleine_codestroom(0, 256, 0, 2, 1, 0, "", leeg)}) {
    std::string fout;
    auto beeld = jp::decodeer(stroom, {}, &fout);
    ASSERT_TRUE(beeld) << fout;
    ASSERT_EQ(beeld->comps.size(), 1u);
    EXPECT_EQ(beeld->comps[0].w.size(), static_cast<size_t>(beeld->b) * beeld->h);
  }
}

}  // namespace
