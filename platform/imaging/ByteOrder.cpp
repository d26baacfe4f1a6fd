/*
 * Reads and appends little-endian integers byte by byte, so the result does not depend on the
 * host's byte order or on alignment.
 */
#include "imaging/ByteOrder.h"

namespace imaging {

namespace {

bool Fits(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
  // Compares by subtraction because offset + size could wrap for a huge offset; the first test
  // keeps the subtraction from going below zero.
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

}  // namespace

std::uint16_t LoadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (!Fits(bytes, offset, 2)) return 0;
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t LoadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (!Fits(bytes, offset, 4)) return 0;
  return static_cast<std::uint32_t>(bytes[offset]) |
         (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::int32_t LoadI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Reinterprets the same 32 bits as two's complement: FE FF FF FF loads as 0xFFFFFFFE and becomes
  // -2, as in a top-down bitmap's height.
  return static_cast<std::int32_t>(LoadU32(bytes, offset));
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

}  // namespace imaging
