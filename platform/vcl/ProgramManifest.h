// The program's manifest (resource RT_MANIFEST 1), read for what the platform acts on: whether it
// asks for common controls 6, the themed look.
#pragma once

// False when the program has no manifest or it does not ask.
bool ProgramRequestsCommonControls6();
