/*
 * Moves bytes between streams, with memory and module resources as backing stores. The base class
 * builds strict transfers, copying and size on top of Read, Write and Seek. The memory-backed
 * streams share a pointer, a size and a position, and reading and seeking work on those three
 * alone. The growable stream owns its buffer and has to publish it again through SetPointer after
 * each resize, while the resource stream points the same fields at data inside a module and
 * refuses writes.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "vcl/Classes.h"
#include "win32/WinRes.h"

namespace {

// The original's streams count in 32-bit signed sizes; larger memory streams are refused.
constexpr std::int64_t kMaxMemorySize = std::numeric_limits<std::int32_t>::max();

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStream

const TClassInfo& TStream::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TStream, TObject>("TStream");
  return info;
}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  // A short read is an error here, unlike in Read. A Count of 0 makes no call, so Buffer may then
  // be null.
  if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count)) throw EWriteError(SWriteError);
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  if (Count < 0) throw EReadError(SReadError);
  // A Count of 0 means the whole source, from its start; otherwise copying begins at the source's
  // current position. A 100000-byte source goes over in chunks of 65536 and 34464, and 100000 is
  // returned.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  BYTE buffer[65536];
  for (std::int64_t left = Count; left > 0;) {
    const std::int64_t chunk = std::min<std::int64_t>(left, sizeof buffer);
    Source->ReadBuffer(buffer, chunk);
    WriteBuffer(buffer, chunk);
    left -= chunk;
  }
  return Count;
}

std::int64_t TStream::Size() {
  // The size is found by seeking to the end, so the old position is noted first and restored
  // afterwards.
  const std::int64_t position = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) {}

// ---------------------------------------------------------------------------------------------
// Memory streams

const TClassInfo& TCustomMemoryStream::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCustomMemoryStream, TStream>("TCustomMemoryStream");
  return info;
}

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // Seek lets the position pass the end, so this test also keeps the subtraction below positive.
  // With size 10, position 8 and Count 5, 2 bytes are read.
  if (Count <= 0 || FPosition >= FSize) return 0;
  const std::int64_t n = std::min(Count, FSize - FPosition);
  std::memcpy(Buffer, static_cast<const BYTE*>(FMemory) + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

// A target before the start leaves the position as it was and gives -1.
std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // Offset is added to the chosen base: -4 from the end of a 10-byte stream gives 6. There is no
  // upper limit, and a later TMemoryStream::Write grows the stream to reach the position.
  const std::int64_t base = Origin == soBeginning ? 0 : (Origin == soCurrent ? FPosition : FSize);
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, Offset, &target) || target < 0) return -1;
  FPosition = target;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Writes the whole content whatever FPosition is, and leaves FPosition alone.
  Stream->WriteBuffer(FMemory, FSize);
}

// Keeps the address without copying, so the memory must outlive its use here. The position is not
// adjusted; callers do that where it matters.
void TCustomMemoryStream::SetPointer(const void* Ptr, std::int64_t Size) {
  FMemory = Ptr;
  FSize = Size;
}

const TClassInfo& TMemoryStream::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMemoryStream, TCustomMemoryStream>("TMemoryStream");
  return info;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0) return 0;
  std::int64_t end = 0;
  // The end is checked before anything grows, so a refused write leaves content and position as
  // they were.
  if (__builtin_add_overflow(FPosition, Count, &end) || end > kMaxMemorySize)
    throw EOutOfMemory(SOutOfMemory);
  // With size 10, position 8 and Count 5, end is 13 and the buffer grows to 13. FPosition lies
  // below end, so SetSize does not move it.
  if (end > Size()) SetSize(end);
  std::memcpy(FBuffer.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0 || NewSize > kMaxMemorySize) throw EOutOfMemory(SOutOfMemory);
  try {
    FBuffer.resize(static_cast<std::size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(SOutOfMemory);
  }
  // Resizing can move the storage, so the pointer that Read uses is renewed. A position past the
  // new end is pulled back to it.
  SetPointer(FBuffer.data(), NewSize);
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear() {
  FBuffer.clear();
  // Clearing alone keeps the capacity; this asks for the memory to be given back.
  FBuffer.shrink_to_fit();
  SetPointer(nullptr, 0);
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const std::int64_t size = Stream->Size();
  // The buffer must have its full size before ReadBuffer fills it. SetSize may keep an old
  // position, hence the reset at the end.
  SetSize(size);
  Stream->ReadBuffer(FBuffer.data(), size);
  FPosition = 0;
}

// ---------------------------------------------------------------------------------------------
// TResourceStream

const TClassInfo& TResourceStream::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TResourceStream, TCustomMemoryStream>("TResourceStream");
  return info;
}

TResourceStream::TResourceStream(HINSTANCE Instance, const AnsiString& ResName, LPCSTR ResType) {
  Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int ResID, LPCSTR ResType) {
  // Checked before the cast to WORD, which would turn 65537 into 1 and find the wrong resource.
  if (ResID <= 0 || ResID > 0xFFFF) RaiseFmt<EResNotFound>(SResNotFound, IntToStr(ResID));
  Initialize(Instance, MAKEINTRESOURCEA(static_cast<WORD>(ResID)), ResType, IntToStr(ResID));
}

// Name may be a number packed into a pointer and not readable as text, so the error message uses
// ShownName.
void TResourceStream::Initialize(HINSTANCE Instance, LPCSTR Name, LPCSTR ResType,
                                 const AnsiString& ShownName) {
  HRSRC resource = FindResourceA(Instance, Name, ResType);
  if (!resource) RaiseFmt<EResNotFound>(SResNotFound, ShownName);
  // The data is part of the loaded module: nothing is copied or freed, and the pointer holds only
  // while the module stays loaded.
  const void* data = LockResource(LoadResource(Instance, resource));
  SetPointer(data, SizeofResource(Instance, resource));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError(SResourceStreamReadOnly);
}

HINSTANCE MainInstance() {
  // A null name gives the module of the process's executable, even when the caller sits in a DLL.
  return GetModuleHandleA(nullptr);
}
