// Running pango-view (Debian's pango1.0-tools) as the reference layouter: it lays out a string
// with the same font files and serialises its runs, glyphs and per-character attributes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace win32::text::testing {

// The output of a command, empty when it cannot be run.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

inline bool HavePangoView() {
  return !Output("command -v pango-view").empty();
}

// pango-view's serialised layout of `text` in `family` at `emPixels`, with its base direction
// forced right to left for `rtl`, otherwise from the text. Empty when pango-view fails.
inline std::string PangoLayoutJson(const std::string& family, int emPixels, const std::string& text,
                                   bool rtl, const std::string& name) {
  const std::string dir = ::testing::TempDir();
  const std::string textFile = dir + "pango_" + name + ".txt";
  const std::string jsonFile = dir + "pango_" + name + ".json";
  std::ofstream(textFile, std::ios::binary) << text;
  std::remove(jsonFile.c_str());
  // The C locale on both sides, so that neither shapes for a language the other does not.
  const std::string command =
      "LC_ALL=C LANGUAGE= pango-view -q --font='" + family + " " + std::to_string(emPixels) +
      "px'" + (rtl ? " --rtl --no-auto-dir" : "") + " --serialize-to='" + jsonFile + "' -o '" +
      dir + "pango_" + name + ".png' '" + textFile + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(jsonFile, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace win32::text::testing
