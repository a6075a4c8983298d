// The fence of the floors: lagen.txt at the root says, per folder, which
// folders its sources may include. Every include of the program's sources
// that it does not allow fails here, with the file and the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/utf8.h"
#include "tests/hulp/testhulp.h"

namespace {

struct Verdieping {
  std::string map;
  std::set<std::string> mag;  // the other folders it may include
};

// The fence read from its text, in the order of its lines, with what is
// wrong in the text itself: a folder named twice, or one that names a folder
// that is not above it.
struct Hek {
  std::vector<Verdieping> verdiepingen;
  std::vector<std::string> fouten;
};

std::vector<std::string> woorden(std::string_view regel) {
  std::vector<std::string> uit;
  std::size_t i = 0;
  while (i < regel.size()) {
    while (i < regel.size() && (regel[i] == ' ' || regel[i] == '\t')) ++i;
    std::size_t begin = i;
    while (i < regel.size() && regel[i] != ' ' && regel[i] != '\t') ++i;
    if (i > begin) uit.emplace_back(regel.substr(begin, i - begin));
  }
  return uit;
}

Hek lees_hek(std::string_view tekst) {
  Hek hek;
  std::set<std::string> gezien;
  std::size_t nummer = 0;
  while (!tekst.empty()) {
    const std::size_t eind = tekst.find('\n');
    std::string_view regel = utf8::knip(tekst.substr(0, eind));
    tekst.remove_prefix(eind == std::string_view::npos ? tekst.size() : eind + 1);
    ++nummer;
    if (regel.empty() || regel.starts_with('#')) continue;
    const std::string plaats = "lagen.txt:" + std::to_string(nummer) + ": ";
    const std::size_t dubbelepunt = regel.find(':');
    if (dubbelepunt == std::string_view::npos) {
      hek.fouten.push_back(plaats + "geen \"map:\" aan het begin");
      continue;
    }
    Verdieping v{std::string(utf8::knip(regel.substr(0, dubbelepunt))), {}};
    for (auto& w : woorden(regel.substr(dubbelepunt + 1))) {
      if (!gezien.contains(w)) hek.fouten.push_back(plaats + v.map + " noemt " + w + ", dat niet eronder staat");
      v.mag.insert(std::move(w));
    }
    if (!gezien.insert(v.map).second) hek.fouten.push_back(plaats + v.map + " staat er twee keer in");
    hek.verdiepingen.push_back(std::move(v));
  }
  return hek;
}

// The floor of a path: the longest folder of the fence that holds it; none
// (empty) when no folder holds it.
std::string verdieping_van(const Hek& hek, std::string_view pad) {
  std::string beste;
  for (const auto& v : hek.verdiepingen) {
    if (v.map.size() > beste.size() && pad.starts_with(v.map) && pad.size() > v.map.size() &&
        pad[v.map.size()] == '/')
      beste = v.map;
  }
  return beste;
}

const Verdieping* zoek(const Hek& hek, std::string_view map) {
  for (const auto& v : hek.verdiepingen)
    if (v.map == map) return &v;
  return nullptr;
}

struct Bron {
  std::string pad;  // from the root, with forward slashes
  std::string tekst;
};

struct Include {
  std::size_t regel;
  std::string pad;
  bool punthaken = false;  // #include <pad>
};

// The includes of a source, quoted and between angle brackets, with their
// line numbers.
std::vector<Include> includes_van(std::string_view tekst) {
  std::vector<Include> uit;
  std::size_t nummer = 0;
  while (!tekst.empty()) {
    const std::size_t eind = tekst.find('\n');
    std::string_view r = utf8::knip(tekst.substr(0, eind));
    tekst.remove_prefix(eind == std::string_view::npos ? tekst.size() : eind + 1);
    ++nummer;
    if (!r.starts_with('#')) continue;
    r = utf8::knip(r.substr(1));
    if (!r.starts_with("include")) continue;
    r = utf8::knip(r.substr(7));
    const bool punthaken = r.starts_with('<');
    if (!punthaken && !r.starts_with('"')) continue;
    const std::size_t sluit = r.find(punthaken ? '>' : '"', 1);
    if (sluit == std::string_view::npos) continue;
    uit.push_back({nummer, std::string(r.substr(1, sluit - 1)), punthaken});
  }
  return uit;
}

std::string toegestaan(const Verdieping& v) {
  std::string t;
  for (const auto& m : v.mag) t += (t.empty() ? "" : " ") + m;
  return t.empty() ? "alleen zichzelf" : t;
}

// Every include that breaks the fence, as "file:line: what". An include
// without a folder is one of the source's own folder (or a generated file
// beside it). The program's own headers (those in eigen_mappen, the folders
// at the root of the sources) are quoted: between angle brackets the
// compiler finds them just the same, so the fence checks those too, and
// refuses the brackets.
std::vector<std::string> overtredingen(const Hek& hek, const std::vector<Bron>& bronnen,
                                       const std::set<std::string>& eigen_mappen) {
  std::vector<std::string> uit;
  for (const auto& bron : bronnen) {
    const std::string eigen = verdieping_van(hek, bron.pad);
    const Verdieping* v = zoek(hek, eigen);
    if (!v) {
      uit.push_back(bron.pad + ": staat in geen map van lagen.txt");
      continue;
    }
    for (const auto& inc : includes_van(bron.tekst)) {
      const std::string plaats = bron.pad + ":" + std::to_string(inc.regel) + ": ";
      // A path that climbs out of a folder would pass the fence under the
      // name of the folder it climbs from.
      const std::string omringd = "/" + inc.pad + "/";
      if (omringd.find("/../") != std::string::npos) {
        uit.push_back(plaats + inc.pad + " klimt met \"..\"; een eigen header heet naar zijn pad vanaf de wortel");
        continue;
      }
      const std::size_t streep = inc.pad.find('/');
      if (streep == std::string::npos) continue;
      if (inc.punthaken) {
        if (!eigen_mappen.contains(inc.pad.substr(0, streep))) continue;  // a system or library header
        uit.push_back(plaats + "<" + inc.pad +
                      "> staat tussen punthaken; een eigen header staat tussen aanhalingstekens");
      }
      const std::string doel = verdieping_van(hek, inc.pad);
      if (doel == eigen || v->mag.contains(doel)) continue;
      if (doel.empty())
        uit.push_back(plaats + inc.pad + " ligt in geen map van lagen.txt");
      else
        uit.push_back(plaats + eigen + " mag " + inc.pad + " niet gebruiken (" + doel + "); lagen.txt staat toe: " +
                      toegestaan(*v));
    }
  }
  return uit;
}

std::vector<std::string> splits_komma(std::string_view t) {
  std::vector<std::string> uit;
  while (!t.empty()) {
    const std::size_t k = t.find(',');
    uit.emplace_back(t.substr(0, k));
    t.remove_prefix(k == std::string_view::npos ? t.size() : k + 1);
  }
  return uit;
}

}  // namespace

