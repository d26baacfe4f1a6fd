// The class library's unit initialisations, called from one place in the order of their
// dependencies.
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "vcl/StdCtrls.h"

void InitializeClassLibrary() {
  static bool started = false;
  if (started) return;
  started = true;  // the registries the units fill call back here
  InitializeGraphicsUnit();
  InitializeJpegUnit();
  InitializeControlsUnit();
  InitializeStdCtrlsUnit();
}
