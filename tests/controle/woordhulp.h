/*
 * Builds Word packages as strings: documentdeel and stijldeel wrap a piece of XML in its root
 * element with the namespaces, alinea makes such a piece for a document, and pakket zips the named
 * parts together.
 */
#pragma once
// Small Word packages in memory for the Word check's tests.
#include <map>
#include <string>

#include "kern/zip.h"

// A failed write is dropped and a failed close gives an empty string, so the trouble only shows in
// the test that reads the package.
inline std::string pakket(const std::map<std::string, std::string>& delen) {
  zip::Schrijver s;
  for (const auto& [naam, inhoud] : delen) (void)zip::voeg_toe(s, naam, inhoud);
  return zip::sluit_af(s).value_or("");
}

inline std::string documentdeel(const std::string& lichaam) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"><w:body>" +
         lichaam + "</w:body></w:document>";
}

inline std::string stijldeel(const std::string& inhoud) {
  return "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + inhoud + "</w:styles>";
}

// A paragraph of one run with these run properties.
inline std::string alinea(const std::string& tekst, const std::string& run_eigenschappen = "",
                          const std::string& alinea_eigenschappen = "") {
  // Word's schema wants properties before content: w:pPr first in the paragraph, w:rPr first in
  // the run. The text goes in unescaped, so callers write their own entities.
  std::string p = "<w:p>";
  if (!alinea_eigenschappen.empty()) p += "<w:pPr>" + alinea_eigenschappen + "</w:pPr>";
  p += "<w:r>";
  if (!run_eigenschappen.empty()) p += "<w:rPr>" + run_eigenschappen + "</w:rPr>";
  return p + "<w:t xml:space=\"preserve\">" + tekst + "</w:t></w:r></w:p>";
}
