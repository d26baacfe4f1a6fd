// Memory streams, the resource API and resource streams. The resources used here are embedded
// into this test program by zest_embed_resources (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vcl/Classes.h"
#include "win32/WinRes.h"
#include "win32/res/ResourceTable.h"

namespace {

// Runs the whole find, load, lock and size chain and copies the result out. A failed lookup gives
// "<missing>", so it cannot pass for an empty resource, which gives "".
std::string ResourceBytes(LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (!found) return "<missing>";
  const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  return std::string(data, SizeofResource(nullptr, found));
}

// Reads a little-endian number by starting at its highest byte and shifting left for each lower
// one: bytes 10 01 (hex) give 0x0110, or 272. The size may be at most 4, or high bytes are shifted
// out of the result. The cast to an unsigned byte stops values from 0x80 up being sign-extended,
// and at() throws if the data is too short.
std::uint32_t LoadLE(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i)
    v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
  return v;
}

TEST(MemoryStream, WriteSeekRead) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  EXPECT_EQ(s.Size(), 5);
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Seek(-2, soEnd), 3);
  // Zero-filled so that the two bytes read below are already terminated for the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(s.Read(buffer, 8), 2);  // short read at the end
  EXPECT_STREQ(buffer, "lo");
  EXPECT_EQ(s.Read(buffer, 8), 0);
  EXPECT_EQ(s.Seek(-1, soBeginning), -1);  // before the start: refused
  EXPECT_EQ(s.Position(), 5);
  s.SetPosition(7);  // past the end: writing there fills the gap
  s.WriteBuffer("!", 1);
  EXPECT_EQ(s.Size(), 8);
  EXPECT_EQ(std::memcmp(s.Memory(), "hello\0\0!", 8), 0);
  // The write at 7 left the position at 8; shrinking must pull it back to the new end.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), 2), "he");
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
}

TEST(MemoryStream, FailuresAreClear) {
  TMemoryStream s;
  s.WriteBuffer("ab", 2);
  s.SetPosition(0);
  char buffer[4];
  // Read would return a short count of 2 here; ReadBuffer raises unless it gets the full count.
  try {
    s.ReadBuffer(buffer, 3);
    ADD_FAILURE();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  EXPECT_THROW(s.ReadBuffer(buffer, -1), EReadError);
  // A negative size, the first size past a signed 32-bit integer, and 2^40, whose low 32 bits are
  // zero: cut to 32 bits it would look like a valid size of 0.
  for (std::int64_t size : {std::int64_t{-1}, std::int64_t{1} << 31, std::int64_t{1} << 40}) {
    try {
      s.SetSize(size);
      ADD_FAILURE() << size;
    } catch (const EOutOfMemory& e) {
      EXPECT_EQ(e.Message(), "Out of memory");
    }
  }
  EXPECT_EQ(s.Size(), 2);
  // Seeking this far is accepted, since a position reserves no memory; it is the write that has to
  // grow the stream and raises.
  s.SetPosition(std::int64_t{1} << 31);
  EXPECT_THROW(s.WriteBuffer("x", 1), EOutOfMemory);
}

TEST(MemoryStream, CopyAndLoad) {
  TMemoryStream source;
  source.WriteBuffer("0123456789", 10);
  TMemoryStream dest;
  // The source stands at 10, its end, so a zero count must go back to the start to find its ten
  // bytes.
  EXPECT_EQ(dest.CopyFrom(&source, 0), 10);  // 0: the whole source
  source.SetPosition(4);
  EXPECT_EQ(dest.CopyFrom(&source, 3), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(dest.Memory()), 13), "0123456789456");
  // One byte is left from position 9, so a request for five cannot be met.
  source.SetPosition(9);
  EXPECT_THROW(dest.CopyFrom(&source, 5), EReadError);
  TMemoryStream loaded;
  // Loading takes all ten bytes wherever the failed copy left the source, then leaves the loaded
  // stream at its start, ready to read.
  loaded.LoadFromStream(&source);
  EXPECT_EQ(loaded.Size(), 10);
  EXPECT_EQ(loaded.Position(), 0);
}

TEST(Resources, FoundByNameIgnoringCaseAndById) {
  HRSRC form = FindResourceA(nullptr, "testform", RT_RCDATA);
  ASSERT_NE(form, nullptr);
  // A null module and the program's own module must lead to the same entry, so the handles
  // themselves are compared.
  EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), "TestForm", RT_RCDATA), form);
  EXPECT_EQ(ResourceBytes("TESTFORM", RT_RCDATA).substr(0, 24), "object EmbeddedForm: TTe");
  // The exact byte count of the embedded form: editing that resource means updating this number
  // and the one in the resource stream test.
  EXPECT_EQ(SizeofResource(nullptr, form), 141u);
  HRSRC manifest = FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_MANIFEST);
  ASSERT_NE(manifest, nullptr);
  // A name written as # and decimal digits stands for the integer id, so this must give the same
  // handle as id 1.
  EXPECT_EQ(FindResourceA(nullptr, "#1", RT_MANIFEST), manifest);
  EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEA(1), RT_MANIFEST).substr(0, 5), "<?xml");
  EXPECT_EQ(ResourceBytes("EMPTY", RT_RCDATA), "");
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

