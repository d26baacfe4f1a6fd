/*
 * Supplies a fontconfig XML document, held as a string constant, that rewrites the family list of
 * a font request before installed faces are compared with it. Each rule for a named family looks
 * at the head of the list and puts a free face in front of it, so the requested name stays in the
 * list behind its replacement. Rules run from top to bottom on the same list, and a later rule
 * sees the head an earlier one left; the closing not_eq rule therefore tests the outcome of the
 * mapping. The selectfont block edits no request: it removes non-scalable faces from the installed
 * set.
 */
#include "win32/text/FontMapping.h"

namespace win32::text {

namespace {

// Parsed before the system configuration, so "first" below is the family the program asked for
// and our choice lands ahead of whatever the system's aliases add. DejaVu Sans gives the dialog
// font (-11) a text height of 13 pixels, as the stored layouts expect; its condensed face stands
// in for the narrow bitmap dialog font, so that captions measured for it fit their controls.
// Open Sans has the shapes and line height of the modern interface font.
constexpr std::string_view kConfig = R"xml(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <!-- DejaVu Sans -->
  <match target="pattern">
    <test name="family" qual="first"><string>MS Sans Serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans Condensed</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>MS Shell Dlg</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>MS Shell Dlg 2</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Tahoma</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Segoe UI</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>Open Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>System</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Arial</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Helvetica</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <!-- DejaVu Serif -->
  <match target="pattern">
    <test name="family" qual="first"><string>Times New Roman</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
  <!-- DejaVu Sans Mono -->
  <match target="pattern">
    <test name="family" qual="first"><string>Courier New</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Courier</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>Terminal</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans Mono</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="first"><string>monospace</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Sans Mono</string></edit>
  </match>
  <!-- Any other family: if it is not installed, DejaVu Sans comes next, before the system's
       generic choices. -->
  <match target="pattern">
    <test name="family" qual="first" compare="not_eq"><string>DejaVu Sans</string></test>
    <edit name="family" mode="append" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
  <!-- Glyphs are rendered at any pixel size: outline faces only. -->
  <selectfont>
    <rejectfont>
      <pattern><patelt name="scalable"><bool>false</bool></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)xml";

}  // namespace

// The view points into a string literal, so it stays valid for the whole process and nothing is
// copied. The literal opens directly with the XML declaration because XML allows nothing before
// it, not even a newline. Two requests traced through the rules: Courier New becomes DejaVu Sans
// Mono, Courier New, and the last rule then appends DejaVu Sans because the head is a different
// name; Arial becomes DejaVu Sans, Arial, and the last rule leaves that list alone. A family
// without a rule of its own keeps first place and gets DejaVu Sans behind it.
std::string_view FontMappingConfig() {
  return kConfig;
}

}  // namespace win32::text
