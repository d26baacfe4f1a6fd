// Little-endian fields of the BMP and ICO formats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace imaging {

// A field that does not lie wholly inside `bytes` reads as 0: callers check sizes first, and a
// slip can never read outside the buffer.
std::uint16_t LoadU16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t LoadU32(std::span<const std::uint8_t> bytes, std::size_t offset);
std::int32_t LoadI32(std::span<const std::uint8_t> bytes, std::size_t offset);

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value);
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace imaging