TEST(Resources, MissingOrForeignGivesNull) {
  EXPECT_EQ(FindResourceA(nullptr, "NOPE", RT_RCDATA), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "TESTFORM", RT_MANIFEST), nullptr);  // other type
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(0), RT_MANIFEST), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "#0", RT_MANIFEST), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, nullptr, RT_RCDATA), nullptr);
  auto* foreign = reinterpret_cast<HMODULE>(std::uintptr_t{0x1234});
  EXPECT_EQ(FindResourceA(foreign, "TESTFORM", RT_RCDATA), nullptr);
  EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  // A handle value that was never given out has to be recognised as unknown, not followed as a
  // pointer.
  EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(std::uintptr_t{999999})), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(std::uintptr_t{12345})), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(FreeResource(nullptr), FALSE);
}

TEST(Resources, RemovedResourceHandlesGoStale) {
  // Static because the table hands back this very pointer when the resource is locked, so the
  // bytes must outlive the registration.
  static const char bytes[] = "runtime";
  ASSERT_TRUE(RegisterResource(RT_RCDATA, "RUNTIME", bytes, 7));
  EXPECT_FALSE(RegisterResource(RT_RCDATA, "runtime", bytes, 7));  // taken
  EXPECT_FALSE(RegisterResource(RT_RCDATA, "", bytes, 7));
  EXPECT_FALSE(RegisterResource(MAKEINTRESOURCEA(0), "X", bytes, 7));
  HRSRC found = FindResourceA(nullptr, "RUNTIME", RT_RCDATA);
  HGLOBAL loaded = LoadResource(nullptr, found);
  EXPECT_EQ(LockResource(loaded), bytes);
  ASSERT_TRUE(UnregisterResource(RT_RCDATA, "RUNTIME"));
  EXPECT_EQ(LoadResource(nullptr, found), nullptr);
  EXPECT_EQ(LockResource(loaded), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, found), 0u);
  EXPECT_FALSE(UnregisterResource(RT_RCDATA, "RUNTIME"));
  ASSERT_TRUE(RegisterResource(RT_RCDATA, "RUNTIME", bytes, 3));
  // The new entry must not reuse the old handle, or a caller still holding the stale one would
  // silently read the new three bytes.
  EXPECT_NE(FindResourceA(nullptr, "RUNTIME", RT_RCDATA), found);
  // The table outlives this test; a name left behind would make the first registration fail if the
  // test ran again in the same process.
  UnregisterResource(RT_RCDATA, "RUNTIME");
}

// An icon file has a 6-byte header and 16-byte entries ending in a 4-byte file offset. The group
// resource keeps the header, but its 14-byte entries end in a 2-byte image id instead, so two
// images take 6 + 2 * 14 = 34 bytes.
TEST(Resources, IconFileBecomesAGroupAndItsImages) {
  const std::string file = ResourceBytes("ICOFILE", RT_RCDATA);
  const std::string group = ResourceBytes("TESTICON", RT_GROUP_ICON);
  ASSERT_EQ(group.size(), 6u + 2 * 14);
  EXPECT_EQ(LoadLE(group, 0, 2), 0u);
  EXPECT_EQ(LoadLE(group, 2, 2), 1u);
  EXPECT_EQ(LoadLE(group, 4, 2), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::size_t entry = 6 + i * 14;
    const std::size_t fileEntry = 6 + i * 16;
    // Width, height, colours, planes, bit count and size as in the file; then the RT_ICON id.
    EXPECT_EQ(group.substr(entry, 12), file.substr(fileEntry, 12));
    const auto id = static_cast<WORD>(LoadLE(group, entry + 12, 2));
    EXPECT_EQ(id, i + 1);
    // In the file's entry the image size is at byte 8 and its offset at byte 12; together they cut
    // out the bytes that the separate image resource must equal.
    const std::uint32_t size = LoadLE(file, fileEntry + 8, 4);
    const std::uint32_t offset = LoadLE(file, fileEntry + 12, 4);
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEA(id), RT_ICON), file.substr(offset, size));
  }
  // The first byte of an entry is the image width: entries start at 6 and 6 + 14 = 20, for images
  // 16 and 8 wide.
  EXPECT_EQ(static_cast<std::uint8_t>(group[6]), 16);
  EXPECT_EQ(static_cast<std::uint8_t>(group[20]), 8);
}

TEST(ResourceStream, ReadsEmbeddedData) {
  TResourceStream form(MainInstance(), "TestForm", RT_RCDATA);
  EXPECT_EQ(form.Size(), 141);
  char head[7] = {};
  form.ReadBuffer(head, 6);
  EXPECT_STREQ(head, "object");
  TResourceStream manifest(MainInstance(), 1, RT_MANIFEST);
  EXPECT_GT(manifest.Size(), 0);
  try {
    form.WriteBuffer("x", 1);
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Cannot write to a read-only resource stream");
  }
  // Opening is wrapped in a function so that the constructor raises inside the try below. 70000
  // does not fit a 16-bit id and would become 4464 if cut down, so the message must still show the
  // full number.
  struct Case {
    std::function<void()> open;
    const char* message;
  } missing[] = {
      {[] { TResourceStream s(MainInstance(), "NOPE", RT_RCDATA); }, "Resource NOPE not found"},
      {[] { TResourceStream s(MainInstance(), 77, RT_RCDATA); }, "Resource 77 not found"},
      {[] { TResourceStream s(MainInstance(), 0, RT_RCDATA); }, "Resource 0 not found"},
      {[] { TResourceStream s(MainInstance(), 70000, RT_RCDATA); }, "Resource 70000 not found"},
  };
  for (const Case& c : missing) {
    try {
      c.open();
      ADD_FAILURE() << c.message;
    } catch (const EResNotFound& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