// The program's own sources keep to the fence, and the fence names exactly
// the program's folders.
TEST(Lagen, ElkeIncludeBlijftOpZijnVerdieping) {
  auto tekst = lees_bestand(bronmap() / "lagen.txt");
  ASSERT_TRUE(tekst) << tekst.error();
  const Hek hek = lees_hek(*tekst);
  for (const auto& f : hek.fouten) ADD_FAILURE() << f;

  const auto mappen = splits_komma(QUORVEL_MAPPEN);
  std::set<std::string> in_hek;
  for (const auto& v : hek.verdiepingen) in_hek.insert(v.map);
  EXPECT_EQ(in_hek, std::set<std::string>(mappen.begin(), mappen.end()))
      << "lagen.txt noemt andere mappen dan QUORVEL_MAPPEN in CMakeLists.txt";

  std::set<std::string> paden;
  std::vector<Bron> bronnen;
  for (const auto& map : mappen) {
    const fs::path wortel = bronmap() / pad(map);
    ASSERT_TRUE(fs::is_directory(wortel)) << map;
    for (const auto& item : fs::recursive_directory_iterator(wortel)) {
      const std::string naam = pad_tekst(item.path().filename());
      if (!item.is_regular_file() || !(naam.ends_with(".cpp") || naam.ends_with(".h") || naam.ends_with(".inc")))
        continue;
      std::string relatief = pad_tekst(fs::relative(item.path(), bronmap()));
      std::replace(relatief.begin(), relatief.end(), '\\', '/');
      if (!paden.insert(relatief).second) continue;  // a folder inside another one is walked twice
      auto bron = lees_bestand(item.path());
      ASSERT_TRUE(bron) << relatief;
      bronnen.push_back({relatief, std::move(*bron)});
    }
  }
  ASSERT_GT(bronnen.size(), 400u);
  std::set<std::string> eigen_mappen;
  for (const auto& item : fs::directory_iterator(bronmap()))
    if (item.is_directory()) eigen_mappen.insert(pad_tekst(item.path().filename()));
  for (const auto& o : overtredingen(hek, bronnen, eigen_mappen)) ADD_FAILURE() << o;
}

