/*
 * Pins down the text and JSON that go to the language model, and how a status code and reply body
 * become an answer, an error text or a log line. The questions are built and the replies read from
 * fixed strings, so no engine has to run. One test does go through the full question functions,
 * with QUORVEL_TAALMODEL pointing at an absent folder, and puts the old value back at its end.
 */
#include <gtest/gtest.h>

#include "kern/teksten.h"
#include "taalmodel/motor.h"
#include "taalmodel/vragen.h"
#include "tests/hulp/testhulp.h"

namespace {

TEST(Vragen, Base64AsRfc4648) {
  // Inputs of one to six letters walk twice through the padding cycle of two, one and no equals
  // signs. The last row has its high bits set: FF FE FD splits into 63, 63, 59, 61, which gives
  // "//79", so bytes must be read as unsigned and the alphabet must be the one with a slash.
  const std::vector<std::pair<std::string, std::string>> gevallen{
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(base64(in), uit) << in;
}

TEST(Vragen, QuestionTextCutsAtTwelveThousandCharacters) {
  std::string lang;
  // That makes 48,000 bytes or 24,000 UTF-16 units, so a limit counted in either of those would
  // cut this text too early.
  for (int i = 0; i < 12'000; ++i) lang += "\xF0\x9F\x98\x80";  // outside the BMP: one character each
  EXPECT_EQ(vraagtekst("P", lang), "P\n\n---\n" + lang + "\n---");
  // The x is character 12,001 and vanishes without a mark; the closing line of dashes still
  // follows, because the cut applies to the text and not to the whole question.
  EXPECT_EQ(vraagtekst("P", lang + "x"), "P\n\n---\n" + lang + "\n---");
  EXPECT_EQ(vraagtekst("P", ""), "P\n\n---\n\n---");
}

TEST(Vragen, ContentIsCompactWithSortedKeys) {
  EXPECT_EQ(tekstinhoud("a\"b"), R"([{"text":"a\"b","type":"text"}])");
  EXPECT_EQ(beeldinhoud("data:image/jpeg;base64,AA==", "Lees"),
            R"([{"image_url":{"url":"data:image/jpeg;base64,AA=="},"type":"image_url"},{"text":"Lees","type":"text"}])");
  // The content goes in as ready-made JSON: "[]" must come out as an array, not as a quoted
  // string.
  EXPECT_EQ(motor_verzoek("[]", 700), R"({"max_tokens":700,"messages":[{"content":[],"role":"user"}],"temperature":0.1})");
}

TEST(Vragen, KindSelectsTheInstruction) {
  EXPECT_EQ(beeldvraag_sleutel(BeeldVraag::Handschrift), "ModelVraagHandschrift");
  EXPECT_EQ(beeldvraag_sleutel(BeeldVraag::Beschrijven), "ModelVraagBeschrijven");
  EXPECT_EQ(beeldvraag_sleutel(BeeldVraag::Foto), "ModelVraagFoto");
  // A value outside the enumeration falls back to the handwriting instruction.
  EXPECT_EQ(beeldvraag_sleutel(static_cast<BeeldVraag>(7)), "ModelVraagHandschrift");
}

TEST(Vragen, TemporaryImageNamesDifferPerQuestion) {
  auto a = vraagbeeld_pad(), b = vraagbeeld_pad();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), tijdelijke_map() / "Quorvel");
  EXPECT_TRUE(pad_tekst(a.filename()).starts_with("vraag-"));
  EXPECT_EQ(a.extension(), ".jpg");
}

TEST(Vragen, WithoutTheModelNothingIsWrittenOrStarted) {
  TijdelijkeGegevensmap gegevens;
  std::string oud = omgevingsvariabele("QUORVEL_TAALMODEL").value_or("");
  // The folder "leeg" is not created here, so the model counts as not installed.
  zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(gegevens.map() / "leeg"));
  Beeld beeld = *wit_beeld(40, 30);
  auto volgende = vraagbeeld_pad();
  auto r = vraag_over_beeld(beeld, BeeldVraag::Foto);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("ModelNietGeinstalleerd"));
  auto t = vraag_taalmodel("P", "tekst", 10);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error(), tekst("ModelNietGeinstalleerd"));
  EXPECT_FALSE(fs::exists(volgende));
  EXPECT_FALSE(motor_poort());
  zet_omgeving("QUORVEL_TAALMODEL", oud);
}

TEST(Motorantwoord, ReplyReading) {
  struct Geval {
    std::uint32_t status;
    std::string lichaam;
    std::optional<std::string> antwoord;  // none: an error
    std::string fout;                     // the error's key, or the start of the text
  };
  // Blank text, a number as content, an empty choices list and a bare array all give the same
  // empty-answer error. The number row is well-formed JSON but too large for a double, and the row
  // of 100,000 brackets must come back as an error instead of exhausting the stack.
  const std::vector<Geval> gevallen{
      {200, R"({"choices":[{"message":{"content":"  Hallo\n"}}]})", "Hallo", ""},
      {200, R"({"choices":[{"message":{"content":" \n "}}]})", std::nullopt, tekst("ModelLeeg")},
      {200, R"({"choices":[{"message":{"content":42}}]})", std::nullopt, tekst("ModelLeeg")},
      {200, R"({"choices":[]})", std::nullopt, tekst("ModelLeeg")},
      {200, R"([1,2])", std::nullopt, tekst("ModelLeeg")},
      {200, "geen json", std::nullopt, "syntax error"},
      {200, "77777e777777777", std::nullopt, "number overflow"},
      {200, std::string(100'000, '['), std::nullopt, "het antwoord van de motor is te diep genest"},
      {500, std::string(400, 'x'), std::nullopt, tekst("ModelFout")},
  };
  for (const auto& g : gevallen) {
    std::optional<std::string> logregel;
    auto r = lees_motorantwoord(g.status, g.lichaam, logregel);
    if (g.antwoord) {
      ASSERT_TRUE(r) << g.lichaam;
      EXPECT_EQ(*r, *g.antwoord);
    } else {
      ASSERT_FALSE(r) << g.lichaam;
      EXPECT_TRUE(r.error().starts_with(g.fout)) << r.error();
    }
    // A bad body under status 200 gives an error without a log line; only another status fills
    // logregel.
    EXPECT_EQ(logregel.has_value(), g.status != 200);
  }
}

TEST(Motorantwoord, ErrorStatusLogsAtMostThreeHundredCharacters) {
  std::optional<std::string> logregel;
  std::string lichaam;
  for (int i = 0; i < 400; ++i) lichaam += "\xC3\xA9";  // é, two bytes each
  (void)lees_motorantwoord(503, lichaam, logregel);
  ASSERT_TRUE(logregel);
  // 300 characters of two bytes each are 600 bytes, so the cut falls between characters and not at
  // byte 300.
  EXPECT_EQ(*logregel, "Taalmodel antwoordde 503: " + lichaam.substr(0, 600));
}

TEST(Motorantwoord, JsonErrorNamesLineAndColumn) {
  std::optional<std::string> logregel;
  auto r = lees_motorantwoord(200, "{\n  \"a\": x}", logregel);
  ASSERT_FALSE(r);
  // Both counts start at 1: on the second line two spaces, "a" in quotes, the colon and a space
  // fill columns 1 to 7, which puts the x at 8.
  EXPECT_TRUE(r.error().ends_with(" at line 2 column 8")) << r.error();
}

}  // namespace
