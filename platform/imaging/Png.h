// PNG through libpng's simplified API. Reading accepts any PNG and yields straight 8-bit RGBA;
// writing stores 8-bit RGBA. libpng's errors come back as messages: nothing is printed and the
// process never exits.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/Image.h"

namespace imaging {

// Besides the size limits of Image.h, a file whose compressed data is too short to hold the
// image it declares (deflate cannot pack more than 1032 bytes into one) is refused before
// anything is allocated for it.
Result<Image> ReadPng(std::span<const std::uint8_t> file);

// An empty vector for an invalid image.
std::vector<std::uint8_t> EncodePng(const Image& image);

// Writes through a temporary file beside `path` that replaces it only when complete. On failure
// returns false and, if `error` is given, stores the reason there.
bool WritePng(const Image& image, const std::string& path, std::string* error);

}  // namespace imaging
