/*
 * Asks fontconfig which installed faces suit a family, weight and slant. The public functions
 * share one configuration, built on the first call, and turn their request into a pattern through
 * the same substitution step, so a family is mapped alike whether one face, a list of fallbacks or
 * just the family names are wanted. MatchFace takes the single best face, while FallbackFaces
 * sorts the installed ones and keeps those that hold a given character. If the configuration
 * cannot be built, they return an empty result.
 */
#include "win32/text/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "win32/text/FontMapping.h"

namespace win32::text {

namespace {

// Built on first use and kept until exit: it owns no handles, and parsing the system
// configuration takes milliseconds. Destroyed at exit so that leak checkers see the patterns
// fontconfig keeps in a form they cannot follow; text calls from static destructors are not
// supported.
class ConfigHolder {
 public:
  ConfigHolder() : config_(FcConfigCreate()) {
    if (!config_) return;
    // The parser needs a NUL-terminated string, which a string_view does not promise.
    const std::string ours(FontMappingConfig());
    // Ours first: see the comment in the mapping.
    const bool loaded = FcConfigParseAndLoadFromMemory(
                            config_, reinterpret_cast<const FcChar8*>(ours.c_str()), FcTrue) &&
                        FcConfigParseAndLoad(config_, nullptr, FcTrue) &&
                        FcConfigBuildFonts(config_);
    // One failed step discards the whole configuration. The null is kept by the static holder, so
    // later calls do not try again.
    if (!loaded) {
      FcConfigDestroy(config_);
      config_ = nullptr;
    }
  }
  ~ConfigHolder() {
    if (config_) FcConfigDestroy(config_);
  }
  ConfigHolder(const ConfigHolder&) = delete;
  ConfigHolder& operator=(const ConfigHolder&) = delete;

  FcConfig* Get() const { return config_; }

 private:
  FcConfig* config_;
};

FcConfig* Config() {
  static ConfigHolder holder;
  return holder.Get();
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The request after substitution: the pattern FcFontMatch compares installed faces with.
PatternPtr SubstitutedPattern(FcConfig* config, std::string_view family, int weight, bool italic) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return pattern;
  // The generic name has a mapping rule of its own, so an empty family is mapped too.
  const std::string name = family.empty() ? std::string("sans-serif") : std::string(family);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // The rules run before the defaults, which fill in only what is still unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

std::string StringOf(const FcPattern* p, const char* object) {
  // The string belongs to the pattern, so it is copied before the pattern can be destroyed.
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

}  // namespace

std::optional<FaceChoice> MatchFace(std::string_view family, int weight, bool italic) {
  FcConfig* config = Config();
  if (!config) return std::nullopt;
  PatternPtr pattern = SubstitutedPattern(config, family, weight, italic);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;
  FaceChoice choice;
  choice.file = StringOf(match.get(), FC_FILE);
  if (choice.file.empty()) return std::nullopt;
  // The result is ignored because a pattern without an index leaves the initial 0 in place.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &choice.index);
  choice.family = StringOf(match.get(), FC_FAMILY);
  return choice;
}

std::vector<FaceChoice> FallbackFaces(std::string_view family, int weight, bool italic,
                                      char32_t cp) {
  // Enough for a face FreeType cannot draw to give way; the rest of the list is never read.
  constexpr std::size_t kCandidates = 4;
  std::vector<FaceChoice> faces;
  FcConfig* config = Config();
  if (!config) return faces;
  PatternPtr pattern = SubstitutedPattern(config, family, weight, italic);
  FcCharSet* charset = FcCharSetCreate();
  if (!pattern || !charset) {
    if (charset) FcCharSetDestroy(charset);
    return faces;
  }
  FcCharSetAddChar(charset, cp);
  // The pattern takes its own reference to the set, so ours is released right after.
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset);
  FcCharSetDestroy(charset);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern.get(), FcTrue, nullptr, &result);
  if (!sorted) return faces;
  for (int i = 0; i < sorted->nfont && faces.size() < kCandidates; ++i) {
    const FcPattern* font = sorted->fonts[i];
    FcCharSet* has = nullptr;
    // Sorting only ranks faces, so one without the character can still be listed and is skipped
    // here.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has ||
        !FcCharSetHasChar(has, cp))
      continue;
    FaceChoice choice;
    choice.file = StringOf(font, FC_FILE);
    if (choice.file.empty()) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &choice.index);
    choice.family = StringOf(font, FC_FAMILY);
    faces.push_back(std::move(choice));
  }
  FcFontSetDestroy(sorted);
  return faces;
}

std::vector<std::string> FamilyPreferences(std::string_view family) {
  std::vector<std::string> families;
  FcConfig* config = Config();
  if (!config) return families;
  PatternPtr pattern = SubstitutedPattern(config, family, 400, false);
  FcChar8* value = nullptr;
  // The loop ends at the first position without a family, or at once when the pattern is null.
  for (int i = 0;
       pattern && FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i)
    families.emplace_back(reinterpret_cast<const char*>(value));
  return families;
}

}  // namespace win32::text
