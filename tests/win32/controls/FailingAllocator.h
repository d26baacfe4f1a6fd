// An operator new for the control tests that can be told to fail: the Nth allocation from now
// throws std::bad_alloc, as a program out of memory sees it. Disarmed, it is plain malloc.
#pragma once

namespace testalloc {

// The `n`th allocation from now (1: the next one) fails; 0 disarms.
void FailAt(long n);
// Whether the allocation chosen by FailAt failed since it was armed.
bool Failed();

}  // namespace testalloc
