// Face selection through fontconfig, with the project's family mapping loaded once per process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32::text {

// A font file chosen for a family, weight and slant. It may lack the weight or slant asked
// for when the family has no such face.
struct FaceChoice {
  std::string file;
  int index = 0;       // face index inside the file
  std::string family;  // the face's own family name
};

// The best installed face. `weight` is a LOGFONT weight (100..900); an empty family asks for the
// default sans-serif face. Empty only when fontconfig has no usable configuration or no font.
std::optional<FaceChoice> MatchFace(std::string_view family, int weight, bool italic);

// The faces that have a glyph for `cp`, best first, as fontconfig sorts the installed faces for
// the family, weight and slant with the character's coverage foremost. A few at most.
std::vector<FaceChoice> FallbackFaces(std::string_view family, int weight, bool italic,
                                      char32_t cp);

// The family list fontconfig will try for `family`, in order, after the project's mapping and
// the system's rules.
std::vector<std::string> FamilyPreferences(std::string_view family);

}  // namespace win32::text