// The fence on small sources of its own: what it lets through and what it
// stops, and what it says.
TEST(Lagen, HetHekHoudtOpwaartseIncludesTegen) {
  const Hek hek = lees_hek(
      "# floors\n"
      "kern:\n"
      "documenten: kern\n"
      "vensters/delen: kern\n"
      "camera: kern documenten vensters/delen\n"
      "vensters: kern documenten vensters/delen camera\n");
  ASSERT_TRUE(hek.fouten.empty());
  struct Geval {
    const char* naam;
    Bron bron;
    std::vector<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {"down, sideways in the own folder and without a folder",
       {"camera/a.cpp", "#include \"camera/a.h\"\n#include \"kern/x.h\"\n  #  include \"vensters/delen/win.h\"\n"
                        "#include \"tabel.inc\"\n"},
       {}},
      {"headers of the system and of libraries between angle brackets",
       {"camera/a.cpp", "#include <windows.h>\n#include <nlohmann/json.hpp>\n#include <gtest/gtest.h>\n"},
       {}},
      {"an own header between angle brackets, even one below",
       {"camera/a.cpp", "#include \"kern/x.h\"\n#include <kern/y.h>\n"},
       {"camera/a.cpp:2: <kern/y.h> staat tussen punthaken; een eigen header staat tussen aanhalingstekens"}},
      {"the hub between angle brackets in a feature",
       {"camera/d.cpp", "#include <vensters/leesvenster.h>\n"},
       {"camera/d.cpp:1: <vensters/leesvenster.h> staat tussen punthaken; een eigen header staat tussen "
        "aanhalingstekens",
        "camera/d.cpp:1: camera mag vensters/leesvenster.h niet gebruiken (vensters); "
        "lagen.txt staat toe: documenten kern vensters/delen"}},
      {"a folder of the sources that is no floor, between angle brackets",
       {"camera/a.cpp", "#include <tests/hulp/testhulp.h>\n"},
       {"camera/a.cpp:1: <tests/hulp/testhulp.h> staat tussen punthaken; een eigen header staat tussen "
        "aanhalingstekens",
        "camera/a.cpp:1: tests/hulp/testhulp.h ligt in geen map van lagen.txt"}},
      {"up, named with its line",
       {"documenten/b.cpp", "// b\n#include \"kern/x.h\"\n#include \"camera/c.h\"\n"},
       {"documenten/b.cpp:3: documenten mag camera/c.h niet gebruiken (camera); lagen.txt staat toe: kern"}},
      {"a nested floor is its own floor, not its parent's",
       {"vensters/delen/w.cpp", "#include \"vensters/leesvenster.h\"\n"},
       {"vensters/delen/w.cpp:1: vensters/delen mag vensters/leesvenster.h niet gebruiken (vensters); "
        "lagen.txt staat toe: kern"}},
      {"the ground floor includes only itself",
       {"kern/k.cpp", "#include \"documenten/d.h\"\n"},
       {"kern/k.cpp:1: kern mag documenten/d.h niet gebruiken (documenten); lagen.txt staat toe: alleen zichzelf"}},
      {"a folder that is no floor",
       {"camera/a.cpp", "#include \"tests/hulp/testhulp.h\"\n"},
       {"camera/a.cpp:1: tests/hulp/testhulp.h ligt in geen map van lagen.txt"}},
      {"a source outside the floors", {"elders/x.cpp", ""}, {"elders/x.cpp: staat in geen map van lagen.txt"}},
      {"a path that climbs, from the own folder or from one below",
       {"camera/a.cpp", "#include \"../vensters/leesvenster.h\"\n#include \"kern/../vensters/w.h\"\n"
                        "#include <kern/../../x.h>\n#include \"kern/..x.h\"\n"},
       {"camera/a.cpp:1: ../vensters/leesvenster.h klimt met \"..\"; een eigen header heet naar zijn pad vanaf de "
        "wortel",
        "camera/a.cpp:2: kern/../vensters/w.h klimt met \"..\"; een eigen header heet naar zijn pad vanaf de wortel",
        "camera/a.cpp:3: kern/../../x.h klimt met \"..\"; een eigen header heet naar zijn pad vanaf de wortel"}},
      {"a feature never includes the hub",
       {"camera/d.cpp", "#include \"vensters/leesvenster.h\"\n"},
       {"camera/d.cpp:1: camera mag vensters/leesvenster.h niet gebruiken (vensters); "
        "lagen.txt staat toe: documenten kern vensters/delen"}},
  };
  const std::set<std::string> eigen_mappen = {"kern", "documenten", "vensters", "camera", "tests"};
  for (const auto& g : gevallen)
    EXPECT_EQ(overtredingen(hek, {g.bron}, eigen_mappen), g.verwacht) << g.naam;

  // The fence itself: a floor that names one above it, or comes twice.
  const Hek krom = lees_hek("kern: documenten\ndocumenten: kern\nkern:\n");
  EXPECT_EQ(krom.fouten, (std::vector<std::string>{"lagen.txt:1: kern noemt documenten, dat niet eronder staat",
                                                   "lagen.txt:3: kern staat er twee keer in"}));
}
